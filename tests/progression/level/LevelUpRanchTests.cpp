// The level-up page in the running ranch, by touch: a fresh game's first unlock opens the page on
// level 1 with the cows, the page keeps the settings gear and the joystick from the player, OK
// can be tapped once it has come up, and the HUD counter shows the level after the page closed.
// On a phone the page and its texts lie on the screen. Every kind has its page model, drawn with
// the model of the kind's wild animals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "animals/AnimalInfo.h"
#include "animals/agent/Animal.h"
#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "content/AnimalContent.h"
#include "core/events/OpenLevelUpPageEvent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "progression/level/AnimalRepresenter.h"
#include "progression/level/LevelCounter.h"
#include "progression/level/RepresenterCameraHandler.h"
#include "ranch/pasture/PastureHandler.h"
#include "ranch/pasture/PasturesHandler.h"
#include "tests/app/TouchPlay.h"

namespace {

using touch_play::ButtonCentre;
using touch_play::TapAt;

std::unique_ptr<GameHost> StartFreshGame()
{
    auto host = std::make_unique<GameHost>(std::make_unique<engine::MemoryStore>(), 5, 1080, 1920);
    host->Run(1.0);
    return host;
}

nlohmann::json StateOf(const GameHost& host) { return nlohmann::json::parse(host.StateJson()); }

const engine::MeshRenderer* ModelOf(const engine::GameObject& root)
{
    const engine::Transform* model = root.transform().Find("Model");
    return model ? model->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

TEST(LevelUpRanchTest, TheFirstUnlockShowsLevelOneOnAPageThatHoldsTheInputUntilItsOkIsTapped)
{
    const std::unique_ptr<GameHost> game = StartFreshGame();
    GameHost& host = *game;
    engine::Scene& scene = host.app().activeScene();
    LevelCounter* counter = scene.FindObjectOfType<LevelCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->stuffParent->activeInHierarchy()) << "no level yet";

    PasturesHandler::Instance()->allPastures.at(0)->UnLock();
    host.Run(0.5);  // the page comes 0.4 s after the unlock
    ASSERT_EQ(StateOf(host).at("page"), "levelUp");
    const engine::GameObject* page = scene.Find("LevelUpPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->transform().Find("Card/LevelText")->gameObject().GetComponent<engine::Text>()->text, "1");
    EXPECT_EQ(page->transform().Find("Card/AnimalNameText")->gameObject().GetComponent<engine::Text>()->text, "Cow");

    // Under the page the gear cannot be reached, and OK is not there yet.
    float x = 0.0f, y = 0.0f;
    EXPECT_FALSE(ButtonCentre(host, "LevelUpOkButton", x, y));
    ASSERT_TRUE(ButtonCentre(host, "SettingButton", x, y));
    TapAt(host, x, y);
    host.Run(0.5);
    EXPECT_EQ(scene.Find("SettingPanel"), nullptr) << "the settings opened under the page";

    host.Run(3.0);
    ASSERT_TRUE(ButtonCentre(host, "LevelUpOkButton", x, y)) << "OK has come up";
    TapAt(host, x, y);
    host.Run(0.5);
    EXPECT_TRUE(StateOf(host).at("page").is_null());
    EXPECT_TRUE(counter->stuffParent->activeInHierarchy());
    EXPECT_EQ(counter->levelText->text, "1");
}

TEST(LevelUpRanchTest, EveryKindHasAPageModelDrawnLikeItsWildAnimalsAndTheModelCameraIsNotTheMainOne)
{
    const std::unique_ptr<GameHost> game = StartFreshGame();
    GameHost& host = *game;
    for (const AnimalKindTuning& kind : AnimalKindTunings()) {
        SCOPED_TRACE(kind.name);
        const AnimalInfo* info = host.content().animals.InfoOf(kind.kind);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->representer, nullptr);
        ASSERT_NE(info->animalPrefab, nullptr);
        EXPECT_EQ(info->representer->animalInfo, info);
        EXPECT_GT(info->representer->CameraSize(), 0.0f);
        const engine::MeshRenderer* model = ModelOf(info->representer->gameObject());
        const engine::MeshRenderer* wild = ModelOf(info->animalPrefab->gameObject());
        ASSERT_NE(model, nullptr);
        ASSERT_NE(wild, nullptr);
        EXPECT_EQ(model->model, wild->model);
    }

    engine::Scene& scene = host.app().activeScene();
    const RepresenterCameraHandler* swing = scene.FindObjectOfType<RepresenterCameraHandler>();
    ASSERT_NE(swing, nullptr);
    const engine::Camera* main = engine::Camera::FindMain(scene);
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main, swing->myCamera);
    EXPECT_TRUE(main->targetTexture.empty()) << "the main camera draws to the screen";
    EXPECT_EQ(swing->myCamera->targetTexture, "LevelUpModelView");
}

TEST(LevelUpRanchTest, OnAPhoneThePageAndEachKindsNameFitTheScreen)
{
    constexpr int kWidth = 1170, kHeight = 2532;  // a 390 x 844 phone at 3 pixels a point
    GameHost host(std::make_unique<engine::MemoryStore>(), 5, kWidth, kHeight);
    host.Run(1.0);
    PasturesHandler::Instance()->allPastures.at(0)->UnLock();
    host.Run(4.0);  // the page with its OK button
    for (const AnimalKindTuning& kind : AnimalKindTunings()) {
        SCOPED_TRACE(kind.name);
        OpenLevelUpPageEvent::Invoke(host.content().animals.InfoOf(kind.kind));
        host.Frame(GameHost::kFrameSeconds);
        RenderSnapshot snapshot;
        BuildRenderSnapshot(host, snapshot);
        // The page's pieces: what is drawn over its full-screen shade.
        std::size_t first = snapshot.ui.size();
        for (std::size_t i = 0; i < snapshot.ui.size() && first == snapshot.ui.size(); ++i) {
            const SnapshotUiElement& e = snapshot.ui[i];
            if (e.sprite.empty() && e.text.empty() && e.color.a < 1.0f && e.width >= kWidth - 0.5f) first = i + 1;
        }
        ASSERT_LT(first, snapshot.ui.size()) << "no shade";
        bool nameShown = false;
        for (std::size_t i = first; i < snapshot.ui.size(); ++i) {
            const SnapshotUiElement& e = snapshot.ui[i];
            SCOPED_TRACE("'" + e.sprite + e.text + "'");
            EXPECT_GE(e.x, -0.5f);
            EXPECT_GE(e.y, -0.5f);
            EXPECT_LE(e.x + e.width, kWidth + 0.5f);
            EXPECT_LE(e.y + e.height, kHeight + 0.5f);
            if (e.text.empty()) continue;
            // About 0.6 em a letter in the HUD's bold face.
            EXPECT_LE(0.6f * float(e.fontSize) * float(e.text.size()), e.width);
            EXPECT_LE(float(e.fontSize), e.height);
            if (e.text == kind.name) nameShown = true;
        }
        EXPECT_TRUE(nameShown);
    }
}
