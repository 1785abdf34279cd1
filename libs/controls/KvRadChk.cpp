/*
 * Describes the glyph button and check box properties for form data and draws a check box from a
 * glyph plus a caption. TKvCustomGlyphButton paints off-screen: a cached background, then the
 * glyph that the subclass supplies through GetGlyph, then the caption beside it, and copies the
 * result to the screen. The background cache is rebuilt only when m_rebuildBackground is set,
 * which resizing, colour, enabled, transparency and glyph changes do. TKvCustomCheckBox keeps the
 * three-way state, picks its glyph from a custom strip, the visual style, the system frame control
 * or its own drawing, and toggles on mouse clicks, the space key and its accelerator.
 */
#include "libs/controls/KvRadChk.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/rtl/Strings.h"

#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/theme/UxTheme.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/WinUser.h"
#include <algorithm>

namespace {

// Lists the glyph button's properties for form data, each with the getter and setter that form
// data goes through and its default value.
void DescribeKvCustomGlyphButton(TClassBuilder& c)
{
    c.Enum("Alignment", LeftRightTypeInfo(), &TKvCustomGlyphButton::Alignment, &TKvCustomGlyphButton::SetAlignment)
        .Default(taRightJustify);
    c.Object("CustomGlyphs", &TKvCustomGlyphButton::CustomGlyphs, &TKvCustomGlyphButton::SetCustomGlyphs);
    c.Boolean("UseCustomGlyphs", &TKvCustomGlyphButton::UseCustomGlyphs, &TKvCustomGlyphButton::SetUseCustomGlyphs)
        .Default(false);
    c.Ordinal("DisabledColor", ColorTypeInfo(), &TKvCustomGlyphButton::DisabledColor,
              &TKvCustomGlyphButton::SetDisabledColor)
        .Default(clBtnFace);
    c.Ordinal("FillColor", ColorTypeInfo(), &TKvCustomGlyphButton::FillColor, &TKvCustomGlyphButton::SetFillColor)
        .Default(clWindow);
    c.Ordinal("FocusColor", ColorTypeInfo(), &TKvCustomGlyphButton::FocusColor, &TKvCustomGlyphButton::SetFocusColor)
        .Default(clWindow);
    c.Ordinal("FrameColor", ColorTypeInfo(), &TKvCustomGlyphButton::FrameColor, &TKvCustomGlyphButton::SetFrameColor)
        .Default(clBtnShadow);
    c.Object("FrameController", &TKvCustomGlyphButton::FrameController, &TKvCustomGlyphButton::SetFrameController);
    c.Set("FrameControllerNotifications", FrameControllerNotificationsTypeInfo(),
          &TKvCustomGlyphButton::FrameControllerNotifications, &TKvCustomGlyphButton::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications);
    c.Enum("HotTrackStyle", KvButtonHotTrackStyleTypeInfo(), &TKvCustomGlyphButton::HotTrackStyle,
           &TKvCustomGlyphButton::SetHotTrackStyle)
        .Default(htsInterior);
    c.Boolean("ReadOnly", &TKvCustomGlyphButton::ReadOnly, &TKvCustomGlyphButton::SetReadOnly).Default(false);
    c.Ordinal("ReadOnlyColor", ColorTypeInfo(), &TKvCustomGlyphButton::ReadOnlyColor,
              &TKvCustomGlyphButton::SetReadOnlyColor)
        .Default(clInfoBk);
    c.Boolean("ReadOnlyColorOnFocus", &TKvCustomGlyphButton::ReadOnlyColorOnFocus,
              &TKvCustomGlyphButton::SetReadOnlyColorOnFocus)
        .Default(false);
    c.Boolean("TabOnEnter", &TKvCustomGlyphButton::TabOnEnter, &TKvCustomGlyphButton::SetTabOnEnter).Default(false);
    c.Boolean("Transparent", &TKvCustomButton::Transparent, &TKvCustomButton::SetTransparent).Default(false);
    c.Ordinal("TransparentColor", ColorTypeInfo(), &TKvCustomGlyphButton::TransparentColor,
              &TKvCustomGlyphButton::SetTransparentColor)
        .Default(clOlive);
    c.Ordinal("WinMaskColor", ColorTypeInfo(), &TKvCustomGlyphButton::WinMaskColor,
              &TKvCustomGlyphButton::SetWinMaskColor)
        .Default(clLime);
}

// The check box adds the action, vertical alignment and its check properties; Checked is stored
// only when IsCheckedStored allows it.
void DescribeKvCheckBox(TClassBuilder& c)
{
    c.Object("Action", &TKvCustomButton::Action, &TKvCustomButton::SetAction);
    c.Enum("AlignmentVertical", AlignmentVerticalTypeInfo(), &TKvCustomButton::AlignmentVertical,
           &TKvCustomButton::SetAlignmentVertical)
        .Default(avTop);
    c.Boolean("AllowGrayed", &TKvCustomCheckBox::AllowGrayed, &TKvCustomCheckBox::SetAllowGrayed).Default(false);
    c.Boolean("Checked", &TKvCustomCheckBox::Checked, &TKvCustomCheckBox::SetChecked)
        .Default(false)
        .StoredWhen(&TKvCustomGlyphButton::IsCheckedStored);
    c.Enum("State", CheckBoxStateTypeInfo(), &TKvCustomCheckBox::State, &TKvCustomCheckBox::SetState)
        .Default(cbUnchecked);
}

// The whole bitmap as a rectangle at the origin.
[[nodiscard]] TRect BitmapRect(const TBitmap& bitmap) { return Rect(0, 0, bitmap.Width(), bitmap.Height()); }

} // namespace

// Only TKvCheckBox gets a creator here, and it is the only class registered below.
CLASSLIB_IMPLEMENT_CLASS(TKvCustomGlyphButton, TKvCustomButton, nullptr, DescribeKvCustomGlyphButton)
CLASSLIB_IMPLEMENT_CLASS(TKvCustomCheckBox, TKvCustomGlyphButton, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TKvCheckBox, TKvCustomCheckBox, ComponentCreator<TKvCheckBox>, DescribeKvCheckBox)

const TTypeInfo& KvButtonHotTrackStyleTypeInfo()
{
    // Built once, on the first call; the names follow the enumeration's order.
    static const TTypeInfo info = EnumerationTypeInfo("TKvButtonHotTrackStyle", {"htsInterior", "htsFrame"});
    return info;
}

void RegisterKvRadChkClasses() { RegisterClass(TKvCheckBox::StaticClass()); }

// ---- TKvCustomGlyphButton -----------------------------------------------------------------------

TKvCustomGlyphButton::TKvCustomGlyphButton(TComponent* owner)
    : TKvCustomButton(owner), m_customGlyphs(std::make_unique<TBitmap>()), m_background(std::make_unique<TBitmap>())
{
    // Adds to the inherited control style rather than replacing it.
    SetControlStyle(ControlStyle() + TControlStyle{csSetCaption, csReplicatable});
    // Any edit to the glyph strip, including Assign from SetCustomGlyphs, reaches
    // CustomGlyphsChanged.
    m_customGlyphs->SetOnChange(TNotifyEvent(this, &TKvCustomGlyphButton::CustomGlyphsChanged));
}

TKvCustomGlyphButton::~TKvCustomGlyphButton() = default;

void TKvCustomGlyphButton::SetFrameController(TKvFrameController* controller) { m_frameController.Set(controller); }

// The frame controller link gets each notification after the base class has handled it.
void TKvCustomGlyphButton::Notification(TComponent* component, TOperation operation)
{
    TKvCustomButton::Notification(component, operation);
    m_frameController.Notification(component, operation);
}

bool TKvCustomGlyphButton::GetInterface(const TGUID& iid, void*& object)
{
    // The frame-controller client interface is answered first; any other interface falls back to
    // the base class.
    return IKvFrameControllerClient::Answer(*this, iid, object) || TKvCustomButton::GetInterface(iid, object);
}

// Nothing is taken when there is no controller or its frames are hidden. Each value is copied only
// when its notification is in the set, straight into the field without the setters' repaints, and
// one Invalidate follows at the end.
void TKvCustomGlyphButton::FrameControllerChanged()
{
    const TKvFrameController* controller = m_frameController.Controller();
    if (!controller || !controller->FrameVisible())
        return;
    StoreHotTrack(true);
    if (m_notifications.Contains(fcpColor))
        m_fillColor = controller->Color();
    if (m_notifications.Contains(fcpFrameColor))
        m_frameColor = controller->FrameColor();
    if (m_notifications.Contains(fcpFocusColor))
        m_focusColor = controller->FocusColor();
    if (m_notifications.Contains(fcpDisabledColor))
        m_disabledColor = controller->DisabledColor();
    if (m_notifications.Contains(fcpReadOnlyColor))
        m_readOnlyColor = controller->ReadOnlyColor();
    if (m_notifications.Contains(fcpReadOnlyColorOnFocus))
        m_readOnlyColorOnFocus = controller->ReadOnlyColorOnFocus();
    if (m_notifications.Contains(fcpFrameHotTrack))
        m_hotTrackStyle = controller->FrameHotTrack() ? htsFrame : htsInterior;
    // Comes after the hot-track style has been taken, so a controller that just switched to frame
    // tracking also passes its hot colour.
    if (m_notifications.Contains(fcpFrameHotColor) && m_hotTrackStyle == htsFrame)
        SetHotTrackColor(controller->FrameHotColor());
    Invalidate();
}

void TKvCustomGlyphButton::SetAlignment(TLeftRight value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    Invalidate();
}

// The strip is copied into the button's own bitmap; the caller keeps its own.
void TKvCustomGlyphButton::SetCustomGlyphs(TBitmap* value) { m_customGlyphs->Assign(value); }

void TKvCustomGlyphButton::CustomGlyphsChanged(TObject*)
{
    // A non-empty strip turns custom glyphs on and an empty one turns them off.
    SetUseCustomGlyphs(!m_customGlyphs->Empty());
    // A new strip of another size while custom glyphs are already in use: its cells are measured
    // afresh (the setter above changes nothing then).
    UpdateGlyphSize();
    m_rebuildBackground = true;
    Invalidate();
}

void TKvCustomGlyphButton::SetUseCustomGlyphs(bool value)
{
    if (value == m_useCustomGlyphs)
        return;
    m_useCustomGlyphs = value;
    UpdateGlyphSize();
    Invalidate();
}

// The strip holds its cells side by side: a check box strip of 9 cells that is 117 wide gives 13
// by 13 glyphs. Without custom glyphs the size is always 13 by 13.
void TKvCustomGlyphButton::UpdateGlyphSize()
{
    if (m_useCustomGlyphs)
        m_glyphSize = SIZE{m_customGlyphs->Width() / m_customGlyphCells, m_customGlyphs->Height()};
    else
        m_glyphSize = SIZE{13, 13};
}

void TKvCustomGlyphButton::SetFillColor(TColor value)
{
    if (value == m_fillColor)
        return;
    m_fillColor = value;
    Invalidate();
}

void TKvCustomGlyphButton::SetFocusColor(TColor value)
{
    if (value == m_focusColor)
        return;
    m_focusColor = value;
    Invalidate();
}

void TKvCustomGlyphButton::SetFrameColor(TColor value)
{
    if (value == m_frameColor)
        return;
    m_frameColor = value;
    Invalidate();
}

void TKvCustomGlyphButton::SetDisabledColor(TColor value)
{
    if (value == m_disabledColor)
        return;
    m_disabledColor = value;
    Invalidate();
}

void TKvCustomGlyphButton::SetReadOnly(bool value)
{
    if (value == m_readOnly)
        return;
    m_readOnly = value;
    Invalidate();
}

void TKvCustomGlyphButton::SetReadOnlyColor(TColor value)
{
    if (value == m_readOnlyColor)
        return;
    m_readOnlyColor = value;
    Invalidate();
}

void TKvCustomGlyphButton::SetTransparentColor(TColor value)
{
    if (value == m_transparentColor)
        return;
    m_transparentColor = value;
    Invalidate();
}

void TKvCustomGlyphButton::SetWinMaskColor(TColor value)
{
    if (value == m_winMaskColor)
        return;
    m_winMaskColor = value;
    Invalidate();
}

void TKvCustomGlyphButton::SetTransparent(bool value)
{
    // The next paint rebuilds the cached background with or without the parent's image under it.
    m_rebuildBackground = true;
    TKvCustomButton::SetTransparent(value);
}

TRect TKvCustomGlyphButton::GlyphRect() const
{
    // Right-to-left reading is not supported by the class library: the reading order is always
    // left to right, so the glyph stands left of a right-justified caption.
    const int x = m_alignment == taRightJustify ? 0 : Width() - m_glyphSize.cx;
    // Top alignment keeps a two-pixel gap, bottom alignment the same gap at the bottom; e.g.
    // height 17 and glyph 13 centred gives y = 2.
    int y = 2;
    switch (AlignmentVertical()) {
    case avTop:
        break;
    case avCenter:
        y = (Height() - m_glyphSize.cy) / 2;
        break;
    case avBottom:
        y = Height() - m_glyphSize.cy - 2;
        break;
    }
    return Rect(x, y, x + m_glyphSize.cx, y + m_glyphSize.cy);
}

// Disabled wins over pressed, and pressed over hot.
TCheckDrawState TKvCustomGlyphButton::DrawState() const
{
    if (!Enabled())
        return cdsDisabled;
    if (PressedDisplay())
        return cdsPressed;
    return MouseOver() ? cdsHot : cdsNormal;
}

// Cell `index` is cut from a horizontal strip: index 4 with width 13 takes columns 52 to 65. Note
// the height comes before the width.
void TKvCustomGlyphButton::ExtractGlyphCell(int index, TBitmap& dest, int height, int width, TBitmap& strip)
{
    dest.SetSize(width, height);
    dest.Canvas()->CopyRect(Rect(0, 0, width, height), strip.Canvas(),
                            Rect(index * width, 0, (index + 1) * width, height));
}

void TKvCustomGlyphButton::DrawGlyph(TCanvas* canvas)
{
    // A null canvas means the control's own canvas.
    TCanvas& target = canvas ? *canvas : *Canvas();
    const TRect at = GlyphRect();
    const TRect cell = Rect(0, 0, m_glyphSize.cx, m_glyphSize.cy);
    TBitmap glyph;
    glyph.SetSize(cell.right, cell.bottom);
    TBitmap prepared;
    prepared.SetSize(cell.right, cell.bottom);
    if (Transparent() && ThemesEnabled()) {
        // The style's glyph is drawn straight over what lies under it.
        glyph.Canvas()->CopyRect(cell, &target, at);
        GetGlyph(glyph);
        prepared.Assign(&glyph);
    } else if (Transparent()) {
        GetGlyph(glyph);
        prepared.Canvas()->CopyRect(cell, &target, at);
        DrawMaskedBitmap(*prepared.Canvas(), glyph, cell, cell, m_transparentColor);
    } else {
        // Opaque: BrushCopy replaces the transparent colour with the control's colour.
        GetGlyph(glyph);
        prepared.Canvas()->Brush()->SetColor(Color());
        prepared.Canvas()->BrushCopy(cell, &glyph, cell, m_transparentColor);
    }
    if (!m_useCustomGlyphs) {
        target.Draw(at.left, at.top, &prepared);
        return;
    }
    // Custom glyphs get a second pass, their mask colour replaced by the window colour.
    TBitmap result;
    result.SetSize(cell.right, cell.bottom);
    result.Canvas()->Brush()->SetColor(clWindow);
    result.Canvas()->BrushCopy(cell, &prepared, cell, m_winMaskColor);
    target.Draw(at.left, at.top, &result);
}

void TKvCustomGlyphButton::RebuildBackground()
{
    // Sized to the control and filled with its colour; a transparent button then paints its
    // parent's background over that. Clearing the flag means later paints reuse this bitmap.
    SizeToControl(*m_background, *this);
    TCanvas& canvas = *m_background->Canvas();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(BitmapRect(*m_background));
    if (Transparent())
        PaintParentBackgroundOnCanvas(*this, canvas, false);
    m_rebuildBackground = false;
}

void TKvCustomGlyphButton::Paint()
{
    // No painting while the control is being destroyed.
    if (ComponentState().Contains(csDestroying))
        return;
    TBitmap offScreen;
    SizeToControl(offScreen, *this);
    TCanvas& canvas = *offScreen.Canvas();
    canvas.SetFont(Font());
    canvas.Brush()->SetColor(Color());
    if (m_rebuildBackground)
        RebuildBackground();
    canvas.Draw(0, 0, m_background.get());
    DrawGlyph(&canvas);
    // The caption gets the client area less one pixel each side and less the glyph's side plus a
    // 4-pixel gap.
    TRect caption = ClientRect();
    (void)InflateRect(&caption, -1, -1);
    if (GlyphRect().left == 0)
        caption.left += m_glyphSize.cx + 4;
    else
        caption.right -= m_glyphSize.cx + 4;
    DrawCaption(canvas, caption, DT_EXPANDTABS | DT_WORDBREAK);
    // A focused button with no caption shows no focus outline.
    if (Focused() && !Caption().empty())
        PaintFocusBorder(canvas, caption);
    // The finished picture reaches the control's canvas in one copy.
    Canvas()->Draw(0, 0, &offScreen);
}

void TKvCustomGlyphButton::PaintFocusBorder(TCanvas& canvas, TRect rect)
{
    (void)InflateRect(&rect, 1, 1);
    // The outline fits the trimmed caption text plus 3 pixels but never passes the caption area:
    // text 40 wide in an area 102 wide gives 43.
    const int width = std::min<int>(rect.right - rect.left, canvas.TextWidth(Trim(Caption())) + 3);
    rect.right = rect.left + width;
    DrawDottedOutline(canvas, rect);
}

void TKvCustomGlyphButton::EraseTransparent(HDC dc) { PaintParentBackground(*this, dc, false); }

void TKvCustomGlyphButton::DefineProperties(TFiler& filer)
{
    TKvCustomButton::DefineProperties(filer);
    // Older form data called HotTrack "Flat".
    filer.DefineProperty(
        "Flat", [this](TReader& reader) { SetHotTrack(reader.ReadBoolean()); }, nullptr, false);
}

void TKvCustomGlyphButton::KeyPress(char& key)
{
    // With TabOnEnter, Enter is swallowed and a Tab key press is posted instead; the base class
    // still sees the key, now 0.
    if (m_tabOnEnter && key == '\r') {
        key = 0;
        (void)PostMessageA(Handle(), WM_KEYDOWN, VK_TAB, 0);
    }
    TKvCustomButton::KeyPress(key);
}

void TKvCustomGlyphButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Set for the length of a mouse press so ButtonClicked can tell mouse clicks from keyboard
    // ones.
    m_usingMouse = true;
    TKvCustomButton::MouseDown(button, shift, x, y);
}

void TKvCustomGlyphButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The flag is cleared only when Outlives returns true for the base handler's call.
    if (Outlives([&] { TKvCustomButton::MouseUp(button, shift, x, y); }))
        m_usingMouse = false;
}

void TKvCustomGlyphButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    // Erasing and resizing only mark the background stale; the paint that follows rebuilds it.
    case WM_ERASEBKGND:
    case WM_SIZE:
        TKvCustomButton::Dispatch(message);
        m_rebuildBackground = true;
        return;
    // These changes mark the background stale and also ask for a repaint.
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TKvCustomButton::Dispatch(message);
        m_rebuildBackground = true;
        Invalidate();
        return;
    default:
        break;
    }
    TKvCustomButton::Dispatch(message);
}

// ---- TKvCustomCheckBox --------------------------------------------------------------------------

TKvCustomCheckBox::TKvCustomCheckBox(TComponent* owner) : TKvCustomGlyphButton(owner)
{
    SetAlignmentVertical(avTop);
    // Nine cells: three states each in normal, pressed and disabled looks, as CustomGlyphCell
    // indexes them.
    SetCustomGlyphCells(9);
}

void TKvCustomCheckBox::SetState(TCheckBoxState value)
{
    // Setting the current state does nothing, so no Click fires either.
    if (value == m_state)
        return;
    m_state = value;
    UpdateDisplay();
    // Form data sets the state before the form's components all exist: no OnClick then.
    if (!IsLoading())
        Click();
}

void TKvCustomCheckBox::ButtonClicked()
{
    // Read-only blocks mouse clicks here; keyboard and accelerator paths check ReadOnly
    // themselves.
    if (UsingMouse() && ReadOnly())
        return;
    // Unchecked goes to grayed only when AllowGrayed is set, otherwise to checked; grayed always
    // goes on to checked, and checked back to unchecked.
    switch (m_state) {
    case cbUnchecked:
        SetState(m_allowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

int TKvCustomCheckBox::CustomGlyphCell() const
{
    // With state value s, cells 0 to 2 are normal, 3 to 5 pressed and 6 to 8 disabled: a pressed
    // state of value 1 uses cell 4. Disabled wins over pressed.
    const int state = static_cast<int>(m_state);
    if (!Enabled())
        return 6 + state;
    return PressedDisplay() ? 3 + state : state;
}

void TKvCustomCheckBox::GetGlyph(TBitmap& glyph)
{
    const TRect cell = Rect(0, 0, GlyphSize().cx, GlyphSize().cy);
    // Custom glyphs come first, then the visual style, then the system frame control when hot
    // tracking is off, and otherwise the glyph drawn in the button's own colours.
    if (UseCustomGlyphs()) {
        ExtractGlyphCell(CustomGlyphCell(), glyph, cell.bottom, cell.right, *CustomGlyphs());
        return;
    }
    if (ThemesEnabled()) {
        DrawThemedGlyph(glyph);
        return;
    }
    if (!HotTrack()) {
        DrawFrameControlGlyph(glyph);
        return;
    }
    TCheckGlyph look;
    look.State = m_state;
    look.DrawState = DrawState();
    look.Focused = Focused();
    look.HotTrackStyle = HotTrackStyle();
    look.FrameColor = FrameColor();
    look.CheckColor = HighlightColor();
    look.FillColor = FillColor();
    look.FocusColor = FocusColor();
    look.DisabledColor = DisabledColor();
    look.HotDark = HotDarkColor();
    look.HotLight = HotLightColor();
    look.ReadOnly = ReadOnly();
    look.ReadOnlyColorOnFocus = ReadOnlyColorOnFocus();
    look.ReadOnlyColor = ReadOnlyColor();
    DrawCheckGlyph(*glyph.Canvas(), cell, look);
}

// The style's check box: its column by the state (unchecked, checked, mixed), its row by the
// look (normal, hot, pressed, disabled), over the control's colour unless it stands on what lies
// under it.
void TKvCustomCheckBox::DrawThemedGlyph(TBitmap& glyph)
{
    const int rows[] = {0, 2, 1, 3}; // TCheckDrawState: normal, pressed, hot, disabled
    // The state number is 1 + state * 4 + row: for a state of value 1 drawn hot it is 1 + 4 + 1 =
    // 6.
    const int state = 1 + static_cast<int>(m_state) * 4 + rows[DrawState()];
    TCanvas& canvas = *glyph.Canvas();
    // A transparent box keeps what DrawGlyph copied into the bitmap beneath the style's glyph.
    if (!Transparent()) {
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(BitmapRect(glyph));
    }
    DrawThemedElement(canvas.Handle(), L"BUTTON", BP_CHECKBOX, state, BitmapRect(glyph));
}

void TKvCustomCheckBox::DrawFrameControlGlyph(TBitmap& glyph)
{
    // Grayed is drawn as checked plus the three-state flag.
    UINT state = DFCS_BUTTONCHECK;
    if (m_state == cbChecked)
        state |= DFCS_CHECKED;
    else if (m_state == cbGrayed)
        state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    if (PressedDisplay())
        state |= DFCS_PUSHED;
    if (!Enabled())
        state |= DFCS_INACTIVE;
    RECT rect = BitmapRect(glyph);
    (void)DrawFrameControl(glyph.Canvas()->Handle(), &rect, DFC_BUTTON, state);
}

void TKvCustomCheckBox::KeyDown(WORD& key, TShiftState shift)
{
    // Nothing more is done when Outlives returns false for the base handler's call.
    if (!Outlives([&] { TKvCustomGlyphButton::KeyDown(key, shift); }))
        return;
    // Space arms a toggle and shows the box pressed; Escape disarms it and releases the look.
    if (ReadOnly() || (key != VK_ESCAPE && key != VK_SPACE))
        return;
    m_keyToggle = key == VK_SPACE;
    SetPressedDisplay(key == VK_SPACE);
    UpdateDisplay();
}

void TKvCustomCheckBox::KeyUp(WORD& key, TShiftState shift)
{
    if (!Outlives([&] { TKvCustomGlyphButton::KeyUp(key, shift); }))
        return;
    if (ReadOnly() || key != VK_SPACE)
        return;
    SetPressedDisplay(false);
    UpdateDisplay();
    // Toggles only when KeyDown armed it with space and neither Escape nor losing focus disarmed
    // it since.
    if (m_keyToggle) {
        m_keyToggle = false;
        ButtonClicked();
    }
}

void TKvCustomCheckBox::DoExit()
{
    if (!Outlives([this] { TKvCustomGlyphButton::DoExit(); }))
        return;
    // Losing focus drops a half-finished space press without toggling.
    m_keyToggle = false;
    SetPressedDisplay(false);
    UpdateDisplay();
}

void TKvCustomCheckBox::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case BM_GETCHECK:
        // Answers with the state's value directly, without passing the message on.
        message.Result = static_cast<LRESULT>(m_state);
        return;
    case CM_DIALOGCHAR:
        // A matching accelerator marks the message handled even when the box cannot toggle. It
        // toggles only when it got the focus and is not read-only, and the display is updated only
        // when Outlives returns true for the click.
        if (IsAccel(MessageKey(message), Caption()) && CanFocus()) {
            message.Result = 1;
            if (Outlives([this] { SetFocus(); }) && Focused() && !ReadOnly() && Outlives([this] { ButtonClicked(); }))
                UpdateDisplay();
            return;
        }
        break;
    default:
        break;
    }
    TKvCustomGlyphButton::Dispatch(message);
}
