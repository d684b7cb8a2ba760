#pragma once
// The end page the world exit opens: the player's totals (animals caught and sold, cash earned,
// time played) and a "Keep playing" button that closes it, the ranch running on. While it is
// open the joystick does not broadcast. Reaching the exit is remembered in the store; the page
// never opens by itself on a later start.
//
// Set-up: on an always-active object; page (the page's root, inactive); the four value labels;
// stats. Bind the continue button's click to OnContinueClicked.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class RanchStats;

class WorldExitPageHandler final : public engine::Component {
public:
    static constexpr const char* kExitReachedKey = "WorldExitReached";

    engine::GameObject* page = nullptr;
    engine::Text* caughtText = nullptr;
    engine::Text* soldText = nullptr;
    engine::Text* cashText = nullptr;
    engine::Text* timeText = nullptr;
    RanchStats* stats = nullptr;

    // "m:ss" under an hour, "h:mm:ss" from then on (whole seconds, rounded down).
    static std::string FormatPlayTime(float seconds);

    bool IsExitReached() const;
    bool IsPageOpen() const;
    // Remembers the exit, fills in the totals, shows the page and stops the joystick.
    void OpenEndPage();
    // Hides the page and gives the joystick back.
    void OnContinueClicked();
};
