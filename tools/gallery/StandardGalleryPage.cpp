/*
 * Builds the standard page by running the same seven adders twice through gallery::BuildColumn:
 * once for the enabled column and once for the disabled one. Each adder receives a TColumnBuilder
 * and calls Add<T> with a rectangle of GalleryLayout.h and, if the control needs one, a setup
 * lambda. Add returns the new control, so a caller can wire it further: the up-down gets its edit,
 * and the rich edit gets its coloured runs. AddTo places controls inside a given parent, the tab
 * sheets, with rectangles relative to that parent. DrawTick and DrawPicture paint the bitmaps used
 * for glyphs and for the image.
 */
#include "tools/gallery/StandardGalleryPage.h"

#include "platform/classlib/forms/Mask.h"
#include "platform/classlib/forms/buttons/ButtonsBitBtn.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsCalendar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsHeader.h"
#include "platform/classlib/forms/comctrls/ComCtrlsListView.h"
#include "platform/classlib/forms/comctrls/ComCtrlsProgressBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/comctrls/ComCtrlsStatusBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTrackBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsUpDown.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsShapes.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsScrollBar.h"
#include "platform/rtl/DateTime.h"
#include "tools/gallery/GalleryColumn.h"
#include "tools/gallery/GalleryLayout.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace {

using gallery::TColumnBuilder;

// Appends the lines in the order given; the index each Add returns is not needed.
void AddLines(TStrings& strings, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        (void)strings.Add(line);
}

// A 16x16 tick on the glyph's transparent colour (its bottom-left pixel).
void DrawTick(TBitmap& glyph)
{
    // The whole square is filled with fuchsia first, so the bottom-left pixel, which gives the
    // transparent colour, is fuchsia. Then a green pen 2 pixels wide draws two strokes, (3,8) to
    // (6,12) to (13,3).
    glyph.SetSize(16, 16);
    TCanvas& canvas = *glyph.Canvas();
    canvas.Brush()->SetColor(clFuchsia);
    canvas.FillRect(TRect{0, 0, 16, 16});
    canvas.Pen()->SetColor(clGreen);
    canvas.Pen()->SetWidth(2);
    canvas.MoveTo(3, 8);
    canvas.LineTo(6, 12);
    canvas.LineTo(13, 3);
}

// A small sunset: a sky fading from navy to orange, and a yellow sun.
void DrawPicture(TBitmap& bitmap, int size)
{
    bitmap.SetSize(size, size);
    TCanvas& canvas = *bitmap.Canvas();
    // Each row y draws one horizontal line with warm = 255 * y / (size - 1). The top row is RGB(0,
    // 0, 128); with size 64, the last row is RGB(255, 127, 1).
    for (int y = 0; y < size; ++y) {
        const int warm = 255 * y / (size - 1);
        canvas.Pen()->SetColor(static_cast<TColor>(RGB(warm, warm / 2, 128 - warm / 2)));
        canvas.MoveTo(0, y);
        canvas.LineTo(size, y);
    }
    canvas.Pen()->SetColor(clMaroon);
    canvas.Brush()->SetColor(clYellow);
    // With size 64 the sun's box is (16, 21, 48, 53): the middle half across, from a third to five
    // sixths down.
    canvas.Ellipse(size / 4, size / 3, size * 3 / 4, size * 5 / 6);
}

// Selecting text needs the window, so this runs once the rich edit has its parent.
void ColourRuns(TRichEdit& richEdit)
{
    // Offsets into "Red, green and blue": 0 to 3 is "Red", 5 to 10 is "green" and 15 to 19 is
    // "blue".
    const struct {
        int start, length;
        TColor color;
    } runs[] = {{0, 3, clRed}, {5, 5, clGreen}, {15, 4, clBlue}};
    for (const auto& run : runs) {
        richEdit.SetSelStart(run.start);
        richEdit.SetSelLength(run.length);
        richEdit.SelAttributes()->SetColor(run.color);
    }
    // Collapses the selection, so the last run does not stay selected.
    richEdit.SetSelLength(0);
}

void AddButtons(TColumnBuilder& b)
{
    using namespace gallery;
    b.Add<TButton>(BUTTON, [](TButton& c) { c.SetCaption("Button"); });
    b.Add<TCheckBox>(CHECK_BOX, [](TCheckBox& c) {
        c.SetCaption("Check box");
        c.SetChecked(true);
    });
    b.Add<TRadioButton>(RADIO_BUTTON, [](TRadioButton& c) {
        c.SetCaption("Radio");
        c.SetChecked(true);
    });
    // One tick serves the bit button and the three speed buttons; the lambdas capture by reference
    // to reach it.
    TBitmap tick;
    DrawTick(tick);
    b.Add<TBitBtn>(BIT_BUTTON, [&](TBitBtn& c) {
        c.SetCaption("Bit button");
        c.SetGlyph(&tick);
    });
    b.Add<TSpeedButton>(SPEED_BUTTON_DOWN, [&](TSpeedButton& c) {
        c.SetGlyph(&tick);
        // A group index other than 0 lets the speed button stay down.
        c.SetGroupIndex(1);
        c.SetDown(true);
    });
    b.Add<TSpeedButton>(SPEED_BUTTON_UP, [&](TSpeedButton& c) { c.SetGlyph(&tick); });
    b.Add<TSpeedButton>(SPEED_BUTTON_FLAT, [&](TSpeedButton& c) {
        c.SetGlyph(&tick);
        c.SetFlat(true);
    });
}

void AddEdits(TColumnBuilder& b)
{
    using namespace gallery;
    b.Add<TEdit>(EDIT, [](TEdit& c) { c.SetText("Edit text"); });
    b.Add<TMaskEdit>(MASK_EDIT, [](TMaskEdit& c) {
        c.SetEditMask("!(999) 000-0000;1;_");
        c.SetText("(555) 123-4567");
    });
    b.Add<TComboBox>(COMBO_BOX, [](TComboBox& c) {
        // As a drop-down list, the box shows only its items; index 0 shows "Combo box".
        c.SetStyle(csDropDownList);
        AddLines(*c.Items(), {"Combo box", "Second", "Third"});
        c.SetItemIndex(0);
    });
    // The edit is added first so the up-down, added next, can take it as its associate through the
    // control Add returns.
    auto* buddy = b.Add<TEdit>(UP_DOWN_EDIT, [](TEdit& c) { c.SetText("42"); });
    b.Add<TUpDown>(UP_DOWN, [](TUpDown& c) { c.SetPosition(42); })->SetAssociate(buddy);
}

void AddLists(TColumnBuilder& b)
{
    using namespace gallery;
    b.Add<TListBox>(LIST_BOX, [](TListBox& c) {
        AddLines(*c.Items(), {"Alpha", "Bravo (selected)", "Charlie", "Delta", "Echo", "Foxtrot"});
        c.SetItemIndex(LIST_SELECTED_INDEX);
    });
    b.Add<TMemo>(MEMO, [](TMemo& c) { AddLines(*c.Lines(), {"A memo with", "three lines", "of text"}); });
    // Colours the runs on the control Add returns.
    ColourRuns(*b.Add<TRichEdit>(RICH_EDIT, [](TRichEdit& c) { c.SetText("Red, green and blue"); }));
    b.Add<TListView>(LIST_VIEW, [](TListView& c) {
        // Report style shows the columns. Row select and a selection that stays shown without the
        // focus highlight the whole first row.
        c.SetViewStyle(vsReport);
        c.SetRowSelect(true);
        c.SetHideSelection(false);
        for (const auto& [caption, width] : {std::pair{"Name", 70}, std::pair{"Number", 70}, std::pair{"Calls", 40}}) {
            TListColumn* column = c.Columns()->Add();
            column->SetCaption(caption);
            column->SetWidth(width);
        }
        for (const auto& [name, number, calls] :
             {std::tuple{"Anna", "555 0101", "3"}, std::tuple{"Ben", "555 0102", "12"},
              std::tuple{"Clara", "555 0103", "7"}}) {
            TListItem* item = c.Items()->Add();
            item->SetCaption(name);
            // The sub-items fill the Number and Calls columns, in that order.
            AddLines(*item->SubItems(), {number, calls});
        }
        c.Items()->Item(0)->SetSelected(true);
    });
}

void AddPages(TColumnBuilder& b)
{
    using namespace gallery;
    // The sheets are owned by the builder's owner. SetPageControl puts each sheet into the page
    // control, and the first one is made active.
    auto* pages = b.Add<TPageControl>(PAGE_CONTROL);
    TTabSheet* sheets[2] = {};
    for (TTabSheet*& sheet : sheets) {
        sheet = new TTabSheet(b.Owner());
        sheet->SetPageControl(pages);
        b.Keep(sheet);
    }
    sheets[0]->SetCaption("General");
    sheets[1]->SetCaption("Details");
    pages->SetActivePage(sheets[0]);
    // These rectangles are relative to the sheet, not to the page.
    b.AddTo<TLabel>(sheets[0], RECT{8, 10, 200, 26}, [](TLabel& c) { c.SetCaption("A label on the first sheet"); });
    b.AddTo<TCheckBox>(sheets[0], RECT{8, 34, 200, 51}, [](TCheckBox& c) {
        c.SetCaption("Grayed check box");
        c.SetAllowGrayed(true);
        // The grayed state needs AllowGrayed, which is set first.
        c.SetState(cbGrayed);
    });
    b.AddTo<TCheckBox>(sheets[0], RECT{8, 56, 200, 73}, [](TCheckBox& c) { c.SetCaption("Unchecked box"); });
    b.AddTo<TRadioButton>(sheets[0], RECT{8, 78, 200, 95}, [](TRadioButton& c) { c.SetCaption("Radio button off"); });
    b.AddTo<TEdit>(sheets[1], RECT{8, 10, 200, 31}, [](TEdit& c) { c.SetText("On the second sheet"); });

    b.Add<TMonthCalendar>(MONTH_CALENDAR, [](TMonthCalendar& c) { c.SetDate(EncodeDate(2024, 5, 17)); });
}

void AddRanges(TColumnBuilder& b)
{
    using namespace gallery;
    // The scroll bar's page size is set before its position.
    b.Add<TTrackBar>(TRACK_BAR, [](TTrackBar& c) { c.SetPosition(6); });
    b.Add<TProgressBar>(PROGRESS_BAR, [](TProgressBar& c) { c.SetPosition(60); });
    b.Add<TScrollBar>(SCROLL_BAR, [](TScrollBar& c) {
        c.SetPageSize(20);
        c.SetPosition(30);
    });
}

void AddDatesHeadersTabs(TColumnBuilder& b)
{
    using namespace gallery;
    b.Add<TDateTimePicker>(DATE_PICKER, [](TDateTimePicker& c) { c.SetDate(EncodeDate(2024, 5, 17)); });
    b.Add<THeaderControl>(HEADER, [](THeaderControl& c) {
        // With alNone the header keeps its layout rectangle rather than docking to an edge; the
        // status bar does the same.
        c.SetAlign(alNone);
        for (const auto& [text, width] :
             {std::pair{"Header", 110}, std::pair{"Sections", 110}, std::pair{"Here", 80}}) {
            THeaderSection* section = c.Sections()->Add();
            section->SetText(text);
            section->SetWidth(width);
        }
    });
    b.Add<TTabControl>(TAB_CONTROL, [](TTabControl& c) {
        AddLines(*c.Tabs(), {"One", "Two", "Three"});
        c.SetTabIndex(1);
    });
}

void AddGraphics(TColumnBuilder& b)
{
    using namespace gallery;
    // The "&" marks the accelerator: the "l" shows underlined, and the ampersand itself does not
    // show.
    b.Add<TLabel>(LABEL, [](TLabel& c) { c.SetCaption("A &label with an accelerator"); });
    b.Add<TPanel>(PANEL, [](TPanel& c) { c.SetCaption("Panel"); });
    b.Add<TBevel>(BEVEL);
    b.Add<TShape>(SHAPE, [](TShape& c) {
        c.SetShape(stEllipse);
        c.Brush()->SetColor(clTeal);
    });
    // The bitmap is a square as wide as the image's rectangle.
    b.Add<TImage>(IMAGE, [](TImage& c) { DrawPicture(*c.Picture()->Bitmap(), IMAGE.right - IMAGE.left); });
    b.Add<TStatusBar>(STATUS_BAR, [](TStatusBar& c) {
        c.SetAlign(alNone);
        c.SetSizeGrip(false);
        for (const auto& [text, width] :
             {std::pair{"Status bar", 120}, std::pair{"Second panel", 120}, std::pair{"Last", 60}}) {
            TStatusPanel* panel = c.Panels()->Add();
            panel->SetText(text);
            panel->SetWidth(width);
        }
    });
}

} // namespace

TStandardGalleryPage::TStandardGalleryPage(TWinControl& window)
    : TGalleryPage(window, gallery::CAPTION, ClientSizeInside(gallery::WINDOW_RECT))
{
    // Both passes use the same adders, so the two columns hold the same controls; only the column,
    // caption and enabled flag differ.
    for (const auto& [where, caption, enabled] : {std::tuple{gallery::ENABLED_COLUMN, "Enabled", true},
                                                  std::tuple{gallery::DISABLED_COLUMN, "Disabled", false}})
        gallery::BuildColumn(*this, where, caption, enabled,
                             {AddButtons, AddEdits, AddLists, AddPages, AddRanges, AddDatesHeadersTabs, AddGraphics});
}
