/*
 * Checks the standard edit control through the fixture: typing, keys and mouse selection, the
 * clipboard, text limits, multi-byte characters, password and read-only styles, line queries,
 * wrapping, the formatting rectangle, scrolling, focus, and the pixels drawn for the caret,
 * scrolled lines and selections. Each test builds its edits with MakeEdit, which clears the
 * notification counts, so the counts cover only what the test does afterwards. Small helpers read
 * the clipboard's CF_TEXT, fetch one line with EM_GETLINE and tally the colours an edit shows.
 */
#include "EditFixture.h"

#include "platform/winapi/user/Clipboard.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

using EditTest = EditFixture;

std::string ClipboardText()
{
    std::string text;
    // If the clipboard can't be opened, the result is an empty string.
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // CF_TEXT data is NUL-terminated; it is copied into the string before the block is
        // unlocked.
        text = static_cast<const char*>(GlobalLock(block));
        (void)GlobalUnlock(block);
    }
    (void)CloseClipboard();
    return text;
}

std::string Line(HWND edit, int line)
{
    char buffer[64] = {};
    // EM_GETLINE reads the buffer's capacity from its first WORD. 63 leaves a byte spare, and the
    // copied line isn't NUL-terminated, so the returned count sets the length, e.g. "xyz" gives 3.
    const WORD size = sizeof buffer - 1;
    std::memcpy(buffer, &size, sizeof size);
    const auto count = SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer, static_cast<std::size_t>(count));
}

// How many pixels of each colour the edit's client area shows.
std::map<std::uint32_t, int> ShownColours(HeadlessDisplay& display, HWND edit)
{
    // Pumped first, so pending paints land before every client pixel is tallied.
    PumpMessages();
    RECT client{};
    (void)GetClientRect(edit, &client);
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            ++counts[ShownPixel(display, edit, {x, y})];
    return counts;
}

// Five typed characters give five EN_UPDATE and five EN_CHANGE. SetWindowTextA on a single-line
// edit gives one EN_CHANGE and clears the modify and undo state. On a multi-line edit it gives
// none, and the caret stays at 0, so "x" goes in front.
TEST_F(EditTest, TypingReportsEachChangeAndSetTextOnlyForSingleLine)
{
    const HWND edit = MakeEdit(ES_AUTOHSCROLL);
    Type("Hello");
    EXPECT_EQ(Text(edit), "Hello");
    EXPECT_EQ(Count(EN_CHANGE), 5);
    EXPECT_EQ(Count(EN_UPDATE), 5);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{5}, DWORD{5}));
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));

    ClearNotifications();
    (void)SetWindowTextA(edit, "new");
    EXPECT_EQ(Count(EN_CHANGE), 1);
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));

    const HWND memo = MakeEdit(ES_MULTILINE, "", {10, 50, 210, 150});
    (void)SetWindowTextA(memo, "a\r\nb");
    EXPECT_EQ(Count(EN_CHANGE), 0);
    Type("x");
    EXPECT_EQ(Count(EN_CHANGE), 1);
    EXPECT_EQ(Text(memo), "xa\r\nb");
}

TEST_F(EditTest, AParentThatDestroysTheEditWhileHearingOfAChangeIsSafe)
{
    // The limit of 2 makes "too long" overflow. The parent destroys the edit at EN_UPDATE in one
    // pass and at EN_CHANGE in the next, and the test expects no EN_MAXTEXT to be reported after
    // that.
    for (const WORD fatal : {WORD{EN_UPDATE}, WORD{EN_CHANGE}}) {
        const HWND edit = MakeEdit(ES_AUTOHSCROLL, "", RECT{10, 10, 210, 34});
        (void)SendMessageA(edit, EM_LIMITTEXT, 2, 0);
        ReactWith([fatal](HWND from, WORD code) {
            if (code == fatal)
                (void)DestroyWindow(from);
        });
        (void)SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("too long"));
        EXPECT_FALSE(IsWindow(edit)) << fatal;
        EXPECT_EQ(Count(EN_MAXTEXT), 0) << fatal;
        // Cleared in each pass, so the next pass's MakeEdit doesn't hand its own notifications to
        // the destroying lambda.
        ReactWith(nullptr);
    }
}

TEST_F(EditTest, KeysMoveAndExtendTheSelection)
{
    // "one two three" has 13 characters. Ctrl+Right from 0 lands on 4, the start of "two". Three
    // Shift+Right take the selection to 4..7, and Shift+Ctrl+Left moves the active end back to the
    // word start at 4.
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, "one two three");
    Press(VK_END);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{13}, DWORD{13}));
    Press(VK_HOME);
    PressWith(VK_CONTROL, VK_RIGHT);
    EXPECT_EQ(Selection(edit).first, 4u);
    Hold(VK_SHIFT, true);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Hold(VK_SHIFT, false);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{4}, DWORD{7}));
    Hold(VK_SHIFT, true);
    Hold(VK_CONTROL, true);
    Press(VK_LEFT);
    Hold(VK_CONTROL, false);
    Hold(VK_SHIFT, false);
    // The anchor stays where the selection began.
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{4}, DWORD{4}));
    // "X" goes in at 4. Backspace then removes it, and Delete removes the 't' after it, which
    // leaves "one wo three".
    Type("X");
    EXPECT_EQ(Text(edit), "one Xtwo three");
    Press(VK_BACK);
    Press(VK_DELETE);
    EXPECT_EQ(Text(edit), "one wo three");
}

TEST_F(EditTest, MouseClickDragShiftClickAndDoubleClickSelect)
{
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, "alpha beta gamma");
    // Points 4 pixels below the character's top, inside its row. The SHORT casts keep negative
    // positions from turning into large numbers.
    const auto at = [&](int index) {
        const auto pos = static_cast<DWORD>(SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
        return POINT{static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos)) + 4};
    };
    // A drag from 6 to 10 selects "beta" and releases the capture when the button comes up. The
    // shift-click at 16 then extends from anchor 6 to the end, and the double-click inside "alpha"
    // selects the word, 0..5.
    ButtonAt(edit, at(6), true);
    MoveTo(edit, at(8));
    MoveTo(edit, at(10));
    ButtonAt(edit, at(10), false);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{10}));
    EXPECT_EQ(GetCapture(), nullptr);

    Hold(VK_SHIFT, true);
    ButtonAt(edit, at(16), true);
    ButtonAt(edit, at(16), false);
    Hold(VK_SHIFT, false);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{16}));

    DoubleClickAt(edit, at(2));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{5}));
}

TEST_F(EditTest, CutCopyPasteAndUndoGoThroughTheClipboard)
{
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, "copy me");
    (void)SendMessageA(edit, EM_SETSEL, 0, 4);
    // Ctrl+C copies "copy", and Shift+Insert pastes it at the end. Ctrl+X cuts "copy ", Ctrl+Z
    // restores it, and a second undo redoes the cut. Shift+Delete then cuts "me" to the clipboard.
    PressWith(VK_CONTROL, 'C');
    EXPECT_EQ(ClipboardText(), "copy");
    Press(VK_END);
    Hold(VK_SHIFT, true);
    Press(VK_INSERT);
    Hold(VK_SHIFT, false);
    EXPECT_EQ(Text(edit), "copy mecopy");

    (void)SendMessageA(edit, EM_SETSEL, 0, 5);
    PressWith(VK_CONTROL, 'X');
    EXPECT_EQ(Text(edit), "mecopy");
    EXPECT_EQ(ClipboardText(), "copy ");
    PressWith(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(edit), "copy mecopy");
    // Undo of the undo restores the cut.
    (void)SendMessageA(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "mecopy");

    (void)SendMessageA(edit, EM_SETSEL, 0, 2);
    Hold(VK_SHIFT, true);
    Press(VK_DELETE);
    Hold(VK_SHIFT, false);
    EXPECT_EQ(Text(edit), "copy");
    EXPECT_EQ(ClipboardText(), "me");
    (void)SendMessageA(edit, EM_SETSEL, 0, -1);
    (void)SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(edit), "");
}

TEST_F(EditTest, PasteIntoASingleLineStopsAtTheLineBreak)
{
    // The clipboard gets "first\r\nsecond" from the multi-line edit; pasting it into the
    // single-line edit keeps only "first".
    const HWND source = MakeEdit(ES_MULTILINE, "first\r\nsecond", {10, 50, 210, 150});
    (void)SendMessageA(source, EM_SETSEL, 0, -1);
    (void)SendMessageA(source, WM_COPY, 0, 0);
    const HWND edit = MakeEdit(ES_AUTOHSCROLL);
    (void)SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), "first");
}

TEST_F(EditTest, LimitTruncatesInputAndReportsMaxText)
{
    const HWND edit = MakeEdit(ES_AUTOHSCROLL);
    (void)SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
    // With the limit at 3, "abcd" keeps "abc": three EN_CHANGE and one EN_MAXTEXT for the refused
    // 'd'.
    Type("abcd");
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(Count(EN_MAXTEXT), 1);
    EXPECT_EQ(Count(EN_CHANGE), 3);

    // A character that does not fit whole is not split.
    (void)SendMessageA(edit, EM_SETSEL, 2, 3);
    (void)SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\xC3\xA9\xC3\xA9"));
    // Replacing "c" leaves room for one byte, but each character here takes two bytes (\xC3\xA9,
    // walked whole in the next test), so nothing is inserted and EN_MAXTEXT is reported a second
    // time.
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_EQ(Count(EN_MAXTEXT), 2);
    (void)SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    // A limit of 0 raises it to a value above 0xFFFF.
    EXPECT_GT(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0xFFFF);
}

TEST_F(EditTest, MultiByteCharactersAreTypedAndWalkedWhole)
{
    const HWND edit = MakeEdit(ES_AUTOHSCROLL);
    // Four bytes: 'a', a two-byte character at 1..2, and 'z'. The caret at 4 steps left to 3 and
    // then to 1, over both bytes at once; EM_SETSEL at 2, inside the character, snaps back to 1.
    // Delete then removes both bytes.
    Type("a\xC3\xA9z");
    EXPECT_EQ(Text(edit), "a\xC3\xA9z");
    Press(VK_LEFT);
    Press(VK_LEFT);
    EXPECT_EQ(Selection(edit).first, 1u);
    (void)SendMessageA(edit, EM_SETSEL, 2, 2);
    EXPECT_EQ(Selection(edit).first, 1u);
    Press(VK_DELETE);
    EXPECT_EQ(Text(edit), "az");
}

TEST_F(EditTest, PasswordShowsOnlyTheMaskAndNeverCopies)
{
    const HWND password = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD, "abc");
    const HWND stars = MakeEdit(ES_AUTOHSCROLL, "***", {10, 50, 210, 74});
    (void)SetFocus(m_main);
    EXPECT_EQ(SendMessageA(password, EM_GETPASSWORDCHAR, 0, 0), '*');
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(Pixel(password, {x, y}), Pixel(stars, {x, y})) << x << "," << y;

    (void)SendMessageA(stars, EM_SETSEL, 0, -1);
    (void)SendMessageA(stars, WM_COPY, 0, 0);
    (void)SendMessageA(password, EM_SETSEL, 0, -1);
    (void)SendMessageA(password, WM_COPY, 0, 0);
    // The password edit's copy leaves the clipboard as the other edit's copy set it.
    EXPECT_EQ(ClipboardText(), "***");
    EXPECT_EQ(Text(password), "abc");

    (void)SendMessageA(password, EM_SETPASSWORDCHAR, 0, 0);
    // Setting the mask character to 0 also clears the ES_PASSWORD style bit.
    EXPECT_EQ(GetWindowLongA(password, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(EditTest, ReadOnlyRefusesEditingAndLooksLikeStaticText)
{
    const HWND edit = MakeEdit(ES_AUTOHSCROLL | ES_READONLY, "fixed");
    // Typing, Backspace and WM_CUT are all refused, and no EN_CHANGE is sent.
    Type("x");
    Press(VK_BACK);
    (void)SendMessageA(edit, EM_SETSEL, 0, -1);
    (void)SendMessageA(edit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(edit), "fixed");
    EXPECT_EQ(Count(EN_CHANGE), 0);
    (void)SetFocus(m_main);
    // (150, 10) lies past the text "fixed", so it shows background: 3DFACE while read-only or
    // disabled, WINDOW while editable.
    EXPECT_EQ(Pixel(edit, {150, 10}), Rgb(GetSysColor(COLOR_3DFACE)));

    (void)SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(Pixel(edit, {150, 10}), Rgb(GetSysColor(COLOR_WINDOW)));
    (void)EnableWindow(edit, FALSE);
    EXPECT_EQ(Pixel(edit, {150, 10}), Rgb(GetSysColor(COLOR_3DFACE)));
    (void)EnableWindow(edit, TRUE);
    (void)SetFocus(edit);
    Press(VK_END);
    Type("!");
    EXPECT_EQ(Text(edit), "fixed!");
}

TEST_F(EditTest, MultiLineAnswersLineQueries)
{
    const HWND edit =
        MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, "ab\r\ncd\r\n\r\nxyz", {10, 50, 210, 150});
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 4);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 3, 0), 10);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 4, 0), -1);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 5, 0), 2);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 8, 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 11, 0), 3);
    EXPECT_EQ(Line(edit, 3), "xyz");
    EXPECT_EQ(Line(edit, 1), "cd");

    // Down keeps the column; End goes to the line's end.
    (void)SendMessageA(edit, EM_SETSEL, 1, 1);
    Press(VK_DOWN);
    EXPECT_EQ(Selection(edit).first, 5u);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_END);
    EXPECT_EQ(Selection(edit).first, 13u);
    Press(VK_RETURN);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 5);
    // -1 asks for the caret's line, which Return has moved onto the new fifth line, index 4.
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 4);
}

TEST_F(EditTest, LinesWrapOnlyWithoutHorizontalScrolling)
{
    const char* text = "aaaa bbbb cccc";
    // A 50-pixel box wraps the text, while ES_AUTOHSCROLL keeps the same text on one line. The
    // wrapped first line keeps its trailing space, and wrapping adds nothing to the window text.
    const HWND narrow = MakeEdit(ES_MULTILINE, text, {10, 50, 60, 150});
    const HWND scrolling = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, text, {10, 160, 60, 260});
    EXPECT_EQ(SendMessageA(scrolling, EM_GETLINECOUNT, 0, 0), 1);
    const auto lines = SendMessageA(narrow, EM_GETLINECOUNT, 0, 0);
    ASSERT_GE(lines, 2);
    EXPECT_EQ(Line(narrow, 0), "aaaa ");
    EXPECT_EQ(Text(narrow), text);
    // A word longer than the line breaks inside.
    (void)SetWindowTextA(narrow, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_GE(SendMessageA(narrow, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, FormattingRectangleMovesTheText)
{
    const HWND edit = MakeEdit(ES_MULTILINE, "text", {10, 50, 210, 150});
    RECT rect{};
    (void)SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.left, 1);
    // The sunken edit keeps the rectangle a pixel off its edge at the sides and above.
    const RECT given{5, 3, 150, 60};
    (void)SendMessageA(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&given));
    (void)SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    const RECT wanted{6, 4, 149, 60};
    EXPECT_TRUE(EqualRect(&rect, &wanted));
    EXPECT_EQ(SendMessageA(edit, EM_POSFROMCHAR, 0, 0), MAKELONG(6, 4));
    (void)SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(4, 6));
    EXPECT_EQ(SendMessageA(edit, EM_GETMARGINS, 0, 0), MAKELONG(4, 6));
    (void)SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.left, 4);
}

TEST_F(EditTest, ScrollingFollowsTheCaretAndTheScrollBar)
{
    // The 40-pixel-high box shows only a few lines, so the twenty lines put below scroll it.
    const HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", {10, 50, 210, 90});
    // With nothing to scroll the bar stays, disabled, as a memo's does.
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(edit, OBJID_VSCROLL, &info));
    EXPECT_EQ(info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
    EXPECT_NE(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    (void)SetWindowTextA(edit, text.c_str());
    (void)SendMessageA(edit, EM_SETSEL, text.size(), text.size());
    EXPECT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 15);
    EXPECT_GT(GetScrollPos(edit, SB_VERT), 15);
    ASSERT_TRUE(GetScrollBarInfo(edit, OBJID_VSCROLL, &info));
    EXPECT_EQ(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);

    (void)SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(Count(EN_VSCROLL), 1);
    (void)SendMessageA(edit, EM_LINESCROLL, 0, 3);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    (void)SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 15);
}

TEST_F(EditTest, StylesFilterTheTypedCharacters)
{
    // ES_UPPERCASE also converts text set by SetWindowTextA, and ES_NUMBER drops the typed 'a'.
    const HWND upper = MakeEdit(ES_AUTOHSCROLL | ES_UPPERCASE);
    Type("aB1");
    EXPECT_EQ(Text(upper), "AB1");
    (void)SetWindowTextA(upper, "set");
    EXPECT_EQ(Text(upper), "SET");
    const HWND number = MakeEdit(ES_AUTOHSCROLL | ES_NUMBER, "", {10, 50, 210, 74});
    Type("1a2");
    EXPECT_EQ(Text(number), "12");
    EXPECT_EQ(SendMessageA(number, WM_GETDLGCODE, 0, 0), 0x0089);
    const HWND memo = MakeEdit(ES_MULTILINE, "", {10, 80, 210, 150});
    EXPECT_EQ(SendMessageA(memo, WM_GETDLGCODE, 0, 0), 0x008D);
}

TEST_F(EditTest, FocusIsReportedAndTheCaretFollowsIt)
{
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, "abc");
    const HWND other = MakeEdit(ES_AUTOHSCROLL, "", {10, 50, 210, 74});
    // MakeEdit focused the second edit before clearing the counts, so none are counted yet.
    // Focusing the first edit costs the second its focus: one EN_KILLFOCUS and one EN_SETFOCUS.
    EXPECT_EQ(Count(EN_KILLFOCUS), 0);
    (void)SetFocus(edit);
    EXPECT_EQ(Count(EN_KILLFOCUS), 1);
    EXPECT_EQ(Count(EN_SETFOCUS), 1);
    (void)SendMessageA(edit, EM_SETSEL, 3, 3);
    POINT caret{};
    (void)GetCaretPos(&caret);
    // The caret position is packed the way EM_POSFROMCHAR packs it, x low and y high, so the two
    // values can be compared directly.
    EXPECT_EQ(MAKELONG(static_cast<WORD>(caret.x), static_cast<WORD>(caret.y)),
              SendMessageA(edit, EM_POSFROMCHAR, 3, 0));
    (void)SetFocus(other);
    EXPECT_EQ(Count(EN_KILLFOCUS), 2);
}

// The leftmost client column of the edit's first line that is not the background, or -1.
int FirstInkedColumn(HWND edit, const std::function<std::uint32_t(POINT)>& pixel)
{
    RECT client{};
    (void)GetClientRect(edit, &client);
    // The background is sampled near the right edge, halfway down. Columns in the left half are
    // scanned left to right, each from top to bottom, so the first mismatch is the leftmost inked
    // column.
    const std::uint32_t background = pixel(POINT{client.right - 2, client.bottom / 2});
    for (int x = 0; x < client.right / 2; ++x)
        for (int y = 0; y < client.bottom; ++y)
            if (pixel(POINT{x, y}) != background)
                return x;
    return -1;
}

// A caret at the start must not hide the stem of the first letter: the caret takes the blank
// column that leads the first glyph's cell, and the ink starts after it.
TEST_F(EditTest, TheCaretAtTheStartStandsClearOfTheFirstGlyph)
{
    for (const char* text : {"MMM", "lime", "Hello", "|x|", "Wide"}) {
        const HWND edit = MakeEdit(ES_AUTOHSCROLL, text);
        (void)SetFocus(m_main); // no caret while the glyphs are looked at
        Pump();
        const int ink = FirstInkedColumn(edit, [&](POINT point) { return Pixel(edit, point); });
        (void)SetFocus(edit);
        (void)SendMessageA(edit, EM_SETSEL, 0, 0);
        POINT caret{};
        (void)GetCaretPos(&caret);
        EXPECT_GT(ink, 0) << text;
        EXPECT_LT(caret.x, ink) << text << ": caret at " << caret.x << ", first ink at " << ink;
        (void)DestroyWindow(edit);
    }
}

// A line too long for its box scrolls by whole characters: the first character shown starts at the
// text's left edge, so no glyph shows cut in half there.
TEST_F(EditTest, ALongLineScrollsByWholeCharacters)
{
    struct Row {
        const char* name;
        const char* text;
        DWORD caret;
    };
    const char* path = "/home/user/a folder name that keeps going and going to test truncation/Norra";
    // clang-format off
    const Row rows[] = {
        {"path at its end",    path,                                         76},
        {"back to its middle", path,                                         30},
        {"wide and narrow",    "WiWiWiWiWiWiWiWiWiWiWiWiWiWiWiWiWiWiWiWiWi", 42},
        {"narrow at its end",  "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", 42},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The box is 87 pixels wide. Scrolling to offset 76 first means the second EM_SETSEL
        // reaches its caret coming from the end, as in the row that goes back to the middle.
        const HWND edit = MakeEdit(ES_AUTOHSCROLL | ES_READONLY, row.text, {10, 10, 97, 34});
        (void)SendMessageA(edit, EM_SETSEL, 76, 76);
        (void)SendMessageA(edit, EM_SETSEL, row.caret, row.caret);
        RECT rect{};
        (void)SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
        std::optional<int> firstShown;
        // The leftmost character whose x is at or after the rectangle's left edge; characters
        // scrolled out have a smaller x and are skipped.
        for (std::size_t index = 0; index < std::strlen(row.text); ++index) {
            const int x = GET_X_LPARAM(SendMessageA(edit, EM_POSFROMCHAR, index, 0));
            if (x >= rect.left && (!firstShown || x < *firstShown))
                firstShown = x;
        }
        EXPECT_LT(GET_X_LPARAM(SendMessageA(edit, EM_POSFROMCHAR, 0, 0)), rect.left) << "the start is out of view";
        // Whole-character scrolling puts that leftmost shown character exactly on the edge.
        EXPECT_EQ(firstShown, rect.left);
        (void)DestroyWindow(edit);
    }
}

// The parent may give the chosen text colours of its own; unanswered, the system's highlight
// stays. Either way the text outside the selection keeps the window's text colour.
TEST_F(EditTest, TheSelectionIsDrawnInTheColoursTheParentAnswers)
{
    struct Row {
        const char* name;
        DWORD style;
        std::string text;
        DWORD start, end;
        bool scrolled, textOutside;
    };
    const std::string longLine = "a line far too long to be shown whole in this box, chosen at its end";
    // Ten characters at the end of a line too long for the box, so choosing them scrolls the start
    // out of view.
    const auto longEnd = static_cast<DWORD>(longLine.size());
    // clang-format off
    const Row rows[] = {
        {"plain",         ES_AUTOHSCROLL,               "chosen and not",            0,            6,       false, true},
        {"scrolled",      ES_AUTOHSCROLL,               longLine,                    longEnd - 10, longEnd, true,  true},
        {"multi-line",    ES_MULTILINE,                 "first line\r\nsecond line", 6,            18,      false, true},
        {"password",      ES_AUTOHSCROLL | ES_PASSWORD, "secret",                    0,            6,       false, false},
        {"right-aligned", ES_AUTOHSCROLL | ES_RIGHT,    "chosen and not",            0,            6,       false, true},
    };
    // clang-format on
    const AnsweredSelectionColors own{RGB(0x30, 0xC0, 0xF0), RGB(0x60, 0x10, 0x20)};
    const std::uint32_t systemBand = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    // Each row is drawn twice, first with no answer and then with the parent's own colours.
    for (const Row& row : rows)
        for (const std::optional<AnsweredSelectionColors> answer :
             {std::optional<AnsweredSelectionColors>{}, std::optional{own}}) {
            SCOPED_TRACE(std::string(row.name) + (answer ? ", answered" : ", unanswered"));
            AnswerSelectionWith(answer);
            // ES_NOHIDESEL keeps the band drawn after focus moves to the parent.
            const HWND edit = MakeEdit(row.style | ES_NOHIDESEL, row.text.c_str(), {10, 10, 210, 50});
            (void)SendMessageA(edit, EM_SETSEL, row.start, row.end);
            (void)SetFocus(m_main); // no caret among the pixels counted
            if (row.scrolled) {
                ASSERT_LT(GET_X_LPARAM(SendMessageA(edit, EM_POSFROMCHAR, 0, 0)), 0) << "the start is out of view";
            }
            std::map<std::uint32_t, int> shown = ShownColours(*m_display, edit);
            const std::uint32_t band = answer ? Rgb(answer->band) : systemBand;
            const std::uint32_t text = answer ? Rgb(answer->text) : Rgb(GetSysColor(COLOR_HIGHLIGHTTEXT));
            // A band of more than 100 pixels and some selected text in the expected colours. When
            // answered, no system highlight may show.
            EXPECT_GT(shown[band], 100);
            EXPECT_GT(shown[text], 0);
            if (answer) {
                EXPECT_EQ(shown[systemBand], 0);
            }
            // The password row selects all of "secret", so no text lies outside the selection to
            // check.
            if (row.textOutside) {
                EXPECT_GT(shown[Rgb(GetSysColor(COLOR_WINDOWTEXT))], 0);
            }
            (void)DestroyWindow(edit);
        }
}

} // namespace
