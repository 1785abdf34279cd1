/*
 * Draws up-down controls from the skin. UpDownHalfState turns the enabled flag, whether the cursor
 * is on a half, and the hook's mouse bits into a picture column. DrawSkinUpDownHalf draws one half
 * from the UpDown.Horz or UpDown.Vert picture, or, without it, as a filled rectangle with an
 * arrow. TSkinUpDown keeps m_mouseState and m_hotHalf current from button and mouse messages and
 * repaints on each change. PaintSkin draws both halves into a 24-bit bitmap and copies it to the
 * window.
 */
#include "libs/skin/controls/SkinUpDown.h"

#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/controls/UpDown.h"
#include "platform/winapi/gdi/GdiOwners.h"

namespace {

// An edit's spin buddy keeps this far inside the edit's window rectangle.
constexpr int BuddyInset = 3;

} // namespace

// The checks run in priority order: disabled outranks everything, a half away from the cursor is
// normal, and pressed outranks hot.
TUpDownHalfState UpDownHalfState(bool enabled, bool underCursor, int mouseState)
{
    if (!enabled)
        return udsDisabled;
    if (!underCursor)
        return udsNormal;
    if (mouseState & TSkinHook::MousePressed)
        return udsPressed;
    return (mouseState & TSkinHook::MouseHot) ? udsHot : udsNormal;
}

void DrawSkinUpDownHalf(HDC dc, const RECT& half, TSkinData& data, bool horizontal, int direction,
                        TUpDownHalfState state)
{
    TDataSkinBorder* element = data.Elements().BorderElement(horizontal ? "UpDown.Horz" : "UpDown.Vert");
    if (element && !element->Image.Empty()) {
        // The four states 1 to 4 fill one group per direction: up (0) uses frames 1 to 4 and down
        // (1) uses 5 to 8, so down and hot gives 4 * 1 + 4 = 8.
        const int frame = 4 * direction + state;
        DrawElementFrame(dc, half, element->Image, true, element->Frame, frame);
        // A skin glyph is laid centred over the same frame index on top of the face.
        if (!element->Glyph.Empty())
            DrawElementFrameCentred(dc, half, element->Glyph, true, element->Frame, frame);
        return;
    }
    const TSkinColours& colours = data.Elements().Colours();
    const GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, ColorToRGB(colours.ButtonDkShadow)));
    // In the plain drawing, hot and pressed look alike, both filled with the shadow colour.
    const bool down = state == udsPressed || state == udsHot;
    const GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(down ? colours.ButtonShadow : colours.ButtonFace)));
    const SelectionGuard penSelected(dc, pen.Get());
    const SelectionGuard brushSelected(dc, brush.Get());
    (void)Rectangle(dc, half.left, half.top, half.right, half.bottom);
    // The arrow: centred across; left and right arrows centred, up and down 2 pixels higher.
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Pen()->SetColor(colours.ButtonText);
    const int x = (half.left + half.right) / 2;
    const int y = (half.top + half.bottom) / 2;
    // The arrow kind follows direction: 0 and 1 when vertical, 2 and 3 when horizontal.
    const int kind = horizontal ? 2 + direction : direction;
    DrawArrowGlyph(canvas, x, horizontal ? y : y - 2, kind);
    // The DC belongs to the caller; it is detached before the canvas goes away.
    canvas.SetHandle(nullptr);
}

bool TSkinUpDown::BeforeMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        HandlePaint(message);
        return false;
    case WM_ERASEBKGND:
        // Only a bare window without a control is whitened here. In both cases the erase is
        // reported done, so the default erase cannot flicker under the buffered paint.
        if (!m_control) {
            RECT client{};
            (void)GetClientRect(m_handle, &client);
            FillRectColor(reinterpret_cast<HDC>(message.WParam), client, clWhite);
        }
        message.Result = 1;
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The control handles the press first, and only then is the pressed look drawn.
        CallOldProc(message);
        m_mouseState |= MousePressed;
        DrawWindow(nullptr);
        return false;
    case WM_LBUTTONUP:
        // The pressed bit is cleared before the control handles the release, so any painting it
        // causes shows the half released.
        m_mouseState &= ~MousePressed;
        CallOldProc(message);
        DrawWindow(nullptr);
        return false;
    default:
        return TSkinHook::BeforeMessage(message);
    }
}

void TSkinUpDown::AfterMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        // Hover shows on the half under the cursor, so moving between halves repaints too.
        if (const int half = HalfUnderCursor(); !(m_mouseState & MouseHot) || half != m_hotHalf) {
            m_mouseState |= MouseHot;
            m_hotHalf = half;
            DrawWindow(nullptr);
        }
        // Asked on every move, so that a WM_MOUSELEAVE follows when the cursor leaves.
        TrackMouseLeave(m_handle);
        break;
    case WM_MOUSELEAVE:
        m_mouseState &= ~MouseHot;
        // With -1, the next move into either half counts as a change and repaints.
        m_hotHalf = -1;
        DrawWindow(nullptr);
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

// SetHorizontal overrides the style; the style alone can also make the control horizontal.
bool TSkinUpDown::Horizontal() const { return m_horizontal || (GetWindowLongA(m_handle, GWL_STYLE) & UDS_HORZ) != 0; }

int TSkinUpDown::HalfUnderCursor() const
{
    POINT cursor{};
    RECT client{};
    // A failed call or a cursor outside the client area both give -1.
    if (!GetCursorPos(&cursor) || !ScreenToClient(m_handle, &cursor) || !GetClientRect(m_handle, &client) ||
        !PtInRect(&client, cursor))
        return -1;
    // Split at the client's middle: with a width of 30, x = 15 falls in half 1.
    if (Horizontal())
        return cursor.x < client.right / 2 ? 0 : 1;
    return cursor.y < client.bottom / 2 ? 0 : 1;
}

void TSkinUpDown::PaintSkin(HDC dc, const RECT& rect)
{
    RECT area = rect;
    if (m_editBuddy) {
        RECT client{};
        (void)GetClientRect(m_handle, &client);
        FillRectColor(dc, client, clWhite);
        RECT own{};
        RECT parent{};
        (void)GetWindowRect(m_handle, &own);
        (void)GetWindowRect(GetParent(m_handle), &parent);
        // Only the top, bottom and right sides are pulled in. With the up-down 1 pixel below the
        // edit's top, area.top moves down 2 to keep 3 pixels inside.
        if (own.top - parent.top < BuddyInset)
            area.top += BuddyInset - (own.top - parent.top);
        if (parent.bottom - own.bottom < BuddyInset)
            area.bottom -= BuddyInset - (parent.bottom - own.bottom);
        if (parent.right - own.right < BuddyInset)
            area.right -= BuddyInset - (parent.right - own.right);
    }
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The insets can leave no area at all; nothing is drawn then.
    if (width <= 0 || height <= 0)
        return;
    TBitmap buffer;
    buffer.SetPixelFormat(pf24bit);
    buffer.SetSize(width, height);
    const HDC work = buffer.Canvas()->Handle();
    FillRectColor(work, RECT{0, 0, width, height}, m_data->Elements().Colours().ButtonFace);
    ReadWindowState();
    const int underCursor = HalfUnderCursor();
    const bool horizontal = Horizontal();
    // With an odd size the extra pixel goes to the second half: a width of 15 gives 0..7 and
    // 7..15.
    const RECT first = horizontal ? RECT{0, 0, width / 2, height} : RECT{0, 0, width, height / 2};
    const RECT second = horizontal ? RECT{width / 2, 0, width, height} : RECT{0, height / 2, width, height};
    DrawSkinUpDownHalf(work, first, *m_data, horizontal, 0, UpDownHalfState(m_enabled, underCursor == 0, m_mouseState));
    DrawSkinUpDownHalf(work, second, *m_data, horizontal, 1,
                       UpDownHalfState(m_enabled, underCursor == 1, m_mouseState));
    (void)BitBlt(dc, area.left, area.top, width, height, work, 0, 0, SRCCOPY);
}
