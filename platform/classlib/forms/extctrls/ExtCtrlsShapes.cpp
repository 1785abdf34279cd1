/*
 * Implements two windowless figure controls. TShape draws a rectangle, rounded rectangle or
 * ellipse with its own pen and brush. Their OnChange events repaint it through StyleChanged, and
 * the square kinds are fitted to the shorter side and centred. TBevel draws etched boxes, frames
 * or two-pixel lines in the light and shadow edge colours got for its parent handle, and the
 * raised style swaps the two colours. The three type-info functions give form data the enum names.
 */
#include "platform/classlib/forms/extctrls/ExtCtrlsShapes.h"

#include "platform/classlib/forms/ControlFaces.h"

#include <algorithm>
#include <array>

namespace {

// Pen and Brush are published as objects; SetPen and SetBrush assign into the owned instances.
void DescribeShape(TClassBuilder& c)
{
    c.Object("Brush", &TShape::Brush, &TShape::SetBrush);
    c.Object("Pen", &TShape::Pen, &TShape::SetPen);
    c.Enum("Shape", ShapeTypeTypeInfo(), &TShape::Shape, &TShape::SetShape).Default(stRectangle);
}

void DescribeBevel(TClassBuilder& c)
{
    c.Enum("Shape", BevelShapeTypeInfo(), &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
    c.Enum("Style", BevelStyleTypeInfo(), &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

} // namespace

const TTypeInfo& ShapeTypeTypeInfo()
{
    // The name list follows the enum's declaration order.
    static const TTypeInfo info = EnumerationTypeInfo(
        "TShapeType", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"});
    return info;
}

const TTypeInfo& BevelStyleTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TBevelStyle", {"bsLowered", "bsRaised"});
    return info;
}

const TTypeInfo& BevelShapeTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo(
        "TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
    return info;
}

CLASSLIB_IMPLEMENT_CLASS(TShape, TGraphicControl, ComponentCreator<TShape>, DescribeShape)
CLASSLIB_IMPLEMENT_CLASS(TBevel, TGraphicControl, ComponentCreator<TBevel>, DescribeBevel)

// ---- TShape ----------------------------------------------------------------------------------

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), m_pen(std::make_unique<TPen>()), m_brush(std::make_unique<TBrush>())
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetBounds(0, 0, 65, 65);
    // Any change to the pen or brush repaints the shape.
    m_pen->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
    m_brush->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
}

TShape::~TShape()
{
    // Both handlers are unhooked before the owned pen and brush are destroyed with the members.
    m_pen->SetOnChange({});
    m_brush->SetOnChange({});
}

void TShape::SetShape(TShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas* canvas = Canvas();
    // The control's own pen and brush are set on the canvas at every paint, so their current
    // settings apply.
    canvas->SetPen(m_pen.get());
    canvas->SetBrush(m_brush.get());
    const int penWidth = m_pen->Width();
    // The figure is inset by half the pen width and shrinks by penWidth-1. For a 65-wide control
    // and a 3-pixel pen, x is 1 and width is 63, so Rectangle gets 1..64.
    int x = penWidth / 2;
    int y = x;
    int width = Width() - penWidth + 1;
    int height = Height() - penWidth + 1;
    // With this adjustment a zero-width pen gives the same box as a one-pixel pen, namely the full
    // control size.
    if (penWidth == 0) {
        --width;
        --height;
    }
    // Square kinds use the shorter side and are centred on the longer one. For example, a 100x60
    // control with a 1-pixel pen gets side 60 and x shifted by 20.
    const int side = std::min(width, height);
    if (m_shape == stSquare || m_shape == stRoundSquare || m_shape == stCircle) {
        x += (width - side) / 2;
        y += (height - side) / 2;
        width = side;
        height = side;
    }
    switch (m_shape) {
    case stRectangle:
    case stSquare:
        canvas->Rectangle(x, y, x + width, y + height);
        break;
    case stRoundRect:
    case stRoundSquare:
        // The corner ellipse is a quarter of the shorter side, for stRoundRect as well as for
        // stRoundSquare.
        canvas->RoundRect(x, y, x + width, y + height, side / 4, side / 4);
        break;
    case stEllipse:
    case stCircle:
        canvas->Ellipse(x, y, x + width, y + height);
        break;
    }
}

// ---- TBevel ----------------------------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    // Without a parent, a null handle is passed when asking for the edge colours.
    const TControlEdgeInks inks = ControlEdgeInks(Parent() ? Parent()->Handle() : nullptr);
    const auto light = static_cast<TColor>(inks.Light);
    const auto shadow = static_cast<TColor>(inks.Shadow);
    // Lowered puts shadow on the top-left and light on the bottom-right; raised swaps them.
    TColor first = m_style == bsLowered ? shadow : light;
    TColor second = m_style == bsLowered ? light : shadow;
    // The top-left sides in the first colour, the bottom-right sides in the second.
    const auto bevelRect = [&](const TRect& r) {
        canvas->Pen()->SetColor(first);
        // Polyline leaves out its end point, so the bottom-left corner pixel keeps the first
        // colour and the top-right corner takes the second.
        const std::array<TPoint, 3> topLeft{TPoint{r.left, r.bottom}, TPoint{r.left, r.top}, TPoint{r.right, r.top}};
        canvas->Polyline(topLeft);
        canvas->Pen()->SetColor(second);
        const std::array<TPoint, 3> bottomRight{TPoint{r.right, r.top}, TPoint{r.right, r.bottom},
                                                TPoint{r.left, r.bottom}};
        canvas->Polyline(bottomRight);
    };
    const auto bevelLine = [&](TColor color, int x1, int y1, int x2, int y2) {
        canvas->Pen()->SetColor(color);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    const int width = Width();
    const int height = Height();
    switch (m_shape) {
    case bsBox:
        // The far edges are drawn on r.right and r.bottom, so the box ends one pixel short to stay
        // inside the control.
        bevelRect(Rect(0, 0, width - 1, height - 1));
        break;
    // The box at (1,1) is drawn entirely in the second colour, then the box at (0,0) entirely in
    // the first colour. Each side therefore shows a first-colour line paired with a second-colour
    // line: on the top and left the first-colour line is outermost, and on the bottom and right
    // the second-colour line is.
    case bsFrame: {
        const TColor outer = first;
        first = second;
        bevelRect(Rect(1, 1, width - 1, height - 1));
        first = outer;
        second = outer;
        bevelRect(Rect(0, 0, width - 2, height - 2));
        break;
    }
    // Each line kind is two pixels thick, with the first colour on the upper or left row. LineTo
    // leaves out its end point, so the lines run to width or height.
    case bsTopLine:
        bevelLine(first, 0, 0, width, 0);
        bevelLine(second, 0, 1, width, 1);
        break;
    case bsBottomLine:
        bevelLine(first, 0, height - 2, width, height - 2);
        bevelLine(second, 0, height - 1, width, height - 1);
        break;
    case bsLeftLine:
        bevelLine(first, 0, 0, 0, height);
        bevelLine(second, 1, 0, 1, height);
        break;
    case bsRightLine:
        bevelLine(first, width - 2, 0, width - 2, height);
        bevelLine(second, width - 1, 0, width - 1, height);
        break;
    // A spacer paints nothing and only takes up room.
    case bsSpacer:
        break;
    }
}

void RegisterShapeClasses() { RegisterClasses({TShape::StaticClass(), TBevel::StaticClass()}); }
