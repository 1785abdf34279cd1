/*
 * Implements TKvLabel's published properties, its setters, the auto-size measurement and its
 * message handling. DescribeKvLabel registers every property with its default for the class
 * system. Most setters store the new value through Store and invalidate only on a real change, and
 * those that change the size also call AdjustBounds. Blinking depends on the shared
 * TKvBlinkingControlsList: the constructor joins it, the destructor leaves it, and its
 * KM_BLINKTICK messages switch m_currentColor through UpdateBlinkState. AdjustBounds measures the
 * caption with DrawTextA on the screen and then grows the result through InflateForBorders for
 * frames, border width, shadow and flat rotation.
 */
#include "libs/controls/KvLabel.h"

#include "libs/controls/KvBlinkingControlsList.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"

#include <cmath>
#include <numbers>

namespace {

// A 0 to 65535 range type for the two blink intervals. It is built on first use and shared
// afterwards.
const TTypeInfo& WordTypeInfo()
{
    static const TTypeInfo info = RangeTypeInfo("Word", 0, 65535);
    return info;
}

void DescribeKvLabel(TClassBuilder& c)
{
    using P = TKvFramedBorderProperty;
    // Registered for design time only, and never written to form data.
    c.String("About", &TKvLabel::About, &TKvLabel::SetAbout).Stored(false);
    // Angle before Rotation: a stored angle with its rotation reads back as written.
    c.Integer("Angle", &TKvLabel::Angle, &TKvLabel::SetAngle).Default(0);
    c.Enum("Rotation", RotationTypeInfo(), &TKvLabel::Rotation, &TKvLabel::SetRotation).Default(roNone);
    c.Enum("CenterPoint", CenterPointTypeInfo(), &TKvLabel::CenterPoint, &TKvLabel::SetCenterPoint).Default(cpCenter);
    c.Enum("TextStyle", TextStyleTypeInfo(), &TKvLabel::TextStyle, &TKvLabel::SetTextStyle).Default(tsNormal);
    c.Boolean("LightTextStyle", &TKvLabel::LightTextStyle, &TKvLabel::SetLightTextStyle).Default(false);
    c.Ordinal("HighlightColor", ColorTypeInfo(), &TKvLabel::HighlightColor, &TKvLabel::SetHighlightColor)
        .Default(clBtnHighlight);
    c.Ordinal("ShadowColor", ColorTypeInfo(), &TKvLabel::ShadowColor, &TKvLabel::SetShadowColor).Default(clBtnShadow);
    c.Integer("ShadowDepth", &TKvLabel::ShadowDepth, &TKvLabel::SetShadowDepth).Default(2);
    c.Integer("TextMargin", &TKvLabel::TextMargin, &TKvLabel::SetTextMargin).Default(0);
    c.Enum("CondenseCaption", CondenseCaptionTypeInfo(), &TKvLabel::CondenseCaption, &TKvLabel::SetCondenseCaption)
        .Default(ccNone);
    c.Boolean("Blinking", &TKvLabel::Blinking, &TKvLabel::SetBlinking).Default(false);
    c.Ordinal("BlinkColor", ColorTypeInfo(), &TKvLabel::BlinkColor, &TKvLabel::SetBlinkColor).Default(clHighlight);
    c.Ordinal("BlinkIntervalOn", WordTypeInfo(), &TKvLabel::BlinkIntervalOn, &TKvLabel::SetBlinkIntervalOn)
        .Default(500);
    c.Ordinal("BlinkIntervalOff", WordTypeInfo(), &TKvLabel::BlinkIntervalOff, &TKvLabel::SetBlinkIntervalOff)
        .Default(500);
    c.Boolean("FlyByEnabled", &TKvLabel::FlyByEnabled, &TKvLabel::SetFlyByEnabled).Default(false);
    c.Ordinal("FlyByColor", ColorTypeInfo(), &TKvLabel::FlyByColor, &TKvLabel::SetFlyByColor).Default(clHighlight);
    PublishFramedBorders<TKvLabel>(c, {P::BorderOuter, P::BorderInner, P::BorderSides});
    c.Integer("BorderWidth", &TKvLabel::BorderWidth, &TKvLabel::SetBorderWidth).Default(0);
    c.Integer("BevelWidth", &TKvLabel::BevelWidth, &TKvLabel::SetBevelWidth).Default(1);
    c.Ordinal("BorderColor", ColorTypeInfo(), &TKvLabel::BorderColor, &TKvLabel::SetBorderColor).Default(clBtnFace);
    PublishFramedBorders<TKvLabel>(c, {P::BorderHighlight, P::BorderShadow, P::FlatColor, P::FlatColorAdjustment});
    // The base control's Color, re-registered here with this label's default of clBtnFace.
    c.Ordinal("Color", ColorTypeInfo(), &TControl::Color, &TControl::SetColor)
        .Default(clBtnFace)
        .StoredWhen(&TControl::IsColorStored);
    PublishFramedBorders<TKvLabel>(c, {P::FrameController, P::FrameControllerNotifications});
    c.Event("OnMouseEnter", &TKvLabel::OnMouseEnter, &TKvLabel::SetOnMouseEnter);
    c.Event("OnMouseLeave", &TKvLabel::OnMouseLeave, &TKvLabel::SetOnMouseLeave);
}

// What a frame takes from a side of the rectangle. Measuring for auto size leaves out the bold
// and rounded flat frames, which are drawn over the text's margin.
int FrameExtent(TFrameStyleEx style, int bevelWidth, bool measuring)
{
    if (measuring && (style == fsFlatBold || style == fsFlatRounded))
        return 0;
    // Every style other than those two, and every deflation for drawing, takes the full frame
    // width.
    return FrameStyleWidth(style, bevelWidth);
}

// Grows only the right and bottom edges: one side's share for each chosen side.
void GrowSides(TRect& rect, TSides sides, int by)
{
    // For example, with both left and right chosen and by = 3, right grows by 6. The left and top
    // edges never move, so a rectangle at the origin keeps its origin.
    rect.right += by * ((sides.Contains(sdLeft) ? 1 : 0) + (sides.Contains(sdRight) ? 1 : 0));
    rect.bottom += by * ((sides.Contains(sdTop) ? 1 : 0) + (sides.Contains(sdBottom) ? 1 : 0));
}

// std::nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5 gives
// 2.
int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

// Keeps a new value; false when it is the one already kept.
template <class T>
bool Store(T& member, T value)
{
    // An unchanged value returns false, so the setters skip needless repaints and resizing.
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

// Registers TKvLabel with TLabel as its base, together with its factory and its property
// description.
CLASSLIB_IMPLEMENT_CLASS(TKvLabel, TLabel, ComponentCreator<TKvLabel>, DescribeKvLabel)

const TTypeInfo& RotationTypeInfo()
{
    // The names follow the order in which the enum declares its values.
    static const TTypeInfo info = EnumerationTypeInfo("TRotation", {"roNone", "roFlat", "roCurve"});
    return info;
}

const TTypeInfo& CenterPointTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TCenterPoint", {"cpUpperLeft", "cpUpperCenter", "cpUpperRight", "cpLeftCenter", "cpCenter",
                                             "cpRightCenter", "cpLowerLeft", "cpLowerCenter", "cpLowerRight"});
    return info;
}

const TTypeInfo& CondenseCaptionTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TKvCondenseCaption", {"ccNone", "ccAtEnd", "ccWithinPath"});
    return info;
}

void RegisterKvLabelClasses() { RegisterClass(TKvLabel::StaticClass()); }

TKvLabel::TKvLabel(TComponent* owner) : TLabel(owner), TKvFramedBorders(*this, fsNone)
{
    // csOpaque is added so the label counts as covering its whole client area.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    // Guards the next two calls: Dispatch drops CM_PARENTCOLORCHANGED while this flag is set.
    m_initialising = true;
    SetColor(clBtnFace);
    SetParentColor(true);
    m_initialising = false;
    // Both colours start from the font, so nothing is highlighted before the first blink tick.
    m_fontColor = m_currentColor = Font()->Color();
    // Joining the shared list here also keeps it alive for as long as the label exists.
    TKvBlinkingControlsList::Shared().Add(this);
}

TKvLabel::~TKvLabel()
{
    // SharedIfMade does not create a list just to leave it. The list is released only once no
    // control remains in it.
    if (TKvBlinkingControlsList* list = TKvBlinkingControlsList::SharedIfMade()) {
        list->Remove(this);
        TKvBlinkingControlsList::ReleaseSharedIfEmpty();
    }
}

// ---- Properties ----------------------------------------------------------------------------------

void TKvLabel::SetAngle(int angle)
{
    // A negative angle is taken one turn on, once: -90 is 270 but -450 stays -90.
    angle = angle < 0 ? 360 + angle : angle % 360;
    // The angle has already been normalised at this point. For example, 370 becomes 10 and 720
    // becomes 0.
    if (angle == m_angle)
        return;
    m_angle = angle;
    // Setting an angle alone turns the caption, because a label without a rotation is moved to
    // roFlat. While loading, the font is left as it is here and Loaded makes it turnable after
    // reading.
    if (angle != 0) {
        if (!IsLoading())
            MakeFontTurnable(*Font());
        if (m_rotation == roNone)
            m_rotation = roFlat;
    }
    // A flat rotation changes the bounding box that auto size measures.
    AdjustBounds();
    Invalidate();
}

void TKvLabel::SetRotation(TRotation rotation)
{
    // Returning early here keeps a loaded angle: reading Angle = 90 has already moved the rotation
    // to roFlat, so a later Rotation = roFlat finds it equal and never reaches SetAngle(0).
    if (rotation == m_rotation)
        return;
    if (rotation != roNone && !IsLoading())
        MakeFontTurnable(*Font());
    m_rotation = rotation;
    // m_rotation is set before this call, so SetAngle(0) does not promote the rotation again. Only
    // roCurve keeps the angle.
    if (rotation == roNone || rotation == roFlat)
        SetAngle(0);
    if (rotation == roFlat)
        m_centerPoint = cpCenter;
    Invalidate();
}

void TKvLabel::SetCenterPoint(TCenterPoint value)
{
    if (Store(m_centerPoint, value))
        Invalidate();
}

void TKvLabel::SetTextStyle(TTextStyle value)
{
    if (Store(m_textStyle, value))
        Invalidate();
}

void TKvLabel::SetLightTextStyle(bool value)
{
    if (Store(m_lightTextStyle, value))
        Invalidate();
}

void TKvLabel::SetHighlightColor(TColor value)
{
    if (Store(m_highlightColor, value))
        Invalidate();
}

void TKvLabel::SetShadowColor(TColor value)
{
    if (Store(m_shadowColor, value))
        Invalidate();
}

void TKvLabel::SetShadowDepth(int value)
{
    if (Store(m_shadowDepth, value))
        Invalidate();
}

void TKvLabel::SetTextMargin(int value)
{
    if (Store(m_textMargin, value))
        Invalidate();
}

void TKvLabel::SetBlinkColor(TColor value)
{
    if (Store(m_blinkColor, value))
        Invalidate();
}

void TKvLabel::SetFlyByColor(TColor value)
{
    if (Store(m_flyByColor, value))
        Invalidate();
}

void TKvLabel::SetBorderColor(TColor value)
{
    if (Store(m_borderColor, value))
        Invalidate();
}

void TKvLabel::SetBorderWidth(int value)
{
    if (Store(m_borderWidth, value)) {
        // Border width and bevel width both take space from the auto-sized bounds.
        AdjustBounds();
        Invalidate();
    }
}

void TKvLabel::SetBevelWidth(int value)
{
    if (Store(m_bevelWidth, value)) {
        AdjustBounds();
        Invalidate();
    }
}

void TKvLabel::SetCondenseCaption(TKvCondenseCaption condense)
{
    if (condense == m_condenseCaption)
        return;
    m_condenseCaption = condense;
    if (condense != ccNone)
        SetAutoSize(false);
    Invalidate();
}

void TKvLabel::SetBlinking(bool blinking)
{
    if (blinking == m_blinking)
        return;
    m_blinking = blinking;
    // Turning blinking off restores the font's colour and redraws at once. Turning it on changes
    // nothing until the next tick from the list.
    if (!blinking) {
        m_blinkOn = false;
        m_currentColor = m_fontColor;
        Repaint();
    }
}

// The intervals are the shared list's, so they are common to every blinking control; the list
// lives as long as any label does.
int TKvLabel::BlinkIntervalOn() const { return static_cast<int>(TKvBlinkingControlsList::Shared().IntervalOn()); }

void TKvLabel::SetBlinkIntervalOn(int interval)
{
    // The unsigned cast is meaningful for the 0 to 65535 values that the Word type allows.
    TKvBlinkingControlsList::Shared().SetIntervalOn(static_cast<unsigned>(interval));
}

int TKvLabel::BlinkIntervalOff() const { return static_cast<int>(TKvBlinkingControlsList::Shared().IntervalOff()); }

void TKvLabel::SetBlinkIntervalOff(int interval)
{
    TKvBlinkingControlsList::Shared().SetIntervalOff(static_cast<unsigned>(interval));
}

// ---- Frame controller ----------------------------------------------------------------------------

void TKvLabel::FramedBordersChanged(TKvFramedBorderChange change)
{
    // The frames' extent changes the size the label takes for its caption.
    if (change == TKvFramedBorderChange::Frames)
        AdjustBounds();
    // Every change needs a redraw, including changes that leave the size alone.
    Invalidate();
}

bool TKvLabel::GetInterface(const TGUID& iid, void*& object)
{
    // The frame-controller client interface is answered before the base class is asked.
    return IKvFrameControllerClient::Answer(*this, iid, object) || TLabel::GetInterface(iid, object);
}

void TKvLabel::Notification(TComponent* component, TOperation operation)
{
    TLabel::Notification(component, operation);
    FrameControllerNotification(component, operation);
}

void TKvLabel::SetFlyByEnabled(bool enabled)
{
    if (enabled == m_flyByEnabled)
        return;
    m_flyByEnabled = enabled;
    // The saved colour is restored only if fly-by actually changed the font. Otherwise a colour
    // set since the last mouse-leave would be overwritten.
    if (!enabled && m_flyByApplied) {
        m_flyByApplied = false;
        Font()->SetColor(m_colorBeforeFlyBy);
    }
    Invalidate();
}

void TKvLabel::UpdateBlinkState(bool on)
{
    m_blinkOn = on;
    // Refresh draws the new colour straight away rather than waiting for the next paint cycle.
    m_currentColor = on ? m_blinkColor : m_fontColor;
    Refresh();
}

void TKvLabel::SetFontColours(TColor color)
{
    m_fontColor = color;
    // While the blink colour is showing, only the remembered font colour changes, and the next off
    // tick brings it back.
    if (!m_blinkOn)
        m_currentColor = color;
}

// ---- Border extents and auto size ----------------------------------------------------------------

void TKvLabel::DeflateForBorders(TRect& rect, bool withBorderWidth) const
{
    // Drawing passes false to FrameExtent, so every frame style takes its full width here, unlike
    // in auto-size measuring.
    if (withBorderWidth)
        ShrinkSides(rect, BorderSides(), m_borderWidth);
    ShrinkSides(rect, BorderSides(), FrameExtent(BorderOuter(), m_bevelWidth, false));
    ShrinkSides(rect, BorderSides(), FrameExtent(BorderInner(), m_bevelWidth, false));
}

void TKvLabel::InflateForBorders(TRect& rect) const
{
    // Passes true, so bold and rounded flat frames add nothing to the auto size.
    GrowSides(rect, BorderSides(), FrameExtent(BorderOuter(), m_bevelWidth, true));
    GrowSides(rect, BorderSides(), m_borderWidth);
    GrowSides(rect, BorderSides(), FrameExtent(BorderInner(), m_bevelWidth, true));
    // An unturned shadow adds its full depth to the right and bottom edges.
    if (m_rotation == roNone && m_textStyle == tsShadow) {
        rect.right += m_shadowDepth;
        rect.bottom += m_shadowDepth;
    }
    // Flat rotation by 0 or 180 degrees keeps the measured box, and roNone and roCurve never swap
    // it.
    if (m_rotation != roFlat || m_angle == 0 || m_angle == 180)
        return;
    if (m_textStyle == tsShadow) {
        // A turned shadow adds half its depth in integer division: a depth of 3 adds 1.
        rect.right += m_shadowDepth / 2;
        rect.bottom += m_shadowDepth / 2;
    }
    // The angle modulo 90, in radians. At 90 or 270 this gives 0, so pi / 2 is added to make cos 0
    // and sin 1.
    double a = (m_angle % 90) * std::numbers::pi / 180;
    if (m_angle == 90 || m_angle == 270)
        a += std::numbers::pi / 2;
    const double w = rect.right - rect.left;
    const double h = rect.bottom - rect.top;
    // At 90 degrees a 100 x 20 box becomes 20 x 100. At 45 degrees both sides become about 120 x
    // 0.707 = 85.
    rect.right = rect.left + Nearest(w * std::cos(a) + h * std::sin(a));
    rect.bottom = rect.top + Nearest(w * std::sin(a) + h * std::cos(a));
}

UINT TKvLabel::TextFlags() const
{
    // Indexed by the alignment's value, in the order left, right, centre.
    constexpr UINT ALIGNMENT[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // Indexed by TKvCondenseCaption: ccNone adds no flag, ccAtEnd ends the text with an ellipsis
    // and ccWithinPath shortens a path in its middle.
    constexpr UINT CONDENSE[] = {0, DT_END_ELLIPSIS, DT_PATH_ELLIPSIS};
    // When accelerator characters are not shown, DT_NOPREFIX makes '&' print literally.
    return ALIGNMENT[Alignment()] | DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0U) |
           (ShowAccelChar() ? 0U : DT_NOPREFIX) | CONDENSE[m_condenseCaption];
}

void TKvLabel::AdjustBounds()
{
    // While a form is being read the properties arrive one by one, so sizing waits until reading
    // ends.
    if (!AutoSize() || ComponentState().Contains(csReading))
        return;
    // The inside of the borders, moved to the origin, gives DrawTextA the width it wraps to.
    // InflateForBorders then grows from that origin.
    TRect rect = ClientRect();
    DeflateForBorders(rect, true);
    OffsetRect(&rect, -rect.left, -rect.top);
    const std::string caption = GetLabelText();
    // An empty caption still measures one line high.
    const std::string text = caption.empty() ? std::string(1, ' ') : caption;
    // Measured on the screen's device context using a copy of the label's font. The canvas drops
    // the handle before the DC is released, so it never keeps a released DC.
    const HDC screen = GetDC(nullptr);
    {
        TCanvas canvas;
        canvas.SetHandle(screen);
        canvas.Font()->Assign(Font());
        (void)DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &rect,
                        (TextFlags() & ~static_cast<UINT>(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
        canvas.SetHandle(nullptr);
    }
    (void)ReleaseDC(nullptr, screen);
    InflateForBorders(rect);
    const int width = rect.right - rect.left;
    // A right-justified label keeps its right edge: with left 10, width 100 and a new width of 60,
    // the new left is 50.
    const int left = Alignment() == taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, rect.bottom - rect.top);
}

// ---- Messages and life cycle ---------------------------------------------------------------------

void TKvLabel::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case KM_BLINKQUERY:
        TLabel::Dispatch(message);
        // Set after the base class has handled the message, so the list learns whether this label
        // blinks.
        message.Result = m_blinking ? 1 : 0;
        return;
    case KM_BLINKTICK:
        TLabel::Dispatch(message);
        if (m_blinking)
            UpdateBlinkState(message.WParam != 0);
        return;
    case CM_FONTCHANGED:
        TLabel::Dispatch(message);
        if (!IsLoading()) {
            // Colours follow the font only while the label is not blinking, so a tick's colour is
            // not overwritten.
            if (!m_blinking)
                m_fontColor = m_currentColor = Font()->Color();
            // Only TrueType fonts can be drawn turned, so with any other font the label gives up
            // its angle.
            if (m_angle != 0 && !FontIsTrueType(*Font()))
                SetAngle(0);
        }
        return;
    case CM_TEXTCHANGED:
        TLabel::Dispatch(message);
        Repaint();
        return;
    case CM_MOUSEENTER:
        // The colour is saved once per hover. m_flyByApplied stops a second enter from saving the
        // fly-by colour as the one to restore.
        if (m_flyByEnabled && !m_flyByApplied) {
            m_colorBeforeFlyBy = Font()->Color();
            m_flyByApplied = true;
            Font()->SetColor(m_flyByColor);
        }
        TLabel::Dispatch(message);
        m_onMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        if (m_flyByApplied) {
            m_flyByApplied = false;
            Font()->SetColor(m_colorBeforeFlyBy);
        }
        TLabel::Dispatch(message);
        m_onMouseLeave(this);
        return;
    case CM_PARENTCOLORCHANGED:
        // Dropped while the constructor sets the colour, so that the parent colour is not applied
        // during construction.
        if (m_initialising)
            return;
        break;
    default:
        break;
    }
    TLabel::Dispatch(message);
}

void TKvLabel::Loaded()
{
    TLabel::Loaded();
    // An angle read without its rotation still turns the caption flat.
    if (m_rotation == roNone && m_angle != 0)
        m_rotation = roFlat;
    // The font is made turnable here because SetAngle and SetRotation skip that step while
    // loading.
    if (m_rotation != roNone)
        MakeFontTurnable(*Font());
    m_blinkOn = false;
    // Blinking starts from its off phase, with both colours taken from the loaded font.
    SetFontColours(Font()->Color());
}

// Older form data carried the border sides under another name; it is read and dropped.
void TKvLabel::DefineProperties(TFiler& filer)
{
    TLabel::DefineProperties(filer);
    // With no writer and false, this property is only ever read, never written back.
    filer.DefineProperty(
        "FrameSides", [](TReader& reader) { reader.SkipValue(); }, nullptr, false);
}
