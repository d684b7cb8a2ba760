#pragma once
// A running scene with a stick on an overlay canvas, fingers to drive it through the UI's
// event system, and a log of the drag channels.
//
// Screen 1000 x 2000 pixels, canvas scale 2: one canvas unit is two pixels. The base (100 units,
// a radius of 50 units = 100 pixels) sits with its centre at pixel (500, 500).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/events/GameEventsManager.h"
#include "core/events/OnDragDirChangedMassivielyEvent.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "core/events/OnDraggingEvent.h"
#include "engine/app/Application.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine

namespace sticktest {

using engine::Vector2;

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tol = 1e-3f)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within " << tol
                                         << " of (" << expected.x << ", " << expected.y << ")";
}

// What the drag channels were raised with, in order.
struct ChannelLog {
    std::vector<std::string> lines;
    std::vector<DragInput> drags;

    struct Note {
        ChannelLog* log;
        const char* what;
        void operator()() const { log->lines.push_back(what); }
    };
    struct NoteDrag {
        ChannelLog* log;
        void operator()(DragInput input) const
        {
            log->lines.push_back("dragging");
            log->drags.push_back(input);
        }
    };

    Note started{this, "started"};
    Note sharp{this, "sharp"};
    Note ended{this, "ended"};
    NoteDrag dragging{this};

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
};

template <class Stick>
struct StickScene : ::testing::Test {
    static constexpr float kScale = 2.0f;
    static constexpr float kRadiusUnits = 50.0f;
    static constexpr Vector2 kCentre{500.0f, 500.0f};  // pixels
    static constexpr float kRadius = kRadiusUnits * kScale;  // pixels

    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::Scene* scene = nullptr;
    GameEventsManager* manager = nullptr;
    Stick* stick = nullptr;
    engine::RectTransform* area = nullptr;
    ChannelLog log;
    Vector2 finger[2];

    void SetUp() override
    {
        app.SetScreenSize({1000, 2000});
        app.AddScene({"stick", [this](engine::Scene& s) {
                          scene = &s;
                          manager = &s.CreateObject("events").AddComponent<GameEventsManager>();
                          manager->AssignChannels(s.app().assets());
                          Build(s);
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
        OnDragStartedEvent::Register(OnDragStartedEvent::Callback::Bind(&log.started));
        OnDraggingEvent::Register(OnDraggingEvent::Callback::Bind(&log.dragging));
        OnDragEndedEvent::Register(OnDragEndedEvent::Callback::Bind(&log.ended));
    }

    void Build(engine::Scene& s)
    {
        auto& canvas = s.CreateObject("canvas").AddComponent<engine::Canvas>();
        canvas.SetScaleFactor(kScale);
        area = &AddRect(canvas.gameObject(), "area", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {});
        area->gameObject().AddComponent<engine::Image>().color = engine::Color::clear();
        engine::RectTransform& base = AddRect(area->gameObject(), "base", {0.0f, 0.0f}, {0.0f, 0.0f},
                                              {2.0f * kRadiusUnits, 2.0f * kRadiusUnits}, kCentre / kScale);
        base.gameObject().AddComponent<engine::Image>().raycastTarget = false;
        engine::RectTransform& knob = AddRect(base.gameObject(), "knob", {0.0f, 0.0f}, {0.0f, 0.0f}, {40.0f, 40.0f},
                                              {7.0f, 7.0f});  // the first frame centres it
        knob.gameObject().AddComponent<engine::Image>().raycastTarget = false;
        stick = &area->gameObject().template AddComponent<Stick>();
        stick->background = &base;
        stick->handle = &knob;
        stick->baseRect = area;
        stick->canvas = &canvas;
    }

    static engine::RectTransform& AddRect(engine::GameObject& parent, const char* name, Vector2 anchorMin,
                                          Vector2 anchorMax, Vector2 size, Vector2 position)
    {
        auto& rect = parent.CreateChild(name).AddComponent<engine::RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // A movement state listening for sharp turns.
    void ListenForSharpTurns()
    {
        OnDragDirChangedMassivielyEvent::Register(OnDragDirChangedMassivielyEvent::Callback::Bind(&log.sharp));
    }
    void StopListeningForSharpTurns()
    {
        OnDragDirChangedMassivielyEvent::UnRegister(OnDragDirChangedMassivielyEvent::Callback::Bind(&log.sharp));
    }
    // Whether the sharp-turn channel was raised since the last ask, listened to or not.
    bool SharpTurnRaised()
    {
        const bool raised = manager->onDragDirChangedMassivielyEvent->isActive;
        manager->onDragDirChangedMassivielyEvent->ResetActivation();
        return raised;
    }

    engine::EventSystem& events() { return scene->template GetService<engine::EventSystem>(); }
    // The screen point at an offset from the base's centre, in base radii.
    static Vector2 At(Vector2 radii) { return kCentre + radii * kRadius; }

    void Press(Vector2 screen, int id = 0)
    {
        finger[id] = screen;
        events().PointerDown(id, screen);
    }
    // Presses far from the base, so that the first move is a drag.
    void PressAway(int id = 0) { Press({20.0f, 1900.0f}, id); }
    void Move(Vector2 screen, int id = 0)
    {
        finger[id] = screen;
        events().PointerMove(id, screen);
    }
    void MoveTo(Vector2 radii, int id = 0) { Move(At(radii), id); }
    void Release(int id = 0) { events().PointerUp(id, finger[id]); }
    // A whole drag: press, move through the points (in radii), release.
    void Stroke(std::initializer_list<Vector2> radii)
    {
        PressAway();
        for (Vector2 r : radii) MoveTo(r);
        Release();
    }

    DragInput LastDrag() const { return log.drags.empty() ? DragInput{} : log.drags.back(); }
    Vector2 KnobUnits() const { return stick->handle->anchoredPosition(); }
};

}  // namespace sticktest
