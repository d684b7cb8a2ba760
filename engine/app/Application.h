#pragma once
// Owns a running game: the clock, the seeded generator, the byte source, the key-value store,
// the data assets and templates, the scene list and the current scene. One Frame(dt) call runs
// one frame in the order documented in engine/scene/Scene.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Time.h"
#include "engine/assets/Assets.h"
#include "engine/random/ByteSource.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;  // makes the scene's objects and sets their fields
};

struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

// How far in from each edge of the screen the part a player fully sees begins (a notch, a status
// bar, a home indicator), in screen pixels. All zero: the whole screen is safe.
struct SafeAreaInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

class Application {
public:
    explicit Application(std::unique_ptr<KeyValueStore> store, std::uint64_t seed = 0);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Frame. `input` (the host's touches) runs right after the clock advances, inside the frame:
    // what it starts (a button's click sound, a vibration, a tween) belongs to this frame, like
    // anything started by the frame's updates.
    void Frame(double dt, const std::function<void()>& input = {});

    // Scenes
    int AddScene(SceneDefinition definition);  // returns its build index
    int sceneCount() const { return static_cast<int>(sceneDefinitions_.size()); }
    // Replaces the current scene: at the end of the frame when called during one, else at once.
    // An index outside the list is ignored (returns false).
    bool LoadScene(int index);
    bool hasScene() const { return scene_ != nullptr; }
    Scene& activeScene() const { return *scene_; }
    int activeSceneIndex() const { return sceneIndex_; }
    Scene& templateScene() const { return *templateScene_; }

    // Services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    KeyValueStore& store() const { return *store_; }
    Assets& assets() { return assets_; }
    std::unique_ptr<ByteSource> CreateByteSource() const { return byteSourceFactory_(); }
    void SetByteSourceFactory(ByteSourceFactory factory) { byteSourceFactory_ = std::move(factory); }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    ScreenSize screenSize() const { return screen_; }
    void SetScreenSize(ScreenSize size) { screen_ = size; }
    SafeAreaInsets safeAreaInsets() const { return safeArea_; }
    void SetSafeAreaInsets(SafeAreaInsets insets) { safeArea_ = insets; }

private:
    void LoadSceneNow(int index);

    Time time_;
    Random random_;
    std::unique_ptr<KeyValueStore> store_;
    ByteSourceFactory byteSourceFactory_;
    std::unique_ptr<Scene> templateScene_;  // dormant: holds the templates' stored objects
    Assets assets_;
    std::vector<SceneDefinition> sceneDefinitions_;
    std::unique_ptr<Scene> scene_;
    int sceneIndex_ = -1;
    int pendingSceneIndex_ = -1;
    bool inFrame_ = false;
    int targetFrameRate_ = -1;
    ScreenSize screen_;
    SafeAreaInsets safeArea_;
};

}  // namespace engine
