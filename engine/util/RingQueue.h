#pragma once
// A first-in first-out queue in one growing array used as a ring: taking from the front and
// adding at the back reuse the same slots, so a queue that stays under its largest size never
// allocates again (std::deque allocates a new block every few hundred bytes pushed, even when
// it is short). Written here because the standard library has no ring buffer that grows.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RingQueue {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::size_t capacity() const { return slots_.size(); }

    // The i-th waiting element, 0 being the front.
    T& operator[](std::size_t i) { return slots_[Slot(i)]; }
    const T& operator[](std::size_t i) const { return slots_[Slot(i)]; }
    T& front() { return slots_[head_]; }
    const T& front() const { return slots_[head_]; }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (count_ == slots_.size()) Grow(count_ == 0 ? 8 : count_ * 2);
        T& slot = slots_[Slot(count_)];
        slot = T(std::forward<Args>(args)...);
        ++count_;
        return slot;
    }
    void push_back(T value) { emplace_back(std::move(value)); }

    void pop_front()
    {
        slots_[head_] = T();  // let go of what it held
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }

    void reserve(std::size_t n)
    {
        if (n > slots_.size()) Grow(n);
    }

    void clear()
    {
        while (!empty()) pop_front();
        head_ = 0;
    }

    // Front to back.
    template <class Queue, class Value>
    class Iterator {
    public:
        Iterator(Queue* queue, std::size_t i) : queue_(queue), i_(i) {}
        Value& operator*() const { return (*queue_)[i_]; }
        Value* operator->() const { return &(*queue_)[i_]; }
        Iterator& operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        Queue* queue_;
        std::size_t i_;
    };
    using iterator = Iterator<RingQueue, T>;
    using const_iterator = Iterator<const RingQueue, const T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, count_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

private:
    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;

    std::size_t Slot(std::size_t i) const { return (head_ + i) % slots_.size(); }

    void Grow(std::size_t slots)
    {
        std::vector<T> grown(slots);
        for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[Slot(i)]);
        slots_ = std::move(grown);
        head_ = 0;
    }
};

}  // namespace engine
