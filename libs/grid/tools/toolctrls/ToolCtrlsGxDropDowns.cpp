/*
 * Implements the parts of an editor's drop-downs. A form watcher subclasses the editor's top-level
 * window and closes the popup when that window moves or deactivates. A size grip resizes its
 * parent from one corner. A popup list box draws, searches and scrolls. An MRU list box keeps its
 * own scroll bar. AnswerClosingDropDownMessage holds the message answers the popups share. When
 * the grip changes its parent's client size, it calls OnParentSized. The list's handler sets
 * GripResized and calls the virtual LayoutChanged, which the MRU list overrides to place its bar
 * and set whether the grip is triangular.
 */
#include "libs/grid/tools/toolctrls/ToolCtrlsGxDropDowns.h"

#include "libs/grid/core/GridLibGx.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/kernel/Clock.h"

#include <algorithm>
#include <array>

CLASSLIB_IMPLEMENT_CLASS(TSizeGripGx, TCustomControl, ComponentCreator<TSizeGripGx>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TPopupListboxGx, TCustomListBox, ComponentCreator<TPopupListboxGx>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TMRUListboxGx, TPopupListboxGx, ComponentCreator<TMRUListboxGx>, nullptr)

namespace {

// Typing resumes a search only this soon after the previous key.
constexpr DWORD SearchPause = 2000;
// The cap counts characters, not bytes, by Utf8CharacterCount; at the cap Search still takes
// continuation bytes.
constexpr std::size_t MaxPrefixCharacters = 32;
// LB_SELECTSTRING from the first item.
constexpr WPARAM SearchFromStart = 0xFFFF;

bool IsRightCorner(TSizeGripCorner corner) { return corner == sgcTopRight || corner == sgcBottomRight; }
bool IsBottomCorner(TSizeGripCorner corner) { return corner == sgcBottomRight || corner == sgcBottomLeft; }

// SPI_GETWORKAREA gives the primary monitor's area outside the taskbar; if the call fails, the
// zeroed rectangle is returned.
RECT WorkArea()
{
    RECT area{};
    (void)QuerySystemParameter(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

} // namespace

// ---- TDropDownFormWatchGx

void TDropDownFormWatchGx::Watch(HWND editor, IPopupOwnerGx& owner)
{
    // Stop runs first, so one watcher subclasses at most one form, and watching again removes the
    // previous subclass.
    Stop();
    // GA_ROOT gives the top-level window that holds the editor.
    m_form = GetAncestor(editor, GA_ROOT);
    m_owner = &owner;
    (void)SetWindowSubclass(m_form, &FormProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(m_owner));
}

void TDropDownFormWatchGx::Stop()
{
    // When nothing is watched there is nothing to remove, so Stop can run repeatedly, including
    // from the destructor.
    if (m_form)
        (void)RemoveWindowSubclass(m_form, &FormProc, reinterpret_cast<UINT_PTR>(this));
    m_form = nullptr;
    m_owner = nullptr;
}

LRESULT TDropDownFormWatchGx::FormProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                       DWORD_PTR owner)
{
    // Moving the form, pressing in its frame or deactivating it closes the popup; every other
    // message passes straight through.
    const bool closes = message == WM_MOVE || message == WM_NCLBUTTONDOWN ||
                        (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE);
    // The owner comes from the subclass reference data that Watch stored, so the callback needs no
    // instance state.
    if (closes)
        reinterpret_cast<IPopupOwnerGx*>(owner)->ClosePopup(false);
    // Every message, closing or not, still reaches the form's own procedure.
    return DefSubclassProc(form, message, wParam, lParam);
}

// ---- TSizeGripGx

TSizeGripGx::TSizeGripGx(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable, csCaptureMouse});
    // The grip starts as a square the size of a scroll-bar arrow.
    SetBounds(0, 0, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL));
    SetColor(clBtnFace);
    SetCursor(crSizeNWSE);
}

void TSizeGripGx::CreateWnd()
{
    TCustomControl::CreateWnd();
    ApplyRegion();
    PlaceInParent();
}

void TSizeGripGx::SetCorner(TSizeGripCorner corner)
{
    if (corner == m_corner)
        return;
    m_corner = corner;
    // The diagonal resize cursor matches the corner: top-left and bottom-right point NW-SE, the
    // other two NE-SW.
    SetCursor(corner == sgcTopLeft || corner == sgcBottomRight ? crSizeNWSE : crSizeNESW);
    // The region needs a handle; without one, CreateWnd applies it when the window is made.
    if (HandleAllocated())
        ApplyRegion();
    PlaceInParent();
    Invalidate();
}

void TSizeGripGx::SetTriangular(bool triangular)
{
    if (triangular == m_triangular)
        return;
    m_triangular = triangular;
    if (HandleAllocated())
        ApplyRegion();
    Invalidate();
}

void TSizeGripGx::MoveToSide(TDropDownSide side)
{
    // Rows are the side and columns the current corner. For example, a bottom-right grip moved to
    // the top becomes top-right, keeping its horizontal position.
    static constexpr std::array<std::array<TSizeGripCorner, 4>, 4> Moves{{
        // from top-left, top-right, bottom-right, bottom-left
        {sgcTopLeft, sgcTopLeft, sgcBottomLeft, sgcBottomLeft},         // left
        {sgcTopRight, sgcTopRight, sgcBottomRight, sgcBottomRight},     // right
        {sgcTopLeft, sgcTopRight, sgcTopRight, sgcTopLeft},             // top
        {sgcBottomLeft, sgcBottomRight, sgcBottomRight, sgcBottomLeft}, // bottom
    }};
    // Both indexes are the enums' numeric values: corners 0 to 3 as declared, and sides in the row
    // order left, right, top, bottom.
    SetCorner(Moves[static_cast<std::size_t>(side)][static_cast<std::size_t>(m_corner)]);
}

void TSizeGripGx::ShowGrip(bool show)
{
    // The window is shown or hidden directly; without a handle nothing happens.
    if (HandleAllocated())
        (void)ShowWindow(Handle(), show ? SW_SHOW : SW_HIDE);
}

void TSizeGripGx::PlaceInParent()
{
    // Without a parent the grip keeps its bounds.
    if (!Parent())
        return;
    const TRect client = Parent()->ClientRect();
    // For example, a client width of 200 and a grip width of 17 put a right-side grip at x = 183.
    const int left = IsRightCorner(m_corner) ? client.right - Width() : 0;
    const int top = IsBottomCorner(m_corner) ? client.bottom - Height() : 0;
    SetBounds(left, top, Width(), Height());
}

// The triangle of the square that faces the corner; the whole square otherwise.
void TSizeGripGx::ApplyRegion()
{
    const int w = Width();
    const int h = Height();
    std::array<POINT, 3> triangle{};
    switch (m_corner) {
    case sgcBottomRight:
        triangle = {POINT{0, h}, POINT{w, h}, POINT{w, 0}};
        break;
    case sgcBottomLeft:
        triangle = {POINT{w, h}, POINT{0, h}, POINT{0, 0}};
        break;
    case sgcTopLeft:
        triangle = {POINT{w - 1, 0}, POINT{0, 0}, POINT{0, h - 1}};
        break;
    case sgcTopRight:
        triangle = {POINT{w, h - 1}, POINT{w, 0}, POINT{1, 0}};
        break;
    }
    // SetWindowRgn owns the region once it is given, so it is not deleted here; TRUE redraws the
    // window.
    const HRGN region = m_triangular ? MakePolygonRegion(triangle, 2, 3, WINDING) : CreateRectRgn(0, 0, w, h);
    (void)SetWindowRgn(Handle(), region, TRUE);
}

// Ridges every 4 pixels across the square, running towards the corner.
void TSizeGripGx::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(ClientRect());
    const int w = Width();
    const int h = Height();
    const bool right = IsRightCorner(m_corner);
    const bool bottom = IsBottomCorner(m_corner);
    // Mirrors coordinates so one drawing serves every corner: at bottom-right it is the identity,
    // and at top-left both axes flip.
    const auto at = [&](int x, int y) { return TPoint{right ? x : w - 1 - x, bottom ? y : h - 1 - y}; };
    static constexpr std::array<TColor, 4> Ridge{clBtnHighlight, clBtnShadow, clBtnShadow, clBtnFace};
    // Each k draws a diagonal from (w-k, h) to (w, h-k). The colour cycles shadow, shadow, face,
    // highlight for k = 1, 2, 3, 4, and so on, so each ridge repeats every 4 pixels.
    for (int k = 1; k < std::max(w, h); ++k) {
        canvas->Pen()->SetColor(Ridge[static_cast<std::size_t>(k % 4)]);
        canvas->MoveTo(at(w - k, h).x, at(w - k, h).y);
        canvas->LineTo(at(w, h - k).x, at(w, h - k).y);
    }
}

void TSizeGripGx::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Parent())
        return;
    m_dragging = true;
    // The press point, the parent's bounds and its client size are kept, so each move is measured
    // from the press and does not add up errors across moves.
    m_downPoint = ClientToScreen(TPoint{x, y});
    m_downBounds = Parent()->BoundsRect();
    const TRect client = Parent()->ClientRect();
    // The client rectangle starts at 0, so its right and bottom are the client width and height.
    m_downClientWidth = client.right;
    m_downClientHeight = client.bottom;
}

void TSizeGripGx::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (m_dragging)
        DragTo(ClientToScreen(TPoint{x, y}));
}

void TSizeGripGx::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    // Only releasing the left button ends a drag started by it.
    if (button == mbLeft)
        m_dragging = false;
}

// The parent grows or shrinks towards the pointer, not past the work area.
void TSizeGripGx::DragTo(TPoint screen)
{
    TWinControl* parent = Parent();
    const RECT area = WorkArea();
    // The frame is the outer size minus the client size; for example, a width of 204 with a client
    // of 200 gives 4.
    const int frameWidth = (m_downBounds.right - m_downBounds.left) - m_downClientWidth;
    const int frameHeight = (m_downBounds.bottom - m_downBounds.top) - m_downClientHeight;
    TRect bounds = m_downBounds;
    const int dx = screen.x - m_downPoint.x;
    const int dy = screen.y - m_downPoint.y;
    // The right edge becomes the pressed right edge plus dx, capped at the work area's right. For
    // example, right 300 with dx 50 and area right 330 gives 330.
    if (IsRightCorner(m_corner))
        bounds.right = std::min<LONG>(bounds.left + frameWidth + m_downClientWidth + dx, area.right);
    else
        bounds.left = std::max<LONG>(bounds.left + dx, area.left);
    if (IsBottomCorner(m_corner))
        bounds.bottom = std::min<LONG>(bounds.top + frameHeight + m_downClientHeight + dy, area.bottom);
    else
        bounds.top = std::max<LONG>(bounds.top + dy, area.top);
    const TRect before = parent->ClientRect();
    // The parent may change the size it is given (the list keeps whole rows), so its real size is
    // read back afterwards.
    parent->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    // The parent may keep whole rows: a grip at the top or left keeps the far edge where it was.
    if (!IsRightCorner(m_corner) || !IsBottomCorner(m_corner)) {
        // A grip on the left or top places the parent from its final size. For example, a pressed
        // bottom of 500 and a snapped height of 163 give top 337, so the far edge does not move.
        const int left = IsRightCorner(m_corner) ? bounds.left : m_downBounds.right - parent->Width();
        const int top = IsBottomCorner(m_corner) ? bounds.top : m_downBounds.bottom - parent->Height();
        parent->SetBounds(left, top, parent->Width(), parent->Height());
    }
    const TRect after = parent->ClientRect();
    // If the client size did not change, nothing is notified and the grip stays where it is.
    if (after.right == before.right && after.bottom == before.bottom)
        return;
    m_onParentSized(this);
    // The grip returns to its corner of the new client area after the handler has run.
    PlaceInParent();
}

// ---- TPopupListboxGx

TPopupListboxGx::TPopupListboxGx(TComponent* owner) : TCustomListBox(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    // Owner drawing makes the list box send CN_DRAWITEM, which Dispatch uses for line and image
    // items.
    SetStyle(lbOwnerDrawFixed);
    SetTabStop(false);
    SetVisible(false);
    // The grip is a child of the list and resizes it through DragTo.
    m_grip = new TSizeGripGx(this);
    m_grip->SetParent(this);
    m_grip->SetOnParentSized(TNotifyEvent::FromFunction([this](TObject*) {
        // Records that the user sized the list by hand, which GripResized then reports.
        m_gripResized = true;
        LayoutChanged();
    }));
}

void TPopupListboxGx::CreateParams(TCreateParams& params)
{
    TCustomListBox::CreateParams(params);
    // WS_CLIPCHILDREN stops the list's painting from covering the grip and the MRU bar.
    params.Style = (params.Style & ~(WS_CHILD | WS_BORDER)) | WS_POPUP | WS_CLIPCHILDREN;
    params.ExStyle = (params.ExStyle & ~WS_EX_CLIENTEDGE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    // A top-level window owned by its editor, which passes the item drawing back to it.
    auto* owner = dynamic_cast<TWinControl*>(Owner());
    params.WndParent = owner ? owner->Handle() : nullptr;
}

void TPopupListboxGx::CreateWnd()
{
    TCustomListBox::CreateWnd();
    // The list box draws its selection as focused without ever having the focus.
    TMessage focus{WM_SETFOCUS, 0, 0, 0};
    DefaultHandler(focus);
}

void TPopupListboxGx::SetExternalItems(TStrings* items)
{
    m_externalItems = items;
    // With null the list returns to its own items: fixed owner drawing and no data handler.
    if (!items) {
        SetStyle(lbOwnerDrawFixed);
        SetOnData({});
        return;
    }
    // In virtual mode the items are fetched by index through OnData. The count is taken once,
    // here, so a later change to the items needs another call.
    SetStyle(lbVirtualOwnerDraw);
    SetOnData(TLBGetDataEvent::FromFunction([this](TWinControl*, int index, std::string& text) {
        // An index outside the items, or a cleared pointer, gives empty text.
        text = m_externalItems && index >= 0 && index < m_externalItems->Count() ? m_externalItems->Strings(index)
                                                                                 : std::string();
    }));
    SetCount(items->Count());
}

int TPopupListboxGx::FontLineHeight(TControl& control)
{
    // A screen DC is used. The guard selects the font and restores the previous one before the DC
    // is released.
    const HDC dc = GetDC(nullptr);
    TEXTMETRICA metrics{};
    {
        const SelectionGuard font(dc, control.Font()->Handle());
        (void)GetTextMetricsA(dc, &metrics);
    }
    (void)ReleaseDC(nullptr, dc);
    // tmHeight is the ascent plus the descent, without external leading.
    return metrics.tmHeight;
}

// The frame's width is counted once at the top and once at the bottom.
int TPopupListboxGx::FrameHeight() const { return 2 * FrameWidth; }

// For example, 0 rows counts as 1, and 8 rows of height 16 give 8 * 16 + 4 = 132.
void TPopupListboxGx::FitRowCount(int rows) { SetHeight(std::max(rows, 1) * ItemHeight() + FrameHeight()); }

// Whole rows only, and never smaller than a scroll-bar square.
void TPopupListboxGx::SetBounds(int left, int top, int width, int height)
{
    // The floor of 1 keeps a zero item height from dividing by zero.
    const int rowHeight = std::max(ItemHeight(), 1);
    // Whole rows only: a height of 130 with a frame of 4 and rows of 16 gives 7 rows and a height
    // of 116, but never less than SM_CYVSCROLL.
    m_visibleRows = std::max(1, (height - FrameHeight()) / rowHeight);
    height = std::max(FrameHeight() + m_visibleRows * rowHeight, GetSystemMetrics(SM_CYVSCROLL));
    width = std::max(width, GetSystemMetrics(SM_CXVSCROLL));
    TCustomListBox::SetBounds(left, top, width, height);
}

void TPopupListboxGx::Search(char key)
{
    const DWORD now = GetTickCount();
    // Unsigned subtraction keeps the pause right across the tick counter's wrap; after a longer
    // pause the search starts from a fresh prefix.
    if (now - m_lastKeyTime > SearchPause)
        m_typedPrefix.clear();
    m_lastKeyTime = now;
    // LB_SELECTSTRING then selects the first item, counted from the start, whose text begins with
    // the prefix, ignoring case.
    if (Utf8CharacterCount(m_typedPrefix) < MaxPrefixCharacters || IsUtf8Continuation(key))
        m_typedPrefix += key;
    (void)SendMessageWithText(Handle(), LB_SELECTSTRING, SearchFromStart, m_typedPrefix);
}

void TPopupListboxGx::KeyPress(char& key)
{
    // The base class sees the key first. Backspace and Esc reset the prefix, other control
    // characters pass on untouched, and printable keys are consumed so the list box's own
    // one-letter search does not also run.
    TCustomListBox::KeyPress(key);
    if (key == VK_BACK || key == VK_ESCAPE) {
        m_typedPrefix.clear();
        return;
    }
    if (static_cast<unsigned char>(key) < 32)
        return;
    Search(key);
    key = 0;
}

void TPopupListboxGx::MouseMove(TShiftState shift, int x, int y)
{
    TCustomListBox::MouseMove(shift, x, y);
    // Hover selection pauses while any button is held.
    const bool buttonHeld = shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
    // A mouse move without a change of position is ignored, so a still pointer does not take the
    // selection back from the keyboard.
    if (buttonHeld || (x == m_lastMouse.x && y == m_lastMouse.y))
        return;
    m_lastMouse = TPoint{x, y};
    const int item = ItemAtPos(m_lastMouse, true);
    // A point off the items gives a negative index and changes nothing.
    if (item >= 0 && item != ItemIndex()) {
        SetItemIndex(item);
        LayoutChanged();
    }
}

// Returns true when the message is fully answered. Clicks never activate the popup, and the dialog
// codes let arrows, Tab and characters reach it. Among special keys only Enter (accept) and Esc
// (cancel) are claimed. The posted WM_DROPDOWN_CLOSEUP always cancels.
bool AnswerClosingDropDownMessage(TMessage& message, const std::function<void(bool accept)>& closeUp)
{
    switch (message.Msg) {
    case WM_MOUSEACTIVATE:
        message.Result = MA_NOACTIVATE;
        return true;
    case WM_GETDLGCODE:
        message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return true;
    case CM_WANTSPECIALKEY:
        if (message.WParam != VK_RETURN && message.WParam != VK_ESCAPE)
            return false;
        closeUp(message.WParam == VK_RETURN);
        message.Result = 1;
        return true;
    case WM_DROPDOWN_CLOSEUP:
        closeUp(false);
        return true;
    default:
        return false;
    }
}

void TPopupListboxGx::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEACTIVATE:
        message.Result = MA_NOACTIVATE;
        return;
    case WM_MOUSEWHEEL:
        // One row per wheel message, and never above the first row.
        SetTopIndex(std::max(0, TopIndex() + (static_cast<short>(HIWORD(message.WParam)) > 0 ? -1 : 1)));
        LayoutChanged();
        message.Result = 1;
        return;
    case WM_DROPDOWN_GRIPSIDE:
        // WParam carries a TDropDownSide; the grip moves to that side and the layout follows.
        m_grip->MoveToSide(static_cast<TDropDownSide>(message.WParam));
        LayoutChanged();
        return;
    case WM_NCCALCSIZE:
        // Reserves the FrameWidth band on every side that WM_NCPAINT paints.
        InflateRect(reinterpret_cast<RECT*>(message.LParam), -FrameWidth, -FrameWidth);
        message.Result = 0;
        return;
    case WM_NCPAINT:
        PaintDropDownFrame(Handle(), false);
        return;
    case CN_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
        const auto index = static_cast<int>(item.itemID);
        // Line items come first, and only for indexes inside the list; otherwise images decide.
        // With neither, the message falls through to the base class, and TRUE is answered only
        // when the item was drawn here.
        if (m_isLine && index >= 0 && index < Count() && m_isLine(index))
            DrawLineItem(item);
        else if (m_images)
            DrawImageItem(item);
        else
            break;
        message.Result = TRUE;
        return;
    }
    default:
        break;
    }
    TCustomListBox::Dispatch(message);
    // The base class handles WM_SIZE first; then the grip returns to its corner of the new client
    // area.
    if (message.Msg == WM_SIZE) {
        m_grip->PlaceInParent();
        LayoutChanged();
    }
}

// ---- TMRUListboxGx

TMRUListboxGx::TMRUListboxGx(TComponent* owner) : TPopupListboxGx(owner)
{
    // The list draws its own vertical bar as a child, because CreateParams removes the window's
    // system scroll bars.
    m_bar = new TScrollBar(this);
    m_bar->SetKind(sbVertical);
    m_bar->SetTabStop(false);
    m_bar->SetControlStyle(m_bar->ControlStyle() + TControlStyle{csReplicatable});
    m_bar->SetWidth(GetSystemMetrics(SM_CXVSCROLL));
    m_bar->SetParent(this);
    m_bar->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) {
        // While LayoutChanged sets the bar, the lock stops those changes from coming back as
        // scrolling.
        if (m_barLock)
            return;
        SetTopIndex(m_bar->Position());
        LayoutChanged();
    }));
}

void TMRUListboxGx::CreateParams(TCreateParams& params)
{
    TPopupListboxGx::CreateParams(params);
    // Removes the system scroll bars, which the child bar replaces.
    params.Style &= ~(WS_VSCROLL | WS_HSCROLL);
}

void TMRUListboxGx::Dispatch(TMessage& message)
{
    TPopupListboxGx::Dispatch(message);
    // Keys, a new selection or a new top index can scroll the list, so the bar is updated after
    // the base class has handled them.
    if (message.Msg == WM_KEYDOWN || message.Msg == LB_SETCURSEL || message.Msg == LB_SETTOPINDEX)
        LayoutChanged();
}

// The bar stands at the right edge beside a grip on that side; it shows only when there are more
// items than whole rows, and then the grip beside it is a full square.
void TMRUListboxGx::LayoutChanged()
{
    // Does nothing before the bar exists or while the list has no window.
    if (!m_bar || !HandleAllocated())
        return;
    const TRect client = ClientRect();
    const bool gripRight = Grip()->Corner() == sgcTopRight || Grip()->Corner() == sgcBottomRight;
    const bool gripShown = Grip()->Visible();
    int top = 0;
    int bottom = client.bottom;
    // The bar keeps clear of a shown grip on the right: at the top-right it starts below the grip,
    // at the bottom-right it ends above it. For example, a bottom of 120 and a grip of 17 give a
    // bar from 0 to 103.
    if (gripRight && gripShown) {
        if (Grip()->Corner() == sgcTopRight)
            top = Grip()->Height();
        else
            bottom -= Grip()->Height();
    }
    // For example, 10 items in 7 whole rows scroll, while 7 items do not.
    const bool scrolls = Count() > VisibleRows();
    m_barLock = true;
    m_bar->SetBounds(client.right - m_bar->Width(), top, m_bar->Width(), std::max(bottom - top, 0));
    if (scrolls) {
        // Position is the top row, capped at the last item, in a range of 0 to Count - 1 with a
        // page of the visible rows.
        m_bar->SetParams(std::min(TopIndex(), Count() - 1), 0, Count() - 1);
        m_bar->SetPageSize(VisibleRows());
    }
    m_bar->SetVisible(scrolls);
    m_barLock = false;
    // The grip becomes a full square when the bar stands beside it, and a triangle otherwise.
    Grip()->SetTriangular(!(scrolls && gripRight));
}
