#pragma once
// The customer's blackboard: everything its actions and decisions keep per customer (targets,
// timers, its order). Every agent carries one. Filled in with the customer.
struct CustomerValus {};
