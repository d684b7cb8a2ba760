// The UI's kind bits stand in for dynamic_casts in the per-frame walk, so they must answer as the
// casts do for every UI class and for a game's own subclass of one.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

class BadgeImage : public Image {};  // a game's own kind of picture

struct Plain : Component {};

template <class T>
bool Is(const Component& c)
{
    return dynamic_cast<const T*>(&c) != nullptr;
}

using UiKindTest = UiScene;

TEST_F(UiKindTest, KindBitsAnswerAsACastDoes)
{
    Load({400, 800}, [](Scene& s) {
        GameObject& go = s.CreateObject("piece");
        go.AddComponent<RectTransform>();
        go.AddComponent<Image>();
        go.AddComponent<Text>();
        go.AddComponent<BadgeImage>();
        go.AddComponent<Button>();
        go.AddComponent<CanvasGroup>();
        go.AddComponent<Canvas>();
        go.AddComponent<Plain>();
    });
    const GameObject* go = scene->Find("piece");
    ASSERT_NE(go, nullptr);
    for (const auto& owned : go->components()) {
        const Component* c = owned.get();
        const std::uint8_t bits = c->kindBits();
        const bool casts[] = {Is<RectTransform>(*c), Is<Graphic>(*c), Is<Image>(*c), Is<Text>(*c),
                              Is<Button>(*c),        Is<CanvasGroup>(*c), Is<Canvas>(*c)};
        const std::uint8_t kinds[] = {UiKind::kRectTransform, UiKind::kGraphic, UiKind::kImage, UiKind::kText,
                                      UiKind::kButton,        UiKind::kCanvasGroup, UiKind::kCanvas};
        for (std::size_t k = 0; k < std::size(kinds); ++k)
            EXPECT_EQ((bits & kinds[k]) != 0, casts[k]) << typeid(*c).name() << " kind " << k;
    }
}

TEST_F(UiKindTest, LookUpByKindSkipsAComponentBeingDestroyedAsGetComponentDoes)
{
    Load({400, 800}, [](Scene& s) {
        GameObject& go = s.CreateObject("piece");
        go.AddComponent<Text>();
        go.AddComponent<BadgeImage>();
        go.AddComponent<Image>();
    });
    GameObject& go = *scene->Find("piece");
    EXPECT_EQ(go.GetComponentOfKind<Image>(UiKind::kImage), go.GetComponent<Image>());
    EXPECT_EQ(go.GetComponentOfKind<Graphic>(UiKind::kGraphic), go.GetComponent<Graphic>());
    scene->Destroy(*go.GetComponent<BadgeImage>());  // marked now, freed at the frame's end
    EXPECT_EQ(go.GetComponentOfKind<Image>(UiKind::kImage), go.GetComponent<Image>());
    EXPECT_NE(go.GetComponentOfKind<Image>(UiKind::kImage), nullptr);
    EXPECT_EQ(go.GetComponentOfKind<Button>(UiKind::kButton), nullptr);
}

}  // namespace
}  // namespace uitest
