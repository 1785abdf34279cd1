/*
 * Draws and measures owner-drawn menu items from a skin. A menu item object or a bare menu handle
 * is first turned into a TSkinMenuItemInfo. DrawSkinMenuItem composes the item in an off-screen
 * 24-bit bitmap: first the ground (the popup's picture, the skin's menu colour or its highlight),
 * then the MenuItem element's frame or the separator picture, then the glyph, caption and shortcut
 * through DrawContent. The result is copied to the target in one BitBlt. SkinDataForMenu picks the
 * skin data from the popup, then the owner form, then the main data. The shared event objects at
 * the end route the menu framework's draw and measure events into these functions.
 */
#include "libs/skin/forms/SkinMenuItem.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "libs/skin/forms/WinSkinPopMenu.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>

// Each font is created once, on the first call, from the system's non-client metrics. The bold
// font differs from the normal one only in its weight.
HFONT SkinMenuFont(bool bold)
{
    static const auto make = [](bool heavy) {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof(metrics);
        (void)SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        if (heavy)
            metrics.lfMenuFont.lfWeight = FW_BOLD;
        return CreateFontIndirectA(&metrics.lfMenuFont);
    };
    // Both live as long as the program, like stock objects.
    static const HFONT normal = make(false);
    static const HFONT heavy = make(true);
    return bold ? heavy : normal;
}

namespace {

// NormalFrame, SeparatorFrame and SelectedFrame pick which of the MenuItem picture's ItemFrames
// frames is drawn for a normal item, a separator and a selected item.
constexpr int PopupFrame = 3;       // the popup window's frame around its items
constexpr int GlyphSide = 16;       // the glyph column without an image list
constexpr int GlyphInset = 1;       // the glyph column from the item's left edge
constexpr int TextGap = 3;          // between the glyph column and the caption
constexpr int ShortCutInset = 10;   // the shortcut's right end from the item's right edge
constexpr int SeparatorLineTop = 4; // the etched line of a plain separator
// The side of the square mask that the system check mark is drawn into.
constexpr int CheckSide = 13;
constexpr int NormalFrame = 1;
constexpr int SeparatorFrame = 2;
constexpr int SelectedFrame = 4;
constexpr int ItemFrames = 5;

// Returns null when there is no data, no "MenuItem" element, or an element with an empty image.
// Callers take null to mean that the item is drawn in plain colours.
TDataSkinObject* ItemElement(TSkinData* data)
{
    if (!data)
        return nullptr;
    TDataSkinObject* element = data->Elements().Element("MenuItem");
    return element && !element->Image.Empty() ? element : nullptr;
}

// The picture's left margin, which moves the glyph column right and widens the item: never more
// than a frame of the picture, whatever the skin says.
int ItemLeftWidth(const TDataSkinObject* element)
{
    // For example, an image 100 pixels wide has frames 20 wide. A LeftWidth of 30 becomes 20, and
    // a negative LeftWidth becomes 0.
    return element ? std::clamp(element->LeftWidth, 0, element->Image.Width() / ItemFrames) : 0;
}

// Without skin data the result is a default-constructed TSkinColours.
TSkinColours ColoursOf(TSkinData* data) { return data ? data->Elements().Colours() : TSkinColours{}; }

// The system's check mark (or a radio item's bullet), whose black pixels take `colour`, in the
// middle of `box`.
void DrawCheckMark(HDC dc, const RECT& box, bool radio, COLORREF colour)
{
    // The frame control is drawn into a private mask, and only its black pixels are copied one by
    // one with SetPixel, so none of its other colours reach `dc`.
    TBitmap mask;
    mask.SetPixelFormat(pf24bit);
    mask.SetSize(CheckSide, CheckSide);
    RECT local{0, 0, CheckSide, CheckSide};
    const HDC maskDC = mask.Canvas()->Handle();
    (void)DrawFrameControl(maskDC, &local, DFC_MENU, radio ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    // This centres the mark. A box 16 wide gives an offset of (16 - 13) / 2 = 1. A box narrower
    // than CheckSide gives a negative offset, and the mark spills past the box.
    const int left = box.left + (box.right - box.left - CheckSide) / 2;
    const int top = box.top + (box.bottom - box.top - CheckSide) / 2;
    for (int y = 0; y < CheckSide; ++y)
        for (int x = 0; x < CheckSide; ++x)
            if ((GetPixel(maskDC, x, y) & 0xFFFFFF) == 0)
                (void)SetPixel(dc, left + x, top + y, colour);
}

// The ground of a checked item's glyph: the menu colour dotted with the highlight colour.
void FillCheckedGround(HDC dc, const RECT& box, const TSkinColours& colours)
{
    // A 2x2 checkerboard: the pattern brush repeats it over the whole box.
    TBitmap pattern;
    pattern.SetPixelFormat(pf24bit);
    pattern.SetSize(2, 2);
    const HDC patternDC = pattern.Canvas()->Handle();
    (void)SetPixel(patternDC, 0, 0, ColorToRGB(colours.Menu));
    (void)SetPixel(patternDC, 1, 1, ColorToRGB(colours.Menu));
    (void)SetPixel(patternDC, 1, 0, ColorToRGB(colours.ButtonHilight));
    (void)SetPixel(patternDC, 0, 1, ColorToRGB(colours.ButtonHilight));
    const GdiObject<HBRUSH> brush(CreatePatternBrush(pattern.Handle()));
    (void)FillRect(dc, &box, brush.Get());
}

// When the skin's shadow colour equals its menu text colour, disabled text falls back to the
// system's COLOR_BTNSHADOW, so a disabled item still looks different from an enabled one. Enabled
// selected text takes HilightText.
COLORREF TextColour(const TSkinMenuItemInfo& item, bool selected, const TSkinColours& colours)
{
    if (!item.Enabled) {
        // Disabled text that would look like enabled text takes the system's shadow colour.
        const COLORREF shadow = ColorToRGB(colours.ButtonShadow);
        return shadow == ColorToRGB(colours.MenuText) ? GetSysColor(COLOR_BTNSHADOW) : shadow;
    }
    return ColorToRGB(selected ? colours.HilightText : colours.MenuText);
}

// An image is drawn only when its index lies inside the list. A checked image item also gets the
// dotted ground and a sunken edge. A checked item without an image gets a check mark or bullet,
// and an unchecked item without an image gets nothing.
void DrawGlyph(TCanvas& canvas, const RECT& column, const TSkinMenuItemInfo& item, const TSkinColours& colours)
{
    const HDC dc = canvas.Handle();
    TCustomImageList* images = item.Images;
    const bool hasImage = images && item.ImageIndex >= 0 && item.ImageIndex < images->Count();
    if (hasImage) {
        if (item.Checked) {
            FillCheckedGround(dc, column, colours);
            RECT edge = column;
            (void)DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        }
        images->Draw(&canvas, column.left + (column.right - column.left - images->Width()) / 2,
                     column.top + (column.bottom - column.top - images->Height()) / 2, item.ImageIndex, item.Enabled);
    } else if (item.Checked) {
        DrawCheckMark(dc, column, item.Radio, ColorToRGB(colours.ButtonText));
    }
}

// The glyph column, caption and shortcut of an item (or a plain separator's line).
void DrawContent(TCanvas& canvas, const RECT& rect, bool selected, const TSkinMenuItemInfo& item, TSkinData* data)
{
    const HDC dc = canvas.Handle();
    if (item.Separator) {
        RECT line{rect.left, rect.top + SeparatorLineTop, rect.right, rect.top + SeparatorLineTop + 2};
        (void)DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const TSkinColours colours = ColoursOf(data);
    const TDataSkinObject* element = ItemElement(data);
    // The column is as wide as the image list, or GlyphSide without one. Checked items widen it to
    // at least 16 so the 13-pixel mark fits: a list 12 wide gives 16 for a checked item.
    int imageWidth = item.Images ? item.Images->Width() : GlyphSide;
    if (item.Checked)
        imageWidth = std::max(imageWidth, GlyphSide);
    const int glyphLeft = rect.left + GlyphInset + ItemLeftWidth(element);
    DrawGlyph(canvas, RECT{glyphLeft, rect.top, glyphLeft + imageWidth, rect.bottom}, item, colours);

    const SavedDC saved(dc);
    (void)SelectObject(dc, SkinMenuFont(item.Default));
    (void)SetBkMode(dc, TRANSPARENT);
    (void)SetTextColor(dc, TextColour(item, selected, colours));
    // The caption may run to the item's right edge: an item measured from its text alone leaves
    // it only a few pixels there. The shortcut keeps its inset.
    RECT text{glyphLeft + imageWidth + TextGap, rect.top, rect.right, rect.bottom};
    (void)DrawTextA(dc, item.Caption.c_str(), static_cast<int>(item.Caption.size()), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // The caption was drawn first over the full width. The shortcut's box then ends ShortCutInset
    // pixels before the item's right edge. DT_NOPREFIX shows an "&" in the shortcut literally,
    // while the caption's "&" underlines its accelerator.
    text.right -= ShortCutInset;
    if (!item.ShortCut.empty())
        (void)DrawTextA(dc, item.ShortCut.c_str(), static_cast<int>(item.ShortCut.size()), &text,
                        DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
}

// The separator picture: the element's second frame in three slices at its own height, across
// the item's middle, its key colour left out.
void DrawSeparator(HDC dc, const RECT& rect, TDataSkinObject& element)
{
    // All of the picture's frames share its height, so frameHeight is the height of the whole
    // image.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int frameHeight = element.Image.Height();
    if (width <= 0 || height <= 0 || frameHeight <= 0)
        return;
    const TSkinMargins margins{element.LeftWidth, 0, element.RightWidth, 0};
    // Builds the separator frame at the item's width, keeping the element's left and right margins
    // unstretched.
    const auto slices = BuildElementBitmap(RECT{0, 0, width, frameHeight}, element.Image, margins, false, false,
                                           ItemFrames, SeparatorFrame);
    // The slice sits vertically centred on a key-coloured ground: an item 9 high with a frame 5
    // high gets the slice at y = 2. DrawTransparent then lets the key-coloured pixels show what is
    // already in `dc`.
    TBitmap middle;
    middle.SetPixelFormat(pf24bit);
    middle.SetSize(width, height);
    const HDC middleDC = middle.Canvas()->Handle();
    const RECT all{0, 0, width, height};
    const GdiObject<HBRUSH> key(CreateSolidBrush(ColorToRGB(SkinKeyColour)));
    (void)FillRect(middleDC, &all, key.Get());
    (void)BitBlt(middleDC, 0, (height - frameHeight) / 2, width, frameHeight, slices->Canvas()->Handle(), 0, 0,
                 SRCCOPY);
    DrawTransparent(dc, rect, middle, SkinKeyColour);
}

} // namespace

// Images come from the parent item's SubMenuImages when it has them, else from the owning menu's
// Images. RightToLeft keeps its default.
TSkinMenuItemInfo MenuItemInfoOf(TMenuItem& item)
{
    TSkinMenuItemInfo info;
    info.Caption = item.Caption();
    info.ShortCut = ShortCutToText(item.ShortCut());
    info.Enabled = item.Enabled();
    info.Checked = item.Checked();
    info.Radio = item.RadioItem();
    info.Default = item.Default();
    info.Separator = item.IsLine();
    const TMenu* menu = item.GetParentMenu();
    info.Images = item.Parent() && item.Parent()->SubMenuImages() ? item.Parent()->SubMenuImages()
                  : menu                                          ? menu->Images()
                                                                  : nullptr;
    info.ImageIndex = item.ImageIndex();
    return info;
}

// The first call, with no buffer, returns the length; one more byte is added for the terminator.
// The second call fills the buffer, and the string is cut to the count actually copied. Failed
// calls clamp to 0 and give an empty string. For example, "Open\tCtrl+O" has length 11: the buffer
// is 12 bytes, and the string is resized to 11.
std::string MenuItemText(HMENU menu, UINT item, UINT flags)
{
    std::string text(static_cast<std::size_t>(std::max(GetMenuStringA(menu, item, nullptr, 0, flags), 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        std::max(GetMenuStringA(menu, item, text.data(), static_cast<int>(text.size()), flags), 0)));
    return text;
}

// The label splits at its first tab: the caption comes before it and the shortcut after it.
// Without a tab the whole label is the caption.
TSkinMenuItemInfo MenuItemInfoOf(HMENU menu, UINT command)
{
    TSkinMenuItemInfo info;
    const std::string label = MenuItemText(menu, command, MF_BYCOMMAND);
    const auto tab = label.find('\t');
    info.Caption = label.substr(0, tab);
    if (tab != std::string::npos)
        info.ShortCut = label.substr(tab + 1);
    // GetMenuState returns -1 for an item it cannot find; the enabled, checked, radio and default
    // flags then keep their defaults.
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    // An empty label counts as a separator even when the state is unknown. A separator's caption
    // becomes cLineCaption.
    info.Separator = label.empty() || (state != static_cast<UINT>(-1) && (state & MF_SEPARATOR));
    if (info.Separator)
        info.Caption = cLineCaption;
    if (state != static_cast<UINT>(-1)) {
        info.Enabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
        info.Checked = (state & MF_CHECKED) != 0;
        info.Radio = (state & MFT_RADIOCHECK) != 0;
        info.Default = (state & MFS_DEFAULT) != 0;
    }
    return info;
}

// The item is composed off-screen, so the target receives the finished picture in a single copy.
// Empty or inverted rectangles draw nothing.
void DrawSkinMenuItem(TSkinData* data, HDC dc, const RECT& rect, bool selected, const TSkinMenuItemInfo& item,
                      TBitmap* background)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    TBitmap composed;
    composed.SetPixelFormat(pf24bit);
    composed.SetSize(width, height);
    TCanvas& canvas = *composed.Canvas();
    const HDC target = canvas.Handle();
    const RECT local{0, 0, width, height};
    const TSkinColours colours = ColoursOf(data);
    TDataSkinObject* element = ItemElement(data);
    // Without a usable MenuItem element, the whole item is a solid highlight or menu colour under
    // its content.
    if (!element) {
        const GdiObject<HBRUSH> fill(CreateSolidBrush(ColorToRGB(selected ? colours.Hilight : colours.Menu)));
        (void)FillRect(target, &local, fill.Get());
        DrawContent(canvas, local, selected, item, data);
    } else {
        // `rect` is in the popup's client coordinates, and the client starts PopupFrame pixels
        // into the popup's picture; the copy is offset by that much.
        if (background && !background->Empty())
            (void)BitBlt(target, 0, 0, width, height, background->Canvas()->Handle(), rect.left + PopupFrame,
                         rect.top + PopupFrame, SRCCOPY);
        else {
            const GdiObject<HBRUSH> fill(CreateSolidBrush(ColorToRGB(colours.Menu)));
            (void)FillRect(target, &local, fill.Get());
        }
        if (item.Separator) {
            DrawSeparator(target, local, *element);
        } else {
            const TSkinMargins margins{element->LeftWidth, element->TopHeight, element->RightWidth,
                                       element->BottomHeight};
            // The element's Tile and Trans fields turn on tiling and transparency only when they
            // equal 1.
            DrawElement(target, local, element->Image, false, element->Tile == 1, element->Trans == 1, ItemFrames,
                        selected ? SelectedFrame : NormalFrame, margins);
            DrawContent(canvas, local, selected, item, data);
        }
    }
    (void)BitBlt(dc, rect.left, rect.top, width, height, target, 0, 0, SRCCOPY);
}

// Rooms is indexed by the enum's order: PopupMenu, MainMenu, WindowMenu. A popup item without
// images and with a left margin of 4 gets 4 + 12 + 23 = 39 added to `width`.
void MeasureSkinMenuItem(TSkinData* data, TMenuMeasure kind, bool hasImages, int& width)
{
    struct Room {
        int always;
        int withoutImages;
    };
    static constexpr Room Rooms[] = {{12, 23}, {10, 25}, {26, 0}};
    const Room room = Rooms[static_cast<int>(kind)];
    width += ItemLeftWidth(ItemElement(data)) + room.always + (hasImages ? 0 : room.withoutImages);
}

// The skin of a showing popup comes first. Next is the owner's form skinner, ignored once it is
// dead, and last the main skin data. Data still pending yields null.
TSkinData* SkinDataForMenu(HMENU menu, HWND owner)
{
    TSkinManage* manager = SkinManager();
    if (!manager)
        return nullptr;
    TSkinData* data = nullptr;
    if (const TWinSkinPopMenu* popup = manager->PopupShowing(menu))
        data = popup->SkinData();
    if (!data && owner)
        if (const TWinSkinForm* form = manager->FindFormSkinner(owner); form && !form->IsDead())
            data = form->SkinData();
    if (!data)
        data = manager->MainSkinData();
    return data && !data->Pending() ? data : nullptr;
}

// The pointer refers to a member of the showing popup object and lasts only as long as that popup.
TBitmap* PopupBackgroundOf(HMENU menu)
{
    TSkinManage* manager = SkinManager();
    TWinSkinPopMenu* popup = manager ? manager->PopupShowing(menu) : nullptr;
    return popup ? &popup->Background() : nullptr;
}

namespace {

// The window of the form a menu item's menu belongs to, or null.
HWND OwnerWindowOf(const TMenuItem& item)
{
    // Walks up the owner chain from the menu's owner and returns the first windowed control whose
    // handle already exists; controls without a handle are passed over.
    for (TComponent* owner = item.GetParentMenu() ? item.GetParentMenu()->Owner() : nullptr; owner;
         owner = owner->Owner())
        if (auto* control = dynamic_cast<TWinControl*>(owner); control && control->HandleAllocated())
            return control->Handle();
    return nullptr;
}

// The handle of the menu that holds this item, taken from its parent item.
HMENU MenuOf(TMenuItem& item) { return item.Parent() ? item.Parent()->Handle() : nullptr; }

// A sender that is not a menu item leaves `width` unchanged. The item has images when
// MenuItemInfoOf finds an image list for it.
void MeasureWith(TObject* sender, int& width, TMenuMeasure kind)
{
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item)
        return;
    TSkinData* data = SkinDataForMenu(MenuOf(*item), OwnerWindowOf(*item));
    MeasureSkinMenuItem(data, kind, MenuItemInfoOf(*item).Images != nullptr, width);
}

} // namespace

// Built once on first use. Every call returns the same object, which lets code compare an item's
// handler against it. Senders that are not menu items, and a null canvas, draw nothing.
const TMenuDrawItemEvent& SkinnedDrawItem()
{
    static const TMenuDrawItemEvent event =
        TMenuDrawItemEvent::FromFunction([](TObject* sender, TCanvas* canvas, TRect rect, bool selected) {
            auto* item = dynamic_cast<TMenuItem*>(sender);
            if (!item || !canvas)
                return;
            const HMENU menu = MenuOf(*item);
            DrawSkinMenuItem(SkinDataForMenu(menu, OwnerWindowOf(*item)), canvas->Handle(), rect, selected,
                             MenuItemInfoOf(*item), PopupBackgroundOf(menu));
        });
    return event;
}

// Adds the popup menu room to the width and leaves the height as measured.
const TMenuMeasureItemEvent& SkinnedMeasureItem()
{
    static const TMenuMeasureItemEvent event = TMenuMeasureItemEvent::FromFunction(
        [](TObject* sender, TCanvas*, int& width, int&) { MeasureWith(sender, width, TMenuMeasure::PopupMenu); });
    return event;
}

// The same as SkinnedMeasureItem, but with the main menu's room.
const TMenuMeasureItemEvent& SkinnedMainMeasureItem()
{
    static const TMenuMeasureItemEvent event = TMenuMeasureItemEvent::FromFunction(
        [](TObject* sender, TCanvas*, int& width, int&) { MeasureWith(sender, width, TMenuMeasure::MainMenu); });
    return event;
}
