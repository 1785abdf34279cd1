#include "libs/skin/controls/SkinEdit.h"

#include "libs/skin/SkinProps.h"
#include "libs/skin/controls/SkinComBox.h"
#include "libs/skin/controls/SkinUpDown.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/rtl/Strings.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsSpinClass(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "msctls_updown32" || name.find("spin") != std::string::npos ||
           name.find("updown") != std::string::npos;
}

void FrameColour(HDC dc, const RECT& rect, TColor colour)
{
    const GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(colour)));
    (void)FrameRect(dc, &rect, brush.Get());
}

// Whether a window of this size and client size has a border to draw on: `slack` more pixels of
// client in either direction than there are means none.
bool HasBorder(HWND window, const RECT& rect, int slack)
{
    RECT client{};
    (void)GetClientRect(window, &client);
    return client.right + slack < rect.right && client.bottom + slack < rect.bottom;
}

// A control that frames itself in a style of its own (it publishes FrameVisible, and it is on)
// keeps that frame: the skin stands in only for the system's sunken edge.
bool FramesItself(const TControl* control)
{
    return control && IsPublishedProp(*control, "FrameVisible") && GetOrdProp(*control, "FrameVisible") != 0;
}

// A control framing itself with no frame at all (frame style "none") shows none when disabled either.
bool ShowsNoFrame(const TControl* control)
{
    return FramesItself(control) && IsPublishedProp(*control, "FrameStyle") &&
           LowerCase(GetEnumPropByName(control, "FrameStyle")) == "fsnone";
}

// The inner frame lines lie on the edge of the client area: controls that stand there (an editor's
// own buttons, drawn into the edit) keep their pixels.
void ExcludeGraphicChildren(HDC dc, HWND window, const TControl* control)
{
    const auto* edit = dynamic_cast<const TWinControl*>(control);
    if (!edit)
        return;
    RECT frame{};
    POINT client{0, 0};
    (void)GetWindowRect(window, &frame);
    (void)ClientToScreen(window, &client);
    const int dx = client.x - frame.left;
    const int dy = client.y - frame.top;
    for (int i = 0; i < edit->ControlCount(); ++i) {
        const TControl& child = *edit->Controls(i);
        if (child.Visible() && !dynamic_cast<const TWinControl*>(&child))
            (void)ExcludeClipRect(dc, dx + child.Left(), dy + child.Top(), dx + child.Left() + child.Width(),
                                  dy + child.Top() + child.Height());
    }
}

} // namespace

LRESULT AnswerSelectionColours(HDC dc, const TSkinColours& colours)
{
    (void)SetTextColor(dc, ColorToRGB(colours.HilightText));
    (void)SetDCBrushColor(dc, ColorToRGB(colours.Hilight));
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

TSkinEdit::TSkinEdit() = default;
TSkinEdit::~TSkinEdit() = default;

void TSkinEdit::AfterMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_PRINT:
        PrintFrame(reinterpret_cast<HDC>(message.WParam));
        break;
    case CN_CTLCOLORSTATIC:
        // A disabled (or read-only) edit on the system's face takes the skin's face instead.
        if (m_control && m_control->Color() == clBtnFace) {
            (void)SetBkColor(reinterpret_cast<HDC>(message.WParam),
                             ColorToRGB(m_data->Elements().Colours().ButtonFace));
            message.Result = reinterpret_cast<LRESULT>(m_data->Elements().ButtonFaceBrush());
        }
        break;
    case WM_SKIN_PAINTFRAMEQUERY:
        if (message.LParam != SkinQueryKey) {
            TSkinHook::AfterMessage(message);
            break;
        }
        if (message.WParam) {
            TMessage paint{WM_PAINT, message.WParam, 0, 0};
            CallOldProc(paint);
        }
        message.Result = SkinQueryKey;
        break;
    case CN_CTLCOLORSELECTION:
        message.Result = AnswerSelectionColours(reinterpret_cast<HDC>(message.WParam), m_data->Elements().Colours());
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

void TSkinEdit::PaintSkin(HDC dc, const RECT& rect)
{
    if (m_data->SkinControls().Contains(xcSpin) && !m_upDown)
        FindSpinBuddy();
    if (!HasBorder(m_handle, rect, 0) || ShowsNoFrame(m_control))
        return;
    ReadWindowState();
    // Disabled, every edit greys alike, whatever frame style it shows while enabled.
    if (!m_enabled && PaintDisabledBoxEdge(dc, rect, m_data->Elements()))
        return;
    if (FramesItself(m_control))
        return;
    const TSkinColours& colours = m_data->Elements().Colours();
    FrameColour(dc, rect, colours.ButtonShadow);
    const SavedDC saved(dc);
    ExcludeGraphicChildren(dc, m_handle, m_control);
    for (int inset = 1; inset <= 2; ++inset) {
        RECT inner = rect;
        InflateRect(&inner, -inset, -inset);
        FrameColour(dc, inner, clWhite);
    }
}

void TSkinEdit::FindSpinBuddy()
{
    for (HWND child = GetTopWindow(m_handle); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsSpinClass(GetWindowClassName(child)))
            continue;
        auto upDown = std::make_unique<TSkinUpDown>();
        upDown->AttachWindow(*m_form, child);
        upDown->SetEditBuddy(true);
        m_upDown = std::move(upDown);
        return;
    }
}

void TSkinEdit::PrintFrame(HDC dc)
{
    const HDC target = dc ? dc : GetWindowDC(m_handle);
    RECT rect{};
    (void)GetWindowRect(m_handle, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
    if (HasBorder(m_handle, rect, 2) && !FramesItself(m_control)) {
        RECT inner = rect;
        InflateRect(&inner, -1, -1);
        (void)FrameRect(target, &inner, static_cast<HBRUSH>(GetCurrentObject(target, OBJ_BRUSH)));
        FrameColour(target, rect, m_data->Elements().Colours().ButtonShadow);
    }
    if (!dc)
        (void)ReleaseDC(m_handle, target);
}
