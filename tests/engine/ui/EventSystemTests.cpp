// Pointer events: hit testing, handler lookup, clicks, drags and several fingers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using uitest::AddImage;
using uitest::AddRect;

namespace {

// Logs every pointer event it gets as "<object>.<event>#<pointer>", with the delta for drags.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log belongs to the fixture and is shared by its recorders, so the entries of several
    // objects keep the order in which the events arrived. It must outlive any event sent to the
    // recorder.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(const PointerEventData& d) override { Log("Down", d); }
    void OnPointerUp(const PointerEventData& d) override { Log("Up", d); }
    void OnPointerClick(const PointerEventData& d) override { Log("Click", d); }
    void OnBeginDrag(const PointerEventData& d) override { Log("BeginDrag", d); }
    void OnDrag(const PointerEventData& d) override
    {
        // The casts drop fractions toward zero, so tests that compare drag entries move by whole
        // pixels.
        Log("Drag(" + std::to_string(int(d.delta.x)) + "," + std::to_string(int(d.delta.y)) + ")", d);
    }
    void OnEndDrag(const PointerEventData& d) override { Log("EndDrag", d); }
    // A copy of the data of the latest event, for checks on fields that the log text leaves out.
    PointerEventData last;

private:
    void Log(const std::string& what, const PointerEventData& d)
    {
        last = d;
        log_.push_back(gameObject().name() + "." + what + "#" + std::to_string(d.pointerId));
    }
    std::vector<std::string>& log_;
};

// Only hears presses.
class PressOnly : public Component, public IPointerDownHandler {
public:
    // Counts instead of logging, so a press taken here shows up as a missing Down entry in the
    // log.
    void OnPointerDown(const PointerEventData&) override { ++presses; }
    int presses = 0;
};

// Tests feed pointer calls to the event system, recorders append what reaches them to one log, and
// the test compares that log as a whole, so both the order and the absence of events are checked.
struct PointerTest : uitest::UiScene {
    std::vector<std::string> log;
    GameObject* canvas = nullptr;

    // A 1000 x 1000 screen at scale 1: world positions are pixels, the centre is (500, 500).
    void SetUp() override
    {
        Load({1000, 1000});
        canvas = &AddCanvas().gameObject();
    }
    EventSystem& events() { return scene->GetService<EventSystem>(); }
    Recorder& Listen(GameObject& go) { return go.AddComponent<Recorder>(log); }
    // Press and release share one position with no move between them, so a tap cannot start a
    // drag.
    void Tap(Vector2 at, int id = 0)
    {
        events().PointerDown(id, at);
        events().PointerUp(id, at);
    }
    // Empties the log as it returns it, so each comparison covers just the events since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    using Log = std::vector<std::string>;
};

TEST_F(PointerTest, TheTopmostRaycastTargetIsHit)
{
    // Positions are offsets from the parent's centre. Back covers x 300 to 700, front 450 to 650
    // and the badge 525 to 575, so (550, 500) lies in all three.
    Image& back = AddImage(*canvas, "back", {0, 0}, {400, 400});
    Image& front = AddImage(*canvas, "front", {50, 0}, {200, 200});  // a later sibling lies on top
    Image& badge = AddImage(front.gameObject(), "badge", {0, 0}, {50, 50});  // a child over its parent
    EXPECT_EQ(ui().RaycastTop({550, 500}), &badge);
    EXPECT_EQ(ui().RaycastTop({600, 550}), &front);
    EXPECT_EQ(ui().RaycastTop({350, 500}), &back);
    EXPECT_EQ(ui().RaycastTop({300, 500}), &back);     // a min edge belongs to the rectangle
    EXPECT_EQ(ui().RaycastTop({299, 500}), nullptr);
    // Front ends at 650 and does not include it, so two elements that share an edge never both
    // claim the same pixel.
    EXPECT_EQ(ui().RaycastTop({650, 500}), &back);     // a max edge belongs to what lies past it

    std::vector<Graphic*> all;
    ui().RaycastAll({550, 500}, all);
    // The full list runs from the topmost to the lowest, so its first entry agrees with
    // RaycastTop.
    EXPECT_EQ(all, (std::vector<Graphic*>{&badge, &front, &back}));

    // Pointers pass through what is not a target, and through a group that lets them.
    badge.raycastTarget = false;
    EXPECT_EQ(ui().RaycastTop({550, 500}), &front);
    auto& group = front.gameObject().AddComponent<CanvasGroup>();
    // The badge is already no target, so with front let through by its group the hit falls to
    // back.
    group.blocksRaycasts = false;
    EXPECT_EQ(ui().RaycastTop({550, 500}), &back);
    group.SetEnabled(false);  // a disabled group does nothing
    EXPECT_EQ(ui().RaycastTop({550, 500}), &front);
}

TEST_F(PointerTest, CanvasSortingOrderComesBeforeTheHierarchy)
{
    // The canvas from SetUp has no images in this test, so it cannot take a hit from these.
    Canvas& popup = AddCanvas("popup", 5);
    Canvas& hud = AddCanvas("hud", 0);  // made later, yet below the popup
    Image& page = AddImage(popup.gameObject(), "page", {0, 0}, {300, 300});
    AddImage(hud.gameObject(), "hud", {0, 0}, {300, 300});
    EXPECT_EQ(ui().RaycastTop({500, 500}), &page);
    popup.SetEnabled(false);
    EXPECT_EQ(ui().RaycastTop({500, 500})->gameObject().name(), "hud");

    // A canvas drawn through a camera lies under every overlay canvas, whatever its order.
    Canvas& world = AddCanvas("world", 10);
    world.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    world.worldCamera = &scene->CreateObject("camera").AddComponent<Camera>();
    Image& sign = AddImage(world.gameObject(), "sign", {0, 0}, {300, 300});
    // World has order 10 against hud's 0 and still loses, so the render mode is weighed before the
    // sorting order.
    EXPECT_EQ(ui().RaycastTop({500, 500})->gameObject().name(), "hud");
    // Popup was disabled above, so without hud no overlay canvas is left to cover the sign.
    hud.SetEnabled(false);
    EXPECT_EQ(ui().RaycastTop({500, 500}), &sign);
}

TEST_F(PointerTest, EventsGoToTheNearestAncestorWithAHandler)
{
    RectTransform& panel = AddRect(*canvas, "panel", {.size = {400, 400}});
    RectTransform& row = AddRect(panel.gameObject(), "row", {.size = {400, 100}});
    // The icon is the only image here, so it is what the pointer hits, and the events climb from
    // it through row to panel.
    Image& icon = AddImage(row.gameObject(), "icon", {0, 0}, {50, 50});
    Recorder& panelRecorder = Listen(panel.gameObject());

    Tap({500, 500});
    EXPECT_EQ(Take(), (Log{"panel.Down#0", "panel.Up#0", "panel.Click#0"}));
    // The raw press is the object that was hit, while pointerPress is the ancestor whose handler
    // took the press.
    EXPECT_EQ(panelRecorder.last.rawPointerPress, &icon.gameObject());
    EXPECT_EQ(panelRecorder.last.pointerPress, &panel.gameObject());

    // A nearer handler takes over; each kind of event finds its own nearest handler.
    Recorder& rowRecorder = Listen(row.gameObject());
    auto& pressOnly = icon.gameObject().AddComponent<PressOnly>();
    Tap({500, 500});
    EXPECT_EQ(pressOnly.presses, 1);
    // The icon's PressOnly takes the Down, so row logs none although it handles presses too. Up
    // and Click find no handler on the icon and go on to row. The panel hears nothing, since an
    // event stops at the nearest handler.
    EXPECT_EQ(Take(), (Log{"row.Up#0", "row.Click#0"}));

    // A disabled handler is passed over.
    rowRecorder.SetEnabled(false);
    pressOnly.SetEnabled(false);
    Tap({500, 500});
    EXPECT_EQ(Take(), (Log{"panel.Down#0", "panel.Up#0", "panel.Click#0"}));
}

TEST_F(PointerTest, InactiveAndHiddenElementsReceiveNothing)
{
    // Below is the earlier sibling, so the button on the page covers it at the centre. Whatever
    // the button fails to take shows up as entries from below.
    Image& below = AddImage(*canvas, "below", {0, 0}, {300, 300});
    RectTransform& page = AddRect(*canvas, "page", {.size = {300, 300}});
    Image& button = AddImage(page.gameObject(), "button", {0, 0}, {100, 100});
    Listen(below.gameObject());
    Listen(button.gameObject());

    page.gameObject().SetActive(false);  // hiding the page hides its button
    Tap({500, 500});
    EXPECT_EQ(Take(), (Log{"below.Down#0", "below.Up#0", "below.Click#0"}));

    page.gameObject().SetActive(true);
    // The button's recorder stays enabled. Hit testing looks at the image, so the pointer passes
    // through to below.
    button.SetEnabled(false);  // a disabled image is not hit either
    Tap({500, 500});
    EXPECT_EQ(Take(), (Log{"below.Down#0", "below.Up#0", "below.Click#0"}));

    // Hidden in the middle of a press: the rest of the press is lost to it.
    button.SetEnabled(true);
    events().PointerDown(0, {500, 500});
    button.gameObject().SetActive(false);
    events().PointerUp(0, {500, 500});
    // The release goes neither to the hidden button nor to below, which now lies under the pointer
    // but was not pressed.
    EXPECT_EQ(Take(), (Log{"button.Down#0"}));
}

TEST_F(PointerTest, AButtonClicksOnlyOnAPressAndReleaseOnItself)
{
    Image& image = AddImage(*canvas, "ok", {0, 0}, {200, 100});
    // The label covers the whole image and is hit in its place, so a click on the button depends
    // on the climb from the label to its parent.
    auto& label = AddRect(image.gameObject(), "label", {.size = {200, 100}}).gameObject().AddComponent<Text>();
    label.text = "OK";
    AddImage(*canvas, "other", {0, 300}, {200, 100});
    auto& button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    const UiEvent::ListenerId id = button.onClick.AddListener([&] { ++clicks; });

    struct Case {
        const char* what;
        Vector2 press, release;
        int clicks;
    };
    // The button spans (400, 450) to (600, 550) and the other image lies around (500, 800). The
    // first case moves about 14 pixels, more than the drag threshold, and must still click.
    const Case cases[] = {
        {"press and release on it (on its label)", {500, 500}, {510, 490}, 1},
        {"released on another element", {500, 500}, {500, 800}, 0},
        {"released on empty screen", {500, 500}, {50, 50}, 0},
        {"pressed elsewhere, released on it", {500, 800}, {500, 500}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        events().PointerDown(0, c.press);
        events().PointerMove(0, c.release);
        events().PointerUp(0, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // The pressed state has to end with the release wherever that happens, or the button would
        // stay down after a press that slid off it.
        EXPECT_FALSE(button.isPressed()) << c.what;
    }

    clicks = 0;
    // The button's own flag and the group's flag are tried one at a time, each restored before the
    // next check, so that one cannot hide a failure of the other. The count covers both taps.
    button.interactable = false;
    Tap({500, 500});
    button.interactable = true;
    auto& group = canvas->AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({500, 500});
    // The button's own flag is true again here, so the answer comes from the group on its
    // ancestor, the canvas.
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(clicks, 0);
    group.interactable = true;

    // The first removal finds the id and the second does not, which the return value tells apart.
    // The tap that follows reaches a working button that has no listener left.
    EXPECT_TRUE(button.onClick.RemoveListener(id));
    EXPECT_FALSE(button.onClick.RemoveListener(id));
    Tap({500, 500});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ButtonListenersMayChangeTheListWhileCalled)
{
    Button& button = AddImage(*canvas, "b", {0, 0}).gameObject().AddComponent<Button>();
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference and so sees the id
    // assigned further down.
    UiEvent::ListenerId second = 0;
    button.onClick.AddListener([&] {
        calls.push_back(1);
        button.onClick.RemoveListener(second);                       // skipped in this call already
        button.onClick.AddListener([&] { calls.push_back(3); });     // heard from the next call on
    });
    second = button.onClick.AddListener([&] { calls.push_back(2); });
    Tap({500, 500});
    EXPECT_EQ(calls, (std::vector<int>{1}));
    Tap({500, 500});
    // The second tap calls listener 1 and the listener added during the first tap. Listener 1 adds
    // another one again, which is not heard in this call, so 3 appears once.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST_F(PointerTest, ADragBeginsPastTheThresholdAndReportsEachMove)
{
    Image& pad = AddImage(*canvas, "pad", {0, 0}, {200, 200});
    Recorder& recorder = Listen(pad.gameObject());
    events().PointerDown(0, {500, 500});
    events().PointerMove(0, {505, 500});  // within the 10-pixel threshold
    EXPECT_EQ(Take(), (Log{"pad.Down#0"}));
    events().PointerMove(0, {512, 500});
    // The start is judged by the distance from the press, 12 pixels, but the delta counts from the
    // last position, 512 - 505 = 7. The move that crosses the threshold sends both BeginDrag and
    // its first Drag.
    EXPECT_EQ(Take(), (Log{"pad.BeginDrag#0", "pad.Drag(7,0)#0"}));
    EXPECT_TRUE(recorder.last.dragging);
    events().PointerMove(0, {512, 500});  // no movement, no drag
    events().PointerMove(0, {512, 530});
    events().PointerMove(0, {900, 530});  // off the pad: the drag stays with it
    EXPECT_EQ(Take(), (Log{"pad.Drag(0,30)#0", "pad.Drag(388,0)#0"}));
    EXPECT_TRUE(uitest::Near(recorder.last.pressPosition, {500, 500}));
    EXPECT_TRUE(uitest::Near(recorder.last.position, {900, 530}));
    EXPECT_EQ(recorder.last.pointerDrag, &pad.gameObject());
    events().PointerUp(0, {900, 530});
    // The release at x = 900 is outside the pad, which ends at 600, so there is an Up but no
    // Click. EndDrag comes after Up.
    EXPECT_EQ(Take(), (Log{"pad.Up#0", "pad.EndDrag#0"}));
    EXPECT_FALSE(events().IsPointerDown(0));

    // Dragged and released back on the element it pressed: still a click.
    events().PointerDown(0, {500, 500});
    events().PointerMove(0, {550, 500});
    events().PointerUp(0, {550, 500});
    // Click falls between Up and EndDrag, so a click handler runs before the drag has been
    // reported as ended.
    EXPECT_EQ(Take(), (Log{"pad.Down#0", "pad.BeginDrag#0", "pad.Drag(50,0)#0", "pad.Up#0", "pad.Click#0",
                           "pad.EndDrag#0"}));
}

TEST_F(PointerTest, EachFingerIsTrackedOnItsOwn)
{
    // The images are centred on (200, 500) and (800, 500). Ids 3 and 7 show that pointer ids need
    // not start at 0 or follow each other.
    Listen(AddImage(*canvas, "left", {-300, 0}, {200, 200}).gameObject());
    Listen(AddImage(*canvas, "right", {300, 0}, {200, 200}).gameObject());
    events().PointerDown(3, {200, 500});
    events().PointerDown(7, {800, 500});
    EXPECT_EQ(events().pressedPointerCount(), 2);
    events().PointerMove(7, {780, 500});
    events().PointerMove(3, {200, 540});
    events().PointerMove(7, {770, 500});
    events().PointerUp(3, {200, 540});  // the other finger keeps dragging
    events().PointerMove(7, {770, 520});
    events().PointerUp(7, {770, 520});
    // Each delta is measured from the same finger's last position: finger 7 goes from 780 to 770
    // and reports -10, although finger 3 moved in between. Both fingers end inside their own
    // image, so both click.
    EXPECT_EQ(Take(), (Log{"left.Down#3", "right.Down#7", "right.BeginDrag#7", "right.Drag(-20,0)#7",
                           "left.BeginDrag#3", "left.Drag(0,40)#3", "right.Drag(-10,0)#7", "left.Up#3",
                           "left.Click#3", "left.EndDrag#3", "right.Drag(0,20)#7", "right.Up#7", "right.Click#7",
                           "right.EndDrag#7"}));
    EXPECT_EQ(events().pressedPointerCount(), 0);
}

TEST_F(PointerTest, APressWithoutItsReleaseIsReleasedByTheNextOne)
{
    Listen(AddImage(*canvas, "pad", {0, 0}, {200, 200}).gameObject());
    events().PointerDown(0, {500, 500});
    events().PointerMove(0, {540, 500});
    events().PointerDown(0, {500, 500});
    // The forced release sends Up and EndDrag but no Click, even though the last position, 540, is
    // still on the pad. The new press gets its Down after the old one is closed.
    EXPECT_EQ(Take(), (Log{"pad.Down#0", "pad.BeginDrag#0", "pad.Drag(40,0)#0", "pad.Up#0", "pad.EndDrag#0",
                           "pad.Down#0"}));
    events().PointerCancel(0);
    // A cancelled press gets its Up but no Click, and no EndDrag because this second press never
    // became a drag.
    EXPECT_EQ(Take(), (Log{"pad.Up#0"}));
}

TEST_F(PointerTest, AHandlerDestroyedMidPressIsForgotten)
{
    Image& pad = AddImage(*canvas, "pad", {0, 0}, {200, 200});
    Listen(pad.gameObject());
    events().PointerDown(0, {500, 500});
    scene->Destroy(pad.gameObject());
    // A frame runs between Destroy and the next pointer call, while the press is still held.
    app.Frame(1.0 / 60.0);
    // A move of 100 pixels would start a drag on a living pad, so the lone Down entry shows that
    // neither the drag nor the release reached it.
    events().PointerMove(0, {600, 500});
    events().PointerUp(0, {600, 500});
    EXPECT_EQ(Take(), (Log{"pad.Down#0"}));
}

}  // namespace
