/*
 * Draws a group box as a rounded frame in the skin's shadow colour, with the caption set into its
 * top line. m_mode is 0 for a bare window and becomes 1 once a control object is attached. In mode
 * 1 BeforeMessage handles WM_PAINT itself and keeps it from the control. In mode 0 the window
 * paints first, and PaintSkin covers the system frame before drawing its own.
 */
#include "libs/skin/controls/SkinContainers.h"

#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"

bool TSkinGroupBox::BeforeMessage(TMessage& message)
{
    if (!TSkinHook::BeforeMessage(message))
        return false;
    if (m_mode != 0 && message.Msg == WM_PAINT) {
        HandlePaint(message);
        return false;
    }
    return true;
}

void TSkinGroupBox::PaintSkin(HDC dc, const RECT& rect)
{
    // The window text comes first; the control's Caption is used only when that text is empty.
    std::string text = WindowText(m_handle);
    if (text.empty() && m_control)
        text = m_control->Caption();
    if (m_control)
        FillFace(dc, rect);
    // The window's own font is used unless the control object has a font, which then also sets the
    // text colour.
    auto font = reinterpret_cast<HFONT>(SendMessageA(m_handle, WM_GETFONT, 0, 0));
    if (m_control && m_control->Font()) {
        font = m_control->Font()->Handle();
        (void)SetTextColor(dc, ColorToRGB(m_control->Font()->Color()));
    }
    const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SIZE zero{};
    (void)GetTextExtentPoint32A(dc, "0", 1, &zero);
    // The frame's top line runs through the middle of the caption's first line. A "0" 16 pixels
    // high puts it at y 7.
    const int y = static_cast<int>(zero.cy) / 2 - 1;
    const TSkinColours& colours = m_data->Elements().Colours();
    // For a bare window, two one-pixel rings in the face colour cover the system's frame lines
    // before the rounded frame is drawn.
    if (m_mode == 0) {
        RECT cover{0, y, rect.right, rect.bottom};
        (void)FrameRect(dc, &cover, m_data->Elements().ButtonFaceBrush());
        InflateRect(&cover, -1, -1);
        (void)FrameRect(dc, &cover, m_data->Elements().ButtonFaceBrush());
    }
    const HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(colours.ButtonShadow));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    (void)RoundRect(dc, 1, y, rect.right - 1, rect.bottom - 1, 5, 5);
    (void)SelectObject(dc, oldBrush);
    (void)SelectObject(dc, oldPen);
    (void)DeleteObject(pen);
    // The caption's background takes the face colour, where the text crosses the frame line.
    const COLORREF oldBack = SetBkColor(dc, ColorToRGB(colours.ButtonFace));
    // Right-aligned boxes set the caption 8 pixels in from the right with the BiDi flags; all
    // others set it 8 pixels in from the left.
    if (GetWindowLongA(m_handle, GWL_EXSTYLE) & WS_EX_RIGHT) {
        RECT place{rect.left, rect.top, rect.right - 8, rect.bottom};
        (void)DrawTextA(dc, text.c_str(), -1, &place, BiDiTextFlags(DT_RIGHT | DT_EXPANDTABS));
    } else {
        RECT place{rect.left + 8, rect.top, rect.right, rect.bottom};
        (void)DrawTextA(dc, text.c_str(), -1, &place, DT_EXPANDTABS);
    }
    (void)SetBkColor(dc, oldBack);
    if (oldFont)
        (void)SelectObject(dc, oldFont);
    // Only in mode 1 are the control's windowless children drawn over the finished frame.
    if (auto* windowed = dynamic_cast<TWinControl*>(m_control); windowed && m_mode == 1)
        windowed->PaintControls(dc, nullptr);
}
