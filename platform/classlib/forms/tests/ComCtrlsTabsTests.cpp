/*
 * Tests the page control and tab control wrappers. TTestPagesForm is built from PagesFormText: a
 * page control with three sheets, SheetB active, SheetC with its tab hidden, an Icons image list,
 * and OnChange bound to PagesChange, which counts calls in Changes. The fixture registers the
 * classes, then creates and shows that form for each test, and the helpers read the native tab
 * window through TCM messages. Because SheetC has no tab, native tab indexes can differ from page
 * indexes. The tests cover which sheet shows, when OnChange and OnChanging run, Ctrl+Tab wrapping,
 * image list tracking and changes to tab visibility.
 */
#include "ControlsTestClasses.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/winapi/controls/TabControl.h"

#include <memory>

namespace {

class TTestPagesForm : public TForm {
    CLASSLIB_DECLARE_CLASS;
    explicit TTestPagesForm(TComponent* owner) : TForm(owner) {}

    TPageControl* Pages = nullptr;
    TTabSheet* SheetA = nullptr;
    TTabSheet* SheetB = nullptr;
    TTabSheet* SheetC = nullptr;
    TImageList* Icons = nullptr;
    int Changes = 0;
    // PagesChange is published through DescribePagesForm, so "OnChange = PagesChange" in the form
    // text can bind to it.
    void PagesChange(TObject*) { ++Changes; }
};

// Each name matches an object or handler in the form text; the reader stores created components in
// these fields and binds PagesChange by name.
void DescribePagesForm(TClassBuilder& c)
{
    c.Field("Pages", &TTestPagesForm::Pages);
    c.Field("SheetA", &TTestPagesForm::SheetA);
    c.Field("SheetB", &TTestPagesForm::SheetB);
    c.Field("SheetC", &TTestPagesForm::SheetC);
    c.Field("Icons", &TTestPagesForm::Icons);
    c.Method("PagesChange", &TTestPagesForm::PagesChange);
}

const char* PagesFormText()
{
    // ActivePage and Images name components that appear later in the text (SheetB and Icons), so
    // the reader must resolve these references after loading them.
    return R"(object TestPagesForm: TTestPagesForm
  Left = 20
  Top = 20
  ClientWidth = 320
  ClientHeight = 240
  object Pages: TPageControl
    Left = 8
    Top = 8
    Width = 300
    Height = 220
    ActivePage = SheetB
    Images = Icons
    OnChange = PagesChange
    object SheetA: TTabSheet
      Caption = 'Phone book'
      ImageIndex = 0
    end
    object SheetB: TTabSheet
      Caption = 'Calls'
    end
    object SheetC: TTabSheet
      Caption = 'Settings'
      TabVisible = False
    end
  end
  object Icons: TImageList
  end
end
)";
}

} // namespace

// Registering the class with its description lets TCustomForm::Create build it from the registered
// text.
CLASSLIB_IMPLEMENT_CLASS(TTestPagesForm, TForm, ComponentCreator<TTestPagesForm>, DescribePagesForm)

namespace {

class PageControlTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        RegisterClasses({TPageControl::StaticClass(), TTabSheet::StaticClass(), TImageList::StaticClass(),
                         TTestPagesForm::StaticClass()});
        RegisterFormText(TTestPagesForm::StaticClass(), PagesFormText());
        // The created form is of the registered class, so it is cast to reach its fields.
        m_form.reset(static_cast<TTestPagesForm*>(TCustomForm::Create(TTestPagesForm::StaticClass(), nullptr)));
        m_form->Show();
        Application->ProcessMessages();
    }

    void TearDown() override
    {
        m_form.reset();
        ControlsFixture::TearDown();
    }

    void ClickTab(int index)
    {
        RECT rect{};
        // An ASSERT failing inside this helper only returns from the helper, and the calling test
        // keeps running.
        ASSERT_TRUE(SendMessageA(m_form->Pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&rect)));
        // The click lands 5 pixels inside the tab's top-left corner.
        m_display->InjectClick(Id(*m_form), InTopLevel(*m_form->Pages, {rect.left + 5, rect.top + 5}));
        Application->ProcessMessages();
    }

    // How many pixels of the tab show `color`.
    [[nodiscard]] int TabPixels(int index, TColor color) const
    {
        RECT rect{};
        (void)SendMessageA(m_form->Pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&rect));
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                count += Shown(*m_form->Pages, {x, y}) == Rgb(color) ? 1 : 0;
        return count;
    }

    [[nodiscard]] int TabCount() const
    {
        return static_cast<int>(SendMessageA(m_form->Pages->Handle(), TCM_GETITEMCOUNT, 0, 0));
    }

    std::unique_ptr<TTestPagesForm> m_form;
};

TEST_F(PageControlTest, FormDataMakesTheSheetsPagesAndShowsOnlyTheActiveOne)
{
    TPageControl& pages = *m_form->Pages;
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(pages.Pages(0), m_form->SheetA);
    EXPECT_EQ(m_form->SheetC->PageIndex(), 2);
    EXPECT_EQ(pages.ActivePage(), m_form->SheetB);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    EXPECT_TRUE(m_form->SheetB->Showing());
    EXPECT_FALSE(m_form->SheetA->Showing());
    // The hidden tab is not among the window's tabs; the sheet fills the display area.
    EXPECT_EQ(TabCount(), 2);
    // TCM_GETCURSEL returns 1 for SheetB; its native tab index equals its page index because the
    // hidden SheetC comes after it.
    EXPECT_EQ(SendMessageA(pages.Handle(), TCM_GETCURSEL, 0, 0), 1);
    const TRect display = pages.DisplayRect();
    EXPECT_EQ(m_form->SheetB->BoundsRect().top, display.top);
    EXPECT_EQ(m_form->SheetB->BoundsRect().right, display.right);
    EXPECT_EQ(m_form->Changes, 0);
}

TEST_F(PageControlTest, SettingThePageInCodeDoesNotFireOnChangeButAClickDoes)
{
    TPageControl& pages = *m_form->Pages;
    // Setting the page in code moves the native selection and sheet visibility without calling
    // OnChange.
    pages.SetActivePage(m_form->SheetA);
    EXPECT_EQ(m_form->Changes, 0);
    EXPECT_EQ(SendMessageA(pages.Handle(), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(m_form->SheetA->Showing());
    EXPECT_FALSE(m_form->SheetB->Showing());

    ClickTab(1);
    EXPECT_EQ(pages.ActivePage(), m_form->SheetB);
    EXPECT_EQ(m_form->Changes, 1);

    bool allow = false;
    // An OnChanging handler that answers false vetoes the click on tab 0, so SheetB stays active
    // and Changes stays 1.
    pages.SetOnChanging(TTabChangingEvent::FromFunction([&](TObject*, bool& allowChange) { allowChange = allow; }));
    ClickTab(0);
    EXPECT_EQ(pages.ActivePage(), m_form->SheetB);
    EXPECT_EQ(m_form->Changes, 1);
}

TEST_F(PageControlTest, CtrlTabTurnsToTheNextPageWithATab)
{
    m_form->Pages->SetFocus();
    Application->ProcessMessages();
    const WindowId id = Id(*m_form);
    // Control is held across the Tab press and released at the end, so no modifier stays pressed
    // afterwards.
    m_display->InjectKey(id, VK_CONTROL, true);
    m_display->InjectKeyPress(id, VK_TAB, {}, ModControl);
    Application->ProcessMessages();
    // SheetC has no tab: from the last page with one the turn wraps to the first.
    EXPECT_EQ(m_form->Pages->ActivePage(), m_form->SheetA);
    // The keyboard turn counts as a user change and fires OnChange once.
    EXPECT_EQ(m_form->Changes, 1);
    m_display->InjectKey(id, VK_CONTROL, false, {}, ModControl);
    Application->ProcessMessages();
}

TEST_F(PageControlTest, SheetImagesComeFromTheImageListAndFollowItUntilItIsFreed)
{
    TPageControl& pages = *m_form->Pages;
    EXPECT_EQ(pages.Images(), m_form->Icons);
    TBitmap image;
    image.SetSize(16, 16);
    image.Canvas()->Brush()->SetColor(clRed);
    image.Canvas()->FillRect(Rect(0, 0, 16, 16));
    // Image 0 is a red 16x16 square, so SheetA's tab shows more than 100 red pixels out of the
    // image's 256.
    ASSERT_EQ(m_form->Icons->AddMasked(&image, clFuchsia), 0);
    Application->ProcessMessages();
    EXPECT_GT(TabPixels(0, clRed), 100) << "SheetA shows image 0";
    EXPECT_EQ(TabPixels(1, clRed), 0) << "SheetB has no image";

    // A new size is a new list handle: the window must be given it, not keep the freed one.
    m_form->Icons->SetSize(8, 8);
    // After the 8x8 resize, one blue 8x8 image is added. The tab must then show exactly 64 blue
    // pixels and no red, proving that the native window took the new list.
    image.SetSize(8, 8);
    image.Canvas()->Brush()->SetColor(clBlue);
    image.Canvas()->FillRect(Rect(0, 0, 8, 8));
    (void)m_form->Icons->AddMasked(&image, clFuchsia);
    Application->ProcessMessages();
    EXPECT_EQ(SendMessageA(pages.Handle(), TCM_GETIMAGELIST, 0, 0), reinterpret_cast<LRESULT>(m_form->Icons->Handle()));
    EXPECT_EQ(TabPixels(0, clRed), 0);
    EXPECT_EQ(TabPixels(0, clBlue), 64);

    // Deleting the list clears Images and the native list. The form field is nulled too, so
    // nothing later reads the freed list through it.
    delete m_form->Icons;
    m_form->Icons = nullptr;
    EXPECT_EQ(pages.Images(), nullptr);
    EXPECT_EQ(SendMessageA(pages.Handle(), TCM_GETIMAGELIST, 0, 0), 0);
    pages.Invalidate();
    Application->ProcessMessages();
    EXPECT_EQ(TabPixels(0, clBlue), 0);
}

TEST_F(PageControlTest, TabVisibleAddsAndRemovesTheTabAndMovesOffAHiddenActivePage)
{
    TPageControl& pages = *m_form->Pages;
    // Showing SheetC adds a third native tab. Hiding the active SheetB removes its tab and moves
    // the active page to SheetC, without OnChange.
    m_form->SheetC->SetTabVisible(true);
    EXPECT_EQ(TabCount(), 3);
    m_form->SheetB->SetTabVisible(false);
    EXPECT_EQ(TabCount(), 2);
    EXPECT_EQ(pages.ActivePage(), m_form->SheetC);
    // SheetC is native tab 1 because only the tabs of SheetA and SheetC remain.
    EXPECT_EQ(SendMessageA(pages.Handle(), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(m_form->Changes, 0);

    // A caption change reaches the native tab text at once.
    m_form->SheetA->SetCaption("Contacts");
    char text[40] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    (void)SendMessageA(pages.Handle(), TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "Contacts");

    // Deleting the active SheetC leaves two pages and makes SheetA active, since SheetB's tab is
    // hidden.
    delete m_form->SheetC;
    m_form->SheetC = nullptr;
    EXPECT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(pages.ActivePage(), m_form->SheetA);
}

class TabControlTest : public ControlsFixture {};

TEST_F(TabControlTest, TabsFollowTheListAndTabIndexSetInCodeFiresNothing)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* tabs = new TTabControl(&form);
    tabs->SetParent(&form);
    int changes = 0;
    tabs->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
    tabs->Tabs()->Add("One");
    tabs->Tabs()->Add("Two");
    // A TabIndex set in code before the window exists carries over, and OnChange is not fired.
    tabs->SetTabIndex(1);
    form.Show();
    Application->ProcessMessages();
    EXPECT_EQ(SendMessageA(tabs->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(tabs->TabIndex(), 1);
    // Deleting the selected tab leaves no selection, so TabIndex is -1, and OnChange is still not
    // fired.
    tabs->Tabs()->Delete(1);
    EXPECT_EQ(tabs->TabIndex(), -1);
    EXPECT_EQ(changes, 0);

    // The expected top of the display area, 36, is written as 2 + 30 + 4, where 30 is the new tab
    // height.
    tabs->SetTabHeight(30);
    EXPECT_EQ(tabs->DisplayRect().top, 2 + 30 + 4);
}

} // namespace
