#include "SkinTestImages.h"
#include "SkinnedFormFixture.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/editing/DBGridInplaceEdit.h"
#include "libs/grid/tools/CalculatorGx.h"
#include "libs/grid/tools/DBCtrlsGx.h"
#include "libs/grid/tools/DBCtrlsGxComboBox.h"
#include "libs/grid/tools/toolctrls/ToolCtrlsGxButtons.h"
#include "libs/grid/tools/toolctrls/ToolCtrlsGxDropDowns.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/winapi/controls/ListBox.h"

#include <string>
#include <utility>

// The grid's editors draw their buttons themselves; in a skinned window they wear the skin's
// push-button, combo-button and up-down faces, state by state, and elsewhere the system's.

namespace {

// Solid frames, so that a face's pixel tells which picture and which frame it came from.
// Push buttons: normal, pressed, disabled, hot, focused.
const std::vector<TColor> PushFrames{0x302010, 0x403020, 0x504030, 0x605040, 0x706050};
// Combo buttons: normal, pressed, disabled, hot.
const std::vector<TColor> ComboFrames{0x103020, 0x204030, 0x305040, 0x406050};
// Up-down halves: the up half's normal, pressed, disabled and hot, then the down half's.
const std::vector<TColor> SpinFrames{0x801010, 0x802020, 0x803030, 0x804040, 0x108010, 0x208020, 0x308030, 0x408040};

enum TFrame : std::size_t { Normal = 0, Pressed = 1, Disabled = 2, Hot = 3 };
constexpr std::size_t DownHalf = 4;

std::function<void(TSkinEntries&)> WithPicture(const std::string& name, int frameWidth,
                                               const std::vector<TColor>& frames)
{
    return [=](TSkinEntries& entries) {
        Without(name)(entries);
        entries.push_back({name, BmpBytes(*StripBitmap(frameWidth, 20, frames))});
    };
}

} // namespace

class GridEditorFacesTest : public SkinnedFormFixture {
protected:
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        m_edit = new TDBEditGx(m_form.get());
        m_edit->SetParent(m_form.get());
        m_edit->SetBounds(20, 20, 200, 21);
        m_edit->EditButton()->SetVisible(true);
        m_edit->EditButton()->SetStyle(ebsEllipsisGx);
        for (const TEditButtonStyleGx style : {ebsDropDownGx, ebsUpDownGx})
            static_cast<TEditButtonGx*>(m_edit->EditButtons()->Add())->SetStyle(style);
        m_aside = new TDBEditGx(m_form.get());
        m_aside->SetParent(m_form.get());
        m_aside->SetBounds(20, 300, 100, 21);
    }

    // Our skin with solid push-button, combo-button and up-down pictures, on the shown form.
    void ShowInSolidSkin()
    {
        ShowSkinned();
        ASSERT_TRUE(LoadPackage(OurSkinPackage([](TSkinEntries& entries) {
            WithPicture("Buttons.bmp", 20, PushFrames)(entries);
            WithPicture("ComboButton.bmp", 17, ComboFrames)(entries);
            WithPicture("UpDownVert.bmp", 17, SpinFrames)(entries);
        })));
        m_aside->SetFocus();
        Pump();
    }

    [[nodiscard]] TEditButtonControlGx& Ellipsis() const { return *m_edit->ButtonControl(0); }
    [[nodiscard]] TEditButtonControlGx& DropDown() const { return *m_edit->ButtonControl(1); }
    [[nodiscard]] TEditButtonControlGx& Spin() const { return *m_edit->ButtonControl(2); }

    // A point of a control in the form's whole window.
    [[nodiscard]] POINT At(const TControl& control, POINT local) const
    {
        const TPoint screen = control.ClientToScreen(TPoint{local.x, local.y});
        RECT window{};
        (void)GetWindowRect(Window(), &window);
        return POINT{screen.x - window.left, screen.y - window.top};
    }

    // The colour shown at a point of the control, as a TColor.
    [[nodiscard]] TColor ShownAt(const TControl& control, POINT local) const
    {
        const std::uint32_t rgb = Shown(At(control, local));
        return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    }

    // The face's colour beside its left edge, clear of its mark.
    [[nodiscard]] TColor FaceOf(const TControl& control, int y) const { return ShownAt(control, {1, y}); }

    void ExpectFaces(TFrame push, TFrame combo, TFrame up, TFrame down) const
    {
        EXPECT_EQ(FaceOf(Ellipsis(), Ellipsis().Height() / 2), PushFrames[push]);
        EXPECT_EQ(FaceOf(DropDown(), 2), ComboFrames[combo]);
        EXPECT_EQ(FaceOf(Spin(), 1), SpinFrames[up]);
        EXPECT_EQ(FaceOf(Spin(), Spin().Height() - 2), SpinFrames[DownHalf + down]);
    }

    // How many pixels of the button control differ from the system's face of its kind.
    [[nodiscard]] int DifferencesFromSystemFace(const TEditButtonControlGx& button, TEditButtonFaceKind kind) const
    {
        TBitmap face;
        face.SetPixelFormat(pf24bit);
        face.SetSize(button.Width(), button.Height());
        PaintEditButtonFace(face.Canvas()->Handle(), RECT{0, 0, button.Width(), button.Height()},
                            ColorToRGB(button.Parent()->Color()), kind, ppNone, {false, false, true});
        int differing = 0;
        for (int y = 0; y < button.Height(); ++y)
            for (int x = 0; x < button.Width(); ++x)
                differing += ShownAt(button, {x, y}) != (PixelAt(face, x, y) & 0xFFFFFF) ? 1 : 0;
        return differing;
    }

    TDBEditGx* m_edit = nullptr;
    TDBEditGx* m_aside = nullptr;
};

TEST_F(GridEditorFacesTest, EditButtonsWearTheSkinsFacesInEveryState)
{
    ShowInSolidSkin();
    ExpectFaces(Normal, Normal, Normal, Normal);
    // Whole, up to their edges: the skinned edit's inner frame line passes round them.
    const TEditButtonControlGx& push = Ellipsis();
    for (const POINT edge : {POINT{2, 0}, POINT{push.Width() - 1, push.Height() / 2}, POINT{2, push.Height() - 1}})
        EXPECT_EQ(ShownAt(push, edge), PushFrames[Normal]) << edge.x << "," << edge.y;
    EXPECT_NE(ShownAt(Ellipsis(), {Ellipsis().Width() / 2, Ellipsis().Height() / 2}), PushFrames[Normal])
        << "the dots stand on the skin's face";

    MoveMouse(At(Ellipsis(), {4, 4}));
    ExpectFaces(Hot, Normal, Normal, Normal);
    MoveMouse(At(Spin(), {4, Spin().Height() - 3}));
    ExpectFaces(Normal, Normal, Normal, Hot);

    MoveMouse(At(DropDown(), {4, 4}));
    Button(At(DropDown(), {4, 4}), true);
    ExpectFaces(Normal, Pressed, Normal, Normal);
    Button(At(DropDown(), {4, 4}), false);

    m_edit->SetEnabled(false);
    Pump();
    ExpectFaces(Disabled, Disabled, Disabled, Disabled);
}

TEST_F(GridEditorFacesTest, WithoutASkinOrItsPictureTheButtonsKeepTheSystemsFace)
{
    // Our own skin without its up-down pictures.
    ShowSkinned();
    ASSERT_TRUE(LoadPackage(OurSkinPackage(Without("UpDownVert.bmp"))));
    m_aside->SetFocus();
    Pump();
    // The skinned edit's frame stays off the buttons on its client area's edge.
    EXPECT_EQ(DifferencesFromSystemFace(Spin(), ebfUpDown), 0);
    EXPECT_GT(DifferencesFromSystemFace(Ellipsis(), ebfEllipsis), 0);
    EXPECT_GT(DifferencesFromSystemFace(DropDown(), ebfDropDown), 0);

    FreeSkinManager();
    Pump();
    (void)RedrawWindow(Window(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    for (const auto& [button, kind] :
         {std::pair{&Ellipsis(), ebfEllipsis}, std::pair{&DropDown(), ebfDropDown}, std::pair{&Spin(), ebfUpDown}})
        EXPECT_EQ(DifferencesFromSystemFace(*button, kind), 0) << "kind " << int(kind);
}

// The calculator's keys are glyph buttons: the skin's push face, their captions on it.
TEST_F(GridEditorFacesTest, TheCalculatorsKeysWearTheSkinsPushFace)
{
    auto* calculator = new TCalculatorGx(m_form.get());
    calculator->SetParent(m_form.get());
    calculator->SetLeft(260);
    ShowInSolidSkin();
    const TControl& key = *calculator->KeyButton(1);
    EXPECT_EQ(ShownAt(key, {1, 1}), PushFrames[Normal]);
    int caption = 0;
    for (int y = 2; y < key.Height() - 2; ++y)
        for (int x = 2; x < key.Width() - 2; ++x)
            caption += ShownAt(key, {x, y}) != PushFrames[Normal] ? 1 : 0;
    EXPECT_GT(caption, 4) << "the caption stands on the face";
    MoveMouse(At(key, {4, 4}));
    EXPECT_EQ(ShownAt(key, {1, 1}), PushFrames[Hot]);
}

// The calculator's display is a field in the window colour, as the edits beside it are, inside a
// panel that wears the skin's face; nothing of the face shows inside the display's bevel.
TEST_F(GridEditorFacesTest, TheCalculatorsDisplayKeepsTheWindowColour)
{
    auto* calculator = new TCalculatorGx(m_form.get());
    calculator->SetParent(m_form.get());
    calculator->SetLeft(260);
    ShowInSolidSkin();
    const TColor face = m_data->Elements().Colours().ButtonFace;
    constexpr RECT display{6, 4, 6 + 171, 4 + 19};
    for (int y = display.top + 1; y < display.bottom - 1; ++y)
        for (int x = display.left + 1; x < display.right - 1; ++x)
            ASSERT_NE(ShownAt(*calculator, {x, y}), face) << x << "," << y;
    EXPECT_EQ(ShownAt(*calculator, {display.left + 3, display.top + 3}), static_cast<TColor>(ColorToRGB(clWindow)));
}

// The list an editor drops down marks its chosen item as the skin's menus do: the skin's
// highlight, edged as the skin's chosen menu item, with no dotted focus rectangle.
TEST_F(GridEditorFacesTest, ADroppedEditorListMarksTheChosenItemAsTheSkinsMenusDo)
{
    auto* combo = new TDBComboBoxGx(m_form.get());
    combo->SetParent(m_form.get());
    combo->SetBounds(20, 60, 150, 21);
    for (const char* item : {"Inbox", "Outbox", "Sent"})
        combo->Items()->Add(item);
    ShowInSolidSkin();
    combo->SetFocus();
    combo->SetItemIndex(1);
    combo->DropDown();
    Pump();
    TPopupListboxGx& list = *combo->PopupList();
    ASSERT_TRUE(list.HandleAllocated() && IsWindowVisible(list.Handle()));
    RECT row{};
    ASSERT_NE(SendMessageA(list.Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)), LB_ERR);
    // The list is a window of its own: its pixels, as a TColor.
    RECT window{};
    POINT client{0, 0};
    (void)GetWindowRect(list.Handle(), &window);
    (void)ClientToScreen(list.Handle(), &client);
    const auto shown = [&](int x, int y) {
        const std::uint32_t rgb = m_display
                                      ->WindowPixel(reinterpret_cast<WindowId>(list.Handle()),
                                                    client.x - window.left + x, client.y - window.top + y)
                                      .value_or(0);
        return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    };
    TBitmap& item = m_data->Elements().Element("MenuItem")->Image;
    const auto edge = static_cast<TColor>(GetPixel(item.Canvas()->Handle(), item.Width() / 5 * 3, item.Height() / 2));
    for (const int x : {row.left + 1, (row.left + row.right) / 2, row.right - 2}) {
        EXPECT_EQ(shown(x, row.top), edge) << x;
        EXPECT_EQ(shown(x, row.bottom - 1), edge) << x;
    }
    EXPECT_EQ(shown(row.right - 4, (row.top + row.bottom) / 2), m_data->Elements().Colours().Hilight);
    combo->ClosePopup(false);
}

// A grid over one row of a table in memory, with one column whose cells show an ellipsis button.
class GridFacesTest : public GridEditorFacesTest {
protected:
    void SetUp() override
    {
        GridEditorFacesTest::SetUp();
        m_query.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=:memory:");
        for (const char* sql : {"CREATE TABLE T (NAME TEXT(20))", "INSERT INTO T VALUES ('Ann')"}) {
            m_query.SQL()->SetText(sql);
            (void)m_query.ExecSQL();
        }
        m_query.SQL()->SetText("SELECT NAME FROM T");
        m_query.Open();
        m_source.SetDataSet(&m_query);
        m_grid = new TDBGridGx(m_form.get());
        m_grid->SetParent(m_form.get());
        m_grid->SetBounds(20, 100, 300, 120);
        TColumnGx* column = m_grid->Columns().Add();
        column->SetFieldName("NAME");
        column->SetWidth(150);
        column->SetButtonStyle(cbsEllipsis);
        m_grid->SetDataSource(&m_source);
    }

    void TearDown() override
    {
        m_grid->SetEditorMode(false);
        m_grid->SetDataSource(nullptr);
        GridEditorFacesTest::TearDown();
    }

    TADOQuery m_query{nullptr};
    TDataSource m_source{nullptr};
    TDBGridGx* m_grid = nullptr;
};

// The data grid's own cell editor: its built-in button wears the skin too, hot under the mouse.
TEST_F(GridFacesTest, TheCellEditorsButtonWearsTheSkinsFace)
{
    ShowInSolidSkin();
    m_grid->SetFocus();
    m_grid->SetEditorMode(true);
    Pump();
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(m_grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    const TRect button = editor->ButtonRect();
    const int middle = (button.top + button.bottom) / 2;
    EXPECT_EQ(ShownAt(*editor, {button.left + 1, middle}), PushFrames[Normal]);
    MoveMouse(At(*editor, {button.left + 3, middle}));
    EXPECT_EQ(ShownAt(*editor, {button.left + 1, middle}), PushFrames[Hot]);
    MoveMouse(At(*editor, {2, middle}));
    EXPECT_EQ(ShownAt(*editor, {button.left + 1, middle}), PushFrames[Normal]);
}

// The filter row's cells show the sign of their list as the skin's combo button.
TEST_F(GridFacesTest, TheFilterRowsListButtonWearsTheSkinsComboFace)
{
    m_grid->STFilter()->SetVisible(true);
    ShowInSolidSkin();
    const TRect cell = m_grid->CellRect(1, m_grid->TitleOffset() - 1);
    EXPECT_EQ(ShownAt(*m_grid, {cell.right - GetSystemMetrics(SM_CXVSCROLL) + 1, cell.top + 2}), ComboFrames[Normal]);
}

// The title and indicator cells are raised in the skin's button highlight and shadow and parted
// by lines of its shadow; without a skin they keep the system's edges and black lines.
TEST_F(GridFacesTest, TheFixedCellsTakeTheSkinsEdgeColours)
{
    const TColor light = 0x20F0D0;
    const TColor shadow = 0xA04010;
    ShowSkinned();
    ASSERT_TRUE(LoadPackage(OurSkinPackage([](TSkinEntries& entries) {
        Setting("ButtonHilight", "208 240 32")(entries);
        Setting("ButtonShadow", "16 64 160")(entries);
    })));
    m_aside->SetFocus();
    Pump();
    const TRect title = m_grid->CellRect(1, 0);
    const TRect indicator = m_grid->CellRect(0, m_grid->TitleOffset());
    const auto expectEdges = [&](TColor topLeft, TColor bottomRight, TColor line) {
        for (const TRect& cell : {title, indicator}) {
            const int x = (cell.left + cell.right) / 2;
            const int y = (cell.top + cell.bottom) / 2;
            EXPECT_EQ(ShownAt(*m_grid, {cell.left, y}), topLeft) << "left of " << cell.left << "," << cell.top;
            EXPECT_EQ(ShownAt(*m_grid, {x, cell.top}), topLeft) << "top of " << cell.left << "," << cell.top;
            EXPECT_EQ(ShownAt(*m_grid, {cell.right - 1, y}), bottomRight)
                << "right of " << cell.left << "," << cell.top;
            EXPECT_EQ(ShownAt(*m_grid, {x, cell.bottom - 1}), bottomRight)
                << "bottom of " << cell.left << "," << cell.top;
        }
        EXPECT_EQ(ShownAt(*m_grid, {indicator.right, (indicator.top + indicator.bottom) / 2}), line);
    };
    expectEdges(light, shadow, shadow);

    FreeSkinManager();
    Pump();
    (void)RedrawWindow(Window(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    expectEdges(static_cast<TColor>(GetSysColor(COLOR_BTNHIGHLIGHT)), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)),
                clBlack);
}
