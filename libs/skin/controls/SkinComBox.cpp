/*
 * Combo boxes are painted from the skin's ComboButton element, in one of four ways chosen in
 * PaintSkin. A simple combo gets only a bordered edit and a face fill, style 1 gets a flat frame
 * with the button strip, and style 2 gets one whole-box picture. Other styles get a sunk edge with
 * a separate button and glyph. The combo follows its inner windows: TEditHook hooks the edit so
 * its paints and clicks reach the combo, and the list gets a scroll-bar skinner. Painting records
 * m_buttonRect, which WM_MOUSEMOVE then uses so that hot holds only while the pointer is over the
 * button.
 */
#include "libs/skin/controls/SkinComBox.h"

#include "libs/skin/controls/SkinEdit.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/winapi/controls/ComboBox.h"
#include "platform/winapi/gdi/GdiOwners.h"

namespace {

TSkinMargins MarginsOf(const TDataSkinObject& element)
{
    return TSkinMargins{element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight};
}

bool ReadComboInfo(HWND combo, COMBOBOXINFO& info)
{
    // cbSize must be set before GetComboBoxInfo accepts the structure. The structure is zeroed
    // first so a failed call leaves no stale handles in it.
    info = COMBOBOXINFO{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(combo, &info) != FALSE;
}

// The low two style bits name the kind of combo.
constexpr LONG ComboStyleMask = 3;

} // namespace

int ComboFrameIndex(bool enabled, bool focused, int mouseState, bool flat)
{
    const bool pressed = (mouseState & TSkinHook::MousePressed) != 0;
    const bool hot = (mouseState & TSkinHook::MouseHot) != 0;
    // Disabled gives frame 3, except that a flat combo still shows its pressed or hot frames while
    // pressed, focused or hot: flat, disabled and hot gives 4.
    if (!enabled && (!flat || !(pressed || focused || hot)))
        return 3;
    if (pressed)
        return 2;
    return focused || hot ? 4 : 1;
}

namespace {

// The whole-box picture a combo wears (its mirror for a button at the left), or null when the skin
// draws combos in parts.
TDataSkinObject* ComboPicture(TSkinElements& elements, bool buttonAtLeft)
{
    TDataSkinBorder* combo = elements.BorderElement("ComboButton");
    // Only a Style 2 border with an image counts. A button at the left takes the SunkEdge element
    // instead, which may itself be null.
    if (!combo || combo->Style != 2 || combo->Image.Empty())
        return nullptr;
    return buttonAtLeft ? elements.Element("SunkEdge") : combo;
}

} // namespace

namespace {

// The disabled frame of `picture` at `at`, drawn only within `clip` and outside the box's inside.
void DrawDisabledEdgePart(HDC dc, const RECT& box, const RECT& clip, const RECT& at, TDataSkinObject& picture)
{
    // The drawing is clipped to `clip` with the box's interior, 2 pixels in, cut out, so only the
    // edge ring within `clip` is painted, always in frame 3.
    const SavedDC saved(dc);
    (void)IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    (void)ExcludeClipRect(dc, box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
    DrawSkinElement(dc, at, picture.Frame, ComboFrameIndex(false, false, 0, false), picture);
}

} // namespace

bool PaintDisabledComboEdge(HDC dc, const RECT& rect, HWND window, TSkinElements& elements)
{
    // Returns false and draws nothing when the skin has no whole-box combo picture.
    TDataSkinObject* picture = ComboPicture(elements, (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0);
    if (!picture)
        return false;
    DrawDisabledEdgePart(dc, rect, rect, rect, *picture);
    return true;
}

bool PaintDisabledBoxEdge(HDC dc, const RECT& rect, TSkinElements& elements)
{
    TDataSkinObject* combo = ComboPicture(elements, false);
    if (!combo)
        return false;
    // The first pass draws the picture wider by its button's width, so the button part lands past
    // the right edge and is clipped off, covering all but the last 2 columns. The second pass
    // fills those columns from the picture at the box's own size. With rect 0..100, RightWidth 20
    // and LeftWidth 3, the first pass is drawn at 0..117 and clipped to 0..98, and the second at
    // 0..100 clipped to 98..100.
    const int button = combo->RightWidth - combo->LeftWidth;
    DrawDisabledEdgePart(dc, rect, RECT{rect.left, rect.top, rect.right - 2, rect.bottom},
                         RECT{rect.left, rect.top, rect.right + button, rect.bottom}, *combo);
    DrawDisabledEdgePart(dc, rect, RECT{rect.right - 2, rect.top, rect.right, rect.bottom}, rect, *combo);
    return true;
}

// The combo's inner edit, hooked so that its clicks and paints reach the combo's picture.
class TSkinComBox::TEditHook : public TSkinHook {
public:
    explicit TEditHook(TSkinComBox& combo) : m_combo(combo) {}

protected:
    void AfterMessage(TMessage& message) override
    {
        TSkinHook::AfterMessage(message);
        m_combo.EditMessage(message.Msg);
    }

private:
    TSkinComBox& m_combo;
};

TSkinComBox::TSkinComBox() = default;

TSkinComBox::~TSkinComBox() { ReleaseInnerWindows(); }

void TSkinComBox::ControlAttached()
{
    m_style = GetWindowLongA(m_handle, GWL_STYLE);
    FollowInnerWindows();
}

void TSkinComBox::AttachWindow(TWinSkinForm& form, HWND window)
{
    TSkinHook::AttachWindow(form, window);
    m_style = GetWindowLongA(window, GWL_STYLE);
    // Only the drop-down kinds get an edit hook; a simple combo's edit is never hooked.
    if (DropDownStyle())
        HookEditWindow();
}

void TSkinComBox::Detach()
{
    TSkinHook::Detach();
    ReleaseInnerWindows();
}

void TSkinComBox::ReleaseInnerWindows()
{
    if (m_listSkinner && !m_listSkinner->IsDead())
        m_listSkinner->Detach();
    m_listSkinner.reset();
    m_editHook.reset();
    // The handles are cleared so the next FollowInnerWindows treats any inner windows as new.
    m_listWindow = nullptr;
    m_editWindow = nullptr;
}

bool TSkinComBox::DropDownStyle() const { return (m_style & ComboStyleMask) != CBS_SIMPLE; }

void TSkinComBox::FollowInnerWindows()
{
    if (!m_control || !m_handle)
        return;
    COMBOBOXINFO info{};
    const bool known = ReadComboInfo(m_handle, info);
    if (DropDownStyle()) {
        // The edit is taken to be the combo's first child; a child different from the remembered
        // handle is hooked afresh.
        if (GetTopWindow(m_handle) != m_editWindow)
            HookEditWindow();
        // CBS_DROPDOWN has the value 2, a bit that CBS_DROPDOWNLIST (3) also carries, so both
        // drop-down kinds get their list skinned when its handle changes.
        if (known && (m_style & CBS_DROPDOWN) && info.hwndList != m_listWindow)
            SkinList(info.hwndList);
        return;
    }
    if (known && info.hwndList != m_listWindow)
        SkinList(info.hwndList);
}

void TSkinComBox::SkinList(HWND list)
{
    if (m_listSkinner && !m_listSkinner->IsDead())
        m_listSkinner->Detach();
    m_listSkinner.reset();
    m_listWindow = list;
    // The handle is remembered even when no skinner follows, so a list without one is not retried
    // on every paint.
    if (!m_listWindow)
        return;
    // A simple combo's list is skinned only when it is a child window and not a pop-up; drop-down
    // lists always get the combo scroll-bar skinner.
    const bool childList = !IsPopupWindow(m_listWindow) && (GetWindowLongA(m_listWindow, GWL_STYLE) & WS_CHILD);
    std::unique_ptr<TSkinControl> skinner;
    if (DropDownStyle())
        skinner = CreateSkinner("TComboxScrollBar");
    else if (childList)
        skinner = CreateSkinner("TSkinScrollbarH");
    if (!skinner)
        return;
    skinner->AttachWindow(*m_form, m_listWindow);
    m_listSkinner = std::move(skinner);
}

void TSkinComBox::HookEditWindow()
{
    // The old hook goes before the new window is read, so at most one edit hook exists at a time.
    m_editHook.reset();
    m_editWindow = GetTopWindow(m_handle);
    if (!m_editWindow)
        return;
    m_editHook = std::make_unique<TEditHook>(*this);
    m_editHook->AttachWindow(*m_form, m_editWindow);
}

void TSkinComBox::EditMessage(UINT msg)
{
    // The edit paints over the combo's picture, so each edit paint redraws the whole combo; the
    // edit's button messages set or clear the pressed state.
    if (msg == WM_PAINT)
        DrawWindow(nullptr);
    else
        FollowPress(msg);
}

void TSkinComBox::FollowPress(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_mouseState |= MousePressed;
        break;
    case WM_LBUTTONUP:
        m_mouseState &= ~MousePressed;
        break;
    default:
        return;
    }
    Repaint();
}

void TSkinComBox::AfterMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        break;
    case WM_MOUSEMOVE: {
        ReadWindowState();
        const POINT at{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
        // Hot flips only when the pointer crosses m_buttonRect: moving from the edit area onto the
        // button sets it, and moving back clears it, each with one repaint.
        const bool over = PtInRect(&m_buttonRect, at) != FALSE;
        if (m_enabled && over != ((m_mouseState & MouseHot) != 0)) {
            m_mouseState ^= MouseHot;
            Repaint();
        }
        if (over)
            TrackMouseLeave(m_handle);
        break;
    }
    case WM_DRAWITEM:
    case WM_NCPAINT:
        Repaint();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        FollowPress(message.Msg);
        break;
    case CN_COMMAND:
        // The dropped list took the mouse: its release never reaches the combo.
        if (HIWORD(message.WParam) == CBN_CLOSEUP) {
            m_mouseState &= ~MousePressed;
            Repaint();
        }
        break;
    case WM_CTLCOLORSELECTION:
        // Asked by the inner edit, whose parent the combo is.
        if (reinterpret_cast<HWND>(message.LParam) == m_editWindow)
            message.Result =
                AnswerSelectionColours(reinterpret_cast<HDC>(message.WParam), m_data->Elements().Colours());
        break;
    case CN_CTLCOLORSELECTION:
        // Asked by a drop-down list for its focused field, through the form.
        message.Result = AnswerSelectionColours(reinterpret_cast<HDC>(message.WParam), m_data->Elements().Colours());
        break;
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
        // Leaving clears only hot; a press stays until the button is released or the list closes.
        if (m_mouseState & MouseHot) {
            m_mouseState &= ~MouseHot;
            Repaint();
        }
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

bool TSkinComBox::LeftButton() const { return (m_exStyle & WS_EX_LEFTSCROLLBAR) != 0; }

void TSkinComBox::PaintSkin(HDC dc, const RECT& rect)
{
    m_style = GetWindowLongA(m_handle, GWL_STYLE);
    if (!DropDownStyle()) {
        PaintSimpleEdge(dc, rect);
        return;
    }
    TDataSkinBorder* button = m_data->Elements().BorderElement("ComboButton");
    if (!button || button->Image.Empty())
        return;
    m_style = GetWindowLongA(m_handle, GWL_STYLE);
    m_exStyle = GetWindowLongA(m_handle, GWL_EXSTYLE);
    FollowInnerWindows();
    // The button rect comes from the system first, and the flat and classic painting then
    // overwrite it with their own geometry. An invisible button draws nothing.
    if (COMBOBOXINFO info{}; ReadComboInfo(m_handle, info)) {
        m_buttonRect = info.rcButton;
        if (info.stateButton & STATE_SYSTEM_INVISIBLE)
            return;
    }
    if (button->Style == 1) {
        PaintFlat(dc, rect);
        return;
    }
    ReadWindowState();
    const int frame = ComboFrameIndex(m_enabled, m_focused, m_mouseState, false);
    if (button->Style == 2) {
        TDataSkinObject* picture = LeftButton() ? m_data->Elements().Element("SunkEdge") : button;
        if (picture)
            DrawElement(dc, rect, picture->Image, false, picture->Tile == 1, true, picture->Frame, frame,
                        MarginsOf(*picture));
        return;
    }
    PaintClassic(dc, rect, frame);
}

// A simple combo has no button: its edit's edge takes the skin's border, as its list does, and
// the room below the edit (down to the list, or all of it while the list is hidden) the skin's face.
void TSkinComBox::PaintSimpleEdge(HDC dc, const RECT& rect)
{
    FollowInnerWindows();
    COMBOBOXINFO info{};
    if (!ReadComboInfo(m_handle, info))
        return;
    const auto& colours = m_data->Elements().Colours();
    FrameSkinBorder(dc, info.rcItem, colours.ButtonShadow, colours.ButtonFace);
    RECT list{};
    // GetWindowRect gives screen coordinates, which are mapped next into the combo's own. A hidden
    // list lets the face fill run to the bottom of rect.
    const bool listShown = IsWindowVisible(info.hwndList) && GetWindowRect(info.hwndList, &list);
    (void)MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&list), 2);
    FillRectColor(dc, RECT{rect.left, info.rcItem.bottom, rect.right, listShown ? list.top : rect.bottom},
                  colours.ButtonFace);
}

void TSkinComBox::PaintClassic(HDC dc, const RECT& rect, int frame)
{
    TSkinElements& elements = m_data->Elements();
    TDataSkinBorder& button = *elements.BorderElement("ComboButton");
    // The button is as wide as the system's horizontal scroll arrow plus 2. With SM_CXHSCROLL 17
    // and a 120-wide rect at the right, m_buttonRect is 101..120 and the glyph area 101..118.
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const SavedDC saved(dc);
    RECT glyphArea{};
    // Excluding the edit's interior leaves the sunk edge and the button column as the only parts
    // that can be painted.
    if (LeftButton()) {
        (void)ExcludeClipRect(dc, rect.left + arrow + 4, rect.top + 2, rect.right - 2, rect.bottom - 2);
        m_buttonRect = RECT{rect.left, rect.top, rect.left + arrow + 2, rect.bottom};
        glyphArea = RECT{2, rect.top, arrow + 2, rect.bottom};
    } else {
        (void)ExcludeClipRect(dc, rect.left + 2, rect.top + 2, rect.right - arrow - 4, rect.bottom - 2);
        m_buttonRect = RECT{rect.right - arrow - 2, rect.top, rect.right, rect.bottom};
        glyphArea = RECT{rect.right - arrow - 2, rect.top, rect.right - 2, rect.bottom};
    }
    if (TDataSkinObject* sunk = elements.Element("SunkEdge"))
        DrawSkinElement(dc, rect, sunk->Frame, frame, *sunk);
    BlitStripFrame(dc, m_buttonRect, button.Frame, frame, LeftButton() ? button.Glyph : button.Image);
    if (TDataSkinObject* extra = elements.Element("ExtraImages"); extra && !extra->Image.Empty())
        DrawElementFrameCentred(dc, glyphArea, extra->Image, true, extra->Frame, frame);
}

void TSkinComBox::PaintFlat(HDC dc, const RECT& rect)
{
    ReadWindowState();
    TDataSkinBorder& button = *m_data->Elements().BorderElement("ComboButton");
    const int frame = ComboFrameIndex(m_enabled, m_focused, m_mouseState, true);
    const int frameWidth = button.Image.Width() / std::max(button.Frame, 1);
    const int buttonWidth = GetSystemMetrics(SM_CYVTHUMB);
    // The DC's current brush draws the ring one pixel inside rect and fills the button strip; the
    // outermost ring of pixels is then framed in the skin's shadow colour.
    const auto brush = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
    RECT inner = rect;
    InflateRect(&inner, -1, -1);
    (void)FrameRect(dc, &inner, brush);
    InflateRect(&inner, -1, -1);
    const RECT strip = LeftButton() ? RECT{inner.left, inner.top, inner.left + buttonWidth, inner.bottom}
                                    : RECT{inner.right - buttonWidth, inner.top, inner.right, inner.bottom};
    (void)FillRect(dc, &strip, brush);
    const GdiObject<HBRUSH> shadow(CreateSolidBrush(ColorToRGB(m_data->Elements().Colours().ButtonShadow)));
    (void)FrameRect(dc, &rect, shadow.Get());
    // The hit and blit rect is one frame of the strip wide, and it is cut to the image's height
    // when the image is shorter than SM_CYVTHUMB.
    m_buttonRect = LeftButton() ? RECT{inner.left, inner.top, inner.left + frameWidth, inner.bottom}
                                : RECT{inner.right - frameWidth, inner.top, inner.right, inner.bottom};
    if (button.Image.Height() < buttonWidth)
        m_buttonRect.bottom = m_buttonRect.top + button.Image.Height();
    BlitStripFrame(dc, m_buttonRect, button.Frame, frame, button.Image);
}
