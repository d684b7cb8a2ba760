#pragma once
// The application's registry of data assets and templates, alive for the whole run.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"

namespace engine {

class Application;

class Assets {
public:
    explicit Assets(Application& app) : app_(&app) {}
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    template <class T, class... Args>
    T& Create(std::string name, Args&&... args)
    {
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *asset;
        Adopt(std::move(asset), std::move(name));
        return ref;
    }

    // Makes a template and builds its stored object in the template scene.
    Prefab& CreatePrefab(std::string name, Prefab::Builder build);

    template <class T>
    T* Find(std::string_view name) const
    {
        for (const auto& a : assets_)
            if (a->name() == name)
                if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }

    std::size_t count() const { return assets_.size(); }

private:
    void Adopt(std::unique_ptr<Asset> asset, std::string name);

    Application* app_;
    std::vector<std::unique_ptr<Asset>> assets_;
};

}  // namespace engine
