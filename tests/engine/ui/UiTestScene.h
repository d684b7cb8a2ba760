/*
 * Builds small UI scenes for the tests and compares the resulting positions within a tolerance.
 * UiScene holds the application, and its Load must run first, because the canvas and UI system
 * accessors go through the scene pointer that Load fills in. The free functions then hang laid-out
 * objects under a canvas or under one another and return references to the new components for the
 * test to adjust.
 */
#pragma once
// A scene with a screen size, and short ways to put canvases and rectangles in it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "engine/app/Application.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
// Declared in the vector's own namespace because GoogleTest finds PrintTo by argument-dependent
// lookup. Near's failure messages print through it.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace uitest {

using namespace engine;

// The tolerance applies to each axis separately and includes its limit: (100.0005, 50) matches
// (100, 50) at the default. A NaN coordinate fails, since its comparison is false.
inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tol = 1e-3f)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol << " of "
                                         << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-3f)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol << " of "
                                         << ::testing::PrintToString(expected);
}

// Tests fill this by position as well as by name, so the field order matters. The defaults give a
// 100 x 100 rectangle centred on its parent.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};  // anchored
    // Passed on as sizeDelta, so it adds to the span between the anchors: stretched across 1000
    // units, -20 gives a width of 980.
    Vector2 size{100.0f, 100.0f};
};

// A child object of parent with a rectangle laid out as given.
inline RectTransform& AddRect(GameObject& parent, std::string name, const Layout& layout)
{
    GameObject& go = parent.CreateChild(std::move(name));
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(layout.anchorMin, layout.anchorMax);
    rt.SetPivot(layout.pivot);
    rt.SetSizeDelta(layout.size);
    rt.SetAnchoredPosition(layout.position);
    return rt;
}

// A centred image of the given size at an anchored position.
inline Image& AddImage(GameObject& parent, std::string name, Vector2 position, Vector2 size = {100.0f, 100.0f})
{
    RectTransform& rt = AddRect(parent, std::move(name), Layout{.position = position, .size = size});
    auto& image = rt.gameObject().AddComponent<Image>();
    // Read back from the object because the name parameter has already been moved from.
    image.sprite = rt.gameObject().name();
    return image;
}

struct UiScene : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    // Null until Load runs the builder, and replaced by each later Load.
    Scene* scene = nullptr;

    // Builds the scene through the scene list, so the components come alive as one batch.
    void Load(ScreenSize screen, std::function<void(Scene&)> build = nullptr)
    {
        app.SetScreenSize(screen);
        // The builder is captured by copy, so the stored callable does not depend on Load's
        // parameter. The scene pointer is set before it runs.
        app.AddScene({"ui", [this, build](Scene& s) {
                          scene = &s;
                          if (build) build(s);
                      }});
        // The scene just added is the last in the list, so a test may call Load repeatedly and get
        // a new scene each time.
        app.LoadScene(app.sceneCount() - 1);
    }

    Canvas& AddCanvas(std::string name = "canvas", int sortingOrder = 0)
    {
        auto& canvas = scene->CreateObject(std::move(name)).AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    UiSystem& ui() { return scene->GetService<UiSystem>(); }
};

}  // namespace uitest
