// Game start: frame rate, the emptied carried-animal table and the start signal's timing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/PlayerDataContent.h"
#include "content/RanchContent.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnStartOfTheGameEvent.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

namespace {

// Registers for the start signal on its own first frame, as the hunter does.
struct StartListener : engine::Component {
    std::vector<int>* heardAtFrame = nullptr;
    // Register is called on the class rather than on a channel object, so this component needs no
    // reference to the manager.
    void Start() override { OnStartOfTheGameEvent::Register(OnStartOfTheGameEvent::Callback::Bind<&StartListener::Heard>(this)); }
    // Binds the same method and object as Start, so that the entry made there is the one taken
    // out. The test loads the scene twice, and the first run's listener must not be called in the
    // second.
    void OnDestroy() override { OnStartOfTheGameEvent::UnRegister(OnStartOfTheGameEvent::Callback::Bind<&StartListener::Heard>(this)); }
    void Heard() { heardAtFrame->push_back(time().frameCount()); }
};

}  // namespace

TEST(GameStartTest, StartSignalComesOneFrameAfterTheManagersFirstFrame)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    PlayerData& data = CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
    std::vector<int> heard;
    app.AddScene({"ranch", [&](engine::Scene& s) {
                      // The builder runs again on each load, so the new listener gets its pointer
                      // to heard before its first frame can use it.
                      s.CreateObject("listener").AddComponent<StartListener>().heardAtFrame = &heard;  // made first
                      s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                      s.CreateObject("game").AddComponent<GameManager>().playerData = &data;
                  }});
    // Starting the scene twice in one process: the carried table starts empty both times.
    for (int run = 0; run < 2; ++run) {
        // Leftovers from an earlier game. The checks after LoadScene come before any frame, so the
        // table and the count must already be cleared by the load itself.
        data.allHutedAnimalInfo[AnimalKind::Cow] = 4;
        data.currentHuntedAnimalCount = 4;
        heard.clear();
        app.LoadScene(0);
        EXPECT_TRUE(data.allHutedAnimalInfo.empty());
        EXPECT_EQ(data.currentHuntedAnimalCount, 0);
        EXPECT_EQ(app.targetFrameRate(), 60);
        // Worked out from the clock after loading, so the second run does not rely on the count
        // starting at zero. If the count is 0 here, the first frame is 1 and the signal is due in
        // frame 2.
        const int firstFrame = app.time().frameCount() + 1;
        for (int f = 0; f < 4; ++f) app.Frame(1.0 / 60.0);
        // Comparing the whole list also catches a repeated signal within the four frames.
        EXPECT_EQ(heard, std::vector<int>{firstFrame + 1}) << "run " << run;
    }
}

TEST(GameStartTest, BootSceneHandsOverToTheRanchOnItsFirstFrame)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    const RanchContent content = LoadRanchContent(app);
    app.LoadScene(content.bootScene);
    EXPECT_EQ(app.activeSceneIndex(), content.bootScene);
    app.Frame(1.0 / 60.0);
    EXPECT_EQ(app.activeSceneIndex(), content.ranchScene);
    // The ranch objects must exist by the end of the same frame that made the switch, with no
    // further frame run.
    EXPECT_NE(app.activeScene().FindObjectOfType<GameManager>(), nullptr);
    EXPECT_NE(GameEventsManager::Instance(), nullptr);
}
