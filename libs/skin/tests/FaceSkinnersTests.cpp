/*
 * Checks that the skinner paints the skin's button-face colour behind a tab sheet and its labels,
 * and inside a tool bar and a size-box scroll bar attached as foreign windows. Each test builds
 * controls on the fixture's form, shows it skinned and checks with FindSkinner which skinner class
 * was attached. It then compares pixels read through Shown with Face(). Points are given in client
 * coordinates, and InWindow shifts them into whole-window coordinates using the fixed border and
 * caption sizes.
 */
#include "SkinnedFormFixture.h"

#include "libs/skin/controls/SkinFaces.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/winapi/user/ScrollBarControl.h"

namespace {

// The skin's face colour as the screen shows it (0xRRGGBB).
std::uint32_t ShownColour(TColor colour)
{
    const COLORREF rgb = ColorToRGB(colour);
    // Packs the COLORREF's channels into 0xRRGGBB, the order Shown returns; red 0x12, green 0x34,
    // blue 0x56 gives 0x123456.
    return (static_cast<std::uint32_t>(GetRValue(rgb)) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

// A point of the client area in the form's whole window: left border 4, caption bar 26.
POINT InWindow(int x, int y) { return POINT{4 + x, 26 + y}; }

} // namespace

class FaceSkinnersTest : public SkinnedFormFixture {
protected:
    // The loaded skin's face colour, converted so it compares directly with Shown.
    [[nodiscard]] std::uint32_t Face() const { return ShownColour(m_data->Elements().Colours().ButtonFace); }
};

TEST_F(FaceSkinnersTest, ATabSheetShowsTheFaceUnderItsLabels)
{
    auto* pages = new TPageControl(m_form.get());
    pages->SetParent(m_form.get());
    pages->SetBounds(20, 20, 300, 200);
    auto* sheet = new TTabSheet(m_form.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption("Calls");
    // A white sheet differs from the face, so the corner check passes only if the skinner repaints
    // the sheet's background.
    sheet->SetColor(clWhite);
    auto* label = new TLabel(m_form.get());
    label->SetParent(sheet);
    // Without auto size the label keeps its 100×20 box, so the probe at x 95 still falls inside
    // it.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 100, 20);
    label->SetCaption("WWWWWW");
    pages->SetActivePage(sheet);
    ShowSkinned();
    ASSERT_NE(dynamic_cast<TSkinTabSheet*>(Skinner()->FindSkinner(sheet->Handle())), nullptr);
    POINT origin{};
    (void)MapWindowPoints(sheet->Handle(), Window(), &origin, 1);
    // origin is the sheet's client origin in the form's client coordinates; 150,100 inside the
    // sheet lands clear of the label's 10..110 by 10..30 box.
    const POINT corner = InWindow(origin.x + 150, origin.y + 100);
    EXPECT_EQ(Shown(corner), Face());
    // The label is painted over the face, its own background past the text too.
    EXPECT_EQ(Shown(InWindow(origin.x + 95, origin.y + 12)), Face());
    // Counts pixels along row 18 of the label, x 10 to 59, that differ from the face; at least one
    // shows the caption was drawn over the face.
    int ink = 0;
    for (int x = 10; x < 60; ++x)
        ink += Shown(InWindow(origin.x + x, origin.y + 18)) != Face() ? 1 : 0;
    EXPECT_GT(ink, 0);
}

TEST_F(FaceSkinnersTest, SizeBoxesAndToolBarsAreFilledWithTheFace)
{
    WNDCLASSA toolBar{};
    // Both this procedure's WM_CTLCOLORSTATIC answer and the class background are black, so face
    // pixels and the face brush can only come from the skinner.
    toolBar.lpfnWndProc = [](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
        return DefWindowProcA(window, msg, wParam, lParam);
    };
    toolBar.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Registering under this class name is what lets SkinForeignWindow choose TSkinBoxH, as
    // asserted below.
    toolBar.lpszClassName = "ToolbarWindow32";
    ASSERT_NE(RegisterClassA(&toolBar), 0);
    RegisterScrollBarClass();
    ShowSkinned();
    const HWND box = CreateWindowExA(0, "ToolbarWindow32", "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 30, Window(),
                                     nullptr, nullptr, nullptr);
    const HWND sizer = CreateWindowExA(0, WC_SCROLLBARA, "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX, 200, 20, 16, 16,
                                       Window(), nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(sizer, nullptr);
    Skinner()->SkinForeignWindow(box);
    Skinner()->SkinForeignWindow(sizer);
    ASSERT_NE(dynamic_cast<TSkinBoxH*>(Skinner()->FindSkinner(box)), nullptr);
    ASSERT_NE(dynamic_cast<TSkinSizer*>(Skinner()->FindSkinner(sizer)), nullptr);
    (void)RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    (void)RedrawWindow(sizer, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    // (70,35) is inside the 100×30 box at 20,20, and (208,28) is the middle of the 16×16 size box
    // at 200,20.
    EXPECT_EQ(Shown(InWindow(70, 35)), Face());
    EXPECT_EQ(Shown(InWindow(208, 28)), Face());
    // The skinned box answers WM_CTLCOLORSTATIC with the skin's face brush rather than its
    // procedure's black one.
    EXPECT_EQ(SendMessageA(box, WM_CTLCOLORSTATIC, 0, 0),
              reinterpret_cast<LRESULT>(m_data->Elements().ButtonFaceBrush()));
    (void)DestroyWindow(box);
    (void)DestroyWindow(sizer);
    Skinner()->SkinChildren();
    (void)UnregisterClassA("ToolbarWindow32", nullptr);
}
