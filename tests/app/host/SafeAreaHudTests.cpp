// The ranch's HUD under a notch: every button keeps inside the safe area, the corner buttons sit as
// far in from its corners as they sit from the screen's without insets, and the settings shade and
// the joystick's touch area still reach the screen's edges.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "engine/store/MemoryStore.h"
#include "tests/app/TouchPlay.h"

namespace {

using namespace touch_play;

struct Box {
    float x0, y0, x1, y1;  // screen pixels from the bottom left
};

Box BoxOf(const nlohmann::json& rect)
{
    const float x = rect[0].get<float>(), y = rect[1].get<float>();
    return {x, y, x + rect[2].get<float>(), y + rect[3].get<float>()};
}

// The buttons the HUD draws now, by name.
std::vector<std::pair<std::string, Box>> Buttons(const GameHost& host)
{
    std::vector<std::pair<std::string, Box>> buttons;
    const nlohmann::json ui = nlohmann::json::parse(host.UiJson());  // kept: the loop walks inside it
    for (const auto& entry : ui.at("ui"))
        if (entry.at("kind") == "button") buttons.emplace_back(entry.at("name").get<std::string>(), BoxOf(entry.at("rect")));
    return buttons;
}

Box ButtonBox(const GameHost& host, const std::string& name)
{
    for (const auto& [button, box] : Buttons(host))
        if (button == name) return box;
    ADD_FAILURE() << name << " is not drawn: " << host.UiJson();
    return {};
}

TEST(SafeAreaHudTest, ButtonsKeepInsideTheInsetsAndShadesReachTheEdges)
{
    struct Case {
        const char* phone;
        int width, height;
        engine::SafeAreaInsets insets;
    };
    // A notched phone held upright and on its side (CSS insets at 3 host pixels a CSS pixel, the
    // host capped at 2), and a small phone with only a status bar.
    const Case cases[] = {
        {"390 x 844 upright", 780, 1688, {.left = 0, .top = 94, .right = 0, .bottom = 68}},
        {"844 x 390 on its side", 1688, 780, {.left = 94, .top = 0, .right = 94, .bottom = 42}},
        {"360 x 640, status bar", 720, 1280, {.left = 0, .top = 48, .right = 0, .bottom = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        Box plainGear{};
        {  // one game at a time: the game's managers are the scene's singletons
            GameHost plain(std::make_unique<engine::MemoryStore>(), 7, c.width, c.height);
            plain.Run(1.0);
            plainGear = ButtonBox(plain, "SettingButton");
        }
        GameHost notched(std::make_unique<engine::MemoryStore>(), 7, c.width, c.height);
        notched.SetSafeArea(c.insets.left, c.insets.top, c.insets.right, c.insets.bottom);
        notched.Run(1.0);
        const float safeX0 = static_cast<float>(c.insets.left), safeY0 = static_cast<float>(c.insets.bottom);
        const float safeX1 = static_cast<float>(c.width - c.insets.right), safeY1 = static_cast<float>(c.height - c.insets.top);
        constexpr float kTol = 0.01f;

        // The gear keeps its distance from the top-right corner, measured from the safe one.
        const Box gear = ButtonBox(notched, "SettingButton");
        EXPECT_NEAR(safeX1 - gear.x1, static_cast<float>(c.width) - plainGear.x1, kTol);
        EXPECT_NEAR(safeY1 - gear.y1, static_cast<float>(c.height) - plainGear.y1, kTol);
        EXPECT_NEAR(gear.x1 - gear.x0, plainGear.x1 - plainGear.x0, kTol);  // the same size: the scale is the screen's

        for (const auto& [name, box] : Buttons(notched)) {
            EXPECT_GE(box.x0, safeX0 - kTol) << name;
            EXPECT_GE(box.y0, safeY0 - kTol) << name;
            EXPECT_LE(box.x1, safeX1 + kTol) << name;
            EXPECT_LE(box.y1, safeY1 + kTol) << name;
        }

        // A thumb landing in the bottom band still walks the hunter: the touch area is the screen.
        const engine::Vector3 before = HunterPosition(notched);
        const float thumbX = static_cast<float>(c.width) * 0.5f;
        notched.PointerDown(0, thumbX, 3.0f);
        for (int frame = 0; frame < 30; ++frame) {  // pushed up the screen, trembling by a pixel
            notched.PointerMove(0, thumbX + (frame % 2 == 0 ? 1.0f : -1.0f), 3.0f + 150.0f);
            notched.Frame(GameHost::kFrameSeconds);
        }
        notched.PointerUp(0, thumbX, 153.0f);
        notched.Run(0.2);
        EXPECT_GT(FlatDistance(before, HunterPosition(notched)), 0.5f);

        // The settings open: the shade covers the screen, a tap in the notch's band closes them.
        ASSERT_TRUE(TapButton(notched, "SettingButton"));
        notched.Run(0.5);
        ASSERT_EQ(OpenPage(notched), "settings");
        const Box shade = ButtonBox(notched, "SettingShade");
        EXPECT_NEAR(shade.x0, 0.0f, kTol);
        EXPECT_NEAR(shade.y0, 0.0f, kTol);
        EXPECT_NEAR(shade.x1, static_cast<float>(c.width), kTol);
        EXPECT_NEAR(shade.y1, static_cast<float>(c.height), kTol);
        const Box panel = ButtonBox(notched, "CloseButton");
        EXPECT_LE(panel.y1, safeY1 + kTol);
        TapAt(notched, 2.0f, static_cast<float>(c.height) - 2.0f);
        notched.Run(0.5);
        EXPECT_EQ(OpenPage(notched), nullptr);
    }
}

}  // namespace
