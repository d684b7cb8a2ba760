#pragma once
// The listener list as it was when a raise began, so that listeners may register and
// unregister on the same channel while it is being raised. Up to kInline listeners are copied
// to the stack; only longer lists are copied to the heap.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

template <class Callback>
class ListenerSnapshot {
public:
    static constexpr std::size_t kInline = 16;

    explicit ListenerSnapshot(const std::vector<Callback>& list) : size_(list.size())
    {
        if (size_ <= kInline) {
            std::copy(list.begin(), list.end(), inline_.begin());
            data_ = inline_.data();
        } else {
            heap_ = list;
            data_ = heap_.data();
        }
    }
    ListenerSnapshot(const ListenerSnapshot&) = delete;
    ListenerSnapshot& operator=(const ListenerSnapshot&) = delete;

    const Callback* begin() const { return data_; }
    const Callback* end() const { return data_ + size_; }

private:
    std::size_t size_;
    const Callback* data_;
    std::array<Callback, kInline> inline_;
    std::vector<Callback> heap_;
};

// Removes the last entry equal to callback; does nothing when there is none.
template <class Callback>
void RemoveLastListener(std::vector<Callback>& list, const Callback& callback)
{
    auto last = std::find(list.rbegin(), list.rend(), callback);
    if (last != list.rend()) list.erase(std::next(last).base());
}
