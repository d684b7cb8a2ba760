#pragma once
// One line of an order: so many animals of one kind.
class AnimalInfo;

struct CustomerOrder {
    int count = 1;
    AnimalInfo* animalInfo = nullptr;
};
