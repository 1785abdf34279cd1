#include "platform/classlib/forms/ControlsDrag.h"

#include "platform/classlib/forms/ControlsDock.h"
#include "platform/classlib/forms/Forms.h"

#include <cstdlib>
#include <memory>
#include <utility>

CLASSLIB_IMPLEMENT_CLASS(TDragObject, TObject, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TDragControlObject, TDragObject, nullptr, nullptr)

TCursor TDragObject::GetDragCursor(bool accepted, int /*x*/, int /*y*/) const { return accepted ? crDrag : crNoDrop; }

TCursor TDragControlObject::GetDragCursor(bool accepted, int /*x*/, int /*y*/) const
{
    return accepted ? m_control->DragCursor() : crNoDrop;
}

TControl* FindDragTarget(TPoint screen, bool allowDisabled)
{
    TWinControl* control = nullptr;
    for (HWND window = WindowFromPoint(screen); window && !control; window = GetParent(window))
        control = TWinControl::FindControl(window);
    if (!control)
        return nullptr;
    if (TControl* child = control->ControlAtPos(control->ScreenToClient(screen), allowDisabled))
        return child;
    return control;
}

namespace classlib_forms::detail {

namespace {

struct TDrag {
    TControl* Source = nullptr;
    TDragObject* Object = nullptr;
    // The object made for the source when its OnStartDrag supplied none.
    std::unique_ptr<TDragObject> OwnObject;
    TPoint Start{};
    int Threshold = DefaultDragThreshold;
    // The mouse has moved the threshold (or the drag began at once).
    bool Active = false;
    // The control under the mouse (a drop) or the dock site that would take the source (a dock).
    TControl* Target = nullptr;
    TPoint Pos{};
    TRect DockRect{};
    HCURSOR SavedCursor = nullptr;
};

TDrag& Current()
{
    static TDrag drag;
    return drag;
}

bool Docking(const TDrag& drag) { return drag.Source->DragKind() == dkDock; }

// What the events name as the source: the dragged control, unless OnStartDrag supplied an object
// of its own.
TObject* EventSource(const TDrag& drag)
{
    if (auto* controlObject = dynamic_cast<TDragControlObject*>(drag.Object))
        return controlObject->Control();
    return drag.Object;
}

// Asks the target whether it takes the drop at the drag's point.
bool AskTarget(const TDrag& drag, TDragState state)
{
    if (!drag.Target)
        return false;
    const TPoint client = drag.Target->ScreenToClient(drag.Pos);
    bool accept = false;
    drag.Target->DragOver(EventSource(drag), client.x, client.y, state, accept);
    return accept;
}

void ShowCursor(const TDrag& drag, bool accepted)
{
    const TPoint client = drag.Target ? drag.Target->ScreenToClient(drag.Pos) : drag.Pos;
    if (Screen)
        (void)::SetCursor(Screen->Cursors(drag.Object->GetDragCursor(accepted, client.x, client.y)));
}

void DropTo(TDrag& drag, TPoint screen)
{
    TControl* target = FindDragTarget(screen, false);
    if (target != drag.Target) {
        (void)AskTarget(drag, dsDragLeave);
        if (!Current().Source)
            return;
        drag.Target = target;
        drag.Pos = screen;
        (void)AskTarget(drag, dsDragEnter);
        if (!Current().Source)
            return;
    }
    drag.Pos = screen;
    const bool accepted = AskTarget(drag, dsDragMove);
    if (Current().Source)
        ShowCursor(drag, accepted);
}

void DockTo(TDrag& drag, TPoint screen)
{
    drag.Pos = screen;
    drag.DockRect = TRect{};
    TWinControl* site = DockSiteAt(*drag.Source, screen);
    drag.Target = site;
    if (site)
        drag.DockRect =
            DockRectOn(*site, *drag.Source, screen, TPoint{screen.x - drag.Start.x, screen.y - drag.Start.y});
}

void DragTo(TPoint screen)
{
    TDrag& drag = Current();
    if (!drag.Active && std::abs(screen.x - drag.Start.x) < drag.Threshold &&
        std::abs(screen.y - drag.Start.y) < drag.Threshold)
        return;
    drag.Active = true;
    if (Docking(drag))
        DockTo(drag, screen);
    else
        DropTo(drag, screen);
}

// The target takes the drop when it still accepts it as the mouse leaves it; the source is told
// where it went (nowhere when cancelled or refused).
void FinishDrop(TDrag& drag, bool drop)
{
    TControl* source = drag.Source;
    const TControlLife sourceLife(*source);
    TControl* target = nullptr;
    TPoint at{};
    if (drag.Active && drag.Target) {
        const TControlLife targetLife(*drag.Target);
        const bool accepted = AskTarget(drag, dsDragLeave) && drop;
        if (accepted && targetLife.Stands()) {
            target = drag.Target;
            at = target->ScreenToClient(drag.Pos);
            if (!target->Outlives([&] { target->DragDrop(EventSource(drag), at.x, at.y); }))
                target = nullptr;
        }
    }
    if (sourceLife.Stands())
        source->DoEndDrag(target, at.x, at.y);
}

// The source docks into the site under the mouse, unless it is docked there already.
void FinishDock(TDrag& drag, bool drop)
{
    TControl* source = drag.Source;
    const TControlLife sourceLife(*source);
    auto* site = drop && drag.Active ? dynamic_cast<TWinControl*>(drag.Target) : nullptr;
    TPoint at{};
    if (site) {
        at = site->ScreenToClient(drag.Pos);
        if (site != source->HostDockSite())
            source->ManualDock(site, at);
    }
    if (sourceLife.Stands())
        source->DoEndDrag(site, at.x, at.y);
}

void Receive(TMessage& message);

HWND CaptureWindow()
{
    static HWND window = nullptr;
    if (!IsWindow(window))
        window = AllocateHWnd(Receive);
    return window;
}

TPoint ScreenPoint(const TMessage& message)
{
    POINT point = MessagePoint(message);
    (void)ClientToScreen(CaptureWindow(), &point);
    return TPoint{point.x, point.y};
}

// The capture goes, unless something else took it already, and the cursor is what it was.
void LetGoOfMouse(HCURSOR savedCursor)
{
    if (GetCapture() == CaptureWindow())
        (void)ReleaseCapture();
    (void)::SetCursor(savedCursor);
}

void Done(bool drop)
{
    TDrag drag = std::exchange(Current(), TDrag{});
    if (!drag.Source)
        return;
    LetGoOfMouse(drag.SavedCursor);
    if (Docking(drag))
        FinishDock(drag, drop);
    else
        FinishDrop(drag, drop);
}

// The hidden window that holds the mouse while a drag runs; the application hands it the keys.
void Receive(TMessage& message)
{
    if (!Current().Source)
        return;
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        DragTo(ScreenPoint(message));
        break;
    case WM_LBUTTONUP:
        // A release away from the last move drops where it is.
        if (const TPoint at = ScreenPoint(message); at.x != Current().Pos.x || at.y != Current().Pos.y)
            DragTo(at);
        Done(true);
        break;
    case WM_CAPTURECHANGED:
        Done(false);
        break;
    case CN_KEYDOWN:
        if (MessageKey(message) == VK_ESCAPE) {
            message.Result = 1;
            Done(false);
        }
        break;
    default:
        break;
    }
}

} // namespace

void BeginDrag(TControl& control, bool immediate, int threshold)
{
    if (Current().Source)
        return;
    const TControlLife life(control);
    // The press that began it is the drag's now.
    if (control.ControlState().Contains(csLButtonDown))
        control.Perform(CM_CANCELMODE);
    TObject* object = nullptr;
    if (!control.Outlives([&] { control.DoStartDrag(object); }) || Current().Source)
        return;
    TDrag drag;
    drag.Source = &control;
    drag.Object = dynamic_cast<TDragObject*>(object);
    if (!drag.Object) {
        drag.OwnObject = std::make_unique<TDragControlObject>(&control);
        drag.Object = drag.OwnObject.get();
    }
    POINT cursor{};
    (void)GetCursorPos(&cursor);
    drag.Start = TPoint{cursor.x, cursor.y};
    drag.Pos = drag.Start;
    drag.Threshold = threshold < 0 ? DefaultDragThreshold : threshold;
    drag.SavedCursor = GetCursor();
    Current() = std::move(drag);
    (void)SetCapture(CaptureWindow());
    if (immediate) {
        Current().Active = true;
        DragTo(Current().Start);
    }
}

void EndDrag(bool drop) { Done(drop); }

TControl* DragSource() { return Current().Source; }

TRect CurrentDockRect() { return Current().DockRect; }

void ForgetDrag(const TControl* control)
{
    TDrag& drag = Current();
    if (drag.Target == control) {
        drag.Target = nullptr;
        drag.DockRect = TRect{};
    }
    if (drag.Source != control)
        return;
    const HCURSOR saved = drag.SavedCursor;
    drag = TDrag{};
    LetGoOfMouse(saved);
}

} // namespace classlib_forms::detail
