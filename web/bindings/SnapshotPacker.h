#pragma once
// Turns a RenderSnapshot into what crosses to JavaScript each frame:
//   floats  one Float32Array view over wasm memory: a header, then a fixed stride per object
//   ids     one Uint32Array view: the render id of each object, in the same order
//   changes a JSON text with only what changed since the last pack (new or renamed models,
//           removed ids, animator parameters, which built mesh an object draws, the shapes of
//           built meshes that are new or changed and of those gone, each object's material and
//           its texture offset and tiling when new or moved, the cameras drawing into pictures
//           (views) when they changed, the UI list, the line, sprite and effect lists,
//           clips and sounds started or stopped, the mute switch, vibrations); empty when nothing did, which is
//           the common frame. A list that changed is sent whole.
// Positions and rotations are the engine's (left-handed, y up); the client converts.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/host/RenderSnapshot.h"

class SnapshotPacker {
public:
    // Header: [0] object count, [1] game time, [2] screen width, [3] screen height,
    // [4..6] camera position, [7..10] camera rotation (x y z w), [11] vertical fov (degrees),
    // [12] orthographic (0 or 1), [13] orthographic size, [14] near clip, [15] far clip.
    static constexpr int kHeaderFloats = 16;
    // Per object: position (3), rotation x y z w (4), scale (3), colour r g b a (4).
    static constexpr int kObjectFloats = 14;

    void Pack(const RenderSnapshot& snapshot);
    // Forgets what the client was told: the next pack lists every object and the UI again.
    void Reset();

    const std::vector<float>& floats() const { return floats_; }
    const std::vector<std::uint32_t>& ids() const { return ids_; }
    const std::string& changes() const { return changes_; }

private:
    struct Known {
        std::string model;
        std::vector<SnapshotParameter> parameters;
        std::uint32_t mesh = 0;
        std::string material;
        engine::Vector2 textureOffset{};
        engine::Vector2 textureScale{1.0f, 1.0f};
        std::uint32_t seen = 0;
    };
    struct KnownMesh {
        std::uint32_t version = 0;
        std::uint32_t seen = 0;
    };

    std::vector<float> floats_;
    std::vector<std::uint32_t> ids_;
    std::string changes_;
    std::unordered_map<std::uint32_t, Known> known_;
    std::unordered_map<std::uint32_t, KnownMesh> knownMeshes_;
    std::vector<SnapshotUiElement> lastUi_;
    std::vector<SnapshotLine> lastLines_;
    std::vector<SnapshotSprite> lastSprites_;
    std::vector<SnapshotEffect> lastEffects_;
    std::vector<SnapshotView> lastViews_;
    std::vector<std::size_t> textureChanges_;  // scratch: the objects whose texture is listed
    std::uint32_t generation_ = 0;
    bool lastMuted_ = false;
    bool uiSent_ = false;  // also stands for the lines, sprites and effects
};
