/*
 * Paints a status bar control off-screen in the shared work bitmap and copies it to the window in
 * one BitBlt: face colour, panel frames and texts, then the size grip. WM_PAINT and WM_ERASEBKGND
 * are taken over only for a TCustomStatusBar. Panel rectangles come from SB_GETRECT; windowless
 * children and the OnDrawPanel handler draw on the window DC after the copy, so they sit on top of
 * the skin.
 */
#include "libs/skin/controls/SkinStatusBar.h"

#include "libs/skin/SkinProps.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "platform/classlib/forms/comctrls/ComCtrlsStatusBar.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/controls/StatusBar.h"
#include "platform/winapi/gdi/Text.h"

namespace {

// Lowered is frame 1, raised 2 and anything else, pbNone included, 3, the flat frame.
int BevelFrame(TStatusPanelBevel bevel)
{
    switch (bevel) {
    case pbLowered:
        return 1;
    case pbRaised:
        return 2;
    case pbNone:
        break;
    }
    return 3;
}

// A one-pixel frame: top and left in one colour, right and bottom in the other.
void Frame3D(HDC dc, const RECT& rect, TColor topLeft, TColor bottomRight)
{
    // Right and bottom are exclusive, so the far sides fill the last column and row inside the
    // rectangle.
    FillRectColor(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
    FillRectColor(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
    FillRectColor(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    FillRectColor(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

// Only the exact name bdRightToLeft counts as right to left.
bool RightToLeft(const TObject* object) { return GetEnumPropByName(object, "BiDiMode") == "bdRightToLeft"; }

UINT AlignmentFlags(TAlignment alignment, bool rightToLeft)
{
    // Right to left swaps left and right justification; centred stays centred. taLeftJustify in a
    // right-to-left panel draws with DT_RIGHT.
    if (rightToLeft && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    return alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
}

RECT DeflatedSides(RECT rect)
{
    // Two pixels come off each side so text keeps off the frame; top and bottom stay.
    InflateRect(&rect, -2, 0);
    return rect;
}

} // namespace

bool TSkinStatusBar::BeforeMessage(TMessage& message)
{
    // Any other control keeps the base handling.
    if (!dynamic_cast<TCustomStatusBar*>(m_control))
        return TSkinHook::BeforeMessage(message);
    switch (message.Msg) {
    case WM_PAINT:
        HandlePaint(message);
        return false;
    case WM_ERASEBKGND:
        // A nonzero result reports the background erased; the copied picture covers the whole
        // area.
        message.Result = 1;
        return false;
    default:
        return TSkinHook::BeforeMessage(message);
    }
}

void TSkinStatusBar::PaintSkin(HDC dc, const RECT& rect)
{
    auto* bar = dynamic_cast<TCustomStatusBar*>(m_control);
    if (!bar || rect.right <= 0 || rect.bottom <= 0)
        return;
    ReadWindowState();
    TBitmap& work = SkinWorkBitmap();
    // The work bitmap is sized from rect's right and bottom, as a width and height from 0, 0.
    work.SetSize(rect.right, rect.bottom);
    TCanvas& canvas = *work.Canvas();
    FillFace(canvas.Handle(), rect);
    canvas.Font()->Assign(bar->Font());
    canvas.Font()->SetStyle({});
    const TDataSkinObject* edges = m_data->Elements().Element("StatusBarEdges");
    // A NormalColour2 of -1 gives no text colour, so the bar's font colour stays.
    if (edges && edges->NormalColour2 != -1)
        canvas.Font()->SetColor(edges->NormalColour2);
    const int count = bar->Panels()->Count();
    // Simple mode, or a bar without panels, is one lowered frame over the whole bar with
    // SimpleText placed by reading direction.
    if (bar->SimplePanel() || count == 0) {
        DrawPanelFrame(canvas.Handle(), rect, 1);
        const std::string text = bar->SimpleText().empty() ? " " : bar->SimpleText();
        DrawTextAligned(canvas, DeflatedSides(rect), BiDiTextFlags(RightToLeft(bar) ? DT_RIGHT : DT_LEFT), m_enabled,
                        text);
    } else {
        for (int i = 0; i < count; ++i) {
            RECT panelRect{};
            // A panel whose rectangle the control does not give is skipped.
            if (!SendMessageA(m_handle, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&panelRect)))
                continue;
            // The last panel reaches the bar's right edge; each other one is widened by 2, so a
            // right of 120 becomes 122.
            panelRect.right = i == count - 1 ? rect.right : panelRect.right + 2;
            TStatusPanel* panel = bar->Panels()->Items(i);
            DrawPanelFrame(canvas.Handle(), panelRect, BevelFrame(panel->Bevel()));
            // Only text panels get text here; the others are left to OnDrawPanel below.
            if (panel->Style() != psText)
                continue;
            const std::string text = panel->Text().empty() ? " " : panel->Text();
            // Right to left on the panel or on the bar mirrors the alignment.
            const UINT align = AlignmentFlags(panel->Alignment(), RightToLeft(panel) || RightToLeft(bar));
            DrawTextAligned(canvas, DeflatedSides(panelRect), BiDiTextFlags(align), m_enabled, text);
        }
    }
    if (GetWindowLongA(m_handle, GWL_STYLE) & SBARS_SIZEGRIP)
        DrawGrip(canvas.Handle(), rect);
    (void)BitBlt(dc, rect.left, rect.top, rect.right, rect.bottom, canvas.Handle(), 0, 0, SRCCOPY);
    // Children and the handler draw straight on dc after the copy, so nothing of theirs is covered
    // by it.
    bar->PaintControls(dc, nullptr);
    if (!bar->OnDrawPanel())
        return;
    for (int i = 0; i < count; ++i) {
        RECT panelRect{};
        if (!SendMessageA(m_handle, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&panelRect)))
            continue;
        // The handler gets each panel shrunk by 2 pixels on every side, inside its frame.
        InflateRect(&panelRect, -2, -2);
        bar->OnDrawPanel()(bar, bar->Panels()->Items(i), panelRect);
    }
}

void TSkinStatusBar::DrawPanelFrame(HDC dc, const RECT& rect, int frame) const
{
    // With a StatusBarEdges picture the frame is cut from it, taken as three frames with `frame`
    // choosing one, tiled when Tile is 1.
    if (TDataSkinObject* edges = m_data->Elements().Element("StatusBarEdges"); edges && !edges->Image.Empty()) {
        // An inside-out rectangle draws nothing.
        if (rect.right < rect.left || rect.bottom < rect.top)
            return;
        const TSkinMargins margins{edges->LeftWidth, edges->TopHeight, edges->RightWidth, edges->BottomHeight};
        DrawElement(dc, rect, edges->Image, false, edges->Tile == 1, false, 3, frame, margins);
        return;
    }
    // Without the picture, frame 1 is sunken, 2 raised and 3 draws nothing.
    if (frame == 1)
        Frame3D(dc, rect, clBtnShadow, clBtnHighlight);
    else if (frame == 2)
        Frame3D(dc, rect, clBtnHighlight, clBtnShadow);
}

void TSkinStatusBar::DrawGrip(HDC dc, const RECT& rect) const
{
    TDataSkinObject* extra = m_data->Elements().Element("ExtraImages");
    if (!extra || extra->Image.Empty())
        return;
    // ExtraImages holds Frame frames side by side: 80 pixels wide with 5 frames gives a 16-pixel
    // grip; max keeps a Frame of 0 from dividing by zero.
    const int width = extra->Image.Width() / std::max(1, extra->Frame);
    const int height = extra->Image.Height();
    // The grip ends one pixel in from the bottom-right corner.
    const RECT grip{rect.right - 1 - width, rect.bottom - 1 - height, rect.right - 1, rect.bottom - 1};
    BlitStripFrame(dc, grip, extra->Frame, 5, extra->Image);
}
