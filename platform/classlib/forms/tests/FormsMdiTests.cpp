/*
 * Tests the forms library's MDI support with the application's main form as a frame holding a
 * Window menu. The fixture builds that frame, and Open adds a shown document whose activations are
 * logged by caption. The tests check where documents live and in what order, how the Window menu
 * lists them, tiling, cascading and icon arrangement, closing behaviour, keyboard switching
 * through the application's loop, and merging of a document's menu into the frame's bar by
 * GroupIndex. RectInParent and MenuText read positions and menu text straight from the window
 * system, so results are checked apart from the library's own view.
 */
#include "ControlsTestClasses.h"

#include "platform/classlib/forms/Menus.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <string>
#include <vector>

namespace {

// Converts the screen rectangle to client coordinates of the window's parent; MapWindowPoints with
// a count of two treats the RECT as its two corner points.
RECT RectInParent(HWND window)
{
    RECT rect{};
    (void)GetWindowRect(window, &rect);
    (void)MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Reads the item's text by position; text beyond the 127 characters that fit in the buffer is cut
// off.
std::string MenuText(HMENU menu, int position)
{
    char text[128] = {};
    (void)GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
    return text;
}

// The application's main form as an MDI frame with a Window menu, and its documents.
class FormsMdiTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // The first form the application creates becomes its main form, which the assertion
        // confirms before the frame is set up.
        m_frame = Application->CreateForm(TForm::StaticClass());
        ASSERT_EQ(Application->MainForm(), m_frame);
        m_frame->SetFormStyle(fsMDIForm);
        m_frame->SetBounds(10, 10, 640, 480);
        auto* menu = new TMainMenu(m_frame);
        m_windowItem = new TMenuItem(m_frame);
        m_windowItem->SetCaption("&Window");
        menu->Items()->Add(m_windowItem);
        m_frame->SetMenu(menu);
        // Naming this item the window menu is what makes the frame list its documents under it.
        m_frame->SetWindowMenu(m_windowItem);
        m_frame->Show();
        PumpMessages();
    }

    void TearDown() override
    {
        // The fixture created the frame through the application, so it deletes it here before the
        // base teardown.
        delete m_frame;
        ControlsFixture::TearDown();
    }

    TCustomForm* Open(const std::string& caption)
    {
        // The application owns each document, so a document the test does not free still goes away
        // with the application.
        auto* document = TCustomForm::Create(TForm::StaticClass(), Application);
        document->SetFormStyle(fsMDIChild);
        document->SetCaption(caption);
        // Logs the document's caption each time it becomes active; tests compare this log to the
        // order of activation.
        document->SetOnActivate(
            TNotifyEvent::FromFunction([this, document](TObject*) { m_activations.push_back(document->Caption()); }));
        document->Show();
        PumpMessages();
        return document;
    }

    TCustomForm* m_frame = nullptr;
    TMenuItem* m_windowItem = nullptr;
    std::vector<std::string> m_activations;
};

TEST_F(FormsMdiTest, DocumentsLiveInTheFramesClientAndTheNewestIsActive)
{
    ASSERT_TRUE(m_frame->ClientHandle());
    TCustomForm* one = Open("One");
    TCustomForm* two = Open("Two");
    TCustomForm* three = Open("Three");
    EXPECT_EQ(GetParent(one->Handle()), m_frame->ClientHandle());
    EXPECT_NE(GetWindowLongA(two->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
    EXPECT_EQ(m_frame->ActiveMDIChild(), three);
    ASSERT_EQ(m_frame->MDIChildCount(), 3);
    // MDIChildren counts from the newest, so index 0 is the last one opened and index 2 the first;
    // index 3 is past the end and throws.
    EXPECT_EQ(m_frame->MDIChildren(0), three);
    EXPECT_EQ(m_frame->MDIChildren(2), one);
    EXPECT_THROW((void)m_frame->MDIChildren(3), EListError);
    EXPECT_EQ(m_activations, (std::vector<std::string>{"One", "Two", "Three"}));

    m_frame->Next();
    EXPECT_EQ(m_frame->ActiveMDIChild(), two);
    // Next moves to two; Previous goes back to three, which logs a second activation of "Three".
    m_frame->Previous();
    EXPECT_EQ(m_frame->ActiveMDIChild(), three);
    EXPECT_EQ(m_activations.back(), "Three");
}

TEST_F(FormsMdiTest, TheWindowMenuListsTheDocumentsByCaption)
{
    (void)Open("One");
    TCustomForm* two = Open("Two");
    const HMENU menu = m_windowItem->Handle();
    // Three entries for two documents; entries 1 and 2 are the documents, numbered with their
    // captions, and a caption change updates its entry.
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(MenuText(menu, 1), "&1 One");
    EXPECT_EQ(MenuText(menu, 2), "&2 Two");
    two->SetCaption("Second");
    EXPECT_EQ(MenuText(menu, 2), "&2 Second");
}

TEST_F(FormsMdiTest, TileCascadeAndArrangeIconsPlaceTheDocuments)
{
    TCustomForm* one = Open("One");
    TCustomForm* two = Open("Two");
    RECT area{};
    (void)GetClientRect(m_frame->ClientHandle(), &area);

    m_frame->SetTileMode(tbVertical);
    m_frame->Tile();
    // Vertical tiling puts the newest document, two, in the left half and one in the right half,
    // each the full client height.
    EXPECT_EQ(RectInParent(two->Handle()).right, area.right / 2);
    EXPECT_EQ(RectInParent(one->Handle()).left, area.right / 2);
    EXPECT_EQ(RectInParent(one->Handle()).bottom, area.bottom);
    m_frame->SetTileMode(tbHorizontal);
    m_frame->Tile();
    EXPECT_EQ(RectInParent(two->Handle()).bottom, area.bottom / 2);

    m_frame->Cascade();
    // Each cascaded document sits one caption plus one frame height, less a pixel, below the one
    // before.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1;
    EXPECT_EQ(RectInParent(one->Handle()).top, 0);
    EXPECT_EQ(RectInParent(two->Handle()).top, step);

    (void)ShowWindow(one->Handle(), SW_MINIMIZE);
    (void)SetWindowPos(one->Handle(), nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_frame->ArrangeIcons();
    EXPECT_EQ(RectInParent(one->Handle()).bottom, area.bottom);
    EXPECT_EQ(RectInParent(one->Handle()).left, 0);
}

TEST_F(FormsMdiTest, ADocumentIsMinimisedWhenClosedUnlessItsHandlerFreesItAndThenTheNextIsActive)
{
    TCustomForm* one = Open("One");
    TCustomForm* two = Open("Two");
    (void)SendMessageA(two->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // With no close handler, closing a document minimises it.
    EXPECT_TRUE(IsIconic(two->Handle())) << "a document's close minimises it by default";

    // Setting caFree makes the next close free the document; it is restored and activated first so
    // that close reaches an active, normal window.
    two->SetOnClose(TCloseEvent::FromFunction([](TObject*, TCloseAction& action) { action = caFree; }));
    (void)ShowWindow(two->Handle(), SW_RESTORE);
    (void)SendMessageA(m_frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(two->Handle()), 0);
    (void)SendMessageA(two->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    EXPECT_EQ(m_frame->MDIChildCount(), 1);
    EXPECT_EQ(m_frame->ActiveMDIChild(), one);
    // After the free, one document is left and active, and the Window menu has dropped its entry.
    EXPECT_EQ(GetMenuItemCount(m_windowItem->Handle()), 2);
}

TEST_F(FormsMdiTest, TheClientFillsWhatTheFramesAlignedControlsLeave)
{
    auto* bar = new TTestPanel(m_frame);
    bar->SetHeight(30);
    bar->SetAlign(alTop);
    bar->SetParent(m_frame);
    PumpMessages();
    // The MDI client starts below the 30-pixel top-aligned bar and reaches the frame's right and
    // bottom client edges.
    const RECT client = RectInParent(m_frame->ClientHandle());
    EXPECT_EQ(client.top, 30);
    EXPECT_EQ(client.bottom, m_frame->ClientHeight());
    EXPECT_EQ(client.right, m_frame->ClientWidth());
}

TEST_F(FormsMdiTest, TheApplicationsLoopGivesTheDocumentsTheirKeys)
{
    TCustomForm* one = Open("One");
    TCustomForm* two = Open("Two");
    TCustomForm* three = Open("Three");
    const auto press = [this, three](unsigned key, unsigned modifiers) {
        m_display->InjectKeyChord(Id(*three), key, modifiers);
        Application->ProcessMessages();
    };
    // Ctrl+F6 and Ctrl+Tab move to the next document, Ctrl+Shift+F6 to the previous one, and
    // Ctrl+F4 closes the active one.
    press(VK_F6, ModControl);
    EXPECT_EQ(m_frame->ActiveMDIChild(), two);
    press(VK_TAB, ModControl);
    EXPECT_EQ(m_frame->ActiveMDIChild(), one);
    press(VK_F6, ModControl | ModShift);
    EXPECT_EQ(m_frame->ActiveMDIChild(), two) << "the previous one: the one sent to the bottom last";
    press(VK_F4, ModControl);
    EXPECT_TRUE(IsIconic(two->Handle())) << "closed the way a document closes: minimised by default";
}

// The frame's File, Edit and Window menus (GroupIndex 0, 1 and 9) and a document's File and
// Format menus (0 and 5).
TEST_F(FormsMdiTest, TheActiveDocumentsMenuIsMergedIntoTheFramesByGroupIndex)
{
    TMainMenu* frameMenu = m_frame->Menu();
    for (const auto& [caption, group] : {std::pair{"&File", 0}, std::pair{"&Edit", 1}}) {
        auto* item = new TMenuItem(m_frame);
        item->SetCaption(caption);
        item->SetGroupIndex(group);
        // Inserted before the last item, the Window menu, so the bar reads File, Edit, Window.
        frameMenu->Items()->Insert(frameMenu->Items()->Count() - 1, item);
    }
    m_windowItem->SetGroupIndex(9);
    const auto bar = [this] {
        std::vector<std::string> captions;
        const HMENU menu = GetMenu(m_frame->Handle());
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            captions.push_back(MenuText(menu, i));
        return captions;
    };
    ASSERT_EQ(bar(), (std::vector<std::string>{"&File", "&Edit", "&Window"}));

    auto* document = TCustomForm::Create(TForm::StaticClass(), Application);
    document->SetFormStyle(fsMDIChild);
    auto* documentMenu = new TMainMenu(document);
    int formats = 0;
    for (const auto& [caption, group] : {std::pair{"&File", 0}, std::pair{"F&ormat", 5}}) {
        auto* item = new TMenuItem(document);
        item->SetCaption(caption);
        item->SetGroupIndex(group);
        documentMenu->Items()->Add(item);
    }
    auto* bold = new TMenuItem(document);
    bold->SetCaption("&Bold");
    bold->SetOnClick(TNotifyEvent::FromFunction([&formats](TObject*) { ++formats; }));
    documentMenu->Items()->Items(1)->Add(bold);
    document->SetMenu(documentMenu);
    document->Show();
    PumpMessages();
    // The document's menu is merged into the frame's bar and gets no window of its own.
    EXPECT_EQ(documentMenu->WindowHandle(), nullptr) << "a document shows no menu bar of its own";
    EXPECT_EQ(bar(), (std::vector<std::string>{"&File", "&Edit", "F&ormat", "&Window"}));
    // Same GroupIndex 0: the document's File replaces the frame's File, while Format, group 5,
    // goes between Edit (1) and Window (9).
    EXPECT_EQ(GetMenuItemID(GetMenu(m_frame->Handle()), 0), documentMenu->Items()->Items(0)->Command())
        << "the document's File took the frame's place";
    EXPECT_EQ(GetMenuItemCount(m_windowItem->Handle()), 2) << "the window menu still lists the document";

    (void)SendMessageA(m_frame->Handle(), WM_COMMAND, bold->Command(), 0);
    EXPECT_EQ(formats, 1) << "the frame's menu bar reaches the document's items";

    (void)ShowWindow(document->Handle(), SW_SHOWMAXIMIZED);
    documentMenu->Items()->Items(1)->SetCaption("F&ont");
    // A maximised document adds its icon and window buttons to the bar, and renaming an item
    // rebuilds the bar with them, giving eight items.
    EXPECT_EQ(bar().size(), 8u) << "the maximised document's icon and buttons come back on the rebuilt bar";
    EXPECT_EQ(bar()[3], "F&ont");
    (void)ShowWindow(document->Handle(), SW_RESTORE);

    TCustomForm* plain = Open("Plain");
    // Activating a document with no menu restores the frame's own bar; reactivating the first
    // document merges its menu again, with the new caption.
    EXPECT_EQ(bar(), (std::vector<std::string>{"&File", "&Edit", "&Window"})) << "a document without a menu";
    (void)SendMessageA(m_frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(document->Handle()), 0);
    EXPECT_EQ(bar(), (std::vector<std::string>{"&File", "&Edit", "F&ont", "&Window"}));
    // Freeing the active document activates the plain one and takes its merged menu off the bar.
    delete document;
    PumpMessages();
    EXPECT_EQ(m_frame->ActiveMDIChild(), plain);
    EXPECT_EQ(bar(), (std::vector<std::string>{"&File", "&Edit", "&Window"}));
}

TEST_F(FormsMdiTest, ADocumentNeedsAnMdiMainForm)
{
    m_frame->SetFormStyle(fsNormal);
    auto* document = TCustomForm::Create(TForm::StaticClass(), Application);
    document->SetFormStyle(fsMDIChild);
    try {
        // Showing a document while no MDI frame exists must throw EInvalidOperation with this
        // message.
        document->Show();
        ADD_FAILURE() << "a document was made without a frame";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(std::string(error.Message()), "Cannot create form. No MDI forms are currently active");
    }
    delete document;
    // Puts back the MDI style SetUp gave the frame.
    m_frame->SetFormStyle(fsMDIForm);
}

} // namespace
