#pragma once
// The shape every stay-to-activate station exposes: a trigger volume that reacts to the player's
// "Player"-tagged collision shape, a stay time before it acts, and a designer-bound list of
// actions it fires when it does.
//   IActionableStation<>        actions without argument (cashier, stable, upgrade point)
//   IActionableStation<Hunter&> actions given the hunter standing on it (a pasture's unload)
#include <functional>
#include <vector>

template <class T = void>
class IActionableStation {
public:
    virtual ~IActionableStation() = default;
    virtual std::vector<std::function<void(T)>>& EventAction() = 0;
    virtual float OnStationStayTime() const = 0;  // seconds
};

template <>
class IActionableStation<void> {
public:
    virtual ~IActionableStation() = default;
    virtual std::vector<std::function<void()>>& EventAction() = 0;
    virtual float OnStationStayTime() const = 0;  // seconds
};
