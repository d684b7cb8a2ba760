/*
 * Fills the active scene with a centred square grid of animated models plus one label.
 * SpawnProbeObjects gives each object its home and phase; from then on ProbeSpin computes the
 * whole pose from the clock and those two values, so no error builds up between frames.
 */
#include "web/bindings/ProbeObjects.h"

#include <cmath>
#include <string>

#include "app/host/GameHost.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

using namespace engine;

const char* const kModels[] = {"Cow", "Zebra", "Giraffe", "Ostrich", "Elephant", "Gemsbok", "Peacock", "Rhino", "Tree", "Rock"};

constexpr float kLabelLeft = 30.0f;
constexpr float kLabelTop = 60.0f;
constexpr float kLabelWidth = 600.0f;
constexpr float kLabelHeight = 60.0f;

// Turns in place and bobs, so every transform changes every frame.
class ProbeSpin : public Component {
public:
    float phase = 0.0f;
    Vector3 home{};

    void Update() override
    {
        const float t = time().time() + phase;
        // Bobs up to 0.25 either side of home height, and makes a full turn every 8 units of time
        // (360 / 45).
        transform().SetLocalPosition({home.x, home.y + 0.25f * engine::Mathf::Sin(t * 2.0f), home.z});
        transform().SetLocalEulerAngles({0.0f, t * 45.0f, 0.0f});
    }
};

// A label in the top left corner naming the field, drawn every frame (labels last one frame).
class ProbeLabel : public Component {
public:
    std::string text;

    void Update() override
    {
        scene().GetService<DebugLabels>().Add({{kLabelLeft, kLabelTop}, {kLabelWidth, kLabelHeight}, text, 36, Color::white()});
    }
};

}  // namespace

int SpawnProbeObjects(GameHost& host, int count)
{
    if (!host.app().hasScene() || count <= 0) return 0;
    Scene& scene = host.app().activeScene();
    // Smallest square that holds count: 10 probes give side 4, with x running from -4.5 to 4.5 and
    // the last rows left partly or wholly empty.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = 3.0f;
    scene.BeginBatch();
    for (int i = 0; i < count; ++i) {
        const std::string model = kModels[i % (sizeof kModels / sizeof kModels[0])];
        GameObject& object = scene.CreateObject("Probe " + model);
        const float x = (static_cast<float>(i % side) - static_cast<float>(side - 1) * 0.5f) * spacing;
        const float z = (static_cast<float>(i / side) - static_cast<float>(side - 1) * 0.5f) * spacing;
        object.transform().SetLocalPosition({x, 0.0f, z});
        object.AddComponent<MeshRenderer>().model = model;
        ProbeSpin& spin = object.AddComponent<ProbeSpin>();
        // Must match the position set above, since ProbeSpin overwrites that from home; left at
        // zero, the probes would all gather at the origin.
        spin.home = {x, 0.0f, z};
        spin.phase = static_cast<float>(i) * 0.37f;
    }
    scene.CreateObject("Probe label").AddComponent<ProbeLabel>().text = std::to_string(count) + " probes";
    scene.EndBatch();
    return count;
}
