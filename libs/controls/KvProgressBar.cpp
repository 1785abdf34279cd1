/*
 * Declares the progress bar's published properties and implements its state and painting. Most
 * setters store a value and repaint only when it changes. Progress is kept as a percent, either
 * set directly or derived from PartsComplete over TotalParts, and a change of percent calls the
 * OnChange handler if one is set. Paint draws into a bitmap using a visual-style frame for a
 * ThemeAware bar while themes are on and the classic framed borders otherwise. Either frame
 * returns the rectangle left for the bar, which DrawBar fills as a traditional, segmented or
 * gradient bar in the colours PaintedColors resolves against the look window. A frame controller
 * with a visible frame can push its style and colours in through FrameControllerChanged.
 */
#include "libs/controls/KvProgressBar.h"

#include "platform/classlib/forms/ControlFaces.h"
#include "platform/rtl/SysMath.h"
#include "platform/winapi/theme/UxTheme.h"

#include <algorithm>
#include <limits>

namespace {

// Shared by the published Default values and GradientStop, so a stop left at clDefault paints as
// the stop a new bar has.
constexpr TColor DefaultBackColorStop = clBtnFace;
constexpr TColor DefaultBarColorStop = clHotLight;

// A gradient stop of clDefault is the stop the bar has by default, never the black that the
// marker's own value would give.
TColor GradientStop(TColor stop, TColor defaultStop) { return stop == clDefault ? defaultStop : stop; }

// Publishes the properties in the order a form's values are applied on reading; About is never
// written to form data.
void DescribeProgressBar(TClassBuilder& c)
{
    using Bar = TKvCustomProgressBar;
    using P = TKvFramedBorderProperty;
    c.String("About", &Bar::About, &Bar::SetAbout).Stored(false);
    c.Ordinal("BackColor", ColorTypeInfo(), &Bar::BackColor, &Bar::SetBackColor).Default(clWhite);
    c.Ordinal("BackColorStop", ColorTypeInfo(), &Bar::BackColorStop, &Bar::SetBackColorStop)
        .Default(DefaultBackColorStop);
    c.Ordinal("BarColor", ColorTypeInfo(), &Bar::BarColor, &Bar::SetBarColor).Default(clHighlight);
    c.Ordinal("BarColorStop", ColorTypeInfo(), &Bar::BarColorStop, &Bar::SetBarColorStop).Default(DefaultBarColorStop);
    c.Enum("BarStyle", BarStyleTypeInfo(), &Bar::BarStyle, &Bar::SetBarStyle).Default(bsTraditional);
    c.Integer("BevelWidth", &Bar::BevelWidth, &Bar::SetBevelWidth).Default(1);
    c.Ordinal("BorderColor", ColorTypeInfo(), &Bar::BorderColor, &Bar::SetBorderColor).Default(clBtnFace);
    // The framed-border properties come in two groups so that BorderWidth is published between
    // them.
    PublishFramedBorders<Bar>(c, {P::BorderInner, P::BorderOuter}, fsLowered);
    c.Integer("BorderWidth", &Bar::BorderWidth, &Bar::SetBorderWidth).Default(0);
    PublishFramedBorders<Bar>(
        c, {P::FlatColor, P::FlatColorAdjustment, P::FrameController, P::FrameControllerNotifications});
    c.Enum("GradientDirection", GradientDirectionTypeInfo(), &Bar::GradientDirection, &Bar::SetGradientDirection)
        .Default(gdHorizontalCenter);
    c.Integer("InteriorOffset", &Bar::InteriorOffset, &Bar::SetInteriorOffset).Default(0);
    c.Integer("NumSegments", &Bar::NumSegments, &Bar::SetNumSegments).Default(20);
    c.Enum("Orientation", OrientationTypeInfo(), &Bar::Orientation, &Bar::SetOrientation).Default(orHorizontal);
    // The total comes first: a count read before it would be cut down to the old total.
    c.Integer("TotalParts", &Bar::TotalParts, &Bar::SetTotalParts).Default(0);
    c.Integer("PartsComplete", &Bar::PartsComplete, &Bar::SetPartsComplete).Default(0);
    c.Integer("Percent", &Bar::Percent, &Bar::SetPercent).Default(0);
    c.Boolean("ShowPercent", &Bar::ShowPercent, &Bar::SetShowPercent).Default(true);
    c.Boolean("ThemeAware", &Bar::ThemeAware, &Bar::SetThemeAware).Default(true);
    c.Event("OnChange", &Bar::OnChange, &Bar::SetOnChange);
}

// 2147483647, the largest int32, used as the cap on PartsComplete.
constexpr std::uint32_t MaxParts = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

} // namespace

// Only TKvProgressBar has a creator and a property description; the custom base has neither.
CLASSLIB_IMPLEMENT_CLASS(TKvCustomProgressBar, TGraphicControl, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TKvProgressBar, TKvCustomProgressBar, ComponentCreator<TKvProgressBar>, DescribeProgressBar)

const TTypeInfo& BarStyleTypeInfo()
{
    // Built once, on the first call, and shared by every later caller.
    static const TTypeInfo info = EnumerationTypeInfo("TBarStyle", {"bsTraditional", "bsLED", "bsGradient"});
    return info;
}

void RegisterKvProgressBarClass() { RegisterClass(TKvProgressBar::StaticClass()); }

// csOpaque marks the control as painting its whole area. The 200×24 size goes through SetBounds,
// which also sets horizontal orientation, since 24 is not more than 200.
TKvCustomProgressBar::TKvCustomProgressBar(TComponent* owner)
    : TGraphicControl(owner), TKvFramedBorders(*this, fsLowered)
{
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    SetControlStyle(style);
    Font()->SetColor(m_barColor);
    SetBounds(Left(), Top(), 200, 24);
}

TKvCustomProgressBar::~TKvCustomProgressBar() = default;

// The frame-controller bookkeeping sees every notification after the base class does.
void TKvCustomProgressBar::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    FrameControllerNotification(component, operation);
}

bool TKvCustomProgressBar::GetInterface(const TGUID& iid, void*& object)
{
    // The frame-controller client interface is answered first; any other iid falls through to the
    // base class.
    return IKvFrameControllerClient::Answer(*this, iid, object) || TGraphicControl::GetInterface(iid, object);
}

// Applies only the changes the bar accepts, and only while a controller is set and shows its
// frame. A pushed frame colour also clears the colour adjustment, and the bar then repaints.
void TKvCustomProgressBar::FrameControllerChanged()
{
    const TKvFrameController* controller = FrameController();
    if (!controller || !controller->FrameVisible())
        return;
    const TKvFramedBorderFields fields = ControllerFields();
    const TKvFrameControllerNotifications accepted = FrameControllerNotifications();
    if (accepted.Contains(fcpFrameStyle))
        fields.BorderOuter = controller->FrameStyle();
    if (accepted.Contains(fcpFrameColor)) {
        fields.FlatColor = controller->FrameColor();
        fields.FlatColorAdjustment = 0;
    }
    if (accepted.Contains(fcpColor))
        SetBackColor(controller->Color());
    if (accepted.Contains(fcpParentColor))
        SetParentColor(controller->ParentColor());
    Invalidate();
}

void TKvCustomProgressBar::FramedBordersChanged(TKvFramedBorderChange /*change*/) { Invalidate(); }

// Stores and repaints only on a real change, so setting a value the bar already has costs nothing.
template <class T>
void TKvCustomProgressBar::Update(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Invalidate();
}

void TKvCustomProgressBar::SetBackColor(TColor color) { Update(m_backColor, color); }

void TKvCustomProgressBar::SetBarColor(TColor color)
{
    if (color == m_barColor)
        return;
    m_barColor = color;
    // The font colour follows the bar colour, as the constructor also sets it.
    Font()->SetColor(color);
    Invalidate();
}

// A new style resets ShowPercent and InteriorOffset: LED hides the figure and insets by 1, while
// the other styles show it with no inset. BarStyle is published before both, so stored values for
// them, read later, still win when a form loads.
void TKvCustomProgressBar::SetBarStyle(TBarStyle style)
{
    if (style == m_barStyle)
        return;
    m_barStyle = style;
    m_showPercent = style != bsLED;
    m_interiorOffset = style == bsLED ? 1 : 0;
    Invalidate();
}

// Widths below 1 become 1.
void TKvCustomProgressBar::SetBevelWidth(int width) { Update(m_bevelWidth, std::max(1, width)); }
void TKvCustomProgressBar::SetBorderColor(TColor color) { Update(m_borderColor, color); }
// A negative border width becomes 0.
void TKvCustomProgressBar::SetBorderWidth(int width) { Update(m_borderWidth, std::max(0, width)); }
void TKvCustomProgressBar::SetInteriorOffset(std::uint8_t offset) { Update(m_interiorOffset, offset); }
// Counts are held to 1–100: 250 becomes 100, and 0 becomes 1.
void TKvCustomProgressBar::SetNumSegments(TSegmentRange count) { Update(m_numSegments, std::clamp(count, 1, 100)); }
void TKvCustomProgressBar::SetOrientation(TOrientation orientation) { Update(m_orientation, orientation); }
void TKvCustomProgressBar::SetShowPercent(bool show) { Update(m_showPercent, show); }
void TKvCustomProgressBar::SetThemeAware(bool aware) { Update(m_themeAware, aware); }
void TKvCustomProgressBar::SetBackColorStop(TColor color) { Update(m_backColorStop, color); }
void TKvCustomProgressBar::SetBarColorStop(TColor color) { Update(m_barColorStop, color); }
void TKvCustomProgressBar::SetGradientDirection(TGradientDirection direction)
{
    Update(m_gradientDirection, direction);
}

// A real change first fires OnChange, then repaints.
void TKvCustomProgressBar::SetPercent(std::uint16_t percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    Change();
    Invalidate();
}

// Caps the value at MaxParts, then at TotalParts, and the percent follows unless the form is
// loading or TotalParts is 0. Three of seven parts gives round(42.86) = 43, and fifteen of ten are
// held at ten, giving 100.
void TKvCustomProgressBar::SetPartsComplete(std::uint32_t parts)
{
    parts = std::min(parts, MaxParts);
    if (parts == m_partsComplete)
        return;
    m_partsComplete = std::min(parts, m_totalParts);
    if (IsLoading() || m_totalParts == 0)
        return;
    SetPercent(static_cast<std::uint16_t>(Round(100.0 * m_partsComplete / m_totalParts)));
}

// Outside loading, a new total restarts the count and the percent at 0. While loading both are
// kept, so the PartsComplete and Percent read after it survive.
void TKvCustomProgressBar::SetTotalParts(std::uint32_t parts)
{
    if (parts == m_totalParts)
        return;
    m_totalParts = parts;
    if (IsLoading())
        return;
    m_partsComplete = 0;
    SetPercent(0);
}

void TKvCustomProgressBar::Change()
{
    // The handler receives the bar and the new percent.
    if (m_onChange)
        m_onChange(this, m_percent);
}

void TKvCustomProgressBar::SetBounds(int left, int top, int width, int height)
{
    TGraphicControl::SetBounds(left, top, width, height);
    // Orientation follows the shape on every resize: taller than wide is vertical, and a square is
    // horizontal.
    SetOrientation(height > width ? orVertical : orHorizontal);
}

// The style's frame over the whole bar; the bar lies inside its border, the segments closer.
TRect TKvCustomProgressBar::DrawThemedFrame(TCanvas& canvas) const
{
    TRect rect = ClientRect();
    DrawThemedElement(canvas.Handle(), L"PROGRESS", m_orientation == orHorizontal ? PP_BAR : PP_BARVERT, 1, rect);
    // Traditional and gradient bars sit 3 pixels in and LED bars 1, each plus InteriorOffset, so
    // an LED bar with its offset of 1 gets 2.
    const int inset = m_interiorOffset + (m_barStyle == bsLED ? 1 : 3);
    (void)InflateRect(&rect, -inset, -inset);
    return rect;
}

TRect TKvCustomProgressBar::DrawFrame(TCanvas& canvas) const
{
    // The whole client area is filled with the border colour before the borders are drawn over it.
    TRect rect = ClientRect();
    canvas.Brush()->SetColor(ColorInLook(LookWindow(), m_borderColor));
    canvas.FillRect(rect);
    TFramedBorders borders;
    borders.BorderOuter = BorderOuter();
    borders.BorderInner = BorderInner();
    borders.BorderWidth = m_borderWidth;
    borders.BevelWidth = m_bevelWidth;
    borders.BorderColor = m_borderColor;
    borders.FlatColor = FlatColor();
    borders.FlatColorAdjustment = FlatColorAdjustment();
    borders.Color = m_backColor;
    borders.ParentColor = Parent() ? Parent()->Color() : clBtnFace;
    borders.SoftInnerFlatBorder = true;
    borders.Look = LookWindow();
    DrawFramedBorders(canvas, rect, borders);
    // A non-zero offset draws a ring that wide inside rect in the back colour, restores the pen
    // and brush, and shrinks rect by the same amount: an offset of 2 leaves 2 pixels of ring on
    // each side.
    if (m_interiorOffset == 0)
        return rect;

    canvas.Brush()->SetStyle(bsClear);
    canvas.Pen()->SetStyle(psInsideFrame);
    canvas.Pen()->SetColor(m_backColor);
    canvas.Pen()->SetWidth(m_interiorOffset);
    canvas.Rectangle(rect);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(psSolid);
    canvas.Brush()->SetStyle(bsSolid);
    InflateRect(&rect, -m_interiorOffset, -m_interiorOffset);
    return rect;
}

// A bar in the highlight takes the look's own bar colour when it has one, as its progress bars
// show. Otherwise the highlight is the look's selection colour, which may be light: the figure then
// takes the look's selection text over the bar and the rest alike, as the look shows what is chosen.
TBarColors TKvCustomProgressBar::PaintedColors() const
{
    const HWND look = LookWindow();
    const std::optional<TControlLookColors> lookColors = look ? ControlLookColors(look) : std::nullopt;
    if (m_barColor == clHighlight && lookColors && lookColors->Bar)
        return TBarColors(static_cast<TColor>(*lookColors->Bar), ColorInLook(look, m_backColor));
    TBarColors colors(ColorInLook(look, m_barColor), ColorInLook(look, m_backColor));
    if (m_barColor == clHighlight && colors.Bar != clHighlight)
        colors.FigureOnBar = colors.FigureOnBack = ColorInLook(look, clHighlightText);
    return colors;
}

void TKvCustomProgressBar::DrawBar(TCanvas& canvas, const TRect& rect) const
{
    const TBarColors colors = PaintedColors();
    switch (m_barStyle) {
    case bsTraditional:
        PaintTraditionalBar(canvas, rect, m_orientation, colors, m_percent, m_showPercent);
        break;
    case bsLED:
        PaintSegmentedBar(canvas, rect, m_orientation, colors.Bar, colors.Back, m_numSegments, m_percent, m_themeAware);
        break;
    case bsGradient: {
        const HWND look = LookWindow();
        TColor barStop = GradientStop(m_barColorStop, DefaultBarColorStop);
        // The system's gradient deepens the highlight toward the hot-light blue; a look's
        // selection deepens toward a darker shade of itself.
        if (barStop == DefaultBarColorStop && colors.Bar != m_barColor)
            barStop = DarkenLuminance(colors.Bar, 40);
        // The back stop is resolved in the look; the bar stop is used as computed above.
        PaintGradientBar(canvas, rect, m_orientation, colors, barStop,
                         ColorInLook(look, GradientStop(m_backColorStop, DefaultBackColorStop)), m_gradientDirection,
                         m_percent, m_showPercent);
        break;
    }
    }
}

// A ThemeAware bar takes the visual style's frame while one is on, the classic frame otherwise.
void TKvCustomProgressBar::Paint()
{
    TBitmap image;
    image.SetSize(Width(), Height());
    TCanvas& canvas = *image.Canvas();
    canvas.Font()->Assign(Font());
    // Whichever frame is drawn returns the rectangle left for the bar.
    const TRect rect = m_themeAware && ThemesEnabled() ? DrawThemedFrame(canvas) : DrawFrame(canvas);
    DrawBar(canvas, rect);
    Canvas()->Draw(0, 0, &image);
}
