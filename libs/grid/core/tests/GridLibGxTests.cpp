/*
 * Tests the GridLibGx helpers one group at a time: the memory stream's capacity rounding and
 * bounds checks, rectangle copying, integer and pointer pass-through, locale-aware case and
 * comparison, variant array resizing, polygon regions, and two window helpers. Most tests are
 * table-driven, checking each row against literal expectations or against the plain platform call
 * that the helper should match. The last two tests run on DBGridFixture after ShowPeople, using
 * its m_db window as the edit's parent and its m_query data set for bookmarks.
 */
#include "libs/grid/core/GridLibGx.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/rtl/Strings.h"
#include "platform/winapi/controls/CommCtrl.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

// Capacity is rounded up to a whole multiple of twice the half delta. With 4096, one byte takes
// 8192, exactly 8192 still fits, and 8193 needs 16384. With 65536, 200000 bytes round up to two
// steps of 131072, which is 262144.
TEST(TMemoryStreamGx, CapacityGrowsInStepsOfTwiceTheHalfDelta)
{
    const struct {
        std::uint32_t halfDelta;
        std::size_t written;
        std::size_t capacity;
    } cases[] = {
        {4096, 1, 8192},
        {4096, 8192, 8192},
        {4096, 8193, 16384},
        {65536, 200000, 262144},
    };
    for (const auto& c : cases) {
        TMemoryStreamGx stream;
        stream.SetHalfMemoryDelta(c.halfDelta);
        const std::vector<std::uint8_t> bytes(c.written, 0x5A);
        stream.WriteBuffer(bytes.data(), bytes.size());
        EXPECT_EQ(stream.Capacity(), c.capacity) << c.written;
        EXPECT_EQ(stream.Size(), static_cast<std::int64_t>(c.written));
    }
}

// SetSize rounds the capacity up, so 100 bytes become 8192 with the default step. SetCapacity
// keeps the value exactly as given. Shrinking the size to zero releases the block, so Memory()
// comes back null.
TEST(TMemoryStreamGx, SettingTheCurrentSizeKeepsTheCapacityUnrounded)
{
    TMemoryStreamGx stream;
    stream.SetSize(100);
    EXPECT_EQ(stream.Capacity(), 8192u);
    stream.SetCapacity(100); // the size itself is taken as it is
    EXPECT_EQ(stream.Capacity(), 100u);
    stream.SetSize(0);
    EXPECT_EQ(stream.Capacity(), 0u);
    EXPECT_EQ(stream.Memory(), nullptr);
}

TEST(TMemoryStreamGx, ReadsBackWhatWasWrittenAndRefusesAStepThatIsNoPowerOfTwo)
{
    TMemoryStreamGx stream;
    stream.WriteBuffer("grid", 4);
    stream.SetPosition(1);
    char buffer[8] = {};
    // Reading from position 1 of the four written bytes returns only the 3 that remain, although
    // the buffer holds 8. The zeroed buffer supplies the terminator that EXPECT_STREQ needs.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "rid");
    // A step of 3000 is not a power of two, so it raises EStreamError, and so does a negative
    // size.
    EXPECT_THROW(stream.SetHalfMemoryDelta(3000), EStreamError);
    EXPECT_THROW(stream.SetSize(-1), EStreamError);
}

TEST(GridLibGxRectangles, CopyAndEmptyTouchAllFourSides)
{
    constexpr RECT source{1, 2, 3, 4};
    // The static_assert proves that CopyRectangle can be evaluated at compile time.
    static_assert(CopyRectangle(source).right == 3);
    RECT target{9, 9, 9, 9};
    CopyRectangleTo(source, target);
    EXPECT_EQ((std::vector<LONG>{target.left, target.top, target.right, target.bottom}),
              (std::vector<LONG>{1, 2, 3, 4}));
    EmptyRectangle(target);
    EXPECT_EQ((std::vector<LONG>{target.left, target.top, target.right, target.bottom}),
              (std::vector<LONG>{0, 0, 0, 0}));
}

TEST(GridLibGxPassThrough, GivesTheValueBack)
{
    int value = 0;
    // The values cover zero, -1 and both ends of the 32-bit range, so any sign or width change in
    // the pass-through would show.
    for (const int number : {0, -1, 0x7FFFFFFF, -0x7FFFFFFF - 1}) {
        EXPECT_EQ(IntegerPassThrough(number), number);
        EXPECT_EQ(IntegerPassBack(number), number);
    }
    EXPECT_EQ(PointerPassThrough(&value), &value);
}

TEST(GridLibGxText, CaseAndComparisonFollowTheLocale)
{
    // The expected value comes from AnsiUpperCase rather than a literal, so the test follows
    // whatever the locale does with ß.
    EXPECT_EQ(UpperCaseText("straße é"), AnsiUpperCase("straße é"));
    EXPECT_EQ(LowerCaseText("ÉCOLE Ab"), "école ab");
    const struct {
        const char* a;
        const char* b;
        int exact;  // sign
        int noCase; // sign
    } cases[] = {
        {"abc", "abc", 0, 0}, {"abc", "ABC", -1, 0}, {"e", "é", -1, -1}, {"é", "f", -1, -1}, {"b", "A", 1, 1},
    };
    // Only the sign of a comparison is checked, so any magnitude passes: 37 maps to 1 and -5 maps
    // to -1.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(CompareTextExact(c.a, c.b)), c.exact) << c.a << " " << c.b;
        EXPECT_EQ(sign(CompareTextNoCase(c.a, c.b)), c.noCase) << c.a << " " << c.b;
    }
}

TEST(GridLibGxVariants, ResizingAnArrayKeepsTheSharedElements)
{
    const struct {
        int highBound;
        std::vector<std::string> texts;
    } cases[] = {
        {3, {"a", "b", "c"}},
        {5, {"a", "b", "c", "", ""}},
        {1, {"a"}},
    };
    // The array starts with three elements, and the new high bound passed in is the case's count
    // minus one. Growing to five elements pads with entries that VarToStr turns into empty text.
    // Shrinking to one element keeps only "a".
    for (const auto& c : cases) {
        Variant array = VarArrayOf({"a", "b", "c"});
        ResizeVariantArray(array, c.highBound - 1);
        ASSERT_EQ(array.HighBound(), c.highBound - 1);
        std::vector<std::string> texts;
        for (int i = array.LowBound(); i <= array.HighBound(); ++i)
            texts.push_back(VarToStr(array.Element(i)));
        EXPECT_EQ(texts, c.texts) << c.highBound;
    }
}

TEST(GridLibGxRegions, APolygonTakesNoMorePointsThanTheHighIndexAllows)
{
    const POINT points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 40}};
    // Reading the box also deletes the region, so each region built in the test is freed after its
    // single use.
    const auto box = [](HRGN region) {
        RECT rect{};
        (void)GetRgnBox(region, &rect);
        (void)DeleteObject(region);
        return std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom};
    };
    const struct {
        int highIndex;
        int count;
        int taken;
    } cases[] = {{3, 4, 4}, {2, 4, 3}, {3, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(box(MakePolygonRegion(points, c.highIndex, c.count, ALTERNATE)),
                  box(CreatePolygonRgn(points, c.taken, ALTERNATE)))
            << c.highIndex << "/" << c.count;
    // The fourth point (0,40) changes the bounding box, so a wrong point count in the cases above
    // would be caught.
    EXPECT_NE(box(CreatePolygonRgn(points, 3, ALTERNATE)), box(CreatePolygonRgn(points, 4, ALTERNATE)));
}

namespace {

class GridLibGxWindows : public DBGridFixture {};

} // namespace

TEST_F(GridLibGxWindows, TextMessagesAndTheEditSelectionReachTheEdit)
{
    ShowPeople(1);
    InitCommonControls();
    const HWND edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, m_db->Handle(), nullptr,
                                      nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    (void)SendMessageWithText(edit, WM_SETTEXT, 0, "hello");
    char text[16] = {};
    (void)GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "hello");
    (void)SendMessageA(edit, EM_SETSEL, 1, 4);
    int start = -1;
    int end = -1;
    // After EM_SETSEL(1, 4), GetEditSelection must hand back 1 and 4 through its reference
    // parameters.
    GetEditSelection(edit, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    (void)DestroyWindow(edit);
}

TEST_F(GridLibGxWindows, BookmarksCompareInTheDataSetsOrder)
{
    ShowPeople(2);
    const TBookmark first = m_query->GetBookmark();
    m_query->Next();
    const TBookmark second = m_query->GetBookmark();
    // The bookmark comparison works like a three-way compare in the data set's order: the earlier
    // record gives a negative result, the later a positive one, and the same record gives zero.
    EXPECT_LT(CompareDataSetBookmarks(*m_query, first, second), 0);
    EXPECT_GT(CompareDataSetBookmarks(*m_query, second, first), 0);
    EXPECT_EQ(CompareDataSetBookmarks(*m_query, first, first), 0);
}
