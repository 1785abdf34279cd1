/*
 * Tests the grid's helper routines one by one. They cover reading a field as a 32-bit integer with
 * a fallback, checking that a list of fields is modifiable, small rectangle and arithmetic
 * helpers, a nesting wait cursor, dropping a pending window message without losing a quit request,
 * mirroring a canvas for right-to-left drawing, and measuring text against a cell. GridRoutines
 * supplies a query over table T. GridMessages supplies a host window, m_host. The plain TEST cases
 * need neither.
 */
#include "libs/grid/core/DBGridGxRoutines.h"
#include "libs/grid/core/base/InvalidGridOperationGx.h"
#include "libs/grid/core/tests/TestDataGrid.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/Text.h"
#include "tests/support/controls/ControlTestHost.h"

#include <gtest/gtest.h>

namespace {

class GridRoutines : public GridDataFixture {};

class GridMessages : public ControlTestHost {};

} // namespace

TEST_F(GridRoutines, FieldValueAsInt32)
{
    // The first row mixes three cases for one call: QTY is a plain integer, AMOUNT is 3e9 and so
    // past the 32-bit range, and NAME holds '7', which is text even though it reads as a number.
    Exec("INSERT INTO T (NAME, AMOUNT, QTY) VALUES ('7', 3e9, 12)");
    Exec("INSERT INTO T (NAME, AMOUNT, QTY) VALUES ('x', -2.75, NULL)");
    Show("SELECT * FROM T ORDER BY ID");
    EXPECT_EQ(FieldValueAsInt32(*m_query->FieldByName("QTY"), -5), 12);
    EXPECT_EQ(FieldValueAsInt32(*m_query->FieldByName("AMOUNT"), -5), -5) << "3e9 is outside 32 bits";
    EXPECT_EQ(FieldValueAsInt32(*m_query->FieldByName("NAME"), -5), -5) << "not a number field";
    m_query->Next();
    // -2.75 gives -2, so the value is cut toward zero: neither rounded nor floored, both of which
    // would give -3.
    EXPECT_EQ(FieldValueAsInt32(*m_query->FieldByName("AMOUNT"), -5), -2);
    EXPECT_EQ(FieldValueAsInt32(*m_query->FieldByName("QTY"), -5), -5) << "null";

    std::vector<TField*> fields;
    // An empty list counts as all modifiable.
    EXPECT_TRUE(AllFieldsModifiable(fields));
    m_query->GetFieldList(fields, "NAME;QTY");
    EXPECT_TRUE(AllFieldsModifiable(fields));
    // Making one field of the list read-only is enough to turn the answer false.
    m_query->FieldByName("QTY")->SetReadOnly(true);
    EXPECT_FALSE(AllFieldsModifiable(fields));
}

TEST(GridRoutine, SmallHelpers)
{
    TRect rect{10, 20, 40, 30};
    // Width 30 and height 10 swap about the fixed top-left corner: right becomes 10 + 10 = 20 and
    // bottom becomes 20 + 30 = 50.
    SwapRectExtent(rect);
    EXPECT_EQ(rect.right, 20);
    EXPECT_EQ(rect.bottom, 50);
    EXPECT_EQ(MaxInt32(-3, 2), 2);
    EXPECT_EQ(MinInt32(-3, 2), -3);
    EXPECT_EQ(Choose(false, 1, 2), 2);
    EXPECT_THROW(RaiseGridFailure("no"), EInvalidGridOperationGx);
}

TEST(GridRoutine, WaitCursorNests)
{
    Screen->SetCursor(crDefault);
    EndWaitCursor();
    EXPECT_EQ(Screen->Cursor(), crDefault) << "an end without a begin does nothing";
    BeginWaitCursor();
    BeginWaitCursor();
    // Two begins need two ends, so after one end the hourglass stays.
    EndWaitCursor();
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EndWaitCursor();
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(GridMessages, DropPendingMessageKeepsAQuitRequest)
{
    PostMessageA(m_host, WM_USER + 2, 0, 0);
    DropPendingMessage(m_host, WM_USER + 2);
    MSG message{};
    EXPECT_FALSE(PeekMessageA(&message, m_host, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    PostQuitMessage(3);
    // Dropping WM_QUIT takes it off the queue and posts it again with its exit code, 3 here, so a
    // pending quit survives the drop.
    DropPendingMessage(nullptr, WM_QUIT);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is posted again";
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(GridMessages, MirroredCanvasDrawsFromTheRightEdge)
{
    TBitmap bitmap;
    bitmap.SetSize(20, 10);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 20, 10));
    // Between the true and false calls, x = 0 is the canvas's right edge. So the 2-pixel red strip
    // drawn at the left lands on columns 18 and 19, and column 0 keeps the white fill.
    MirrorCanvasForRightToLeft(canvas, true, 20, 10);
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 2, 10));
    MirrorCanvasForRightToLeft(canvas, false, 20, 10);
    EXPECT_EQ(canvas.Pixels(19, 5), clRed);
    EXPECT_EQ(canvas.Pixels(0, 5), clWhite);
}

TEST_F(GridMessages, TextMeasuredAgainstACell)
{
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    TCanvas& canvas = *bitmap.Canvas();
    const int word = MeasureTextWidth(canvas, "word");
    EXPECT_GT(word, 0);
    EXPECT_GT(MeasureTextWidth(canvas, "word word"), word);
    int width = 0;
    int height = 0;
    const TRect wide{0, 0, 400, 20};
    // The width out-parameter receives the measured text width even when the text fits.
    EXPECT_FALSE(TextExceedsCell(DT_LEFT, canvas, 0, width, height, false, wide, "word word", 2));
    EXPECT_EQ(width, MeasureTextWidth(canvas, "word word"));
    // word + 4 fits "word" but not "word word", so the unwrapped text overflows.
    const TRect narrow{0, 0, word + 4, 20};
    EXPECT_TRUE(TextExceedsCell(DT_LEFT, canvas, 0, width, height, false, narrow, "word word", 2)) << "too wide";
    // With wrapping on, the text breaks onto two lines, which the 20-pixel height cannot hold.
    EXPECT_TRUE(TextExceedsCell(DT_LEFT, canvas, 0, width, height, true, narrow, "word word", 2))
        << "wrapped, too tall";
    // Four line heights leave room for the two wrapped lines.
    const TRect tall{0, 0, word + 4, 4 * height};
    EXPECT_FALSE(TextExceedsCell(DT_LEFT, canvas, 0, width, height, true, tall, "word word", 2));
}
