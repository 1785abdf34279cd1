/*
 * Implements TControl, the base of every control, together with its property descriptions, type
 * information, size constraints and keyboard and mouse helpers. Messages go from Perform through
 * m_windowProc, which defaults to WndProc: mouse tracking and automatic dragging come first, then
 * Dispatch, which handles the CM_ notifications itself. Dispatch sends mouse messages through
 * FireMouseEvents to the OnMouse, OnClick and context-menu handlers, and everything else to
 * DefaultHandler. Each step after a handler runs only when Outlives reports true, so a handler may
 * free the control. Capture and mouse-control pointers are shared by all controls, and delayed
 * freeing goes through a queue kept for each thread.
 */
#include "platform/classlib/forms/Controls.h"

#include "platform/classlib/core/IdentMap.h"
#include "platform/classlib/forms/ControlsDock.h"
#include "platform/classlib/forms/ControlsDrag.h"
#include "platform/classlib/forms/ControlsInternals.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace detail = classlib_forms::detail;

namespace {

// Gives the class builder each published property with its getter, setter and default; Color, Font
// and ShowHint are stored only when the control's own predicates allow it.
void DescribeControl(TClassBuilder& c)
{
    c.Integer("Left", &TControl::Left, &TControl::SetLeft);
    c.Integer("Top", &TControl::Top, &TControl::SetTop);
    c.Integer("Width", &TControl::Width, &TControl::SetWidth);
    c.Integer("Height", &TControl::Height, &TControl::SetHeight);
    c.Enum("Align", AlignTypeInfo(), &TControl::Align, &TControl::SetAlign).Default(alNone);
    c.Set("Anchors", AnchorsTypeInfo(), &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop});
    c.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    c.Ordinal("Color", ColorTypeInfo(), &TControl::Color, &TControl::SetColor)
        .Default(clWindow)
        .StoredWhen(&TControl::IsColorStored);
    c.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
    c.Object("Font", &TControl::Font, &TControl::SetFont).StoredWhen(&TControl::IsFontStored);
    c.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
    c.String("Hint", &TControl::Hint, &TControl::SetHint);
    c.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
        .Default(false)
        .StoredWhen(&TControl::IsShowHintStored);
    c.Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
    c.Object("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    c.Boolean("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    c.Enum("DragKind", DragKindTypeInfo(), &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag);
    c.Enum("DragMode", DragModeTypeInfo(), &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
    c.Event("OnClick", &TControl::OnClick, &TControl::SetOnClick);
    c.Event("OnDblClick", &TControl::OnDblClick, &TControl::SetOnDblClick);
    c.Event("OnMouseDown", &TControl::OnMouseDown, &TControl::SetOnMouseDown);
    c.Event("OnMouseMove", &TControl::OnMouseMove, &TControl::SetOnMouseMove);
    c.Event("OnMouseUp", &TControl::OnMouseUp, &TControl::SetOnMouseUp);
    c.Event("OnContextPopup", &TControl::OnContextPopup, &TControl::SetOnContextPopup);
}

// Press, release and double-click of the three buttons; WM_MOUSEMOVE is tested on its own.
bool IsMouseButtonMessage(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Controls released and not yet freed, and the hidden window of the thread whose posted
// CM_RELEASE frees them. A control freed some other way in between is passed over.
class TReleaseQueue {
public:
    // thread_local gives each thread its own list and window, so a control is freed by the same
    // thread's message loop that released it.
    static TReleaseQueue& OfThisThread()
    {
        thread_local TReleaseQueue queue;
        return queue;
    }

    // Creates the window lazily, and again when it has gone. Each Add posts one CM_RELEASE, and a
    // later post that finds the list empty does nothing.
    void Add(TControl& control)
    {
        m_pending.push_back({TControlLife(control), &control});
        if (!IsWindow(m_window))
            m_window = AllocateHWnd([this](TMessage& message) { Receive(message); });
        (void)PostMessageA(m_window, CM_RELEASE, 0, 0);
    }

private:
    struct TPending {
        TControlLife life;
        TControl* control;
    };

    // Swapping the list out first means a control released while others are being freed lands in a
    // fresh list with its own post. A control whose life no longer stands is skipped.
    void Receive(const TMessage& message)
    {
        if (message.Msg != CM_RELEASE)
            return;
        // Freeing one control may free others of the list, or release more.
        for (const TPending& pending : std::exchange(m_pending, {}))
            if (pending.life.Stands())
                delete pending.control;
    }

    std::vector<TPending> m_pending;
    HWND m_window = nullptr;
};

} // namespace

namespace {

void DescribeSizeConstraints(TClassBuilder& c)
{
    using C = TSizeConstraints;
    c.Integer("MaxHeight", &C::MaxHeight, &C::SetMaxHeight).Default(0);
    c.Integer("MaxWidth", &C::MaxWidth, &C::SetMaxWidth).Default(0);
    c.Integer("MinHeight", &C::MinHeight, &C::SetMinHeight).Default(0);
    c.Integer("MinWidth", &C::MinWidth, &C::SetMinWidth).Default(0);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TSizeConstraints, TPersistent, nullptr, DescribeSizeConstraints)
CLASSLIB_IMPLEMENT_CLASS(TControl, TComponent, nullptr, DescribeControl)

namespace classlib_forms::detail {

// Shared by every control of the program; a control's destructor clears whichever of them names
// it.
TControl*& CaptureControl()
{
    static TControl* control = nullptr;
    return control;
}

TControl*& MouseControl()
{
    static TControl* control = nullptr;
    return control;
}

} // namespace classlib_forms::detail

using detail::CaptureControl;
using detail::MouseControl;

const TTypeInfo& AlignTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
    return info;
}

const TTypeInfo& AnchorsTypeInfo()
{
    static const TTypeInfo kind = EnumerationTypeInfo("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
    static const TTypeInfo info = SetTypeInfo("TAnchors", kind);
    return info;
}

const TTypeInfo& DragKindTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TDragKind", {"dkDrag", "dkDock"});
    return info;
}

const TTypeInfo& DragModeTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TDragMode", {"dmManual", "dmAutomatic"});
    return info;
}

const TTypeInfo& BiDiModeTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo(
        "TBiDiMode", {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});
    return info;
}

const TTypeInfo& ImeModeTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TImeMode", {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha",
                                         "imHira", "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"});
    return info;
}

namespace {

// clang-format off
constexpr TIdentMapEntry CursorNames[] = {
    {crDefault, "crDefault"},     {crArrow, "crArrow"},     {crSizeNESW, "crSizeNESW"}, {crSizeNWSE, "crSizeNWSE"},
    {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},       {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
};
// clang-format on

bool IdentToCursor(std::string_view ident, std::int64_t& cursor) { return IdentToInt(ident, cursor, CursorNames); }

bool CursorToIdent(std::int64_t cursor, std::string& ident) { return IntToIdent(cursor, ident, CursorNames); }

} // namespace

const TTypeInfo& CursorTypeInfo()
{
    static const TTypeInfo info = [] {
        // Cursors span the 16-bit signed range; names for the values in CursorNames come from the
        // two conversions.
        TTypeInfo type = RangeTypeInfo("TCursor", INT16_MIN, INT16_MAX);
        type.IdentToInt = IdentToCursor;
        type.IntToIdent = CursorToIdent;
        return type;
    }();
    return info;
}

// ---- TSizeConstraints ----------------------------------------------------------------------------

void TSizeConstraints::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TSizeConstraints*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    m_maxHeight = other->m_maxHeight;
    m_maxWidth = other->m_maxWidth;
    m_minHeight = other->m_minHeight;
    m_minWidth = other->m_minWidth;
    ApplyToControl();
}

// A maximum of 0 means no maximum, and the minimum is applied last, so it wins. Example: 500 with
// min 100 and max 300 gives 300; min 400 with max 300 gives 400.
int TSizeConstraints::Constrain(int size, int minSize, int maxSize)
{
    if (maxSize > 0 && size > maxSize)
        size = maxSize;
    return std::max(size, minSize);
}

void TSizeConstraints::Change(int& limit, int value)
{
    if (value == limit)
        return;
    limit = value;
    ApplyToControl();
}

// Resetting the current bounds makes SetBounds run the new limits through ConstrainSize; it does
// nothing when they leave the size unchanged.
void TSizeConstraints::ApplyToControl()
{
    if (m_control)
        m_control->SetBounds(m_control->Left(), m_control->Top(), m_control->Width(), m_control->Height());
}

// GetKeyState is negative while a key is down; Alt comes from the message's key data rather than
// the key state.
TShiftState KeyDataToShiftState(LPARAM keyData)
{
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0)
        shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        shift.Include(ssCtrl);
    if ((keyData & KEYDATA_ALTDOWN) != 0)
        shift.Include(ssAlt);
    return shift;
}

// The MK_ flags carry Shift, Ctrl and the buttons but not Alt, so Alt is read from the key state.
TShiftState KeysToShiftState(WPARAM keys)
{
    TShiftState shift;
    if ((keys & MK_SHIFT) != 0)
        shift.Include(ssShift);
    if ((keys & MK_CONTROL) != 0)
        shift.Include(ssCtrl);
    if ((keys & MK_LBUTTON) != 0)
        shift.Include(ssLeft);
    if ((keys & MK_RBUTTON) != 0)
        shift.Include(ssRight);
    if ((keys & MK_MBUTTON) != 0)
        shift.Include(ssMiddle);
    if (GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

// "&&" is a literal ampersand and is skipped. The first single & decides, and a trailing & is
// never examined. Example: "Save &As" matches 'A' or 'a'; "&&Copy" matches nothing.
bool IsAccel(WORD key, const std::string& caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(caption[i + 1])) == std::toupper(key & 0xFF);
    }
    return false;
}

// Climbs to the topmost parent; the result is null when that parent is not a form.
TCustomForm* GetParentForm(const TControl* control)
{
    const TControl* top = control;
    while (top && top->Parent())
        top = top->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

TCustomForm* ValidParentForm(const TControl* control)
{
    TCustomForm* form = GetParentForm(control);
    if (!form)
        throw EInvalidOperation(Format("Control '%s' has no parent form", {control->Name()}));
    return form;
}

// ---- TControl ----------------------------------------------------------------------------------

TControlLife::TControlLife(const TControl& control) : m_token(control.m_life) {}

// Freeing waits for the thread's next CM_RELEASE, so the control may release itself from inside
// its own handler.
void TControl::Release() { TReleaseQueue::OfThisThread().Add(*this); }

TControl::TControl(TComponent* owner)
    : TComponent(owner), m_font(std::make_unique<TFont>()), m_constraints(std::make_unique<TSizeConstraints>(this))
{
    // Any change of the font, including one copied from the parent, reaches FontChanged.
    m_font->SetOnChange(TNotifyEvent(this, &TControl::FontChanged));
    m_windowProc = [this](TMessage& message) { WndProc(message); };
}

TControl::~TControl()
{
    if (CaptureControl() == this)
        CaptureControl() = nullptr;
    if (MouseControl() == this)
        MouseControl() = nullptr;
    detail::ForgetDrag(this);
    SetParent(nullptr);
}

// m_parent is not assigned here; the parent's RemoveControl and InsertControl are called instead.
// Making the control its own parent throws.
void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    if (parent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (m_parent)
        m_parent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return m_parent; }

// A parent that is not a TWinControl is ignored.
void TControl::SetParentComponent(TComponent* parent)
{
    if (auto* control = dynamic_cast<TWinControl*>(parent))
        SetParent(control);
}

void TControl::ConstrainSize(int& width, int& height) const
{
    width = m_constraints->ConstrainWidth(width);
    height = m_constraints->ConstrainHeight(height);
}

// The size is constrained first. An unchanged result does nothing; otherwise both the old and the
// new rectangles are invalidated, so the parent repaints where the control was and where it now
// is.
void TControl::SetBounds(int left, int top, int width, int height)
{
    ConstrainSize(width, height);
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    InvalidateControl(m_visible, false);
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    InvalidateControl(m_visible, false);
    RequestAlign();
}

TRect TControl::ClientRect() const { return Rect(0, 0, m_width, m_height); }

int TControl::ClientWidth() const
{
    const TRect rect = ClientRect();
    return rect.right - rect.left;
}

int TControl::ClientHeight() const
{
    const TRect rect = ClientRect();
    return rect.bottom - rect.top;
}

// Keeps the frame between outer and client width. Example: Width 100 with client 96 asked for 200
// gives SetWidth(204).
void TControl::SetClientWidth(int width) { SetWidth(m_width - ClientWidth() + width); }

void TControl::SetClientHeight(int height) { SetHeight(m_height - ClientHeight() + height); }

// Sums Left and Top up the parent chain; a control without a parent uses its own position as the
// origin.
TPoint TControl::ClientOrigin() const
{
    if (!m_parent)
        return Point(m_left, m_top);
    const TPoint origin = m_parent->ClientOrigin();
    return Point(origin.x + m_left, origin.y + m_top);
}

TPoint TControl::ClientToScreen(TPoint point) const
{
    const TPoint origin = ClientOrigin();
    return Point(point.x + origin.x, point.y + origin.y);
}

TPoint TControl::ScreenToClient(TPoint point) const
{
    const TPoint origin = ClientOrigin();
    return Point(point.x - origin.x, point.y - origin.y);
}

void TControl::SetAlign(TAlign align)
{
    if (align == m_align)
        return;
    m_align = align;
    RequestAlign();
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // Invalidated while still visible, so the area it leaves gets repainted; on showing, the
    // CM_VISIBLECHANGED handler invalidates instead.
    if (!visible)
        InvalidateControl(true, false);
    m_visible = visible;
    Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
    RequestAlign();
    NotifyDockSite(CM_VISIBLECHANGED);
}

bool TControl::Showing() const { return m_visible && m_parent && m_parent->Showing(); }

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Perform(CM_ENABLEDCHANGED);
}

// Setting a colour directly stops following the parent; CM_PARENTCOLORCHANGED sets the flag back
// after it applies the parent's colour.
void TControl::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_parentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool parentColor)
{
    if (parentColor == m_parentColor)
        return;
    m_parentColor = parentColor;
    // During loading this waits for Loaded, which sends the message once the parent is known.
    if (parentColor && m_parent && !IsLoading())
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode mode)
{
    m_biDiMode = mode;
    m_parentBiDiMode = false;
}

void TControl::SetParentBiDiMode(bool parentBiDiMode)
{
    m_parentBiDiMode = parentBiDiMode;
    if (parentBiDiMode && m_parent)
        m_biDiMode = m_parent->BiDiMode();
}

void TControl::SetParentFont(bool parentFont)
{
    if (parentFont == m_parentFont)
        return;
    m_parentFont = parentFont;
    if (parentFont && m_parent && !IsLoading())
        Perform(CM_PARENTFONTCHANGED);
}

// Clears ParentFont for every font change; CM_PARENTFONTCHANGED sets it back after copying the
// parent's font.
void TControl::FontChanged(TObject*)
{
    m_parentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetText(const std::string& text)
{
    if (GetText() == text)
        return;
    StoreText(text);
    Perform(CM_TEXTCHANGED);
    NotifyDockSite(CM_TEXTCHANGED);
}

void TControl::SetShowHint(bool showHint)
{
    // Cleared even when the value is unchanged, so an explicit setting always stops following the
    // parent.
    m_parentShowHint = false;
    if (showHint == m_showHint)
        return;
    m_showHint = showHint;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool parentShowHint)
{
    if (parentShowHint == m_parentShowHint)
        return;
    m_parentShowHint = parentShowHint;
    if (parentShowHint && m_parent && !IsLoading())
        Perform(CM_PARENTSHOWHINTCHANGED);
}

// Free notification lets Notification clear the pointer when the menu is freed first.
void TControl::SetPopupMenu(TPopupMenu* menu)
{
    if (m_popupMenu)
        m_popupMenu->RemoveFreeNotification(this);
    m_popupMenu = menu;
    if (m_popupMenu)
        m_popupMenu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_popupMenu)
        m_popupMenu = nullptr;
}

// Applies the parent's colour, font and hint setting that were held back while loading.
void TControl::Loaded()
{
    TComponent::Loaded();
    if (!m_parent)
        return;
    if (m_parentColor)
        Perform(CM_PARENTCOLORCHANGED);
    if (m_parentFont)
        Perform(CM_PARENTFONTCHANGED);
    if (m_parentShowHint)
        Perform(CM_PARENTSHOWHINTCHANGED);
}

// The second parameter is unused. The control's bounds are invalidated in the parent's window with
// the background erased; nothing happens before the parent has a handle.
void TControl::InvalidateControl(bool isVisible, bool)
{
    if (!isVisible || !m_parent || !m_parent->HandleAllocated())
        return;
    const TRect rect = BoundsRect();
    (void)InvalidateRect(m_parent->Handle(), &rect, TRUE);
}

void TControl::Invalidate() { InvalidateControl(m_visible, m_controlStyle.Contains(csOpaque)); }

void TControl::Repaint()
{
    if (!m_visible || !m_parent || !m_parent->HandleAllocated())
        return;
    Invalidate();
    m_parent->Update();
}

void TControl::Update()
{
    if (m_parent)
        m_parent->Update();
}

// The last sibling in m_controls is the front one.
void TControl::BringToFront()
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_controls;
    std::erase(siblings, this);
    siblings.push_back(this);
    PlaceInZOrder();
    Invalidate();
}

void TControl::RequestAlign()
{
    if (m_parent)
        m_parent->AlignControls(this);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    // Calls a copy, so a handler that replaces m_windowProc does not destroy the function object
    // that is running.
    const TWndMethod method = m_windowProc;
    method(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message)
{
    // Mouse tracking may free the control, and then the message goes no further.
    if (message.Msg == WM_MOUSEMOVE && m_parent && !Outlives([this] { detail::TrackMouseControl(this); }))
        return;
    if (StartsAutoDrag(message))
        return;
    Dispatch(message);
}

// A left press on a control whose DragMode is dmAutomatic starts dragging it, and is nothing else.
// A drag to drop begins at the press; a dock drag once the mouse has moved the threshold, so that
// a click on a dockable control (or on a dock site's caption bar) leaves it where it is.
bool TControl::StartsAutoDrag(const TMessage& message)
{
    if ((message.Msg != WM_LBUTTONDOWN && message.Msg != WM_LBUTTONDBLCLK) || m_dragMode != dmAutomatic)
        return false;
    // A dock drag is not immediate, so it waits for the threshold.
    BeginDrag(m_dragKind != dkDock);
    return true;
}

void TControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_PARENTCOLORCHANGED:
        if (m_parentColor && m_parent) {
            SetColor(m_parent->Color());
            // SetColor cleared the flag, so it is set again to keep following the parent.
            m_parentColor = true;
        }
        return;
    case CM_PARENTFONTCHANGED:
        if (m_parentFont && m_parent) {
            m_font->Assign(m_parent->Font());
            m_parentFont = true;
        }
        return;
    case CM_PARENTSHOWHINTCHANGED:
        if (m_parentShowHint && m_parent) {
            SetShowHint(m_parent->ShowHint());
            m_parentShowHint = true;
        }
        return;
    case WM_CONTEXTMENU:
        ContextMenu(message);
        return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
        Invalidate();
        return;
    case CM_VISIBLECHANGED:
        if (m_visible)
            Invalidate();
        return;
    case WM_CANCELMODE:
    case CM_CANCELMODE:
        // Releases the system capture only when this control holds it, and always forgets a
        // pending press and click.
        if (CaptureControl() == this) {
            CaptureControl() = nullptr;
            (void)ReleaseCapture();
        }
        m_controlState.Exclude(csLButtonDown).Exclude(csClicked);
        return;
    default:
        break;
    }
    if (message.Msg == WM_MOUSEMOVE || IsMouseButtonMessage(message.Msg)) {
        DispatchMouse(message);
        return;
    }
    DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage& message)
{
    // WParam is the buffer size including the null. Example: a buffer of 4 with text "Hello"
    // receives "Hel", and the result is 3.
    if (message.Msg == WM_GETTEXT && message.LParam != 0 && message.WParam > 0) {
        const std::string text = GetText();
        const std::size_t count = std::min<std::size_t>(text.size(), message.WParam - 1);
        text.copy(reinterpret_cast<char*>(message.LParam), count);
        reinterpret_cast<char*>(message.LParam)[count] = '\0';
        message.Result = static_cast<LRESULT>(count);
    } else if (message.Msg == WM_GETTEXTLENGTH) {
        message.Result = static_cast<LRESULT>(GetText().size());
    } else if (message.Msg == WM_SETTEXT) {
        StoreText(message.LParam ? reinterpret_cast<const char*>(message.LParam) : "");
        message.Result = 1;
    }
}

void TControl::DispatchMouse(TMessage& message)
{
    // DefaultHandler runs only when the control survived its mouse handlers.
    if (Outlives([&] { FireMouseEvents(message); }))
        DefaultHandler(message);
}

void TControl::FireMouseEvents(TMessage& message)
{
    const POINT point = MessagePoint(message);
    const TShiftState shift = KeysToShiftState(message.WParam);
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, point.x, point.y);
        break;
    case WM_LBUTTONDOWN:
        HandleButtonDown(message, mbLeft);
        break;
    case WM_RBUTTONDOWN:
        HandleButtonDown(message, mbRight);
        break;
    case WM_MBUTTONDOWN:
        HandleButtonDown(message, mbMiddle);
        break;
    case WM_LBUTTONDBLCLK:
        // Without csDoubleClicks, a double-click counts as a plain press; otherwise DblClick runs,
        // then MouseDown with ssDouble when the control is still there.
        if (!m_controlStyle.Contains(csDoubleClicks))
            HandleButtonDown(message, mbLeft);
        else if (Outlives([this] { DblClick(); }))
            MouseDown(mbLeft, shift + TShiftState{ssDouble}, point.x, point.y);
        break;
    case WM_RBUTTONDBLCLK:
        MouseDown(mbRight, shift + TShiftState{ssDouble}, point.x, point.y);
        break;
    case WM_MBUTTONDBLCLK:
        MouseDown(mbMiddle, shift + TShiftState{ssDouble}, point.x, point.y);
        break;
    case WM_LBUTTONUP:
        HandleButtonUp(message, mbLeft);
        break;
    case WM_RBUTTONUP:
        HandleButtonUp(message, mbRight);
        break;
    case WM_MBUTTONUP:
        HandleButtonUp(message, mbMiddle);
        break;
    default:
        break;
    }
}

// A left press sets capture and the click state and offers the point to the dock grabber of a
// windowed control, before MouseDown runs.
void TControl::HandleButtonDown(TMessage& message, TMouseButton button)
{
    const POINT point = MessagePoint(message);
    if (button == mbLeft) {
        if (m_controlStyle.Contains(csCaptureMouse))
            detail::SetMouseCapture(this, true);
        if (m_controlStyle.Contains(csClickEvents))
            m_controlState.Include(csClicked);
        m_controlState.Include(csLButtonDown);
        if (auto* site = dynamic_cast<TWinControl*>(this))
            detail::PressDockGrabber(*site, point);
    }
    MouseDown(button, KeysToShiftState(message.WParam), point.x, point.y);
}

void TControl::HandleButtonUp(TMessage& message, TMouseButton button)
{
    const POINT point = MessagePoint(message);
    if (button == mbLeft) {
        if (m_controlStyle.Contains(csCaptureMouse))
            detail::SetMouseCapture(this, false);
        m_controlState.Exclude(csLButtonDown);
        // Click fires only when the press began here with csClickEvents and the release lies
        // inside the client area; if Click frees the control, nothing else runs.
        if (m_controlState.Contains(csClicked)) {
            m_controlState.Exclude(csClicked);
            const TRect client = ClientRect();
            if (PtInRect(&client, point) && !Outlives([this] { Click(); }))
                return;
        }
    }
    if (!Outlives([&] { MouseUp(button, KeysToShiftState(message.WParam), point.x, point.y); }))
        return;
    // This window system's default procedure sends no WM_CONTEXTMENU; the control asks itself.
    if (button == mbRight) {
        const TPoint screen = ClientToScreen(point);
        // Coordinates are packed as 16 bits; ContextMenu reads them back as signed shorts, so
        // negative screen positions survive.
        Perform(WM_CONTEXTMENU, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    }
}

// A nonzero Result means someone already handled it. The point (-1, -1) marks the keyboard.
// OnContextPopup comes first, then an auto-popup menu, and otherwise the parent is asked.
void TControl::ContextMenu(TMessage& message)
{
    if (message.Result != 0)
        return;
    TPoint screen{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
    const bool fromKeyboard = screen.x == -1 && screen.y == -1;
    const TPoint client = fromKeyboard ? screen : ScreenToClient(screen);
    const TRect area = ClientRect();
    if (fromKeyboard || PtInRect(&area, client)) {
        bool handled = false;
        if (!Outlives([&] { m_onContextPopup(this, client, handled); })) {
            message.Result = 1;
            return;
        }
        if (handled) {
            message.Result = 1;
            return;
        }
        if (m_popupMenu && m_popupMenu->AutoPopup()) {
            if (fromKeyboard)
                screen = ClientToScreen(TPoint{0, 0});
            m_popupMenu->SetPopupComponent(this);
            m_popupMenu->Popup(screen.x, screen.y);
            message.Result = 1;
            return;
        }
    }
    if (m_parent)
        message.Result = m_parent->Perform(WM_CONTEXTMENU, message.WParam, message.LParam);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    m_onMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { m_onMouseMove(this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { m_onMouseUp(this, button, shift, x, y); }

void TControl::Click() { m_onClick(this); }

void TControl::DblClick() { m_onDblClick(this); }

// Undocks from the old site, then docks into the new one or leaves every parent. ClientUndocked is
// sent only when the site actually changed.
void TControl::ManualDock(TWinControl* site, TPoint dropPoint)
{
    TWinControl* oldSite = m_hostDockSite;
    if (oldSite)
        oldSite->UndockClient(*this);
    m_hostDockSite = site;
    if (site)
        site->DockDrop(*this, dropPoint);
    else
        SetParent(nullptr);
    if (oldSite && oldSite != site)
        oldSite->ClientUndocked(*this);
}

void TControl::BeginDrag(bool immediate, int threshold) { detail::BeginDrag(*this, immediate, threshold); }

void TControl::EndDrag(bool drop)
{
    if (Dragging())
        detail::EndDrag(drop);
}

bool TControl::Dragging() const { return detail::DragSource() == this; }

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept)
{
    // Without OnDragOver the drop is refused; with one, the handler has the final say.
    accept = m_onDragOver.Assigned();
    if (accept)
        m_onDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) { m_onDragDrop(this, source, x, y); }

void TControl::DoStartDrag(TObject*& dragObject)
{
    if (m_dragKind == dkDock)
        m_onStartDock(this, dragObject);
    else
        m_onStartDrag(this, dragObject);
}

void TControl::DoEndDrag(TObject* target, int x, int y)
{
    if (m_dragKind == dkDock)
        m_onEndDock(this, target, x, y);
    else
        m_onEndDrag(this, target, x, y);
}

// A docked control tells its site what a tab or caption showing it must follow.
void TControl::NotifyDockSite(UINT change)
{
    // WParam carries the control and LParam the kind of change, such as visibility or text.
    if (m_hostDockSite)
        m_hostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), static_cast<LPARAM>(change));
}
