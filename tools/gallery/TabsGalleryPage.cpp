/*
 * Builds the tabs page: bold headings across the top name the five tab shapes, bold labels down
 * the left name the four sides, and every cell holds a page control of three sheets with "Two"
 * active. The Shapes and Sides tables pair each style or orientation with its name, in the column
 * and row order Cell uses. The constructor calls RegisterKvPageControlClasses before it makes any
 * page control.
 */
#include "tools/gallery/TabsGalleryPage.h"

#include "libs/controls/KvTabsPages.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "tools/gallery/TabsGalleryLayout.h"

namespace {

using namespace gallery::tabs;

// The index of each entry is its column: entry 0 fills Cell(0, side).
constexpr struct {
    TKvTabStyle Style;
    const char* Name;
} Shapes[SHAPES] = {{tsSingleSlant, "Single slant"},
                    {tsDoubleSlant, "Double slant"},
                    {tsCutCorner, "Cut corner"},
                    {tsRoundCorners, "Round corners"},
                    {tsBackSlant, "Back slant"}};

constexpr struct {
    TKvTabOrientation Side;
    const char* Name;
} Sides[SIDES] = {{toTop, "Top"}, {toLeft, "Left"}, {toBottom, "Bottom"}, {toRight, "Right"}};

void AddHeading(TWinControl& page, const RECT& where, const char* text)
{
    auto* label = new TLabel(&page);
    label->SetBounds(where.left, where.top, where.right - where.left, where.bottom - where.top);
    label->SetCaption(text);
    label->Font()->SetStyle(TFontStyles{fsBold});
    label->SetParent(&page);
}

void AddPageControl(TWinControl& page, const RECT& where, TKvTabStyle style, TKvTabOrientation side)
{
    // Style, orientation and text orientation are all set before the control gets its parent.
    auto* pages = new TKvPageControl(&page);
    pages->SetBounds(where.left, where.top, where.right - where.left, where.bottom - where.top);
    pages->SetTabStyle(style);
    pages->SetTabOrientation(side);
    // Captions run along the side strips, as slanted tabs there need.
    if (side == toLeft || side == toRight)
        pages->SetTextOrientation(orVertical);
    pages->SetParent(&page);
    for (const char* caption : {"One", "Two", "Three"}) {
        // The sheets are owned by the page; SetPageControl places each one in the page control, in
        // the order "One", "Two", "Three".
        auto* sheet = new TKvTabSheet(&page);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
    }
    // Pages(1) is the middle sheet, "Two".
    pages->SetActivePage(pages->Pages(1));
}

} // namespace

TTabsGalleryPage::TTabsGalleryPage(TWinControl& window) : TGalleryPage(window, CAPTION, CLIENT_SIZE)
{
    RegisterKvPageControlClasses();
    for (int shape = 0; shape < SHAPES; ++shape)
        AddHeading(*this, ShapeHeading(shape), Shapes[shape].Name);
    // Row by row: the side's label, then its five cells from left to right.
    for (int side = 0; side < SIDES; ++side) {
        AddHeading(*this, SideLabel(side), Sides[side].Name);
        for (int shape = 0; shape < SHAPES; ++shape)
            AddPageControl(*this, Cell(shape, side), Shapes[shape].Style, Sides[side].Side);
    }
}
