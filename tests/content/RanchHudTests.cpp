// The ranch's HUD on a phone screen: everything the player is shown at the start lies on the
// screen, and the animal counter's icons sit on the counter's own corner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "player/movement/CharacterMovment.h"

namespace {

constexpr int kWidth = 1170, kHeight = 2532;  // a phone held upright, in device pixels

// Gives the first element in snapshot order, or null when the sprite is not shown. The pointer
// leads into the snapshot itself, so it must not be used once the snapshot is gone or rebuilt.
const SnapshotUiElement* FindSprite(const RenderSnapshot& s, const std::string& sprite)
{
    for (const SnapshotUiElement& e : s.ui)
        if (e.sprite == sprite) return &e;
    return nullptr;
}

}  // namespace

TEST(RanchHudTest, EveryElementShownAtTheStartLiesOnTheScreenWithTheCounterAtTheLeftEdge)
{
    // The save is filled in before the host exists, since the host takes the store over and starts
    // from what it holds.
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 3);
    store->SetInt("#SAVE_KEY#_Animals_Cow", 2);
    store->SetInt("#SAVE_KEY#_Animals_Zebra", 1);
    GameHost host(std::move(store), 5, kWidth, kHeight);
    host.Run(1.0);
    RenderSnapshot snapshot;
    BuildRenderSnapshot(host, snapshot);

    for (const SnapshotUiElement& e : snapshot.ui) {
        SCOPED_TRACE("element " + std::to_string(e.id) + " '" + e.sprite + e.text + "'");
        // Half a pixel of slack on each side absorbs float rounding: a right edge at 1170.5 still
        // passes on the 1170 wide screen.
        EXPECT_GE(e.x, -0.5f);
        EXPECT_GE(e.y, -0.5f);
        EXPECT_LE(e.x + e.width, kWidth + 0.5f);
        EXPECT_LE(e.y + e.height, kHeight + 0.5f);
    }
    // The icons line up from the counter's left edge, each with its count under the picture.
    const SnapshotUiElement* cow = FindSprite(snapshot, "Icon_Cow");
    const SnapshotUiElement* zebra = FindSprite(snapshot, "Icon_Zebra");
    ASSERT_NE(cow, nullptr);
    ASSERT_NE(zebra, nullptr);
    EXPECT_GT(cow->x, 0.0f);
    // A tenth of the width is 117 pixels, so the first icon must begin between 0 and 117.
    EXPECT_LT(cow->x, 0.1f * kWidth);
    EXPECT_GT(zebra->x, cow->x + cow->width);
    EXPECT_FLOAT_EQ(zebra->y, cow->y);
    // Snapshot y grows upwards, so a count under the picture has its top edge, y plus height, at
    // or below the icon's y. The text "2" is the cow count saved above, and its left edge must
    // equal the icon's exactly.
    bool countUnderCow = false;
    for (const SnapshotUiElement& e : snapshot.ui)
        if (e.text == "2" && e.x == cow->x && e.y + e.height <= cow->y + 0.5f) countUnderCow = true;
    EXPECT_TRUE(countUnderCow) << "the cow's count is not under its picture";
}

TEST(RanchHudTest, AFullBackpacksSignStandsOverTheHuntersHeadWithItsWordOnIt)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 1);
    store->SetInt("#SAVE_KEY#_Animals_Cow", 10);  // the whole capacity
    GameHost host(std::move(store), 5, kWidth, kHeight);
    host.Run(2.0);
    RenderSnapshot snapshot;
    BuildRenderSnapshot(host, snapshot);

    const SnapshotUiElement* sign = FindSprite(snapshot, "MaxSign");
    ASSERT_NE(sign, nullptr) << "no max sign with a full backpack";
    // The word is a separate element from the sign, so the two are matched by position and width;
    // height is not compared.
    bool wordOnSign = false;
    for (const SnapshotUiElement& e : snapshot.ui)
        if (e.text == "Maxed!" && std::abs(e.x - sign->x) < 0.5f && std::abs(e.y - sign->y) < 0.5f &&
            std::abs(e.width - sign->width) < 0.5f)
            wordOnSign = true;
    EXPECT_TRUE(wordOnSign) << "the word is not on the sign";
    engine::Scene& scene = host.app().activeScene();
    // The head is taken as the point 1.9 units above the hunter's position.
    const engine::Vector3 head = scene.FindObjectOfType<CharacterMovment>()->transform().position() + engine::Vector3(0.0f, 1.9f, 0.0f);
    const engine::Vector3 onScreen = engine::Camera::FindMain(scene)->WorldToScreenPoint(head);
    // The sign's y is its lower edge, so this puts the entire sign above the head, and the next
    // two checks put the head between its left and right edges.
    EXPECT_GT(sign->y, onScreen.y) << "the sign hides the hunter's head";
    EXPECT_LT(sign->x, onScreen.x);
    EXPECT_GT(sign->x + sign->width, onScreen.x);
}
