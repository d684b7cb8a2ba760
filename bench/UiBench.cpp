// The UI's per-frame costs on a phone-sized HUD: the layout refresh, the host's snapshot, a hit
// test, a drag, and signs that follow world points through the camera. Heap allocations inside
// the timed loops are counted through the global operator new (warm loops should make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

// Drag sink for the joystick object: passing the delta to DoNotOptimize keeps the read alive
// without adding gameplay work to BM_PointerDragMove.
struct Pad : Component, IDragHandler {
    void OnDrag(const PointerEventData& d) override { benchmark::DoNotOptimize(d.delta); }
};

// Signs that stand over world points, moved each frame to the camera's screen point.
struct FollowSign : Component {
    // Must be set before the first Update, which dereferences it unchecked; Hud's scene builder
    // fills it in right after adding the component.
    Camera* camera = nullptr;
    Vector3 target;
    void Update() override { transform().SetPosition(camera->WorldToScreenPoint(target)); }
};

// A 390 x 844 phone, a 1080 x 1920 design; `panels` panels of ten images and a label each.
struct Hud {
    // Owns the scene that the two pointers below look into. The scene builder captures `this`, so
    // a Hud has to stay where it was constructed.
    Application app{std::make_unique<MemoryStore>()};
    Scene* scene = nullptr;
    Camera* camera = nullptr;

    // LoadScene runs the builder, which fills `scene` and `camera`; the frame after it gives the
    // new objects one full pass before anything is measured.
    explicit Hud(int panels, int signs = 0)
    {
        app.SetScreenSize({390, 844});
        app.AddScene({"hud", [this, panels, signs](Scene& s) {
                          scene = &s;
                          GameObject& cam = s.CreateObject("camera");
                          cam.transform().SetPosition({0, 30, -20});
                          cam.transform().SetRotation(Quaternion::Euler(50, 0, 0));
                          camera = &cam.AddComponent<Camera>();
                          GameObject& root = s.CreateObject("canvas");
                          root.AddComponent<Canvas>();
                          auto& scaler = root.AddComponent<CanvasScaler>();
                          scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
                          scaler.referenceResolution = {1080, 1920};
                          for (int p = 0; p < panels; ++p) {
                              GameObject& panel = root.CreateChild("panel");
                              auto& prt = panel.AddComponent<RectTransform>();
                              // The anchors span the parent's width along its bottom edge, so a
                              // width delta of 0 keeps the full width and 100 is the height.
                              prt.SetAnchors({0, 0}, {1, 0});
                              prt.SetSizeDelta({0, 100});
                              // Panels are 100 high but only 30 apart, so neighbours overlap:
                              // panel 0 sits at 60, panel 1 at 90 and panel 49 at 1530.
                              prt.SetAnchoredPosition({0, 60.0f + 30.0f * p});
                              for (int i = 0; i < 10; ++i) {
                                  GameObject& icon = panel.CreateChild("icon");
                                  auto& rt = icon.AddComponent<RectTransform>();
                                  // Both anchors are one point at half the panel's height, so the
                                  // 80 x 80 delta is the icon's whole size; icon 0 stands at the
                                  // left edge, icon 9 at 0.9 of the width.
                                  rt.SetAnchors({0.1f * i, 0.5f}, {0.1f * i, 0.5f});
                                  rt.SetSizeDelta({80, 80});
                                  icon.AddComponent<Image>().sprite = "icon";
                              }
                              GameObject& label = panel.CreateChild("label");
                              label.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
                              label.AddComponent<Text>().text = "1250";
                          }
                          GameObject& pad = root.CreateChild("joystick");
                          auto& padRect = pad.AddComponent<RectTransform>();
                          // Covers the lowest 40 % of the canvas, about 338 of the 844 screen
                          // pixels; the pointer positions used by the hit test and the drag fall
                          // in this strip.
                          padRect.SetAnchors({0, 0}, {1, 0.4f});
                          padRect.SetSizeDelta({0, 0});
                          pad.AddComponent<Image>().color = Color::clear();
                          pad.AddComponent<Pad>();
                          for (int i = 0; i < signs; ++i) {
                              GameObject& sign = root.CreateChild("sign");
                              sign.AddComponent<RectTransform>().SetSizeDelta({120, 40});
                              sign.AddComponent<Text>().raycastTarget = false;
                              auto& follow = sign.AddComponent<FollowSign>();
                              follow.camera = camera;
                              // A ground grid of twenty signs a row, 2 apart in x and 3 apart in
                              // z. The integer division picks the row: sign 45 has column 5 and
                              // row 2, so it follows (-10, 0, 6).
                              follow.target = {float(i % 20) * 2.0f - 20.0f, 0.0f, float(i / 20) * 3.0f};
                          }
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
    }
    UiSystem& ui() { return scene->GetService<UiSystem>(); }
};

void BM_UiRefresh(benchmark::State& state)
{
    Hud hud(static_cast<int>(state.range(0)));
    // Read after the HUD is built, so the setup's allocations stay out of the figure.
    const long before = AllocationCount();
    for (auto _ : state) hud.ui().Refresh();
    state.counters["allocs/iter"] = benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
    // Twelve per panel: the panel itself, ten icons and the label. The canvas and the joystick are
    // not counted, so 50 panels report 600.
    state.counters["elements"] = double(state.range(0)) * 12;
}
BENCHMARK(BM_UiRefresh)->Arg(5)->Arg(50);

void BM_CollectVisible(benchmark::State& state)
{
    Hud hud(static_cast<int>(state.range(0)));
    std::vector<UiElementView> views;
    // One untimed call lets `views` grow before the count starts, so that first growth is not
    // charged to the loop.
    hud.ui().CollectVisible(views);
    const long before = AllocationCount();
    for (auto _ : state) {
        hud.ui().CollectVisible(views);
        benchmark::DoNotOptimize(views.data());
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
    state.counters["views"] = double(views.size());
}
BENCHMARK(BM_CollectVisible)->Arg(5)->Arg(50);

void BM_RaycastTop(benchmark::State& state)
{
    Hud hud(static_cast<int>(state.range(0)));
    const long before = AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(hud.ui().RaycastTop({200, 100}));
    state.counters["allocs/iter"] = benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_RaycastTop)->Arg(5)->Arg(50);

// One drag report on the joystick area; presses and releases are rare next to it.
void BM_PointerDragMove(benchmark::State& state)
{
    Hud hud(static_cast<int>(state.range(0)));
    EventSystem& events = hud.scene->GetService<EventSystem>();
    // The press has to come before the moves, so that pointer 0 is held down and they count as
    // drags; it stays down for the whole run.
    events.PointerDown(0, {200, 100});
    float x = 200.0f;
    const long before = AllocationCount();
    for (auto _ : state) {
        // Runs 201, 202, ... 301, then back to 200, so every report carries a new position and
        // none is a move of zero length.
        x = x > 300.0f ? 200.0f : x + 1.0f;
        events.PointerMove(0, {x, 120});
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_PointerDragMove)->Arg(50);

void BM_WorldToScreenPoint(benchmark::State& state)
{
    // No panels are needed, since only the camera is used.
    Hud hud(0);
    Vector3 p(1, 0, 5);
    for (auto _ : state) {
        // Sweeps x from -10 to just past 10 in steps of 0.01, so the projection gets a changing
        // input and can't be worked out once ahead of the loop.
        p.x = p.x > 10.0f ? -10.0f : p.x + 0.01f;
        benchmark::DoNotOptimize(hud.camera->WorldToScreenPoint(p));
    }
}
BENCHMARK(BM_WorldToScreenPoint);

// A whole frame with `signs` screen signs following world points over a 50-panel HUD.
void BM_FrameWithFollowingSigns(benchmark::State& state)
{
    Hud hud(50, static_cast<int>(state.range(0)));
    const long before = AllocationCount();
    for (auto _ : state) hud.app.Frame(1.0 / 60.0);
    state.counters["allocs/iter"] = benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
}
// The run with 0 signs is the baseline: what the run with 100 adds to it is the cost of the signs.
BENCHMARK(BM_FrameWithFollowingSigns)->Arg(0)->Arg(100);

}  // namespace
