/*
 * Takes ownership of new assets and builds each template's stored object in the dormant scene.
 */
#include "engine/assets/Assets.h"

#include "engine/app/Application.h"

namespace engine {

void Assets::Adopt(std::unique_ptr<Asset> asset, std::string name)
{
    asset->name_ = std::move(name);
    asset->app_ = app_;
    assets_.push_back(std::move(asset));
}

Prefab& Assets::CreatePrefab(std::string name, Prefab::Builder build)
{
    Prefab& prefab = Create<Prefab>(name, name, std::move(build));
    Scene& dormant = app_->templateScene();
    GameObject& stored = dormant.CreateObject(prefab.name());
    stored.sourcePrefab_ = &prefab;
    prefab.builder()(stored);
    // Set only after the builder returns, so storedObject() still reads null while it runs.
    prefab.stored_ = &stored;
    return prefab;
}

}  // namespace engine
