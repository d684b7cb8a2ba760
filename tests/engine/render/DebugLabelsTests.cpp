// Immediate-mode labels hold what the current frame drew.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/render/DebugLabels.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// Adds perFrame labels on each Update and keeps no record of them, so whatever the service holds
// after a frame comes from its own bookkeeping.
class Overlay : public Component {
public:
    int perFrame = 1;
    void Update() override
    {
        for (int i = 0; i < perFrame; ++i)
            scene().GetService<DebugLabels>().Add({.position = {0, 0},
                                                   .size = {1080, 38},
                                                   .text = "frame " + std::to_string(time().frameCount()),
                                                   .fontSize = 38,
                                                   .color = {0.0f, 0.0f, 0.5f, 1.0f}});
    }
};

}  // namespace

TEST(DebugLabels, EachFrameShowsOnlyTheLabelsItAdded)
{
    Application app(std::make_unique<MemoryStore>());
    Overlay* overlay = nullptr;
    // The builder runs inside LoadScene, so overlay stays null until that call.
    app.AddScene({"s", [&](Scene& s) { overlay = &s.CreateObject("fps").AddComponent<Overlay>(); }});
    app.LoadScene(0);
    DebugLabels& labels = app.activeScene().GetService<DebugLabels>();
    // Loading wakes components but runs no Update, so there is no label yet.
    EXPECT_TRUE(labels.labels().empty());

    for (int frame = 1; frame <= 3; ++frame) {
        app.Frame(1.0 / 60.0);
        ASSERT_EQ(labels.labels().size(), 1u) << frame;  // not piling up
        // Read after the frame, frameCount() must still be the number that Update put in the text.
        EXPECT_EQ(labels.labels()[0].text, "frame " + std::to_string(app.time().frameCount()));
    }
    EXPECT_EQ(labels.labels()[0].color, Color(0.0f, 0.0f, 0.5f, 1.0f));

    overlay->perFrame = 2;
    app.Frame(1.0 / 60.0);
    // Two, not three: the label of the frame before is gone.
    EXPECT_EQ(labels.labels().size(), 2u);

    overlay->SetEnabled(false);  // a frame that draws nothing shows nothing
    // No Add call happens here, so the emptying can't depend on one.
    app.Frame(1.0 / 60.0);
    EXPECT_TRUE(labels.labels().empty());
}
