/*
 * Tests the skin's menus: how item texts are read, how items are drawn from the skin's pictures
 * and measured, how they are chosen by keys and mouse, the skinned system menu, and the skin going
 * away while a menu shows. SetUp hooks WH_MSGFILTER for the test thread. For each message a modal
 * menu loop reads while a popup menu window exists, LookFilter hands it to g_look, which clears
 * itself by answering true. A test sets g_look, queues a first message for the loop (Nudge or a
 * posted WM_NULL), opens the menu and pumps. The lambda then inspects items or pixels and injects
 * the keys or clicks that close the menu. TearDown clears g_look before unhooking, so no lambda
 * outlives the captures of its test.
 */
#include "SkinnedFormFixture.h"

#include "libs/skin/forms/SkinMenuItem.h"
#include "libs/skin/forms/WinSkinMenuBar.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/kernel/Threads.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Called for every message the menu loop reads while a popup menu shows, until it answers true.
std::function<bool(HWND popup, const MSG& msg)> g_look;

// Runs only for MSGF_MENU codes, while a window of the system's popup menu class exists and g_look
// is set. An answer of true drops g_look, so each look runs once. The message is always passed on
// down the hook chain, so the menu still acts on it.
LRESULT LookFilter(int code, WPARAM wParam, LPARAM lParam)
{
    const HWND popup = FindWindowA("#32768", nullptr);
    // For WH_MSGFILTER, lParam points at the MSG the menu loop has just read.
    if (code == MSGF_MENU && popup && g_look && g_look(popup, *reinterpret_cast<const MSG*>(lParam)))
        g_look = nullptr;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Reorders a COLORREF (0x00BBGGRR) into 0xRRGGBB so it compares with PopupPixel's values; for
// example, pure red 0x000000FF becomes 0x00FF0000.
std::uint32_t Rgb(TColor colour)
{
    const COLORREF c = ColorToRGB(colour);
    return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

class SkinMenuItemsTest : public SkinnedMenuFixture {
protected:
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        m_hook = SetWindowsHookExA(WH_MSGFILTER, LookFilter, nullptr, GetCurrentThreadId());
    }

    void TearDown() override
    {
        g_look = nullptr;
        (void)UnhookWindowsHookEx(m_hook);
        SkinnedFormFixture::TearDown();
    }

    // The pixel of a popup window at a point of the screen.
    [[nodiscard]] std::uint32_t PopupPixel(HWND popup, POINT screen) const
    {
        RECT window{};
        (void)GetWindowRect(popup, &window);
        // Converts the screen point into window-relative coordinates for the display's pixel
        // query. A pixel the display cannot give falls back to a fixed value, and the top byte is
        // masked off so only the colour is compared.
        return m_display->WindowPixel(reinterpret_cast<WindowId>(popup), screen.x - window.left, screen.y - window.top)
                   .value_or(0xDEADBEEF) &
               0xFFFFFF;
    }

    // How many pixels of `rect` (screen) show `colour` in the popup window.
    [[nodiscard]] int CountPixels(HWND popup, const RECT& rect, std::uint32_t colour) const
    {
        // Scans `rect` as half-open on its right and bottom edges, so an empty rectangle counts 0.
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                count += PopupPixel(popup, {x, y}) == colour ? 1 : 0;
        return count;
    }

    // Reads a pixel of a skin picture in the same 0xRRGGBB order as PopupPixel, so picture and
    // screen compare directly.
    static std::uint32_t ImagePixel(TBitmap& image, int x, int y)
    {
        const COLORREF c = GetPixel(image.Canvas()->Handle(), x, y);
        return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
    }

    // A mouse move over the client area, which no menu acts on: the first message a menu opened by
    // the input before it reads.
    void Nudge()
    {
        // The centre of the client area is chosen so the move lands on no caption, button or bar.
        m_display->InjectMouseMove(reinterpret_cast<WindowId>(Window()),
                                   POINT{WindowSize().cx / 2, WindowSize().cy / 2});
    }

    // An item of the skinned system menu by its command.
    [[nodiscard]] TMenuItem* SystemItem(UINT command) const
    {
        // Only the top level of the skinner's system menu is searched, matching Tag against the
        // command. Without a system menu, or with no match, the result is nullptr.
        TPopupMenu* menu = Skinner()->SystemMenu();
        for (int i = 0; menu && i < menu->Items()->Count(); ++i)
            if (menu->Items()->Items(i)->Tag() == static_cast<int>(command))
                return menu->Items()->Items(i);
        return nullptr;
    }

    void Key(unsigned key) { m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), key); }

    // Types the keys into the menu once it shows, then runs `look` once the menu has painted what
    // they did.
    void AfterKeys(std::vector<unsigned> keys, std::function<void(HWND popup)> look)
    {
        // The lambda is a small state machine driven by the menu loop's messages. On the first
        // message it types all keys, then counts the WM_KEYDOWNs it sees. Once every key has been
        // seen, the next WM_PAINT of the popup arms it and posts WM_NULL to the form. When that
        // WM_NULL comes back, the paint has been handled and `look` runs. With {VK_DOWN, VK_DOWN}:
        // seen reaches 2 at the second key-down, the following paint arms it, and the WM_NULL
        // after it calls `look`. With no keys, the first paint of the popup is enough.
        g_look = [this, keys, look, typed = false, seen = std::size_t{0}, painted = false](HWND popup,
                                                                                           const MSG& msg) mutable {
            if (!typed) {
                typed = true;
                for (unsigned key : keys)
                    Key(key);
            }
            if (msg.message == WM_KEYDOWN)
                ++seen;
            if (seen >= keys.size() && msg.message == WM_PAINT && msg.hwnd == popup && !painted) {
                painted = true;
                (void)PostMessageA(Window(), WM_NULL, 0, 0);
                return false;
            }
            // Before arming, a WM_NULL (such as the one posted to start the loop) is ignored, and
            // so is every other message after arming.
            if (!painted || msg.message != WM_NULL)
                return false;
            (void)UpdateWindow(popup); // shows what the paint drew
            look(popup);
            return true;
        };
    }

    // Kept for TearDown; the hook belongs to the thread that ran SetUp.
    HHOOK m_hook = nullptr;
};

} // namespace

// Item texts are read whole, however long: the drawn items, the menu bar's buttons and the
// skinned system menu's items.
TEST_F(SkinMenuItemsTest, MenuTextsOfAnyLengthAreReadWhole)
{
    ShowSkinned();
    // 200 characters with the digits at the end, so any cut-off would show as missing digits in
    // the comparisons.
    const std::string text = std::string(190, 'w') + "0123456789";
    const HMENU popup = CreatePopupMenu();
    // The tab parts caption from shortcut; the expectations show MenuItemInfoOf splitting there.
    ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 77, (text + "\tCtrl+W").c_str()));
    const TSkinMenuItemInfo info = MenuItemInfoOf(popup, 77);
    EXPECT_EQ(info.Caption, text);
    EXPECT_EQ(info.ShortCut, "Ctrl+W");
    (void)DestroyMenu(popup);

    const HMENU menu = CreateMenu();
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 78, text.c_str()));
    // The bar is built straight from a bare HMENU, with no menu object behind it.
    TWinSkinMenu bar(*Skinner(), *m_data, Window(), false);
    ASSERT_TRUE(bar.Build(nullptr, menu));
    EXPECT_EQ(bar.Buttons().at(0)->Caption, text);
    (void)DestroyMenu(menu);

    // Added to the window's own system menu, so the skinner's system menu is expected to carry it
    // over with its whole text.
    ASSERT_TRUE(AppendMenuA(GetSystemMenu(Window(), FALSE), MF_STRING, 0x1230, text.c_str()));
    // The look only closes the menu again; the check runs after ShowSystemMenu returns, on the
    // skinner's menu items.
    g_look = [this](HWND, const MSG&) {
        Key(VK_ESCAPE);
        return true;
    };
    Nudge(); // the first message the menu's loop reads
    Skinner()->ShowSystemMenu(POINT{50, 50});
    const TMenuItem* item = SystemItem(0x1230);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Caption(), text);
}

TEST_F(SkinMenuItemsTest, PopupMenuItemsAreDrawnFromTheSkinAndChosenByKeysAndMouse)
{
    // Owned by the form, so the form frees it and ShowSkinned finds it among the form's popup
    // menus.
    auto* menu = new TPopupMenu(m_form.get());
    AddItem(menu->Items(), "&First");
    TMenuItem* checked = AddItem(menu->Items(), "&Checked");
    checked->SetChecked(true);
    AddItem(menu->Items(), cLineCaption);
    TMenuItem* disabled = AddItem(menu->Items(), "&Disabled");
    disabled->SetEnabled(false);
    AddItem(menu->Items(), "&Last");
    ShowSkinned();
    EXPECT_TRUE(menu->OwnerDraw()) << "the form's popup menus are drawn by the skin";

    TDataSkinObject& item = *m_data->Elements().Element("MenuItem");
    TDataSkinObject& ground = *m_data->Elements().Element("MenuBackground");
    const TSkinColours& colours = m_data->Elements().Colours();
    // The item picture is read as five equal frames side by side. `selection` samples the middle
    // of the fourth frame and `separatorLine` the second frame one row above its middle. With a
    // 100-pixel-wide picture, frameWidth is 20 and `selection` is read at x 70.
    const int frameWidth = item.Image.Width() / 5;
    const std::uint32_t selection = ImagePixel(item.Image, 3 * frameWidth + frameWidth / 2, item.Image.Height() / 2);
    const std::uint32_t separatorLine =
        ImagePixel(item.Image, frameWidth + frameWidth / 2, item.Image.Height() / 2 - 1);
    bool looked = false;
    // Two Downs land on index 1, "&Checked": the expected click shows the first Down highlights
    // "&First".
    AfterKeys({VK_DOWN, VK_DOWN}, [&](HWND popup) {
        looked = true;
        const auto rect = [&](UINT index) {
            RECT r{};
            EXPECT_TRUE(GetMenuItemRect(nullptr, menu->Handle(), index, &r));
            return r;
        };
        RECT window{};
        (void)GetWindowRect(popup, &window);
        // Indices follow the insertion order, so `grey` is the disabled item and `separator` the
        // line.
        const RECT first = rect(0), highlighted = rect(1), separator = rect(2), grey = rect(3);
        const int middle = (first.top + first.bottom) / 2;
        // An item in the normal state shows the popup's skinned ground through the item picture.
        EXPECT_EQ(PopupPixel(popup, {first.left + 1, middle}),
                  ImagePixel(ground.Image, first.left + 1 - window.left, 12));
        EXPECT_EQ(PopupPixel(popup, {highlighted.right - 8, (highlighted.top + highlighted.bottom) / 2}), selection)
            << "the highlighted item wears the picture's selected frame";
        EXPECT_GT(CountPixels(popup, separator, separatorLine), 10) << "the separator is the picture's line";
        const RECT checkColumn{highlighted.left, highlighted.top, highlighted.left + 24, highlighted.bottom};
        // The check mark is looked for in the first 24 pixels of the highlighted, checked item.
        EXPECT_GT(CountPixels(popup, checkColumn, Rgb(colours.ButtonText)), 5) << "the check mark";
        EXPECT_GT(CountPixels(popup, grey, Rgb(colours.ButtonShadow)), 5) << "disabled text";
        // Disabled text must show the shadow colour only, with no pixel in the normal menu text
        // colour.
        EXPECT_EQ(CountPixels(popup, grey, Rgb(colours.MenuText)), 0);
        // Enter chooses the highlighted item; the click is recorded once the loop ends and Pump
        // delivers it.
        Key(VK_RETURN);
    });
    (void)PostMessageA(Window(), WM_NULL, 0, 0); // the first message the menu's loop reads
    menu->Popup(100, 100);
    Pump();
    EXPECT_TRUE(looked);
    EXPECT_EQ(m_clicks, std::vector<std::string>{"&Checked"}) << "Down skips nothing before the second item";

    // The mouse chooses too.
    m_clicks.clear();
    // Clicks the middle of item 4, "&Last", in popup-relative coordinates, pressing and then
    // releasing the button.
    g_look = [&](HWND popup, const MSG&) {
        RECT last{};
        RECT window{};
        (void)GetMenuItemRect(nullptr, menu->Handle(), 4, &last);
        (void)GetWindowRect(popup, &window);
        const POINT at{(last.left + last.right) / 2 - window.left, (last.top + last.bottom) / 2 - window.top};
        m_display->InjectMouseButton(reinterpret_cast<WindowId>(popup), at, MouseButton::Left, true);
        m_display->InjectMouseButton(reinterpret_cast<WindowId>(popup), at, MouseButton::Left, false);
        return true;
    };
    (void)PostMessageA(Window(), WM_NULL, 0, 0);
    menu->Popup(100, 100);
    Pump();
    EXPECT_EQ(m_clicks, std::vector<std::string>{"&Last"});
}

TEST_F(SkinMenuItemsTest, UnskinningTakesBackOnlyTheDrawingTheSkinGave)
{
    auto* menu = new TPopupMenu(m_form.get());
    TMenuItem* plain = AddItem(menu->Items(), "&Plain");
    TMenuItem* own = AddItem(menu->Items(), "&Own");
    // An empty handler, so the item counts as drawing itself.
    const TMenuDrawItemEvent ownDrawing = TMenuDrawItemEvent::FromFunction([](TObject*, TCanvas*, TRect, bool) {});
    own->SetOnDrawItem(ownDrawing);
    auto* excluded = new TPopupMenu(m_form.get());
    // The skin's disable tag keeps this menu out of the skinning altogether.
    excluded->SetTag(m_data->DisableTag());
    TMenuItem* untouched = AddItem(excluded->Items(), "&Untouched");
    ShowSkinned();
    EXPECT_TRUE(plain->OnDrawItem() == SkinnedDrawItem());
    EXPECT_TRUE(plain->OnMeasureItem() == SkinnedMeasureItem());
    EXPECT_TRUE(own->OnDrawItem() == ownDrawing) << "an item that draws itself keeps its handler";
    EXPECT_FALSE(excluded->OwnerDraw());
    EXPECT_FALSE(untouched->OnDrawItem().Assigned());

    // Deactivating only schedules the change; advancing by ActionDelay lets it run and free the
    // skinner.
    m_data->SetActive(false);
    Advance(TSkinManage::ActionDelay);
    ASSERT_EQ(Skinner(), nullptr);
    EXPECT_FALSE(plain->OnDrawItem().Assigned());
    EXPECT_FALSE(plain->OnMeasureItem().Assigned());
    EXPECT_TRUE(own->OnDrawItem() == ownDrawing);
    // The item with its own handler still needs owner drawing, so unskinning leaves the menu's
    // OwnerDraw on.
    EXPECT_TRUE(menu->OwnerDraw()) << "the application's own drawing still needs it";
}

TEST_F(SkinMenuItemsTest, TheSystemMenuIsTheSkinsOwnAndFollowsTheWindowsState)
{
    ShowSkinned();
    struct Case {
        const char* name;
        int show;
        std::vector<std::pair<UINT, bool>> enabled;
    };
    // clang-format off
    const Case cases[] = {
        {"normal", SW_SHOWNORMAL,
         {{SC_RESTORE, false}, {SC_MOVE, true}, {SC_SIZE, true}, {SC_MINIMIZE, true}, {SC_MAXIMIZE, true}, {SC_CLOSE, true}}},
        {"maximized", SW_SHOWMAXIMIZED,
         {{SC_RESTORE, true}, {SC_MOVE, false}, {SC_SIZE, false}, {SC_MINIMIZE, true}, {SC_MAXIMIZE, false}, {SC_CLOSE, true}}},
    };
    // clang-format on
    const std::pair<UINT, int> glyphs[] = {
        {SC_RESTORE, 0}, {SC_MAXIMIZE, 1}, {SC_MINIMIZE, 2}, {SC_CLOSE, 3}, {SC_MOVE, -1}};
    // For each show state, the window is first put into that state and the state change is pumped.
    for (const Case& c : cases) {
        (void)ShowWindow(Window(), c.show);
        Pump();
        bool looked = false;
        // Checks, while the menu shows, that the skinner's own menu is the one up. Each command's
        // enabled state must match the case, and each item's glyph index must match; -1 marks Move
        // as having no glyph.
        g_look = [&](HWND popup, const MSG&) -> bool {
            looked = true;
            Key(VK_ESCAPE);
            TPopupMenu* menu = Skinner()->SystemMenu();
            EXPECT_EQ(menu->Tag(), SystemMenuPopupTag);
            EXPECT_TRUE(SkinManager()->IsPopupSkinned(popup)) << c.name;
            for (const auto& [command, on] : c.enabled) {
                const TMenuItem* item = SystemItem(command);
                EXPECT_TRUE(item && item->Enabled() == on) << c.name << " " << command;
            }
            for (const auto& [command, glyph] : glyphs)
                EXPECT_TRUE(SystemItem(command) && SystemItem(command)->ImageIndex() == glyph) << command;
            return true;
        };
        // A right click on the caption.
        m_display->InjectMouseButton(reinterpret_cast<WindowId>(Window()), {WindowSize().cx / 2, 12},
                                     MouseButton::Right, true);
        Nudge();
        Pump();
        EXPECT_TRUE(looked) << c.name;
        // Moves the clock past the double-click time so the next case's click is not taken as the
        // second of a pair.
        Advance(GetDoubleClickTime() + 1);
    }
    ASSERT_NE(m_data->MenuImages(), nullptr);
    // After both cases the skin's data holds 4 menu images, the count of glyphs listed above that
    // are not -1.
    EXPECT_EQ(m_data->MenuImages()->Count(), 4) << "the program's own system menu glyphs";
}

TEST_F(SkinMenuItemsTest, TheSystemMenuIsChosenByKeysAndByMouse)
{
    ShowSkinned();
    // Alt+Space opens it; Up from the top wraps to Close, which Enter chooses.
    g_look = [&](HWND, const MSG&) {
        Key(VK_UP);
        Key(VK_RETURN);
        return true;
    };
    // Alt+Space is sent as a key press of space with the Alt modifier.
    m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), VK_SPACE, " ", ModAlt);
    Nudge();
    Pump();
    EXPECT_FALSE(IsWindowVisible(Window())) << "Close closed the form";

    // The closed form is shown again, and the clock is moved past the double-click time, so the
    // icon click below opens a menu rather than completing a double click.
    m_form->Show();
    Pump();
    Advance(GetDoubleClickTime() + 1);
    // The icon button opens it under itself; a click on Minimize minimizes.
    const TWinSysButton* icon = nullptr;
    // The last visible button whose element action is 3 is taken as the icon button.
    for (const auto& button : Skinner()->Buttons())
        if (button->Visible && button->Element.Action == 3)
            icon = button.get();
    ASSERT_NE(icon, nullptr);
    const RECT iconRect = icon->Rect;
    RECT windowBefore{};
    (void)GetWindowRect(Window(), &windowBefore);
    RECT popupRect{};
    g_look = [&](HWND popup, const MSG&) {
        (void)GetWindowRect(popup, &popupRect);
        const TMenuItem* minimize = SystemItem(SC_MINIMIZE);
        RECT item{};
        EXPECT_TRUE(GetMenuItemRect(nullptr, Skinner()->SystemMenu()->Handle(),
                                    static_cast<UINT>(minimize->MenuIndex()), &item));
        // The centre of Minimize's item, made relative to the popup for the injected clicks.
        const POINT at{(item.left + item.right) / 2 - popupRect.left, (item.top + item.bottom) / 2 - popupRect.top};
        m_display->InjectMouseButton(reinterpret_cast<WindowId>(popup), at, MouseButton::Left, true);
        m_display->InjectMouseButton(reinterpret_cast<WindowId>(popup), at, MouseButton::Left, false);
        return true;
    };
    const POINT centre{(iconRect.left + iconRect.right) / 2, (iconRect.top + iconRect.bottom) / 2};
    const auto id = reinterpret_cast<WindowId>(Window());
    m_display->InjectMouseMove(id, centre);
    m_display->InjectMouseButton(id, centre, MouseButton::Left, true);
    m_display->InjectMouseButton(id, centre, MouseButton::Left, false);
    Nudge();
    Pump();
    EXPECT_TRUE(IsIconic(Window()));
    // The button's rectangle is window-relative, so the popup sits one pixel right of the button's
    // left edge and below its bottom edge. With the window at (200, 100) and the icon at (4, 4,
    // 20, 20), the popup opens at (205, 121).
    EXPECT_EQ(popupRect.left, windowBefore.left + iconRect.left + 1) << "the menu opens under the button";
    EXPECT_EQ(popupRect.top, windowBefore.top + iconRect.bottom + 1);
}

TEST_F(SkinMenuItemsTest, TheIconButtonClickedTwiceQuicklyClosesTheWindow)
{
    ShowSkinned();
    const TWinSysButton* icon = nullptr;
    for (const auto& button : Skinner()->Buttons())
        if (button->Visible && button->Element.Action == 3)
            icon = button.get();
    ASSERT_NE(icon, nullptr);
    const POINT centre{(icon->Rect.left + icon->Rect.right) / 2, (icon->Rect.top + icon->Rect.bottom) / 2};
    const auto id = reinterpret_cast<WindowId>(Window());
    int menus = 0;
    // Counts the menus opened and closes each at once.
    const auto escape = [&](HWND, const MSG&) {
        ++menus;
        Key(VK_ESCAPE);
        return true;
    };
    g_look = escape;
    m_display->InjectMouseMove(id, centre);
    m_display->InjectMouseButton(id, centre, MouseButton::Left, true);
    m_display->InjectMouseButton(id, centre, MouseButton::Left, false);
    Nudge();
    Pump();
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(IsWindowVisible(Window()));
    // g_look cleared itself after the first menu, so it is set again before the second click.
    g_look = escape;
    m_display->InjectMouseButton(id, centre, MouseButton::Left, true);
    m_display->InjectMouseButton(id, centre, MouseButton::Left, false);
    Nudge();
    Pump();
    // The second click comes without advancing the clock, so it falls within the double-click
    // time.
    EXPECT_EQ(menus, 1) << "the second click within the double-click time opens no menu";
    EXPECT_FALSE(IsWindowVisible(Window()));
}

TEST_F(SkinMenuItemsTest, TheBarsDropDownItemsAreDrawnFromTheSkinAndTheSkinnerMayGoMeanwhile)
{
    auto* mainMenu = new TMainMenu(m_form.get());
    TMenuItem* file = AddItem(mainMenu->Items(), "&File");
    AddItem(file, "&Open");
    AddItem(file, "&Save");
    m_form->SetMenu(mainMenu);
    ShowSkinned();
    TDataSkinObject& item = *m_data->Elements().Element("MenuItem");
    const int frameWidth = item.Image.Width() / 5;
    const std::uint32_t selection = ImagePixel(item.Image, 3 * frameWidth + frameWidth / 2, item.Image.Height() / 2);
    std::uint32_t highlighted = 0;
    bool ownerDrawn = false;
    // With no keys, the look runs after the drop-down's first paint. The item's owner-draw state
    // and its highlight pixel are read before the skin is freed; only then does Escape close the
    // drop-down.
    AfterKeys({}, [&](HWND popup) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        (void)GetMenuItemInfoA(file->Handle(), 0, TRUE, &info);
        ownerDrawn = (info.fType & MFT_OWNERDRAW) != 0;
        RECT open{};
        (void)GetMenuItemRect(nullptr, file->Handle(), 0, &open);
        highlighted = PopupPixel(popup, {open.right - 8, (open.top + open.bottom) / 2});
        // The skin goes away while the drop-down shows: its skinner with it.
        FreeSkinManager();
        Key(VK_ESCAPE);
    });
    // F10 opens the bar's first drop-down with its first item highlighted.
    m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), VK_F10);
    Nudge();
    Pump();
    EXPECT_TRUE(ownerDrawn);
    EXPECT_EQ(highlighted, selection) << "the first item opens highlighted in the skin's picture";
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    (void)GetMenuItemInfoA(file->Handle(), 0, TRUE, &info);
    // Read after the loop ends: freeing the skinner mid-menu must still hand the items back their
    // own drawing.
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, 0u) << "the items draw themselves again once the drop-down closes";
    EXPECT_EQ(GetMenu(Window()), mainMenu->Handle()) << "the window has its own bar back";
}

TEST_F(SkinMenuItemsTest, TheSkinMayGoWhileTheSystemMenuShows)
{
    ShowSkinned();
    // The skinner is freed before the keys are typed, so Up followed by Enter would reach Close in
    // a skinned menu. The form staying visible shows that the choice was dropped.
    g_look = [&](HWND, const MSG&) {
        // The skin is switched off from within the menu's loop: the skinner and its menu go.
        FreeSkinManager();
        Key(VK_UP);
        Key(VK_RETURN);
        return true;
    };
    m_display->InjectMouseButton(reinterpret_cast<WindowId>(Window()), {WindowSize().cx / 2, 12}, MouseButton::Right,
                                 true);
    Nudge();
    Pump();
    EXPECT_EQ(SkinManager(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Window())) << "a choice from the skin's menu goes with the skin";
    // The skin's window procedure no longer subclasses the form.
    EXPECT_FALSE(GetWindowSubclass(Window(), &TWinSkinForm::SkinWndProc, 0, nullptr));
}

namespace {

std::vector<WPARAM> g_commands;

// Records the wParam of every WM_COMMAND and leaves all messages to the default procedure.
LRESULT RecordCommands(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND)
        g_commands.push_back(wParam);
    return DefWindowProcA(window, msg, wParam, lParam);
}

} // namespace

// A window of no form object with a menu of its own (as a foreign program's window has): its bar
// is skinned, and its drop-down's items are drawn from their text by the skinner while it shows.
TEST_F(SkinMenuItemsTest, ABareWindowsMenuItemsAreDrawnFromTheirText)
{
    ShowSkinned();
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordCommands;
    wc.lpszClassName = "BareWithMenu";
    (void)RegisterClassA(&wc);
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    (void)AppendMenuA(file, MF_STRING, 101, "&Open");
    (void)AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    (void)AppendMenuA(file, MF_STRING | MF_GRAYED, 102, "&Print");
    (void)AppendMenuA(file, MF_STRING, 103, "&Quit");
    (void)AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    // Created visible with the bar as its menu, so the skin manager can meet it like any other
    // top-level window.
    const HWND window = CreateWindowExA(0, "BareWithMenu", "Bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300, 200,
                                        nullptr, bar, nullptr, nullptr);
    Pump();
    // Either the manager skins it now, or it has skinned it already while the creation was pumped.
    ASSERT_TRUE(SkinManager()->SkinWindow(window) || SkinManager()->FindFormSkinner(window));
    Pump();
    TWinSkinForm* skinner = SkinManager()->FindFormSkinner(window);
    ASSERT_NE(skinner, nullptr);
    ASSERT_NE(skinner->MenuBar(), nullptr);

    TDataSkinObject& item = *m_data->Elements().Element("MenuItem");
    const int frameWidth = item.Image.Width() / 5;
    const std::uint32_t selection = ImagePixel(item.Image, 3 * frameWidth + frameWidth / 2, item.Image.Height() / 2);
    std::uint32_t highlighted = 0;
    int quitHeight = 0;
    const auto id = reinterpret_cast<WindowId>(window);
    // Waits for the popup's first paint and forces it with UpdateWindow before sampling. The
    // height of Quit is read, and the highlight of Open is sampled. Down then skips the separator
    // and grayed Print to reach Quit, so Enter sends command 103.
    g_look = [&](HWND popup, const MSG& msg) {
        if (msg.message != WM_PAINT || msg.hwnd != popup)
            return false;
        (void)UpdateWindow(popup);
        RECT open{};
        RECT quit{};
        (void)GetMenuItemRect(nullptr, file, 0, &open);
        (void)GetMenuItemRect(nullptr, file, 3, &quit);
        quitHeight = quit.bottom - quit.top;
        // In the glyph column, which the caption never reaches.
        highlighted = PopupPixel(popup, {open.left + item.LeftWidth + 8, (open.top + open.bottom) / 2});
        // Down skips the separator and the grayed item.
        m_display->InjectKeyPress(id, VK_DOWN);
        m_display->InjectKeyPress(id, VK_RETURN);
        return true;
    };
    // The mouse move gives the loop its first message, outside the menu.
    m_display->InjectKeyPress(id, VK_F10);
    m_display->InjectMouseMove(id, POINT{150, 150});
    Pump();
    EXPECT_EQ(highlighted, selection) << "the first item opens highlighted in the skin's picture";
    EXPECT_GT(quitHeight, 8) << "measured from its text";
    EXPECT_EQ(g_commands, std::vector<WPARAM>{103});
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    (void)GetMenuItemInfoA(file, 0, TRUE, &info);
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, 0u) << "the items draw themselves again once the drop-down closes";
    (void)DestroyWindow(window);
    Pump();
}

TEST_F(SkinMenuItemsTest, ItemsMakeRoomForTheSkinsPictureButNoMoreThanItHolds)
{
    TDataSkinObject& element = *m_data->Elements().Element("MenuItem");
    const int frameWidth = element.Image.Width() / 5;
    struct Case {
        TMenuMeasure kind;
        bool hasImages;
        int leftWidth;
        int added;
    };
    // Each case gives the extra width added to 50. Popup menus add 12, bars 10 and window menus
    // 26. Without images, a popup adds 23 more and a bar 25 more. Every case also adds the item's
    // LeftWidth, clamped between 0 and the frame width. So 100000 adds frameWidth + 12, and -30
    // adds only the 12.
    const Case cases[] = {
        {TMenuMeasure::PopupMenu, true, 4, 4 + 12},   {TMenuMeasure::PopupMenu, false, 4, 4 + 12 + 23},
        {TMenuMeasure::MainMenu, true, 4, 4 + 10},    {TMenuMeasure::MainMenu, false, 4, 4 + 10 + 25},
        {TMenuMeasure::WindowMenu, false, 4, 4 + 26}, {TMenuMeasure::PopupMenu, true, 100000, frameWidth + 12},
        {TMenuMeasure::PopupMenu, true, -30, 12},
    };
    for (const Case& c : cases) {
        // Changes the shared skin element itself, so each case sees only its own LeftWidth.
        element.LeftWidth = c.leftWidth;
        int width = 50;
        MeasureSkinMenuItem(m_data, c.kind, c.hasImages, width);
        EXPECT_EQ(width, 50 + c.added) << static_cast<int>(c.kind) << " " << c.hasImages << " " << c.leftWidth;
    }
    int width = 50;
    // With no skin data, neither the left width nor the image column is added.
    MeasureSkinMenuItem(nullptr, TMenuMeasure::PopupMenu, true, width);
    EXPECT_EQ(width, 50 + 12) << "without a skin only the fixed room";
}

// An item of a bare window's menu, measured from its text with the drawing font and the skin's
// room, shows its whole caption: drawn as wide as measured, it shows as much of the text colour as
// drawn much wider.
TEST_F(SkinMenuItemsTest, AnItemMeasuredFromItsTextShowsItsWholeCaption)
{
    TSkinMenuItemInfo item;
    item.Caption = "Tile &Horizontally";
    const HDC screen = GetDC(nullptr);
    RECT measured{};
    {
        // Measured with the font the skin draws items in, so the width matches what
        // DrawSkinMenuItem will use.
        const SelectionGuard font(screen, SkinMenuFont());
        (void)DrawTextA(screen, item.Caption.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    }
    (void)ReleaseDC(nullptr, screen);
    int width = measured.right;
    // Grows the text width by the skin's room for a window menu without images.
    MeasureSkinMenuItem(m_data, TMenuMeasure::WindowMenu, false, width);
    // Four pixels of height above the measured text height.
    const int height = measured.bottom + 4;
    const COLORREF text = ColorToRGB(m_data->Elements().Colours().MenuText);
    // Counts the pixels in the menu text colour on a fresh 24-bit picture of the given width.
    const auto textPixels = [&](int drawnWidth) {
        TBitmap picture;
        picture.SetPixelFormat(pf24bit);
        picture.SetSize(drawnWidth, height);
        DrawSkinMenuItem(m_data, picture.Canvas()->Handle(), RECT{0, 0, drawnWidth, height}, false, item, nullptr);
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < drawnWidth; ++x)
                count += GetPixel(picture.Canvas()->Handle(), x, y) == text ? 1 : 0;
        return count;
    };
    const int wide = textPixels(width + 60);
    EXPECT_GT(wide, 0);
    // If the measured width clipped the caption, fewer text pixels would show than in the drawing
    // 60 pixels wider.
    EXPECT_EQ(textPixels(width), wide);
}

// A checked radio item shows the system's bullet, a checked plain item its check mark, whether the
// item comes from a menu object or from a bare menu handle.
TEST_F(SkinMenuItemsTest, CheckedRadioItemsShowABulletAndPlainOnesACheckMark)
{
    // The pixels of `rect` that show `colour`, as rows of '#' and '.' cut to their bounding box.
    const auto shape = [](HDC dc, const RECT& rect, COLORREF colour) {
        // The box starts inverted, so the first matching pixel sets it. With no match it stays
        // empty and the result is an empty string.
        RECT box{rect.right, rect.bottom, rect.left, rect.top};
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if ((GetPixel(dc, x, y) & 0xFFFFFF) == colour)
                    box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                               std::max(box.bottom, y + 1)};
        std::string rows;
        for (int y = box.top; y < box.bottom; ++y, rows += '\n')
            for (int x = box.left; x < box.right; ++x)
                rows += (GetPixel(dc, x, y) & 0xFFFFFF) == colour ? '#' : '.';
        return rows;
    };
    const auto mark = [&](UINT kind) {
        constexpr int side = 13;
        TBitmap mask;
        mask.SetPixelFormat(pf24bit);
        mask.SetSize(side, side);
        RECT local{0, 0, side, side};
        (void)DrawFrameControl(mask.Canvas()->Handle(), &local, DFC_MENU, kind);
        return shape(mask.Canvas()->Handle(), local, 0);
    };
    const COLORREF glyph = ColorToRGB(m_data->Elements().Colours().ButtonText);
    const auto drawnGlyph = [&](const TSkinMenuItemInfo& item) {
        // The glyph is looked for in the first 24 columns of a 120 by 20 item drawn from the skin,
        // in the button text colour.
        constexpr int width = 120, height = 20, column = 24;
        TBitmap picture;
        picture.SetPixelFormat(pf24bit);
        picture.SetSize(width, height);
        DrawSkinMenuItem(m_data, picture.Canvas()->Handle(), RECT{0, 0, width, height}, false, item, nullptr);
        return shape(picture.Canvas()->Handle(), RECT{0, 0, column, height}, glyph);
    };
    const std::string bullet = mark(DFCS_MENUBULLET);
    const std::string check = mark(DFCS_MENUCHECK);
    // The two glyphs must differ, or the comparisons below could not tell a bullet from a check
    // mark.
    ASSERT_NE(bullet, check);

    auto* menu = new TPopupMenu(m_form.get());
    const HMENU bare = CreatePopupMenu();
    (void)AppendMenuA(bare, MF_STRING | MF_CHECKED | MFT_RADIOCHECK, 201, "Radio");
    (void)AppendMenuA(bare, MF_STRING | MF_CHECKED, 202, "Plain");
    struct Case {
        bool radio;
        const char* what;
    };
    // Each kind is checked twice: once from a menu object item and once from the bare menu's item
    // with the same flags.
    for (const Case& c : {Case{true, "radio"}, Case{false, "plain"}}) {
        TMenuItem* object = AddItem(menu->Items(), c.what);
        object->SetRadioItem(c.radio);
        object->SetChecked(true);
        const std::string& expected = c.radio ? bullet : check;
        EXPECT_EQ(drawnGlyph(MenuItemInfoOf(*object)), expected) << c.what << " menu object item";
        EXPECT_EQ(drawnGlyph(MenuItemInfoOf(bare, c.radio ? 201 : 202)), expected) << c.what << " bare menu item";
    }
    (void)DestroyMenu(bare);
}
