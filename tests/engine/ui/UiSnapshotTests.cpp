// The snapshot the host draws from: what is shown, in draw order, with its screen rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using uitest::AddImage;
using uitest::AddRect;
using uitest::Near;

namespace {

using UiSnapshotTest = uitest::UiScene;

// Keeps only the object names, in snapshot order, so a single comparison checks both which pieces
// are shown and the order they are drawn in.
std::vector<std::string> Names(const std::vector<UiElementView>& views)
{
    std::vector<std::string> out;
    for (const UiElementView& v : views) out.push_back(v.object->name());
    return out;
}

TEST_F(UiSnapshotTest, ShownPiecesComeInDrawOrder)
{
    Load({1000, 1000});
    // The popup canvas is created before the hud but has the higher sorting order. Its page coming
    // last therefore shows that sortingOrder decides, not the order of creation.
    Canvas& popup = AddCanvas("popup", 2);
    Canvas& hud = AddCanvas("hud", 0);
    AddImage(popup.gameObject(), "page", {0, 0});
    Image& panel = AddImage(hud.gameObject(), "panel", {0, 0});
    AddImage(panel.gameObject(), "icon", {0, 0});
    Image& hidden = AddImage(panel.gameObject(), "hidden", {0, 0});
    // Active in itself, this image must still be left out because its parent is switched off
    // below.
    AddImage(hidden.gameObject(), "under-hidden", {0, 0});
    AddImage(hud.gameObject(), "counter", {0, 0});
    Image& off = AddImage(hud.gameObject(), "disabled", {0, 0});
    // Two ways of hiding: deactivating the object takes its whole subtree out, while the next line
    // disables only the Image component on an object that stays active.
    hidden.gameObject().SetActive(false);
    off.SetEnabled(false);
    // A canvas inside a canvas draws in its place with its root, once.
    RectTransform& inner = AddRect(hud.gameObject(), "inner", {});
    inner.gameObject().AddComponent<Canvas>();
    AddImage(inner.gameObject(), "inner-icon", {0, 0});

    std::vector<UiElementView> views;
    ui().CollectVisible(views);
    // Parents come before their children and siblings follow in creation order: panel, its icon,
    // counter, then the nested canvas's icon. The object "inner" has no graphic, so it gives no
    // view of its own.
    EXPECT_EQ(Names(views), (std::vector<std::string>{"panel", "icon", "counter", "inner-icon", "page"}));
    EXPECT_EQ(views[4].sortingOrder, 2);
}

TEST_F(UiSnapshotTest, ViewsCarryWhatTheHostDraws)
{
    Load({390, 844});
    Canvas& canvas = AddCanvas();
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    // matchWidthOrHeight is left at its default, and the expected scale is the width ratio, about
    // 0.361 pixels per canvas unit.
    const float k = 390.0f / 1080.0f;

    // A catch bar: a filled image in the bottom-left corner, half drained.
    RectTransform& barRect = AddRect(canvas.gameObject(), "bar", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 40}});
    // Anchors and pivot are all (0, 0), so the position (100, 200) is the bar's bottom-left
    // corner, expected near pixel (36.1, 72.2).
    auto& bar = barRect.gameObject().AddComponent<Image>();
    bar.sprite = "bar_fill";
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.5f);
    bar.color = Color(1, 0, 0, 0.8f);
    // A buy button with its price label, on a page faded to half.
    RectTransform& page = AddRect(canvas.gameObject(), "page", {.size = {600, 400}});
    page.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& buy = AddImage(page.gameObject(), "buy", {0, 0}, {200, 80});
    auto& button = buy.gameObject().AddComponent<Button>();
    auto& price = AddRect(buy.gameObject(), "price", {.size = {200, 80}}).gameObject().AddComponent<Text>();
    price.text = "1250";
    price.fontSize = 40;
    price.alignment = Text::Alignment::MiddleCenter;

    // The same vector is passed to every CollectVisible call. Each call replaces the contents, so
    // indices 0 to 2 keep meaning bar, buy and price.
    std::vector<UiElementView> views;
    ui().CollectVisible(views);
    ASSERT_EQ(Names(views), (std::vector<std::string>{"bar", "buy", "price"}));
    // This refers into views, so it is read only before the next CollectVisible refills the
    // vector. buyView and p are taken afresh after that call for the same reason.
    const UiElementView& b = views[0];
    EXPECT_EQ(b.kind, UiElementView::Kind::Image);
    EXPECT_EQ(b.sprite, "bar_fill");
    EXPECT_EQ(b.imageType, Image::Type::Filled);
    EXPECT_FLOAT_EQ(b.fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(b.color.a, 0.8f);
    EXPECT_TRUE(Near(b.screenRect.min(), {100 * k, 200 * k}));
    EXPECT_TRUE(Near(b.screenRect.size(), {300 * k, 40 * k}));
    EXPECT_TRUE(Near(b.corners[1], {100 * k, 240 * k}));  // top-left
    EXPECT_NEAR(b.pixelsPerUnit, k, 1e-5f);
    EXPECT_FALSE(b.hasButton);

    // A group that ignores the ones above it starts from its own alpha.
    auto& own = price.gameObject().AddComponent<CanvasGroup>();
    // The page's 0.5 must not multiply in: 0.9 is expected, not 0.45.
    own.alpha = 0.9f;
    own.ignoreParentGroups = true;
    ui().CollectVisible(views);
    EXPECT_FLOAT_EQ(views[2].color.a, 0.9f);

    const UiElementView& buyView = views[1];
    EXPECT_TRUE(buyView.hasButton);
    EXPECT_TRUE(buyView.interactable);
    // The image's colour was never set, so the 0.5 comes from the CanvasGroup on the page above
    // it.
    EXPECT_FLOAT_EQ(buyView.color.a, 0.5f);
    const UiElementView& p = views[2];
    EXPECT_EQ(p.kind, UiElementView::Kind::Text);
    EXPECT_EQ(p.text, "1250");
    EXPECT_EQ(p.fontSize, 40);
    EXPECT_EQ(p.alignment, Text::Alignment::MiddleCenter);
    // Page, button and label are all centred, so the label's centre is the middle of the screen:
    // 390 / 2 and 844 / 2.
    EXPECT_TRUE(Near(p.screenRect.center(), {195, 422}));

    button.interactable = false;  // a maxed upgrade
    // A fill below zero is clamped, so the snapshot reports 0 and not -3.
    bar.SetFillAmount(-3.0f);
    ui().CollectVisible(views);
    EXPECT_FALSE(views[1].interactable);
    EXPECT_FLOAT_EQ(views[0].fillAmount, 0.0f);
}

}  // namespace
