#pragma once
// Everything a front end needs to draw one frame: the camera, the drawn objects, lines, sprites
// and particle effects, the UI, the clips and sounds that started or stopped this frame, and the
// vibrations asked for. Plain data, refilled in place every frame
// (BuildRenderSnapshot) so the vectors keep their storage. World space is the engine's: y up,
// +z forward, left-handed; screen rects are pixels with the origin at the bottom left.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundRecord.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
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
    // Parameters come from the Animator on the renderer's object or its nearest ancestor.
    std::uint32_t id = 0;  // the renderer's render id: stable for its whole life
    std::string model;     // the client maps the name to its own model
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    engine::Color color = engine::Color::white();
    std::vector<SnapshotParameter> parameters;
    std::uint32_t mesh = 0;  // the id of the built mesh it draws instead of its model (0: none)
    // The material drawn with (empty: none) and its main texture's offset and tiling, which a
    // scrolling surface (falling water) moves every frame.
    std::string material;
    engine::Vector2 textureOffset{};
    engine::Vector2 textureScale{1.0f, 1.0f};
};

// A mesh built by code (the view cone, the rope tube), in the local space of the objects that
// draw it. Listed once per frame however many objects draw it; `version` changes with its shape.
struct SnapshotMesh {
    std::uint32_t id = 0;
    std::uint32_t version = 0;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices each, the engine's winding
};

constexpr std::uint32_t kLabelIds = 0x80000000u;

enum class SnapshotUiKind : std::uint8_t { Panel, Image, Text, Button, Fill };

// Fill: a filled image (fill is its amount); Button: an image with a button on its object; Panel: an
// image without a sprite.
struct SnapshotUiElement {
    // The graphic's id, the same every frame while it lives; screen labels, redrawn each frame,
    // take kLabelIds + their place. The list's order is the draw order.
    std::uint32_t id = 0;
    SnapshotUiKind kind = SnapshotUiKind::Panel;
    float x = 0.0f;  // bottom-left corner, screen pixels from the bottom left
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::string sprite;
    std::string text;
    int fontSize = 0;  // pixels; 0 lets the client choose
    // Text placement in the rect: row (upper, middle, lower) × 3 + column (left, centre, right).
    std::uint8_t align = 0;
    float fill = 1.0f;  // 0..1, for fill bars
    engine::Color color = engine::Color::white();
    bool interactable = false;
};

// A line renderer's points in world space (local points already placed), widths blended from the
// first point to the last.
struct SnapshotLine {
    std::uint32_t id = 0;  // the renderer's render id
    std::vector<engine::Vector3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    engine::Color color = engine::Color::white();
};

// A picture standing in the world: drawn in the object's local x-y plane, centred on it.
struct SnapshotSprite {
    std::uint32_t id = 0;  // the renderer's render id
    std::string sprite;
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    float width = 1.0f;  // world units: the renderer's size times the object's scale
    float height = 1.0f;
    engine::Color color = engine::Color::white();
    bool flipX = false;
    bool flipY = false;
};

// A particle effect enabled on an active object.
struct SnapshotEffect {
    std::uint32_t id = 0;  // the effect's render id
    engine::Vector3 position{};
    bool playing = false;
    int particles = 0;  // live particles
};

// An animation clip an object's animator started this frame.
struct SnapshotClip {
    std::uint32_t object = 0;  // the render id of the first mesh renderer at or below the animator
    std::string clip;
    bool loop = false;
};

// An enabled camera that draws into a named picture instead of the screen: UI images whose
// sprite is that name show what it sees.
struct SnapshotView {
    SnapshotCamera camera;
    std::string target;
};

struct RenderSnapshot {
    long frame = 0;
    float time = 0.0f;
    int screenWidth = 0;
    int screenHeight = 0;
    SnapshotCamera camera;
    std::vector<SnapshotView> views;  // in the order the cameras were enabled
    std::vector<SnapshotObject> objects;
    std::vector<SnapshotMesh> meshes;  // the built meshes the objects draw
    std::vector<SnapshotUiElement> ui;  // in draw order: later elements on top
    std::vector<SnapshotLine> lines;
    std::vector<SnapshotSprite> sprites;
    std::vector<SnapshotEffect> effects;
    std::vector<SnapshotClip> clipsStarted;
    std::vector<engine::SoundRecord> soundsStarted;
    std::vector<engine::SoundRecord> soundsStopped;
    bool muted = false;  // the whole scene's sound is off (voices playing on go silent too)
    std::vector<int> vibrations;  // milliseconds, each a vibration asked for this frame
};
