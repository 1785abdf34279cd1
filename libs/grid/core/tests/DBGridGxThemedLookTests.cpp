#include "libs/grid/core/columns/DBGridGxMultiTitle.h"
#include "libs/grid/core/footers/DBGridGxFooter.h"
#include "libs/grid/core/painting/DBGridGxBufferedPaint.h"
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/theme/UxTheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The people's grid with the visual style switched on and off, and the colours the style gives
// a header item.
class DBGridThemed : public DBGridFixture {
protected:
    void TearDown() override
    {
        SetGridBufferedPaintEnabled(true);
        ResetVisualStyleSetting();
        DBGridFixture::TearDown();
    }

    void Style(bool on)
    {
        SetVisualStyleSetting({.active = on, .colorName = "NORMALCOLOR"});
        Repaint();
    }

    void Repaint()
    {
        m_db->Invalidate();
        Pump();
    }

    // The border colour of a part of the style.
    [[nodiscard]] static std::uint32_t Border(const wchar_t* themeClass, int part, int state)
    {
        const HTHEME theme = OpenThemeData(nullptr, themeClass);
        COLORREF colour = 0;
        EXPECT_EQ(GetThemeColor(theme, part, state, TMT_BORDERCOLOR, &colour), S_OK);
        (void)CloseThemeData(theme);
        return RgbOf(colour);
    }
    // The people's first two columns sorted (the first down, the second by `second`), their
    // titles captioned `caption` in maroon.
    void ShowTwoSortedTitles(const std::string& caption, TSortMarkerGx second)
    {
        ShowPeople(3);
        m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghMultiSortMarking});
        for (int col = 0; col < 2; ++col) {
            TColumnTitleGx& title = *m_db->Columns().ColumnAt(col)->Title();
            title.Font()->SetColor(clMaroon);
            title.SetCaption(caption);
            title.SetSortMarker(col == 0 ? smDownGx : second);
        }
    }

    // The header item's band and divider colour.
    [[nodiscard]] static std::uint32_t HeaderShade() { return Border(L"HEADER", HP_HEADERITEM, HIS_NORMAL); }

    [[nodiscard]] std::vector<std::uint32_t> Picture(const TRect& area) const
    {
        std::vector<std::uint32_t> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(Shown({x, y}));
        return pixels;
    }

    [[nodiscard]] int Count(const TRect& area, std::uint32_t colour) const
    {
        int count = 0;
        for (const std::uint32_t pixel : Picture(area))
            count += pixel == colour ? 1 : 0;
        return count;
    }

    // The titles, the indicator and the first rows of the name column (the tick column's boxes
    // follow the style in any grid).
    [[nodiscard]] TRect Upper() const
    {
        return TRect{0, 0, m_db->CellRect(1, 0).right + 2, m_db->CellRect(0, 3).bottom};
    }

    [[nodiscard]] static POINT MiddleOf(const TRect& rect)
    {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

// In the style the fixed cells stand on header items (the shade at their bottom), with their text
// over the item and no fill of their own; no cell, fixed or 3-D, keeps a raised edge; check-box
// cells show the style's box.
TEST_F(DBGridThemed, FixedCellsStandOnHeaderItemsAndNoCellKeepsA3DEdge)
{
    ShowPeople(3);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghData3D});
    const TRect title = m_db->CellRect(1, 0);
    const TRect indicatorTitle = m_db->CellRect(0, 0);
    const TRect indicator = m_db->CellRect(0, 2);
    const TRect data = m_db->CellRect(1, 2);
    const TRect ticked = m_db->CellRect(2, m_db->TitleOffset());
    const POINT boxSide{ticked.left + (ticked.right - ticked.left - TCustomDBGridGx::CheckBoxSize) / 2,
                        MiddleOf(ticked).y};
    const std::uint32_t face = SysRgb(COLOR_BTNFACE);
    const std::uint32_t shadow = SysRgb(COLOR_BTNSHADOW);
    Style(true);
    const std::uint32_t shade = HeaderShade();
    const std::uint32_t checkBorder = Border(L"BUTTON", BP_CHECKBOX, CBS_CHECKEDNORMAL);
    struct Case {
        const char* what;
        POINT at;
        std::uint32_t classic;
        std::uint32_t themed;
    };
    const std::vector<Case> cases{
        {"title bottom", {MiddleOf(title).x, title.bottom - 1}, shadow, shade},
        {"indicator title bottom", {MiddleOf(indicatorTitle).x, indicatorTitle.bottom - 1}, shadow, shade},
        {"indicator right edge", {indicator.right - 1, MiddleOf(indicator).y}, shadow, face},
        {"3-D data cell right edge", {data.right - 1, data.top + 2}, shadow, SysRgb(COLOR_WINDOW)},
        {"check box side", boxSide, shadow, checkBorder},
    };
    for (const bool on : {false, true}) {
        Style(on);
        for (const Case& c : cases)
            EXPECT_EQ(Shown(c.at), on ? c.themed : c.classic) << c.what << (on ? " in the style" : " classic");
    }
    const TRect inner{title.left + 1, title.top + 1, title.right - 1, title.bottom - 1};
    EXPECT_EQ(Count(inner, face), 0) << "the title is not filled";
    EXPECT_GT(Count(inner, RgbOf(0)), 0) << "its caption is drawn over the item";
}

// With two columns sorted, each title shows its sort arrow and its place in the sort in the
// title's text colour, the arrow whole and the number clear of the title's right edge by the
// caption's margin; classic and in the style alike.
TEST_F(DBGridThemed, SortArrowsAndNumbersTakeTheTitlesTextColourClearOfItsEdge)
{
    ShowTwoSortedTitles("", smUpGx);
    const std::uint32_t ink = RgbOf(ColorToRGB(clMaroon));
    ASSERT_EQ(m_db->SortMarkedColumns().size(), 2u);
    for (const bool on : {false, true}) {
        Style(on);
        for (int col = 1; col <= 2; ++col) {
            SCOPED_TRACE(std::string(on ? "in the style, column " : "classic, column ") + std::to_string(col));
            const TRect cell = m_db->CellRect(col, 0);
            const int markerLeft = cell.right - m_db->Columns().ColumnAt(col - 1)->Title()->SortMarkerWidth();
            const TRect arrow{markerLeft, cell.top, markerLeft + 14, cell.bottom};
            const TRect number{markerLeft + 14, cell.top, cell.right - 2, cell.bottom};
            const TRect margin{cell.right - 2, cell.top, cell.right, cell.bottom};
            EXPECT_EQ(Count(arrow, ink), 25) << "a triangle nine pixels wide and five high";
            EXPECT_GT(Count(number, ink), 5);
            EXPECT_EQ(Count(margin, ink), 0);
        }
    }
}

// The sort number stands whole whether the arrow is beside it or a narrow title has dropped it,
// clear of the caption and of the title's edge by the caption's margin; classic and in the style.
TEST_F(DBGridThemed, TheSortNumberStandsWholeClearOfCaptionAndEdgeInAnyWidth)
{
    ShowTwoSortedTitles("NNNNNNNN", smDownGx);
    const std::uint32_t ink = RgbOf(ColorToRGB(clMaroon));
    TColumnGx& column = *m_db->Columns().ColumnAt(0);
    // The inked columns of the title, left to right, and the first column of the number (the
    // last run of them).
    const auto inkedColumns = [&] {
        const TRect cell = m_db->CellRect(1, 0);
        std::vector<bool> inked;
        for (int x = cell.left; x < cell.right; ++x)
            inked.push_back(Count(TRect{x, cell.top, x + 1, cell.bottom}, ink) > 0);
        return inked;
    };
    const auto numberStart = [](const std::vector<bool>& inked) {
        auto last = inked.size();
        while (last > 0 && !inked[last - 1])
            --last;
        auto first = last;
        while (first > 0 && inked[first - 1])
            --first;
        return first;
    };
    for (const bool on : {false, true}) {
        Style(on);
        column.SetWidth(64);
        Repaint();
        const std::vector<bool> besideArrow = inkedColumns();
        const auto besideArrowStart = numberStart(besideArrow);
        // The marker's room is the width less 4: two pixels short of the arrow and the number.
        column.SetWidth(column.Title()->SortMarkerWidth() + 2);
        Repaint();
        const std::vector<bool> alone = inkedColumns();
        const auto aloneStart = numberStart(alone);
        for (const auto& [inked, start] : {std::pair{besideArrow, besideArrowStart}, std::pair{alone, aloneStart}}) {
            SCOPED_TRACE(std::string(on ? "in the style, " : "classic, ") + std::to_string(inked.size()) + " wide");
            EXPECT_EQ(std::vector<bool>(inked.begin() + static_cast<std::ptrdiff_t>(start), inked.end()),
                      std::vector<bool>(besideArrow.begin() + static_cast<std::ptrdiff_t>(besideArrowStart),
                                        besideArrow.end()))
                << "the number is whole";
            ASSERT_GE(start, 2u);
            EXPECT_FALSE(inked[start - 1] || inked[start - 2]) << "the number keeps the margin from what is before it";
            EXPECT_FALSE(inked[inked.size() - 2] || inked[inked.size() - 3]) << "and from the title's edge line";
        }
    }
}

// The style changes nothing of a grid that is flat, lacks dghFixed3D or either kind of line but its
// check boxes: it paints as in the classic look, pixel for pixel.
TEST_F(DBGridThemed, OnlyAGridMeetingEveryConditionTakesTheStyle)
{
    ShowPeople(3);
    const TDBGridGxOptions defaults = m_db->OptionsGx();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool themed;
    };
    const std::vector<Case> cases{
        {"flat", [&] { m_db->SetFlat(true); }, false},
        {"without dghFixed3D", [&] { m_db->SetOptionsGx(defaults - TDBGridGxOptions{dghFixed3D}); }, false},
        {"without column lines", [&] { m_db->SetOptions(ManagerOptions - TDBGridOptions{dgColLines}); }, false},
        {"without row lines", [&] { m_db->SetOptions(ManagerOptions - TDBGridOptions{dgRowLines}); }, false},
        {"with everything", [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_db->SetFlat(false);
        m_db->SetOptions(ManagerOptions);
        m_db->SetOptionsGx(defaults);
        c.setUp();
        Style(false);
        const std::vector<std::uint32_t> classic = Picture(Upper());
        Style(true);
        EXPECT_EQ(m_db->Themed(), c.themed);
        EXPECT_EQ(Picture(Upper()) != classic, c.themed);
    }
}

// In the style a paint goes through an off-screen bitmap (the cells are drawn on a memory DC),
// unless the process switched that off; either way, and for a small repaint, the grid shows the
// same.
TEST_F(DBGridThemed, ThemedPaintsGoThroughABitmapThatShowsWhatADirectPaintShows)
{
    ShowPeople(3);
    std::vector<bool> onBitmap;
    m_db->SetOnDrawColumnCell(
        TDrawColumnCellEventGx::FromFunction([&](TObject*, const TRect&, int, TColumnGx*, TGridDrawState) {
            onBitmap.push_back(GetObjectType(m_db->Canvas()->Handle()) == OBJ_MEMDC);
        }));
    const auto paintsOnBitmap = [&] {
        onBitmap.clear();
        Repaint();
        EXPECT_FALSE(onBitmap.empty());
        return !onBitmap.empty() && std::ranges::all_of(onBitmap, [](bool b) { return b; });
    };
    Style(false);
    EXPECT_FALSE(paintsOnBitmap()) << "classic";
    Style(true);
    EXPECT_TRUE(paintsOnBitmap());
    const std::vector<std::uint32_t> buffered = Picture(TRect{0, 0, 400, 120});

    const TRect cell = m_db->CellRect(1, 2);
    (void)InvalidateRect(m_db->Handle(), &cell, TRUE);
    Pump();
    EXPECT_EQ(Picture(TRect{0, 0, 400, 120}), buffered) << "a repaint of one cell lands where it belongs";

    SetGridBufferedPaintEnabled(false);
    EXPECT_FALSE(paintsOnBitmap()) << "switched off for the process";
    EXPECT_EQ(Picture(TRect{0, 0, 400, 120}), buffered);
}

// Group bands of multi-line titles stand on header items too, without the line under them.
TEST_F(DBGridThemed, TitleBandsStandOnHeaderItemsWithoutTheirLine)
{
    ShowPeople(3);
    m_db->Columns().ColumnAt(0)->Title()->SetCaption("Person|Name");
    m_db->Columns().ColumnAt(1)->Title()->SetCaption("Person|Sel");
    m_db->SetUseMultiTitle(true);
    const TRect name = m_db->CellRect(1, 0);
    const int bandBottom = name.top + m_db->TitleLeaves()[0]->Parent()->Height() - m_db->GridLineWidth();
    const POINT under{MiddleOf(name).x, bandBottom};
    Style(false);
    EXPECT_EQ(Shown(under), RgbOf(0)) << "the classic line under the band";
    Style(true);
    EXPECT_NE(Shown(under), RgbOf(0));
    EXPECT_EQ(Shown({under.x, bandBottom - 1}), HeaderShade());
}

// A column without a filter cell shows a header item in the filter row; a filter cell keeps its
// own colour, and its drop-down button is the style's.
TEST_F(DBGridThemed, TheFilterRowShowsHeaderItemsOnlyWhereAColumnHasNoFilterCell)
{
    ShowPeople(3);
    m_db->STFilter()->SetVisible(true);
    m_db->Columns().ColumnAt(1)->STFilter()->SetVisible(false);
    Style(true);
    const int filterRow = m_db->TitleOffset() - 1;
    const TRect filtered = m_db->CellRect(1, filterRow);
    const TRect unfiltered = m_db->CellRect(2, filterRow);
    EXPECT_EQ(Shown({unfiltered.left + 5, unfiltered.bottom - 1}), HeaderShade());
    EXPECT_EQ(Shown({filtered.left + 5, filtered.bottom - 2}), Shown({filtered.left + 5, filtered.top + 2}))
        << "one colour";
    EXPECT_NE(Shown({filtered.left + 5, filtered.bottom - 2}), HeaderShade());
    const int buttonLeft = filtered.right - GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(Shown({buttonLeft, MiddleOf(filtered).y}), Border(L"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL));
}

// A raised footer of the face colour stands on a header item with its text over it; a footer of
// another colour keeps its fill.
TEST_F(DBGridThemed, RaisedFootersOfTheFaceColourStandOnHeaderItems)
{
    ShowPeople(3);
    m_db->SetFooterRowCount(1);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghFooter3D});
    m_db->Columns().ColumnAt(0)->Footer()->SetValueType(fvtCount);
    m_db->SetFooterColor(clBtnFace);
    Style(true);
    const TRect footer = m_db->CellRect(1, m_db->RowCount());
    EXPECT_EQ(Shown({MiddleOf(footer).x, footer.bottom - 1}), HeaderShade());
    const TRect inner{footer.left + 1, footer.top + 1, footer.right - 1, footer.bottom - 1};
    EXPECT_EQ(Count(inner, SysRgb(COLOR_BTNFACE)), 0);
    EXPECT_GT(Count(inner, RgbOf(0)), 0) << "the count is drawn over the item";

    m_db->Columns().ColumnAt(0)->Footer()->SetColor(clYellow);
    Repaint();
    EXPECT_GT(Count(inner, RgbOf(ColorToRGB(clYellow))), (inner.right - inner.left) * 4);
}

} // namespace
