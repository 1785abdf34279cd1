/*
 * Checks how the skin draws a form's main menu as its own bar and drives its drop-downs: layout,
 * colours, mouse and keyboard opening, rebuilding after menu changes, unskinning, and
 * right-to-left layout. A thread-local message-filter hook, InMenuFilter, runs queued actions from
 * inside each drop-down's modal loop. Through those actions a test can inspect the open popup and
 * type keys into it. Each test queues its actions in g_inMenu or g_onTimer before it opens a menu,
 * then pumps messages until the loop ends. The captions recorded in m_clicks show which buttons
 * opened and which items were chosen.
 */
#include "SkinnedFormFixture.h"

#include "libs/skin/forms/WinSkinMenuBar.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/kernel/Threads.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Width in pixels of the skinned frame at the left, right and bottom of the window.
constexpr int Border = 4;
// Height in pixels of the skinned caption; the bar's buttons start at this y.
constexpr int Caption = 26;

// Run one after another, each when a new drop-down has opened and reads its first message.
std::deque<std::function<void()>> g_inMenu;
// The drop-down window the last action ran for. It is reset to null in SetUp and before each case,
// so the next popup seen counts as new even if its handle matches.
HWND g_lastPopup = nullptr;
// Run once a drop-down's loop reads a timer's message: nothing else waits then.
std::function<void()> g_onTimer;

// The hook gets MSGF_MENU while a menu's loop reads a message; "#32768" is the system class of
// drop-down windows. The exchange clears g_onTimer before calling it, so it runs at most once. One
// queued action runs per newly seen popup, which is how a sub-menu or the next button's drop-down
// gets the following action.
LRESULT InMenuFilter(int code, WPARAM wParam, LPARAM lParam)
{
    const HWND popup = FindWindowA("#32768", nullptr);
    if (code == MSGF_MENU && popup && g_onTimer && reinterpret_cast<const MSG*>(lParam)->message == WM_TIMER)
        std::exchange(g_onTimer, nullptr)();
    if (code == MSGF_MENU && popup && popup != g_lastPopup && !g_inMenu.empty()) {
        g_lastPopup = popup;
        // The action is taken off the queue before it runs, so anything it pushes or clears leaves
        // the deque consistent.
        const auto action = std::move(g_inMenu.front());
        g_inMenu.pop_front();
        action();
    }
    // Every message still goes on to the next hook, whether or not an action ran.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class WinSkinMenuBarTest : public SkinnedMenuFixture {
protected:
    // Builds File (Open, More with Deep), Edit (Cut) and Help. Help has no items, so it behaves as
    // a command rather than a drop-down.
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        m_menu = new TMainMenu(m_form.get());
        m_file = AddItem(m_menu->Items(), "&File");
        m_open = AddItem(m_file, "&Open");
        m_more = AddItem(m_file, "&More");
        m_deep = AddItem(m_more, "&Deep");
        m_edit = AddItem(m_menu->Items(), "&Edit");
        m_cut = AddItem(m_edit, "Cu&t");
        m_help = AddItem(m_menu->Items(), "&Help");
        m_form->SetMenu(m_menu);
        // The hook is installed for this thread only, which is the thread that runs the menu
        // loops.
        m_hook = SetWindowsHookExA(WH_MSGFILTER, InMenuFilter, nullptr, GetCurrentThreadId());
        g_lastPopup = nullptr;
    }

    void TearDown() override
    {
        // Pending actions are dropped before unhooking, so an action left by a failed test cannot
        // run in a later one.
        g_inMenu.clear();
        g_onTimer = nullptr;
        (void)UnhookWindowsHookEx(m_hook);
        SkinnedFormFixture::TearDown();
    }

    // Dereferences without a check: the precondition is that ShowSkinned ran and the skin made a
    // bar.
    [[nodiscard]] TWinSkinMenu& Bar() const { return *Skinner()->MenuBar(); }
    // at() throws on a bad index instead of reading past the buttons.
    [[nodiscard]] RECT ButtonRect(std::size_t index) const { return Bar().Buttons().at(index)->Rect; }
    static POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

    void Inject(const std::vector<std::pair<unsigned, unsigned>>& keys)
    {
        for (const auto& [key, modifiers] : keys) {
            // Letters get lowercase text by adding 32, e.g. 'E' (69) gives "e" (101); any other
            // key is sent with empty text.
            const std::string text = key >= 'A' && key <= 'Z' ? std::string(1, static_cast<char>(key + 32)) : "";
            m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), key, text, modifiers);
        }
    }

    // A mouse move over the client area, which no menu acts on.
    void Nudge()
    {
        m_display->InjectMouseMove(reinterpret_cast<WindowId>(Window()),
                                   POINT{WindowSize().cx / 2, WindowSize().cy / 2});
    }

    // Press and release are both queued before anything runs: the drop-down's loop reads the
    // release.
    void Click(POINT window)
    {
        // Points are window-relative, the same frame as the buttons' rectangles.
        const auto id = reinterpret_cast<WindowId>(Window());
        m_display->InjectMouseMove(id, window);
        m_display->InjectMouseButton(id, window, MouseButton::Left, true);
        m_display->InjectMouseButton(id, window, MouseButton::Left, false);
        Pump();
    }

    TMainMenu* m_menu = nullptr;
    TMenuItem *m_file = nullptr, *m_open = nullptr, *m_more = nullptr, *m_deep = nullptr;
    TMenuItem *m_edit = nullptr, *m_cut = nullptr, *m_help = nullptr;
    HHOOK m_hook = nullptr;
};

TEST_F(WinSkinMenuBarTest, TheFormsMenuIsDrawnAsTheSkinsBarUnderTheCaption)
{
    ShowSkinned();
    ASSERT_NE(Skinner()->MenuBar(), nullptr);
    EXPECT_EQ(GetMenu(Window()), nullptr) << "the window system draws no bar of its own meanwhile";
    EXPECT_EQ(Bar().WindowMenu(), m_menu->Handle());
    const int barHeight = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(ClientSize().cy, m_clientBefore.cy) << "the client area keeps its size under the skinned bar";
    // The window adds the caption, the bar and the bottom border to the unchanged client. For
    // example, a 300 client with a 20 bar gives 300+26+20+4 = 350.
    EXPECT_EQ(WindowSize().cy, ClientSize().cy + Caption + barHeight + Border);

    ASSERT_EQ(Bar().Buttons().size(), 3u);
    const TDataSkinObject* picture = m_data->Elements().Element("MenuBar");
    ASSERT_NE(picture, nullptr);
    // The first button starts after the border, the picture's left margin and 4 more pixels;
    // LeftWidth 6 gives 4+6+4 = 14.
    EXPECT_EQ(ButtonRect(0).left, Border + picture->LeftWidth + 4);
    EXPECT_EQ(ButtonRect(0).top, Caption);
    // The bottom is one pixel above the bar's end: with a 20-pixel bar, 26+20-1 = 45.
    EXPECT_EQ(ButtonRect(0).bottom, Caption + barHeight - 1);
    EXPECT_EQ(ButtonRect(1).left, ButtonRect(0).right);
    EXPECT_EQ(ButtonRect(2).left, ButtonRect(1).right);

    // The captions in the skin's bar text colour; the bar beyond them from the skin's picture,
    // not the form's face colour.
    const std::uint32_t text = ColorToRGB(m_data->Elements().Colours().MenuBarText);
    // Swaps the low and high bytes so red sits in bits 16–23, the order Shown reports; 0x00112233
    // becomes 0x00332211.
    const std::uint32_t textRgb = ((text & 0xFF) << 16) | (text & 0xFF00) | ((text >> 16) & 0xFF);
    int inked = 0;
    const RECT file = ButtonRect(0);
    for (int x = file.left; x < file.right; ++x)
        for (int y = file.top; y < file.bottom; ++y)
            inked += Shown({x, y}) == textRgb ? 1 : 0;
    // More than five text-coloured pixels in the File button show that its caption was drawn.
    EXPECT_GT(inked, 5);
    // The point midway between Help's right edge and the window's right edge lies on the bar but
    // on no button.
    const int empty = (ButtonRect(2).right + WindowSize().cx) / 2;
    EXPECT_NE(Shown({empty, Caption + barHeight / 2}), 0xE8EDF3u);
}

TEST_F(WinSkinMenuBarTest, AClickOpensTheDropDownUnderItsButtonWithTheFirstItemHighlighted)
{
    ShowSkinned();
    const RECT file = ButtonRect(0);
    RECT popup{};
    std::uint32_t frame = 0;
    std::uint32_t fill = 0;
    // Runs inside File's drop-down. It records the popup's screen rectangle and two pixels of the
    // open button, then Enter chooses Open, which ends the loop.
    g_inMenu.push_back([&] {
        (void)GetWindowRect(FindWindowA("#32768", nullptr), &popup);
        frame = Shown({file.left, Centre(file).y});
        fill = Shown({file.left + 2, file.top + 2});
        m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), VK_RETURN);
    });
    Click(Centre(file));
    RECT window{};
    (void)GetWindowRect(Window(), &window);
    // The popup hangs from the button's bottom-left corner in screen terms: window.left 100 and
    // file.left 14 give 114.
    EXPECT_EQ(popup.left, window.left + file.left);
    EXPECT_EQ(popup.top, window.top + file.bottom);
    const auto shown = [](TColor colour) {
        const std::uint32_t rgb = ColorToRGB(colour);
        return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    };
    // Flat: the highlight from edge to edge, as a menu's chosen item, no frame of another colour.
    EXPECT_EQ(frame, shown(m_data->Elements().Colours().Hilight)) << "the open button's edge";
    EXPECT_EQ(fill, shown(m_data->Elements().Colours().Hilight)) << "and its inside";
    EXPECT_EQ(m_clicks, (std::vector<std::string>{"&File", "&Open"})) << "Enter chose the first item";
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);

    m_clicks.clear();
    // Help opens no drop-down, so no action is queued and the click alone is recorded.
    Click(Centre(ButtonRect(2)));
    EXPECT_EQ(m_clicks, std::vector<std::string>{"&Help"}) << "a button without a drop-down is a command";
}

TEST_F(WinSkinMenuBarTest, KeysOpenTheBarAndWalkAlongIt)
{
    // The keys that open the bar, then those typed once the first drop-down shows.
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, unsigned>> opening;
        std::vector<std::pair<unsigned, unsigned>> inMenu;
        std::vector<std::string> clicks;
    };
    // Each opened button and each chosen item adds its caption to m_clicks. Right from Edit skips
    // Help and wraps back to File.
    const std::vector<Case> cases = {
        {"Alt alone opens the first button", {{VK_MENU, 0}}, {{VK_ESCAPE, 0}}, {"&File"}},
        {"F10 opens the first button; Enter takes the first item", {{VK_F10, 0}}, {{VK_RETURN, 0}}, {"&File", "&Open"}},
        {"Right moves on, passing a button without a drop-down, and wraps",
         {{VK_F10, 0}},
         {{VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_ESCAPE, 0}},
         {"&File", "&Edit", "&File"}},
        {"Left from the first wraps to the last with a drop-down",
         {{VK_F10, 0}},
         {{VK_LEFT, 0}, {VK_ESCAPE, 0}},
         {"&File", "&Edit"}},
        {"Alt and an accelerator open that button", {{'E', ModAlt}}, {{VK_RETURN, 0}}, {"&Edit", "Cu&t"}},
        {"Right on an item with a sub-menu opens the sub-menu",
         {{VK_F10, 0}},
         {{VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}},
         {"&File", "&More", "&Deep"}},
    };
    ShowSkinned();
    for (const Case& c : cases) {
        m_clicks.clear();
        g_lastPopup = nullptr;
        // Captures c by reference; it stays valid because cases outlives the loop.
        g_inMenu.push_back([this, &c] { Inject(c.inMenu); });
        Inject(c.opening);
        Nudge(); // the first message the drop-down's loop reads
        Pump();
        EXPECT_EQ(m_clicks, c.clicks) << c.name;
        EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr) << c.name;
        // Drops the action if no drop-down opened, so it cannot run in the next case.
        g_inMenu.clear();
    }
}

// A drop-down opened by the program from the keyboard's menu command, with no input behind it,
// shows its first item highlighted before its loop waits: nothing else need come first. The
// timer's message is read only once nothing else waits.
TEST_F(WinSkinMenuBarTest, TheDropDownOpenedByTheKeyMenuCommandHighlightsItsFirstItemAtOnce)
{
    // Any id works; the same id is passed to SetTimer and KillTimer.
    constexpr UINT_PTR idle = 7;
    ShowSkinned();
    std::uint32_t first = 0;
    // Runs when the loop first reads the timer, i.e. once no other input waits. It samples the
    // first item 8 pixels in from its right, vertically centred, in popup-relative pixels. EndMenu
    // then closes the menu so Pump returns.
    g_onTimer = [&] {
        const HWND popup = FindWindowA("#32768", nullptr);
        RECT item{};
        (void)GetMenuItemRect(nullptr, m_file->Handle(), 0, &item);
        RECT window{};
        (void)GetWindowRect(popup, &window);
        (void)UpdateWindow(popup);
        first = m_display
                    ->WindowPixel(reinterpret_cast<WindowId>(popup), item.right - 8 - window.left,
                                  (item.top + item.bottom) / 2 - window.top)
                    .value_or(0) &
                0xFFFFFF;
        (void)KillTimer(Window(), idle);
        (void)EndMenu();
    };
    (void)SetTimer(Window(), idle, USER_TIMER_MINIMUM, nullptr);
    // Makes the timer due before the menu opens, so its message is read as soon as the loop goes
    // idle.
    m_clock->Advance(USER_TIMER_MINIMUM);
    (void)PostMessageA(Window(), WM_SYSCOMMAND, SC_KEYMENU, 0);
    Pump();
    const TDataSkinObject& picture = *m_data->Elements().Element("MenuItem");
    // The MenuItem picture holds five equal frames side by side; frame 3's centre gives the
    // selection colour. A 100-pixel image gives frameWidth 20 and x = 70.
    const int frameWidth = picture.Image.Width() / 5;
    const COLORREF selection = GetPixel(const_cast<TBitmap&>(picture.Image).Canvas()->Handle(),
                                        3 * frameWidth + frameWidth / 2, picture.Image.Height() / 2);
    EXPECT_EQ(first, GetRValue(selection) << 16 | GetGValue(selection) << 8 | GetBValue(selection));
}

TEST_F(WinSkinMenuBarTest, TheMouseMovesFromOneDropDownToAnother)
{
    ShowSkinned();
    // The move ends the first drop-down's loop; the second one reads the Escape.
    g_inMenu.push_back([&] {
        m_display->InjectMouseMove(reinterpret_cast<WindowId>(Window()), Centre(ButtonRect(1)));
        m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), VK_ESCAPE);
    });
    Click(Centre(ButtonRect(0)));
    // Both buttons were opened in turn by the mouse alone, with no click on Edit.
    EXPECT_EQ(m_clicks, (std::vector<std::string>{"&File", "&Edit"}));
}

TEST_F(WinSkinMenuBarTest, TheBarFollowsChangesOfTheMenuItsButtonsCameFrom)
{
    ShowSkinned();
    // Hovering Edit makes its button the skin's hot object.
    MoveMouse(Centre(ButtonRect(1)));
    ASSERT_TRUE(Bar().Owns(Skinner()->HotObject()));
    m_edit->SetCaption("&Change");
    m_help->SetEnabled(false);
    // The pump lets the bar see the caption and enabled changes and rebuild its buttons.
    Pump();
    EXPECT_EQ(Skinner()->HotObject(), nullptr) << "the rebuilt bar's buttons are new";
    ASSERT_EQ(Bar().Buttons().size(), 3u);
    EXPECT_EQ(Bar().Buttons()[1]->Caption, "&Change");
    EXPECT_FALSE(Bar().Buttons()[2]->Enabled);
    EXPECT_EQ(GetMenu(Window()), nullptr) << "the window system still draws no bar of its own";
    MoveMouse(Centre(ButtonRect(1)));
    EXPECT_TRUE(Bar().Owns(Skinner()->HotObject()));
}

TEST_F(WinSkinMenuBarTest, UnskinningGivesTheWindowItsOwnBarBack)
{
    (void)m_form->Handle();
    const SIZE windowBefore = WindowSize();
    ShowSkinned();
    MoveMouse(Centre(ButtonRect(0)));
    EXPECT_TRUE(Bar().Owns(Skinner()->HotObject())) << "a hovered button is the hot object";
    m_data->SetActive(false);
    // Unskinning happens after the delay, so the clock is advanced past it.
    Advance(TSkinManage::ActionDelay);
    EXPECT_EQ(Skinner(), nullptr);
    EXPECT_EQ(GetMenu(Window()), m_menu->Handle());
    EXPECT_EQ(WindowSize().cy, windowBefore.cy);
    EXPECT_EQ(ClientSize().cy, m_clientBefore.cy);
}

} // namespace

TEST_F(WinSkinMenuBarTest, CaptionButtonsInTheBarKeepClearOfItsPicturesLeftMargin)
{
    ShowSkinned();
    // Reloading with this setting lays out the caption buttons again while the menu bar stays.
    ASSERT_TRUE(LoadPackage(OurSkinPackage(Setting("Align", "100"))));
    const TDataSkinObject* picture = m_data->Elements().Element("MenuBar");
    ASSERT_NE(picture, nullptr);
    ASSERT_GT(picture->LeftWidth, 0);
    const auto& buttons = Skinner()->Buttons();
    // Takes the first visible button whose element action is 0.
    const auto close = std::find_if(buttons.begin(), buttons.end(),
                                    [](const auto& button) { return button->Element.Action == 0 && button->Visible; });
    ASSERT_NE(close, buttons.end());
    // The button sits XCoord in from the right, less the border and the bar picture's left margin:
    // width 400, XCoord 30, LeftWidth 6 gives 400-30-4-6 = 360.
    EXPECT_EQ((*close)->Rect.left, WindowSize().cx - (*close)->Element.XCoord - Border - picture->LeftWidth);
}

TEST_F(WinSkinMenuBarTest, AButtonOpensForAPointOnItAndForAltAndItsAccelerator)
{
    ShowSkinned();
    RECT window{};
    (void)GetWindowRect(Window(), &window);
    // Converts Edit's centre from window to screen coordinates, as the message expects.
    const POINT onEdit{window.left + Centre(ButtonRect(1)).x, window.top + Centre(ButtonRect(1)).y};
    // Bit 29 of a key message's lParam, the context code set while Alt is held.
    constexpr LPARAM AltDown = 0x20000000;
    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"a screen point",
         [&] { (void)PostMessageA(Window(), WM_SKIN_OPENMENUBARBUTTON, 0, MAKELPARAM(onEdit.x, onEdit.y)); }},
        {"Alt and the accelerator through the form",
         [&] { EXPECT_EQ(m_form->Perform(CM_DIALOGCHAR, 'e', AltDown), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_clicks.clear();
        g_lastPopup = nullptr;
        // Enter chooses Edit's first item, Cut, and closes the drop-down.
        g_inMenu.push_back([this] { Inject({{VK_RETURN, 0}}); });
        Nudge(); // the first message the drop-down's loop reads, should it open at once
        // The message case opens only when the pump delivers it; the Perform case returns 1 once
        // the form has taken the key.
        c.open();
        Pump();
        EXPECT_EQ(m_clicks, (std::vector<std::string>{"&Edit", "Cu&t"}));
    }
    // Without Alt the character is the form's to handle.
    m_clicks.clear();
    // Returns 0 because the bar leaves the key to the form.
    EXPECT_EQ(m_form->Perform(CM_DIALOGCHAR, 'e', 0), 0);
    Pump();
    EXPECT_TRUE(m_clicks.empty());
}

TEST_F(WinSkinMenuBarTest, ARightToLeftBarRunsFromTheRightAndItsDropDownsHangFromTheRight)
{
    const HWND handle = m_form->Handle();
    (void)SetWindowLongA(handle, GWL_EXSTYLE, GetWindowLongA(handle, GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
    ShowSkinned();
    const TDataSkinObject* picture = m_data->Elements().Element("MenuBar");
    ASSERT_NE(picture, nullptr);
    // The first button's right edge sits 8 pixels inside the border and the picture's right
    // margin.
    EXPECT_EQ(ButtonRect(0).right, WindowSize().cx - Border - picture->RightWidth - 8);
    EXPECT_EQ(ButtonRect(1).right, ButtonRect(0).left);
    EXPECT_EQ(ButtonRect(2).right, ButtonRect(1).left);

    RECT popup{};
    // Records where the drop-down hangs, then Left moves to Edit and Escape closes it.
    g_inMenu.push_back([&] {
        (void)GetWindowRect(FindWindowA("#32768", nullptr), &popup);
        // Left goes on to the next button, which stands to the left.
        Inject({{VK_LEFT, 0}, {VK_ESCAPE, 0}});
    });
    Click(Centre(ButtonRect(0)));
    RECT window{};
    (void)GetWindowRect(Window(), &window);
    // The popup's right edge lines up with the button's right edge in screen coordinates.
    EXPECT_EQ(popup.right, window.left + ButtonRect(0).right);
    EXPECT_EQ(m_clicks, (std::vector<std::string>{"&File", "&Edit"}));
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
}
