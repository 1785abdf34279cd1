/*
 * Implements a panel control with framed borders, an optional gradient or flat background, a
 * background grid, a positioned caption, transparency and docking with captioned dock clients.
 * Property setters store a value and invalidate only when it changes. Paint draws the frames, then
 * the background, grid and caption, and finally calls the OnPaint handler. Dispatch routes window
 * and control messages to the resize, erase, theme, mouse and enable handlers; disabling the panel
 * records each child's enabled state so that re-enabling restores it. The dock manager reserves a
 * caption bar or side grabber for each client and closes a client when a click is released on its
 * close glyph.
 */
#include "libs/panels/KvPanel.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/ControlFaces.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>
#include <utility>

namespace {

// Publishes TKvPanel's streamed properties with their defaults. About is marked as not stored, and
// the framed-border properties come from a shared helper with fsRaised as the default frame style.
void DescribePanel(TClassBuilder& c)
{
    using Panel = TKvCustomPanel;
    using P = TKvFramedBorderProperty;
    c.String("About", &Panel::About, &Panel::SetAbout).Stored(false);
    c.String("Caption", &TControl::Caption, &TControl::SetCaption);
    c.Enum("Alignment", ControlAlignmentTypeInfo(), &TCustomPanel::Alignment, &TCustomPanel::SetAlignment)
        .Default(taCenter);
    c.Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    c.Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
    c.Boolean("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint).Default(true);
    c.Enum("AlignmentVertical", AlignmentVerticalTypeInfo(), &Panel::AlignmentVertical, &Panel::SetAlignmentVertical)
        .Default(avCenter);
    c.Ordinal("BorderColor", ColorTypeInfo(), &Panel::BorderColor, &Panel::SetBorderColor).Default(clBtnFace);
    PublishFramedBorders<Panel>(c,
                                {P::BorderInner, P::BorderOuter, P::BorderSides, P::BorderHighlight, P::BorderShadow,
                                 P::FlatColor, P::FlatColorAdjustment, P::FrameController,
                                 P::FrameControllerNotifications},
                                fsRaised);
    c.Enum("GradientColorStyle", GradientColorStyleTypeInfo(), &Panel::GradientColorStyle,
           &Panel::SetGradientColorStyle)
        .Default(gcsSystem);
    c.Ordinal("GradientColorStart", ColorTypeInfo(), &Panel::GradientColorStart, &Panel::SetGradientColorStart)
        .Default(clWhite);
    c.Ordinal("GradientColorStop", ColorTypeInfo(), &Panel::GradientColorStop, &Panel::SetGradientColorStop)
        .Default(clBtnFace);
    c.Enum("GradientDirection", GradientDirectionTypeInfo(), &Panel::GradientDirection, &Panel::SetGradientDirection)
        .Default(gdHorizontalEnd);
    c.Ordinal("GridColor", ColorTypeInfo(), &Panel::GridColor, &Panel::SetGridColor).Default(clBtnShadow);
    c.Enum("GridStyle", GridStyleTypeInfo(), &Panel::GridStyle, &Panel::SetGridStyle).Default(gsDots);
    c.Integer("GridXSize", &Panel::GridXSize, &Panel::SetGridXSize).Default(8);
    c.Integer("GridYSize", &Panel::GridYSize, &Panel::SetGridYSize).Default(8);
    c.Boolean("PaintClientArea", &Panel::PaintClientArea, &Panel::SetPaintClientArea).Default(true);
    c.Boolean("ShowGrid", &Panel::ShowGrid, &Panel::SetShowGrid).Default(false);
    c.Boolean("Transparent", &Panel::Transparent, &Panel::SetTransparent).Default(false);
    c.Integer("TextMargin", &Panel::TextMargin, &Panel::SetTextMargin).Default(0);
    c.Integer("TextMarginVertical", &Panel::TextMarginVertical, &Panel::SetTextMarginVertical).Default(0);
    c.Boolean("WordWrap", &Panel::WordWrap, &Panel::SetWordWrap).Default(true);
    c.Enum("VisualStyle", VisualStyleTypeInfo(), &Panel::VisualStyle, &Panel::SetVisualStyle).Default(vsWinXP);
    c.Boolean("ShowDockClientCaptions", &Panel::ShowDockClientCaptions, &Panel::SetShowDockClientCaptions)
        .Default(true);
    c.Boolean("Locked", &Panel::Locked, &Panel::SetLocked).Default(false);
    c.Boolean("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite).Default(false);
    c.Boolean("UseDockManager", &TWinControl::UseDockManager, &TWinControl::SetUseDockManager).Default(true);
    c.Event("OnMouseEnter", &Panel::OnMouseEnter, &Panel::SetOnMouseEnter);
    c.Event("OnMouseLeave", &Panel::OnMouseLeave, &Panel::SetOnMouseLeave);
    c.Event("OnPaint", &Panel::OnPaint, &Panel::SetOnPaint);
}

// Indexed by the panel's Alignment value, so its order must follow that enumeration's order.
constexpr UINT CaptionAlignment[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

} // namespace

// TKvCustomPanel gets no creator or describer, so only TKvPanel can be created by class and
// publishes the properties above.
CLASSLIB_IMPLEMENT_CLASS(TKvCustomPanel, TCustomPanel, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TKvPanel, TKvCustomPanel, ComponentCreator<TKvPanel>, DescribePanel)

const TTypeInfo& GradientColorStyleTypeInfo()
{
    // Built once, on the first call, and shared afterwards.
    static const TTypeInfo info =
        EnumerationTypeInfo("TKvGradientColorStyle", {"gcsSystem", "gcsMSOffice", "gcsCustom"});
    return info;
}

const TTypeInfo& GridStyleTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TKvGridStyle", {"gsDots", "gsDottedLines", "gsSolidLines"});
    return info;
}

const TTypeInfo& VisualStyleTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TKvVisualStyle", {"vsClassic", "vsWinXP", "vsGradient"});
    return info;
}

void RegisterKvPanelClass() { RegisterClass(TKvPanel::StaticClass()); }

namespace {

// The office look's colours in the Windows colour schemes: blue, olive, silver.
struct TSchemeGradient {
    TColor Start;
    TColor Stop;
    TColor Frame;
};
constexpr TSchemeGradient SchemeGradients[] = {
    {static_cast<TColor>(0xFFEFE3), static_cast<TColor>(0xEABB99), static_cast<TColor>(0xBF7F57)},
    {static_cast<TColor>(0xEDFFFF), static_cast<TColor>(0x92C7B8), static_cast<TColor>(0x77A17F)},
    {static_cast<TColor>(0xFFF9F9), static_cast<TColor>(0xD0BCBD), static_cast<TColor>(0xB19F9F)},
};

// Scheme colours are used only for the office style, and only while visual themes are enabled.
[[nodiscard]] bool SchemeColoured(TKvGradientColorStyle style) { return style == gcsMSOffice && ThemesEnabled(); }

} // namespace

void GetGradientPanelColors(TKvGradientColorStyle style, TColor& start, TColor& stop, HWND look)
{
    if (SchemeColoured(style)) {
        // The global scheme index is clamped to the last row, so an unknown scheme gets that row's
        // colours.
        const std::uint8_t scheme = XPColorScheme;
        start = SchemeGradients[std::min<std::uint8_t>(scheme, 2)].Start;
        stop = SchemeGradients[std::min<std::uint8_t>(scheme, 2)].Stop;
        return;
    }
    // Without scheme colours, the gradient runs from the window colour to the look's button face
    // darkened by 10.
    start = clWindow;
    stop = DarkenLuminance(ColorInLook(look, clBtnFace), 10);
}

TColor GetGradientPanelFrameColor(TKvGradientColorStyle style, HWND look)
{
    if (SchemeColoured(style)) {
        const std::uint8_t scheme = XPColorScheme;
        // Unlike the gradient pair, an unknown scheme here falls back to the button-shadow colour.
        return scheme <= 2 ? SchemeGradients[scheme].Frame : clBtnShadow;
    }
    return LightenLuminance(ColorInLook(look, clBtnShadow), 30);
}

void InvalidateTransparentChildren(TWinControl& container)
{
    for (int i = 0; i < container.ControlCount(); ++i) {
        TControl* child = container.Controls(i);
        // Children are found through their published Transparent property; only those whose value
        // is 1 (true) are repainted.
        if (const TPropInfo* prop = GetPropInfo(*child, "Transparent"); prop && GetOrdProp(*child, *prop) == 1)
            child->Invalidate();
    }
}

// ---- The panel ----------------------------------------------------------------------------------

TKvCustomPanel::TKvCustomPanel(TComponent* owner) : TCustomPanel(owner), TKvFramedBorders(*this, fsRaised)
{
    // Drops csSetCaption and csParentBackground and marks the panel opaque, matching the
    // non-transparent state that SetTransparent later toggles.
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    style.Exclude(csParentBackground);
    style.Include(csOpaque);
    SetControlStyle(style);
    SetBevelOuter(bvNone);
    SetUseDockManager(true);
}

TKvCustomPanel::~TKvCustomPanel() = default;

template <class T>
void TKvCustomPanel::Update(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Invalidate();
}

template <class T>
void TKvCustomPanel::UpdateGradient(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Invalidate();
    // Transparent children show this panel's background, so gradient changes repaint them too.
    InvalidateTransparentChildren(*this);
}

void TKvCustomPanel::SetAlignmentVertical(TAlignmentVertical alignment) { Update(m_alignmentVertical, alignment); }
void TKvCustomPanel::SetBorderColor(TColor color) { Update(m_borderColor, color); }
void TKvCustomPanel::SetGradientColorStyle(TKvGradientColorStyle style) { Update(m_gradientColorStyle, style); }
void TKvCustomPanel::SetGradientColorStart(TColor color) { UpdateGradient(m_gradientColorStart, color); }
void TKvCustomPanel::SetGradientColorStop(TColor color) { UpdateGradient(m_gradientColorStop, color); }
void TKvCustomPanel::SetGradientDirection(TGradientDirection direction)
{
    UpdateGradient(m_gradientDirection, direction);
}
void TKvCustomPanel::SetGridColor(TColor color) { Update(m_gridColor, color); }
void TKvCustomPanel::SetGridStyle(TKvGridStyle style) { Update(m_gridStyle, style); }
// Clamped to 0 through 65535, so -5 stores 0. A size of 0 turns that grid direction off in the
// drawing code.
void TKvCustomPanel::SetGridXSize(int size) { Update(m_gridXSize, std::clamp(size, 0, 0xFFFF)); }
void TKvCustomPanel::SetGridYSize(int size) { Update(m_gridYSize, std::clamp(size, 0, 0xFFFF)); }
void TKvCustomPanel::SetPaintClientArea(bool paint) { Update(m_paintClientArea, paint); }
void TKvCustomPanel::SetShowGrid(bool show) { Update(m_showGrid, show); }
void TKvCustomPanel::SetTextMargin(int margin) { Update(m_textMargin, margin); }
void TKvCustomPanel::SetTextMarginVertical(int margin) { Update(m_textMarginVertical, margin); }
void TKvCustomPanel::SetWordWrap(bool wrap) { Update(m_wordWrap, wrap); }
void TKvCustomPanel::SetVisualStyle(TKvVisualStyle style) { Update(m_visualStyle, style); }

void TKvCustomPanel::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    TControlStyle style = ControlStyle();
    if (transparent)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
    // Every child is repainted, not only transparent ones, because the background behind all of
    // them changes.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Invalidate();
}

TPoint TKvCustomPanel::ClientCursorPosition() const
{
    POINT cursor{};
    (void)GetCursorPos(&cursor);
    return ScreenToClient(cursor);
}

void TKvCustomPanel::ShrinkRectByBorders(TRect& rect, bool includeBorderWidth) const
{
    // BorderWidth is removed from all four sides, but the outer and inner frame widths are removed
    // only from the sides in BorderSides.
    if (includeBorderWidth)
        InflateRect(&rect, -BorderWidth(), -BorderWidth());
    ShrinkSides(rect, BorderSides(), FrameStyleWidth(BorderOuter(), BevelWidth()));
    ShrinkSides(rect, BorderSides(), FrameStyleWidth(BorderInner(), BevelWidth()));
}

TRect TKvCustomPanel::FullPanelRect() const { return Rect(0, 0, Width(), Height()); }

// Adds a one-pixel margin to each edge strip that Resized repaints.
TPoint TKvCustomPanel::EdgeRepaintMargins() const { return TPoint{1, 1}; }

void TKvCustomPanel::GradientColorPair(TColor& start, TColor& stop)
{
    if (m_gradientColorStyle == gcsCustom) {
        start = m_gradientColorStart;
        stop = m_gradientColorStop;
    } else {
        // Non-custom styles derive colours from the scheme or from the window's look; the stored
        // start and stop colours are then ignored.
        GetGradientPanelColors(m_gradientColorStyle, start, stop, Handle());
    }
}

void TKvCustomPanel::FrameFlatColorPair(TColor& color, int& adjustment)
{
    // In the gradient style with a non-custom palette, the frame takes the scheme frame colour
    // with no adjustment, overriding FlatColor and FlatColorAdjustment.
    if (m_visualStyle == vsGradient && m_gradientColorStyle != gcsCustom) {
        color = GetGradientPanelFrameColor(m_gradientColorStyle, Handle());
        adjustment = 0;
    } else {
        color = FlatColor();
        adjustment = FlatColorAdjustment();
    }
}

void TKvCustomPanel::AlignControls(TControl* control, TRect& rect)
{
    // Children are aligned inside the frames; this step removes only the frame widths, not
    // BorderWidth.
    ShrinkRectByBorders(rect, false);
    TCustomPanel::AlignControls(control, rect);
}

void TKvCustomPanel::AdjustClientRect(TRect& rect) const
{
    TCustomPanel::AdjustClientRect(rect);
    // Only a dock site removes the frames from the client rect, so that dock clients sit inside
    // them.
    if (DockSite())
        ShrinkRectByBorders(rect, false);
}

void TKvCustomPanel::SetBounds(int left, int top, int width, int height)
{
    // Keeps the aligned edge fixed. Example: with alBottom, top 100 and height 50, a new height of
    // 80 moves top to 70, so the bottom stays at 150. alRight does the same for the right edge.
    if (Align() == alBottom && height != Height())
        top = Top() + Height() - height;
    if (Align() == alRight && width != Width())
        left = Left() + Width() - width;
    TCustomPanel::SetBounds(left, top, width, height);
}

std::unique_ptr<TDockTree> TKvCustomPanel::CreateDockManager() { return std::make_unique<TKvPanelDockManager>(*this); }

// ---- Painting -----------------------------------------------------------------------------------

void TKvCustomPanel::Paint()
{
    // The frames are drawn first into rect, and the same rect then bounds the background, grid and
    // caption. The OnPaint handler runs last, so it can draw over all of these.
    TCanvas& canvas = *Canvas();
    TRect rect = FullPanelRect();
    TFramedBorders borders = FramedBorders();
    borders.BorderWidth = BorderWidth();
    borders.BevelWidth = BevelWidth();
    borders.BorderColor = m_borderColor;
    FrameFlatColorPair(borders.FlatColor, borders.FlatColorAdjustment);
    borders.Color = Color();
    // Without a parent, the panel's own colour is used as the parent colour.
    borders.ParentColor = Parent() ? Parent()->Color() : Color();
    borders.Transparent = m_transparent;
    DrawFramedBorders(canvas, rect, borders);

    // A transparent panel fills nothing here; when PaintClientArea is also on, its background
    // comes from the parent in WM_ERASEBKGND.
    if (!m_transparent && m_paintClientArea) {
        if (m_visualStyle == vsGradient) {
            TColor start = clNone;
            TColor stop = clNone;
            GradientColorPair(start, stop);
            // An empty rect, as for a panel no bigger than its frames, skips the gradient.
            if (!IsRectEmpty(&rect))
                DrawGradientRect(canvas, rect, m_gradientDirection, start, stop, 1);
        } else {
            canvas.Brush()->SetColor(Color());
            canvas.FillRect(rect);
        }
    }
    if (m_showGrid)
        DrawBackgroundGrid(rect);
    // The clear brush lets the caption draw over the background; the solid style is restored
    // afterwards.
    canvas.Brush()->SetStyle(bsClear);
    DrawCaptionText(rect);
    canvas.Brush()->SetStyle(bsSolid);
    if (m_onPaint)
        m_onPaint(this);
}

void TKvCustomPanel::DrawGridLines(TCanvas& canvas, const TRect& rect, bool dotted)
{
    // A zero size means no lines in that direction. Example: width 100 and size 8 give 12 lines at
    // x = left + 7, 15, ..., 95.
    const int columns = m_gridXSize == 0 ? 0 : (rect.right - rect.left) / m_gridXSize;
    const int rows = m_gridYSize == 0 ? 0 : (rect.bottom - rect.top) / m_gridYSize;
    const TColor color = m_gridColor;
    for (int i = 1; i <= columns; ++i) {
        const int x = rect.left + i * m_gridXSize - 1;
        if (dotted) {
            // Dotted lines set every second pixel, starting at top + 1. Solid lines use the pen
            // colour that DrawBackgroundGrid sets.
            for (int y = rect.top + 1; y < rect.bottom; y += 2)
                canvas.SetPixels(x, y, color);
        } else {
            canvas.MoveTo(x, rect.top);
            canvas.LineTo(x, rect.bottom);
        }
    }
    for (int j = 1; j <= rows; ++j) {
        const int y = rect.top + j * m_gridYSize - 1;
        if (dotted) {
            for (int x = rect.left + 1; x < rect.right; x += 2)
                canvas.SetPixels(x, y, color);
        } else {
            canvas.MoveTo(rect.left, y);
            canvas.LineTo(rect.right, y);
        }
    }
}

void TKvCustomPanel::DrawBackgroundGrid(const TRect& rect)
{
    TCanvas& canvas = *Canvas();
    canvas.Pen()->SetColor(m_gridColor);
    if (m_gridStyle != gsDots) {
        DrawGridLines(canvas, rect, m_gridStyle == gsDottedLines);
        return;
    }
    // The dots style needs both sizes, so with either one at 0 nothing is drawn. The line styles
    // still draw the other direction in that case.
    if (m_gridXSize == 0 || m_gridYSize == 0)
        return;
    const int columns = (rect.right - rect.left) / m_gridXSize;
    const int rows = (rect.bottom - rect.top) / m_gridYSize;
    // Draws one pixel at each grid intersection, on the last column and row of each cell.
    for (int i = 1; i <= columns; ++i)
        for (int j = 1; j <= rows; ++j)
            canvas.SetPixels(rect.left + i * m_gridXSize - 1, rect.top + j * m_gridYSize - 1, m_gridColor);
}

void TKvCustomPanel::DrawCaptionText(TRect rect)
{
    const std::string caption = Caption();
    // An empty caption draws nothing and leaves the canvas font untouched.
    if (caption.empty())
        return;
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(Font());
    InflateRect(&rect, -m_textMargin, -m_textMarginVertical);
    // DT_VCENTER alone affects only single-line text, so the vertical position is worked out by
    // hand below.
    UINT flags = DT_EXPANDTABS | DT_VCENTER | CaptionAlignment[Alignment()];
    if (m_wordWrap)
        flags |= DT_WORDBREAK;

    HDC dc = canvas.Handle();
    RECT measured = rect;
    // Measures a copy with DT_CALCRECT, so rect keeps the full area; the return value is the text
    // height.
    const int height = DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, flags | DT_CALCRECT);
    switch (m_alignmentVertical) {
    case avTop:
        if (rect.top + height < rect.bottom)
            rect.bottom = rect.top + height;
        break;
    case avCenter:
        // Example: an area from 0 to 100 with text 20 high gives top 40 and bottom 60. Text 120
        // high gives top -10 and leaves the bottom at 100.
        rect.top = (rect.bottom + rect.top - height) / 2;
        if (rect.top + height < rect.bottom)
            rect.bottom = rect.top + height;
        break;
    case avBottom:
        // Bottom alignment leaves one spare pixel below the text. If the text does not fit, top is
        // kept: 0 to 100 with height 20 gives top 79.
        if (rect.top < rect.bottom - height - 1)
            rect.top = rect.bottom - height - 1;
        break;
    }
    canvas.Brush()->SetStyle(bsClear);
    // A disabled panel draws its caption in the grey-text colour; otherwise the font's own colour
    // is kept.
    if (!Enabled())
        canvas.Font()->SetColor(clGrayText);
    dc = canvas.Handle();
    (void)SetBkMode(dc, TRANSPARENT);
    (void)SetTextColor(dc, ColorToRGB(canvas.Font()->Color()));
    (void)DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, flags);
}

// ---- Messages -----------------------------------------------------------------------------------

void TKvCustomPanel::DefineProperties(TFiler& filer)
{
    TCustomPanel::DefineProperties(filer);
    // Older forms carry these; they are read and never written.
    filer.DefineProperty(
        "FrameSides", [](TReader& reader) { reader.SkipValue(); }, nullptr, false);
    filer.DefineProperty(
        "ThemeAware", [](TReader& reader) { (void)reader.ReadBoolean(); }, nullptr, false);
    filer.DefineProperty(
        "UseGradients",
        [this](TReader& reader) {
            // Only a true UseGradients changes the style; false leaves VisualStyle as it was read.
            if (reader.ReadBoolean())
                SetVisualStyle(vsGradient);
        },
        nullptr, false);
}

void TKvCustomPanel::Notification(TComponent* component, TOperation operation)
{
    TCustomPanel::Notification(component, operation);
    // A child freed while the panel is disabled must not leave an entry behind that a new child
    // at the same address would be taken for.
    if (operation == opRemove)
        if (const int index = m_enabledStates.IndexOfObject(component); index >= 0)
            m_enabledStates.Delete(index);
    // Frame-controller bookkeeping runs after the enabled-state cleanup, for every notification.
    FrameControllerNotification(component, operation);
}

bool TKvCustomPanel::GetInterface(const TGUID& iid, void*& object)
{
    // The frame-controller client interface is answered before the base class is asked.
    return IKvFrameControllerClient::Answer(*this, iid, object) || TCustomPanel::GetInterface(iid, object);
}

void TKvCustomPanel::FramedBordersChanged(TKvFramedBorderChange change)
{
    // The frames' extent moves the client area the children are aligned in.
    if (change == TKvFramedBorderChange::Frames)
        Realign();
    Invalidate();
}

void TKvCustomPanel::Resized(const WINDOWPOS& position)
{
    // Stores the new size and keeps the old one, because the old size bounds the strips to
    // repaint.
    const SIZE old = std::exchange(m_windowSize, SIZE{position.cx, position.cy});
    // A caption may move with any size change, and FullRepaint requests a full repaint, so either
    // case repaints everything.
    if (FullRepaint() || !Caption().empty()) {
        Invalidate();
        return;
    }
    // Only the frames along the old right and bottom edges move.
    TRect inside = Rect(0, 0, old.cx, old.cy);
    ShrinkRectByBorders(inside, true);
    const TPoint margins = EdgeRepaintMargins();
    // Example: an old width of 200 with a 2-pixel frame on the right gives inside.right 198, so x
    // 197 to 200 is repainted over the old height.
    if (position.cx != old.cx) {
        const RECT strip{inside.right - margins.x, 0, old.cx, old.cy};
        (void)InvalidateRect(Handle(), &strip, TRUE);
    }
    if (position.cy != old.cy) {
        const RECT strip{0, inside.bottom - margins.y, old.cx, old.cy};
        (void)InvalidateRect(Handle(), &strip, TRUE);
    }
}

void TKvCustomPanel::EnabledChanged()
{
    if (!Enabled()) {
        // Each child's state is recorded as "1" or "0", keyed by the child pointer, before any
        // child is disabled. FreeNotification makes Notification drop a freed child's entry.
        m_enabledStates.Clear();
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* child = Controls(i);
            (void)m_enabledStates.AddObject(child->Enabled() ? "1" : "0", child);
            child->FreeNotification(this);
        }
        for (int i = 0; i < ControlCount(); ++i)
            Controls(i)->SetEnabled(false);
    } else {
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* child = Controls(i);
            const int index = m_enabledStates.IndexOfObject(child);
            // A child with no entry, such as one added while the panel was disabled, is enabled;
            // every other child gets its recorded state back.
            child->SetEnabled(index < 0 || m_enabledStates.Strings(index) == "1");
        }
    }
    Invalidate();
}

void TKvCustomPanel::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
        // The resize is handled before the message goes to TCustomControl::Dispatch, so
        // TCustomPanel::Dispatch is passed over for this message.
        Resized(*reinterpret_cast<const WINDOWPOS*>(message.LParam));
        TCustomControl::Dispatch(message);
        return;
    case WM_ERASEBKGND:
        // A transparent panel that paints its client area erases by painting the parent's
        // background, and Result 1 marks the background as erased; otherwise the default erase
        // runs.
        if (m_transparent && m_paintClientArea) {
            PaintParentBackground(*this, reinterpret_cast<HDC>(message.WParam), true);
            message.Result = 1;
            return;
        }
        break;
    case WM_THEMECHANGED:
        TCustomPanel::Dispatch(message);
        // Refreshes the global scheme index that the gradient colour functions read.
        XPColorScheme = CurrentXPColorScheme();
        return;
    case CM_MOUSEENTER:
        // Base handling runs first, then the assigned handler.
        TCustomPanel::Dispatch(message);
        if (m_onMouseEnter)
            m_onMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        TCustomPanel::Dispatch(message);
        if (m_onMouseLeave)
            m_onMouseLeave(this);
        return;
    case CM_ENABLEDCHANGED:
        TCustomPanel::Dispatch(message);
        EnabledChanged();
        return;
    default:
        break;
    }
    TCustomPanel::Dispatch(message);
}

// ---- The dock manager ---------------------------------------------------------------------------

TKvPanelDockManager::TKvPanelDockManager(TKvCustomPanel& panel)
    : TDockTree(panel), m_panel(panel),
      // Clicks on docked clients leave their caption bars to be repainted in the new focus colours;
      // a click released on a close glyph closes its client.
      m_captionRepaints(panel, [this, &panel](TMessage& message) {
          // Coordinates are read with GET_X_LPARAM and GET_Y_LPARAM, so they keep their sign.
          // Every message returns false.
          if (message.Msg == WM_COMMAND || message.Msg == WM_MOUSEACTIVATE)
              panel.Invalidate();
          if (message.Msg == WM_LBUTTONUP)
              CloseClientAt(TPoint{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
          return false;
      })
{
    // The caption and the close glyph use separate 8-point fonts; PaintCloseGlyph switches the
    // canvas to the second one.
    m_captionFont.SetName("Verdana");
    m_captionFont.SetSize(8);
    m_closeFont.SetName("Marlett");
    m_closeFont.SetSize(8);
}

// Docked along the top or bottom, clients get a grabber strip on their left side; otherwise they
// get a caption bar on top.
bool TKvPanelDockManager::GrabberAtSide() const { return SiteAlignedTopOrBottom(); }

void TKvPanelDockManager::AdjustDockRect(TControl* /*control*/, TRect& rect)
{
    // Reserves GrabberSize pixels of the client's rectangle for that strip or bar.
    if (GrabberAtSide())
        rect.left += GrabberSize;
    else
        rect.top += GrabberSize;
}

void TKvPanelDockManager::PaintDockFrame(TCanvas& canvas, TControl* control, const TRect& rect)
{
    // With dock captions off, the base frame is drawn, and no close glyph exists to click.
    if (!m_panel.ShowDockClientCaptions()) {
        TDockTree::PaintDockFrame(canvas, control, rect);
        return;
    }
    canvas.Font()->Assign(&m_captionFont);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // A windowless client is always drawn in the active colours.
    const bool active = !windowed || windowed->Focused();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(active ? clActiveCaption : clInactiveCaption);
    canvas.Font()->SetColor(active ? clCaptionText : clInactiveCaptionText);
    if (GrabberAtSide())
        PaintGrabber(canvas, control, rect);
    else
        PaintCaptionBar(canvas, control, rect);
}

void TKvPanelDockManager::PaintCaptionBar(TCanvas& canvas, TControl* control, const TRect& rect)
{
    const TRect bar = Rect(rect.left, rect.top, rect.right, rect.top + GrabberSize);
    // The text starts two pixels in from the left, and TextRect clips it to the bar.
    canvas.TextRect(bar, bar.left + 2, bar.top, control->Text());
    PaintCloseGlyph(canvas, CloseBox(rect));
}

void TKvPanelDockManager::PaintGrabber(TCanvas& canvas, TControl* control, const TRect& rect)
{
    const TRect strip = Rect(rect.left, rect.top, rect.left + GrabberSize, rect.bottom);
    // The font is rotated by 90 so the caption runs along the strip. The selection guard is
    // declared after the font, so it is destroyed first and the font is deselected before it is
    // deleted.
    const GdiObject<HFONT> turned(CreateRotatedFont(m_captionFont, 90));
    const HDC dc = canvas.Handle();
    const SelectionGuard font(dc, turned.Get());
    (void)SetTextColor(dc, ColorToRGB(clCaptionText));
    // The previous text alignment is saved and restored; with baseline alignment, the origin at
    // right - 2, bottom - 3 is where the baseline starts.
    const UINT alignment = SetTextAlign(dc, TA_BASELINE);
    const std::string text = control->Text();
    (void)ExtTextOutA(dc, strip.right - 2, strip.bottom - 3, ETO_CLIPPED | ETO_OPAQUE, &strip, text.c_str(),
                      static_cast<UINT>(text.size()), nullptr);
    (void)SetTextAlign(dc, alignment);
    PaintCloseGlyph(canvas, CloseBox(rect));
}

void TKvPanelDockManager::PaintCloseGlyph(TCanvas& canvas, const TRect& box)
{
    canvas.Font()->Assign(&m_closeFont);
    canvas.TextRect(box, box.left, box.top, "r");
}

// The close box of a client's zone: at the right end of a caption bar, at the top of a grabber.
TRect TKvPanelDockManager::CloseBox(const TRect& zone) const
{
    if (GrabberAtSide())
        return Rect(zone.left + 1, zone.top + 1, zone.left + 12, zone.top + 12);
    // Example: a zone from x 0 to 200 gives a caption-bar close box from 185 to 198, spanning top
    // + 1 to top + 12.
    return Rect(zone.right - 15, zone.top + 1, zone.right - 2, zone.top + 12);
}

// A client's zone is its own rectangle with the caption bar or grabber given back.
TRect TKvPanelDockManager::ZoneOf(const TControl& client) const
{
    TRect zone = client.BoundsRect();
    if (GrabberAtSide())
        zone.left -= GrabberSize;
    else
        zone.top -= GrabberSize;
    return zone;
}

TControl* TKvPanelDockManager::CloseButtonAt(TPoint point) const
{
    // Returns null while captions are hidden, since no close glyphs are painted then.
    if (!m_panel.ShowDockClientCaptions())
        return nullptr;
    for (TControl* client : Clients()) {
        // The first visible client whose close box contains the point is returned; hidden clients
        // are skipped.
        const TRect box = CloseBox(ZoneOf(*client));
        if (client->Visible() && PtInRect(&box, point))
            return client;
    }
    return nullptr;
}

void TKvPanelDockManager::CloseClientAt(TPoint point)
{
    if (TControl* client = CloseButtonAt(point))
        Close(*client);
}

// A form is asked to close; any other client is hidden.
void TKvPanelDockManager::Close(TControl& client)
{
    if (auto* form = dynamic_cast<TCustomForm*>(&client))
        form->Close();
    else
        client.SetVisible(false);
}
