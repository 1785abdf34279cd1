/*
 * Small helpers shared by the grid's parts: field types and values, display formatting, integer
 * scaling, right-to-left canvas mapping, a nested wait cursor and text measuring with DrawTextA.
 * Their only state is the wait cursor's depth and the cursor it replaced. BeginWaitCursor and
 * EndWaitCursor share that state and must be called in pairs.
 */
#include "libs/grid/core/DBGridGxRoutines.h"

#include "libs/grid/core/base/InvalidGridOperationGx.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

[[nodiscard]] bool FitsInt32(double value)
{
    return std::isfinite(value) && value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// Counts the begins not yet ended. g_savedCursor holds the screen cursor from the first begin and
// is put back when the count returns to 0.
int g_waitCursorDepth = 0;
TCursor g_savedCursor = crDefault;

} // namespace

int MulDivOr(int number, int numerator, int denominator, int whenZero)
{
    if (denominator == 0)
        return whenZero;
    // The product is taken in 64 bits, so 100000 x 100000 cannot overflow int before the division.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    // Half the divisor is added to the magnitude before integer division, which rounds half away
    // from zero: 7 x 1 / 2 gives (7 + 1) / 2 = 4, and -7 x 1 / 2 gives -4. The result is negative
    // when exactly one of product and denominator is.
    const std::int64_t half = std::abs(static_cast<std::int64_t>(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = (std::abs(product) + half) / std::abs(static_cast<std::int64_t>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int IndexOfText(const TStrings& list, const std::string& text)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (SameText(list.Strings(i), text))
            return i;
    }
    return -1;
}

bool IsNumberFieldType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return true;
    default:
        return false;
    }
}

bool IsDateTimeFieldType(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

std::string FieldTextWithFormat(const TField& field, const std::string& format)
{
    // The format test comes before the null test, so a null field with no format still shows its
    // own display text.
    if (format.empty())
        return field.DisplayText();
    if (field.IsNull())
        return {};
    if (IsNumberFieldType(field.DataType()))
        return FormatFloat(format, field.AsFloat());
    if (IsDateTimeFieldType(field.DataType()))
        return FormatDateTime(format, field.AsDateTime());
    return {};
}

void MirrorCanvasForRightToLeft(TCanvas& canvas, bool rightToLeft, int width, int height)
{
    // MM_ANISOTROPIC lets the window extent be negative. With rightToLeft, the origin at width and
    // an extent of -width map logical x 0 to device x width, so x grows leftward. Otherwise the
    // mapping is one to one from 0.
    const HDC dc = canvas.Handle();
    (void)SetMapMode(dc, MM_ANISOTROPIC);
    (void)SetWindowOrgEx(dc, rightToLeft ? width : 0, 0, nullptr);
    (void)SetViewportExtEx(dc, width, height, nullptr);
    (void)SetWindowExtEx(dc, rightToLeft ? -width : width, height, nullptr);
}

int FieldValueAsInt32(const TField& field, int defaultValue)
{
    if (field.IsNull())
        return defaultValue;
    switch (field.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
        return field.AsInteger();
    case ftLargeint: {
        const std::int64_t value = field.AsLargeInt();
        // A value outside the int32 range, such as 3000000000, gives defaultValue.
        return FitsInt32(static_cast<double>(value)) ? static_cast<int>(value) : defaultValue;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        // Truncation is toward zero and happens before the range test: 2.9 gives 2 and -2.9 gives
        // -2.
        const double value = std::trunc(field.AsFloat());
        return FitsInt32(value) ? static_cast<int>(value) : defaultValue;
    }
    default:
        return defaultValue;
    }
}

bool AllFieldsModifiable(const std::vector<TField*>& fields)
{
    return std::ranges::all_of(fields, [](const TField* field) { return field->CanModify(); });
}

void RaiseGridFailure(std::string_view message) { throw EInvalidGridOperationGx(std::string(message)); }

void DropPendingMessage(HWND window, UINT msg)
{
    MSG message{};
    // The filter range is msg to msg for this window, so at most one message of that number is
    // removed.
    if (PeekMessageA(&message, window, msg, msg, PM_REMOVE) && message.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(message.wParam));
}

void BeginWaitCursor()
{
    // The post-increment means only the call that finds the depth at 0 saves and replaces the
    // cursor. Nested calls only count.
    if (g_waitCursorDepth++ == 0) {
        g_savedCursor = Screen->Cursor();
        Screen->SetCursor(crHourGlass);
    }
}

void EndWaitCursor()
{
    // An unmatched end leaves the depth at 0 instead of going negative, so a later begin still
    // saves the cursor.
    if (g_waitCursorDepth == 0)
        return;
    if (--g_waitCursorDepth == 0)
        Screen->SetCursor(g_savedCursor);
}

void SwapRectExtent(TRect& rect)
{
    // For example, left 10, top 20, right 110, bottom 50 (100 by 30) becomes right 40, bottom 120
    // (30 by 100).
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    rect.right = rect.left + height;
    rect.bottom = rect.top + width;
}

bool TextExceedsCell(UINT format, TCanvas& canvas, int buttonWidth, int& textWidth, int& textHeight, bool wordWrap,
                     const TRect& cellRect, const std::string& text, int margin)
{
    // A 100-wide cell with buttonWidth 16 gives a box 82 wide. A very narrow cell is held at 1.
    const int boxWidth = std::max(1, static_cast<int>(cellRect.right - cellRect.left) - buttonWidth - 2);
    RECT box{0, 0, boxWidth, 0};
    // DT_CALCRECT makes DrawTextA only measure, growing box to fit the text. DT_NOPREFIX keeps '&'
    // as plain text. DT_WORDBREAK breaks lines at the box's width.
    format |= DT_CALCRECT | DT_NOPREFIX;
    if (wordWrap)
        format |= DT_WORDBREAK;
    (void)DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &box, format);
    textWidth = box.right - box.left;
    textHeight = box.bottom - box.top;
    const int cellHeight = static_cast<int>(cellRect.bottom - cellRect.top);
    // With a cell 20 high and margin 4, text is too tall above 17 pixels.
    return textWidth > boxWidth || textHeight > cellHeight - margin + 1;
}

int MeasureTextWidth(TCanvas& canvas, const std::string& text)
{
    // Without DT_WORDBREAK, DT_CALCRECT widens the box to the length of the single line, so the
    // starting width of 1 does not limit it.
    RECT box{0, 0, 1, 0};
    (void)DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_NOPREFIX);
    return box.right - box.left;
}
