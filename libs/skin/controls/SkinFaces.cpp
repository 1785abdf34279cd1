/*
 * Fills sizer, tab sheet and box windows with the skin's face colour through the TSkinHook paint
 * path. A tab sheet handles its own paint and erase unless its mode is 1, and a box answers
 * static-text colour requests with the face brush after the original procedure has set up the DC.
 */
#include "libs/skin/controls/SkinFaces.h"

#include "libs/skin/data/SkinData.h"
#include "platform/classlib/forms/Controls.h"

void TSkinSizer::PaintSkin(HDC dc, const RECT& rect) { FillFace(dc, rect); }

bool TSkinTabSheet::BeforeMessage(TMessage& message)
{
    // Mode 1: the sheet's ParentBackground was switched off, and the sheet paints itself.
    if (m_mode == 1)
        return TSkinHook::BeforeMessage(message);
    switch (message.Msg) {
    case WM_PAINT:
    case WM_PRINT:
        HandlePaint(message);
        return false;
    // Erasing fills only the client area and returns 1, so the system does no erase of its own.
    case WM_ERASEBKGND: {
        RECT client{};
        (void)GetClientRect(m_handle, &client);
        FillFace(reinterpret_cast<HDC>(message.WParam), client);
        message.Result = 1;
        return false;
    }
    default:
        return TSkinHook::BeforeMessage(message);
    }
}

void TSkinTabSheet::PaintSkin(HDC dc, const RECT& rect)
{
    FillFace(dc, rect);
    // PaintControls draws the sheet's windowless children over the fill.
    if (auto* sheet = dynamic_cast<TWinControl*>(m_control))
        sheet->PaintControls(dc, nullptr);
}

bool TSkinBoxH::BeforeMessage(TMessage& message)
{
    switch (message.Msg) {
    // The fill covers the whole window rectangle moved to a zero origin, not only the client area.
    case WM_ERASEBKGND: {
        RECT window{};
        (void)GetWindowRect(m_handle, &window);
        OffsetRect(&window, -window.left, -window.top);
        FillFace(reinterpret_cast<HDC>(message.WParam), window);
        message.Result = 0;
        return false;
    }
    case WM_CTLCOLORSTATIC:
        // The old procedure runs first and sets up the DC; only the brush it returns is replaced.
        CallOldProc(message);
        message.Result = reinterpret_cast<LRESULT>(m_data->Elements().ButtonFaceBrush());
        return false;
    default:
        return TSkinHook::BeforeMessage(message);
    }
}
