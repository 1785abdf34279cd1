// Push buttons, check and radio glyphs, progress bar, group boxes, tabs, status bar, tool bars,
// headers, combo box and edit frames.

#include "tools/skingen/lib/SkinFamilies.h"
#include "tools/skingen/lib/SkinPalette.h"

namespace {

// The frame order of push-like elements: normal, pressed, disabled, hot.
constexpr TFaceLook PushLooks[4] = {SkinPalette::ButtonNormal, SkinPalette::ButtonPressed, SkinPalette::ButtonDisabled,
                                    SkinPalette::ButtonHot};

// Builds the Buttons image as five 32 x 24 frames. The first four follow PushLooks (normal,
// pressed, disabled, hot), and the fifth is the focused or default look. The result is handed to
// the caller, who passes it on to AddImage.
std::unique_ptr<TBitmap> PushButtons()
{
    auto strip = NewStrip(32, 24, 5);
    // Face is the matte, so the anti-aliased pixels of each rounded corner that lie on the
    // key-coloured ground blend towards the face colour instead of towards magenta.
    TArtCanvas canvas(*strip, SkinPalette::Face);
    // The frame index doubles as the PushLooks index, so the strip's frame order is exactly the
    // array's order.
    for (int frame = 0; frame < 4; ++frame)
        canvas.Box(StripFrame(*strip, 5, frame), 3, PushLooks[frame]);
    // Focused (and default): the normal look with an accent ring inside the outline.
    const TRect focused = StripFrame(*strip, 5, 4);
    // Keeps the normal gradient but swaps in the accent colour for the outline. The glyph colour
    // is given as Text here.
    canvas.Box(
        focused, 3,
        {SkinPalette::ButtonNormal.top, SkinPalette::ButtonNormal.bottom, SkinPalette::Accent, SkinPalette::Text});
    // This is drawn after Box so that it overwrites the box's inner ring. Insetting by one on
    // every side puts the accent-light line directly inside the outline.
    canvas.Frame(Rect(focused.left + 1, focused.top + 1, focused.right - 1, focused.bottom - 1),
                 SkinPalette::AccentLight);
    return strip;
}

// The box of a check glyph; `mark` 0 none, 1 tick, 2 indeterminate.
void CheckBoxFrame(TArtCanvas& canvas, const TRect& cell, int mark, const TFaceLook& look, bool disabled)
{
    // The box is square, with no rounding: the outline first, then a gradient one pixel inside it.
    // A mark other than 1 or 2 leaves the box empty.
    canvas.Frame(cell, look.border);
    canvas.VerticalGradient(Rect(cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1), look.top, look.bottom);
    // The ink depends only on the disabled flag; look.glyph is not used for the mark.
    const TColor ink = disabled ? SkinPalette::DisabledText : SkinPalette::Glyph;
    const double x = cell.left, y = cell.top;
    // Two 1.7-wide strokes in fractional cell coordinates form the tick; they meet at (5.4, 9.0).
    // Line's supersampling keeps them smooth at 13 pixels.
    if (mark == 1) {
        canvas.Line(x + 3.2, y + 6.6, x + 5.4, y + 9.0, 1.7, ink);
        canvas.Line(x + 5.4, y + 9.0, x + 9.8, y + 3.8, 1.7, ink);
    } else if (mark == 2) {
        // The indeterminate mark is a solid square inset by 3. In a 13 x 13 cell that is 7 x 7
        // pixels.
        canvas.Fill(Rect(cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3), ink);
    }
}

// Three discs are drawn back to front, each overpainting the middle of the one before. Border at
// 6.3 and bottom colour at 5.2 leave about a 1.1-pixel ring. The top-colour disc is raised by 0.8,
// which leaves a crescent of the bottom colour along the lower edge.
void RadioFrame(TArtCanvas& canvas, const TRect& cell, bool checked, const TFaceLook& look, bool disabled)
{
    // 6.5 is half of the 13-pixel cell, so the discs are centred in the cell.
    const double cx = cell.left + 6.5, cy = cell.top + 6.5;
    canvas.Disc(cx, cy, 6.3, look.border);
    canvas.Disc(cx, cy, 5.2, look.bottom);
    canvas.Disc(cx, cy - 0.8, 4.2, look.top);
    // The checked dot is drawn last, on top of the body gradient.
    if (checked)
        canvas.Disc(cx, cy, 2.6, disabled ? SkinPalette::DisabledText : SkinPalette::Glyph);
}

// Check and radio glyphs group their frames by mark, each group in the order normal, hot,
// pressed, disabled (the engine shows the first and the last of each group).
constexpr TFaceLook GlyphLooks[4] = {
    {SkinPalette::White, Rgb(226, 234, 244), SkinPalette::Outline, SkinPalette::Text},
    {SkinPalette::White, Rgb(208, 226, 250), SkinPalette::Accent, SkinPalette::Text},
    {Rgb(196, 214, 238), Rgb(220, 232, 248), SkinPalette::AccentDark, SkinPalette::Text},
    {Rgb(240, 242, 245), Rgb(236, 239, 243), Rgb(186, 192, 202), SkinPalette::DisabledText},
};

// Frame index is mark * 4 + state. For example, a ticked glyph in the hot state is 1 * 4 + 1 = 5.
// State 3 is treated as disabled.
std::unique_ptr<TBitmap> CheckGlyphs()
{
    // The count of 12 frames must stay equal to the CheckButtonFrame value that DrawPushButtons
    // writes.
    auto strip = NewStrip(13, 13, 12);
    TArtCanvas canvas(*strip, SkinPalette::Face);
    for (int mark = 0; mark < 3; ++mark)
        for (int state = 0; state < 4; ++state)
            CheckBoxFrame(canvas, StripFrame(*strip, 12, mark * 4 + state), mark, GlyphLooks[state], state == 3);
    return strip;
}

// Frame index is checked * 4 + state. For example, checked and pressed is 1 * 4 + 2 = 6.
std::unique_ptr<TBitmap> RadioGlyphs()
{
    // The count of 8 frames must stay equal to the RadioButtonFrame value that DrawPushButtons
    // writes.
    auto strip = NewStrip(13, 13, 8);
    TArtCanvas canvas(*strip, SkinPalette::Face);
    for (int checked = 0; checked < 2; ++checked)
        for (int state = 0; state < 4; ++state)
            RadioFrame(canvas, StripFrame(*strip, 8, checked * 4 + state), checked == 1, GlyphLooks[state], state == 3);
    return strip;
}

// A recessed well: the ground of progress bars, edits and status panels.
void Well(TArtCanvas& canvas, const TRect& rect, TColor border, TColor top, TColor bottom)
{
    // The gradient repaints everything inside a one-pixel rim. Of the rounded rectangle, only that
    // rim and its blended corners remain.
    canvas.RoundRect(rect, 2, border);
    canvas.VerticalGradient(Rect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1), top, bottom);
}

// The inner line of a raised surface, lit from the top left.
void RaisedEdge(TArtCanvas& canvas, const TRect& rect)
{
    // The shade lines at the bottom and right are drawn first and at full length. The light lines
    // at the top and left stop one pixel short, because their right and bottom ends are exclusive.
    // So the top-right and bottom-left corner pixels stay shaded.
    canvas.HLine(rect.left, rect.right, rect.bottom - 1, SkinPalette::EdgeShade);
    canvas.VLine(rect.right - 1, rect.top, rect.bottom, SkinPalette::EdgeShade);
    canvas.HLine(rect.left, rect.right - 1, rect.top, SkinPalette::EdgeLight);
    canvas.VLine(rect.left, rect.top, rect.bottom - 1, SkinPalette::EdgeLight);
}

// Shrinks the rectangle by `by` on all four sides without clamping. If `by` is more than half the
// width or height, left ends up greater than right, or top greater than bottom.
TRect Inset(const TRect& rect, int by)
{
    return Rect(rect.left + by, rect.top + by, rect.right - by, rect.bottom - by);
}

} // namespace

// Every margin is 4, which is larger than the 3-pixel corner radius used by PushButtons.
void DrawPushButtons(TSkinBuilder& skin)
{
    const std::string section = "Buttons";
    // AddImage takes ownership of the bitmap. The string it returns becomes the key's value.
    skin.Set(section, "Bitmap", skin.AddImage("Buttons.bmp", PushButtons()));
    skin.Set(section, "LeftWidth", 4);
    skin.Set(section, "RightWidth", 4);
    skin.Set(section, "TopHeight", 4);
    skin.Set(section, "BottomHeight", 4);
    skin.Set(section, "Trans", 1);
    skin.Set(section, "Tile", 0);
    // The frame counts written just below must match the counts passed to NewStrip in CheckGlyphs
    // (12) and RadioGlyphs (8).
    skin.Set(section, "CheckButton", skin.AddImage("CheckBox.bmp", CheckGlyphs()));
    skin.Set(section, "RadioButton", skin.AddImage("RadioButton.bmp", RadioGlyphs()));
    skin.Set(section, "CheckButtonFrame", 12);
    skin.Set(section, "RadioButtonFrame", 8);
    skin.Set(section, "NormalColour", -1);
    skin.Set(section, "MouseOverColour", -1);
    skin.Set(section, "PressedColour", -1);
    // The real text colours go in the "2" keys, written as "R G B" text by RgbText.
    skin.Set(section, "NormalColour2", RgbText(SkinPalette::Text));
    skin.Set(section, "MouseOverColour2", RgbText(SkinPalette::TextHot));
    skin.Set(section, "PressedColour2", RgbText(SkinPalette::TextPressed));
}

// Frame 0 is a recessed well, and frame 1 is the accent-filled bar.
void DrawProgress(TSkinBuilder& skin)
{
    // Frame 1 the empty bar, frame 2 the filled part.
    auto bar = NewStrip(40, 16, 2);
    TArtCanvas canvas(*bar, SkinPalette::Face);
    Well(canvas, StripFrame(*bar, 2, 0), SkinPalette::Shadow, Rgb(214, 221, 231), SkinPalette::FaceLight);
    const TRect fill = StripFrame(*bar, 2, 1);
    // Draws a dark accent outline, then two gradients split at fill.top + 7. In a 16-pixel frame,
    // that gives 6 light rows above and 8 deeper rows below, inside the outline.
    canvas.RoundRect(fill, 2, SkinPalette::AccentDark);
    canvas.VerticalGradient(Rect(fill.left + 1, fill.top + 1, fill.right - 1, fill.top + 7), Rgb(150, 198, 246),
                            SkinPalette::AccentLight);
    canvas.VerticalGradient(Rect(fill.left + 1, fill.top + 7, fill.right - 1, fill.bottom - 1), SkinPalette::Accent,
                            Rgb(70, 136, 214));
    SetElement(skin, "Progress",
               {.image = skin.AddImage("Progress.bmp", std::move(bar)),
                .imageKey = "Bitmap",
                .left = 3,
                .top = 3,
                .right = 3,
                .bottom = 3,
                .frames = 0,
                .trans = 1});

    // The chunk is a single 8 x 12 frame. The box spans x 0 to 7 only, so the last column stays
    // key colour and leaves a gap between tiled chunks.
    auto chunk = NewStrip(8, 12, 1);
    TArtCanvas chunkCanvas(*chunk, SkinPalette::Face);
    chunkCanvas.Box(Rect(0, 0, 7, 12), 1.5,
                    {Rgb(150, 198, 246), SkinPalette::Accent, SkinPalette::AccentDark, SkinPalette::White});
    SetElement(
        skin, "Progress.Chunk",
        {.image = skin.AddImage("ProgressChunk.bmp", std::move(chunk)), .left = 2, .right = 2, .trans = 1, .tile = 1});
}

// Each cell is filled with Face first, so the area outside the rounded corners is face rather than
// key colour. The inner Face RoundRect then hollows out the outline, leaving a one-pixel ring. The
// disabled frame uses a paler ring.
void DrawGroupBoxes(TSkinBuilder& skin)
{
    // Edge: frame 1 normal, 2 disabled; a rounded outline on the face.
    auto edge = NewStrip(16, 16, 2);
    TArtCanvas canvas(*edge, SkinPalette::Face);
    for (int frame = 0; frame < 2; ++frame) {
        const TRect cell = StripFrame(*edge, 2, frame);
        canvas.Fill(cell, SkinPalette::Face);
        canvas.RoundRect(cell, 3, frame == 0 ? SkinPalette::Shadow : Rgb(196, 204, 214));
        canvas.RoundRect(Inset(cell, 1), 2, SkinPalette::Face);
    }
    SetElement(skin, "GroupBoxEdge",
               {.image = skin.AddImage("GroupBoxEdge.bmp", std::move(edge)),
                .left = 4,
                .top = 4,
                .right = 4,
                .bottom = 4,
                .frames = 2});

    // The caption label: a soft pill behind the group's title.
    auto label = NewStrip(24, 18, 1);
    TArtCanvas labelCanvas(*label, SkinPalette::Face);
    // The pill fills the whole 24 x 18 image with radius 4. The 6 and 4 margins set below stay
    // clear of its curved ends.
    labelCanvas.Box(Rect(0, 0, 24, 18), 4,
                    {SkinPalette::White, Rgb(222, 231, 243), SkinPalette::Shadow, SkinPalette::Text});
    const std::string labelImage = skin.AddImage("GroupBoxLabel.bmp", std::move(label));
    SetElement(skin, "GroupBox",
               {.image = labelImage, .left = 6, .top = 4, .right = 6, .bottom = 4, .frames = 0, .trans = 1});
    // These keys go into the same GroupBox section that SetElement has just written.
    skin.Set("GroupBox", "BackgroundAlignment", 0);
    skin.Set("GroupBox", "BackgroundLeftShift", 0);
    skin.Set("GroupBox", "BackgroundRightShift", 0);
}

void DrawTabs(TSkinBuilder& skin)
{
    // Tabs: 1 normal, 2 selected, 3 hot, 4 disabled, 5 pressed. The selected tab is lighter, a
    // little taller and open at the bottom, where it joins the pane.
    auto tabs = NewStrip(48, 22, 5);
    TArtCanvas canvas(*tabs, SkinPalette::Face);
    const TFaceLook looks[5] = {
        {Rgb(240, 244, 249), Rgb(214, 223, 235), SkinPalette::Outline, SkinPalette::Text},
        {SkinPalette::White, SkinPalette::Face, SkinPalette::Outline, SkinPalette::Text},
        {SkinPalette::White, Rgb(204, 224, 249), SkinPalette::SelectionBorder, SkinPalette::TextHot},
        {Rgb(238, 240, 243), Rgb(230, 233, 237), Rgb(190, 196, 206), SkinPalette::DisabledText},
        {Rgb(198, 214, 236), Rgb(220, 231, 246), SkinPalette::Accent, SkinPalette::TextPressed},
    };
    for (int frame = 0; frame < 5; ++frame) {
        TRect cell = StripFrame(*tabs, 5, frame);
        const bool selected = frame == 1;
        // Unselected tabs are inset 1 horizontally and 2 from the top; the selected one fills its
        // cell. Every body runs 4 pixels below the cell, which places the box's lower rounded
        // corners below the cell's last row. For example, frame 0's body is x 1 to 47 and y 2 to
        // 26, while frame 1's is x 48 to 96 and y 0 to 26.
        const TRect body = Rect(cell.left + (selected ? 0 : 1), cell.top + (selected ? 0 : 2),
                                cell.right - (selected ? 0 : 1), cell.bottom + 4);
        canvas.Box(body, 4, looks[frame]);
        // The selected tab gets an accent line on row 1, inside its outline, and no bottom line,
        // so it stays open to the pane. The other tabs are closed by an outline on their bottom
        // row.
        if (selected)
            canvas.HLine(cell.left + 1, cell.right - 1, cell.top + 1, SkinPalette::Accent);
        else
            canvas.HLine(cell.left, cell.right, cell.bottom - 1, SkinPalette::Outline);
    }
    // The pane: the tabs' outline around the page face.
    auto pane = NewStrip(16, 16, 1);
    TArtCanvas paneCanvas(*pane, SkinPalette::Face);
    // The pane is a face-filled 16 x 16 square with the tabs' outline, and a lit raised edge one
    // pixel inside.
    paneCanvas.Fill(Rect(0, 0, 16, 16), SkinPalette::Face);
    paneCanvas.Frame(Rect(0, 0, 16, 16), SkinPalette::Outline);
    RaisedEdge(paneCanvas, Rect(1, 1, 15, 15));
    // The pane image is added once. Its name is reused both as the Tabs element's "Border" image
    // and as Tab.Pane's image.
    const std::string paneImage = skin.AddImage("TabPane.bmp", std::move(pane));
    SetElement(skin, "Tabs",
               {.image = skin.AddImage("Tabs.bmp", std::move(tabs)),
                .left = 5,
                .top = 5,
                .right = 5,
                .bottom = 3,
                .frames = 0,
                .trans = 1,
                .text = SkinPalette::Text,
                .textHot = SkinPalette::TextHot,
                .secondKey = "Border",
                .secondImage = paneImage});
    SetElement(skin, "Tab.Pane", {.image = paneImage, .left = 2, .top = 2, .right = 2, .bottom = 2});
}

void DrawStatusBar(TSkinBuilder& skin)
{
    // 1 lowered, 2 raised, 3 flat.
    auto edges = NewStrip(16, 16, 3);
    TArtCanvas canvas(*edges, SkinPalette::Face);
    const TRect lowered = StripFrame(*edges, 3, 0), raised = StripFrame(*edges, 3, 1), flat = StripFrame(*edges, 3, 2);
    // The whole strip is filled with Face first, so the flat frame is face plus a separator line.
    // The lowered frame is outline plus gradient, and the raised frame is outline plus raised
    // edge.
    canvas.Fill(Rect(0, 0, edges->Width(), edges->Height()), SkinPalette::Face);
    canvas.Frame(lowered, SkinPalette::Shadow);
    canvas.VerticalGradient(Inset(lowered, 1), Rgb(222, 229, 238), SkinPalette::FaceLight);
    canvas.Frame(raised, SkinPalette::Shadow);
    RaisedEdge(canvas, Inset(raised, 1));
    // The separator sits in the flat frame's last column, 3 pixels short at each end. In a
    // 16-pixel frame, that covers rows 3 to 12.
    canvas.VLine(flat.right - 1, flat.top + 3, flat.bottom - 3, SkinPalette::Shadow);
    SetElement(skin, "StatusBarEdges",
               {.image = skin.AddImage("StatusBarEdges.bmp", std::move(edges)),
                .left = 2,
                .top = 2,
                .right = 2,
                .bottom = 2,
                .frames = 3,
                .text = SkinPalette::Text});
}

void DrawToolBarsAndHeaders(TSkinBuilder& skin)
{
    // Tool bar buttons: 1 normal (flat, transparent), 2 pressed, 3 disabled (transparent), 4 hot,
    // 5 checked.
    auto tools = NewStrip(24, 24, 5);
    TArtCanvas canvas(*tools, SkinPalette::Face);
    // Frames 0 (normal) and 2 (disabled) are never drawn, so they stay entirely key colour.
    canvas.Box(StripFrame(*tools, 5, 1), 3, SkinPalette::ButtonPressed);
    canvas.Box(StripFrame(*tools, 5, 3), 3, SkinPalette::ButtonHot);
    canvas.Box(StripFrame(*tools, 5, 4), 3,
               {SkinPalette::Selection, Rgb(220, 233, 250), SkinPalette::SelectionBorder, SkinPalette::Text});
    SetElement(skin, "ToolBars",
               {.image = skin.AddImage("ToolBars.bmp", std::move(tools)),
                .left = 4,
                .top = 4,
                .right = 4,
                .bottom = 4,
                .frames = 5,
                .trans = 1});

    // Header sections: 1 normal, 2 pressed, 3 disabled, 4 hot, 5 sorted.
    auto header = NewStrip(40, 20, 5);
    TArtCanvas headerCanvas(*header, SkinPalette::Face);
    for (int frame = 0; frame < 5; ++frame) {
        const TRect cell = StripFrame(*header, 5, frame);
        // PushLooks holds four looks in the same order as header frames 0 to 3. The sorted frame 4
        // falls back to the normal look, which also keeps the index within the array.
        const TFaceLook& look = PushLooks[frame < 4 ? frame : 0];
        headerCanvas.VerticalGradient(cell, look.top, look.bottom);
        // Each section has a shadow line along the bottom, plus a two-pixel divider at the right:
        // shadow outermost, white inside it. The divider is inset 3 pixels from the top and
        // bottom.
        headerCanvas.HLine(cell.left, cell.right, cell.bottom - 1, SkinPalette::Shadow);
        headerCanvas.VLine(cell.right - 1, cell.top + 3, cell.bottom - 3, SkinPalette::Shadow);
        headerCanvas.VLine(cell.right - 2, cell.top + 3, cell.bottom - 3, SkinPalette::White);
        // The sorted frame adds an accent line on row bottom - 2, directly above the shadow line.
        if (frame == 4)
            headerCanvas.HLine(cell.left, cell.right, cell.bottom - 2, SkinPalette::Accent);
    }
    SetElement(skin, "Headerbar",
               {.image = skin.AddImage("Headerbar.bmp", std::move(header)),
                .left = 3,
                .top = 3,
                .right = 3,
                .bottom = 3,
                .frames = 5});
}

void DrawComboAndEdit(TSkinBuilder& skin)
{
    // The button strip and the ExtraImages strip share this width and height, so each arrow frame
    // has the same size as its button frame.
    constexpr int height = 21, buttonWidth = 18;
    // The edit-like border of a combo box: 1 normal, 2 pressed, 3 disabled, 4 focused or hot.
    const TColor borders[4] = {SkinPalette::Outline, SkinPalette::Accent, Rgb(190, 196, 206),
                               SkinPalette::SelectionBorder};
    auto sunk = NewStrip(20, height, 4);
    TArtCanvas canvas(*sunk, SkinPalette::Face);
    for (int frame = 0; frame < 4; ++frame) {
        const TRect cell = StripFrame(*sunk, 4, frame);
        // The fill colour depends on the frame index: frame 2, the disabled entry of `borders`,
        // gets a grey fill. The line on row 1 is a soft inner shadow under the top border.
        canvas.Fill(cell, frame == 2 ? Rgb(244, 246, 248) : SkinPalette::White);
        canvas.Frame(cell, borders[frame]);
        canvas.HLine(cell.left + 1, cell.right - 1, cell.top + 1, Rgb(226, 232, 240));
    }
    SetElement(skin, "SunkEdge",
               {.image = skin.AddImage("SunkEdge.bmp", std::move(sunk)),
                .left = 3,
                .top = 3,
                .right = 3,
                .bottom = 3,
                .frames = 4});

    // The drop-down button, without its arrow (that is ExtraImages, frames 1 to 4).
    auto button = NewStrip(buttonWidth, height, 4);
    TArtCanvas buttonCanvas(*button, SkinPalette::Face);
    for (int frame = 0; frame < 4; ++frame) {
        const TRect cell = StripFrame(*button, 4, frame);
        // The box leaves the top row, bottom row and last column in key colour. In an 18 x 21
        // cell, the box is 17 x 19 pixels.
        buttonCanvas.Box(Rect(cell.left, cell.top + 1, cell.right - 1, cell.bottom - 1), 2, PushLooks[frame]);
    }
    SetElement(skin, "ComboButton",
               {.image = skin.AddImage("ComboButton.bmp", std::move(button)),
                .left = 0,
                .top = 0,
                .right = 0,
                .bottom = 0,
                .frames = 0,
                .trans = 1,
                .secondKey = "****"});

    // ExtraImages: the combo's arrow in four states, and the status bar's size grip in frame 5.
    auto extra = NewStrip(buttonWidth, height, 5);
    TArtCanvas extraCanvas(*extra, SkinPalette::Face);
    for (int frame = 0; frame < 4; ++frame) {
        const TRect cell = StripFrame(*extra, 5, frame);
        // The arrow's rectangle also drops the last column, so it lines up horizontally with the
        // 17-pixel button box drawn above.
        ArrowGlyph(extraCanvas, Rect(cell.left, cell.top, cell.right - 1, cell.bottom), 3, SkinPalette::ArrowSize,
                   SkinPalette::GlyphInks[frame]);
    }
    const TRect grip = StripFrame(*extra, 5, 4);
    // Row r holds the columns from 2 - r to 2, giving 1, 2 and 3 dots: a triangle in the
    // bottom-right corner on a 4-pixel pitch. For example, the bottom row's dots sit at x = right
    // - 12, right - 8 and right - 4, with y = bottom - 4.
    for (int row = 0; row < 3; ++row)
        for (int column = 2 - row; column < 3; ++column) {
            const int x = grip.right - 4 - (2 - column) * 4, y = grip.bottom - 4 - (2 - row) * 4;
            // A white 2 x 2 square is offset by (1, 1) and then partly covered by the shadow
            // square, so each dot shows a white highlight at its lower right.
            extraCanvas.Fill(Rect(x + 1, y + 1, x + 3, y + 3), SkinPalette::White);
            extraCanvas.Fill(Rect(x, y, x + 2, y + 2), SkinPalette::Shadow);
        }
    SetElement(skin, "ExtraImages",
               {.image = skin.AddImage("ExtraImages.bmp", std::move(extra)), .frames = 5, .trans = 1});
}
