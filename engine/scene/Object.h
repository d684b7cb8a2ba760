#pragma once
// Base of everything a WeakRef can point at: game objects, components and data assets.
// An object's life token dies with it, so weak references see a destroyed object as null.
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::weak_ptr<char> LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

// A non-owning reference that turns null once its target is destroyed (freed).
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) { Reset(target); }  // NOLINT: implicit on purpose, like assigning a pointer

    void Reset(T* target = nullptr)
    {
        ptr_ = target;
        token_ = target ? static_cast<const Object*>(target)->LifeToken() : std::weak_ptr<char>();
    }
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
