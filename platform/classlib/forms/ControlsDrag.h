#pragma once

#include "platform/classlib/forms/Controls.h"

// The one drag under way in the program, to drop (DragKind dkDrag) or to dock (dkDock). It begins
// with BeginDrag or a left press on a control whose DragMode is dmAutomatic, counts once the mouse
// has moved the threshold (at once when begun so), and ends at the left release, at Esc, or when
// something else takes the mouse capture. While it runs, a hidden window of its own holds the
// capture, so the mouse reaches no control until it ends.
namespace classlib_forms::detail {

// How far the mouse moves before a press becomes a drag, when the caller names no threshold.
constexpr int DefaultDragThreshold = 5;

void BeginDrag(TControl& control, bool immediate, int threshold);
// Ends the drag: dropped on the target that accepts it, else cancelled.
void EndDrag(bool drop);
// The control being dragged, or null.
[[nodiscard]] TControl* DragSource();
// Where a dock drag would dock the control, on the screen; empty while none would.
[[nodiscard]] TRect CurrentDockRect();
// A control that leaves its parent or goes drops out of the drag: as its source the drag stops
// without a word, as its target it is no longer told of it.
void ForgetDrag(const TControl* control);

} // namespace classlib_forms::detail
