/*
 * Loads a complete skin into a TSkinElements. The private TSkinLoad runs the steps in a fixed
 * order. Borders and colours come first, and the ButtonText colour then becomes the reader's text
 * default. Next come the system buttons, the push buttons and the title; a skin without a
 * top-border picture then falls back to standard borders and caption buttons. Named elements go
 * into a map keyed by section name, where setting a null element erases the key. Frame counts are
 * then fixed so none is below 1. Finally the combo pictures, toolbar gradient and face brush are
 * built from the data already read.
 */
#include "libs/skin/data/SkinElements.h"

#include "libs/skin/data/QuickIni.h"
#include "libs/skin/data/SkinElementReader.h"
#include "libs/skin/data/SkinReader.h"
#include "libs/skin/data/SkinStandardFrame.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/rtl/Strings.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/user/WinUser.h"

#include <algorithm>

namespace {

// Size of each cell in the composed combo strip; MakeComboArrow cuts its squares from cells of
// this width.
constexpr int ComboCellWidth = 50;
constexpr int ComboCellHeight = 21;
// Side length of each square cut from a combo cell for the arrow element.
constexpr int ComboArrowSize = 17;

// Accepts null, so callers can test an element from a map lookup without checking it first.
bool HasImage(const TDataSkinObject* element) { return element && !element->Image.Empty(); }

TSkinMargins MarginsOf(const TDataSkinObject& element)
{
    return {element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight};
}

// A 24-bit bitmap of the given size filled with `colour`.
void MakeSolid(TBitmap& bitmap, int width, int height, TColor colour)
{
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    bitmap.Canvas()->Brush()->SetColor(colour);
    bitmap.Canvas()->FillRect(RECT{0, 0, width, height});
}

// Clears the geometry, image, style and plain colours before a fixed element is refilled. Name and
// the ...Colour2 fields are left alone.
void ResetElement(TDataSkinObject& element)
{
    element.LeftWidth = element.TopHeight = element.RightWidth = element.BottomHeight = 0;
    element.Image.SetSize(0, 0);
    element.Trans = element.Tile = element.Frame = element.Style = 0;
    element.NormalColour = element.MouseOverColour = element.PressedColour = -1;
}

// clang-format off
const char* const PlainElements[] = {
    "ExtraImages",         "Headerbar",           "MenuItem",           "MenuBackground",
    "Scrollbar",           "HorzScroll",          "VertScroll",         "HorzScrollThumb",
    "VertScrollThumb",     "Trackbar.ThumbHorz",  "Trackbar.ThumbVert", "Trackbar.ThumbLeft",
    "Trackbar.ThumbRight", "Trackbar.ThumbUp",    "Trackbar.ThumbDown",
};
// clang-format on

struct TFixedFrame {
    // Section name in the element map; entries that were never read are skipped.
    const char* name;
    // Frame count that replaces whatever the skin's own keys gave.
    int frame;
};

// clang-format off
const TFixedFrame FixedFrames[] = {
    {"MenuBar", 2},       {"GroupBoxEdge", 2},       {"Toolbar", 1},           {"ToolBars", 5},
    {"Tabs", 5},          {"Tab.Pane", 1},           {"StatusBarEdges", 3},    {"GroupBox", 1},
    {"ComboButton", 4},   {"SunkEdge", 4},           {"ExtraImages", 5},       {"MenuItem", 5},
    {"MenuBackground", 1}, {"Scrollbar", 23},        {"HorzScroll", 4},        {"VertScroll", 4},
    {"UpDown.Vert", 8},   {"UpDown.Horz", 8},        {"Trackbar.ThumbHorz", 5}, {"Trackbar.ThumbVert", 5},
    {"Trackbar.ThumbLeft", 5}, {"Trackbar.ThumbRight", 5}, {"Trackbar.ThumbUp", 5}, {"Trackbar.ThumbDown", 5},
};
// clang-format on

bool IsSysButtonSection(const std::string& section)
{
    // The match ignores case. Any section starting with "BUTTON" counts, except the four exact
    // names for the push buttons and the check and radio strips. So "Buttons" is skipped, but
    // "Button.Radio2" counts.
    const std::string upper = UpperCase(section);
    return upper.starts_with("BUTTON") && upper != "BUTTON" && upper != "BUTTONS" && upper != "BUTTON.RADIO" &&
           upper != "BUTTON.CHECKBOX";
}

// The frame count of a check or radio strip that the skin leaves open.
int GlyphFrames(const TBitmap& image) { return std::max(image.Width() / (image.Height() < 16 ? 13 : 16), 4); }

} // namespace

// Reads a whole skin into a TSkinElements, step by step in the order later steps rely on.
class TSkinLoad {
public:
    // The reader starts with clBtnText as its text default; Run replaces it once the skin's own
    // ButtonText colour is read.
    TSkinLoad(TSkinElements& skin, const TQuickIni& ini, const TSkinReader& package)
        : m_skin(skin), m_ini(ini), m_read(ini, package, clBtnText)
    {
    }

    void Run()
    {
        // ReadColours must come before SetTextDefault and ReadButtons, since both use ButtonText.
        // The system buttons and the title must be read before the fallback, which rewrites them.
        // Frame counts must be fixed before ComposeCombo uses SunkEdge's frame as its cell count.
        // MakeToolbar samples the top border, which may have been drawn by the fallback.
        ReadBorders();
        ReadColours();
        m_read.SetTextDefault(m_skin.m_colours.ButtonText);
        ReadSysButtons();
        ReadButtons();
        ReadTitle();
        FallBackToStandardFrame();
        ReadElements();
        FixFrameCounts();
        ComposeCombo();
        MakeComboArrow();
        MakeToolbar();
        MakeBrush();
    }

private:
    void ReadBorder(TDataSkinBorder& border, const std::string& name, bool sideBorder);
    void ReadBorders();
    void ReadColours();
    void ReadSysButtons();
    [[nodiscard]] std::unique_ptr<TDataSkinSysButton> ReadSysButton(const std::string& section) const;
    void AddMdiButtons();
    void ReadButtons();
    void ReadTitle();
    // A skin without a caption picture is worn with the standard frame.
    void FallBackToStandardFrame();
    void ReadElements();
    void FixFrameCounts();
    void ComposeCombo();
    void MakeComboArrow();
    void MakeToolbar();
    void MakeBrush();

    // A null element removes the name from the map, so a missing section leaves no entry behind.
    void Set(const std::string& name, std::unique_ptr<TDataSkinObject> element)
    {
        m_skin.SetElement(name, std::move(element));
    }
    [[nodiscard]] TDataSkinObject* Get(const std::string& name) const { return m_skin.Element(name); }

    TSkinElements& m_skin;
    const TQuickIni& m_ini;
    TSkinElementReader m_read;
};

void TSkinLoad::ReadBorder(TDataSkinBorder& border, const std::string& name, bool sideBorder)
{
    ResetElement(border);
    border.Name = name;
    // The TopHeight and BotHeight keys give the start and end margin along the border's length.
    // That is top and bottom for the side borders, and left and right for the top and bottom bars.
    const int start = m_read.Integer("Personality", name + "TopHeight", 0);
    const int end = m_read.Integer("Personality", name + "BotHeight", 0);
    if (sideBorder) {
        border.TopHeight = start;
        border.BottomHeight = end;
    } else {
        border.LeftWidth = start;
        border.RightWidth = end;
    }
    border.Frame = m_read.Integer("Personality", name + "Frame", 1);
    // Any Stretch value above 1 is capped to 1.
    border.Tile = std::min(m_read.Integer("Personality", name + "Stretch", 1), 1);
    border.Trans = m_read.Integer("Personality", name + "Trans", 1);
    m_read.ReadImage(m_read.String("Personality", name), border.Image);
}

void TSkinLoad::ReadBorders()
{
    ReadBorder(m_skin.m_left, "Left", true);
    ReadBorder(m_skin.m_right, "Right", true);
    ReadBorder(m_skin.m_top, "Top", false);
    ReadBorder(m_skin.m_bottom, "Bottom", false);
}

void TSkinLoad::ReadColours()
{
    TSkinColours& c = m_skin.m_colours;
    const auto read = [this](const char* key, TColor defaultColour) {
        return m_read.Rgb("Colours", key, defaultColour);
    };
    c.WindowText = read("WindowText", clWindowText);
    c.ButtonFace = read("ButtonFace", clBtnFace);
    c.Scrollbar = read("Scrollbar", clScrollBar);
    c.HilightText = read("HilightText", clHighlightText);
    c.Hilight = read("Hilight", clHighlight);
    // Menubar defaults to the ButtonFace just read, so it must stay below that line.
    c.Menubar = read("Menubar", c.ButtonFace);
    c.Menu = read("Menu", clMenu);
    c.MenuText = read("MenuText", clMenuText);
    c.ButtonText = read("ButtonText", clBtnText);
    c.ButtonHilight = read("ButtonHilight", clBtnHighlight);
    c.Buttonlight = read("Buttonlight", clBtnHighlight);
    c.ButtonShadow = read("ButtonShadow", clBtnShadow);
    c.ButtonDkShadow = read("ButtonDkShadow", cl3DDkShadow);
    c.MenuBarText = read("MenuBarText", clMenuText);
    c.TitleTextActive = read("TitleTextActive", clCaptionText);
    c.TitleTextNoActive = read("TitleTextNoActive", clInactiveCaptionText);
}

std::unique_ptr<TDataSkinSysButton> TSkinLoad::ReadSysButton(const std::string& section) const
{
    const int action = m_read.Integer(section, "Action", 0);
    const int visibility = m_read.Integer(section, "Visibility", 0);
    // A section with Action -1 is kept only when its Visibility text is exactly "0". A missing
    // Visibility key gives empty text and drops the button.
    if (action == -1 && m_read.String(section, "Visibility") != "0")
        return nullptr;
    auto button = std::make_unique<TDataSkinSysButton>();
    button->Name = UpperCase(section);
    button->Action = action;
    button->Align = m_read.Integer(section, "Align", 0);
    button->XCoord = m_read.Integer(section, "XCoord", 0);
    button->YCoord = m_read.Integer(section, "YCoord", 0);
    button->Visibility = visibility;
    // Visibility1 defaults to -1 for Action -1 sections and to 0 otherwise.
    button->Visibility1 = m_read.Integer(section, "Visibility1", action == -1 ? -1 : 0);
    button->CombineOp = m_read.Integer(section, "CombineOp", -1);
    button->Frame = m_read.Integer(section, "Frame", 0);
    m_read.ReadImage(m_read.String(section, "ButtonImage"), button->Image);
    // The frame count is guessed only when the skin gives none. A picture whose width is at most
    // 3.8 times its height gets 3 frames, but only for Action 0 and above; anything else gets 6.
    // For example, 38×10 gives 380 ≤ 380, so 3 frames, while 60×10 gives 6.
    if (button->Frame < 1) {
        const TBitmap& image = button->Image;
        // A picture of height 0 is no picture, so the ratio never divides by zero.
        const bool narrow = !image.Empty() && image.Width() * 10 <= image.Height() * 38;
        button->Frame = narrow && action >= 0 ? 3 : 6;
        if (action == 3 || action == 11)
            button->Image.SetSize(0, 0);
    }
    return button;
}

void TSkinLoad::AddMdiButtons()
{
    TBitmap strip;
    m_read.ReadImage(m_read.String("MDICONTROLS", "Image"), strip);
    // The strip is treated as 12 equal columns, each button taking 4 consecutive ones. An empty or
    // too-narrow strip gives 0, and the three buttons are still added without images.
    const int column = strip.Width() / 12;
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_unique<TDataSkinSysButton>();
        button->Action = 7 + i;
        button->Name = "MDICONTROLS" + std::to_string(button->Action);
        button->Align = button->Visibility = button->Visibility1 = 100;
        button->Frame = 4;
        // The buttons get decreasing offsets. With a 16-pixel column, actions 7, 8 and 9 get
        // XCoord 60, 40 and 20.
        button->XCoord = (column + 4) * (3 - i);
        if (column > 0 && !strip.Empty()) {
            button->Image.SetSize(4 * column, strip.Height());
            BitBlt(button->Image.Canvas()->Handle(), 0, 0, 4 * column, strip.Height(), strip.Canvas()->Handle(),
                   4 * i * column, 0, SRCCOPY);
        }
        m_skin.m_sysButtons.push_back(std::move(button));
    }
}

void TSkinLoad::ReadSysButtons()
{
    // The list is rebuilt from scratch. Buttons keep the order in which the INI reports its
    // sections, followed by the three MDI buttons.
    m_skin.m_sysButtons.clear();
    std::vector<std::string> sections;
    m_ini.ReadSections(sections);
    for (const std::string& section : sections) {
        if (!IsSysButtonSection(section))
            continue;
        if (auto button = ReadSysButton(section))
            m_skin.m_sysButtons.push_back(std::move(button));
    }
    AddMdiButtons();
}

void TSkinLoad::ReadButtons()
{
    TDataSkinButton& b = m_skin.m_buttons;
    ResetElement(b);
    b.Name = "Buttons";
    b.LeftWidth = m_read.Integer("Buttons", "LeftWidth", 0);
    b.RightWidth = m_read.Integer("Buttons", "RightWidth", 0);
    b.TopHeight = m_read.Integer("Buttons", "TopHeight", 0);
    b.BottomHeight = m_read.Integer("Buttons", "BottomHeight", 0);
    b.Trans = m_read.Integer("Buttons", "Trans", 0);
    const int tile = m_read.Integer("Buttons", "Tile", 0);
    // Same rule as the element readers' Tile cap of 0: values above 1 turn tiling off.
    b.Tile = tile > 1 ? 0 : tile;
    m_read.ReadImage(m_read.String("Buttons", "Bitmap"), b.Image);
    m_read.ReadImage(m_read.String("Buttons", "CheckButton"), b.CheckButton);
    m_read.ReadImage(m_read.String("Buttons", "RadioButton"), b.RadioButton);
    b.NormalColour = m_read.Integer("Buttons", "NormalColour", -1);
    b.MouseOverColour = m_read.Integer("Buttons", "MouseOverColour", -1);
    b.PressedColour = m_read.Integer("Buttons", "PressedColour", -1);
    b.RadioButtonFrame = m_read.Integer("Buttons", "RadioButtonFrame", 0);
    b.CheckButtonFrame = m_read.Integer("Buttons", "CheckButtonFrame", 0);
    const TColor text = m_skin.m_colours.ButtonText;
    // These flags record whether the key exists at all. The parsed colour alone cannot show this,
    // because a missing key falls back to ButtonText.
    b.HasNormalColour2 = !m_read.String("Buttons", "NormalColour2").empty();
    b.HasMouseOverColour2 = !m_read.String("Buttons", "MouseOverColour2").empty();
    b.HasPressedColour2 = !m_read.String("Buttons", "PressedColour2").empty();
    b.NormalColour2 = m_read.Rgb("Buttons", "NormalColour2", text);
    b.MouseOverColour2 = m_read.Rgb("Buttons", "MouseOverColour2", text);
    b.PressedColour2 = m_read.Rgb("Buttons", "PressedColour2", text);
}

void TSkinLoad::FallBackToStandardFrame()
{
    if (!m_skin.m_top.Image.Empty())
        return;
    DrawStandardBorders(m_skin.m_left, m_skin.m_top, m_skin.m_right, m_skin.m_bottom);
    auto& buttons = m_skin.m_sysButtons;
    // If the skin supplies an Action 0 button with a picture, its own buttons stay. Otherwise only
    // Actions 7 to 9, the MDI buttons, survive, and the standard caption buttons are put in front.
    const bool closable = std::any_of(buttons.begin(), buttons.end(),
                                      [](const auto& button) { return button->Action == 0 && !button->Image.Empty(); });
    if (closable)
        return;
    std::erase_if(buttons, [](const auto& button) { return button->Action < 7 || button->Action > 9; });
    auto standard = StandardCaptionButtons();
    buttons.insert(buttons.begin(), std::make_move_iterator(standard.begin()), std::make_move_iterator(standard.end()));
    // This runs after ReadTitle, so the standard caption-text placement is not overwritten by the
    // skin's keys.
    PlaceStandardCaptionText(m_skin.m_title);
}

void TSkinLoad::ReadTitle()
{
    TDataSkinTitle& t = m_skin.m_title;
    ResetElement(t);
    t.Name = "Title";
    m_read.ReadImage(m_read.String("Personality", "TextBack"), t.Image);
    t.LeftWidth = m_read.Integer("Personality", "TextShift", 0);
    t.TopHeight = m_read.Integer("Personality", "TextShiftVert", 0);
    t.RightWidth = m_read.Integer("Personality", "TextRightClip", 0);
    t.TextAlignment = m_read.Integer("Personality", "TextAlignment", 0);
    t.Textbackground = m_read.Integer("Personality", "Textbackground", 0);
    t.FontHeight = m_read.Integer("Fonts", "FontHeight", 14);
    t.TXTBackleft = m_read.Integer("Personality", "TXTBackleft", 0);
    t.TXTBackRight = m_read.Integer("Personality", "TXTBackRight", 0);
    const auto colour = [this](const std::string& prefix) {
        const int r = m_read.Integer("Personality", prefix + "R", -1);
        const int g = m_read.Integer("Personality", prefix + "G", -1);
        const int b = m_read.Integer("Personality", prefix + "B", -1);
        // All three components must be present and non-negative; otherwise the title keeps the
        // not-set marker. For example, R=255, G=0, B=0 gives 0x0000FF.
        if (r < 0 || g < 0 || b < 0)
            return TitleColourNotSet;
        return static_cast<TColor>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
    };
    t.ActiveTextColour = colour("ActiveText");
    t.InactiveTextColour = colour("InActiveText");
}

void TSkinLoad::ReadElements()
{
    // Elements from an earlier skin are dropped, so a section the new skin lacks does not survive.
    m_skin.m_elements.clear();
    Set("Progress", m_read.BitmapElement("Progress"));
    Set("Progress.Chunk", m_read.Plain("Progress.Chunk"));
    Set("MenuBar", m_read.MenuBar());
    Set("GroupBoxEdge", m_read.Plain("GroupBoxEdge"));
    Set("GroupBox", m_read.BoxLabel("GroupBox"));
    Set("Tabs", m_read.Bordered("Tabs", "Border"));
    Set("StatusBarEdges", m_read.Plain("StatusBarEdges"));
    auto pane = m_read.Plain("Tab.Pane");
    if (pane) {
        // Each Tab.Pane margin is capped at 4 pixels; smaller values pass through.
        pane->LeftWidth = std::min(pane->LeftWidth, 4);
        pane->TopHeight = std::min(pane->TopHeight, 4);
        pane->RightWidth = std::min(pane->RightWidth, 4);
        pane->BottomHeight = std::min(pane->BottomHeight, 4);
    }
    Set("Tab.Pane", std::move(pane));
    Set("ToolBars", m_read.Plain("ToolBars"));
    auto comboButton = m_read.Bordered("ComboButton", "****");
    if (HasImage(comboButton.get())) {
        // Glyph holds a mirrored copy of the button picture, made only when a picture was loaded.
        comboButton->Glyph.Assign(&comboButton->Image);
        MirrorBitmap(comboButton->Glyph);
    }
    Set("ComboButton", std::move(comboButton));
    Set("SunkEdge", m_read.Plain("SunkEdge"));
    for (const char* name : PlainElements)
        Set(name, m_read.Plain(name));
    Set("UpDown.Horz", m_read.Bordered("UpDown.Horz", "GlyphImage"));
    Set("UpDown.Vert", m_read.Bordered("UpDown.Vert", "GlyphImage"));
    for (const char* name : {"Track", "TRACKVERT"}) {
        auto element = m_read.Plain(name);
        // Track elements missing from the skin fall back to the program's bitmap resource of the
        // same name.
        Set(name, element ? std::move(element) : TSkinElementReader::ResourceElement(name));
    }
}

void TSkinLoad::FixFrameCounts()
{
    TDataSkinButton& b = m_skin.m_buttons;
    // The push buttons and the title get fixed frame counts whatever the skin says.
    b.Frame = 5;
    // Skin-given strip frame counts of 1 or more are kept; only missing or zero ones are guessed
    // from the picture size.
    if (b.RadioButtonFrame < 1)
        b.RadioButtonFrame = GlyphFrames(b.RadioButton);
    if (b.CheckButtonFrame < 1)
        b.CheckButtonFrame = GlyphFrames(b.CheckButton);
    m_skin.m_title.Frame = 2;
    if (TDataSkinObject* progress = Get("Progress"))
        progress->Frame = progress->Style != 0 ? 1 : 2;
    for (const TFixedFrame& fixed : FixedFrames)
        if (TDataSkinObject* element = Get(fixed.name))
            element->Frame = fixed.frame;
    if (TDataSkinObject* header = Get("Headerbar"); header && header->Frame < 1)
        header->Frame = 5;
    for (const char* name : {"HorzScrollThumb", "VertScrollThumb"})
        if (TDataSkinObject* thumb = Get(name))
            thumb->Frame = m_read.Integer(name, "FrameCount", 3);
    // Whatever the skin says, no frame count may become a zero divisor.
    for (TDataSkinObject* element :
         {static_cast<TDataSkinObject*>(&m_skin.m_left), static_cast<TDataSkinObject*>(&m_skin.m_right),
          static_cast<TDataSkinObject*>(&m_skin.m_top), static_cast<TDataSkinObject*>(&m_skin.m_bottom)})
        element->Frame = std::max(element->Frame, 1);
    for (auto& [name, element] : m_skin.m_elements)
        element->Frame = std::max(element->Frame, 1);
    for (auto& button : m_skin.m_sysButtons)
        button->Frame = std::max(button->Frame, 1);
}

void TSkinLoad::ComposeCombo()
{
    TDataSkinObject* sunk = Get("SunkEdge");
    auto* button = m_skin.BorderElement("ComboButton");
    if (!HasImage(sunk) || !HasImage(button))
        return;
    // The arrow area is the system scroll-arrow width plus 2. If that metric is 17, the arrow is
    // 19 pixels wide.
    const int arrow = GetSystemMetrics(SM_CXHSCROLL) + 2;
    // One cell is built per SunkEdge frame; FixFrameCounts has already set this to at least 1.
    const int cells = sunk->Frame;
    TDataSkinObject* extra = Get("ExtraImages");
    TBitmap composed;
    MakeSolid(composed, ComboCellWidth * cells, ComboCellHeight, SkinKeyColour);
    HDC dc = composed.Canvas()->Handle();
    for (int i = 0; i < cells; ++i) {
        const int left = i * ComboCellWidth;
        const RECT cell{left, 0, left + ComboCellWidth, ComboCellHeight};
        const RECT arrowArea{cell.right - arrow, 0, cell.right, ComboCellHeight};
        // Each cell draws frame i+1 of the sunk edge across the whole cell. The button's and any
        // extra image's matching frame then go over its right-hand arrow area.
        DrawElement(dc, cell, sunk->Image, false, sunk->Tile != 0, sunk->Trans != 0, cells, i + 1, MarginsOf(*sunk));
        DrawElement(dc, arrowArea, button->Image, false, button->Tile != 0, true, button->Frame, i + 1,
                    MarginsOf(*button));
        if (HasImage(extra))
            DrawElement(dc, arrowArea, extra->Image, false, extra->Tile != 0, true, extra->Frame, i + 1,
                        MarginsOf(*extra));
        composed.Canvas()->Brush()->SetColor(SkinKeyColour);
        // The interior is refilled with the key colour. With a 19-pixel arrow, cell 0 is cleared
        // from x=2 to x=30, leaving the arrow area 31 to 50.
        composed.Canvas()->FillRect(RECT{left + 2, 2, left + ComboCellWidth - 1 - arrow, 18});
    }
    // The button takes the composed strip with the arrow on the right. The sunk edge takes its
    // mirror, with the arrow on the left, so their wide margins sit on opposite sides.
    button->Image.Assign(&composed);
    button->Style = 2;
    button->TopHeight = sunk->TopHeight;
    button->BottomHeight = sunk->BottomHeight;
    button->LeftWidth = 2;
    button->RightWidth = arrow + 2;
    sunk->Image.Assign(&composed);
    MirrorBitmap(sunk->Image);
    sunk->LeftWidth = arrow + 2;
    sunk->RightWidth = 2;
}

void TSkinLoad::MakeComboArrow()
{
    TDataSkinObject* sunk = Get("SunkEdge");
    TDataSkinObject* button = Get("ComboButton");
    // The arrow element is created empty when the skin has none, so the code below always has an
    // object to fill.
    if (!Get("ComboxArrow")) {
        auto made = std::make_unique<TDataSkinObject>();
        made->Name = "ComboxArrow";
        made->Frame = 1;
        Set("ComboxArrow", std::move(made));
    }
    TDataSkinObject* arrow = Get("ComboxArrow");
    // Without a SunkEdge, the arrow is the button picture itself, with its key colour replaced by
    // the button face.
    if (!sunk && button) {
        arrow->Image.Assign(&button->Image);
        ReplaceKeyColour(arrow->Image, m_skin.m_colours.ButtonFace);
        arrow->Frame = button->Frame;
        return;
    }
    // Cutting squares is only done when the button's Style is 2, the value that ComposeCombo sets.
    if (!sunk || !button || button->Style != 2)
        return;
    const int cells = sunk->Frame;
    MakeSolid(arrow->Image, ComboArrowSize * cells, ComboArrowSize, SkinKeyColour);
    for (int i = 0; i < cells; ++i) {
        // Each 17-pixel square is cut 2 pixels in from the cell's right edge and 2 from the top.
        // For cell 0 that is x 31 to 48 of the composed strip.
        const int sourceRight = (i + 1) * ComboCellWidth - 2;
        BitBlt(arrow->Image.Canvas()->Handle(), i * ComboArrowSize, 0, ComboArrowSize, ComboArrowSize,
               button->Image.Canvas()->Handle(), sourceRight - ComboArrowSize, 2, SRCCOPY);
    }
    arrow->Frame = cells;
}

void TSkinLoad::MakeToolbar()
{
    const TColor title = m_skin.TitleColour();
    const TColor top = BlendColors(m_skin.m_colours.ButtonFace, clWhite, 150);
    const int saturation = ColourSaturation(title);
    // For saturation above 110, the blend weight is (5625 − 25·s)/140 + 50 in integer arithmetic.
    // s=120 gives 18+50=68, and s=225 gives 50.
    const TColor bottom = saturation > 110 ? BlendColors(title, clWhite, (5625 - 25 * saturation) / 140 + 50)
                                           : BlendColors(0x808080, title, 150);
    auto toolbar = std::make_unique<TDataSkinObject>();
    toolbar->Name = "Toolbar";
    toolbar->Frame = 1;
    MakeSolid(toolbar->Image, 10, 40, top);
    // The 10×40 picture is first filled with the top colour, then a vertical gradient runs from
    // top to bottom.
    FillGradient(toolbar->Image.Canvas()->Handle(), RECT{0, 0, 10, 40}, top, true, bottom);
    Set("Toolbar", std::move(toolbar));
}

void TSkinLoad::MakeBrush()
{
    // Reset replaces any brush made by an earlier load.
    m_skin.m_buttonFaceBrush.Reset(CreateSolidBrush(ColorToRGB(m_skin.m_colours.ButtonFace)));
}

TSkinElements::TSkinElements()
{
    m_left.Name = "Left";
    m_right.Name = "Right";
    m_top.Name = "Top";
    m_bottom.Name = "Bottom";
    m_buttons.Name = "Buttons";
    m_title.Name = "Title";
}

TSkinElements::~TSkinElements() = default;

// A fresh loader is built for each call, so no load state carries over between skins.
void TSkinElements::ReadSkin(const TQuickIni& ini, const TSkinReader& package) { TSkinLoad(*this, ini, package).Run(); }

TDataSkinObject* TSkinElements::Element(const std::string& name) const
{
    const auto found = m_elements.find(name);
    return found == m_elements.end() ? nullptr : found->second.get();
}

TDataSkinBorder* TSkinElements::BorderElement(const std::string& name) const
{
    // Returns null both when the name is absent and when the stored element is not a border
    // element.
    return dynamic_cast<TDataSkinBorder*>(Element(name));
}

TDataSkinBoxLabel* TSkinElements::BoxLabel(const std::string& name) const
{
    return dynamic_cast<TDataSkinBoxLabel*>(Element(name));
}

TColor TSkinElements::TitleColour()
{
    if (m_top.Image.Empty())
        return m_colours.ButtonFace;
    // The frame count is guarded here as well, so this is also safe to call before FixFrameCounts.
    // A 90×60 top picture with 2 frames is sampled at pixel (30, 10).
    const int frameHeight = m_top.Image.Height() / std::max(m_top.Frame, 1);
    return m_top.Image.Canvas()->Pixels(m_top.Image.Width() / 3, frameHeight / 3);
}

void TSkinElements::SetElement(const std::string& name, std::unique_ptr<TDataSkinObject> element)
{
    // A null element removes the name, so Element then returns null instead of a stale entry.
    if (element)
        m_elements[name] = std::move(element);
    else
        m_elements.erase(name);
}
