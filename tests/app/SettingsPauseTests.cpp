// The settings panel pauses the game: while it shows, the world stands still (game time, catch
// bars, animals, the hunter under a drag) and only the panel's clips run; a tap outside the
// panel closes it as its close button does, and the game runs on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "engine/store/MemoryStore.h"
#include "hunting/feedback/AnimalsHP.h"
#include "tests/app/TouchPlay.h"

using namespace touch_play;

namespace {

// The centre of a HUD entry of the ui reply, by its object's name (screen pixels, bottom left).
bool CentreOf(const GameHost& host, const std::string& name, float& x, float& y)
{
    const nlohmann::json ui = nlohmann::json::parse(host.UiJson());
    for (const auto& entry : ui.at("ui")) {
        if (entry.at("name").get<std::string>() != name) continue;
        const auto& r = entry.at("rect");
        x = r[0].get<float>() + r[2].get<float>() / 2;
        y = r[1].get<float>() + r[3].get<float>() / 2;
        return true;
    }
    return false;
}

void Tap(GameHost& host, float x, float y)
{
    host.PointerDown(1, x, y);
    host.Frame(GameHost::kFrameSeconds);
    host.PointerUp(1, x, y);
    host.Frame(GameHost::kFrameSeconds);
}

nlohmann::json StateOf(const GameHost& host) { return nlohmann::json::parse(host.StateJson()); }

const AnimalsHP* RunningCatchBar(GameHost& host)
{
    const AnimalsHP* bar = host.app().activeScene().FindObjectOfType<AnimalsHP>();
    return bar && bar->isUpdatingValid ? bar : nullptr;
}

}  // namespace

TEST(SettingsPauseTest, TheOpenPanelStopsTheWorldAndATapOutsideClosesItAndResumes)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 1);
    GameHost host(std::move(store), 3, 1080, 1920);
    host.Run(1.0);

    // Into the wild until a catch bar runs over a cow.
    host.PointerDown(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
    const double start = host.app().time().time();
    while (!RunningCatchBar(host) && host.app().time().time() - start < 60.0) {
        ThumbPush(host, HuntDirection(host));
        host.Frame(GameHost::kFrameSeconds);
    }
    ASSERT_NE(RunningCatchBar(host), nullptr) << "no catch bar within 60 s; the hunter is at " << HunterPosition(host).x;

    float gearX = 0, gearY = 0;
    ASSERT_TRUE(CentreOf(host, "SettingButton", gearX, gearY)) << host.UiJson();
    Tap(host, gearX, gearY);  // the thumb stays on the joystick
    ASSERT_EQ(StateOf(host).at("page"), "settings");
    ASSERT_EQ(StateOf(host).value("paused", false), true) << host.StateJson();

    const AnimalsHP* bar = RunningCatchBar(host);
    ASSERT_NE(bar, nullptr) << "the bar was taken before the panel showed";
    const float barAt = bar->animalTimer.T();
    const float timeAt = host.app().time().time();
    const std::string animalsAt = host.AnimalsJson();
    const engine::Vector3 hunterAt = HunterPosition(host);
    // Two seconds with the thumb pushing hard and a fresh drag on the shade beside the panel.
    host.PointerDown(2, 100.0f, 300.0f);
    for (int i = 0; i < 120; ++i) {
        ThumbPush(host, HuntDirection(host));
        host.PointerMove(2, 100.0f + static_cast<float>(i), 300.0f + 2.0f * static_cast<float>(i));
        host.Frame(GameHost::kFrameSeconds);
    }
    host.PointerUp(2, 220.0f, 540.0f);
    host.Frame(GameHost::kFrameSeconds);
    EXPECT_EQ(host.app().time().time(), timeAt) << "game time ran";
    EXPECT_EQ(host.app().time().deltaTime(), 0.0f);
    EXPECT_EQ(bar->animalTimer.T(), barAt) << "the catch bar ran on";
    EXPECT_EQ(host.AnimalsJson(), animalsAt) << "the animals moved";
    EXPECT_EQ(FlatDistance(HunterPosition(host), hunterAt), 0.0f) << "the hunter walked";
    // The drag beside the panel was a tap on the shade: it closed the panel, with its clip
    // running on real time.
    host.Run(0.5);
    EXPECT_EQ(StateOf(host).at("page"), nullptr) << "the drag outside did not close the panel";
    EXPECT_FALSE(StateOf(host).contains("paused"));

    host.Run(0.5);
    EXPECT_GT(host.app().time().time(), timeAt + 0.4f) << "the game did not resume";
    host.PointerUp(0, kThumbX, kThumbY);
}

TEST(SettingsPauseTest, ATapOnThePanelKeepsItOpenAndOnlyOutsideOrTheCloseButtonClosesIt)
{
    struct Case {
        const char* what;
        const char* target;  // a HUD object tapped at its centre, or null: the screen's bottom corner
        bool closes;
    };
    const Case cases[] = {
        {"the panel's face", "SettingPanel", false},
        {"the sound toggle", "SoundButton", false},
        {"the close button", "CloseButton", true},
        {"outside the panel", nullptr, true},
        {"the gear under the shade", "SettingButton", true},
    };
    for (const Case& c : cases) {
        GameHost host(std::make_unique<engine::MemoryStore>(), 5, 1080, 1920);
        host.Run(0.5);
        float x = 0, y = 0;
        ASSERT_TRUE(CentreOf(host, "SettingButton", x, y));
        Tap(host, x, y);
        host.Run(0.5);  // the open clip ends
        ASSERT_EQ(StateOf(host).at("page"), "settings") << c.what;
        if (c.target) {
            ASSERT_TRUE(CentreOf(host, c.target, x, y)) << c.what << "\n" << host.UiJson();
        } else {
            x = 40.0f, y = 40.0f;
        }
        Tap(host, x, y);
        host.Run(0.5);  // a close clip ends
        EXPECT_EQ(StateOf(host).at("page") == nullptr, c.closes) << c.what << ": " << host.StateJson();
        EXPECT_EQ(StateOf(host).contains("paused"), !c.closes) << c.what;
    }
}

TEST(SettingsPauseTest, ARestartWhilePausedStartsARunningGame)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 5, 1080, 1920);
    host.Run(0.5);
    float x = 0, y = 0;
    ASSERT_TRUE(CentreOf(host, "SettingButton", x, y));
    Tap(host, x, y);
    host.Run(0.5);
    ASSERT_TRUE(host.app().time().paused());
    host.Restart();
    const float before = host.app().time().time();
    host.Run(0.5);
    EXPECT_FALSE(host.app().time().paused());
    EXPECT_GT(host.app().time().time(), before);
}

// The level-up page opens a moment after a pad is paid, on real time, and runs its clips and its
// OK button on game time: opened over the paused panel it used to leave the player with no way
// out. The panel now closes first and the page comes to its OK button.
TEST(SettingsPauseTest, TheLevelUpPageOpeningOverThePanelClosesItAndStillReachesItsOkButton)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 3, 1080, 1920);  // a fresh game: 10 in cash for the first pad
    host.Run(1.0);
    ASSERT_TRUE(host.Teleport(5.0f, -5.0f));  // onto the cow pasture's pad
    const double start = host.app().time().time();
    while (StateOf(host).at("level") == 0 && host.app().time().time() - start < 10.0) host.Frame(GameHost::kFrameSeconds);
    ASSERT_EQ(StateOf(host).at("level"), 1) << "the pad was not paid";

    float x = 0, y = 0;
    ASSERT_TRUE(CentreOf(host, "SettingButton", x, y));
    Tap(host, x, y);  // within the moment before the level-up page
    ASSERT_EQ(StateOf(host).value("paused", false), true) << host.StateJson();

    host.Run(6.0);
    const nlohmann::json state = StateOf(host);
    EXPECT_EQ(state.at("page"), "levelUp") << host.StateJson();
    EXPECT_FALSE(state.contains("paused")) << "the game stayed paused under the level-up page";
    EXPECT_TRUE(CentreOf(host, "LevelUpOkButton", x, y)) << "no OK button: " << host.UiJson();
}
