#include "SkinnedFormFixture.h"

#include "libs/skin/data/SkinElements.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/forms/WinSkinMenuBar.h"
#include "tests/support/windows/SelectWindowDialogAction.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT FIRST_DOCUMENT = 0xFF00;
HWND g_client = nullptr;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(hwnd, g_client, message, wParam, lParam);
}

// A bare MDI frame (File and Window menus, its client) skinned with the program's skin, and its
// documents.
class WinSkinFormMdiTest : public SkinnedFormFixture {
protected:
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        RegisterMDIClientClass();
        WNDCLASSA frame{};
        frame.lpfnWndProc = &FrameProc;
        frame.lpszClassName = "SkinMdiFrame";
        (void)RegisterClassA(&frame);
        WNDCLASSA document{};
        document.lpfnWndProc = &DefMDIChildProcA;
        document.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        document.lpszClassName = "SkinMdiDocument";
        (void)RegisterClassA(&document);
        m_windowMenu = CreatePopupMenu();
        (void)AppendMenuA(m_windowMenu, MF_STRING, 201, "&Tile");
        const HMENU bar = CreateMenu();
        (void)AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&File");
        (void)AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_windowMenu), "&Window");
        m_frame = CreateWindowExA(0, "SkinMdiFrame", "Frame", WS_OVERLAPPEDWINDOW, 30, 30, 560, 420, nullptr, bar,
                                  nullptr, nullptr);
        ASSERT_TRUE(m_frame);
        CLIENTCREATESTRUCT create{m_windowMenu, FIRST_DOCUMENT};
        RECT area{};
        (void)GetClientRect(m_frame, &area);
        g_client = CreateWindowExA(WS_EX_CLIENTEDGE, WC_MDICLIENTA, "",
                                   WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 0, area.right,
                                   area.bottom, m_frame, nullptr, nullptr, &create);
        ASSERT_TRUE(g_client);
    }

    void TearDown() override
    {
        if (IsWindow(m_frame))
            (void)DestroyWindow(m_frame);
        g_client = nullptr;
        SkinnedFormFixture::TearDown();
    }

    void ShowFrame()
    {
        (void)ShowWindow(m_frame, SW_SHOW);
        Pump();
        ASSERT_NE(FrameSkinner(), nullptr);
    }

    HWND Open(const char* title)
    {
        MDICREATESTRUCTA create{"SkinMdiDocument", title,      nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT,     WS_VISIBLE, 0};
        const auto child =
            reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        Pump();
        return child;
    }

    [[nodiscard]] TWinSkinForm* FrameSkinner() const { return SkinManager()->FindFormSkinner(m_frame); }
    [[nodiscard]] HWND Active() const { return reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDIGETACTIVE, 0, 0)); }

    // The frame skinner's caption button of the action, or null.
    [[nodiscard]] const TWinSysButton* FrameButton(int action) const
    {
        for (const auto& button : FrameSkinner()->Buttons())
            if (button->Element.Action == action)
                return button.get();
        return nullptr;
    }

    // A left click at a point of `window`'s whole window (frame coordinates).
    void ClickIn(HWND window, POINT at)
    {
        RECT frame{};
        RECT inner{};
        (void)GetWindowRect(m_frame, &frame);
        (void)GetWindowRect(window, &inner);
        const POINT point{inner.left - frame.left + at.x, inner.top - frame.top + at.y};
        m_display->InjectMouseMove(reinterpret_cast<WindowId>(m_frame), point);
        m_display->InjectMouseButton(reinterpret_cast<WindowId>(m_frame), point, MouseButton::Left, true);
        m_display->InjectMouseButton(reinterpret_cast<WindowId>(m_frame), point, MouseButton::Left, false);
        Pump();
    }

    void ClickCaptionButton(HWND window, const TWinSysButton& button)
    {
        ClickIn(window, POINT{(button.Rect.left + button.Rect.right) / 2, (button.Rect.top + button.Rect.bottom) / 2});
    }

    HWND m_frame = nullptr;
    HMENU m_windowMenu = nullptr;
};

TEST_F(WinSkinFormMdiTest, TheFrameWatchesItsClientAndItsDocumentsWearTheSkinnedFrame)
{
    ShowFrame();
    const HWND document = Open("One");
    EXPECT_EQ(FrameSkinner()->MdiKind(), TWinSkinForm::mkFrame);
    EXPECT_EQ(FrameSkinner()->MdiClient(), g_client);
    EXPECT_EQ(SkinManager()->MDIClient(), g_client);
    EXPECT_EQ(GetMenu(m_frame), nullptr) << "the skinned bar took the menu";
    TWinSkinForm* skinner = SkinManager()->FindFormSkinner(document);
    ASSERT_NE(skinner, nullptr);
    EXPECT_EQ(skinner->MdiKind(), TWinSkinForm::mkChild);
    EXPECT_TRUE(skinner->FrameSkinned());
    RECT window{};
    RECT client{};
    (void)GetWindowRect(document, &window);
    (void)GetClientRect(document, &client);
    EXPECT_EQ(window.right - window.left - client.right, skinner->Borders().left + skinner->Borders().right);
    EXPECT_EQ(GetWindowLongA(g_client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0) << "no xoMDIScrollbar";
}

// Under xoMDIScrollbar the client keeps its scroll bar styles; under xoMDIChildBorder a document
// keeps its standard frame.
TEST_F(WinSkinFormMdiTest, TheMdiOptionsKeepTheClientsScrollBarsAndTheDocumentsStandardFrame)
{
    TSkinOptions options = m_data->Options();
    options.Include(xoMDIScrollbar);
    options.Include(xoMDIChildBorder);
    m_data->SetOptions(options);
    ShowFrame();
    (void)SetWindowLongA(g_client, GWL_STYLE, GetWindowLongA(g_client, GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
    (void)SetWindowPos(g_client, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(GetWindowLongA(g_client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL),
              static_cast<LONG>(WS_HSCROLL | WS_VSCROLL));
    const HWND document = Open("One");
    TWinSkinForm* skinner = SkinManager()->FindFormSkinner(document);
    ASSERT_NE(skinner, nullptr);
    EXPECT_FALSE(skinner->FrameSkinned());
    RECT window{};
    RECT client{};
    (void)GetWindowRect(document, &window);
    (void)GetClientRect(document, &client);
    EXPECT_EQ(window.right - window.left - client.right, 2 * GetSystemMetrics(SM_CXFRAME));
}

// A document reaching beyond the client gives it scroll bars only where the skin keeps them.
class WinSkinFormMdiScrollTest : public WinSkinFormMdiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinSkinFormMdiScrollTest, ADocumentBeyondTheClientShowsItsBarsOnlyUnderXoMDIScrollbar)
{
    const bool keepBars = GetParam();
    TSkinOptions options = m_data->Options();
    if (keepBars)
        options.Include(xoMDIScrollbar);
    else
        options.Exclude(xoMDIScrollbar);
    m_data->SetOptions(options);
    ShowFrame();
    const HWND document = Open("One");
    RECT area{};
    (void)GetClientRect(g_client, &area);
    ASSERT_TRUE(MoveWindow(document, area.right - 60, area.bottom - 60, 200, 150, TRUE));
    Pump();
    EXPECT_EQ(GetWindowLongA(g_client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL),
              keepBars ? static_cast<LONG>(WS_HSCROLL | WS_VSCROLL) : 0);
    (void)SendMessageA(g_client, WM_VSCROLL, SB_BOTTOM, 0);
    RECT moved{};
    (void)GetWindowRect(document, &moved);
    (void)MapWindowPoints(nullptr, g_client, reinterpret_cast<POINT*>(&moved), 2);
    (void)GetClientRect(g_client, &area);
    EXPECT_EQ(moved.bottom, area.bottom) << "the client scrolls its documents either way";
}

INSTANTIATE_TEST_SUITE_P(Options, WinSkinFormMdiScrollTest, ::testing::Bool());

// The document's maximise button, then the frame's MDI buttons on the bar: restore, minimise,
// close, each acting on the active document.
TEST_F(WinSkinFormMdiTest, AMaximisedDocumentsButtonsOnTheSkinnedBarActOnIt)
{
    ShowFrame();
    const HWND one = Open("One");
    const HWND two = Open("Two");
    TWinSkinForm* skinner = SkinManager()->FindFormSkinner(two);
    const TWinSysButton* maximise = nullptr;
    skinner->PaintFrame();
    for (const auto& button : skinner->Buttons())
        if (button->Element.Action == 1 && button->Visible)
            maximise = button.get();
    ASSERT_NE(maximise, nullptr);
    ClickCaptionButton(two, *maximise);
    ASSERT_TRUE(IsZoomed(two));
    EXPECT_TRUE(SkinManager()->MDIMaximised());
    FrameSkinner()->PaintFrame();
    for (int action : {7, 8, 9}) {
        const TWinSysButton* button = FrameButton(action);
        ASSERT_NE(button, nullptr) << action;
        EXPECT_TRUE(button->Visible) << action;
        EXPECT_GE(button->Rect.top, FrameSkinner()->Borders().top) << "on the menu bar, under the caption";
    }

    ClickCaptionButton(m_frame, *FrameButton(8));
    EXPECT_FALSE(IsZoomed(two));
    EXPECT_FALSE(SkinManager()->MDIMaximised());
    FrameSkinner()->PaintFrame();
    EXPECT_FALSE(FrameButton(9)->Visible) << "no maximised document, no buttons";

    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
    Pump();
    FrameSkinner()->PaintFrame();
    ClickCaptionButton(m_frame, *FrameButton(9));
    EXPECT_FALSE(IsWindow(two));
    EXPECT_EQ(Active(), one);
    EXPECT_TRUE(IsZoomed(one)) << "the next document takes the maximised state";
    EXPECT_TRUE(SkinManager()->MDIMaximised());

    FrameSkinner()->PaintFrame();
    ClickCaptionButton(m_frame, *FrameButton(7));
    EXPECT_TRUE(IsIconic(one));
}

// The maximised document's buttons on the bar go inactive with the frame, as its caption's do:
// where the skin's active and inactive pictures of a button differ, the bar shows the picture of
// the frame's state.
TEST_F(WinSkinFormMdiTest, AMaximisedDocumentsButtonsOnTheBarShowTheFramesActivity)
{
    ShowFrame();
    const HWND document = Open("One");
    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(document), 0);
    Pump();
    const auto showsPicture = [&](int picture) {
        int differing = 0, matching = 0;
        for (int action : {7, 8, 9}) {
            const TWinSysButton& button = *FrameButton(action);
            TBitmap& image = button.Image();
            const HDC source = image.Canvas()->Handle();
            const int width = image.Width() / button.Frames();
            for (int y = 0; y < image.Height(); ++y)
                for (int x = 0; x < width; ++x) {
                    const COLORREF active = GetPixel(source, x, y);
                    const COLORREF inactive = GetPixel(source, 3 * width + x, y);
                    if (active == inactive || active == static_cast<COLORREF>(SkinKeyColour) ||
                        inactive == static_cast<COLORREF>(SkinKeyColour))
                        continue;
                    ++differing;
                    const COLORREF expected = picture == 1 ? active : inactive;
                    const std::uint32_t shown = *m_display->WindowPixel(reinterpret_cast<WindowId>(m_frame),
                                                                        button.Rect.left + x, button.Rect.top + y);
                    matching += (shown & 0xFFFFFFu) ==
                                ((GetRValue(expected) << 16) | (GetGValue(expected) << 8) | GetBValue(expected));
                }
        }
        return differing > 0 && matching == differing;
    };
    FrameSkinner()->PaintFrame();
    ASSERT_TRUE(FrameButton(9)->Visible);
    ASSERT_EQ(FrameButton(9)->Frames(), 4);
    EXPECT_TRUE(showsPicture(1));

    const HWND other = CreateWindowExA(0, "SkinMdiDocument", "Other", WS_OVERLAPPED | WS_VISIBLE, 600, 500, 100, 80,
                                       nullptr, nullptr, nullptr, nullptr);
    (void)SetActiveWindow(other);
    Pump();
    ASSERT_FALSE(FrameSkinner()->Active());
    EXPECT_TRUE(showsPicture(4)) << "the inactive pictures";
    (void)DestroyWindow(other);
    (void)SetActiveWindow(m_frame);
    Pump();
    EXPECT_TRUE(showsPicture(1));
}

// The maximised document's icon leads the skinned bar, before the frame's menus, and opens the
// document's system menu, whose commands go to the document.
TEST_F(WinSkinFormMdiTest, AMaximisedDocumentsIconOnTheSkinnedBarOpensItsSystemMenu)
{
    ShowFrame();
    (void)Open("One");
    const HWND two = Open("Two");
    (void)SendMessageA(two, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_APPLICATION)));
    const auto firstButton = [&] { return FrameSkinner()->MenuBar()->Buttons().front()->Rect; };
    const auto shownAt = [&](int x, int y) {
        return *m_display->WindowPixel(reinterpret_cast<WindowId>(m_frame), x, y) & 0xFFFFFFu;
    };
    // The bar's start as it is without a maximised document.
    FrameSkinner()->PaintFrame();
    const RECT plain = firstButton();
    const int middle = (plain.top + plain.bottom) / 2;
    std::vector<std::uint32_t> before;
    for (int y = plain.top; y < plain.bottom; ++y)
        for (int x = 0; x < plain.left; ++x)
            before.push_back(shownAt(x, y));

    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
    Pump();
    FrameSkinner()->PaintFrame();
    EXPECT_GE(firstButton().left, plain.left + GetSystemMetrics(SM_CXSMICON)) << "the icon comes first";
    std::vector<int> ink; // the columns where the icon shows
    std::size_t i = 0;
    for (int y = plain.top; y < plain.bottom; ++y)
        for (int x = 0; x < plain.left; ++x, ++i)
            if (shownAt(x, y) != before[i])
                ink.push_back(x);
    std::sort(ink.begin(), ink.end());
    ASSERT_GE(ink.size(), 10u) << "the icon where the bar's face was";
    EXPECT_TRUE(m_display->SaveWindowPng(reinterpret_cast<WindowId>(m_frame),
                                         std::filesystem::path(MODEM_TEST_PICTURES) / "skinned-mdi-maximised.png"));

    // A click on it; in the system menu it opens, Down comes to the first command, Restore.
    const POINT icon{(ink.front() + ink.back()) / 2, middle};
    const auto id = reinterpret_cast<WindowId>(m_frame);
    m_display->InjectMouseMove(id, icon);
    m_display->InjectMouseButton(id, icon, MouseButton::Left, true);
    m_display->InjectMouseButton(id, icon, MouseButton::Left, false);
    m_display->InjectKeyPress(id, VK_DOWN);
    m_display->InjectKeyPress(id, VK_RETURN);
    Pump();
    EXPECT_FALSE(IsZoomed(two));
    EXPECT_TRUE(IsWindow(two));
}

TEST_F(WinSkinFormMdiTest, TilingClearsTheMaximisedStateAndANewFrameMenuRebuildsTheBar)
{
    ShowFrame();
    const HWND one = Open("One");
    (void)SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(one), 0);
    Pump();
    ASSERT_TRUE(SkinManager()->MDIMaximised());
    (void)SendMessageA(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
    EXPECT_FALSE(SkinManager()->MDIMaximised());
    EXPECT_FALSE(IsZoomed(one));

    const HMENU other = CreateMenu();
    for (const char* caption : {"&Edit", "&View", "&Help"})
        (void)AppendMenuA(other, MF_STRING, 300, caption);
    (void)SendMessageA(g_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(other), 0);
    ASSERT_NE(FrameSkinner()->MenuBar(), nullptr);
    ASSERT_EQ(FrameSkinner()->MenuBar()->Buttons().size(), 3u);
    EXPECT_EQ(FrameSkinner()->MenuBar()->Buttons()[1]->Caption, "&View");
    EXPECT_EQ(GetMenu(m_frame), nullptr);
}

// While documents are open the bar does not follow the frame's menu changes; when the last one
// goes, it does again.
TEST_F(WinSkinFormMdiTest, MenuUpdatesPauseWhileDocumentsAreOpen)
{
    ShowFrame();
    ASSERT_TRUE(m_data->MenuUpdate());
    const HWND one = Open("One");
    const HWND two = Open("Two");
    EXPECT_FALSE(m_data->MenuUpdate());
    (void)SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(two), 0);
    EXPECT_FALSE(m_data->MenuUpdate()) << "a document is still active";
    (void)SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_TRUE(m_data->MenuUpdate());
    EXPECT_EQ(FrameSkinner()->MenuBar()->Buttons().size(), 2u);
}

// A minimised document lies in its client as a caption bar of the skin, not of the window system.
TEST_F(WinSkinFormMdiTest, AMinimisedDocumentKeepsTheSkinnedCaption)
{
    ShowFrame();
    const HWND one = Open("One");
    (void)Open("Two");
    for (const HWND document : {one, Active()}) {
        (void)SendMessageA(document, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Pump();
        ASSERT_TRUE(IsIconic(document));
        RECT frame{};
        RECT bar{};
        (void)GetWindowRect(m_frame, &frame);
        (void)GetWindowRect(document, &bar);
        const auto pixel = m_display->WindowPixel(reinterpret_cast<WindowId>(m_frame),
                                                  bar.left - frame.left + (bar.right - bar.left) / 2,
                                                  bar.top - frame.top + 12);
        ASSERT_TRUE(pixel);
        const std::uint32_t shown = *pixel & 0xFFFFFFu;
        EXPECT_TRUE(shown == 0x4770A7u || shown == 0xA0ADBFu) << std::hex << shown << ": not the skin's caption";
    }
    EXPECT_TRUE(m_display->SaveWindowPng(reinterpret_cast<WindowId>(m_frame),
                                         std::filesystem::path(MODEM_TEST_PICTURES) / "skinned-mdi-minimised.png"));
}

// Its strip offers Restore, Maximise and Close, as the standard one does: Restore (on the minimise
// button, wearing the restore picture) brings it back, also when it was maximised before, and
// Maximise maximises it.
TEST_F(WinSkinFormMdiTest, AMinimisedDocumentOffersRestoreMaximiseAndClose)
{
    ShowFrame();
    (void)Open("One");
    const HWND two = Open("Two");
    struct Case {
        int before;
        int action; // of the button clicked
        bool maximised;
    };
    for (const Case& c :
         {Case{SW_SHOWNORMAL, 2, false}, Case{SW_SHOWMAXIMIZED, 2, true}, Case{SW_SHOWNORMAL, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "shown " << c.before << ", then the button of action " << c.action);
        (void)ShowWindow(two, c.before);
        (void)SendMessageA(two, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Pump();
        ASSERT_TRUE(IsIconic(two));
        // Within the frame, whose client is not made to follow the skin's frame here.
        ASSERT_TRUE(SetWindowPos(two, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
        TWinSkinForm* skinner = SkinManager()->FindFormSkinner(two);
        skinner->PaintFrame();
        std::vector<std::string> shown;
        const TWinSysButton* clicked = nullptr;
        for (const auto& button : skinner->Buttons())
            if (button->Visible && !IsRectEmpty(&button->Rect)) {
                shown.push_back(button->Element.Name);
                if (button->Element.Action == c.action)
                    clicked = button.get();
                if (button->Element.Action == 2)
                    EXPECT_EQ(&button->Image(), &skinner->Buttons()[3]->Element.Image) << "the restore picture";
            }
        EXPECT_EQ(shown,
                  (std::vector<std::string>{"BUTTON.ICON", "BUTTON.CLOSE", "BUTTON.MAXIMIZE", "BUTTON.MINIMIZE"}));
        ASSERT_NE(clicked, nullptr);
        ClickCaptionButton(two, *clicked);
        Advance(1000); // the next click is no double click
        EXPECT_FALSE(IsIconic(two));
        EXPECT_EQ(IsZoomed(two) != FALSE, c.maximised);
    }
}

// Minimised, a document's strip shows a title such as "Document 9" whole beside the skin's icon and
// buttons, as the standard strip does; strips wider than the standard one lie side by side along
// the client's bottom, also when arranged.
TEST_F(WinSkinFormMdiTest, AMinimisedDocumentShowsItsWholeTitleAndStripsLieSideBySide)
{
    ShowFrame();
    const HWND wide = Open("Document 9");
    ASSERT_TRUE(MoveWindow(wide, 0, 0, 500, 200, TRUE));
    Pump();
    const auto textOf = [](HWND document) { return SkinManager()->FindFormSkinner(document)->CaptionTextRect(); };
    const RECT whole = textOf(wide);
    std::vector<HWND> minimised;
    for (const char* title : {"Document 8", "Document 9"}) {
        minimised.push_back(Open(title));
        (void)SendMessageA(minimised.back(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Pump();
        ASSERT_TRUE(IsIconic(minimised.back()));
    }
    const auto placeOf = [](HWND document) {
        RECT rect{};
        (void)GetWindowRect(document, &rect);
        (void)MapWindowPoints(nullptr, g_client, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    for (int arranged = 0; arranged < 2; ++arranged) {
        SCOPED_TRACE(arranged ? "arranged" : "as minimised");
        RECT first = placeOf(minimised[0]), second = placeOf(minimised[1]);
        if (second.left < first.left)
            std::swap(first, second); // arranged in z-order
        EXPECT_GT(first.right - first.left, GetSystemMetrics(SM_CXMINIMIZED)) << "wider than the standard strip";
        EXPECT_EQ(first.left, 0);
        EXPECT_EQ(second.left, first.right) << "side by side";
        EXPECT_EQ(second.bottom, first.bottom);
        SkinManager()->FindFormSkinner(minimised[1])->PaintFrame();
        const RECT shown = textOf(minimised[1]);
        EXPECT_EQ(shown.right - shown.left, whole.right - whole.left) << "the whole title";
        (void)SendMessageA(g_client, WM_MDIICONARRANGE, 0, 0);
        Pump();
    }
}

// The "Select Window" dialog of ten documents, skinned like any bare window, asks for the colours of
// its selection and gets the skin's highlight.
TEST_F(WinSkinFormMdiTest, TheSelectWindowDialogsSelectionTakesTheSkinsHighlight)
{
    ShowFrame();
    for (int i = 0; i < 10; ++i)
        (void)Open(("Document " + std::to_string(i + 1)).c_str());
    SelectWindowDialogAction inDialog;
    LRESULT band = 0;
    COLORREF text = 0;
    inDialog.Next([&](HWND dialog) {
        ASSERT_NE(dialog, nullptr);
        Pump(); // the skin takes the dialog over
        ASSERT_NE(SkinManager()->FindFormSkinner(dialog), nullptr);
        const HDC dc = GetDC(dialog);
        (void)SetTextColor(dc, RGB(1, 2, 3));
        band =
            SendMessageA(dialog, WM_CTLCOLORSELECTION, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog));
        text = GetTextColor(dc);
        (void)ReleaseDC(dialog, dc);
        m_display->InjectKeyPress(reinterpret_cast<WindowId>(dialog), VK_ESCAPE);
    });
    (void)SendMessageA(m_frame, WM_COMMAND, FIRST_DOCUMENT + 9, 0);
    EXPECT_TRUE(inDialog.Ran()) << "the dialog never ran";
    EXPECT_NE(band, 0) << "a brush of the skin's highlight";
    EXPECT_EQ(text, static_cast<COLORREF>(ColorToRGB(m_data->Elements().Colours().HilightText)));
    EXPECT_EQ(FindWindowA(nullptr, "Select Window"), nullptr);
}

// Alt and a hyphen open the active document's skinned system menu, where C closes it.
TEST_F(WinSkinFormMdiTest, AltAndAHyphenOpenTheActiveDocumentsSystemMenu)
{
    ShowFrame();
    const HWND one = Open("One");
    const HWND two = Open("Two");
    ASSERT_EQ(Active(), two);
    const auto id = reinterpret_cast<WindowId>(m_frame);
    m_display->InjectKeyChord(id, VK_OEM_MINUS, ModAlt, "-");
    m_display->InjectKeyPress(id, 'C', "c");
    Pump();
    EXPECT_FALSE(IsWindow(two));
    EXPECT_TRUE(IsWindow(one));
}

// A minimised document's skinned strip is its caption: a click on the title activates the
// document and leaves it minimised, a double click restores it.
TEST_F(WinSkinFormMdiTest, AMinimisedDocumentsStripActivatesOnAClickAndRestoresOnADoubleClick)
{
    ShowFrame();
    const HWND one = Open("One");
    (void)Open("Two");
    (void)SendMessageA(one, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    ASSERT_TRUE(IsIconic(one));
    ASSERT_NE(Active(), one);
    RECT bar{};
    (void)GetWindowRect(one, &bar);
    const POINT title{(bar.right - bar.left) / 3, (bar.bottom - bar.top) / 2};
    ASSERT_EQ(SendMessageA(one, WM_NCHITTEST, 0, MAKELPARAM(bar.left + title.x, bar.top + title.y)), HTCAPTION);
    ClickIn(one, title);
    EXPECT_EQ(Active(), one);
    EXPECT_TRUE(IsIconic(one));
    ClickIn(one, title);
    EXPECT_FALSE(IsIconic(one));
}

// A title is cut only where it would run into the caption's buttons: a narrow document shows the
// whole of a short title, as a wide one does.
TEST_F(WinSkinFormMdiTest, ADocumentsTitleIsCutOnlyWhereItWouldReachTheButtons)
{
    ShowFrame();
    const HWND wide = Open("Document 3");
    const HWND narrow = Open("Document 3");
    ASSERT_TRUE(MoveWindow(wide, 0, 0, 500, 200, TRUE));
    ASSERT_TRUE(MoveWindow(narrow, 0, 210, 210, 150, TRUE));
    Pump();
    const auto textOf = [](HWND document) { return SkinManager()->FindFormSkinner(document)->CaptionTextRect(); };
    const RECT whole = textOf(wide);
    const RECT shown = textOf(narrow);
    EXPECT_EQ(shown.right - shown.left, whole.right - whole.left) << "the title fits beside the buttons";

    (void)SetWindowTextA(narrow, "A title far too long to fit in the caption");
    Pump();
    int buttons = 210;
    for (const auto& button : SkinManager()->FindFormSkinner(narrow)->Buttons())
        if (button->Visible && button->Rect.right > 210 / 2)
            buttons = std::min(buttons, static_cast<int>(button->Rect.left));
    EXPECT_LE(textOf(narrow).right, buttons) << "cut before the buttons";
    EXPECT_GE(textOf(narrow).right, shown.right);
}

// The title's text rectangle starts at the icon's right edge, with our skin and with the standard
// frame worn when a skin has no caption picture, and the blanks before the title make the gap.
class WinSkinFormMdiTitleTest : public WinSkinFormMdiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinSkinFormMdiTitleTest, ADocumentsTitleStartsRightAfterItsIcon)
{
    if (GetParam()) {
        // Without its caption picture and its close button the skin's whole caption is the standard one.
        ASSERT_TRUE(LoadPackage(OurSkinPackage([](TSkinEntries& entries) {
            Without("FrameTop.bmp")(entries);
            Without("BtnClose.bmp")(entries);
        })));
    }
    ShowFrame();
    TSkinElements& skin = m_data->Elements();
    const auto withAction = [&skin](int action) {
        return std::find_if(skin.SysButtons().begin(), skin.SysButtons().end(),
                            [action](const auto& button) { return button->Action == action; });
    };
    ASSERT_EQ(withAction(4) == skin.SysButtons().end(), GetParam()) << "the standard caption has no help button";
    const auto icon = withAction(3);
    ASSERT_NE(icon, skin.SysButtons().end());
    const int iconRight = (*icon)->XCoord + GetSystemMetrics(SM_CXSMICON);
    const HWND document = Open("Document 12");
    const RECT text = SkinManager()->FindFormSkinner(document)->CaptionTextRect();
    EXPECT_EQ(text.left, iconRight);
    const int blanks = CaptionTextWidth("  ");
    ASSERT_GT(blanks, 0);
    RECT frame{};
    RECT shown{};
    (void)GetWindowRect(m_frame, &frame);
    (void)GetWindowRect(document, &shown);
    const int width = shown.right - shown.left;
    int firstInk = width;
    for (int x = iconRight; x < width && firstInk == width; ++x)
        for (int y = text.top; y < text.bottom && firstInk == width; ++y) {
            const auto pixel = m_display->WindowPixel(reinterpret_cast<WindowId>(m_frame), shown.left - frame.left + x,
                                                      shown.top - frame.top + y);
            if (pixel && (*pixel & 0xFFFFFFu) == 0xFFFFFFu)
                firstInk = x;
        }
    EXPECT_GE(firstInk, iconRight + blanks);
    EXPECT_LE(firstInk, iconRight + blanks + 2) << "the first letter of the title";
}

INSTANTIATE_TEST_SUITE_P(OurSkinAndTheStandardFrame, WinSkinFormMdiTitleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "StandardFrame" : "OurSkin"; });

// Documents opened one after another before any of them has started its skin (as a program opens
// them at its start) hear of losing the activation while still unstarted, and may be opened before
// the frame shows and is activated, before the frame's skin has started: either way only the
// active document shows the active caption.
class WinSkinFormMdiActivationTest : public WinSkinFormMdiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinSkinFormMdiActivationTest, OnlyTheActiveDocumentShowsTheActiveCaption)
{
    const bool openedFirst = GetParam();
    std::vector<HWND> documents;
    const auto openAll = [&] {
        for (const char* title : {"One", "Two", "Three"}) {
            MDICREATESTRUCTA create{"SkinMdiDocument", title,      nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT,     WS_VISIBLE, 0};
            documents.push_back(
                reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create))));
        }
    };
    if (openedFirst)
        openAll();
    ShowFrame();
    if (!openedFirst)
        openAll();
    Pump();
    ASSERT_EQ(Active(), documents.back());
    ASSERT_EQ(GetActiveWindow(), m_frame);
    RECT frame{};
    (void)GetWindowRect(m_frame, &frame);
    for (const HWND document : documents) {
        const bool active = document == Active();
        SCOPED_TRACE(active ? "the active document" : "an inactive document");
        TWinSkinForm* skinner = SkinManager()->FindFormSkinner(document);
        ASSERT_NE(skinner, nullptr);
        EXPECT_EQ(skinner->Active(), active);
        RECT shown{};
        (void)GetWindowRect(document, &shown);
        const auto pixel = m_display->WindowPixel(reinterpret_cast<WindowId>(m_frame),
                                                  shown.left - frame.left + (shown.right - shown.left) / 2,
                                                  shown.top - frame.top + 12);
        ASSERT_TRUE(pixel);
        EXPECT_EQ(*pixel & 0xFFFFFFu, active ? 0x4770A7u : 0xA0ADBFu);
    }
}

INSTANTIATE_TEST_SUITE_P(Opened, WinSkinFormMdiActivationTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BeforeTheFrameShows" : "AfterTheFrameShows";
                         });

} // namespace
