/*
 * Skins scrolling controls and bare windows by laying TWScrollbar panels over their scroll bars,
 * and skins scroll bar controls with one stretched panel. TSkinScrollbar makes two panels on
 * attach, lays them again after size, position and visibility messages, redraws them after scroll
 * and wheel messages, and paints a flat border over a sunken edge when it owns the border. While
 * attached it swaps the control's FixedColor for the skin's face colour and gives the saved colour
 * back on Detach. TSkinScrollbarH hides its panels whenever its window is invisible, and
 * TSkinScControl does the same work with a single panel; each destroys its panels on Detach.
 */
#include "libs/skin/controls/SkinScrolling.h"

#include "libs/skin/SkinProps.h"
#include "libs/skin/controls/SkinComBox.h"
#include "libs/skin/controls/SkinListRows.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/rtl/Strings.h"

#include <string>

namespace {

// A null or hidden panel is left alone, so a redraw never shows a bar that is not shown.
void RefreshShown(TWScrollbar* bar)
{
    if (bar && bar->Shown())
        bar->Refresh();
}

} // namespace

TSkinScrollbar::~TSkinScrollbar() = default;

void TSkinScrollbar::ControlAttached()
{
    // A reference dynamic_cast throws std::bad_cast when the attached control is not a
    // TWinControl.
    auto& control = dynamic_cast<TWinControl&>(*m_control);
    // A control without the property (a list box, a grid) has a border to replace when its window
    // has a sunken client edge.
    const std::string borderStyle = LowerCase(GetEnumPropByName(&control, "BorderStyle"));
    const bool clientEdge = (GetWindowLongA(m_handle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    // A memo with BorderStyle bsSingle gives "bssingle", not "bsnone", so it owns its border;
    // bsNone gives false; an empty name falls back to the client edge. Single-bar mode and
    // TImageScrollBox never own it.
    m_ownBorder = !m_singleBar && control.ClassName() != "TImageScrollBox" &&
                  (borderStyle.empty() ? clientEdge : borderStyle != "bsnone");
    // The control's FixedColor is swapped for the face colour before the panels are made.
    TakeFixedColour();
    m_horizontal = std::make_unique<TWScrollbar>(*m_data);
    m_vertical = std::make_unique<TWScrollbar>(*m_data);
    m_horizontal->AttachControl(control, TWScrollbar::WindowHorizontal);
    m_vertical->AttachControl(control, TWScrollbar::WindowVertical);
    // The panels start in the control's enabled and visible state; CM_ENABLEDCHANGED and
    // CM_VISIBLECHANGED keep them in step afterwards.
    for (TWScrollbar* bar : {m_horizontal.get(), m_vertical.get()}) {
        bar->SetEnabled(control.Enabled());
        if (!control.Visible())
            bar->HideBar();
    }
}

void TSkinScrollbar::AttachWindow(TWinSkinForm& form, HWND window)
{
    // The base attach runs first; panels are made only when it left the hook Attached and none
    // exist yet, so a repeated attach keeps the panels it has.
    TSkinHook::AttachWindow(form, window);
    if (State() != Attached || m_horizontal)
        return;
    m_horizontal = std::make_unique<TWScrollbar>(*m_data);
    m_vertical = std::make_unique<TWScrollbar>(*m_data);
    m_horizontal->AttachWindow(window, TWScrollbar::WindowHorizontal);
    m_vertical->AttachWindow(window, TWScrollbar::WindowVertical);
    // A bare window (a simple combo's list) has a border to replace when it has a sunken edge.
    m_ownBorder = !m_singleBar && (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

void TSkinScrollbar::TakeFixedColour()
{
    // Only a published integer FixedColor is taken; a bare window, whose m_control is null, keeps
    // its colours.
    if (!m_control || !IsPublishedProp(*m_control, "FixedColor") || !PropIsType(*m_control, "FixedColor", tkInteger))
        return;
    // The colour before the first skin is kept: a new skin must not make the last skin's face
    // the colour given back.
    if (!m_fixedColourSaved) {
        m_fixedColour = static_cast<TColor>(GetOrdPropByName(m_control, "FixedColor"));
        m_fixedColourSaved = true;
    }
    // The face colour is written as decimal text; SkinChanged calls this again, so each new skin
    // rewrites it.
    SetPropByName(m_control, "FixedColor", std::to_string(m_data->Elements().Colours().ButtonFace));
}

void TSkinScrollbar::Detach()
{
    // The flag is cleared so the next attach saves the colour afresh.
    if (m_fixedColourSaved && m_control) {
        SetPropByName(m_control, "FixedColor", std::to_string(m_fixedColour));
        m_fixedColourSaved = false;
    }
    TSkinHook::Detach();
    // With both panels gone, a later AttachWindow makes new ones.
    m_horizontal.reset();
    m_vertical.reset();
}

void TSkinScrollbar::SkinChanged()
{
    // The face colour is taken before the base reacts to the skin, and the panels are placed
    // after, since Place hides a panel when the new skin has no bar picture.
    TakeFixedColour();
    TSkinHook::SkinChanged();
    Reposition();
}

void TSkinScrollbar::Reposition()
{
    // Either panel is null before an attach and after Detach.
    for (TWScrollbar* bar : {m_horizontal.get(), m_vertical.get()})
        if (bar)
            bar->Place();
}

void TSkinScrollbar::HideBars()
{
    for (TWScrollbar* bar : {m_horizontal.get(), m_vertical.get()})
        if (bar)
            bar->HideBar();
}

void TSkinScrollbar::ShowScrollPart(const TMessage& message)
{
    // Every message other than WM_HSCROLL goes to the vertical panel.
    TWScrollbar* bar = message.Msg == WM_HSCROLL ? m_horizontal.get() : m_vertical.get();
    if (!bar)
        return;
    // The low word of wParam is the scroll request, which is also the panel's part code, so the
    // panel lights the part in use.
    bar->SetHotPart(LOWORD(message.WParam));
    bar->Refresh();
}

void TSkinScrollbar::PaintBorder(HDC dc)
{
    RECT rect{};
    if (!dc || !GetWindowRect(m_handle, &rect))
        return;
    // The rectangle is moved to 0, 0 to match window-DC coordinates: (100,50)-(300,250) becomes
    // (0,0)-(200,200).
    OffsetRect(&rect, -rect.left, -rect.top);
    // A disabled box (a memo, a list) greys as the single-line edits beside it do.
    if (!IsWindowEnabled(m_handle) && PaintDisabledBoxEdge(dc, rect, m_data->Elements()))
        return;
    // An enabled box, or a disabled one whose edge PaintDisabledBoxEdge did not draw, gets the
    // skin frame.
    FrameSkinBorder(dc, rect, m_data->Elements().Colours().ButtonShadow, m_data->Elements().Colours().ButtonFace);
}

bool TSkinScrollbar::BeforeMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCPAINT:
        if (!m_ownBorder)
            break;
        // The old procedure paints the frame first, and the skin border then goes over its sunken
        // edge through a window DC.
        CallOldProc(message);
        if (const HDC dc = GetWindowDC(m_handle)) {
            PaintBorder(dc);
            (void)ReleaseDC(m_handle, dc);
        }
        return false;
    default:
        break;
    }
    return TSkinHook::BeforeMessage(message);
}

void TSkinScrollbar::AfterMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_SIZE:
    // A move or resize moves the bars, so the panels are laid over them again.
    case WM_WINDOWPOSCHANGED:
        Reposition();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ShowScrollPart(message);
        break;
    case WM_MOUSEWHEEL:
        // A wheel turn moves the thumbs, so the shown panels are redrawn to follow them.
        RefreshShown(m_horizontal.get());
        RefreshShown(m_vertical.get());
        break;
    case CM_VISIBLECHANGED:
        // WParam carries the new visibility: shown lays the panels again, hidden hides them.
        if (message.WParam)
            Reposition();
        else
            HideBars();
        break;
    case CM_ENABLEDCHANGED:
        // A bare window has a null m_control, so its panels keep their state.
        for (TWScrollbar* bar : {m_horizontal.get(), m_vertical.get()})
            if (bar && m_control)
                bar->SetEnabled(m_control->Enabled());
        // The frame is redrawn so PaintBorder switches between the disabled edge and the skin
        // frame.
        if (m_ownBorder)
            (void)RedrawWindow(m_handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        TSkinHook::AfterMessage(message);
        break;
    case WM_SKIN_PAINTFRAMEQUERY:
        // Only a query carrying SkinQueryKey is answered; the key comes back in Result even when
        // there is no border to paint.
        if (message.LParam != SkinQueryKey)
            break;
        if (m_ownBorder)
            PaintBorder(reinterpret_cast<HDC>(message.WParam));
        message.Result = SkinQueryKey;
        break;
    case WM_PAINT:
        TSkinHook::AfterMessage(message);
        // After the normal paint, a list box gets its chosen row drawn again in the skin's colours
        // on the WParam DC.
        if (m_handle && dynamic_cast<TCustomListBox*>(m_control))
            PaintChosenListRow(m_handle, reinterpret_cast<HDC>(message.WParam), m_data->Elements().Colours());
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

void TSkinScrollbar::FillCorner(HDC dc)
{
    // The corner exists only while both panels are shown.
    if (!m_horizontal || !m_vertical || !m_horizontal->Shown() || !m_vertical->Shown())
        return;
    const RECT vertical = m_vertical->BarRect();
    const RECT horizontal = m_horizontal->BarRect();
    // A vertical bar at x 180..197 and a horizontal bar at y 130..147 give the corner
    // (180,130)-(197,147) in client coordinates.
    RECT corner{vertical.left, horizontal.top, vertical.right, horizontal.bottom};
    // Client coordinates to the window DC's.
    RECT window{};
    POINT client{0, 0};
    (void)GetWindowRect(m_handle, &window);
    (void)ClientToScreen(m_handle, &client);
    // With a 2-pixel frame the client origin lies at window (2,2), so the corner moves by 2, 2.
    OffsetRect(&corner, client.x - window.left, client.y - window.top);
    FillFace(dc, corner);
}

void TSkinScrollbar::PaintSkin(HDC dc, const RECT& /*rect*/)
{
    const LONG style = GetWindowLongA(m_handle, GWL_STYLE);
    for (TWScrollbar* bar : {m_horizontal.get(), m_vertical.get()}) {
        if (!bar)
            continue;
        // A shown panel is redrawn; a hidden one whose bar the style now has is placed, so a bar
        // that appeared since the last placing gets its panel.
        if (bar->Shown())
            bar->Refresh();
        else if (style & (bar->Vertical() ? WS_VSCROLL : WS_HSCROLL))
            bar->Place();
    }
    FillCorner(dc);
}

void TSkinScrollbarH::AfterMessage(TMessage& message)
{
    // Visibility is checked on every message, so the panels go with the window even without a
    // visibility message.
    if (!IsWindowVisible(m_handle))
        HideBars();
    switch (message.Msg) {
    case WM_SIZE:
    // WM_NCPAINT also places the panels, so they follow the window's frame.
    case WM_NCPAINT:
        Reposition();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ShowScrollPart(message);
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

TSkinScControl::~TSkinScControl() = default;

void TSkinScControl::ControlAttached()
{
    auto& control = dynamic_cast<TWinControl&>(*m_control);
    m_bar = std::make_unique<TWScrollbar>(*m_data);
    // The panel takes the control's hint, so hovering it shows the same hint.
    m_bar->SetShowHint(control.ShowHint());
    m_bar->SetHint(control.Hint());
    m_bar->AttachControl(control, TWScrollbar::ScrollControl);
    if (!control.Visible())
        m_bar->HideBar();
}

void TSkinScControl::AttachWindow(TWinSkinForm& form, HWND window)
{
    TSkinHook::AttachWindow(form, window);
    // As for TSkinScrollbar: a panel only after a successful attach, and only once.
    if (State() != Attached || m_bar)
        return;
    m_bar = std::make_unique<TWScrollbar>(*m_data);
    m_bar->AttachWindow(window, TWScrollbar::ScrollControl);
}

void TSkinScControl::Detach()
{
    TSkinHook::Detach();
    m_bar.reset();
}

void TSkinScControl::TargetLost()
{
    // Losing the target only hides the panel; it lives until Detach.
    if (m_bar)
        m_bar->HideBar();
}

void TSkinScControl::AfterMessage(TMessage& message)
{
    // Until a panel exists every message goes to the base.
    if (!m_bar) {
        TSkinHook::AfterMessage(message);
        return;
    }
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_NCPAINT:
        m_bar->Place();
        break;
    // A new scroll position or a scroll notification moves the thumb, so the panel is redrawn.
    case SBM_SETSCROLLINFO:
    case CN_HSCROLL:
    case CN_VSCROLL:
        m_bar->Refresh();
        break;
    case CM_VISIBLECHANGED:
        if (message.WParam)
            m_bar->Place();
        else
            m_bar->HideBar();
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

void TSkinScControl::PaintSkin(HDC /*dc*/, const RECT& /*rect*/)
{
    // The panel draws itself; the dc and rect go unused.
    if (m_bar)
        m_bar->Refresh();
}
