#pragma once
// Reusable vectors for work that may nest (an activation whose hooks activate more objects):
// each Take() lends a cleared vector until the lease ends, in last-taken-first-returned order,
// so a warm scene activates and deactivates objects without allocating.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class ScratchBuffers {
public:
    class Lease {
    public:
        Lease(ScratchBuffers& owner, std::vector<T>& buffer) : owner_(&owner), buffer_(&buffer) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease()
        {
            buffer_->clear();
            --owner_->inUse_;
        }
        std::vector<T>& operator*() const { return *buffer_; }
        std::vector<T>* operator->() const { return buffer_; }

    private:
        ScratchBuffers* owner_;
        std::vector<T>* buffer_;
    };

    Lease Take()
    {
        if (inUse_ == buffers_.size()) buffers_.emplace_back();  // a deque keeps the others in place
        std::vector<T>& buffer = buffers_[inUse_++];
        buffer.clear();
        return Lease(*this, buffer);
    }

private:
    std::deque<std::vector<T>> buffers_;
    std::size_t inUse_ = 0;
};

}  // namespace engine
