#pragma once
// Channels that ask a question: every listener is called and the last one's answer is returned;
// with nobody listening the channel answers with its empty result. One template, two kinds:
//   ResultingGameEvent<TResult>        no argument; listeners are TResult()
//   ResultingGameEvent<Targ, TResult>  one argument; listeners are TResult(Targ)
#include <vector>

#include "core/events/GameEventBase.h"
#include "core/events/ListenerSnapshot.h"
#include "engine/util/Delegate.h"

template <class... T>
class ResultingGameEvent;

template <class TResult>
class ResultingGameEvent<TResult> : public GameEventBase {
public:
    using Callback = engine::Delegate<TResult()>;

    TResult result{};  // the answer when nobody answers; never assigned
    std::vector<Callback> listener;  // run time only

    bool hasListener() const override { return !listener.empty(); }
    void Clear() override
    {
        GameEventBase::Clear();
        listener.clear();
    }
    virtual TResult Raise()
    {
        if (!CanRaise() || listener.empty()) return result;
        TResult last{};
        for (const Callback& callback : ListenerSnapshot<Callback>(listener)) last = callback();
        return last;
    }

    void RegisterListener(const Callback& action) { listener.push_back(action); }
    void UnRegisterListener(const Callback& action) { RemoveLastListener(listener, action); }
};

template <class Targ, class TResult>
class ResultingGameEvent<Targ, TResult> : public GameEventBase {
public:
    using Callback = engine::Delegate<TResult(Targ)>;

    std::vector<Callback> listener;  // run time only

    // The answer when nobody answers.
    virtual TResult result() const = 0;
    bool hasListener() const override { return !listener.empty(); }
    void Clear() override
    {
        GameEventBase::Clear();
        listener.clear();
    }
    virtual TResult Raise(Targ obj)
    {
        if (!CanRaise() || listener.empty()) return result();
        TResult last{};
        for (const Callback& callback : ListenerSnapshot<Callback>(listener)) last = callback(obj);
        return last;
    }

    void RegisterListener(const Callback& action) { listener.push_back(action); }
    void UnRegisterListener(const Callback& action) { RemoveLastListener(listener, action); }
};
