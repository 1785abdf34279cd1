// Every message a built-in control sends its parent may be answered by destroying the control.
// Each row makes one control, drives it the way a user or a caller would until it sends one
// message, and has the parent destroy the control right there; the control must then leave its
// freed state alone (AddressSanitizer reports it otherwise) and the window must be gone.

#include "platform/winapi/controls/ComboBox.h"
#include "platform/winapi/controls/CommCtrl.h"
#include "platform/winapi/controls/DateTimePick.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/controls/Header.h"
#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/controls/ListView.h"
#include "platform/winapi/controls/MonthCal.h"
#include "platform/winapi/controls/ProgressBar.h"
#include "platform/winapi/controls/RichEdit.h"
#include "platform/winapi/controls/StatusBar.h"
#include "platform/winapi/controls/TabControl.h"
#include "platform/winapi/controls/Tooltips.h"
#include "platform/winapi/controls/TrackBar.h"
#include "platform/winapi/controls/UpDown.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/ScrollBarControl.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The id given to every control made through MakeChild; SenderOf matches WM_MEASUREITEM against
// it, and the up-down's buddy takes CONTROL_ID + 1 so that its own measure or draw traffic can
// never be mistaken for the control's.
constexpr int CONTROL_ID = 7;
// A row that fires on every code the message carries (WM_CTLCOLOR*, WM_DRAWITEM...).
constexpr UINT ANY_CODE = 0xFFFFFFFF;

// What the parent waits for, and what it saw.
struct Trap {
    // While this is null the trap is closed: ParentProc skips the whole match, which is how
    // Unarmed lets lead-up steps run without destroying anything.
    HWND control = nullptr;
    // Compared directly with the message ParentProc receives, so a row only ever fires on one
    // message kind.
    UINT message = 0;
    // Compared with Sender::code unless it is ANY_CODE, e.g. BN_CLICKED for a WM_COMMAND row or
    // SB_ENDSCROLL for a WM_HSCROLL row.
    UINT code = ANY_CODE;
    // Set once, when the parent destroys the control; ParentProc refuses to match again
    // afterwards, so a second matching message cannot call DestroyWindow on a handle that is
    // already gone.
    bool sprung = false;
};
// Global because ParentProc is a plain window procedure with no per-test context; SetUp, the test
// body and TearDown each reset or arm it.
Trap g_trap;

// The window that sent `message`, and the code it carries, as the parent reads them.
struct Sender {
    // Null when the message names no sender, which FromTrapped always rejects.
    HWND window = nullptr;
    // Left as ANY_CODE for messages that carry no code; the rows for those also use ANY_CODE, so
    // the code test in ParentProc passes on the first half of its condition.
    UINT code = ANY_CODE;
};

// Decodes each message kind's own packing of sender and code, so ParentProc can test every row
// with a single comparison; any message not listed yields an empty Sender and never springs the
// trap.
Sender SenderOf(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: {
        // Every WM_NOTIFY structure begins with an NMHDR, so this read is valid whatever the
        // control's larger structure is.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        return {header->hwndFrom, header->code};
    }
    case WM_COMMAND:
        // A WM_COMMAND from a control packs its notification (BN_CLICKED, EN_CHANGE,
        // CBN_SELENDOK...) in the high word and its handle in lParam.
        return {reinterpret_cast<HWND>(lParam), HIWORD(wParam)};
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Scroll messages carry the request (SB_LINEDOWN, TB_PAGEDOWN, SB_ENDSCROLL...) in the low
        // word, which is what the scroll, track-bar and up-down rows name as their code.
        return {reinterpret_cast<HWND>(lParam), LOWORD(wParam)};
    case WM_DRAWITEM:
        // Only the handle is read; draw rows use ANY_CODE, so the action and state fields of the
        // structure play no part.
        return {reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem};
    // Any other id maps to a null sender and is ignored.
    case WM_MEASUREITEM:
        // Sent while the control is being made, before the parent knows its handle.
        return {reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID == CONTROL_ID ? g_trap.control : nullptr};
    // For creation and destruction events the low word is WM_CREATE or WM_DESTROY and lParam is
    // the child's handle.
    case WM_PARENTNOTIFY:
        return {reinterpret_cast<HWND>(lParam), LOWORD(wParam)};
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSELECTION:
        // Every colour request carries the asking control's handle in lParam and has no code.
        return {reinterpret_cast<HWND>(lParam)};
    default:
        // Messages with no sender decoding are never matched.
        return {};
    }
}

// The control itself or one of its parts (a combo box's edit and drop-down list report through it).
bool FromTrapped(HWND sender)
{
    // Reached for unlisted messages and for measure requests carrying another id.
    if (sender == nullptr)
        return false;
    // IsChild admits windows the control has made as its own children, so their reports count as
    // the control's.
    if (sender == g_trap.control || IsChild(g_trap.control, sender))
        return true;
    // A combo box's drop-down list need not be a child of the combo, so its parts are asked for by
    // name; the size field must be set before the call.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    // For controls that are not combo boxes the call is expected to fail, and the sender is then
    // not counted.
    return GetComboBoxInfo(g_trap.control, &parts) && (sender == parts.hwndList || sender == parts.hwndItem);
}

// Runs `step` with the trap open, for the steps that only lead up to the message a row is about.
template <class Step>
void Unarmed(Step step)
{
    // The whole trap is copied so that message, code and sprung all come back unchanged after the
    // step.
    const Trap armed = g_trap;
    // Nulling the control closes the trap: messages sent along the way, such as the CBN_DROPDOWN
    // that comes before a row's CBN_CLOSEUP, pass to the default handling instead of destroying
    // the control too early.
    g_trap.control = nullptr;
    step();
    // Re-arms with the same control, so the row's next step is the only one that can spring it.
    g_trap = armed;
}

// Integer midpoint, e.g. {0, 0, 17, 20} gives (8, 10).
POINT Center(RECT rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Whether the parent destroys each child as it hears of its creation.
bool g_destroyNewChildren = false;

// Checks run in a fixed order: destruction on creation first, then the trap, then the tooltip text
// answer, then default handling.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only DestroyOnCreation raises the flag; the low word WM_CREATE marks the creation event, and
    // lParam then holds the new child's handle.
    if (g_destroyNewChildren && message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE) {
        (void)DestroyWindow(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    // All three guards are needed: a closed trap, a trap already sprung, or a different message
    // kind must fall through.
    if (!g_trap.sprung && g_trap.control != nullptr && message == g_trap.message) {
        const Sender sender = SenderOf(message, wParam, lParam);
        // A match needs both a sender belonging to the control and, unless the row takes any code,
        // the exact code.
        if (FromTrapped(sender.window) && (g_trap.code == ANY_CODE || sender.code == g_trap.code)) {
            g_trap.sprung = true;
            (void)DestroyWindow(g_trap.control);
            // The message is answered here and not passed to DefWindowProcA, since the control
            // that sent it no longer exists.
            return 0;
        }
    }
    // A tip whose text the tool's window gives has some to show.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
        // The code checked above makes this cast valid; snprintf is bounded by the fixed szText
        // buffer, so the reply cannot overrun it.
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        (void)snprintf(info->szText, sizeof info->szText, "Tip");
        return 0;
    }
    // Anything the trap and the tip text do not take goes to default handling.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// What a row's steps may use: the injected mouse, plus the keyboard, the clock and painting, as the rows drive a control.
class Driver : public MouseInput {
public:
    // Holds references only; the display and clock belong to the fixture and outlive every Driver,
    // which is made afresh inside each test.
    Driver(HeadlessDisplay& display, FakeClock& clock) : MouseInput(display), m_display(display), m_clock(clock) {}

    // Two clicks at one point with no Wait between them, which the double-click rows rely on being
    // read as one double click.
    void DoubleClick(HWND control, POINT client) const
    {
        Click(control, client);
        Click(control, client);
    }
    // Focus comes first so the key lands on the control; the pump before the key finishes its
    // focus traffic, and the pump after delivers the key's effects before the row's drive step
    // returns.
    void Key(HWND control, unsigned virtualKey, std::string text = {})
    {
        (void)SetFocus(control);
        PumpMessages();
        // The key is injected at the display level for the control's top-level window, and the
        // focus set above routes it on to the control.
        m_display.InjectKeyPress(TopLevelId(control), virtualKey, std::move(text));
        PumpMessages();
    }
    // Same order as Key: focus, pump, inject, pump, with text in place of a key press.
    void Type(HWND control, const std::string& text)
    {
        (void)SetFocus(control);
        PumpMessages();
        m_display.InjectText(TopLevelId(control), text);
        PumpMessages();
    }
    // Moving the fake clock forward and then pumping is what lets delayed behaviour (auto-repeat,
    // tooltip delays) run inside a test; the repeat rows use 600 ms and the auto-pop row 60000 ms.
    void Wait(std::uint64_t ms)
    {
        m_clock.Advance(ms);
        PumpMessages();
    }
    // Paints the control now (its owner-drawn parts and colours ask the parent while it paints).
    static void Paint(HWND control)
    {
        (void)InvalidateRect(control, nullptr, TRUE);
        (void)UpdateWindow(control);
        // Pumping afterwards delivers whatever the paint posted, so all of its consequences happen
        // inside the row's drive step.
        PumpMessages();
    }

private:
    // Receives the injected keys and text.
    HeadlessDisplay& m_display;
    // Advanced only through Wait.
    FakeClock& m_clock;
};

// One test case: which control to make, which message and code the parent waits for, and how to
// bring that message about.
struct Row {
    // Also the gtest name suffix, so each must be unique and usable as a test name.
    const char* name;
    // Passed to MakeChild; tooltip rows make theirs through make instead.
    const char* className;
    DWORD style;
    // The message kind ParentProc must see; the DestroyOnCreation rows leave it 0 because they are
    // never driven.
    UINT message;
    // Either ANY_CODE or the code SenderOf extracts for this message kind.
    UINT code;
    // Fills the control before the trap is set (items, ranges, buddies); may be null.
    void (*prepare)(HWND control);
    // What the user or caller does to make the control send the message.
    void (*drive)(Driver& driver, HWND control);
    // Makes the control when it is no plain child of the parent (a tooltip); may be null.
    HWND (*make)(HWND parent) = nullptr;
};

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Each tab is inserted at the current count, 0, 1 and then 2, so the tabs keep the order One, Two,
// Three.
void AddTabs(HWND tabs)
{
    for (const char* text : {"One", "Two", "Three"}) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text);
        (void)SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)),
                           reinterpret_cast<LPARAM>(&item));
    }
}
// Takes item 1 rather than item 0, so a click there chooses a different tab from the first.
POINT SecondTab(HWND tabs)
{
    RECT rect{};
    (void)SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    // Same midpoint as Center; the rectangle is in the tab control's client coordinates, which the
    // click helpers take.
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A range of 0..100 with the position at 50 leaves room for a step either way, so up and down
// steps both change the value.
void SetUpDownRange(HWND upDown)
{
    (void)SendMessageA(upDown, UDM_SETRANGE32, 0, 100);
    (void)SendMessageA(upDown, UDM_SETPOS32, 0, 50);
}

// A sibling edit before the up-down, which drives it with the arrow keys.
void GiveUpDownABuddy(HWND upDown)
{
    // The buddy edit sits at x 320, clear of the 20..300 box the control gets, and takes its own
    // id.
    SetUpDownRange(upDown);
    const HWND buddy = MakeChild(GetParent(upDown), WC_EDITA, "50", 0, {320, 20, 380, 40}, CONTROL_ID + 1);
    (void)SendMessageA(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
}

void BuddyArrowKey(Driver& driver, HWND upDown)
{
    // Reads back the buddy set in GiveUpDownABuddy and sends the arrow key to that edit rather
    // than to the up-down itself.
    driver.Key(reinterpret_cast<HWND>(SendMessageA(upDown, UDM_GETBUDDY, 0, 0)), VK_UP);
}

// Three items, so index 1 exists for LB_INSERTSTRING, and a click 20 pixels down lands on an item
// other than the first.
void AddListStrings(HWND list)
{
    for (const char* text : {"One", "Two", "Three"})
        (void)SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Adds an item whose measuring destroys the list: the answer says that nothing was added.
void ExpectNothingAdded(HWND list, UINT message, WPARAM index)
{
    // The parent destroys the list while it measures the new item, so the add must fail; CB_ERR
    // and LB_ERR are both -1, so the same check serves the combo row.
    EXPECT_EQ(SendMessageA(list, message, index, reinterpret_cast<LPARAM>("Four")), LB_ERR);
}

void AddComboStrings(HWND combo)
{
    // Selecting item 0 first means that a down key, or picking a lower item, really changes the
    // selection.
    for (const char* text : {"One", "Two", "Three"})
        (void)SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    (void)SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

// The size must be set before GetComboBoxInfo; if the call fails, the zero-filled parts come back,
// with null handles and empty rectangles.
COMBOBOXINFO ComboParts(HWND combo)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    (void)GetComboBoxInfo(combo, &parts);
    return parts;
}

// Opens the list with the trap closed, so messages sent while it opens cannot spring a row waiting
// for a later one.
void DropCombo(Driver& driver, HWND combo)
{
    Unarmed([&] { driver.Click(combo, Center(ComboParts(combo).rcButton)); });
}

// The pump delivers the focus change and the notifications it causes before returning.
void Focus(HWND control)
{
    (void)SetFocus(control);
    PumpMessages();
}

// Taking focus happens unarmed, so its set-focus report is ignored; focusing the parent then makes
// the control lose focus, which sends the kill-focus report the row waits for.
void FocusElsewhere(Driver&, HWND control)
{
    Unarmed([&] { Focus(control); });
    Focus(GetParent(control));
}

// The position is 50 of 0..100, so a line-down step has room to move.
void SetScrollRange(HWND bar)
{
    (void)SendMessageA(bar, SBM_SETRANGE, 0, 100);
    (void)SendMessageA(bar, SBM_SETPOS, 50, TRUE);
}

// TRUE asks for a redraw; the range 0..100 with position 50 leaves room for line, page and drag
// moves to the right.
void SetTrackRange(HWND bar)
{
    (void)SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    (void)SendMessageA(bar, TBM_SETPOS, TRUE, 50);
}

// The thumb's midpoint in the track bar's client coordinates.
POINT Thumb(HWND bar)
{
    RECT rect{};
    (void)SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return Center(rect);
}

// A point on the channel well right of the thumb, where a click pages.
POINT PastThumb(HWND bar) { return {250, Thumb(bar).y}; }

// Drags 60 pixels right along the thumb's row; the thumb is read three times before the drag
// starts, so all three reads agree.
void DragThumb(Driver& driver, HWND bar) { driver.Drag(bar, Thumb(bar), {Thumb(bar).x + 60, Thumb(bar).y}); }

// Each item is 100 wide, so the first spans 0..100 and the divider lies at x 100, where DIVIDER
// points.
void AddHeaderItems(HWND header, int format)
{
    for (const char* text : {"Name", "Size"}) {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.cxy = 100;
        item.fmt = format;
        item.pszText = const_cast<char*>(text);
        (void)SendMessageA(header, HDM_INSERTITEMA, 2, reinterpret_cast<LPARAM>(&item));
    }
}
// Plain string items, for the click and drag rows.
void AddHeaderButtons(HWND header) { AddHeaderItems(header, HDF_STRING); }
// Owner-drawn items make the header ask the parent to draw them when it paints.
void AddOwnerDrawnHeader(HWND header) { AddHeaderItems(header, HDF_OWNERDRAW); }

// The divider between the two items, and a point inside the first.
constexpr POINT DIVIDER{100, 5};
// Half way across the first 100-pixel item.
constexpr POINT FIRST_ITEM{50, 5};

// One 120-wide column and three items, each inserted at index i, so row 1 exists for clicks and
// deletes.
void FillListView(HWND view)
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 120;
    column.pszText = const_cast<char*>("Name");
    (void)SendMessageA(view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 3; ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<char*>("Item");
        (void)SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// LVM_GETITEMRECT takes the wanted portion in rect.left on input, so LVIR_BOUNDS must be stored
// there before the call.
POINT SecondRow(HWND view)
{
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    (void)SendMessageA(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    // Ten pixels into the row, inside the first column, at the row's vertical middle.
    return {rect.left + 10, (rect.top + rect.bottom) / 2};
}

// Inserting at index 0 from the caller's side makes the view send LVN_INSERTITEM with no user
// input.
void InsertListViewItem(Driver&, HWND view)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    item.pszText = const_cast<char*>("New");
    (void)SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

// Clicks at (30, 5) on the list view's own header, inside the 120-wide first column title.
void ClickColumnTitle(Driver& driver, HWND view)
{
    driver.Click(reinterpret_cast<HWND>(SendMessageA(view, LVM_GETHEADER, 0, 0)), {30, 5});
}

// A day of the calendar other than the selected one, where a click changes the selection.
POINT OtherDay(HWND calendar)
{
    // Read first so that cells showing the day already selected can be skipped.
    SYSTEMTIME selected{};
    (void)SendMessageA(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
    // Probes every third pixel across the 280 by 180 client area, which is the size of the 20..300
    // by 20..200 box the control gets.
    for (int y = 0; y < 180; y += 3)
        for (int x = 0; x < 280; x += 3) {
            MCHITTESTINFO hit{};
            hit.cbSize = sizeof hit;
            hit.pt = {x, y};
            (void)SendMessageA(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            // Only the day number is compared, so a cell from a neighbouring month with the same
            // day is skipped as well.
            if (hit.uHit == MCHT_CALENDARDATE && hit.st.wDay != selected.wDay)
                return hit.pt;
        }
    // If no other day is found the point is (0, 0), and the row would then find no selection
    // change.
    return {};
}

// Tooltips are not plain children, so this row makes its own; passing the parent as owner is what
// lets GetWindow(GW_OWNER) later return the parent.
HWND MakeTooltip(HWND parent)
{
    return CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
}

// A tool is known by its window and uId together, so every call here builds the same pair (the
// owner and 1); TTM_TRACKACTIVATE and TTM_UPDATETIPTEXTA find the tool added earlier only through
// them.
TOOLINFOA ToolOf(HWND tooltip, UINT flags, LPSTR text)
{
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = flags;
    tool.hwnd = GetWindow(tooltip, GW_OWNER);
    tool.uId = 1;
    // The tool covers 0..200 in the owner's client area, so the hover move at (10, 10) falls
    // inside it.
    tool.rect = {0, 0, 200, 200};
    tool.lpszText = text;
    return tool;
}

void AddTrackingTool(HWND tooltip)
{
    // A tracking tool shows only when TTM_TRACKACTIVATE asks for it, at a position the caller
    // gives, not when the mouse rests.
    TOOLINFOA tool = ToolOf(tooltip, TTF_TRACK | TTF_ABSOLUTE, const_cast<char*>("Tip"));
    (void)SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void AddCallbackTool(HWND tooltip)
{
    // The text is asked for through TTN_GETDISPINFOA, which ParentProc answers unless the trap
    // takes it first.
    TOOLINFOA tool = ToolOf(tooltip, TTF_TRACK | TTF_ABSOLUTE, LPSTR_TEXTCALLBACKA);
    (void)SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void AddHoverTool(HWND tooltip)
{
    // Flags 0 make a plain hover tool, shown only after relayed mouse moves.
    TOOLINFOA tool = ToolOf(tooltip, 0, const_cast<char*>("Tip"));
    (void)SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void TrackTool(Driver&, HWND tooltip)
{
    // Activation needs only the tool's identity, so no text is passed.
    TOOLINFOA tool = ToolOf(tooltip, 0, nullptr);
    (void)SendMessageA(tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    // The pump delivers the show and its notifications before the row goes on.
    PumpMessages();
}

// The tool's window passes its mouse moves on, and the tip shows once the pointer rests.
void HoverTool(Driver& driver, HWND tooltip)
{
    MSG move{};
    move.hwnd = GetWindow(tooltip, GW_OWNER);
    move.message = WM_MOUSEMOVE;
    // (10, 10) lies inside the tool's 0..200 rectangle; the window is the owner, which matches the
    // tool's hwnd.
    move.lParam = MAKELPARAM(10, 10);
    (void)SendMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    // Two seconds is taken to exceed the delay before the tip shows.
    driver.Wait(2000);
}

// Several rows share a control and message but differ in drive, so each path that can send the
// message (mouse, key, caller message, timer) is tested on its own.
const Row ROWS[] = {
    {"ButtonClicked", WC_BUTTONA, BS_PUSHBUTTON, WM_COMMAND, BN_CLICKED, nullptr,
     [](Driver& d, HWND c) { d.Click(c, {10, 10}); }},
    {"ButtonDoubleClicked", WC_BUTTONA, BS_PUSHBUTTON | BS_NOTIFY, WM_COMMAND, BN_DOUBLECLICKED, nullptr,
     [](Driver& d, HWND c) { d.DoubleClick(c, {10, 10}); }},
    {"ButtonHilite", WC_BUTTONA, BS_PUSHBUTTON | BS_NOTIFY, WM_COMMAND, BN_HILITE, nullptr,
     [](Driver& d, HWND c) { d.Click(c, {10, 10}); }},
    {"ButtonUnhilite", WC_BUTTONA, BS_PUSHBUTTON | BS_NOTIFY, WM_COMMAND, BN_UNHILITE, nullptr,
     [](Driver& d, HWND c) { d.Click(c, {10, 10}); }},
    {"ButtonSetFocus", WC_BUTTONA, BS_PUSHBUTTON | BS_NOTIFY, WM_COMMAND, BN_SETFOCUS, nullptr,
     [](Driver& d, HWND c) { d.Click(c, {10, 10}); }},
    {"ButtonKillFocus", WC_BUTTONA, BS_PUSHBUTTON | BS_NOTIFY, WM_COMMAND, BN_KILLFOCUS, nullptr, FocusElsewhere},
    {"ButtonSpaceBar", WC_BUTTONA, BS_AUTOCHECKBOX, WM_COMMAND, BN_CLICKED, nullptr,
     [](Driver& d, HWND c) { d.Key(c, VK_SPACE); }},
    {"ButtonClickMessage", WC_BUTTONA, BS_AUTORADIOBUTTON, WM_COMMAND, BN_CLICKED, nullptr,
     [](Driver&, HWND c) { (void)SendMessageA(c, BM_CLICK, 0, 0); }},
    {"ButtonColorBtn", WC_BUTTONA, BS_PUSHBUTTON, WM_CTLCOLORBTN, ANY_CODE, nullptr,
     [](Driver&, HWND c) { Driver::Paint(c); }},
    {"ButtonColorStatic", WC_BUTTONA, BS_CHECKBOX, WM_CTLCOLORSTATIC, ANY_CODE, nullptr,
     [](Driver&, HWND c) { Driver::Paint(c); }},
    {"ButtonDrawItem", WC_BUTTONA, BS_OWNERDRAW, WM_DRAWITEM, ANY_CODE, nullptr,
     [](Driver&, HWND c) { Driver::Paint(c); }},

    {"EditUpdate", WC_EDITA, 0, WM_COMMAND, EN_UPDATE, nullptr, [](Driver& d, HWND c) { d.Type(c, "a"); }},
    {"EditChange", WC_EDITA, 0, WM_COMMAND, EN_CHANGE, nullptr, [](Driver& d, HWND c) { d.Type(c, "a"); }},
    {"EditMaxText", WC_EDITA, 0, WM_COMMAND, EN_MAXTEXT,
     [](HWND c) { (void)SendMessageA(c, EM_LIMITTEXT, 1, 0); }, [](Driver& d, HWND c) { d.Type(c, "ab"); }},
    {"EditSetFocus", WC_EDITA, 0, WM_COMMAND, EN_SETFOCUS, nullptr, [](Driver&, HWND c) { Focus(c); }},
    {"EditKillFocus", WC_EDITA, 0, WM_COMMAND, EN_KILLFOCUS, nullptr, FocusElsewhere},
    {"EditVScroll", WC_EDITA, ES_MULTILINE, WM_COMMAND, EN_VSCROLL,
     [](HWND c) { (void)SetWindowTextA(c, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14"); },
     [](Driver&, HWND c) { (void)SendMessageA(c, WM_VSCROLL, SB_LINEDOWN, 0); }},
    {"EditColorEdit", WC_EDITA, 0, WM_CTLCOLOREDIT, ANY_CODE, nullptr, [](Driver&, HWND c) { Driver::Paint(c); }},
    {"EditColorStatic", WC_EDITA, ES_READONLY, WM_CTLCOLORSTATIC, ANY_CODE, nullptr,
     [](Driver&, HWND c) { Driver::Paint(c); }},
    {"EditColorSelection", WC_EDITA, ES_NOHIDESEL, WM_CTLCOLORSELECTION, ANY_CODE,
     [](HWND c) {
         (void)SetWindowTextA(c, "chosen");
         (void)SendMessageA(c, EM_SETSEL, 0, -1);
     },
     [](Driver&, HWND c) { Driver::Paint(c); }},

    {"RichEditChange", RICHEDIT_CLASSA, 0, WM_COMMAND, EN_CHANGE,
     [](HWND c) { (void)SendMessageA(c, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_UPDATE); },
     [](Driver& d, HWND c) { d.Type(c, "a"); }},
    {"RichEditSetFocus", RICHEDIT_CLASSA, 0, WM_COMMAND, EN_SETFOCUS, nullptr, [](Driver&, HWND c) { Focus(c); }},
    {"RichEditKillFocus", RICHEDIT_CLASSA, 0, WM_COMMAND, EN_KILLFOCUS, nullptr, FocusElsewhere},

    {"ListBoxSelChange", "ListBox", LBS_NOTIFY, WM_COMMAND, LBN_SELCHANGE, AddListStrings,
     [](Driver& d, HWND c) { d.Click(c, {10, 20}); }},
    {"ListBoxKeySelChange", "ListBox", LBS_NOTIFY, WM_COMMAND, LBN_SELCHANGE, AddListStrings,
     [](Driver& d, HWND c) { d.Key(c, VK_DOWN); }},
    {"ListBoxDoubleClick", "ListBox", LBS_NOTIFY, WM_COMMAND, LBN_DBLCLK, AddListStrings,
     [](Driver& d, HWND c) { d.DoubleClick(c, {10, 5}); }},
    {"ListBoxSetFocus", "ListBox", LBS_NOTIFY, WM_COMMAND, LBN_SETFOCUS, AddListStrings,
     [](Driver&, HWND c) { Focus(c); }},
    {"ListBoxKillFocus", "ListBox", LBS_NOTIFY, WM_COMMAND, LBN_KILLFOCUS, AddListStrings, FocusElsewhere},
    {"ListBoxColor", "ListBox", 0, WM_CTLCOLORLISTBOX, ANY_CODE, AddListStrings,
     [](Driver&, HWND c) { Driver::Paint(c); }},
    {"ListBoxDrawItem", "ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, WM_DRAWITEM, ANY_CODE, AddListStrings,
     [](Driver&, HWND c) { Driver::Paint(c); }},
    {"ListBoxMeasureItem", "ListBox", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, WM_MEASUREITEM, ANY_CODE, nullptr,
     [](Driver&, HWND c) { ExpectNothingAdded(c, LB_ADDSTRING, static_cast<WPARAM>(-1)); }},
    {"ListBoxMeasureInsertedItem", "ListBox", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, WM_MEASUREITEM, ANY_CODE,
     AddListStrings, [](Driver&, HWND c) { ExpectNothingAdded(c, LB_INSERTSTRING, 1); }},

    {"ComboDropDown", "ComboBox", CBS_DROPDOWNLIST, WM_COMMAND, CBN_DROPDOWN, AddComboStrings,
     [](Driver& d, HWND c) { d.Click(c, Center(ComboParts(c).rcButton)); }},
    {"ComboCloseUp", "ComboBox", CBS_DROPDOWNLIST, WM_COMMAND, CBN_CLOSEUP, AddComboStrings,
     [](Driver& d, HWND c) {
         // Opening happens unarmed; the Escape then closes the list, which sends the close-up
         // report.
         DropCombo(d, c);
         d.Key(c, VK_ESCAPE);
     }},
    {"ComboSelEndCancel", "ComboBox", CBS_DROPDOWNLIST, WM_COMMAND, CBN_SELENDCANCEL, AddComboStrings,
     [](Driver& d, HWND c) {
         // Same steps as ComboCloseUp; here the trap waits for the cancel report that the same
         // Escape sends.
         DropCombo(d, c);
         d.Key(c, VK_ESCAPE);
     }},
    {"ComboSelEndOk", "ComboBox", CBS_DROPDOWNLIST, WM_COMMAND, CBN_SELENDOK, AddComboStrings,
     [](Driver& d, HWND c) {
         // Return accepts the highlighted item, so the combo reports the selection as accepted.
         DropCombo(d, c);
         d.Key(c, VK_RETURN);
     }},
    {"ComboListPick", "ComboBox", CBS_DROPDOWNLIST, WM_COMMAND, CBN_SELCHANGE, AddComboStrings,
     [](Driver& d, HWND c) {
         // The list must be open before its window can be clicked.
         DropCombo(d, c);
         // Twenty pixels down in the list picks an item other than the selected first one.
         d.Click(ComboParts(c).hwndList, {10, 20});
     }},
    {"ComboKeySelChange", "ComboBox", CBS_DROPDOWNLIST, WM_COMMAND, CBN_SELCHANGE, AddComboStrings,
     [](Driver& d, HWND c) { d.Key(c, VK_DOWN); }},
    {"ComboDoubleClick", "ComboBox", CBS_SIMPLE, WM_COMMAND, CBN_DBLCLK, AddComboStrings,
     [](Driver& d, HWND c) { d.DoubleClick(ComboParts(c).hwndList, {10, 5}); }},
    {"ComboSetFocus", "ComboBox", CBS_DROPDOWNLIST, WM_COMMAND, CBN_SETFOCUS, AddComboStrings,
     [](Driver&, HWND c) { Focus(c); }},
    {"ComboKillFocus", "ComboBox", CBS_DROPDOWNLIST, WM_COMMAND, CBN_KILLFOCUS, AddComboStrings, FocusElsewhere},
    {"ComboEditSetFocus", "ComboBox", CBS_DROPDOWN, WM_COMMAND, CBN_SETFOCUS, AddComboStrings,
     [](Driver&, HWND c) { Focus(c); }},
    {"ComboEditKillFocus", "ComboBox", CBS_DROPDOWN, WM_COMMAND, CBN_KILLFOCUS, AddComboStrings, FocusElsewhere},
    {"ComboEditUpdate", "ComboBox", CBS_DROPDOWN, WM_COMMAND, CBN_EDITUPDATE, AddComboStrings,
     [](Driver& d, HWND c) { d.Type(ComboParts(c).hwndItem, "a"); }},
    {"ComboEditChange", "ComboBox", CBS_DROPDOWN, WM_COMMAND, CBN_EDITCHANGE, AddComboStrings,
     [](Driver& d, HWND c) { d.Type(ComboParts(c).hwndItem, "a"); }},
    {"ComboColorEdit", "ComboBox", CBS_DROPDOWNLIST, WM_CTLCOLOREDIT, ANY_CODE, AddComboStrings,
     [](Driver&, HWND c) { Driver::Paint(c); }},
    {"ComboColorList", "ComboBox", CBS_DROPDOWNLIST, WM_CTLCOLORLISTBOX, ANY_CODE, AddComboStrings,
     [](Driver& d, HWND c) {
         // The drop-down list only paints once it is open.
         DropCombo(d, c);
         // Painting the list makes it ask the parent for its colours, and FromTrapped counts the
         // list as part of the combo.
         Driver::Paint(ComboParts(c).hwndList);
     }},
    {"ComboDrawItem", "ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, WM_DRAWITEM, ANY_CODE,
     AddComboStrings, [](Driver&, HWND c) { Driver::Paint(c); }},
    {"ComboMeasureItem", "ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, WM_MEASUREITEM,
     ANY_CODE, nullptr, [](Driver&, HWND c) { ExpectNothingAdded(c, CB_ADDSTRING, static_cast<WPARAM>(-1)); }},

    {"ScrollBarArrow", WC_SCROLLBARA, SBS_HORZ, WM_HSCROLL, SB_LINEDOWN, SetScrollRange,
     [](Driver& d, HWND c) { d.Click(c, {275, 90}); }},
    {"ScrollBarArrowEnd", WC_SCROLLBARA, SBS_HORZ, WM_HSCROLL, SB_ENDSCROLL, SetScrollRange,
     [](Driver& d, HWND c) { d.Click(c, {275, 90}); }},
    {"ScrollBarKey", WC_SCROLLBARA, SBS_VERT, WM_VSCROLL, SB_LINEDOWN, SetScrollRange,
     [](Driver& d, HWND c) { d.Key(c, VK_DOWN); }},
    {"ScrollBarKeyEnd", WC_SCROLLBARA, SBS_VERT, WM_VSCROLL, SB_ENDSCROLL, SetScrollRange,
     [](Driver& d, HWND c) { d.Key(c, VK_DOWN); }},

    {"StatusBarDrawItem", STATUSCLASSNAMEA, 0, WM_DRAWITEM, ANY_CODE,
     [](HWND c) { (void)SendMessageA(c, SB_SETTEXTA, SBT_OWNERDRAW, 0); }, [](Driver&, HWND c) { Driver::Paint(c); }},

    {"TabSelChanging", WC_TABCONTROLA, 0, WM_NOTIFY, TCN_SELCHANGING, AddTabs,
     [](Driver& d, HWND c) { d.Click(c, SecondTab(c)); }},
    {"TabSelChange", WC_TABCONTROLA, 0, WM_NOTIFY, TCN_SELCHANGE, AddTabs,
     [](Driver& d, HWND c) { d.Click(c, SecondTab(c)); }},
    {"TabKeyDown", WC_TABCONTROLA, 0, WM_NOTIFY, TCN_KEYDOWN, AddTabs, [](Driver& d, HWND c) { d.Key(c, VK_RIGHT); }},
    {"TabKeySelChanging", WC_TABCONTROLA, 0, WM_NOTIFY, TCN_SELCHANGING, AddTabs,
     [](Driver& d, HWND c) { d.Key(c, VK_RIGHT); }},
    {"TabClick", WC_TABCONTROLA, 0, WM_NOTIFY, NM_CLICK, AddTabs, [](Driver& d, HWND c) { d.Click(c, SecondTab(c)); }},
    {"TabRightClick", WC_TABCONTROLA, 0, WM_NOTIFY, NM_RCLICK, AddTabs,
     [](Driver& d, HWND c) { d.Click(c, SecondTab(c), MouseButton::Right); }},
    {"TabDrawItem", WC_TABCONTROLA, TCS_OWNERDRAWFIXED, WM_DRAWITEM, ANY_CODE, AddTabs,
     [](Driver&, HWND c) { Driver::Paint(c); }},

    {"TrackBarLineDown", TRACKBAR_CLASSA, 0, WM_HSCROLL, TB_LINEDOWN, SetTrackRange,
     [](Driver& d, HWND c) { d.Key(c, VK_RIGHT); }},
    {"TrackBarKeyEndTrack", TRACKBAR_CLASSA, 0, WM_HSCROLL, TB_ENDTRACK, SetTrackRange,
     [](Driver& d, HWND c) { d.Key(c, VK_RIGHT); }},
    {"TrackBarBottom", TRACKBAR_CLASSA, 0, WM_HSCROLL, TB_BOTTOM, SetTrackRange,
     [](Driver& d, HWND c) { d.Key(c, VK_END); }},
    {"TrackBarPageDown", TRACKBAR_CLASSA, 0, WM_HSCROLL, TB_PAGEDOWN, SetTrackRange,
     [](Driver& d, HWND c) { d.Click(c, PastThumb(c)); }},
    {"TrackBarPageRepeat", TRACKBAR_CLASSA, 0, WM_HSCROLL, TB_PAGEDOWN, SetTrackRange,
     [](Driver& d, HWND c) {
         // The first page step happens with the trap closed; only a repeated step, sent after the
         // wait, can spring it.
         Unarmed([&] { d.Press(c, PastThumb(c), true); });
         // 600 ms on the fake clock is taken to be enough for the repeat timer to fire at least
         // once.
         d.Wait(600);
     }},
    {"TrackBarThumbTrack", TRACKBAR_CLASSA, 0, WM_HSCROLL, TB_THUMBTRACK, SetTrackRange, DragThumb},
    {"TrackBarThumbPosition", TRACKBAR_CLASSA, 0, WM_HSCROLL, TB_THUMBPOSITION, SetTrackRange, DragThumb},
    {"TrackBarDragEndTrack", TRACKBAR_CLASSA, 0, WM_HSCROLL, TB_ENDTRACK, SetTrackRange, DragThumb},
    {"TrackBarVertical", TRACKBAR_CLASSA, TBS_VERT, WM_VSCROLL, TB_LINEDOWN, SetTrackRange,
     [](Driver& d, HWND c) { d.Key(c, VK_DOWN); }},
    {"TrackBarCustomDraw", TRACKBAR_CLASSA, 0, WM_NOTIFY, NM_CUSTOMDRAW, SetTrackRange,
     [](Driver&, HWND c) { Driver::Paint(c); }},

    {"UpDownDeltaPos", UPDOWN_CLASSA, 0, WM_NOTIFY, UDN_DELTAPOS, SetUpDownRange,
     [](Driver& d, HWND c) { d.Click(c, {8, 3}); }},
    {"UpDownThumbPosition", UPDOWN_CLASSA, 0, WM_VSCROLL, SB_THUMBPOSITION, SetUpDownRange,
     [](Driver& d, HWND c) { d.Click(c, {8, 3}); }},
    {"UpDownEndScroll", UPDOWN_CLASSA, 0, WM_VSCROLL, SB_ENDSCROLL, SetUpDownRange,
     [](Driver& d, HWND c) { d.Click(c, {8, 3}); }},
    {"UpDownRepeat", UPDOWN_CLASSA, 0, WM_NOTIFY, UDN_DELTAPOS, SetUpDownRange,
     [](Driver& d, HWND c) {
         // The press steps once and starts the repeat; the trap waits for the timer's step.
         Unarmed([&] { d.Press(c, {8, 3}, true); });
         // The timer's step must come within these 600 ms for the trap to spring.
         d.Wait(600);
     }},
    {"UpDownArrowKey", UPDOWN_CLASSA, UDS_ARROWKEYS, WM_NOTIFY, UDN_DELTAPOS, SetUpDownRange,
     [](Driver& d, HWND c) { d.Key(c, VK_UP); }},
    {"UpDownBuddyArrowKey", UPDOWN_CLASSA, UDS_ARROWKEYS | UDS_SETBUDDYINT, WM_NOTIFY, UDN_DELTAPOS, GiveUpDownABuddy,
     BuddyArrowKey},
    {"UpDownHorizontal", UPDOWN_CLASSA, UDS_HORZ, WM_HSCROLL, SB_THUMBPOSITION, SetUpDownRange,
     [](Driver& d, HWND c) { d.Click(c, {270, 8}); }},

    {"HeaderItemClick", WC_HEADERA, HDS_BUTTONS, WM_NOTIFY, HDN_ITEMCLICK, AddHeaderButtons,
     [](Driver& d, HWND c) { d.Click(c, FIRST_ITEM); }},
    {"HeaderItemDoubleClick", WC_HEADERA, HDS_BUTTONS, WM_NOTIFY, HDN_ITEMDBLCLICK, AddHeaderButtons,
     [](Driver& d, HWND c) { d.DoubleClick(c, FIRST_ITEM); }},
    {"HeaderDividerDoubleClick", WC_HEADERA, HDS_BUTTONS, WM_NOTIFY, HDN_DIVIDERDBLCLICK, AddHeaderButtons,
     [](Driver& d, HWND c) { d.DoubleClick(c, DIVIDER); }},
    {"HeaderBeginTrack", WC_HEADERA, HDS_BUTTONS, WM_NOTIFY, HDN_BEGINTRACK, AddHeaderButtons,
     [](Driver& d, HWND c) { d.Drag(c, DIVIDER, {140, 5}); }},
    {"HeaderTrack", WC_HEADERA, HDS_BUTTONS, WM_NOTIFY, HDN_TRACK, AddHeaderButtons,
     [](Driver& d, HWND c) { d.Drag(c, DIVIDER, {140, 5}); }},
    {"HeaderFullDragChanging", WC_HEADERA, HDS_BUTTONS | HDS_FULLDRAG, WM_NOTIFY, HDN_ITEMCHANGING, AddHeaderButtons,
     [](Driver& d, HWND c) { d.Drag(c, DIVIDER, {140, 5}); }},
    {"HeaderEndTrack", WC_HEADERA, HDS_BUTTONS, WM_NOTIFY, HDN_ENDTRACK, AddHeaderButtons,
     [](Driver& d, HWND c) { d.Drag(c, DIVIDER, {140, 5}); }},
    {"HeaderItemChanging", WC_HEADERA, HDS_BUTTONS, WM_NOTIFY, HDN_ITEMCHANGING, AddHeaderButtons,
     [](Driver& d, HWND c) { d.Drag(c, DIVIDER, {140, 5}); }},
    {"HeaderItemChanged", WC_HEADERA, HDS_BUTTONS, WM_NOTIFY, HDN_ITEMCHANGED, AddHeaderButtons,
     [](Driver& d, HWND c) { d.Drag(c, DIVIDER, {140, 5}); }},
    {"HeaderSetItem", WC_HEADERA, 0, WM_NOTIFY, HDN_ITEMCHANGING, AddHeaderButtons,
     [](Driver&, HWND c) {
         // Only the width is set, to 60 from 100, so the change comes from the caller rather than
         // the mouse.
         HDITEMA item{};
         item.mask = HDI_WIDTH;
         item.cxy = 60;
         (void)SendMessageA(c, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
     }},
    {"HeaderDrawItem", WC_HEADERA, 0, WM_DRAWITEM, ANY_CODE, AddOwnerDrawnHeader,
     [](Driver&, HWND c) { Driver::Paint(c); }},

    {"ListViewItemChanging", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_ITEMCHANGING, FillListView,
     [](Driver& d, HWND c) { d.Click(c, SecondRow(c)); }},
    {"ListViewItemChanged", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_ITEMCHANGED, FillListView,
     [](Driver& d, HWND c) { d.Click(c, SecondRow(c)); }},
    {"ListViewClick", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, NM_CLICK, FillListView,
     [](Driver& d, HWND c) { d.Click(c, SecondRow(c)); }},
    {"ListViewRightClick", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, NM_RCLICK, FillListView,
     [](Driver& d, HWND c) { d.Click(c, SecondRow(c), MouseButton::Right); }},
    {"ListViewDoubleClick", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, NM_DBLCLK, FillListView,
     [](Driver& d, HWND c) { d.DoubleClick(c, SecondRow(c)); }},
    {"ListViewKeyDown", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_KEYDOWN, FillListView,
     [](Driver& d, HWND c) { d.Key(c, VK_DOWN); }},
    {"ListViewKeyItemChanged", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_ITEMCHANGED, FillListView,
     [](Driver& d, HWND c) { d.Key(c, VK_DOWN); }},
    {"ListViewSetFocus", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, NM_SETFOCUS, FillListView,
     [](Driver&, HWND c) { Focus(c); }},
    {"ListViewKillFocus", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, NM_KILLFOCUS, FillListView, FocusElsewhere},
    {"ListViewColumnClick", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_COLUMNCLICK, FillListView, ClickColumnTitle},
    {"ListViewInsertItem", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_INSERTITEM, FillListView, InsertListViewItem},
    {"ListViewDeleteItem", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_DELETEITEM, FillListView,
     [](Driver&, HWND c) { (void)SendMessageA(c, LVM_DELETEITEM, 1, 0); }},
    {"ListViewDeleteAllItems", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_DELETEALLITEMS, FillListView,
     [](Driver&, HWND c) { (void)SendMessageA(c, LVM_DELETEALLITEMS, 0, 0); }},
    {"ListViewDeleteEachItem", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, LVN_DELETEITEM, FillListView,
     [](Driver&, HWND c) { (void)SendMessageA(c, LVM_DELETEALLITEMS, 0, 0); }},
    {"ListViewCustomDraw", WC_LISTVIEWA, LVS_REPORT, WM_NOTIFY, NM_CUSTOMDRAW, FillListView,
     [](Driver&, HWND c) { Driver::Paint(c); }},

    {"MonthCalKeySelChange", MONTHCAL_CLASSA, 0, WM_NOTIFY, MCN_SELCHANGE, nullptr,
     [](Driver& d, HWND c) { d.Key(c, VK_RIGHT); }},
    {"MonthCalClickSelChange", MONTHCAL_CLASSA, 0, WM_NOTIFY, MCN_SELCHANGE, nullptr,
     [](Driver& d, HWND c) { d.Click(c, OtherDay(c)); }},
    {"MonthCalSelect", MONTHCAL_CLASSA, 0, WM_NOTIFY, MCN_SELECT, nullptr,
     [](Driver& d, HWND c) { d.Click(c, OtherDay(c)); }},

    {"DateTimeKeyChange", DATETIMEPICK_CLASSA, 0, WM_NOTIFY, DTN_DATETIMECHANGE, nullptr,
     [](Driver& d, HWND c) { d.Key(c, VK_UP); }},
    {"DateTimeTypedChange", DATETIMEPICK_CLASSA, 0, WM_NOTIFY, DTN_DATETIMECHANGE, nullptr,
     [](Driver& d, HWND c) { d.Type(c, "1"); }},
    {"DateTimeUpDownChange", DATETIMEPICK_CLASSA, DTS_UPDOWN, WM_NOTIFY, DTN_DATETIMECHANGE, nullptr,
     [](Driver& d, HWND c) {
         // Client coordinates give the control's right edge, where the up-down arrows sit.
         RECT client{};
         (void)GetClientRect(c, &client);
         // Four pixels in from the right and two down, which is on the upper arrow.
         d.Click(c, {client.right - 4, 2});
     }},
    {"DateTimeDropDown", DATETIMEPICK_CLASSA, 0, WM_NOTIFY, DTN_DROPDOWN, nullptr,
     [](Driver& d, HWND c) { d.Key(c, VK_F4); }},
    {"DateTimeCloseUp", DATETIMEPICK_CLASSA, 0, WM_NOTIFY, DTN_CLOSEUP, nullptr,
     [](Driver& d, HWND c) {
         // F4 opens the calendar unarmed, so the drop-down report passes; Escape then closes it.
         Unarmed([&] { d.Key(c, VK_F4); });
         // Closing with Escape is what sends the close-up report the trap waits for.
         d.Key(c, VK_ESCAPE);
     }},
    {"DateTimeKillFocusCloseUp", DATETIMEPICK_CLASSA, 0, WM_NOTIFY, DTN_CLOSEUP, nullptr,
     [](Driver& d, HWND c) {
         // The calendar is opened unarmed, as in DateTimeCloseUp.
         Unarmed([&] { d.Key(c, VK_F4); });
         // Moving focus to the parent closes the open calendar without any key.
         Focus(GetParent(c));
     }},
    {"DateTimeCalendarChoice", DATETIMEPICK_CLASSA, 0, WM_NOTIFY, DTN_DATETIMECHANGE, nullptr,
     [](Driver& d, HWND c) {
         // Opening and moving the highlight a day both run unarmed, so any change reported while
         // browsing cannot spring the trap.
         Unarmed([&] {
             d.Key(c, VK_F4);
             d.Key(c, VK_RIGHT);
         });
         // Return chooses the highlighted day, and the change that choice sends is the one
         // trapped.
         d.Key(c, VK_RETURN);
     }},

    {"TooltipShow", TOOLTIPS_CLASSA, 0, WM_NOTIFY, TTN_SHOW, AddTrackingTool, TrackTool, MakeTooltip},
    {"TooltipPop", TOOLTIPS_CLASSA, 0, WM_NOTIFY, TTN_POP, AddTrackingTool,
     [](Driver& d, HWND c) {
         // The tip must be showing before TTM_POP can hide it; showing it unarmed lets TTN_SHOW
         // pass.
         Unarmed([&] { TrackTool(d, c); });
         (void)SendMessageA(c, TTM_POP, 0, 0);
     },
     MakeTooltip},
    {"TooltipGetDispInfo", TOOLTIPS_CLASSA, 0, WM_NOTIFY, TTN_GETDISPINFOA, AddCallbackTool, TrackTool, MakeTooltip},
    {"TooltipUpdateTextGetDispInfo", TOOLTIPS_CLASSA, 0, WM_NOTIFY, TTN_GETDISPINFOA, AddCallbackTool,
     [](Driver& d, HWND c) {
         // Showing runs unarmed, so the text request made while the tip appears is answered by
         // ParentProc.
         Unarmed([&] { TrackTool(d, c); });
         // Setting the text back to the callback marker makes the showing tip ask the parent for
         // its text again, and this second request is the one trapped.
         TOOLINFOA tool = ToolOf(c, 0, LPSTR_TEXTCALLBACKA);
         (void)SendMessageA(c, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
     },
     MakeTooltip},
    {"TooltipHoverShow", TOOLTIPS_CLASSA, 0, WM_NOTIFY, TTN_SHOW, AddHoverTool, HoverTool, MakeTooltip},
    {"TooltipAutoPop", TOOLTIPS_CLASSA, 0, WM_NOTIFY, TTN_POP, AddHoverTool,
     [](Driver& d, HWND c) {
         // The tip is brought up unarmed so that its show report passes.
         Unarmed([&] { HoverTool(d, c); });
         // 60 seconds is taken to exceed the time a tip stays up, so the tip hides itself and
         // sends TTN_POP.
         d.Wait(60000);
     },
     MakeTooltip},
};

// Each test gets a fresh clock, parent and trap, so no row's state can leak into the next.
class DestroyInNotification : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        // Every window made afterwards lives on the headless display that the Driver injects input
        // into.
        m_display = &SelectHeadlessDisplay();
        m_clock = std::make_unique<FakeClock>();
        // Called before any common control is made, since most rows use those classes.
        InitCommonControls();
        // ParentProc is the parent's procedure, which is the only place the trap is sprung; the
        // parent is visible so painting and input reach its children.
        m_parent = MakeHostWindow("DestroyInNotificationParent", ParentProc, COLOR_BTNFACE,
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, {40, 40, 480, 400}, "Parent");
        // Clears whatever an earlier test left behind before the row is made.
        g_trap = Trap{};
    }
    void TearDown() override
    {
        // Cleared before the parent is destroyed, so messages sent during teardown cannot match a
        // stale trap.
        g_trap = Trap{};
        // Reset so the next test's controls are not destroyed as they are made.
        g_destroyNewChildren = false;
        (void)ReleaseCapture();
        (void)DestroyWindow(m_parent);
        // Handles any messages the destruction left queued, before the next test starts.
        PumpMessages();
    }

    HeadlessDisplay* m_display = nullptr;
    // Owned here so it outlives the Driver that holds a reference to it.
    std::unique_ptr<FakeClock> m_clock;
    HWND m_parent = nullptr;
};

TEST_P(DestroyInNotification, TheControlLeavesItsStateAloneOnceTheParentDestroysIt)
{
    const Row& row = GetParam();
    // Every plain control gets the same box and CONTROL_ID, which OtherDay's scan size and the
    // measure check depend on.
    const HWND control = row.make ? row.make(m_parent)
                                  : MakeChild(m_parent, row.className, "", row.style, {20, 20, 300, 200}, CONTROL_ID);
    ASSERT_NE(control, nullptr);
    // Prepare runs before the trap is armed, so the messages it causes, such as measuring the
    // three items added, cannot spring it.
    if (row.prepare)
        row.prepare(control);
    // Settles the messages the creation and preparation posted while the trap is still empty.
    PumpMessages();
    // Armed only now, with the handle known, which is also what lets SenderOf map WM_MEASUREITEM
    // to this control.
    g_trap = Trap{control, row.message, row.code, false};
    Driver driver(*m_display, *m_clock);
    // The drive runs on to its end even after the control is destroyed, so later steps still call
    // it with a dead handle.
    row.drive(driver, control);
    // Fails a row whose drive never produced the message, which would otherwise pass without
    // testing anything.
    EXPECT_TRUE(g_trap.sprung) << "the control never sent the message";
    // The window must really be gone once the parent has destroyed it.
    EXPECT_FALSE(IsWindow(control));
}

INSTANTIATE_TEST_SUITE_P(EveryControl, DestroyInNotification, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A parent hears of a new child (WM_PARENTNOTIFY) before CreateWindowEx returns, and may destroy it
// there: the control is destroyed before it has handled a single message of its own.
class DestroyOnCreation : public DestroyInNotification {};

// Rows from CLASSES leave prepare and drive null, so this test only makes the control and never
// touches it afterwards.
TEST_P(DestroyOnCreation, TheControlIsGoneWhenCreateWindowReturns)
{
    const Row& row = GetParam();
    // From here ParentProc destroys each child on its creation report, inside MakeChild or make.
    g_destroyNewChildren = true;
    // The returned handle is only ever passed to IsWindow afterwards.
    const HWND control = row.make ? row.make(m_parent)
                                  : MakeChild(m_parent, row.className, "", row.style, {20, 20, 300, 200}, CONTROL_ID);
    // Delivers anything queued by the creation so any late work by the destroyed control runs
    // before the check.
    PumpMessages();
    // The control must not survive its own creation once the parent has destroyed it.
    EXPECT_FALSE(IsWindow(control));
}

// One row per control class (the progress bar sends its parent nothing else).
const Row CLASSES[] = {
    {"Button", WC_BUTTONA, BS_PUSHBUTTON, 0, 0, nullptr, nullptr},
    {"Edit", WC_EDITA, 0, 0, 0, nullptr, nullptr},
    {"RichEdit", RICHEDIT_CLASSA, 0, 0, 0, nullptr, nullptr},
    {"ListBox", "ListBox", LBS_NOTIFY, 0, 0, nullptr, nullptr},
    {"ComboBox", "ComboBox", CBS_DROPDOWN, 0, 0, nullptr, nullptr},
    {"ScrollBar", WC_SCROLLBARA, SBS_HORZ, 0, 0, nullptr, nullptr},
    {"StatusBar", STATUSCLASSNAMEA, 0, 0, 0, nullptr, nullptr},
    {"Tab", WC_TABCONTROLA, 0, 0, 0, nullptr, nullptr},
    {"TrackBar", TRACKBAR_CLASSA, 0, 0, 0, nullptr, nullptr},
    {"ProgressBar", PROGRESS_CLASSA, 0, 0, 0, nullptr, nullptr},
    {"UpDown", UPDOWN_CLASSA, UDS_AUTOBUDDY | UDS_SETBUDDYINT, 0, 0, nullptr, nullptr},
    {"Header", WC_HEADERA, 0, 0, 0, nullptr, nullptr},
    {"ListView", WC_LISTVIEWA, LVS_REPORT, 0, 0, nullptr, nullptr},
    {"MonthCal", MONTHCAL_CLASSA, 0, 0, 0, nullptr, nullptr},
    {"DateTimePick", DATETIMEPICK_CLASSA, 0, 0, 0, nullptr, nullptr},
};

// Named by row name, as in EveryControl, so each class shows up as its own test.
INSTANTIATE_TEST_SUITE_P(EveryClass, DestroyOnCreation, ::testing::ValuesIn(CLASSES),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
