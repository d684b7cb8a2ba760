#pragma once
// Channels that notify without an answer. One template serves both kinds:
//   GameEvent<>   no payload; listeners are void()
//   GameEvent<T>  one payload value; listeners are void(T)
// A channel with several payload fields carries them as one small struct.
#include <vector>

#include "core/events/GameEventBase.h"
#include "core/events/ListenerSnapshot.h"
#include "engine/util/Delegate.h"

template <class... T>
class GameEvent;

template <>
class GameEvent<> : public GameEventBase {
public:
    using Callback = engine::Delegate<void()>;

    std::vector<Callback> listener;  // run time only

    bool hasListener() const override { return !listener.empty(); }
    void Clear() override
    {
        GameEventBase::Clear();
        listener.clear();
    }
    virtual void Raise()
    {
        if (!CanRaise() || listener.empty()) return;
        for (const Callback& callback : ListenerSnapshot<Callback>(listener)) callback();
    }

    void RegisterListener(const Callback& action) { listener.push_back(action); }
    void UnRegisterListener(const Callback& action) { RemoveLastListener(listener, action); }
};

template <class T>
class GameEvent<T> : public GameEventBase {
public:
    using Callback = engine::Delegate<void(T)>;

    std::vector<Callback> listener;  // run time only

    bool hasListener() const override { return !listener.empty(); }
    void Clear() override
    {
        GameEventBase::Clear();
        listener.clear();
    }
    virtual void Raise(T obj)
    {
        if (!CanRaise() || listener.empty()) return;
        for (const Callback& callback : ListenerSnapshot<Callback>(listener)) callback(obj);
    }

    void RegisterListener(const Callback& action) { listener.push_back(action); }
    void UnRegisterListener(const Callback& action) { RemoveLastListener(listener, action); }
};
