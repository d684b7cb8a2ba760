#pragma once
// Resumable routines without C++20 coroutines: a routine is a step function that the scene calls
// once when the routine starts and again each time the wait it returned is over. Each call does
// the next piece of work and says how long to wait before the one after; Wait::Done() ends it.
//
//   StartRoutine([this, step = 0]() mutable {
//       if (step++ == 0) return Wait::Frame();   // first call: wait one frame
//       OnStartOfTheGameEvent::Invoke();          // second call, one frame later
//       return Wait::Done();
//   });
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct Wait {
    enum class Kind : std::uint8_t { Done, Frame, GameSeconds, RealSeconds };
    Kind kind = Kind::Done;
    float seconds = 0.0f;

    static Wait Done() { return {Kind::Done, 0.0f}; }
    static Wait Frame() { return {Kind::Frame, 0.0f}; }
    static Wait Seconds(float s) { return {Kind::GameSeconds, s}; }
    static Wait RealSeconds(float s) { return {Kind::RealSeconds, s}; }
};

using RoutineStep = std::function<Wait()>;
using RoutineId = std::uint32_t;

// Sequence helpers for the common shapes.
RoutineStep AfterWait(Wait wait, std::function<void()> action);

}  // namespace engine
