/*
 * Tests how the skin manager picks skinners for forms, message boxes, popup menus and controls.
 * SetUp registers a RecordingSkinner factory for each kind in RecordedKinds, and TearDown puts the
 * engine's own factories back. RecordingSkinner keeps a static list of attached instances, so Of
 * can map a window handle back to the skinner attached to it. A message box or popup menu blocks
 * the test inside its modal loop. So a thread-local WH_MSGFILTER hook runs the test's checks: it
 * calls a global callback, then closes the window. Each test posts WM_NULL before opening the
 * window, so the hook gets a message to react to.
 */
#include "SkinnedFormFixture.h"

#include "SkinTestImages.h"
#include "libs/skin/controls/SkinControlKinds.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/Streams.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Icons.h"
#include "platform/winapi/kernel/Threads.h"

#include <functional>
#include <vector>

namespace {

// A control skinner that only records what it was attached to.
class RecordingSkinner : public TSkinControl {
public:
    explicit RecordingSkinner(std::string kind) : m_kind(std::move(kind)) {}
    // Removes every entry for this instance from the static list, so Of can never return a
    // destroyed skinner.
    ~RecordingSkinner() override { std::erase(Live(), this); }

    // Only windowed controls get a handle recorded; for any other control the handle stays null,
    // so Of never finds it and IsDead stays false.
    void AttachControl(TWinSkinForm&, TControl& control, int boxFlag) override
    {
        m_control = &control;
        BoxFlag = boxFlag;
        if (auto* windowed = dynamic_cast<TWinControl*>(&control))
            m_window = windowed->Handle();
        Live().push_back(this);
    }
    void AttachWindow(TWinSkinForm&, HWND window) override
    {
        m_window = window;
        Live().push_back(this);
    }
    // Detach only bumps the shared counter; the instance leaves Live only when it is destroyed.
    void Detach() override { ++Detached(); }
    void SkinChanged() override { ++Changes; }
    // A skinner counts as dead only after a handle was recorded and that window has since gone.
    [[nodiscard]] bool IsDead() const override { return m_window && !IsWindow(m_window); }
    [[nodiscard]] HWND Handle() const override { return m_window; }
    [[nodiscard]] TControl* Control() const override { return m_control; }

    // A function-local static, so the list exists before its first use and all instances share it.
    static std::vector<RecordingSkinner*>& Live()
    {
        static std::vector<RecordingSkinner*> live;
        return live;
    }
    static int& Detached()
    {
        static int count = 0;
        return count;
    }
    // Linear search that returns the first skinner whose recorded handle matches, or null when
    // none does.
    static RecordingSkinner* Of(HWND window)
    {
        for (RecordingSkinner* skinner : Live())
            if (skinner->m_window == window)
                return skinner;
        return nullptr;
    }

    const std::string& Kind() const { return m_kind; }
    // Stays -1 until AttachControl sets it.
    int BoxFlag = -1;
    int Changes = 0;

private:
    std::string m_kind;
    TControl* m_control = nullptr;
    HWND m_window = nullptr;
};

// SetUp and TearDown both loop over this one array, so every kind replaced in SetUp is restored or
// removed in TearDown.
const char* const RecordedKinds[] = {"TSkinButton", "TSkinEdit", "TSkinBox", "TSkinCheckBox", "TSkinGroupBox"};

class SkinManageTest : public SkinnedFormFixture {
protected:
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        for (const char* kind : RecordedKinds)
            RegisterSkinner(kind, [kind] { return std::make_unique<RecordingSkinner>(kind); });
        // Reset so each test counts detaches from zero.
        RecordingSkinner::Detached() = 0;
    }
    void TearDown() override
    {
        // The base teardown runs first, while the recording factories are still registered.
        SkinnedFormFixture::TearDown();
        // The engine's own skinners come back for the tests that follow.
        const auto builtIn = BuiltInSkinners();
        for (const char* kind : RecordedKinds) {
            // Kinds that have a built-in factory get it back, and the rest are unregistered, so no
            // recording factory carries over into later tests.
            if (const auto found = builtIn.find(kind); found != builtIn.end())
                RegisterSkinner(kind, found->second);
            else
                UnregisterSkinner(kind);
        }
    }
};

// A top-level window of a class of that name, shown.
HWND MakeBareWindow(const char* className, DWORD style = WS_OVERLAPPEDWINDOW)
{
    // RegisterClassA's result is ignored because a second registration of the same class name
    // fails; creation then uses the earlier registration.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = className;
    (void)RegisterClassA(&wc);
    // WS_VISIBLE is always added, so the window is shown whatever style is passed in.
    return CreateWindowExA(0, className, "Bare", style | WS_VISIBLE, 60, 60, 300, 200, nullptr, nullptr, nullptr,
                           nullptr);
}

// A test sets this before opening the box; BoxFilter moves it out and clears it, so it runs at
// most once.
std::function<void(HWND box)> g_inBox;

// Runs the test's look at a message box once its skinner has started, then closes the box.
LRESULT BoxFilter(int code, WPARAM wParam, LPARAM lParam)
{
    // MSGF_DIALOGBOX marks messages from a dialog's modal loop, so this branch runs while the
    // message box is up.
    if (code == MSGF_DIALOGBOX && g_inBox) {
        // Message boxes use the standard dialog class "#32770".
        const HWND box = FindWindowA("#32770", nullptr);
        const TWinSkinForm* skinner = box && SkinManager() ? SkinManager()->FindFormSkinner(box) : nullptr;
        // Waits only while a skinner exists but hasn't reached Running; with no skinner at all it
        // looks at once, so the refused case can see that nothing was skinned.
        if (!skinner || skinner->Lifecycle() == TWinSkinForm::Running) {
            // The callback is taken out and cleared before it runs, so messages handled inside it,
            // such as the paint from UpdateWindow, can't run it a second time.
            const auto look = std::move(g_inBox);
            g_inBox = nullptr;
            look(box);
            (void)PostMessageA(box, WM_CLOSE, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

TEST_F(SkinManageTest, MessageBoxesAreSkinnedByTheDialogSkinData)
{
    ShowSkinned();
    // The form owns the data; sfDialog makes it the skin data used for dialogs, which the look at
    // 145 checks.
    auto* dialogData = new TSkinData(m_form.get());
    dialogData->SetSkinFormtype(sfDialog);
    dialogData->Loaded();
    TFileStream file(OurSkinFile(), fmOpenRead);
    ASSERT_TRUE(dialogData->LoadSkinFromStream(file));
    // The hook covers only this thread, and it is installed before MessageDlg blocks, because the
    // checks can run only from inside the modal loop.
    const HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, BoxFilter, nullptr, GetCurrentThreadId());
    bool looked = false;
    g_inBox = [&](HWND box) {
        looked = true;
        ASSERT_NE(box, nullptr);
        const TWinSkinForm* skinner = SkinManager()->FindFormSkinner(box);
        ASSERT_NE(skinner, nullptr);
        EXPECT_EQ(skinner->SkinData(), dialogData);
        EXPECT_EQ(skinner->BorderKind(), TWinSkinForm::bkDialog);
        EXPECT_EQ(SendMessageA(box, WM_SKIN_QUERYSKINNED, 0, 0), 1);
        EXPECT_EQ(skinner->Borders().top, 26);
        const GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
        EXPECT_NE(GetWindowRgn(box, region.Get()), ERROR);
        // The title fits beside the close button and is drawn whole from the first paint on.
        (void)UpdateWindow(box);
        // The caption rect must be exactly as wide as the padded title, so the title isn't clipped
        // beside the close button.
        EXPECT_EQ(skinner->CaptionTextRect().right - skinner->CaptionTextRect().left, CaptionTextWidth("  Confirm "));
    };
    (void)PostMessageA(Window(), WM_NULL, 0, 0);
    (void)MessageDlg("Skinned?", mtConfirmation, {mbOK}, 0);
    (void)UnhookWindowsHookEx(hook);
    // Proves the hook ran at all; otherwise none of the expectations in the lambda would have been
    // checked.
    EXPECT_TRUE(looked);
}

TEST_F(SkinManageTest, AMessageBoxsButtonsWearTheSkinsButtonFaces)
{
    ShowSkinned();
    auto* dialogData = new TSkinData(m_form.get());
    dialogData->SetSkinFormtype(sfDialog);
    dialogData->Loaded();
    TFileStream file(OurSkinFile(), fmOpenRead);
    ASSERT_TRUE(dialogData->LoadSkinFromStream(file));
    // The left edge, half way down, of the focused frame of the skin's button picture.
    TBitmap& faces = dialogData->Elements().Buttons().Image;
    // The button picture holds five frames side by side, and frame 4 is the focused one; for a
    // 250-pixel-wide picture each frame is 50 wide and the sample is taken at x = 201.
    const int width = faces.Width() / 5;
    // Converted with ColorToRGB, so it compares with GetPixel's COLORREF once the top byte is
    // masked off at 182.
    const auto edge = static_cast<std::uint32_t>(ColorToRGB(PixelAt(faces, width * 4 + 1, faces.Height() / 2)));
    const HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, BoxFilter, nullptr, GetCurrentThreadId());
    int edgePixels = 0;
    g_inBox = [&](HWND box) {
        (void)UpdateWindow(box);
        RECT client{};
        (void)GetClientRect(box, &client);
        const HDC dc = GetDC(box);
        // Counts every client pixel that has the edge colour; the OK button's left edge should
        // give at least ten.
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                edgePixels += (static_cast<std::uint32_t>(GetPixel(dc, x, y)) & 0xFFFFFF) == edge ? 1 : 0;
        (void)ReleaseDC(box, dc);
    };
    (void)PostMessageA(Window(), WM_NULL, 0, 0);
    (void)MessageDlg("Skinned?", mtConfirmation, {mbOK}, 0);
    (void)UnhookWindowsHookEx(hook);
    // The OK button's left edge, down its height.
    EXPECT_GE(edgePixels, 10);
}

TEST_F(SkinManageTest, MessageBoxesFollowTheSettingsOfTheMainSkinData)
{
    ShowSkinned();
    struct Case {
        const char* name;
        bool refused; // the application's OnFormSkin says no to "#32770"
        bool skinned;
    };
    // One case keeps the default handler behaviour and one refuses "#32770"; both expect the hook
    // to look.
    const Case cases[] = {{"skinned with the main skin data", false, true}, {"refused by the handler", true, false}};
    const HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, BoxFilter, nullptr, GetCurrentThreadId());
    for (const Case& c : cases) {
        // The handler is replaced on each pass and captures refused by value, so it doesn't depend
        // on the loop variable.
        m_data->SetOnFormSkin(
            TOnFormSkin::FromFunction([refused = c.refused](TObject*, const std::string& name, bool& doSkin) {
                if (refused && name == "#32770")
                    doSkin = false;
            }));
        bool looked = false;
        // Takes c by reference, which is fine because the look runs inside MessageDlg during this
        // same pass.
        g_inBox = [&](HWND box) {
            looked = true;
            const TWinSkinForm* skinner = SkinManager()->FindFormSkinner(box);
            EXPECT_EQ(skinner != nullptr, c.skinned) << c.name;
            if (skinner) {
                EXPECT_EQ(skinner->SkinData(), m_data) << c.name;
            }
        };
        (void)PostMessageA(Window(), WM_NULL, 0, 0);
        (void)MessageDlg("Skinned?", mtInformation, {mbOK}, 0);
        EXPECT_TRUE(looked) << c.name;
    }
    (void)UnhookWindowsHookEx(hook);
}

TEST_F(SkinManageTest, ExcludedWindowsAreLeftAlone)
{
    ShowSkinned();
    m_data->SetOnFormSkin(TOnFormSkin::FromFunction([](TObject*, const std::string& name, bool& doSkin) {
        if (name == "RefusedByHandler")
            doSkin = false;
    }));
    struct Case {
        const char* className;
        DWORD style;
        bool skinned;
    };
    // "TApplication" is refused by class name, "RefusedByHandler" by the OnFormSkin handler above,
    // and "PrintPreviewWindow" is skinned only while the options hold xoPreview.
    const Case cases[] = {
        {"PlainTopLevel", WS_OVERLAPPEDWINDOW, true},
        {"TApplication", WS_OVERLAPPEDWINDOW, false},
        {"RefusedByHandler", WS_OVERLAPPEDWINDOW, false},
        {"PrintPreviewWindow", WS_OVERLAPPEDWINDOW, true}, // our options hold xoPreview
    };
    for (const Case& c : cases) {
        const HWND window = MakeBareWindow(c.className, c.style);
        // Pumped so the new window's creation messages are handled before SkinWindow looks at it.
        Pump();
        (void)SkinManager()->SkinWindow(window);
        EXPECT_EQ(SkinManager()->FindFormSkinner(window) != nullptr, c.skinned) << c.className;
        (void)DestroyWindow(window);
        // Pumped after destroying the window, so its skinner can go before the next case.
        Pump();
    }
    // Default options drop xoPreview, so the preview class is now refused.
    m_data->SetOptions(TSkinOptions{});
    const HWND preview = MakeBareWindow("PrintPreviewWindow");
    Pump();
    EXPECT_FALSE(SkinManager()->SkinWindow(preview));
    (void)DestroyWindow(preview);
    Pump();
}

TEST_F(SkinManageTest, ControlsGetTheSkinnerTheirClassAndTheSettingsAskFor)
{
    auto* button = new TButton(m_form.get());
    button->SetParent(m_form.get());
    button->SetBounds(10, 10, 80, 25);
    auto* edit = new TEdit(m_form.get());
    edit->SetParent(m_form.get());
    edit->SetBounds(10, 50, 120, 21);
    auto* hidden = new TButton(m_form.get());
    hidden->SetParent(m_form.get());
    hidden->SetBounds(10, 90, 80, 25);
    // Apart from its position, this button differs from the first only by this tag, and it expects
    // no skinner.
    hidden->SetTag(99);
    auto* box = new TGroupBox(m_form.get());
    box->SetParent(m_form.get());
    box->SetBounds(150, 10, 200, 100);
    auto* inner = new TCheckBox(m_form.get());
    inner->SetParent(box);
    inner->SetBounds(10, 20, 100, 20);
    // Skinned only after every control exists, so the first pass meets all of them.
    ShowSkinned();
    const auto kindOf = [](TWinControl* control) {
        const RecordingSkinner* skinner = RecordingSkinner::Of(control->Handle());
        return skinner ? skinner->Kind() : std::string("none");
    };
    EXPECT_EQ(kindOf(button), "TSkinButton");
    EXPECT_EQ(kindOf(edit), "TSkinEdit");
    EXPECT_EQ(kindOf(hidden), "none");
    EXPECT_EQ(kindOf(box), "TSkinGroupBox");
    // The group box's own children are skinned too.
    EXPECT_EQ(kindOf(inner), "TSkinCheckBox");
    // Four skinners: button, edit, group box and check box; the tagged button has none.
    EXPECT_EQ(Skinner()->Skinners().size(), 4u);

    // A Skin3rd line maps a class to "nil": its controls stay unskinned.
    m_data->Skin3rd()->Clear();
    (void)m_data->Skin3rd()->Add("TButton=nil");
    // Deactivating queues the unskin, and waiting ActionDelay runs it, detaching all four
    // recording skinners.
    m_data->SetActive(false);
    Advance(TSkinManage::ActionDelay);
    EXPECT_EQ(RecordingSkinner::Detached(), 4);
    m_data->SetActive(true);
    Advance(TSkinManage::ActionDelay);
    // The Skin3rd "nil" line now keeps TButton unskinned, while TEdit still gets its skinner.
    EXPECT_EQ(kindOf(button), "none");
    EXPECT_EQ(kindOf(edit), "TSkinEdit");
}

TEST_F(SkinManageTest, OnlyTheLastOfQuickRequestsRuns)
{
    ShowSkinned();
    // Two quick changes leave one pending action, the later skin-all, which runs once the delay
    // has passed.
    m_data->SetActive(false);
    m_data->SetActive(true);
    EXPECT_EQ(SkinManager()->PendingAction(), TSkinManage::ActionSkinAll);
    Advance(TSkinManage::ActionDelay);
    EXPECT_NE(Skinner(), nullptr);
    EXPECT_EQ(SendMessageA(Window(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
}

// The form text of a form holding a skin data component, with the package bytes as its
// SkinStream when there are any.
std::string FormWithSkinData(const std::string& package)
{
    // Builds form text that names SkinData1 as a TSkinData child, active from the start.
    std::string text = "object SkinnedForm: TForm\n  Left = 40\n  Top = 40\n  Width = 424\n  Height = 374\n"
                       "  object SkinData1: TSkinData\n    Active = True\n";
    if (!package.empty()) {
        // Binary properties are written as hex digit pairs inside braces.
        static const char digits[] = "0123456789ABCDEF";
        // A four-byte little-endian length comes first; a 300-byte package gives 2C 01 00 00
        // before the package bytes.
        std::string bytes(4, '\0');
        const auto count = static_cast<std::uint32_t>(package.size());
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
        bytes += package;
        text += "    SkinStream = {";
        for (unsigned char byte : bytes) {
            // High nibble first, then low nibble.
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
        text += "}\n";
    }
    return text + "  end\nend\n";
}

std::string ReadAll(const std::string& file)
{
    TFileStream stream(file, fmOpenRead);
    // The buffer is sized from the stream, so the whole file is read in one call.
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

TEST_F(SkinManageTest, AFormReadWithASkinStreamIsSkinnedAndOneWithoutStaysPlain)
{
    // Registered so the form reader can create a TSkinData by its class name.
    RegisterClasses({TSkinData::StaticClass()});
    for (const bool withSkin : {false, true}) {
        // A fresh manager on each pass, so the data read here becomes its main skin data.
        FreeSkinManager();
        auto form = std::make_unique<TForm>(nullptr);
        (void)ReadComponentText(FormWithSkinData(withSkin ? ReadAll(OurSkinFile()) : std::string()), form.get());
        auto* data = dynamic_cast<TSkinData*>(form->FindComponent("SkinData1"));
        ASSERT_NE(data, nullptr);
        // Without a stream the data stays pending and inactive; with one it loads and activates.
        EXPECT_EQ(data->Pending(), !withSkin);
        EXPECT_EQ(data->Active(), withSkin);
        ASSERT_NE(SkinManager(), nullptr);
        EXPECT_EQ(SkinManager()->MainSkinData(), data);
        form->Show();
        Pump();
        Advance(TSkinManage::ActionDelay);
        EXPECT_EQ(SkinManager()->FindFormSkinner(form->Handle()) != nullptr, withSkin);
        // The manager is freed before the form is destroyed, and the pump lets the destruction
        // messages finish.
        FreeSkinManager();
        form.reset();
        Pump();
    }
}

namespace {

std::function<bool(HWND popup)> g_inMenu;

// Looks at the open popup menu until the test is satisfied (or enough messages have gone by),
// then closes the menu.
LRESULT MenuFilter(int code, WPARAM wParam, LPARAM lParam)
{
    // Counts looks that didn't succeed; after 50 the menu is closed anyway, and the count resets
    // whenever the menu closes.
    static int looks = 0;
    if (code == MSGF_MENU && g_inMenu) {
        // "#32768" is the standard popup menu window class.
        const HWND popup = FindWindowA("#32768", nullptr);
        if (g_inMenu(popup) || ++looks > 50) {
            g_inMenu = nullptr;
            looks = 0;
            (void)EndMenu();
        } else {
            (void)PostMessageA(GetWindow(popup, GW_OWNER), WM_NULL, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

TEST_F(SkinManageTest, PopupMenusWearTheSkinsMenuFrameAndAreLeftWhenTheyClose)
{
    ShowSkinned();
    // The colour expected at the popup's top-left pixel; the read value is cut to its low 24 bits
    // before the comparison.
    constexpr std::uint32_t menuFrame = 0x7A8EAA;
    const HMENU menu = CreatePopupMenu();
    (void)AppendMenuA(menu, MF_STRING, 1, "First");
    (void)AppendMenuA(menu, MF_STRING, 2, "Second");
    const HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, MenuFilter, nullptr, GetCurrentThreadId());
    bool framed = false;
    bool skinned = false;
    g_inMenu = [&](HWND popup) {
        if (!popup)
            return false;
        skinned = SendMessageA(popup, WM_SKIN_QUERYSKINNED, 0, 0) == 1 && SkinManager()->IsPopupSkinned(popup);
        // value_or(0) makes an unreadable pixel count as not framed.
        framed = m_display->WindowPixel(reinterpret_cast<WindowId>(popup), 0, 0).value_or(0) % 0x1000000 == menuFrame;
        return framed;
    };
    (void)PostMessageA(Window(), WM_NULL, 0, 0);
    (void)TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, Window(), nullptr);
    (void)UnhookWindowsHookEx(hook);
    (void)DestroyMenu(menu);
    // Pumped so the closed menu's skinner can be released before the list is checked.
    Pump();
    EXPECT_TRUE(skinned);
    EXPECT_TRUE(framed);
    EXPECT_TRUE(SkinManager()->PopupSkinners().empty());
}

// A main skin data keeps the application window's small icon, taken when its form has been read,
// on the key colour; read again without an icon, it keeps the one it had.
TEST_F(SkinManageTest, AMainSkinDataTakesTheApplicationsIconWhenItsFormIsRead)
{
    const HWND application = Application->Handle();
    m_data->Loaded();
    // Before any small icon is set, Loaded leaves AppIcon empty but already 24-bit.
    EXPECT_TRUE(m_data->AppIcon().Empty());
    EXPECT_EQ(m_data->AppIcon().PixelFormat(), pf24bit);

    const int cx = GetSystemMetrics(SM_CXSMICON);
    const int cy = GetSystemMetrics(SM_CYSMICON);
    const auto colour = SolidBitmap(cx, cy, clRed);
    // Rows of a monochrome bitmap passed to CreateBitmap are padded to 16 bits; for cx = cy = 16
    // that is 2 bytes a row and 32 bytes in all, and zeros in the AND mask leave the icon opaque.
    const std::vector<std::uint8_t> opaque(static_cast<std::size_t>((cx + 15) / 16 * 2 * cy), 0);
    const GdiObject<HBITMAP> mask(CreateBitmap(cx, cy, 1, 1, opaque.data()));
    // TRUE makes an icon rather than a cursor, so the hotspot is ignored.
    ICONINFO info{TRUE, 0, 0, mask.Get(), colour->Handle()};
    const HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    (void)SendMessageA(application, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    m_data->Loaded();
    TBitmap& taken = m_data->AppIcon();
    EXPECT_EQ(taken.Width(), cx);
    EXPECT_EQ(taken.Height(), cy);
    EXPECT_EQ(PixelAt(taken, cx / 2, cy / 2), clRed);
    // The taken icon is keyed on the key colour, so its background can be drawn transparent.
    EXPECT_EQ(taken.TransparentColor(), TColor(0xFF00FF));

    (void)SendMessageA(application, WM_SETICON, ICON_SMALL, 0);
    // With the small icon cleared, Loaded keeps the red icon it took before.
    m_data->Loaded();
    EXPECT_EQ(PixelAt(m_data->AppIcon(), cx / 2, cy / 2), clRed);
    (void)DestroyIcon(icon);
}
