/*
 * Tests the library's bit button on the shared buttons test form. It covers stock kinds and their
 * glyphs, how changes turn a kind custom, glyph cell counts and margin limits, the glyph and
 * caption layout rectangles, image-list images, actions and the form-data round trip. A probe
 * subclass exposes the protected rectangle and caption-height queries. SolidBitmap and Glyph build
 * the bitmaps used as glyphs and list images. Each test works on the fixture's shown form and
 * pumps messages before reading pixels.
 */
#include "KvButtonTestForm.h"

#include "platform/classlib/forms/ImgList.h"

namespace {

// The bit button's geometry, opened up for the layout table.
class TProbeBitBtn : public TKvBitBtn {
public:
    explicit TProbeBitBtn(TComponent* owner) : TKvBitBtn(owner) {}
    // Returns the rectangle GetGlyphRect fills, starting from an all-zero one.
    TRect GlyphRect()
    {
        TRect rect{};
        GetGlyphRect(rect);
        return rect;
    }
    TRect CaptionRect()
    {
        TRect rect{};
        GetCaptionRect(rect);
        return rect;
    }
    // Caption height measured with the button's own canvas for text laid out in rect; the layout
    // table derives its expected caption and glyph positions from it.
    int CaptionHeightIn(const TRect& rect) { return CaptionHeight(*Canvas(), rect); }
};

// A width by height bitmap filled with one colour and owned by the caller; image lists and Glyph
// both start from it.
std::unique_ptr<TBitmap> SolidBitmap(int width, int height, TColor colour)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(colour);
    bitmap->Canvas()->FillRect(Rect(0, 0, width, height));
    return bitmap;
}

// A glyph of one colour whose bottom-left pixel (the transparent colour) is olive.
std::unique_ptr<TBitmap> Glyph(int width, int height, TColor colour)
{
    auto bitmap = SolidBitmap(width, height, colour);
    // For a 16-high glyph this sets pixel (0, 15).
    bitmap->Canvas()->SetPixels(0, height - 1, clOlive);
    return bitmap;
}

// Integer midpoint; for Rect(7, 22, 23, 38) it gives (15, 30).
[[nodiscard]] POINT Centre(const TRect& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

using KvBitBtnTest = KvButtonsTest;

// Each stock kind must set caption, role flags and modal result, and give a 32 by 16 glyph holding
// two 16-pixel cells.
TEST_F(KvBitBtnTest, StockKindsSetCaptionRoleModalResultAndASharedGlyph)
{
    struct Case {
        TBitBtnKind kind;
        const char* caption;
        bool isDefault;
        bool isCancel;
        TModalResult result;
    };
    // clang-format off
    const Case cases[] = {
        {bkOK, "OK", true, false, mrOk},         {bkCancel, "Cancel", false, true, mrCancel},
        {bkHelp, "&Help", false, false, mrNone}, {bkYes, "&Yes", true, false, mrYes},
        {bkNo, "&No", false, true, mrNo},        {bkClose, "&Close", false, false, mrNone},
        {bkAbort, "Abort", false, false, mrAbort}, {bkRetry, "&Retry", false, false, mrRetry},
        {bkIgnore, "&Ignore", false, false, mrIgnore}, {bkAll, "&All", false, false, mrAll},
    };
    // clang-format on
    TKvBitBtn& button = *m_buttons->Bit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        button.SetKind(c.kind);
        EXPECT_EQ(button.Kind(), c.kind);
        EXPECT_EQ(button.Caption(), c.caption);
        EXPECT_EQ(button.Default(), c.isDefault);
        EXPECT_EQ(button.Cancel(), c.isCancel);
        EXPECT_EQ(button.ModalResult(), c.result);
        EXPECT_EQ(button.NumGlyphs(), 2);
        EXPECT_EQ(button.Glyph()->Width(), 32);
        EXPECT_EQ(button.Glyph()->Height(), 16);
        // One cached stock bitmap per kind; the button holds its own copy.
        EXPECT_EQ(KvStockGlyph(c.kind), KvStockGlyph(c.kind));
        EXPECT_NE(button.Glyph(), KvStockGlyph(c.kind));
    }
    // bkCustom has no stock bitmap.
    EXPECT_EQ(KvStockGlyph(bkCustom), nullptr);

    // The glyph shows its first cell, and its second while disabled.
    button.SetKind(bkOK);
    Pump();
    // Only the left 30 columns are searched, so caption pixels elsewhere do not count.
    const TRect box = Rect(0, 0, 30, button.Height());
    EXPECT_TRUE(ShowsColour(button, box, static_cast<TColor>(RGB(0, 153, 0))));
    button.SetEnabled(false);
    Pump();
    EXPECT_FALSE(ShowsColour(button, box, static_cast<TColor>(RGB(0, 153, 0))));
    EXPECT_TRUE(ShowsColour(button, box, static_cast<TColor>(RGB(130, 130, 130))));
}

// Changing any property the kind supplies (Default, ModalResult, Glyph) switches Kind to bkCustom.
TEST_F(KvBitBtnTest, ChangingWhatAKindSuppliesMakesTheButtonCustom)
{
    TKvBitBtn& button = *m_buttons->Bit;
    button.SetKind(bkYes);
    button.SetDefault(false);
    EXPECT_EQ(button.Kind(), bkCustom);
    // Once custom, it stays so.
    button.SetDefault(true);
    EXPECT_EQ(button.Kind(), bkCustom);

    button.SetKind(bkCancel);
    button.SetModalResult(mrAbort);
    EXPECT_EQ(button.Kind(), bkCustom);

    button.SetKind(bkOK);
    button.SetGlyph(Glyph(16, 16, clRed).get());
    EXPECT_EQ(button.Kind(), bkCustom);
    // Setting the same kind again restores it.
    button.SetKind(bkOK);
    EXPECT_EQ(button.Kind(), bkOK);
    // The stock 32-pixel glyph replaces the custom 16-pixel one.
    EXPECT_EQ(button.Glyph()->Width(), 32);
}

TEST_F(KvBitBtnTest, KindKeepsALoadedCaptionButReplacesOneAtRunTime)
{
    TKvBitBtn& button = *m_buttons->Bit;
    button.SetKind(bkOK);
    EXPECT_EQ(button.Caption(), "OK");

    // Bit keeps its written caption 'Go' although Kind = bkOK, while Other takes its kind's
    // caption, which is then left out of the output.
    const std::string written = RoundTrip(FormAround(R"(  object Bit: TKvBitBtn
    Caption = 'Go'
    Kind = bkOK
  end
  object Other: TKvBitBtn
    Kind = bkNo
  end
)"));
    EXPECT_NE(written.find("Caption = 'Go'"), std::string::npos) << written;
    // What the kind supplies is not written: the stock caption, role, result and glyph.
    EXPECT_EQ(written.find("Caption = '&No'"), std::string::npos) << written;
    // None of these names may appear anywhere in the output, because neither object sets them
    // outside its kind.
    for (const char* property : {"Default", "Cancel", "ModalResult", "Glyph", "NumGlyphs"})
        EXPECT_EQ(written.find(property), std::string::npos) << property << "\n" << written;
    EXPECT_NE(written.find("Kind = bkNo"), std::string::npos) << written;
}

TEST_F(KvBitBtnTest, GlyphWidthSetsTheCellCountAndMarginRejectsBelowMinusOne)
{
    TKvBitBtn& button = *m_buttons->Bit;
    button.SetNumGlyphs(3);
    // A width that is a multiple of the 16-pixel height gives width / 16 cells when that is at
    // most four (64 gives 4, 32 gives 2). 80, five cells, gives 1. 50, not a multiple, leaves the
    // count as it was: 1 after 80 and 2 after 32.
    const std::pair<int, int> cases[] = {{64, 4}, {80, 1}, {50, 1}, {32, 2}, {50, 2}};
    for (const auto& [width, cells] : cases) {
        SCOPED_TRACE(width);
        button.SetGlyph(Glyph(width, 16, clRed).get());
        EXPECT_EQ(button.NumGlyphs(), cells);
    }
    // A margin of -5 leaves Margin at 2, while -1 is accepted as given.
    button.SetMargin(-5);
    EXPECT_EQ(button.Margin(), 2);
    button.SetMargin(-1);
    EXPECT_EQ(button.Margin(), -1);
}

TEST_F(KvBitBtnTest, NumGlyphsKeepsToOneToFourFromCodeAndFormData)
{
    TKvBitBtn& button = *m_buttons->Bit;
    button.SetGlyph(Glyph(64, 16, clRed).get());
    // Requests are clamped to 1..4: 0 and -3 give 1, and 5 gives 4.
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {3, 3}, {5, 4}};
    for (const auto& [asked, kept] : cases) {
        SCOPED_TRACE(asked);
        button.SetNumGlyphs(asked);
        EXPECT_EQ(button.NumGlyphs(), kept);
        // Paints with each count, including ones that exceed the cells the glyph holds.
        button.Repaint();
    }
    const std::string written = RoundTrip(FormAround(R"(object Bit: TKvBitBtn
    Width = 90
    Height = 30
    NumGlyphs = 0
  end
)"));
    // After reading NumGlyphs = 0, the written data holds no NumGlyphs line.
    EXPECT_EQ(written.find("NumGlyphs"), std::string::npos) << written;
}

TEST_F(KvBitBtnTest, GlyphAndCaptionRectanglesOfEachLayout)
{
    auto* probe = new TProbeBitBtn(m_form.get());
    probe->SetParent(m_form.get());
    probe->SetBounds(150, 60, 100, 60);
    probe->SetCaption("Layout");
    probe->SetGlyph(Glyph(16, 16, clRed).get());
    // The 100 by 60 bounds inset by 5 pixels on every side.
    const TRect base = Rect(5, 5, 95, 55);
    const int t = probe->CaptionHeightIn(base);
    // Height left after the caption, the glyph and 4 more pixels, halved; with t = 16 it is (60 -
    // 16 - 16 - 4) / 2 = 12.
    const int free = (60 - t - 16 - 4) / 2;
    struct Case {
        TButtonLayout layout;
        int margin;
        TRect caption;
        TPoint glyph;
    };
    // With margin 2 the glyph sits 2 pixels inside base (left 5 + 2 = 7, right 95 - 2 - 16 = 77)
    // and is centred across (top 5 + (50 - 16) / 2 = 22, left 5 + (90 - 16) / 2 = 42). The caption
    // begins 4 pixels past the glyph, at 23 + 4 = 27. With margin -1 the expected positions come
    // from t and free.
    const Case cases[] = {
        {blGlyphLeft, 2, Rect(27, 5, 95, 55), {7, 22}},
        {blGlyphRight, 2, Rect(5, 5, 73, 55), {77, 22}},
        {blGlyphTop, 2, Rect(5, 27, 95, 55), {42, 7}},
        {blGlyphBottom, 2, Rect(5, 5, 95, 33), {42, 37}},
        {blGlyphLeft, -1, Rect(24, 5, 95, 55), {5, 22}},
        {blGlyphRight, -1, Rect(5, 5, 76, 55), {79, 22}},
        {blGlyphTop, -1, Rect(5, 5 + free + 16, 95, 5 + free + 16 + t), {42, free}},
        {blGlyphBottom, -1, Rect(5, 5 + free, 95, 5 + free + t), {42, 5 + t + free}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout) + " margin " + std::to_string(c.margin));
        probe->SetLayout(c.layout);
        probe->SetMargin(c.margin);
        const TRect caption = probe->CaptionRect();
        EXPECT_EQ(std::tuple(caption.left, caption.top, caption.right, caption.bottom),
                  std::tuple(c.caption.left, c.caption.top, c.caption.right, c.caption.bottom));
        const TRect glyph = probe->GlyphRect();
        EXPECT_EQ(std::tuple(glyph.left, glyph.top, glyph.right, glyph.bottom),
                  std::tuple(c.glyph.x, c.glyph.y, c.glyph.x + 16, c.glyph.y + 16));
    }
    // The glyph is drawn where its rectangle says, and shifts with the press.
    Pump();
    const TRect glyph = probe->GlyphRect();
    // The centre shows the glyph's red, while its bottom-left pixel, the transparent colour, shows
    // the button's own colour.
    EXPECT_EQ(Shown(*probe, Centre(glyph)), Rgb(clRed));
    EXPECT_EQ(Shown(*probe, POINT{glyph.left, glyph.bottom - 1}), Rgb(probe->Color()));
    // While a press is held at (50, 2), the glyph must be drawn shifted, so red reaches the pixel
    // just past its old bottom-right corner.
    Press(*probe, POINT{50, 2}, true);
    EXPECT_EQ(Shown(*probe, POINT{glyph.right, glyph.bottom}), Rgb(clRed));
    Press(*probe, POINT{50, 2}, false);
}

TEST_F(KvBitBtnTest, ImageListImagesAndTheirDisabledLook)
{
    auto* images = new TImageList(m_form.get());
    images->AddMasked(SolidBitmap(16, 16, clRed).get(), clNone);
    images->AddMasked(SolidBitmap(16, 16, clBlue).get(), clNone);
    TKvBitBtn& button = *m_buttons->Bit;
    // Image 0 is red and image 1 is blue.
    button.SetImages(images);
    button.SetImageIndex(0);
    Pump();
    const TRect box = Rect(0, 0, 30, button.Height());
    EXPECT_TRUE(ShowsColour(button, box, clRed));

    // Disabled, the list greys the image; a DisabledIndex shows that image in full colour.
    button.SetEnabled(false);
    Pump();
    EXPECT_FALSE(ShowsColour(button, box, clRed));
    button.SetDisabledIndex(1);
    Pump();
    EXPECT_TRUE(ShowsColour(button, box, clBlue));

    // A stock kind's glyph wins over the list; freeing the list leaves the button without.
    button.SetEnabled(true);
    button.SetKind(bkOK);
    Pump();
    EXPECT_FALSE(ShowsColour(button, box, clRed));
    // The list is owned by the form; deleting it must clear the button's Images, and the repaint
    // then runs with no list.
    delete images;
    EXPECT_EQ(button.Images(), nullptr);
    button.Repaint();
}

TEST_F(KvBitBtnTest, AnActionGivesItsImageUnlessTheButtonHasOneWhileLoading)
{
    // A local action with no owner, so every button is detached from it before it is destroyed.
    TAction action(nullptr);
    action.SetImageIndex(1);
    action.SetHint("Runs it");
    TKvBitBtn& button = *m_buttons->Bit;
    button.SetAction(&action);
    EXPECT_EQ(button.ImageIndex(), 1);
    EXPECT_EQ(button.Hint(), "Runs it");

    // Loading, the button keeps an image of its own and takes the action's only when it has none.
    for (const int own : {-1, 0}) {
        auto* loaded = new TKvBitBtn(m_form.get());
        loaded->SetImageIndex(own);
        // csLoading makes SetAction act as during form reading: own -1 takes the action's 1, while
        // own 0 stays 0.
        loaded->SetComponentStateFlag(csLoading, true);
        loaded->SetAction(&action);
        EXPECT_EQ(loaded->ImageIndex(), own == -1 ? 1 : own);
        loaded->SetAction(nullptr);
        delete loaded;
    }
    button.SetAction(nullptr);
}

TEST_F(KvBitBtnTest, BitButtonFormDataRoundTrips)
{
    // Lets the reader create the Logo TImageList that Images = Logo refers to.
    RegisterImageListClasses();
    const std::string block = R"(object Bit: TKvBitBtn
    Left = 4
    Top = 4
    Width = 90
    Height = 30
    TabOrder = 0
    Caption = 'Install'
    HotTrack = True
    TextStyle = tsRaised
    Default = True
    ModalResult = 1
    DisabledIndex = 1
    ImageIndex = 0
    Images = Logo
    Layout = blGlyphTop
    Margin = -1
    Spacing = 6
  end
)";
    const std::string written = RoundTrip(FormAround("  object Logo: TImageList\n  end\n  " + block));
    // The block must come back character for character, so its properties are listed in the order
    // the writer emits them.
    EXPECT_NE(written.find(block), std::string::npos) << written;
}

} // namespace
