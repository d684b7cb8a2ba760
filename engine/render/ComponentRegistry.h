#pragma once
// The live members of one kind (renderers, audio sources), for a service that enumerates them.
// Each member keeps its own slot index (-1 while not listed), so adding and removing are O(1);
// removing moves the last member into the freed slot, so the order is not the order of adding.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
public:
    const std::vector<T*>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

    // Listing a member twice does nothing.
    void Add(T& item, int& slot)
    {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(&item);
        slots_.push_back(&slot);
    }
    void Remove(int& slot)
    {
        if (slot < 0) return;
        const auto index = static_cast<std::size_t>(slot);
        items_[index] = items_.back();
        slots_[index] = slots_.back();
        *slots_[index] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

}  // namespace engine
