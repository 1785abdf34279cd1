/*
 * Builds the glyph strip that check and radio items read their pictures from, and hands it to a
 * skinned item through the item's own properties. BuildGlyphStrip fills the strip with the key
 * colour, then copies skin frames into fixed cells, either from the cell tables or through
 * CheckFrameIndex when the picture is grouped by mark. TSkinObjImage rebuilds and reassigns the
 * strip on attach and on each skin change. On detach it turns UseCustomGlyphs off before the base
 * detach runs.
 */
#include "libs/skin/controls/SkinObjImage.h"

#include "libs/skin/SkinProps.h"
#include "libs/skin/controls/SkinCheckRadio.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"

#include <string>

namespace {

// The skin frame (1-based) each cell of the strip comes from.
constexpr int CheckCells[9] = {1, 2, 5, 1, 2, 5, 3, 4, 5};
// Cells whose table frame is beyond the skin's frame count are skipped and keep the key colour.
constexpr int RadioCells[6] = {1, 2, 1, 2, 3, 4};

} // namespace

void BuildGlyphStrip(TBitmap& source, int frames, bool radio, TBitmap& strip)
{
    // Each cell is as wide as one source frame. For example, a 60-pixel source with 5 frames gives
    // 12-pixel cells and a 108-pixel check strip. Zero frames gives a zero width, so the strip is
    // empty and the function returns at once.
    const int width = frames > 0 ? source.Width() / frames : 0;
    const int height = source.Height();
    const int cells = radio ? 6 : 9;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(width * cells, height);
    if (strip.Empty())
        return;
    const HDC dc = strip.Canvas()->Handle();
    // The whole strip is filled with the key colour first, so cells that get no frame stay
    // key-coloured.
    const HBRUSH key = CreateSolidBrush(ColorToRGB(SkinKeyColour));
    const RECT all{0, 0, strip.Width(), height};
    (void)FillRect(dc, &all, key);
    (void)DeleteObject(key);
    // Pictures grouped by mark (12 check frames, 8 radio frames) are read as a check box reads them.
    const bool grouped = radio ? frames == 8 : frames == 12;
    const int marks = radio ? 2 : 3;
    for (int cell = 0; cell < cells; ++cell) {
        int frame = radio ? RadioCells[cell] : CheckCells[cell];
        if (grouped)
            frame = CheckFrameIndex(static_cast<TCheckMark>(cell % marks), cell >= 2 * marks, frames, radio);
        // The fifth frame (greyed) only when the skin draws exactly five.
        else if (frame > frames || (frame == 5 && frames != 5))
            continue;
        // SkinFrameRect gives where the chosen frame lies in the source picture.
        const RECT from = SkinFrameRect(source, false, frames, frame);
        (void)BitBlt(dc, cell * width, 0, width, height, source.Canvas()->Handle(), from.left, from.top, SRCCOPY);
    }
}

void TSkinObjImage::ControlAttached() { GiveGlyphs(); }

void TSkinObjImage::GiveGlyphs()
{
    // Without a control or skin data, or with an empty source picture, the item's glyphs are left
    // as they were.
    if (!m_control || !m_data)
        return;
    TDataSkinButton& buttons = m_data->Elements().Buttons();
    const bool radio = m_glyphMode == RadioItems;
    TBitmap& source = radio ? buttons.RadioButton : buttons.CheckButton;
    if (source.Empty())
        return;
    BuildGlyphStrip(source, radio ? buttons.RadioButtonFrame : buttons.CheckButtonFrame, radio, m_strip);
    // The strip is assigned only when the control has a CustomGlyphs property holding a bitmap.
    if (auto* glyphs = dynamic_cast<TBitmap*>(GetObjectPropByName(m_control, "CustomGlyphs", TBitmap::StaticClass())))
        glyphs->Assign(&m_strip);
    // The key colour is passed as its decimal number in text.
    SetPropByName(m_control, "transparentcolor", std::to_string(SkinKeyColour));
    // Off and on again, so that the item reads its glyphs anew.
    SetPropByName(m_control, "UseCustomGlyphs", "false");
    SetPropByName(m_control, "UseCustomGlyphs", "true");
}

void TSkinObjImage::SkinChanged()
{
    GiveGlyphs();
    TSkinHook::SkinChanged();
}

void TSkinObjImage::Detach()
{
    // Custom glyphs are turned off before the base Detach, while m_control is still set.
    SetPropByName(m_control, "UseCustomGlyphs", "false");
    TSkinHook::Detach();
}
