/*
 * Totals the order lines into animals and price; a line without animal info still counts its
 * animals but costs nothing.
 */
#include "ranch/customer/CustomerOrders.h"

#include "animals/AnimalInfo.h"

int CustomerOrders::OrdersAnimalCount() const
{
    int count = 0;
    for (const CustomerOrder& order : orders) count += order.count;
    return count;
}

int CustomerOrders::OrdersCost() const
{
    int cost = 0;
    for (const CustomerOrder& order : orders)
        if (order.animalInfo) cost += order.animalInfo->cost;
    return cost;
}
