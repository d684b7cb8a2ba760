#pragma once
// What every customer of a pasture asks for (designer data). The price is one kind's cost per
// line: a line's count takes more animals but does not multiply what the customer pays.
#include <vector>

#include "engine/assets/Asset.h"
#include "ranch/customer/CustomerOrder.h"

class CustomerOrders : public engine::Asset {
public:
    using engine::Asset::Asset;

    std::vector<CustomerOrder> orders;

    int OrdersAnimalCount() const;
    int OrdersCost() const;
};
