#include "SkinnedFormFixture.h"

#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/core/Streams.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/user/ScrollBarControl.h"

namespace {

// Our skin: borders 4 wide, a caption bar 26 high, the close button 21 x 17 at 27 from the right.
constexpr int Border = 4;
constexpr int Caption = 26;
constexpr int CloseFromRight = 27;
constexpr int ButtonTop = 4;

// Colours of our skin's pictures (tools/skingen draws them).
constexpr std::uint32_t CaptionActiveRow12 = 0x4770A7;
constexpr std::uint32_t CaptionInactiveRow12 = 0xA0ADBF;
constexpr std::uint32_t LeftBorderOutline = 0x1A3050;
// The left edge of the close button's cross cell in each of its four frames.
constexpr std::uint32_t CloseNormal = 0x601C18;
constexpr std::uint32_t ClosePressed = 0x501410;
constexpr std::uint32_t CloseHot = 0x6E1E18;
constexpr std::uint32_t CloseInactive = 0x687486;

// A form of another library that scrolls its contents itself while AutoScroll is on.
class TScrollingForm : public TForm {
    CLASSLIB_DECLARE_CLASS;

public:
    explicit TScrollingForm(TComponent* owner) : TForm(owner) {}
    [[nodiscard]] bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool on) { m_autoScroll = on; }

private:
    bool m_autoScroll = true;
};

void DescribeScrollingForm(TClassBuilder& c)
{
    c.Boolean("AutoScroll", &TScrollingForm::AutoScroll, &TScrollingForm::SetAutoScroll).Default(true);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TScrollingForm, TForm, nullptr, DescribeScrollingForm)

using WinSkinFormTest = SkinnedFormFixture;

TEST_F(WinSkinFormTest, TheFormGetsTheSkinsFrameAroundAnUnchangedClientArea)
{
    ShowSkinned();
    const SIZE client = ClientSize();
    EXPECT_EQ(client.cx, m_clientBefore.cx);
    EXPECT_EQ(client.cy, m_clientBefore.cy);
    const SIZE window = WindowSize();
    EXPECT_EQ(window.cx, client.cx + 2 * Border);
    EXPECT_EQ(window.cy, client.cy + Caption + Border);
    const RECT borders = Skinner()->Borders();
    EXPECT_EQ(borders.left, Border);
    EXPECT_EQ(borders.top, Caption);
    EXPECT_EQ(borders.right, Border);
    EXPECT_EQ(borders.bottom, Border);
    EXPECT_EQ(SendMessageA(Window(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
    // The form takes the skin's face colour.
    EXPECT_EQ(m_form->Color(), m_data->Elements().Colours().ButtonFace);
}

TEST_F(WinSkinFormTest, CaptionBordersButtonsAndTitleAreDrawnFromTheSkin)
{
    ShowSkinned();
    const SIZE window = WindowSize();
    EXPECT_EQ(Shown({window.cx / 2, 12}), CaptionActiveRow12);
    EXPECT_EQ(Shown({0, window.cy / 2}), LeftBorderOutline);
    EXPECT_EQ(Shown({window.cx - CloseFromRight, ButtonTop + 8}), CloseNormal);
    // The title in the skin's active text colour (white), after the icon button.
    const RECT text = Skinner()->CaptionTextRect();
    ASSERT_GT(text.right, text.left);
    bool white = false;
    for (int x = text.left; x < text.right && !white; ++x)
        for (int y = text.top; y < text.bottom && !white; ++y)
            white = Shown({x, y}) == 0xFFFFFF;
    EXPECT_TRUE(white);
    // The client area shows the skin's face colour.
    EXPECT_EQ(Shown({window.cx / 2, window.cy / 2}), 0xE8EDF3u);
}

TEST_F(WinSkinFormTest, TheWindowRegionCutsTheBordersKeyColouredCorners)
{
    ShowSkinned();
    const SIZE window = WindowSize();
    const GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(Window(), region.Get()), ERROR);
    EXPECT_FALSE(PtInRegion(region.Get(), 0, 0));
    EXPECT_FALSE(PtInRegion(region.Get(), 1, 0));
    EXPECT_FALSE(PtInRegion(region.Get(), window.cx - 1, 0));
    EXPECT_TRUE(PtInRegion(region.Get(), 2, 0));
    EXPECT_TRUE(PtInRegion(region.Get(), 0, 2));
    EXPECT_TRUE(PtInRegion(region.Get(), window.cx / 2, window.cy / 2));
    EXPECT_TRUE(PtInRegion(region.Get(), window.cx / 2, 0));
}

TEST_F(WinSkinFormTest, DeactivationSwitchesTheCaptionAndButtonsToTheirInactivePictures)
{
    ShowSkinned();
    const SIZE window = WindowSize();
    (void)SendMessageA(Window(), WM_NCACTIVATE, FALSE, 0);
    Pump();
    EXPECT_FALSE(Skinner()->Active());
    EXPECT_EQ(Shown({window.cx / 2, 12}), CaptionInactiveRow12);
    EXPECT_EQ(Shown({window.cx - CloseFromRight, ButtonTop + 8}), CloseInactive);
    (void)SendMessageA(Window(), WM_NCACTIVATE, TRUE, 0);
    Pump();
    EXPECT_EQ(Shown({window.cx / 2, 12}), CaptionActiveRow12);
}

TEST_F(WinSkinFormTest, TheCloseButtonShowsHoverAndPressAndClosesOnRelease)
{
    ShowSkinned();
    const SIZE window = WindowSize();
    const POINT close{window.cx - CloseFromRight + 10, ButtonTop + 8};
    const POINT closeEdge{window.cx - CloseFromRight, ButtonTop + 8};
    MoveMouse(close);
    EXPECT_EQ(Shown(closeEdge), CloseHot);
    Button(close, true);
    EXPECT_EQ(Shown(closeEdge), ClosePressed);
    EXPECT_TRUE(IsWindowVisible(Window()));
    Button(close, false);
    EXPECT_FALSE(m_form->Visible());
}

TEST_F(WinSkinFormTest, LeavingAButtonTurnsItBackToNormal)
{
    ShowSkinned();
    const SIZE window = WindowSize();
    const POINT closeEdge{window.cx - CloseFromRight, ButtonTop + 8};
    MoveMouse({window.cx - CloseFromRight + 10, ButtonTop + 8});
    ASSERT_NE(Skinner()->HotObject(), nullptr);
    MoveMouse({window.cx / 2, 12});
    EXPECT_EQ(Skinner()->HotObject(), nullptr);
    EXPECT_EQ(Shown(closeEdge), CloseNormal);
}

TEST_F(WinSkinFormTest, AHotButtonShowsTheInactivePictureOnceTheWindowIsDeactivated)
{
    ShowSkinned();
    const SIZE window = WindowSize();
    MoveMouse({window.cx - CloseFromRight + 10, ButtonTop + 8});
    ASSERT_NE(Skinner()->HotObject(), nullptr);
    // Another window takes the activation; the mouse leaves through it, unseen by the frame.
    (void)SendMessageA(Window(), WM_NCACTIVATE, FALSE, 0);
    Pump();
    EXPECT_EQ(Skinner()->HotObject(), nullptr);
    EXPECT_EQ(Shown({window.cx - CloseFromRight, ButtonTop + 8}), CloseInactive);
}

TEST_F(WinSkinFormTest, TheMinimiseButtonMinimisesTheWindow)
{
    ShowSkinned();
    const SIZE window = WindowSize();
    RECT normal{};
    (void)GetWindowRect(Window(), &normal);
    const POINT minimise{window.cx - 73 + 10, ButtonTop + 8};
    Button(minimise, true);
    Button(minimise, false);
    EXPECT_TRUE(IsIconic(Window()));

    // With no window manager to keep its icon (the headless screen has none), the window is a
    // small caption bar at the bottom left, drawn by the skin as its restored caption is. A click
    // on it brings the window back at its place and size.
    Pump();
    RECT bar{};
    (void)GetWindowRect(Window(), &bar);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.bottom, m_display->WorkArea().bottom);
    EXPECT_EQ(bar.right - bar.left, GetSystemMetrics(SM_CXMINIMIZED));
    int skinned = 0;
    for (int x = bar.left; x < bar.right; ++x) {
        const std::uint32_t shown = m_display->ScreenPixel(x, bar.top + 12) & 0xFFFFFFu;
        skinned += shown == CaptionActiveRow12 || shown == CaptionInactiveRow12;
    }
    EXPECT_GT(skinned, 20) << "the skin's caption";
    EXPECT_TRUE(m_display->SaveScreenPng(std::filesystem::path(MODEM_TEST_PICTURES) / "skinned-minimised-bare.png"));
    Button({60, 12}, true);
    Button({60, 12}, false);
    EXPECT_FALSE(IsIconic(Window()));
    RECT restored{};
    (void)GetWindowRect(Window(), &restored);
    EXPECT_TRUE(EqualRect(&restored, &normal));
}

// A skin whose caption buttons sit lower than the minimised strip is high: the strip shows them
// whole, or not at all, never a cut-off part.
TEST_F(WinSkinFormTest, TheMinimisedStripShowsItsButtonsWhole)
{
    ShowSkinned();
    constexpr int Lower = 6; // the close button then reaches 27 down, past the 24 high strip
    for (const auto& button : Skinner()->Buttons())
        button->Element.YCoord += Lower;
    (void)SendMessageA(Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    ASSERT_TRUE(IsIconic(Window()));
    RECT bar{};
    (void)GetWindowRect(Window(), &bar);
    int shown = 0;
    for (const auto& button : Skinner()->Buttons()) {
        if (!button->Visible || IsRectEmpty(&button->Rect))
            continue;
        ++shown;
        EXPECT_GE(button->Rect.top, 0);
        EXPECT_LE(button->Rect.bottom, bar.bottom - bar.top);
    }
    EXPECT_GT(shown, 0) << "restore and close fit the strip";
    for (const auto& button : Skinner()->Buttons())
        button->Element.YCoord -= Lower;
}

TEST_F(WinSkinFormTest, DraggingTheCaptionMovesTheWindow)
{
    ShowSkinned();
    RECT before{};
    (void)GetWindowRect(Window(), &before);
    const POINT grip{150, 12};
    const POINT dropped{grip.x + 30, grip.y + 20};
    const auto id = reinterpret_cast<WindowId>(Window());
    // The move runs a loop of its own: the whole gesture is queued before it starts.
    m_display->InjectMouseMove(id, grip);
    m_display->InjectMouseButton(id, grip, MouseButton::Left, true);
    m_display->InjectMouseMove(id, dropped);
    m_display->InjectMouseButton(id, dropped, MouseButton::Left, false);
    Pump();
    RECT after{};
    (void)GetWindowRect(Window(), &after);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 20);
}

TEST_F(WinSkinFormTest, UnskinningGivesBackTheWindowAsItWas)
{
    (void)m_form->Handle();
    const WNDPROC procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Window(), GWLP_WNDPROC));
    const TColor colour = m_form->Color();
    const SIZE windowBefore = WindowSize();
    ShowSkinned();
    m_data->SetActive(false);
    Advance(TSkinManage::ActionDelay);
    EXPECT_EQ(Skinner(), nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Window(), GWLP_WNDPROC)), procedure);
    EXPECT_EQ(m_form->Color(), colour);
    EXPECT_EQ(WindowSize().cx, windowBefore.cx);
    EXPECT_EQ(WindowSize().cy, windowBefore.cy);
    EXPECT_EQ(ClientSize().cx, m_clientBefore.cx);
    EXPECT_EQ(ClientSize().cy, m_clientBefore.cy);
    const GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetWindowRgn(Window(), region.Get()), ERROR);
    EXPECT_NE(SendMessageA(Window(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
}

TEST_F(WinSkinFormTest, ASecondStartDoesNotSubclassAgain)
{
    ShowSkinned();
    const LONG_PTR procedure = GetWindowLongPtrA(Window(), GWLP_WNDPROC);
    const SIZE window = WindowSize();
    (void)SendMessageA(Window(), WM_SKIN_START, 0, SkinStartParam);
    Pump();
    EXPECT_EQ(GetWindowLongPtrA(Window(), GWLP_WNDPROC), procedure);
    EXPECT_EQ(WindowSize().cx, window.cx);
    EXPECT_EQ(WindowSize().cy, window.cy);
}

TEST_F(WinSkinFormTest, AFormTaggedNinetyNineStaysUnskinned)
{
    m_form->SetTag(99);
    m_form->Show();
    Pump();
    EXPECT_EQ(Skinner(), nullptr);
}

TEST_F(WinSkinFormTest, DestroyingTheSkinnedFormLeavesADeadSkinnerThatIsDropped)
{
    ShowSkinned();
    m_form.reset();
    Pump();
    SkinManager()->Purge();
    EXPECT_TRUE(SkinManager()->FormSkinners().empty());
}

TEST_F(WinSkinFormTest, ANewCaptionIsPaintedAtOnceWithoutRunningQueuedMessages)
{
    ShowSkinned();
    const RECT before = Skinner()->CaptionTextRect();
    // A close request waits in the queue: painting the caption must not run it.
    (void)PostMessageA(Window(), WM_CLOSE, 0, 0);
    m_form->SetCaption("A much longer caption than the one before");
    EXPECT_TRUE(m_form->Visible());
    EXPECT_GT(Skinner()->CaptionTextRect().right, before.right);
    Pump();
    EXPECT_FALSE(m_form->Visible());
}

TEST_F(WinSkinFormTest, AHotButtonIsLeftByTheTimerOnceTheMouseIsElsewhere)
{
    ShowSkinned();
    const SIZE window = WindowSize();
    MoveMouse({window.cx - CloseFromRight + 10, ButtonTop + 8});
    ASSERT_NE(Skinner()->HotObject(), nullptr);
    // The mouse moves into the client area, where no non-client message tells the frame.
    MoveMouse({window.cx / 2, window.cy / 2});
    Advance(250);
    EXPECT_EQ(Skinner()->HotObject(), nullptr);
    EXPECT_EQ(Shown({window.cx - CloseFromRight, ButtonTop + 8}), CloseNormal);
}

TEST_F(WinSkinFormTest, TheMaximiseButtonMaximisesAndItsRestoreTwinRestores)
{
    ShowSkinned();
    const auto clickMaximise = [this] {
        const POINT at{WindowSize().cx - 50 + 10, ButtonTop + 8};
        Button(at, true);
        Button(at, false);
    };
    clickMaximise();
    ASSERT_TRUE(IsZoomed(Window()));
    // The frame keeps its skin while maximised, and a press on the caption does not move it.
    EXPECT_EQ(Skinner()->Borders().top, Caption);
    RECT before{};
    (void)GetWindowRect(Window(), &before);
    const auto id = reinterpret_cast<WindowId>(Window());
    m_display->InjectMouseButton(id, {150, 12}, MouseButton::Left, true);
    m_display->InjectMouseMove(id, {200, 60});
    m_display->InjectMouseButton(id, {200, 60}, MouseButton::Left, false);
    Pump();
    RECT after{};
    (void)GetWindowRect(Window(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    clickMaximise();
    EXPECT_FALSE(IsZoomed(Window()));
}

// A caption button that changed the window's state was last hot under the mouse that clicked it;
// once the window is back the mouse is elsewhere, and the button must show its normal picture in
// both the active and the inactive frame.
TEST_F(WinSkinFormTest, AButtonThatMinimisedOrMaximisedTheWindowIsNormalOnceItIsBack)
{
    const auto click = [this](int fromRight) {
        const POINT at{WindowSize().cx - fromRight + 10, ButtonTop + 8};
        Button(at, true);
        Button(at, false);
    };
    struct Case {
        const char* gesture;
        int fromRight;
        std::function<void()> bringBack;
    };
    const Case cases[] = {
        {"minimise, then a click on the minimised bar", 73,
         [this] {
             Button({60, 12}, true);
             Button({60, 12}, false);
         }},
        {"maximise, then its restore twin", 50, [&click] { click(50); }},
    };
    ShowSkinned();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        const POINT face{WindowSize().cx - c.fromRight + 4, ButtonTop + 4};
        const std::uint32_t activeBefore = Shown(face);
        (void)SendMessageA(Window(), WM_NCACTIVATE, FALSE, 0);
        Pump();
        const std::uint32_t inactiveBefore = Shown(face);
        (void)SendMessageA(Window(), WM_NCACTIVATE, TRUE, 0);
        Pump();

        click(c.fromRight);
        ASSERT_TRUE(IsIconic(Window()) || IsZoomed(Window()));
        c.bringBack();
        ASSERT_FALSE(IsIconic(Window()) || IsZoomed(Window()));
        MoveMouse({WindowSize().cx / 2, WindowSize().cy / 2});
        EXPECT_EQ(Skinner()->HotObject(), nullptr);
        EXPECT_EQ(Shown(face), activeBefore);
        (void)SendMessageA(Window(), WM_NCACTIVATE, FALSE, 0);
        Pump();
        EXPECT_EQ(Shown(face), inactiveBefore);
        (void)SendMessageA(Window(), WM_NCACTIVATE, TRUE, 0);
        Pump();
    }
}

TEST_F(WinSkinFormTest, UnderTheHideWhileStartingFlagTheWindowShowsOnlyOnceStarted)
{
    (void)m_form->Handle();
    EnsureSkinManager().SetHideWhileStarting(true);
    m_form->Show();
    EXPECT_FALSE(GetWindowLongA(Window(), GWL_STYLE) & WS_VISIBLE) << "hidden from the skinning on";
    Pump();
    ASSERT_NE(Skinner(), nullptr);
    EXPECT_TRUE(GetWindowLongA(Window(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(SkinManager()->HideWhileStarting());
}

TEST_F(WinSkinFormTest, ASizeGripScrollBarCreatedOnASkinnedFormIsSkinned)
{
    m_data->Loaded(); // as after form data: the manager watches windows being created
    RegisterScrollBarClass();
    ShowSkinned();
    const HWND grip = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, 300, 300, 16, 16,
                                      Window(), nullptr, nullptr, nullptr);
    ASSERT_NE(grip, nullptr);
    Pump();
    EXPECT_NE(Skinner()->FindSkinner(grip), nullptr);
    (void)DestroyWindow(grip);
}

// On the first release of a newer system generation the skinner takes the caption style off the
// window it frames and puts it back while the window is minimised and when it lets the window go.
// The frame is the skin's all the same; later releases keep the style.
TEST_F(WinSkinFormTest, CaptionRemovedModeTakesTheCaptionStyleOffOnlyOnAFirstRelease)
{
    const TSkinSystemFunctions saved = SkinSystem();
    const struct {
        DWORD major, minor;
        bool removed;
    } cases[] = {{5, 0, true}, {6, 0, true}, {6, 1, false}, {4, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        TearDown();
        SetUp();
        SkinSystem().MajorVersion = c.major;
        SkinSystem().MinorVersion = c.minor;
        const auto captionStyle = [this] { return (GetWindowLongA(Window(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION; };
        ShowSkinned();
        EXPECT_EQ(captionStyle(), !c.removed);
        // The system menu style stays with the caption style taken off; otherwise a frame paint
        // takes it off.
        EXPECT_EQ((GetWindowLongA(Window(), GWL_STYLE) & WS_SYSMENU) != 0, c.removed);
        EXPECT_EQ(ClientSize().cx, m_clientBefore.cx);
        EXPECT_EQ(ClientSize().cy, m_clientBefore.cy);
        EXPECT_EQ(WindowSize().cy, ClientSize().cy + Caption + Border);
        EXPECT_EQ(Shown({60, 12}), CaptionActiveRow12);
        (void)SendMessageA(Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Pump();
        ASSERT_TRUE(IsIconic(Window()));
        EXPECT_TRUE(captionStyle());
        (void)SendMessageA(Window(), WM_SYSCOMMAND, SC_RESTORE, 0);
        Pump();
        EXPECT_EQ(captionStyle(), !c.removed);
        m_data->SetActive(false);
        Advance(TSkinManage::ActionDelay);
        EXPECT_TRUE(captionStyle());
        SkinSystem() = saved;
    }
}

TEST_F(WinSkinFormTest, WithSkinnedMenuItemsTheFormStopsScrollingItself)
{
    for (const bool menuItems : {false, true}) {
        SCOPED_TRACE(menuItems);
        TearDown();
        SetUp();
        auto* form = new TScrollingForm(nullptr);
        m_form.reset(form);
        FreeSkinManager(); // the new skin data makes a new one, with itself registered
        form->SetBounds(40, 40, 424, 374);
        m_data = new TSkinData(form);
        TFileStream file(OurSkinFile(), fmOpenRead);
        ASSERT_TRUE(m_data->LoadSkinFromStream(file));
        m_data->SetActive(true);
        TSkinControlTypes controls = m_data->SkinControls();
        if (menuItems)
            controls.Include(xcMenuItem);
        m_data->SetSkinControls(controls);
        ShowSkinned();
        EXPECT_EQ(form->AutoScroll(), !menuItems);
    }
}
