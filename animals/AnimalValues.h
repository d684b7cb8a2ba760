#pragma once
// The animal's blackboard: everything its actions and decisions keep per animal (wander target,
// timers, escape state). Every agent carries one. Filled in with the animal.
struct AnimalValues {};
