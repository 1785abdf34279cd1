/*
 * Tests of the multiple-document interface: a frame window, the client window it hosts, and the
 * documents the client creates through WM_MDICREATE, all drawn on the headless display. The `Mdi`
 * fixture builds the frame, its File and Window menus and the client. It also offers helpers that
 * open documents, query the active one, read the z-order and run the message loop. Two free
 * procedures reach the client through the global `g_client`, and the document procedure records
 * activation messages in `g_heard` for the activation-order test. Parameterised suites derive from
 * the fixture for key routing, menu-bar entry, tiling, cascading and minimised-bar clicks, and
 * each test drives the client with MDI messages, injected input or menu commands.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/Menus.h"
#include "platform/winapi/user/MessageNames.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/windows/HeadlessWindows.h"
#include "tests/support/windows/SelectWindowDialogAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

// Command ID given to the first document; the client numbers later documents upward from it, and
// the Window menu entries and the "More Windows..." item use the same IDs (FIRST_CHILD + 9 for the
// latter).
constexpr UINT FIRST_CHILD = 0xFF00;
// Command ID of the File menu's Open item; only its presence on the menu bar matters, since no
// test sends it.
constexpr UINT CMD_OPEN = 101;

// One activation message as a document received it, with the message name taken from `MessageName`
// so failures read as text.
struct Heard {
    HWND window;
    std::string message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled only by `DocumentProc`; cleared in `SetUp` and again by a test just before the step it
// wants to observe.
std::vector<Heard> g_heard;
// Shared with the free window procedures, which have no other way to reach the client; set in
// `SetUp` and reset in `TearDown` so no test sees a destroyed client.
HWND g_client = nullptr;

// Every frame message goes to DefFrameProcA with the client, so the client can take over menu
// commands, caption text and the maximised document's buttons.
LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(hwnd, g_client, message, wParam, lParam);
}

// Records WM_NCACTIVATE and WM_MDIACTIVATE before default handling, so the recorded order is the
// order in which the messages arrived.
LRESULT DocumentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCACTIVATE || message == WM_MDIACTIVATE)
        g_heard.push_back(Heard{hwnd, std::string(MessageName(message)), wParam, lParam});
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

// The window's outer rectangle in `parent`'s client coordinates: GetWindowRect gives screen
// coordinates and MapWindowPoints with a null source converts both corners.
RECT WindowRectIn(HWND window, HWND parent)
{
    RECT rect{};
    (void)GetWindowRect(window, &rect);
    (void)MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A 128-byte buffer, so longer titles come back cut short; the zero fill yields an empty string
// when the call fails.
std::string WindowTextOf(HWND window)
{
    char text[128] = {};
    (void)GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Client rectangle, whose left and top are 0, so `right` and `bottom` are the width and height.
RECT ClientOf(HWND window)
{
    RECT rect{};
    (void)GetClientRect(window, &rect);
    return rect;
}

// Menu item text by position, with mnemonics and tab-separated accelerator text exactly as stored.
std::string ItemText(HMENU menu, int position)
{
    char text[128] = {};
    (void)GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
    return text;
}

// A frame with a File and a Window menu, its client, and documents made through WM_MDICREATE.
class Mdi : public ::testing::Test {
protected:
    // Runs before each test; the document class and the menus must exist before the client is
    // made, because the client receives the Window menu at creation.
    void SetUp() override
    {
        // The headless display takes the injected clicks and keys and reports pixels; it is kept
        // so tests can drive it.
        m_display = &SelectHeadlessDisplay();
        g_heard.clear();
        // The client class needs registering before CreateWindowExA with WC_MDICLIENTA below.
        RegisterMDIClientClass();
        WNDCLASSA document{};
        document.lpfnWndProc = &DocumentProc;
        // A system colour index plus one stands for that colour's brush, the Win32 convention for
        // `hbrBackground`.
        document.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        document.lpszClassName = "MdiTestDocument";
        (void)RegisterClassA(&document);

        // The popup that becomes the client's Window menu; it starts with just Tile, and the
        // client appends a separator and one entry per document.
        m_windowMenu = CreatePopupMenu();
        (void)AppendMenuA(m_windowMenu, MF_STRING, 201, "&Tile");
        const HMENU file = CreatePopupMenu();
        (void)AppendMenuA(file, MF_STRING, CMD_OPEN, "&Open");
        m_menu = CreateMenu();
        (void)AppendMenuA(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        (void)AppendMenuA(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_windowMenu), "&Window");
        // The frame is visible and overlapped with a caption, so it has a system menu and a text
        // that the caption tests compare against.
        m_frame = MakeHostWindow("MdiTestFrame", &FrameProc, COLOR_BTNFACE, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 RECT{20, 20, 620, 460}, "Frame");
        // The bar holds File and Window at positions 0 and 1; maximising a document inserts items
        // around them, which the bar tests count.
        ASSERT_TRUE(SetMenu(m_frame, m_menu));
        // The client's creation data: which popup to list the documents in, and the first document
        // ID.
        CLIENTCREATESTRUCT create{m_windowMenu, FIRST_CHILD};
        const RECT client = ClientOf(m_frame);
        // The client covers the frame's whole client area and carries both scroll bar styles; its
        // ID of 1 is unused by the tests.
        g_client = CreateWindowExA(WS_EX_CLIENTEDGE, WC_MDICLIENTA, "",
                                   WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 0,
                                   client.right, client.bottom, m_frame, reinterpret_cast<HMENU>(1), nullptr, &create);
        ASSERT_TRUE(g_client);
        (void)SetActiveWindow(m_frame);
        // Lets the activation from SetActiveWindow settle, so the first document's activation is
        // the first one the documents record.
        PumpMessages();
    }

    // Destroying the frame takes the client and every document with it; the IsWindow check covers
    // tests that may have destroyed it.
    void TearDown() override
    {
        if (IsWindow(m_frame))
            (void)DestroyWindow(m_frame);
        g_client = nullptr;
    }

    // Creates a document at a position and size the client picks; the client returns the new
    // window's handle, or null on failure, and the pump delivers the activation messages before
    // returning.
    HWND Open(const char* title, DWORD style = WS_VISIBLE)
    {
        MDICREATESTRUCTA create{"MdiTestDocument", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT,     style, 0};
        const auto child =
            reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        PumpMessages();
        return child;
    }

    // WM_MDIGETACTIVE returns the active document or null, and when `maximised` is non-null it
    // also writes whether that document is maximised.
    [[nodiscard]] HWND Active(BOOL* maximised = nullptr) const
    {
        return reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximised)));
    }

    // Runs the queue as a message loop that gives the documents their keys.
    static void PumpWithDocumentKeys()
    {
        MSG msg;
        // Drains only what is already queued and returns once PeekMessageA finds nothing.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // TranslateMDISysAccel runs before TranslateMessage so Ctrl+F4, Ctrl+F6 and their like
            // become document commands; a message it consumes is neither translated nor
            // dispatched.
            if (TranslateMDISysAccel(g_client, &msg))
                continue;
            (void)TranslateMessage(&msg);
            (void)DispatchMessageA(&msg);
        }
    }

    [[nodiscard]] std::string FrameText() const
    {
        char text[128] = {};
        (void)GetWindowTextA(m_frame, text, sizeof(text));
        return text;
    }

    // Reads the client's style bits, since the client adds and removes WS_HSCROLL and WS_VSCROLL
    // itself as its documents' extent changes.
    [[nodiscard]] bool HasScrollBar(DWORD bar) const { return (GetWindowLongA(g_client, GWL_STYLE) & bar) != 0; }

    // Children of the client from top to bottom: GW_CHILD gives the topmost and GW_HWNDNEXT walks
    // down; empty when there are no documents.
    [[nodiscard]] std::vector<HWND> ZOrder() const
    {
        std::vector<HWND> order;
        for (HWND child = GetWindow(g_client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            order.push_back(child);
        return order;
    }

    HeadlessDisplay* m_display = nullptr;
    HWND m_frame = nullptr;
    HMENU m_menu = nullptr;
    HMENU m_windowMenu = nullptr;
};

// The activation order for a second document: the first document hears its loss (WM_NCACTIVATE
// with FALSE, then WM_MDIACTIVATE) before the new one hears its gain.
TEST_F(Mdi, EachNewDocumentIsActivatedAfterThePreviousOneHeardItLoseTheActivation)
{
    const HWND one = Open("One");
    ASSERT_TRUE(one);
    EXPECT_EQ(Active(), one);
    // Clearing here keeps only the messages of the second activation, which must be exactly four.
    g_heard.clear();
    const HWND two = Open("Two");
    ASSERT_TRUE(two);

    ASSERT_EQ(g_heard.size(), 4u);
    EXPECT_EQ(g_heard[0].window, one);
    EXPECT_EQ(g_heard[0].message, "WM_NCACTIVATE");
    EXPECT_EQ(g_heard[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(g_heard[1].window, one);
    EXPECT_EQ(g_heard[1].message, "WM_MDIACTIVATE");
    EXPECT_EQ(g_heard[2].window, two);
    EXPECT_EQ(g_heard[2].message, "WM_NCACTIVATE");
    EXPECT_EQ(g_heard[2].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(g_heard[3].window, two);
    EXPECT_EQ(g_heard[3].message, "WM_MDIACTIVATE");
    // Both WM_MDIACTIVATE messages carry the same pair, so either document can tell which one it
    // is from its own handle.
    for (const Heard& heard : {g_heard[1], g_heard[3]}) {
        EXPECT_EQ(heard.wParam, reinterpret_cast<WPARAM>(one)) << "wParam: the document losing the activation";
        EXPECT_EQ(heard.lParam, reinterpret_cast<LPARAM>(two)) << "lParam: the document gaining it";
    }
    EXPECT_EQ(Active(), two);
    EXPECT_EQ(GetFocus(), two);
    EXPECT_EQ(ZOrder().front(), two);
    EXPECT_EQ(GetWindowLongA(two, GWL_EXSTYLE) & WS_EX_MDICHILD, static_cast<LONG>(WS_EX_MDICHILD));

    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(ZOrder().front(), one);
    EXPECT_EQ(GetFocus(), one);
}

// WM_MDINEXT with lParam 0 sends the active document to the bottom; with a nonzero lParam the
// bottom one comes up. From three, two, one: next gives two, one, three, and previous gives three,
// two, one again.
TEST_F(Mdi, NextSendsTheActiveDocumentToTheBottomAndPreviousBringsTheBottomOneUp)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    const HWND three = Open("Three");
    ASSERT_EQ(ZOrder(), (std::vector<HWND>{three, two, one}));

    (void)SendMessageA(g_client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), two);
    EXPECT_EQ(ZOrder(), (std::vector<HWND>{two, one, three}));

    (void)SendMessageA(g_client, WM_MDINEXT, 0, 1);
    EXPECT_EQ(Active(), three);
    EXPECT_EQ(ZOrder(), (std::vector<HWND>{three, two, one}));

    (void)SendMessageA(three, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    EXPECT_EQ(Active(), two) << "the document's system menu cycles too";
}

// A document's system menu names the document keys: Ctrl+F4 closes it and Next (Ctrl+F6) goes to
// the following document; here Next is chosen from the frame's bar while the document is maximised.
TEST_F(Mdi, ADocumentsSystemMenuClosesWithCtrlF4AndItsNextActivatesTheFollowingDocument)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    (void)ShowWindow(two, SW_SHOWMAXIMIZED);
    PumpMessages();
    const HMENU document = GetSystemMenu(two, FALSE);
    // Close sits two places above the end and Next at the end, one item between them.
    const int last = GetMenuItemCount(document) - 1;
    EXPECT_EQ(ItemText(document, last - 2), "&Close\tCtrl+F4");
    EXPECT_EQ(ItemText(document, last), "Nex&t\tCtrl+F6");
    EXPECT_EQ(GetMenuItemID(document, last), SC_NEXTWINDOW);
    const HMENU frame = GetSystemMenu(m_frame, FALSE);
    EXPECT_EQ(ItemText(frame, GetMenuItemCount(frame) - 1), "&Close\tAlt+F4") << "a top-level window keeps Alt+F4";

    RECT icon{}, outer{};
    ASSERT_TRUE(GetMenuItemRect(m_frame, m_menu, 0, &icon));
    (void)GetWindowRect(m_frame, &outer);
    // The click point is the icon item's centre converted from screen coordinates to the frame
    // window's top-left corner, the origin InjectClick takes.
    m_display->InjectClick(TopLevelId(m_frame),
                           POINT{(icon.left + icon.right) / 2 - outer.left, (icon.top + icon.bottom) / 2 - outer.top});
    // 'T' is the mnemonic of "Nex&t", so the menu that opened picks Next, which activates the
    // document below.
    m_display->InjectKeyPress(TopLevelId(m_frame), 'T', "t");
    PumpMessages();
    EXPECT_EQ(Active(), one);
    // No popup-class window may be left open after the choice.
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
}

TEST_F(Mdi, AMaximisedDocumentFillsTheClientAndPutsItsButtonsOnTheFramesMenuBar)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    // Taken before maximising so the restore at the end can be checked against it.
    const RECT normal = WindowRectIn(two, g_client);
    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
    PumpMessages();

    BOOL maximised = FALSE;
    EXPECT_EQ(Active(&maximised), two);
    EXPECT_TRUE(maximised);
    RECT client = ClientOf(two);
    (void)MapWindowPoints(two, g_client, reinterpret_cast<POINT*>(&client), 2);
    const RECT area = ClientOf(g_client);
    EXPECT_TRUE(EqualRect(&client, &area)) << "the caption and frame lie outside the client";

    // Maximising adds four items to the frame's two: the document's system menu before File and
    // Window, and minimise, restore and close after them, from position 3 on.
    ASSERT_EQ(GetMenuItemCount(m_menu), 6);
    EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(two, FALSE)) << "the document's system menu comes first";
    EXPECT_EQ(GetMenuItemID(m_menu, 3), static_cast<UINT>(SC_MINIMIZE));
    EXPECT_EQ(GetMenuItemID(m_menu, 4), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(GetMenuItemID(m_menu, 5), static_cast<UINT>(SC_CLOSE));
    // The right-justify flag on the first button item puts the three buttons at the bar's right
    // end.
    EXPECT_NE(GetMenuState(m_menu, 3, MF_BYPOSITION) & MF_RIGHTJUSTIFY, 0u);

    // Another document takes the maximised state over; the buttons stay on the bar.
    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_TRUE(IsZoomed(one));
    EXPECT_FALSE(IsZoomed(two));
    EXPECT_EQ(GetMenuItemCount(m_menu), 6);
    EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(one, FALSE));

    (void)SendMessageA(g_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_FALSE(IsZoomed(one));
    EXPECT_EQ(GetMenuItemCount(m_menu), 2) << "the bar is the frame's own again";
    // The system menu was lent to the bar, and it must survive being taken off again.
    EXPECT_TRUE(IsMenu(GetSystemMenu(one, FALSE)));
    const RECT back = WindowRectIn(two, g_client);
    // `two` was restored when `one` took over, so it returns to its size and place before
    // maximising.
    EXPECT_TRUE(EqualRect(&back, &normal));
}

TEST_F(Mdi, TheFramesCaptionNamesTheMaximisedDocumentWhileThereIsOne)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    EXPECT_EQ(FrameText(), "Frame");
    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
    EXPECT_EQ(FrameText(), "Frame - [Two]");

    (void)SetWindowTextA(two, "Renamed");
    EXPECT_EQ(FrameText(), "Frame - [Renamed]");
    (void)SetWindowTextA(m_frame, "Editor");
    EXPECT_EQ(FrameText(), "Editor - [Renamed]") << "the frame's own text changes under the document's";
    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_EQ(FrameText(), "Editor - [One]") << "the maximised state passed on";

    (void)SendMessageA(g_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_EQ(FrameText(), "Editor");
    (void)SetWindowTextA(m_frame, "Frame");
    EXPECT_EQ(FrameText(), "Frame");

    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(one), 0);
    (void)SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_EQ(FrameText(), "Frame - [Renamed]") << "the next document took the maximised state over";
    (void)SendMessageA(two, WM_CLOSE, 0, 0);
    EXPECT_EQ(FrameText(), "Frame") << "the last document closed";
}

TEST_F(Mdi, TheClientScrollsDocumentsThatReachBeyondItAndHidesItsBarsOnceTheyFit)
{
    const HWND one = Open("One");
    const RECT area = ClientOf(g_client);
    // The document is placed 100 pixels before the client's right edge and is 300 wide, so it
    // reaches 200 pixels past it; it stays within the client's height.
    ASSERT_TRUE(MoveWindow(one, area.right - 100, 10, 300, 150, TRUE));
    PumpMessages();
    EXPECT_TRUE(HasScrollBar(WS_HSCROLL));
    EXPECT_FALSE(HasScrollBar(WS_VSCROLL)) << "the document fits between the top and the bottom";
    const RECT view = ClientOf(g_client); // narrower by nothing, lower by the bar
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(g_client, SB_HORZ, &info));
    EXPECT_EQ(info.nMin, 0);
    // The range runs from the leftmost document edge, here 0, to the rightmost minus one: with a
    // client `area.right` wide, area.right - 100 + 300 - 1 = area.right + 199.
    EXPECT_EQ(info.nMax, area.right + 200 - 1);
    // The page is the visible width, which the horizontal bar leaves unchanged.
    EXPECT_EQ(info.nPage, static_cast<UINT>(view.right));
    EXPECT_EQ(info.nPos, 0);

    (void)SendMessageA(g_client, WM_HSCROLL, SB_LINERIGHT, 0);
    const int line = GetSystemMetrics(SM_CXHSCROLL);
    EXPECT_EQ(WindowRectIn(one, g_client).left, area.right - 100 - line) << "the documents move, not the view";
    EXPECT_EQ(GetScrollPos(g_client, SB_HORZ), line);
    (void)SendMessageA(g_client, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(WindowRectIn(one, g_client).right, view.right);
    PumpMessages();
    EXPECT_TRUE(HasScrollBar(WS_HSCROLL)) << "the range stays while the scroll goes on";
    (void)SendMessageA(g_client, WM_HSCROLL, SB_ENDSCROLL, 0);
    PumpMessages();
    EXPECT_FALSE(HasScrollBar(WS_HSCROLL)) << "everything fits now";

    // A document above and left of the client extends the range below zero on both axes, and the
    // position stays 0 at the current view.
    ASSERT_TRUE(MoveWindow(one, -50, -40, 300, 150, TRUE));
    PumpMessages();
    EXPECT_TRUE(HasScrollBar(WS_HSCROLL));
    EXPECT_TRUE(HasScrollBar(WS_VSCROLL));
    ASSERT_TRUE(GetScrollInfo(g_client, SB_VERT, &info));
    EXPECT_EQ(info.nMin, -40) << "what lies above and left of the client is in the range too";
    EXPECT_EQ(info.nPos, 0);
    (void)SendMessageA(g_client, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(WindowRectIn(one, g_client).top, 0);

    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(one), 0);
    PumpMessages();
    EXPECT_FALSE(HasScrollBar(WS_HSCROLL)) << "a maximised document leaves nothing to scroll";
    EXPECT_FALSE(HasScrollBar(WS_VSCROLL));

    // A client made without the scroll bar styles never shows them.
    CLIENTCREATESTRUCT create{nullptr, FIRST_CHILD};
    const HWND plain = CreateWindowExA(0, WC_MDICLIENTA, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, m_frame, nullptr,
                                       nullptr, &create);
    MDICREATESTRUCTA document{"MdiTestDocument", "Out", nullptr, 250, 150, 200, 150, WS_VISIBLE, 0};
    ASSERT_TRUE(SendMessageA(plain, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&document)));
    PumpMessages();
    // The overflow must not add the styles.
    EXPECT_EQ(GetWindowLongA(plain, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}

// One key chord injected with three documents open, and which of them must be active afterwards.
struct DocumentKeyCase {
    const char* name;
    unsigned key;
    unsigned modifiers;
    int activeAfter; // index into {one, two, three}; -1: the active document was closed
};

// Runs each DocumentKeyCase on its own fresh fixture.
class MdiDocumentKeys : public Mdi, public ::testing::WithParamInterface<DocumentKeyCase> {};

TEST_P(MdiDocumentKeys, TheMessageLoopGivesTheDocumentsTheirKeys)
{
    // Opened in order, so three is active and on top, and the z-order below it is two, then one.
    const HWND documents[] = {Open("One"), Open("Two"), Open("Three")};
    ASSERT_EQ(Active(), documents[2]);
    // The chord reaches the frame's queue, and only PumpWithDocumentKeys passes it through
    // TranslateMDISysAccel.
    m_display->InjectKeyChord(TopLevelId(m_frame), GetParam().key, GetParam().modifiers);
    PumpWithDocumentKeys();
    if (GetParam().activeAfter < 0) {
        EXPECT_FALSE(IsWindow(documents[2]));
        EXPECT_EQ(Active(), documents[1]);
    } else {
        EXPECT_EQ(Active(), documents[GetParam().activeAfter]);
    }
}

// Ctrl+F6 and Ctrl+Tab move to the next document (two), the Shift forms bring up the bottom one
// (one), Ctrl+F4 closes three, and F6 alone or with Alt too leaves three active. The name lambda
// makes each case's name its test-name suffix.
INSTANTIATE_TEST_SUITE_P(Keys, MdiDocumentKeys,
                         ::testing::Values(DocumentKeyCase{"CtrlF6", VK_F6, ModControl, 1},
                                           DocumentKeyCase{"CtrlTab", VK_TAB, ModControl, 1},
                                           DocumentKeyCase{"CtrlShiftF6", VK_F6, ModControl | ModShift, 0},
                                           DocumentKeyCase{"CtrlShiftTab", VK_TAB, ModControl | ModShift, 0},
                                           DocumentKeyCase{"CtrlF4", VK_F4, ModControl, -1},
                                           DocumentKeyCase{"F6Alone", VK_F6, 0, 2},
                                           DocumentKeyCase{"CtrlAltF6", VK_F6, ModControl | ModAlt, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the frame's bar shows when Ctrl goes down with the keyboard on the bar.
struct BarAtCtrl {
    HWND frame = nullptr;
    int hot = -2;
    COLORREF iconCorner = 0;
};
// Global because the hook procedure receives no context of its own.
BarAtCtrl g_barAtCtrl;

// A WH_MSGFILTER procedure: on the first Ctrl key-down seen in a menu loop it records the bar's
// hot item and the colour of the pixel one in from the top-left corner of item 0, while the bar is
// still shown that way.
LRESULT NoteBarAtCtrl(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    // MSGF_MENU restricts this to the menu loop, and the -2 test keeps later Ctrl presses from
    // overwriting the first record.
    if (code == MSGF_MENU && msg->message == WM_KEYDOWN && msg->wParam == VK_CONTROL && g_barAtCtrl.hot == -2) {
        g_barAtCtrl.hot = winapi_user::detail::MenuBarHot(g_barAtCtrl.frame);
        RECT icon{}, frame{};
        (void)GetMenuItemRect(g_barAtCtrl.frame, GetMenu(g_barAtCtrl.frame), 0, &icon);
        (void)GetWindowRect(g_barAtCtrl.frame, &frame);
        const HDC dc = GetWindowDC(g_barAtCtrl.frame);
        // The item rectangle is in screen coordinates and the window DC has the frame window's
        // top-left corner as its origin, so the frame's corner is subtracted.
        g_barAtCtrl.iconCorner = GetPixel(dc, icon.left + 1 - frame.left, icon.top + 1 - frame.top);
        (void)ReleaseDC(g_barAtCtrl.frame, dc);
    }
    // Passes every message on unchanged, so the hook only observes.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Keys that bring the keyboard onto the bar before Ctrl+F6 is pressed.
struct BarEntryCase {
    const char* name;
    std::vector<unsigned> keys;
};

class MdiKeysOnTheBar : public Mdi, public ::testing::WithParamInterface<BarEntryCase> {};

// With a maximised document the keyboard comes onto the bar at the document's system-menu icon,
// which shows highlighted; Ctrl+F6 there is no key of the bar's: it leaves the bar and goes on to
// the next document.
TEST_P(MdiKeysOnTheBar, TheDocumentsIconShowsHighlightedAndCtrlF6LeavesTheBar)
{
    // The third document is active, and maximised below, so bar item 0 is its system-menu icon.
    const HWND documents[] = {Open("One"), Open("Two"), Open("Three")};
    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(documents[2]), 0);
    PumpMessages();
    // Resets `hot` to -2 and the colour to 0, and points the hook at this test's frame.
    g_barAtCtrl = BarAtCtrl{m_frame};
    // Installed for this thread only, since the menu loop runs on it.
    const HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, NoteBarAtCtrl, nullptr, GetCurrentThreadId());
    for (const unsigned key : GetParam().keys)
        m_display->InjectKeyPress(TopLevelId(m_frame), key);
    m_display->InjectKeyChord(TopLevelId(m_frame), VK_F6, ModControl);
    m_display->InjectKeyPress(TopLevelId(m_frame), VK_ESCAPE); // leaves the bar if Ctrl+F6 did not
    // Ctrl+F6 takes effect only through TranslateMDISysAccel, once the bar's loop has given the
    // chord back.
    PumpWithDocumentKeys();
    (void)UnhookWindowsHookEx(hook);
    // At the Ctrl press the icon item (0) was hot and drawn in the highlight colour; afterwards no
    // item is hot (-1), and the next document is active and has taken the maximised state over.
    EXPECT_EQ(g_barAtCtrl.hot, 0);
    EXPECT_EQ(g_barAtCtrl.iconCorner, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(winapi_user::detail::MenuBarHot(m_frame), -1);
    EXPECT_EQ(Active(), documents[1]);
    EXPECT_TRUE(IsZoomed(documents[1]));
}

// Entry by F10, by Alt alone, and by F10, Down to open the document's menu, then Escape back to
// the bar.
INSTANTIATE_TEST_SUITE_P(Entries, MdiKeysOnTheBar,
                         ::testing::Values(BarEntryCase{"F10", {VK_F10}}, BarEntryCase{"Alt", {VK_MENU}},
                                           BarEntryCase{"EscapeFromTheDocumentsMenu", {VK_F10, VK_DOWN, VK_ESCAPE}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mdi, MoreThanNineDocumentsAreReachedThroughTheSelectWindowDialog)
{
    std::vector<HWND> documents;
    // Ten documents: one more than the Window menu lists.
    for (int i = 0; i < 10; ++i)
        documents.push_back(Open(("Doc" + std::to_string(i)).c_str()));
    // Tile, the separator, nine document entries and "More Windows...", 1 + 1 + 9 + 1 = 12.
    ASSERT_EQ(GetMenuItemCount(m_windowMenu), 12);
    EXPECT_EQ(ItemText(m_windowMenu, 11), "&More Windows...");
    EXPECT_EQ(GetMenuItemID(m_windowMenu, 11), FIRST_CHILD + 9);
    // The active tenth document takes the ninth place, checked, and its command is that place's.
    EXPECT_EQ(ItemText(m_windowMenu, 10), "&9 Doc9");
    EXPECT_EQ(GetMenuState(m_windowMenu, 10, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(documents[8]), 0);
    // The active document takes the ninth place when it lies beyond it; once an earlier document
    // is active, place nine shows the ninth document again.
    EXPECT_EQ(ItemText(m_windowMenu, 10), "&9 Doc8") << "the ninth place is the ninth document's again";
    (void)SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 8, 0);
    EXPECT_EQ(Active(), documents[8]);
    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(documents[9]), 0);
    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(documents[1]), 0);
    (void)SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 8, 0);
    EXPECT_EQ(Active(), documents[8]) << "the ninth place names what it shows";

    // The dialog starts on the active document; the keys typed before it opens reach it.
    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(documents[0]), 0);
    m_display->InjectKeyPress(TopLevelId(m_frame), VK_END);
    m_display->InjectKeyPress(TopLevelId(m_frame), VK_UP);
    m_display->InjectKeyPress(TopLevelId(m_frame), VK_DOWN);
    m_display->InjectKeyPress(TopLevelId(m_frame), VK_RETURN);
    (void)SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 9, 0);
    EXPECT_EQ(Active(), documents[9]);
    EXPECT_EQ(FindWindowA(nullptr, "Select Window"), nullptr) << "the dialog is gone";
    EXPECT_TRUE(IsWindowEnabled(m_frame));

    // Home moves the selection, but Escape dismisses without activating it.
    m_display->InjectKeyPress(TopLevelId(m_frame), VK_HOME);
    m_display->InjectKeyPress(TopLevelId(m_frame), VK_ESCAPE);
    (void)SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 9, 0);
    EXPECT_EQ(Active(), documents[9]) << "Escape changes nothing";

    (void)SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(documents[3]), 0);
    EXPECT_EQ(GetMenuItemCount(m_windowMenu), 11) << "nine are listed without the dialog";
    EXPECT_EQ(ItemText(m_windowMenu, 10), "&9 Doc9");
}

// The first visible child of class "ScrollBar" in the dialog, or null when the list needs none.
HWND ScrollBarOf(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        (void)GetClassNameA(child, name, sizeof(name));
        if (std::string(name) == "ScrollBar" && IsWindowVisible(child))
            return child;
    }
    return nullptr;
}

// Ten titles fill the list; the eleventh brings a scroll bar, which follows the selection and
// scrolls the list without moving it.
TEST_F(Mdi, TheSelectWindowListScrollsWhenItsTitlesOutnumberItsRows)
{
    // Runs the callback given to Next inside the dialog once it is open, and reports through Ran
    // whether it did.
    SelectWindowDialogAction inDialog;
    std::vector<HWND> documents;
    for (int i = 0; i < 10; ++i)
        documents.push_back(Open(("Doc" + std::to_string(i)).c_str()));
    // Sets the look to run in the dialog, then opens the dialog with the More Windows command; the
    // call returns only after the dialog is gone.
    const auto choose = [&](const std::function<void(HWND dialog)>& look) {
        inDialog.Next(look);
        m_display->InjectKeyPress(TopLevelId(m_frame), VK_SHIFT); // a message for the dialog's loop to read
        (void)SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 9, 0);
        EXPECT_TRUE(inDialog.Ran()) << "the dialog never ran";
    };
    // Ten titles fill the list's ten rows exactly, so no bar is shown.
    choose([](HWND dialog) {
        EXPECT_EQ(ScrollBarOf(dialog), nullptr) << "ten titles fit";
        (void)PostMessageA(dialog, WM_CLOSE, 0, 0);
    });

    documents.push_back(Open("Doc10"));
    choose([&](HWND dialog) {
        (void)PostMessageA(dialog, WM_COMMAND, IDOK, 0); // read once the looks below are done
        const HWND bar = ScrollBarOf(dialog);
        ASSERT_NE(bar, nullptr);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
        EXPECT_EQ(info.nMax - info.nMin + 1, 11);
        EXPECT_EQ(info.nPage, 10u);
        EXPECT_EQ(info.nPos, 1) << "scrolled down to the active, last document";
        RECT list{};
        (void)GetWindowRect(bar, &list);
        RECT box{};
        (void)GetClientRect(dialog, &box);
        (void)MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&list), 2);
        EXPECT_LT(list.right, box.right) << "inside the dialog, at the list's edge";

        (void)SendMessageA(dialog, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
        (void)SendMessageA(dialog, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1) << "no further than the last row";
        (void)SendMessageA(dialog, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
        (void)SendMessageA(dialog, WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1) << "the list follows the selection back into view";
    });
    // Scrolling never moved the selection, so IDOK chooses Doc10.
    EXPECT_EQ(Active(), documents[10]) << "scrolling left the selection where it was";
}

// The wheel reaches the focus window, the dialog, and scrolls the list three rows a notch, no
// further than its ends.
TEST_F(Mdi, TheWheelScrollsTheSelectWindowList)
{
    // Fourteen titles in ten rows leave positions 0 to 4.
    SelectWindowDialogAction inDialog;
    for (int i = 0; i < 14; ++i)
        (void)Open(("Doc" + std::to_string(i)).c_str());
    struct Case {
        int fromTop;
        short delta;
        int top;
    };
    // Each case places the list, then turns the wheel: one notch down from 0 gives 3, two notches
    // from 0 would give 6 but stop at 4, one notch up from 4 gives 1, and one up from 1 would give
    // -2 but stops at 0.
    const Case cases[] = {{0, -WHEEL_DELTA, 3}, {0, -2 * WHEEL_DELTA, 4}, {4, WHEEL_DELTA, 1}, {1, WHEEL_DELTA, 0}};
    inDialog.Next([&](HWND dialog) {
        (void)PostMessageA(dialog, WM_CLOSE, 0, 0);
        const HWND bar = ScrollBarOf(dialog);
        ASSERT_NE(bar, nullptr);
        for (const Case& c : cases) {
            (void)SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.fromTop),
                               reinterpret_cast<LPARAM>(bar));
            (void)SendMessageA(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0);
            EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.top) << "from " << c.fromTop << " by " << c.delta;
        }
    });
    m_display->InjectKeyPress(TopLevelId(m_frame), VK_SHIFT); // a message for the dialog's loop to read
    (void)SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD + 9, 0);
    EXPECT_TRUE(inDialog.Ran()) << "the dialog never ran";
}

TEST_F(Mdi, TheCloseButtonOnTheMenuBarClosesTheMaximisedDocumentAndTheNextOneStaysMaximised)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    (void)ShowWindow(two, SW_SHOWMAXIMIZED);
    PumpMessages();
    RECT close{};
    // Position 5 is the close item that maximising added to the bar.
    ASSERT_TRUE(GetMenuItemRect(m_frame, m_menu, 5, &close));
    RECT frame{};
    (void)GetWindowRect(m_frame, &frame);
    EXPECT_GT(close.left, (frame.left + frame.right) / 2) << "the buttons sit at the bar's right end";

    // The click point is the close item's centre, from the frame window's top-left corner.
    m_display->InjectClick(TopLevelId(m_frame), POINT{(close.left + close.right) / 2 - frame.left,
                                                      (close.top + close.bottom) / 2 - frame.top});
    PumpMessages();
    EXPECT_FALSE(IsWindow(two));
    EXPECT_EQ(Active(), one);
    // The document activated after the close takes the maximised state over and lends its system
    // menu to the bar.
    EXPECT_TRUE(IsZoomed(one));
    EXPECT_EQ(GetSubMenu(m_menu, 0), GetSystemMenu(one, FALSE));
}

// A tile request for `count` documents and each window's expected place, in pixels, in z-order
// from the top.
struct TileCase {
    int count;
    WPARAM how;
    std::vector<RECT> expected; // in z-order, as fractions of a 600 x 360 client
};

class MdiTile : public Mdi, public ::testing::WithParamInterface<TileCase> {};

TEST_P(MdiTile, TilingSharesTheClientInAGridWhoseLastLineTakesWhatIsLeft)
{
    // The client edge takes 2 pixels a side, which the next two checks confirm, so the grid
    // divides 600 x 360.
    ASSERT_TRUE(MoveWindow(g_client, 0, 0, 604, 364, TRUE)); // 600 x 360 inside the client edge
    ASSERT_EQ(ClientOf(g_client).right, 600);
    ASSERT_EQ(ClientOf(g_client).bottom, 360);
    std::vector<HWND> documents;
    for (int i = 0; i < GetParam().count; ++i)
        documents.push_back(Open(("Doc" + std::to_string(i)).c_str()));
    (void)ShowWindow(documents.back(), SW_SHOWMAXIMIZED);
    (void)SendMessageA(g_client, WM_MDITILE, GetParam().how, 0);
    EXPECT_FALSE(IsZoomed(documents.back())) << "tiling restores a maximised document first";
    const std::vector<HWND> order = ZOrder();
    ASSERT_EQ(order.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const RECT actual = WindowRectIn(order[i], g_client);
        const RECT& want = GetParam().expected[i];
        EXPECT_TRUE(EqualRect(&actual, &want)) << "window " << i << ": " << actual.left << "," << actual.top << " "
                                               << actual.right << "," << actual.bottom;
    }
}

// Three documents tile vertically into three 200-wide columns and horizontally into three 120-high
// rows. Five tiled vertically give two columns, the first with two 180-high rows and the last with
// three of 120; horizontally, two rows, the first with two 300-wide windows and the last with
// three of 200.
INSTANTIATE_TEST_SUITE_P(
    Grids, MdiTile,
    ::testing::Values(
        TileCase{1, MDITILE_VERTICAL, {{0, 0, 600, 360}}},
        TileCase{3, MDITILE_VERTICAL, {{0, 0, 200, 360}, {200, 0, 400, 360}, {400, 0, 600, 360}}},
        TileCase{3, MDITILE_HORIZONTAL, {{0, 0, 600, 120}, {0, 120, 600, 240}, {0, 240, 600, 360}}},
        TileCase{4, MDITILE_VERTICAL, {{0, 0, 300, 180}, {0, 180, 300, 360}, {300, 0, 600, 180}, {300, 180, 600, 360}}},
        TileCase{
            5,
            MDITILE_VERTICAL,
            {{0, 0, 300, 180}, {0, 180, 300, 360}, {300, 0, 600, 120}, {300, 120, 600, 240}, {300, 240, 600, 360}}},
        TileCase{
            5,
            MDITILE_HORIZONTAL,
            {{0, 0, 300, 180}, {300, 0, 600, 180}, {0, 180, 200, 360}, {200, 180, 400, 360}, {400, 180, 600, 360}}}));

TEST_F(Mdi, CascadeStepsTheDocumentsDownFromTheBottomOneAndKeepsTheActiveOneOnTop)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    const HWND three = Open("Three");
    (void)SendMessageA(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
    // WM_MDICASCADE returns how many documents it arranged.
    EXPECT_EQ(SendMessageA(g_client, WM_MDICASCADE, 0, 0), 3);
    // Each step of the staircase, down and right alike, is a caption height plus a frame height
    // less one.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1;
    const RECT first = WindowRectIn(one, g_client);
    const RECT second = WindowRectIn(two, g_client);
    const RECT third = WindowRectIn(three, g_client);
    // One, the bottom of the z-order, starts at the corner and three, the active one, ends 2 *
    // step in on top.
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(second.left, step);
    EXPECT_EQ(second.top, step);
    EXPECT_EQ(third.left, 2 * step);
    EXPECT_EQ(third.top, 2 * step);
    EXPECT_EQ(second.right - second.left, first.right - first.left) << "all of one size";
    EXPECT_EQ(ZOrder().front(), three);
    EXPECT_EQ(Active(), three);
}

// However many documents there are, the cascade makes them one size, inside the client, in one
// staircase from the bottom document of the z-order to the active one on top; it starts again at
// the client's top-left corner only where the next step would take a window out of the client.
class MdiCascadeCount : public Mdi, public ::testing::WithParamInterface<int> {};

TEST_P(MdiCascadeCount, DocumentsOfOneSizeStepDownAndStartAgainAtTheTopLeft)
{
    std::vector<HWND> documents;
    for (int i = 0; i < GetParam(); ++i)
        documents.push_back(Open(("Doc" + std::to_string(i)).c_str()));
    // The first-opened document is made active, so it is not where a plain cascade from the
    // creation order would leave it on top.
    const HWND active = documents.front();
    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(active), 0);
    ASSERT_EQ(SendMessageA(g_client, WM_MDICASCADE, 0, 0), GetParam());

    const RECT area = ClientOf(g_client);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1;
    std::vector<HWND> order = ZOrder();
    ASSERT_EQ(order.front(), active);
    // Reversed, the list runs from the bottom document, which the staircase starts with, to the
    // active one on top.
    std::reverse(order.begin(), order.end());
    const RECT first = WindowRectIn(order.front(), g_client);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 0);
    RECT previous = first;
    for (std::size_t i = 1; i < order.size(); ++i) {
        SCOPED_TRACE(WindowTextOf(order[i]));
        const RECT place = WindowRectIn(order[i], g_client);
        EXPECT_EQ(place.right - place.left, first.right - first.left) << "one size";
        EXPECT_EQ(place.bottom - place.top, first.bottom - first.top) << "one size";
        EXPECT_LE(place.right, area.right) << "inside the client";
        EXPECT_LE(place.bottom, area.bottom) << "inside the client";
        // A window starts again at (0, 0) when stepping from the previous one would push that
        // window's bottom or right edge past the client; otherwise it sits one step further down
        // and right, so with step s the third window is at 2s unless the second's bottom plus s is
        // beyond the client.
        const bool nextStepLeaves = previous.bottom + step > area.bottom || previous.right + step > area.right;
        const LONG expected = nextStepLeaves ? 0 : previous.left + step;
        EXPECT_EQ(place.left, expected);
        EXPECT_EQ(place.top, expected);
        previous = place;
    }
}

// One, three, ten and sixteen documents; the larger counts can wrap back to the corner.
INSTANTIATE_TEST_SUITE_P(Counts, MdiCascadeCount, ::testing::Values(1, 3, 10, 16));

TEST_F(Mdi, AMinimisedInactiveDocumentsTitleTakesTheInactiveCaptionText)
{
    const HWND one = Open("One");
    (void)Open("Two");
    (void)ShowWindow(one, SW_SHOWMINNOACTIVE);
    PumpMessages();
    ASSERT_TRUE(IsIconic(one));
    ASSERT_NE(Active(), one);
    RECT bar{};
    RECT frame{};
    (void)GetWindowRect(one, &bar);
    (void)GetWindowRect(m_frame, &frame);
    // Counts, over a strip 20 to 60 pixels in from the bar's left and inside its top and bottom by
    // 4, the pixels in the inactive caption text colour and those in the button text colour.
    int inactiveText = 0, buttonText = 0;
    for (int y = bar.top + 4; y < bar.bottom - 4; ++y)
        for (int x = bar.left + 20; x < bar.left + 60; ++x) {
            // The display is read in the frame window's coordinates, so screen positions are
            // shifted by the frame's corner; only the low 24 bits are compared as colour.
            const auto pixel = m_display->WindowPixel(TopLevelId(m_frame), x - frame.left, y - frame.top);
            ASSERT_TRUE(pixel);
            inactiveText += (*pixel & 0xFFFFFFu) == RgbOf(GetSysColor(COLOR_INACTIVECAPTIONTEXT));
            buttonText += (*pixel & 0xFFFFFFu) == RgbOf(GetSysColor(COLOR_BTNTEXT));
        }
    EXPECT_GT(inactiveText, 10);
    EXPECT_EQ(buttonText, 0);
}

TEST_F(Mdi, DestroyingTheActiveDocumentActivatesTheNextAndRenumbersTheOthers)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    const HWND three = Open("Three");
    (void)SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0); // z-order: one, three, two
    (void)SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_FALSE(IsWindow(one));
    EXPECT_EQ(Active(), three);
    EXPECT_EQ(GetDlgCtrlID(two), static_cast<int>(FIRST_CHILD));
    EXPECT_EQ(GetDlgCtrlID(three), static_cast<int>(FIRST_CHILD + 1));

    (void)SendMessageA(three, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(three)) << "closing a document destroys it through its client";
    EXPECT_EQ(Active(), two);
    // DestroyWindow on a document, bypassing WM_MDIDESTROY, must still take it off the client's
    // list and the Window menu.
    const HWND four = Open("Four");
    ASSERT_TRUE(DestroyWindow(four));
    EXPECT_EQ(Active(), two) << "a document destroyed directly leaves its client too";
    // Tile, the separator and the entry for two.
    EXPECT_EQ(GetMenuItemCount(m_windowMenu), 3);
    (void)SendMessageA(two, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(two));
    EXPECT_EQ(Active(), nullptr);
    // With the last document gone the separator goes too, leaving only Tile.
    EXPECT_EQ(GetMenuItemCount(m_windowMenu), 1);
}

TEST_F(Mdi, TheWindowMenuListsTheDocumentsWithTheActiveOneCheckedAndItsCommandsActivateThem)
{
    const HWND one = Open("One");
    (void)Open("Two");
    const HWND three = Open("Three");
    // Tile, a separator, and one entry per document numbered "&1" up; entries carry the document
    // IDs, and the active one is checked.
    ASSERT_EQ(GetMenuItemCount(m_windowMenu), 5);
    EXPECT_EQ(ItemText(m_windowMenu, 0), "&Tile");
    EXPECT_NE(GetMenuState(m_windowMenu, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_EQ(ItemText(m_windowMenu, 2), "&1 One");
    EXPECT_EQ(ItemText(m_windowMenu, 4), "&3 Three");
    EXPECT_EQ(GetMenuItemID(m_windowMenu, 2), FIRST_CHILD);
    EXPECT_EQ(GetMenuState(m_windowMenu, FIRST_CHILD + 2, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(m_windowMenu, FIRST_CHILD, MF_BYCOMMAND) & MF_CHECKED, 0u);

    (void)SetWindowTextA(one, "Renamed");
    EXPECT_EQ(ItemText(m_windowMenu, 2), "&1 Renamed");

    (void)SendMessageA(m_frame, WM_COMMAND, FIRST_CHILD, 0);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(GetMenuState(m_windowMenu, FIRST_CHILD, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    // WM_MDISETMENU with no frame menu moves the list to `other`: the old menu keeps only Tile,
    // and the empty new one gets the separator and three entries.
    const HMENU other = CreatePopupMenu();
    (void)SendMessageA(g_client, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(GetMenuItemCount(m_windowMenu), 1) << "the old window menu loses the list";
    EXPECT_EQ(GetMenuItemCount(other), 4);

    (void)SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(three), 0);
    EXPECT_EQ(GetMenuItemCount(other), 3);
    (void)DestroyMenu(other);
}

TEST_F(Mdi, AClickInAnInactiveDocumentOrInAControlOfItActivatesIt)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    (void)SendMessageA(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
    MouseInput mouse(*m_display);
    mouse.Click(one, POINT{10, 10});
    EXPECT_EQ(Active(), one);

    RegisterButtonClass();
    // A button with ID 7 inside two; a click on a control must activate the document it sits in.
    const HWND button = MakeChild(two, "Button", "Go", WS_CHILD | WS_VISIBLE, RECT{5, 5, 65, 30}, 7);
    mouse.Click(button, POINT{10, 10});
    EXPECT_EQ(Active(), two);
}

TEST_F(Mdi, AMinimisedDocumentLiesAtTheBottomOfTheClient)
{
    const HWND one = Open("One");
    (void)Open("Two");
    (void)ShowWindow(one, SW_MINIMIZE);
    // A minimised document sits at the client's bottom-left corner, SM_CXMINIMIZED wide.
    const RECT icon = WindowRectIn(one, g_client);
    const RECT area = ClientOf(g_client);
    EXPECT_EQ(icon.left, 0);
    EXPECT_EQ(icon.bottom, area.bottom);
    EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXMINIMIZED));

    (void)SetWindowPos(one, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    (void)SendMessageA(g_client, WM_MDIICONARRANGE, 0, 0);
    const RECT arranged = WindowRectIn(one, g_client);
    EXPECT_TRUE(EqualRect(&arranged, &icon));
}

// Alt and a hyphen open the active document's system menu, where C closes it.
TEST_F(Mdi, AltAndAHyphenOpenTheActiveDocumentsSystemMenu)
{
    const HWND one = Open("One");
    const HWND two = Open("Two");
    ASSERT_EQ(Active(), two);
    // Alt with the hyphen opens the active document's system menu instead of the frame's, so 'c'
    // closes two and leaves one and the frame alive.
    m_display->InjectKeyChord(TopLevelId(m_frame), VK_OEM_MINUS, ModAlt, "-");
    m_display->InjectKeyPress(TopLevelId(m_frame), 'C', "c");
    PumpWithDocumentKeys();
    EXPECT_FALSE(IsWindow(two));
    EXPECT_TRUE(IsWindow(one));
    EXPECT_TRUE(IsWindow(m_frame));
}

// The middle of the part of a minimised document's bar that hit-tests as `hit`, from the frame's
// top-left corner.
POINT BarPartInFrame(HWND frame, HWND document, LRESULT hit)
{
    // Scans the row through the middle of the document's bar in screen coordinates, collecting
    // every x that hit-tests as `hit`, then takes the middle one; the result is {-1, -1} when no
    // pixel of the row hits that part.
    RECT bar{}, outer{};
    (void)GetWindowRect(document, &bar);
    (void)GetWindowRect(frame, &outer);
    const int y = (bar.top + bar.bottom) / 2;
    std::vector<int> xs;
    for (int x = bar.left; x < bar.right; ++x)
        if (SendMessageA(document, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit)
            xs.push_back(x);
    return xs.empty() ? POINT{-1, -1} : POINT{xs[xs.size() / 2] - outer.left, y - outer.top};
}

// Which part of a minimised document's bar to click, how many times, what to type afterwards, and
// what state the document must end in.
struct MinimisedBarCase {
    const char* what;
    LRESULT part;
    int clicks;
    const char* keys; // typed after the clicks
    bool restored;
    bool closed;
    bool maximised = false;
};

class MdiMinimisedBar : public Mdi, public ::testing::WithParamInterface<MinimisedBarCase> {};

// A minimised document's bar is a caption: a click activates the document and leaves it minimised,
// a click on its icon opens its system menu, a double click or the restore button restores it; it
// offers Maximise and Close too, as Win32's does.
TEST_P(MdiMinimisedBar, ActsAsTheDocumentsCaption)
{
    // Each case minimises one, leaving two active, so every click starts on an inactive minimised
    // document.
    const MinimisedBarCase& bar = GetParam();
    const HWND one = Open("One");
    (void)Open("Two");
    (void)ShowWindow(one, SW_MINIMIZE);
    PumpMessages();
    ASSERT_NE(Active(), one);
    const POINT at = BarPartInFrame(m_frame, one, bar.part);
    ASSERT_GE(at.x, 0) << bar.what;
    for (int click = 0; click < bar.clicks; ++click)
        m_display->InjectClick(TopLevelId(m_frame), at);
    // Each key is injected with its upper-case letter as the key code and the typed character as
    // text.
    for (const char* key = bar.keys; *key; ++key)
        m_display->InjectKeyPress(TopLevelId(m_frame), static_cast<unsigned char>(std::toupper(*key)),
                                  std::string(1, *key));
    PumpMessages();
    // A closed document has no further state to check.
    EXPECT_EQ(IsWindow(one) == FALSE, bar.closed) << bar.what;
    if (bar.closed)
        return;
    EXPECT_EQ(Active(), one) << bar.what;
    EXPECT_EQ(IsIconic(one) == FALSE, bar.restored) << bar.what;
    EXPECT_EQ(IsZoomed(one) != FALSE, bar.maximised) << bar.what;
}

// Clicks on the title activate but leave one minimised; a double click, the part hit-testing as
// HTMINBUTTON, or the maximise button restores it, the last maximising it too; the icon with 'c',
// or the close button, closes it.
INSTANTIATE_TEST_SUITE_P(Parts, MdiMinimisedBar,
                         ::testing::Values(MinimisedBarCase{"title", HTCAPTION, 1, "", false, false},
                                           MinimisedBarCase{"title twice", HTCAPTION, 2, "", true, false},
                                           MinimisedBarCase{"restore button", HTMINBUTTON, 1, "", true, false},
                                           MinimisedBarCase{"icon, then Close", HTSYSMENU, 1, "c", false, true},
                                           MinimisedBarCase{"maximise button", HTMAXBUTTON, 1, "", true, false, true},
                                           MinimisedBarCase{"close button", HTCLOSE, 1, "", false, true}));

} // namespace
