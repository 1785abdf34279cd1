/*
 * Builds the product controls page. The constructor makes two group-box columns through
 * gallery::BuildColumn, one enabled and one disabled, and hands both the same seven filler
 * functions in the same order. Each filler adds a bold heading, then its controls, through
 * TColumnBuilder::Add. Add creates each control, sizes it to a rectangle named in the layout, runs
 * the setup lambda and only then gives the control a parent. Every setup lambda runs inside that
 * Add call, so the lambdas can capture loop variables and local tables by reference.
 */
#include "tools/gallery/ControlsGalleryPage.h"

#include "libs/controls/KvBorder.h"
#include "libs/controls/KvButton.h"
#include "libs/controls/KvEdit.h"
#include "libs/controls/KvLEDDisplay.h"
#include "libs/controls/KvLabel.h"
#include "libs/controls/KvProgressBar.h"
#include "libs/controls/KvRadChk.h"
#include "libs/panels/KvPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "tools/gallery/ControlsGalleryLayout.h"
#include "tools/gallery/GalleryColumn.h"

#include <cstdint>
#include <iterator>
#include <tuple>

namespace {

using gallery::TColumnBuilder;
using namespace gallery::library;

void AddHeading(TColumnBuilder& b, int top, const char* text)
{
    // The heading rectangle comes from Heading with the section's top. The text pointer is
    // captured and used before AddHeading returns.
    b.Add<TLabel>(Heading(top), [text](TLabel& c) {
        c.SetCaption(text);
        c.Font()->SetStyle(TFontStyles{fsBold});
    });
}

void AddEdits(TColumnBuilder& b)
{
    AddHeading(b, EDITS_HEADING, "Edits in their frame styles");
    // clang-format off
    const struct {
        TFrameStyle style;
        const char* name;
    } styles[] = {{fsNone, "None"},       {fsFlat, "Flat"},         {fsGroove, "Groove"},
                  {fsBump, "Bump"},       {fsLowered, "Lowered"},   {fsButtonDown, "Button down"},
                  {fsRaised, "Raised"},   {fsButtonUp, "Button up"}, {fsStatus, "Status"},
                  {fsPopup, "Popup"},     {fsFlatBold, "Flat bold"}};
    // clang-format on
    for (int i = 0; i < static_cast<int>(std::size(styles)); ++i)
        b.Add<TKvEdit>(EditCell(i), [&style = styles[i]](TKvEdit& c) {
            // Custom framing and a visible frame are set before the table's style. The eleven rows
            // fill EditCell(0) through EditCell(10).
            c.SetFramingPreference(fpCustomFraming);
            c.SetFrameVisible(true);
            c.SetFrameStyle(style.style);
            c.SetText(style.name);
        });
}

void SetLabelFont(TKvLabel& label, int height)
{
    // With auto-size off, the label keeps the rectangle it was given. Every label here is bold
    // Arial at the given height.
    label.SetAutoSize(false);
    label.Font()->SetName("Arial");
    label.Font()->SetHeight(-height);
    label.Font()->SetStyle(TFontStyles{fsBold});
}

void AddLabels(TColumnBuilder& b)
{
    AddHeading(b, LABELS_HEADING, "Labels");
    const struct {
        TTextStyle style;
        const char* caption;
    } styles[] = {{tsRaised, "Raised text"}, {tsRecessed, "Recessed text"}, {tsShadow, "Shadowed text"}};
    for (int i = 0; i < static_cast<int>(std::size(styles)); ++i)
        b.Add<TKvLabel>(StyledLabel(i), [&style = styles[i]](TKvLabel& c) {
            // The three styled labels are centred in StyledLabel(0) to StyledLabel(2), at height
            // 18.
            SetLabelFont(c, 18);
            c.SetLayout(tlCenter);
            c.SetTextStyle(style.style);
            c.SetCaption(style.caption);
        });
    b.Add<TKvLabel>(ROTATED_LABEL, [](TKvLabel& c) {
        SetLabelFont(c, 16);
        // The turned label is a flat rotation of 30. The arc label below is a curve of 60 about
        // its lower centre, and both use height 16.
        c.SetRotation(roFlat);
        c.SetAngle(30);
        c.SetCaption("Turned");
    });
    b.Add<TKvLabel>(ARC_LABEL, [](TKvLabel& c) {
        SetLabelFont(c, 16);
        c.SetRotation(roCurve);
        c.SetCenterPoint(cpLowerCenter);
        c.SetAngle(60);
        c.SetCaption("Text on an arc");
    });
}

void AddButtons(TColumnBuilder& b)
{
    AddHeading(b, BUTTONS_HEADING, "Buttons and stock bit buttons");
    b.Add<TKvButton>(BUTTON, [](TKvButton& c) { c.SetCaption("Button"); });
    b.Add<TKvButton>(DEFAULT_BUTTON, [](TKvButton& c) {
        c.SetCaption("Default");
        c.SetDefault(true);
    });
    const TBitBtnKind kinds[] = {bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry};
    // The eight kinds, each captured by value, go to ButtonCell(2) through ButtonCell(9).
    for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i)
        b.Add<TKvBitBtn>(ButtonCell(2 + i), [kind = kinds[i]](TKvBitBtn& c) { c.SetKind(kind); });
}

void AddCheckBoxes(TColumnBuilder& b)
{
    AddHeading(b, CHECKS_HEADING, "Check boxes");
    const struct {
        TCheckBoxState state;
        bool allowGrayed;
        const char* caption;
    } boxes[] = {
        {cbUnchecked, false, "Unchecked"}, {cbChecked, false, "Checked"}, {cbGrayed, true, "Grayed (3 states)"}};
    for (int i = 0; i < static_cast<int>(std::size(boxes)); ++i)
        b.Add<TKvCheckBox>(CheckCell(i), [&box = boxes[i]](TKvCheckBox& c) {
            // AllowGrayed is set before State, so only the third box is three-state when it is
            // given cbGrayed.
            c.SetAllowGrayed(box.allowGrayed);
            c.SetState(box.state);
            c.SetCaption(box.caption);
        });
}

void AddProgressBars(TColumnBuilder& b)
{
    AddHeading(b, BARS_HEADING, "Progress bars: traditional, LED, gradient");
    const TBarStyle styles[] = {bsTraditional, bsLED, bsGradient};
    for (int style = 0; style < static_cast<int>(std::size(styles)); ++style)
        for (int column = 0; column < static_cast<int>(std::size(BAR_PERCENTS)); ++column)
            b.Add<TKvProgressBar>(BarCell(style, column), [&](TKvProgressBar& c) {
                // The lambda captures style and column by reference and reads them while Add runs.
                // This gives three rows, each with one bar per BAR_PERCENTS entry.
                c.SetBarStyle(styles[style]);
                c.SetPercent(static_cast<std::uint16_t>(BAR_PERCENTS[column]));
            });
}

void AddLedAndBorders(TColumnBuilder& b)
{
    AddHeading(b, LED_HEADING, "LED displays (still, scrolling) and borders");
    b.Add<TKvLEDDisplay>(LED_STILL, [](TKvLEDDisplay& c) {
        c.SetCaption("Modem ready");
        c.SetAlignment(taCenter);
    });
    b.Add<TKvLEDDisplay>(LED_SCROLLING, [](TKvLEDDisplay& c) {
        c.SetCaption("Please insert USB Modem");
        c.SetScrollDelay(50);
        c.SetScrolling(true);
    });
    // Without a setup function, AddTo skips the setup step, so this border keeps its defaults.
    b.Add<TKvBorder>(BORDER);
    b.Add<TKvBorder>(BORDER_WIDE, [](TKvBorder& c) {
        c.SetBorderOuter(fsRaised);
        c.SetBorderInner(fsLowered);
        c.SetBorderWidth(3);
    });
}

void AddPanels(TColumnBuilder& b)
{
    AddHeading(b, PANELS_HEADING, "Panels");
    const struct {
        TFrameStyleEx outer, inner;
        int borderWidth;
        TKvVisualStyle visual;
        const char* caption;
    } panels[] = {{fsRaised, fsNone, 0, vsClassic, "Raised"},
                  {fsLowered, fsNone, 0, vsClassic, "Lowered"},
                  {fsRaised, fsLowered, 3, vsClassic, "Raised, lowered"},
                  {fsFlat, fsNone, 0, vsGradient, "Gradient"}};
    for (int i = 0; i < static_cast<int>(std::size(panels)); ++i)
        b.Add<TKvPanel>(PanelCell(i), [&panel = panels[i]](TKvPanel& c) {
            c.SetBorderOuter(panel.outer);
            c.SetBorderInner(panel.inner);
            // The single-border rows use width 0; the raised-and-lowered row uses 3.
            c.SetBorderWidth(panel.borderWidth);
            c.SetVisualStyle(panel.visual);
            // The system's colours, or the colour scheme's under a visual style.
            c.SetGradientColorStyle(gcsMSOffice);
            c.SetCaption(panel.caption);
        });
}

} // namespace

TControlsGalleryPage::TControlsGalleryPage(TWinControl& window)
    : TGalleryPage(window, CAPTION, ClientSizeInside(WINDOW_RECT))
{
    // One loop over two tuples builds both columns, so they differ only in rectangle, caption and
    // enabled flag.
    for (const auto& [where, caption, enabled] :
         {std::tuple{ENABLED_COLUMN, "Enabled", true}, std::tuple{DISABLED_COLUMN, "Disabled", false}})
        gallery::BuildColumn(
            *this, where, caption, enabled,
            {AddEdits, AddLabels, AddButtons, AddCheckBoxes, AddProgressBars, AddLedAndBorders, AddPanels});
}
