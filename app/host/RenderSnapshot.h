#pragma once
// Everything a front end needs to draw one frame: the camera, the drawn objects, the UI, and the
// clips and sounds that started or stopped this frame. Plain data, refilled in place every frame
// (BuildRenderSnapshot) so the vectors keep their storage. World space is the engine's: y up,
// +z forward, left-handed; screen rects are pixels with the origin at the bottom left.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundRecord.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"

struct SnapshotCamera {
    engine::Vector3 position{0.0f, 9.0f, -18.0f};
    engine::Quaternion rotation = engine::Quaternion::Euler(22.0f, 0.0f, 0.0f);  // looking down toward +z
    float verticalFov = 50.0f;  // degrees, for perspective cameras
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 500.0f;
};

// One animator parameter (floats, ints and bools all travel as a float).
struct SnapshotParameter {
    std::string name;
    float value = 0.0f;
};

struct SnapshotObject {
    std::uint32_t id = 0;  // the renderer's render id: stable for its whole life
    std::string model;     // the client maps the name to its own model
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    engine::Color color = engine::Color::white();
    std::vector<SnapshotParameter> parameters;
};

enum class SnapshotUiKind : std::uint8_t { Panel, Image, Text, Button, Fill };

struct SnapshotUiElement {
    std::uint32_t id = 0;
    SnapshotUiKind kind = SnapshotUiKind::Panel;
    float x = 0.0f;  // bottom-left corner, screen pixels from the bottom left
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::string sprite;
    std::string text;
    int fontSize = 0;  // pixels; 0 lets the client choose
    float fill = 1.0f;  // 0..1, for fill bars
    engine::Color color = engine::Color::white();
    bool interactable = false;
};

// An animation clip an object's animator started this frame.
struct SnapshotClip {
    std::uint32_t object = 0;  // the object's id
    std::string clip;
    bool loop = false;
};

struct RenderSnapshot {
    long frame = 0;
    float time = 0.0f;
    int screenWidth = 0;
    int screenHeight = 0;
    SnapshotCamera camera;
    std::vector<SnapshotObject> objects;
    std::vector<SnapshotUiElement> ui;
    std::vector<SnapshotClip> clipsStarted;
    std::vector<engine::SoundRecord> soundsStarted;
    std::vector<engine::SoundRecord> soundsStopped;
};
