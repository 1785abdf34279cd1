/*
 * Tests TFont, TPen and TBrush: when their change events fire, how font size and height convert,
 * which GDI objects their handles describe, and how they pass through form text. TGraphicsHolder
 * owns one object of each kind plus a bitmap, and publishes them through DescribeHolder so the
 * form reader and writer reach them as Font, Pen, Brush and Glyph properties. ChangeCounter turns
 * each change notification into a count. The last test checks the name tables through which
 * colour, cursor and charset values are read and written.
 */
#include "platform/classlib/core/Components.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/SysColors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

// A component that publishes the graphics objects the way controls do.
class TGraphicsHolder : public TComponent {
    CLASSLIB_DECLARE_CLASS;

    explicit TGraphicsHolder(TComponent* owner) : TComponent(owner) {}

    [[nodiscard]] TFont* Font() const { return m_font.get(); }
    // Each setter copies into the owned object with Assign, so the holder never keeps the caller's
    // object and each getter keeps returning the same pointer.
    void SetFont(TFont* font) { m_font->Assign(font); }
    [[nodiscard]] TPen* Pen() const { return m_pen.get(); }
    void SetPen(TPen* pen) { m_pen->Assign(pen); }
    [[nodiscard]] TBrush* Brush() const { return m_brush.get(); }
    void SetBrush(TBrush* brush) { m_brush->Assign(brush); }
    [[nodiscard]] TBitmap* Glyph() const { return m_glyph.get(); }
    void SetGlyph(TBitmap* glyph) { m_glyph->Assign(glyph); }

private:
    // Each object is created with the holder, so the getters never return null.
    std::unique_ptr<TFont> m_font = std::make_unique<TFont>();
    std::unique_ptr<TPen> m_pen = std::make_unique<TPen>();
    std::unique_ptr<TBrush> m_brush = std::make_unique<TBrush>();
    std::unique_ptr<TBitmap> m_glyph = std::make_unique<TBitmap>();
};

namespace {

// Registers each object under the property name that form text uses, pairing its getter with its
// Assign-based setter.
void DescribeHolder(TClassBuilder& c)
{
    c.Object("Font", &TGraphicsHolder::Font, &TGraphicsHolder::SetFont);
    c.Object("Pen", &TGraphicsHolder::Pen, &TGraphicsHolder::SetPen);
    c.Object("Brush", &TGraphicsHolder::Brush, &TGraphicsHolder::SetBrush);
    c.Object("Glyph", &TGraphicsHolder::Glyph, &TGraphicsHolder::SetGlyph);
}

} // namespace

// Ties the class to TComponent with a component creator and the description above, so that after
// RegisterClass form text can create it by name.
CLASSLIB_IMPLEMENT_CLASS(TGraphicsHolder, TComponent, ComponentCreator<TGraphicsHolder>, DescribeHolder)

namespace {

struct ChangeCounter {
    int count = 0;
    // The handler captures this, so the counter must stay in place for as long as the event can
    // fire.
    TNotifyEvent Event()
    {
        return TNotifyEvent::FromFunction([this](TObject*) { ++count; });
    }
};

TEST(GraphicsObjectsTest, OnChangeFiresOnlyForRealChanges)
{
    TFont font;
    TPen pen;
    TBrush brush;
    ChangeCounter fontChanges, penChanges, brushChanges;
    font.SetOnChange(fontChanges.Event());
    pen.SetOnChange(penChanges.Event());
    brush.SetOnChange(brushChanges.Event());

    // The repeated SetName and the SetSize(8) leave the font as it was and must not count, so only
    // three of the five calls count.
    font.SetName("Tahoma");
    font.SetName("Tahoma");
    font.SetStyle({fsBold});
    font.SetColor(clRed);
    font.SetSize(8); // the default height, -11
    EXPECT_EQ(fontChanges.count, 3);

    // Width 1 is the default, so only width 2 and the mode change count.
    pen.SetWidth(1);
    pen.SetWidth(2);
    pen.SetMode(pmXor);
    EXPECT_EQ(penChanges.count, 2);

    brush.SetStyle(bsClear);
    brush.SetColor(clWhite); // same colour, but a clear brush turns solid again
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(brushChanges.count, 2);

    TFont copy;
    ChangeCounter copyChanges;
    copy.SetOnChange(copyChanges.Event());
    // Assign copies name, style and colour together and notifies only once.
    copy.Assign(&font);
    EXPECT_EQ(copy.Name(), "Tahoma");
    EXPECT_EQ(copy.Style(), TFontStyles{fsBold});
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_EQ(copyChanges.count, 1);
}

TEST(GraphicsObjectsTest, FontSizeAndHeightConvertAt96Dpi)
{
    TFont font;
    // Height is the negative pixel height at 96 dots per inch. Size 8 gives -(8 × 96 / 72) =
    // -10.67, rounded to -11. Height -13 gives 13 × 72 / 96 = 9.75, rounded to 10. Size 12 gives
    // exactly -16.
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    font.SetHeight(-13);
    EXPECT_EQ(font.Size(), 10);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
}

TEST(GraphicsObjectsTest, HandlesDescribeTheCurrentProperties)
{
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-13);
    font.SetStyle({fsBold, fsItalic});
    // GetObject fills the LOGFONT from the handle, showing that the handle was built from the
    // name, height and style set just before.
    HFONT first = font.Handle();
    LOGFONTA logFont{};
    ASSERT_EQ(GetObject(first, sizeof logFont, &logFont), int(sizeof logFont));
    EXPECT_STREQ(logFont.lfFaceName, "Arial");
    EXPECT_EQ(logFont.lfHeight, -13);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_TRUE(logFont.lfItalic);

    font.SetStyle({});
    // After the style changes, Handle builds a new object.
    HFONT second = font.Handle();
    EXPECT_EQ(GetObjectType(first), 0u) << "the old handle is freed on change";
    ASSERT_EQ(GetObject(second, sizeof logFont, &logFont), int(sizeof logFont));
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);

    TFont adopted;
    // Adopting a handle reads its properties back into the font.
    adopted.SetHandle(second);
    EXPECT_EQ(adopted.Name(), "Arial");
    EXPECT_EQ(adopted.Height(), -13);

    TPen pen;
    // A system colour such as clBtnShadow resolves to the current system colour in the pen's GDI
    // object.
    pen.SetColor(clBtnShadow);
    pen.SetStyle(psDot);
    LOGPEN logPen{};
    ASSERT_NE(GetObject(pen.Handle(), sizeof logPen, &logPen), 0);
    EXPECT_EQ(logPen.lopnColor, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(logPen.lopnStyle & PS_STYLE_MASK, UINT(PS_DOT));
    pen.SetWidth(3);
    // After SetWidth, Handle returns an object with the new width.
    ASSERT_NE(GetObject(pen.Handle(), sizeof logPen, &logPen), 0);
    EXPECT_EQ(logPen.lopnWidth.x, 3);

    TBrush brush;
    brush.SetStyle(bsClear);
    // A clear brush gives the stock null brush.
    EXPECT_EQ(brush.Handle(), GetStockObject(NULL_BRUSH));
    // Hatch styles map to a hatched brush with the matching hatch.
    brush.SetStyle(bsCross);
    LOGBRUSH logBrush{};
    ASSERT_NE(GetObject(brush.Handle(), sizeof logBrush, &logBrush), 0);
    EXPECT_EQ(logBrush.lbStyle, BS_HATCHED);
    EXPECT_EQ(logBrush.lbHatch, ULONG_PTR(HS_CROSS));
}

TEST(GraphicsObjectsTest, FormDataLoadsAndWritesFontPenAndBrush)
{
    RegisterClass(TGraphicsHolder::StaticClass());
    // Reads a holder from form text that names nested properties with dots. The brush colour,
    // given as a number, comes back as clMoneyGreen, the named colour with that value.
    std::unique_ptr<TComponent> root(ReadComponentText(R"(object Holder: TGraphicsHolder
  Font.Charset = GB2312_CHARSET
  Font.Color = clBtnText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = [fsBold, fsUnderline]
  Pen.Color = clRed
  Pen.Mode = pmXor
  Pen.Style = psDot
  Pen.Width = 2
  Brush.Color = $00C0DCC0
  Brush.Style = bsClear
end
)"));
    auto* holder = dynamic_cast<TGraphicsHolder*>(root.get());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Font()->Charset(), GB2312_CHARSET);
    EXPECT_EQ(holder->Font()->Color(), clBtnText);
    EXPECT_EQ(holder->Font()->Name(), "Tahoma");
    EXPECT_EQ(holder->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(holder->Pen()->Color(), clRed);
    EXPECT_EQ(holder->Pen()->Mode(), pmXor);
    EXPECT_EQ(holder->Pen()->Style(), psDot);
    EXPECT_EQ(holder->Pen()->Width(), 2);
    EXPECT_EQ(holder->Brush()->Color(), clMoneyGreen);
    EXPECT_EQ(holder->Brush()->Style(), bsClear);

    // Writing must use a name wherever a table has one, including for the colour that was read as
    // a number.
    const std::string text = WriteComponentText(holder);
    for (const char* line : {"Font.Charset = GB2312_CHARSET", "Font.Style = [fsBold, fsUnderline]", "Pen.Mode = pmXor",
                             "Brush.Style = bsClear", "Brush.Color = clMoneyGreen"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Only Height is stored for the font.
    EXPECT_EQ(text.find("Font.Size"), std::string::npos) << "Size is derived from Height";
    // The width of 2 read above must not come out as the default width.
    EXPECT_EQ(text.find("Pen.Width = 1"), std::string::npos);
}

} // namespace

namespace {

// Colours, cursors and character sets are read and written by name, in any case, and other
// values stay numbers.
TEST(NameTables, NamedValuesReadInAnyCaseAndWriteBackUnderTheirNames)
{
    // Each case reads one spelling, checks its value, and checks the name written back for that
    // value.
    struct Case {
        const TTypeInfo& type;
        const char* read;
        std::int64_t value;
        const char* written;
    };
    const Case cases[] = {
        {ColorTypeInfo(), "clRed", clRed, "clRed"},
        {ColorTypeInfo(), "CLBTNFACE", clBtnFace, "clBtnFace"},
        {CursorTypeInfo(), "crDrag", crDrag, "crDrag"},
        {CursorTypeInfo(), "crnodrop", crNoDrop, "crNoDrop"},
        {FontCharsetTypeInfo(), "Russian_Charset", 204, "RUSSIAN_CHARSET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        std::int64_t value = 0;
        ASSERT_TRUE(c.type.IdentToInt(c.read, value));
        EXPECT_EQ(value, c.value);
        std::string name;
        ASSERT_TRUE(c.type.IntToIdent(c.value, name));
        EXPECT_EQ(name, c.written);
    }
    // Each table refuses an identifier it does not know and a value, 117 here, that has no name.
    for (const TTypeInfo* type : {&ColorTypeInfo(), &CursorTypeInfo(), &FontCharsetTypeInfo()}) {
        std::int64_t value = 0;
        std::string name;
        EXPECT_FALSE(type->IdentToInt("clNoSuchName", value));
        EXPECT_FALSE(type->IntToIdent(117, name));
    }
}

} // namespace
