#include "tools/gallery/GalleryPage.h"
#include "tools/gallery/GalleryWindow.h"

#include "platform/winapi/display/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The widest gap the page leaves between two rows of controls, or under the last row.
constexpr int WIDEST_GAP = 16;

// The rows of a column's controls, top to bottom: controls whose heights overlap share a row.
std::vector<std::pair<int, int>> Rows(const TWinControl& column)
{
    std::vector<std::pair<int, int>> spans;
    for (int i = 0; i < column.ControlCount(); ++i) {
        const TControl& control = *column.Controls(i);
        spans.emplace_back(control.Top(), control.Top() + control.Height());
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> rows;
    for (const auto& span : spans)
        if (!rows.empty() && span.first < rows.back().second)
            rows.back().second = std::max(rows.back().second, span.second);
        else
            rows.push_back(span);
    return rows;
}

// Both columns of the standard page run down without an empty band, and end under their last
// row: the window is no taller than its controls need.
TEST(StandardGalleryTest, TheColumnsLeaveNoEmptyBandBetweenTheirRows)
{
    (void)SelectHeadlessDisplay();
    TGalleryWindow window(nullptr);
    window.ShowPage(GalleryPage::Standard);
    TGalleryPage& page = *window.Page();
    ASSERT_EQ(page.ControlCount(), 2);
    for (int i = 0; i < page.ControlCount(); ++i) {
        const auto& column = dynamic_cast<const TWinControl&>(*page.Controls(i));
        const std::vector<std::pair<int, int>> rows = Rows(column);
        ASSERT_FALSE(rows.empty());
        for (std::size_t row = 1; row < rows.size(); ++row)
            EXPECT_LE(rows[row].first - rows[row - 1].second, WIDEST_GAP) << "column " << i << ", row " << row;
        EXPECT_LE(column.ClientHeight() - rows.back().second, WIDEST_GAP) << "column " << i;
    }
}

} // namespace
