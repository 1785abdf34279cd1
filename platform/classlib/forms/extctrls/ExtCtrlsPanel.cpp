/*
 * Implements a container control that paints nested frames (an outer bevel, a border in the
 * panel's own colour, and an inner bevel). Inside them it fills the face, or lets the parent
 * background show through, and then draws the caption across the middle. AdjustClientRect shrinks
 * the client rectangle by the same widths Paint uses up, so aligned children sit inside the
 * frames. The bevel and width setters go through Changed, which realigns the children and
 * repaints. BorderStyle instead recreates the window, because it is a window style bit applied in
 * CreateParams.
 */
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"

#include "platform/classlib/forms/ControlFaces.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>
#include <array>

namespace {

// The defaults written here match the member initialisers in the header.
void DescribePanel(TClassBuilder& c)
{
    c.String("Caption", &TControl::Caption, &TControl::SetCaption);
    c.Enum("Alignment", ControlAlignmentTypeInfo(), &TCustomPanel::Alignment, &TCustomPanel::SetAlignment)
        .Default(taCenter);
    c.Enum("BevelInner", BevelCutTypeInfo(), &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
    c.Enum("BevelOuter", BevelCutTypeInfo(), &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
    c.Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    c.Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
    c.Enum("BorderStyle", BorderStyleTypeInfo(), &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle)
        .Default(bsNone);
    c.Boolean("ParentBackground", &TCustomPanel::ParentBackground, &TCustomPanel::SetParentBackground).Default(false);
    c.Boolean("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint).Default(true);
    c.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
}

// Paint indexes this table directly with the TAlignment value, so the entries follow that enum's
// order.
constexpr UINT ALIGNMENT_FLAGS[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

// `width` nested one-pixel frames, light on the top and left, dark on the bottom and right;
// `rect` shrinks by them.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width)
{
    // Each pass draws the top and left edges, then the bottom and right edges at right-1 and
    // bottom-1 because the rectangle's far edges are exclusive. The bottom line runs to left-1
    // because Polyline leaves out its end point. A width of zero draws nothing and leaves rect
    // untouched.
    canvas.Pen()->SetWidth(1);
    for (int i = 0; i < width; ++i) {
        const int right = rect.right - 1;
        const int bottom = rect.bottom - 1;
        canvas.Pen()->SetColor(topColor);
        const std::array<TPoint, 3> topLeft{TPoint{rect.left, bottom}, TPoint{rect.left, rect.top},
                                            TPoint{right, rect.top}};
        canvas.Polyline(topLeft);
        canvas.Pen()->SetColor(bottomColor);
        const std::array<TPoint, 3> bottomRight{TPoint{right, rect.top}, TPoint{right, bottom},
                                                TPoint{rect.left - 1, bottom}};
        canvas.Polyline(bottomRight);
        InflateRect(&rect, -1, -1);
    }
}

void Bevel(TCanvas& canvas, TRect& rect, TBevelCut cut, int width, const TControlEdgeInks& inks)
{
    // bvNone leaves rect unchanged, matching AdjustClientRect, which adds no inset for it.
    if (cut == bvNone)
        return;
    const auto light = static_cast<TColor>(inks.Light);
    const auto shadow = static_cast<TColor>(inks.Shadow);
    // Only bvLowered swaps the colours; bvRaised and bvSpace both put the light colour on the top
    // and left.
    const bool lowered = cut == bvLowered;
    Frame3D(canvas, rect, lowered ? shadow : light, lowered ? light : shadow, width);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TCustomPanel, TCustomControl, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TPanel, TCustomPanel, ComponentCreator<TPanel>, DescribePanel)

const TTypeInfo& BevelCutTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
    return info;
}

void RegisterPanelClasses() { RegisterClass(TPanel::StaticClass()); }

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    // This set replaces the inherited style rather than adding to it.
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable});
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

TCustomPanel::~TCustomPanel() = default;

void TCustomPanel::Changed()
{
    // Realigning first moves the children into the new inset before the frames are repainted.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut bevel)
{
    // Unlike TImage's setters, these run Changed even when the value is unchanged.
    m_bevelInner = bevel;
    Changed();
}

void TCustomPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    Changed();
}

void TCustomPanel::SetBevelWidth(int width)
{
    // The bevel width is at least 1; a bevel is switched off with bvNone, not with a width of
    // zero.
    m_bevelWidth = std::max(1, width);
    Changed();
}

void TCustomPanel::SetBorderWidth(int width)
{
    m_borderWidth = std::max(0, width);
    Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    // Without a handle nothing more is needed, because CreateParams reads m_borderStyle when the
    // window is first made.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomPanel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    // Alignment affects only the caption, so a repaint is enough and no realignment is needed.
    Invalidate();
}

void TCustomPanel::SetParentBackground(bool parentBackground)
{
    TControlStyle style = ControlStyle();
    if (parentBackground)
        style.Include(csParentBackground);
    else
        style.Exclude(csParentBackground);
    SetControlStyle(style);
    Invalidate();
}

void TCustomPanel::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (m_borderStyle == bsSingle)
        params.Style |= WS_BORDER;
    // Clearing the class redraw styles stops whole-window repaints on every resize; FullRepaint in
    // Dispatch decides that instead.
    params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    // Example: with BorderWidth 2 and both bevels on at width 1, the inset is 4, so a 185x41
    // client leaves 177x33 for the children.
    int inset = m_borderWidth;
    if (m_bevelOuter != bvNone)
        inset += m_bevelWidth;
    if (m_bevelInner != bvNone)
        inset += m_bevelWidth;
    InflateRect(&rect, -inset, -inset);
}

void TCustomPanel::Paint()
{
    // The rectangle is used up from the outside in, in the same order AdjustClientRect adds the
    // insets, so the face ends where the children begin.
    TCanvas& canvas = *Canvas();
    TRect rect = ClientRect();
    const TControlEdgeInks inks = ControlEdgeInks(Handle());
    Bevel(canvas, rect, m_bevelOuter, m_bevelWidth, inks);
    // Passing the same colour for both sides makes the border a flat band.
    Frame3D(canvas, rect, Color(), Color(), m_borderWidth);
    Bevel(canvas, rect, m_bevelInner, m_bevelWidth, inks);
    if (ParentBackground()) {
        // The clip is narrowed to the face so the parent's background cannot cover the frames just
        // drawn.
        const SavedDC saved(canvas.Handle());
        (void)IntersectClipRect(canvas.Handle(), rect.left, rect.top, rect.right, rect.bottom);
        DrawParentBackground(this, canvas.Handle());
    } else {
        canvas.Brush()->SetColor(Color());
        canvas.Brush()->SetStyle(bsSolid);
        canvas.FillRect(rect);
    }
    // A clear brush and TRANSPARENT mode keep the text from painting a box over the face.
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->Assign(Font());
    const int fontHeight = canvas.TextHeight("W");
    // The caption box is one text line high and centred in the face. For example, face top 2,
    // bottom 39 and font height 16 give top 12 and bottom 28.
    rect.top = (rect.bottom + rect.top - fontHeight) / 2;
    rect.bottom = rect.top + fontHeight;
    const std::string caption = Caption();
    const HDC dc = canvas.Handle();
    (void)SetBkMode(dc, TRANSPARENT);
    (void)SetTextColor(dc, ColorToRGB(Font()->Color()));
    (void)DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                    DT_EXPANDTABS | DT_VCENTER | ALIGNMENT_FLAGS[m_alignment]);
}

void TCustomPanel::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    // A caption change repaints the panel.
    case CM_TEXTCHANGED:
        Invalidate();
        break;
    // With FullRepaint off, a move or resize gets only the base handling, since the class redraw
    // styles are cleared.
    case WM_WINDOWPOSCHANGED:
        if (m_fullRepaint)
            Invalidate();
        break;
    default:
        break;
    }
    // Every message still reaches the base class after the cases above.
    TCustomControl::Dispatch(message);
}
