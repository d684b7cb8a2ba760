#include "engine/app/Application.h"

namespace engine {

Application::Application(std::unique_ptr<KeyValueStore> store, std::uint64_t seed)
    : random_(seed),
      store_(std::move(store)),
      byteSourceFactory_([] { return std::make_unique<OsByteSource>(); }),
      templateScene_(std::make_unique<Scene>(this, "Templates", true)),
      assets_(*this)
{
}

Application::~Application()
{
    scene_.reset();  // components may still read assets and the store while they shut down
    if (store_) store_->EndFrame();
}

int Application::AddScene(SceneDefinition definition)
{
    sceneDefinitions_.push_back(std::move(definition));
    return static_cast<int>(sceneDefinitions_.size()) - 1;
}

bool Application::LoadScene(int index)
{
    if (index < 0 || index >= sceneCount()) return false;
    if (inFrame_) {
        pendingSceneIndex_ = index;
    } else {
        LoadSceneNow(index);
        store_->EndFrame();
    }
    return true;
}

void Application::LoadSceneNow(int index)
{
    scene_.reset();  // the old scene is torn down before the new one is built
    time_.SetPaused(false);  // whatever paused the old scene went with it
    const SceneDefinition& def = sceneDefinitions_[static_cast<std::size_t>(index)];
    scene_ = std::make_unique<Scene>(this, def.name);
    sceneIndex_ = index;
    scene_->BeginBatch();
    def.build(*scene_);
    scene_->EndBatch();
}

void Application::Frame(double dt, const std::function<void()>& input)
{
    inFrame_ = true;
    time_.BeginFrame(dt);  // 1. clock
    if (input) input();    //    and the host's input
    if (scene_) {
        Scene& scene = *scene_;
        scene.RunPendingStarts();  // 2. first frames
        while (time_.BeginFixedStep()) {  // 3. physics steps
            scene.FixedUpdate();
            time_.EndFixedStep();
        }
        scene.Update();       // 4.
        scene.RunRoutines();  // 5.
        scene.LateUpdate();   // 6.
        scene.EndFrame();     // 7. frame-end hooks, deferred destruction
    } else {
        while (time_.BeginFixedStep()) time_.EndFixedStep();
    }
    inFrame_ = false;
    if (pendingSceneIndex_ >= 0) {  // 8.
        const int index = pendingSceneIndex_;
        pendingSceneIndex_ = -1;
        LoadSceneNow(index);
    }
    store_->EndFrame();
}

}  // namespace engine
