// The HUD cash pill on a phone held upright: on the screen, its icon and amount seated on it, and
// clear of the other HUD pieces (the settings gear, the carried / capacity pill, the animal
// counter's icons).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "content/MoneyContent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "ranch/money/MoneyCounter.h"

namespace {

constexpr int kWidth = 1170, kHeight = 2532;  // 390 × 844 points at three pixels a point

const SnapshotUiElement* Find(const RenderSnapshot& s, const std::string& sprite, const std::string& text = "")
{
    for (const SnapshotUiElement& e : s.ui)
        if ((sprite.empty() || e.sprite == sprite) && (text.empty() || e.text == text)) return &e;
    return nullptr;
}

bool Inside(const SnapshotUiElement& inner, const SnapshotUiElement& outer)
{
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

bool Overlap(const SnapshotUiElement& a, const SnapshotUiElement& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(MoneyHudTest, TheCashPillLiesOnAPhoneScreenClearOfTheOtherHudPieces)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 3);
    store->SetInt("#SAVE_KEY#_Animals_Cow", 2);
    store->SetInt("#SAVE_KEY#_Animals_Zebra", 1);
    store->SetInt("#SAVE_KEY#_Cash", 123456);  // a long amount
    GameHost host(std::move(store), 5, kWidth, kHeight);
    host.Run(0.1);
    engine::Scene& scene = host.app().activeScene();
    if (!scene.FindObjectOfType<MoneyCounter>()) {
        // The ranch scene does not carry the counter yet: put it on its HUD as the scene will.
        engine::GameObject* hud = scene.Find("HUD");
        ASSERT_NE(hud, nullptr);
        AddMoneyCounter(scene, *hud->GetComponent<engine::Canvas>(), *host.content().playerData);
    }
    host.Run(1.0);
    RenderSnapshot snapshot;
    BuildRenderSnapshot(host, snapshot);

    const SnapshotUiElement* pill = Find(snapshot, "MoneyCounter");
    const SnapshotUiElement* icon = Find(snapshot, "Money");
    const SnapshotUiElement* amount = Find(snapshot, "", "123456");
    ASSERT_NE(pill, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(amount, nullptr) << "the stored cash is shown";
    EXPECT_GE(pill->x, 0.0f);
    EXPECT_GE(pill->y, 0.0f);
    EXPECT_LE(pill->x + pill->width, static_cast<float>(kWidth));
    EXPECT_LE(pill->y + pill->height, static_cast<float>(kHeight));
    EXPECT_GT(pill->y, 0.8f * kHeight) << "at the top of the screen";
    EXPECT_TRUE(Inside(*icon, *pill));
    EXPECT_TRUE(Inside(*amount, *pill));
    EXPECT_GE(amount->x, icon->x + icon->width - 0.5f) << "the amount stands right of the icon";

    // The neighbours this is about are on screen, so the check below means something.
    ASSERT_NE(Find(snapshot, "Setting_Icon"), nullptr);
    ASSERT_NE(Find(snapshot, "Icon_Cow"), nullptr);
    ASSERT_NE(Find(snapshot, "", "3 / 10"), nullptr) << "the carried / capacity pill";
    for (const SnapshotUiElement& e : snapshot.ui) {
        if (&e == pill || &e == icon || &e == amount) continue;
        // Full-screen layers (the joystick's touch area, the splash layer) lie under everything.
        if (e.width * e.height > 0.5f * kWidth * kHeight) continue;
        SCOPED_TRACE("element " + std::to_string(e.id) + " '" + e.sprite + e.text + "'");
        EXPECT_FALSE(Overlap(e, *pill));
    }
}
