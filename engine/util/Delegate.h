#pragma once
// A callback as a small value: a function thunk plus a target pointer. Two delegates are equal
// exactly when they call the same function on the same target, so "remove the handler I added"
// is a comparison, and a list of delegates needs no allocation per entry. Non-owning: the
// target must outlive every call.
//
//   auto a = Delegate<void(int)>::Bind<&Hunter::OnAmount>(hunter);  // member (const members too)
//   auto b = Delegate<void(int)>::Bind<&OnAmountChanged>();          // free function
//   auto c = Delegate<void(int)>::Bind(&lambda);                     // function object, by pointer
//
// A member is bound through the class that declares it, so binding the same base-class member
// from a base or a derived pointer gives equal delegates.
#include <cassert>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// The class a member function belongs to, const when the member is const.
template <class M>
struct MemberOwner;
template <class Ret, class C, class... A>
struct MemberOwner<Ret (C::*)(A...)> { using type = C; };
template <class Ret, class C, class... A>
struct MemberOwner<Ret (C::*)(A...) noexcept> { using type = C; };
template <class Ret, class C, class... A>
struct MemberOwner<Ret (C::*)(A...) const> { using type = const C; };
template <class Ret, class C, class... A>
struct MemberOwner<Ret (C::*)(A...) const noexcept> { using type = const C; };
}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Thunk = R (*)(const void* target, Args... args);

    Delegate() = default;

    template <auto Member, class T>
        requires std::is_member_function_pointer_v<decltype(Member)>
    static Delegate Bind(T* target)
    {
        using Owner = typename detail::MemberOwner<decltype(Member)>::type;
        static_assert(std::is_invocable_r_v<R, decltype(Member), Owner&, Args...>,
                      "the member cannot be called with this delegate's arguments");
        Owner* owner = target;  // also rejects a const target for a non-const member
        return Delegate(&CallMember<Member, Owner>, owner);
    }

    template <auto Function>
        requires(!std::is_member_function_pointer_v<decltype(Function)>)
    static Delegate Bind()
    {
        static_assert(std::is_invocable_r_v<R, decltype(Function), Args...>,
                      "the function cannot be called with this delegate's arguments");
        return Delegate(&CallFunction<Function>, nullptr);
    }

    template <class F>
        requires(!std::is_function_v<F>)
    static Delegate Bind(F* functor)
    {
        static_assert(std::is_invocable_r_v<R, F&, Args...>,
                      "the function object cannot be called with this delegate's arguments");
        return Delegate(&CallFunctor<F>, functor);
    }

    R operator()(Args... args) const
    {
        assert(thunk_ && "calling an empty delegate");
        return thunk_(target_, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return thunk_ != nullptr; }
    const void* target() const { return target_; }
    bool operator==(const Delegate& other) const = default;

private:
    Delegate(Thunk thunk, const void* target) : thunk_(thunk), target_(target) {}

    template <auto Member, class Owner>
    static R CallMember(const void* target, Args... args)
    {
        auto* owner = static_cast<Owner*>(const_cast<void*>(target));
        return static_cast<R>(std::invoke(Member, *owner, std::forward<Args>(args)...));
    }
    template <auto Function>
    static R CallFunction(const void*, Args... args)
    {
        return static_cast<R>(std::invoke(Function, std::forward<Args>(args)...));
    }
    template <class F>
    static R CallFunctor(const void* target, Args... args)
    {
        auto* functor = static_cast<F*>(const_cast<void*>(target));
        return static_cast<R>(std::invoke(*functor, std::forward<Args>(args)...));
    }

    Thunk thunk_ = nullptr;
    const void* target_ = nullptr;
};

}  // namespace engine
