// The pointing hand of the UI pages: pooled, parented keeping its place, moved by world position.
#include <gtest/gtest.h>

#include <memory>

#include "content/TutorialContent.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "tutorial/HandTutorial.h"

namespace {

struct TutorialHandTest : testing::Test {
    // The store lives in memory, so each test begins with nothing saved.
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    HandTutorial* prefab = nullptr;
    engine::GameObject* page = nullptr;

    void SetUp() override
    {
        prefab = &CreateHandTutorialPrefab(app.assets(), DefaultTutorialTuning());
        app.AddScene({"t", [this](engine::Scene& s) {
                          page = &s.CreateObject("Page");
                          // Off the origin on purpose, so that a world position and a position
                          // local to the page give different numbers.
                          page->transform().SetPosition({100.0f, 200.0f, 0.0f});
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
    }
};

}  // namespace

TEST_F(TutorialHandTest, CreateParentsAnActiveHandUnderTheNodeAndSetInPositionPlacesIt)
{
    HandTutorial* hand = HandTutorial::Create(*prefab, page->transform());
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->gameObject().activeInHierarchy());
    EXPECT_EQ(hand->transform().parent(), &page->transform());

    hand->SetInPosition({300.0f, 450.0f, 0.0f});
    EXPECT_FLOAT_EQ(hand->transform().position().x, 300.0f);
    EXPECT_FLOAT_EQ(hand->transform().position().y, 450.0f);
    // World 300 less the page's 100: SetInPosition takes a world position, and the local one
    // follows from the parent.
    EXPECT_FLOAT_EQ(hand->transform().localPosition().x, 200.0f);

    // Hidden, it goes back to the pool and is handed out again; parenting keeps its world place.
    hand->gameObject().SetActive(false);
    app.Frame(1.0 / 60.0);
    // Checked after a frame has passed since the hiding. The hand must have left the page, or the
    // parent check after the next Create would prove nothing.
    ASSERT_NE(hand->transform().parent(), &page->transform());
    const engine::Vector3 pooledAt = hand->transform().position();
    HandTutorial* again = HandTutorial::Create(*prefab, page->transform());
    EXPECT_EQ(again, hand);
    EXPECT_EQ(again->transform().parent(), &page->transform());
    // Create changes the parent but not the place, so a reused hand appears where it was pooled
    // until the caller calls SetInPosition again.
    EXPECT_FLOAT_EQ(again->transform().position().x, pooledAt.x);
    EXPECT_FLOAT_EQ(again->transform().position().y, pooledAt.y);
}

TEST_F(TutorialHandTest, TheTemplateIsMadeOnceAndLetsPressesThroughToTheButtonBelow)
{
    // Compares addresses: a second call must return the template already held by the assets, not
    // an equal copy.
    EXPECT_EQ(&CreateHandTutorialPrefab(app.assets(), DefaultTutorialTuning()), prefab);
    const auto* image = prefab->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    // As a raycast target the hand's image would take the press meant for the button it points at.
    EXPECT_FALSE(image->raycastTarget);
}
