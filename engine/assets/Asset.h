#pragma once
// A shared data asset: designer data that outlives scenes (player data, channels, states,
// templates). Assets are made and owned by the application's Assets registry, or by tests.
#include <string>
#include <utility>

#include "engine/scene/Object.h"

namespace engine {

class Application;

class Asset : public Object {
public:
    explicit Asset(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The application that owns the asset; null for an asset made on its own (tests).
    Application* app() const { return app_; }

private:
    friend class Assets;
    std::string name_;
    Application* app_ = nullptr;
};

}  // namespace engine
