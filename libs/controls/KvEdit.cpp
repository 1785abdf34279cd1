/*
 * Implements a masked edit that recolours itself for the disabled, focused, read-only and normal
 * states. It paints a custom style frame or a themed border, and an optional drop button, over its
 * non-client area. It also passes pasted text through its own key filtering. Dispatch is the hub:
 * messages update the frame flags and colours, and WM_NCPAINT calls PaintNonClient. Colour changes
 * from outside are told apart from its own state recolouring by m_updatingColor. Form data
 * describes its published properties with defaults, and DefineProperties reads and converts older
 * property names. Colour updates wait until Loaded while form data is being read.
 */
#include "libs/controls/KvEdit.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/theme/UxTheme.h"

namespace {

// About is never written to form data. Most frame settings are stored only when
// IsStoredUnlessSupplied agrees for their fcp key. Color and FocusColor use the checks defined
// further down.
void DescribeKvEdit(TClassBuilder& c)
{
    c.String("About", &TKvEdit::About, &TKvEdit::SetAbout).Stored(false);
    c.Enum("Alignment", ControlAlignmentTypeInfo(), &TKvEdit::Alignment, &TKvEdit::SetAlignment).Default(taLeftJustify);
    c.Ordinal("Color", ColorTypeInfo(), &TControl::Color, &TControl::SetColor)
        .Default(clWindow)
        .StoredWhen(&TKvEdit::IsColorStored);
    c.Ordinal("DisabledColor", ColorTypeInfo(), &TKvEdit::DisabledColor, &TKvEdit::SetDisabledColor)
        .Default(clBtnFace)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpDisabledColor>);
    c.Ordinal("FocusColor", ColorTypeInfo(), &TKvEdit::FocusColor, &TKvEdit::SetFocusColor)
        .Default(clWindow)
        .StoredWhen(&TKvEdit::IsFocusColorStored);
    c.Ordinal("FrameColor", ColorTypeInfo(), &TKvEdit::FrameColor, &TKvEdit::SetFrameColor)
        .Default(clBtnShadow)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpFrameColor>);
    c.Ordinal("FrameHotColor", ColorTypeInfo(), &TKvEdit::FrameHotColor, &TKvEdit::SetFrameHotColor)
        .Default(clBtnShadow)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpFrameHotColor>);
    c.Boolean("FrameHotTrack", &TKvEdit::FrameHotTrack, &TKvEdit::SetFrameHotTrack)
        .Default(false)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpFrameHotTrack>);
    c.Enum("FrameHotStyle", FrameStyleTypeInfo(), &TKvEdit::FrameHotStyle, &TKvEdit::SetFrameHotStyle)
        .Default(fsFlatBold)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpFrameHotStyle>);
    c.Set("FrameSides", SidesTypeInfo(), &TKvEdit::FrameSides, &TKvEdit::SetFrameSides)
        .Default(AllSides)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpFrameSides>);
    c.Enum("FrameStyle", FrameStyleTypeInfo(), &TKvEdit::FrameStyle, &TKvEdit::SetFrameStyle)
        .Default(fsFlat)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpFrameStyle>);
    c.Boolean("FrameVisible", &TKvEdit::FrameVisible, &TKvEdit::SetFrameVisible)
        .Default(false)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpFrameVisible>);
    c.Object("FrameController", &TKvEdit::FrameController, &TKvEdit::SetFrameController);
    c.Set("FrameControllerNotifications", FrameControllerNotificationsTypeInfo(),
          &TKvEdit::FrameControllerNotifications, &TKvEdit::SetFrameControllerNotifications)
        .Default(AllFrameControllerNotifications);
    c.Enum("FramingPreference", FramingPreferenceTypeInfo(), &TKvEdit::FramingPreference,
           &TKvEdit::SetFramingPreference)
        .Default(fpXPThemes)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpFramingPreference>);
    c.Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TKvEdit::SetReadOnly).Default(false);
    c.Ordinal("ReadOnlyColor", ColorTypeInfo(), &TKvEdit::ReadOnlyColor, &TKvEdit::SetReadOnlyColor)
        .Default(clInfoBk)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpReadOnlyColor>);
    c.Boolean("ReadOnlyColorOnFocus", &TKvEdit::ReadOnlyColorOnFocus, &TKvEdit::SetReadOnlyColorOnFocus)
        .Default(false)
        .StoredWhen(&TKvEdit::IsStoredUnlessSupplied<fcpReadOnlyColorOnFocus>);
    c.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    c.Boolean("TabOnEnter", &TKvEdit::TabOnEnter, &TKvEdit::SetTabOnEnter).Default(false);
    c.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    c.Event("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown);
    c.Event("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress);
    c.Event("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp);
    c.Event("OnEnter", &TWinControl::OnEnter, &TWinControl::SetOnEnter);
    c.Event("OnExit", &TWinControl::OnExit, &TWinControl::SetOnExit);
    c.Event("OnMouseEnter", &TKvEdit::OnMouseEnter, &TKvEdit::SetOnMouseEnter);
    c.Event("OnMouseLeave", &TKvEdit::OnMouseLeave, &TKvEdit::SetOnMouseLeave);
}

// CreateParams indexes this array by the TAlignment value, so its order must follow that
// enumeration's order.
constexpr DWORD ALIGNMENT_STYLES[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
constexpr char CTRL_V = 0x16;

// Only C0 codes and DEL count as control characters; bytes from 0x80 upwards, such as the parts of
// UTF-8 characters, do not.
bool IsControlChar(unsigned char c) { return c < 0x20 || c == 0x7F; }

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TKvCustomEdit, TCustomMaskEdit, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TKvEdit, TKvCustomEdit, ComponentCreator<TKvEdit>, DescribeKvEdit)

void RegisterKvEditClasses() { RegisterClass(TKvEdit::StaticClass()); }

// The frame canvas starts with no handle; PaintNonClient binds it to the window DC only while it
// paints.
TKvCustomEdit::TKvCustomEdit(TComponent* owner) : TCustomMaskEdit(owner), m_frameCanvas(std::make_unique<TCanvas>())
{
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    style.Include(csCaptureMouse);
    SetControlStyle(style);
}

TKvCustomEdit::~TKvCustomEdit() = default;

// ---- Properties ----------------------------------------------------------------------------------

void TKvCustomEdit::SetAlignment(TAlignment alignment)
{
    // Alignment is a window style set in CreateParams, so a change needs a new window.
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    RecreateWnd();
}

void TKvCustomEdit::SetDisabledColor(TColor color)
{
    // The colour is kept at once, but repainted only if the edit is in the matching state now;
    // otherwise StateColor picks it up later.
    m_disabledColor = color;
    if (!Enabled())
        UpdateColors();
}

void TKvCustomEdit::SetFocusColor(TColor color)
{
    m_focusColor = color;
    if (Focused())
        UpdateColors();
}

void TKvCustomEdit::SetReadOnlyColor(TColor color)
{
    m_readOnlyColor = color;
    if (IsReadOnly())
        UpdateColors();
}

void TKvCustomEdit::SetReadOnlyColorOnFocus(bool onFocus)
{
    if (onFocus == m_readOnlyColorOnFocus)
        return;
    // Both the focused and the unfocused read-only colour may change, so the colours are always
    // recomputed.
    m_readOnlyColorOnFocus = onFocus;
    UpdateColors();
}

void TKvCustomEdit::SetFrameColor(TColor color)
{
    if (color == m_frameColor)
        return;
    m_frameColor = color;
    RefreshFrame();
}

void TKvCustomEdit::SetFrameHotColor(TColor color)
{
    if (color == m_frameHotColor)
        return;
    m_frameHotColor = color;
    RefreshFrame();
}

void TKvCustomEdit::SetFrameHotTrack(bool hotTrack)
{
    if (hotTrack == m_frameHotTrack)
        return;
    m_frameHotTrack = hotTrack;
    if (hotTrack) {
        // Turning hot tracking on also shows the frame; turning it off leaves the frame as it is.
        SetFrameVisible(true);
        // Form data keeps the sides it names.
        if (!IsLoading())
            SetFrameSides(AllSides);
    }
    RefreshFrame();
    Invalidate();
}

void TKvCustomEdit::SetFrameHotStyle(TFrameStyle style)
{
    if (style == m_frameHotStyle)
        return;
    m_frameHotStyle = style;
    RefreshFrame();
}

void TKvCustomEdit::SetFrameSides(TSides sides)
{
    if (sides == m_frameSides)
        return;
    m_frameSides = sides;
    RefreshFrame();
}

void TKvCustomEdit::SetFrameStyle(TFrameStyle style)
{
    if (style == m_frameStyle)
        return;
    m_frameStyle = style;
    RefreshFrame();
}

void TKvCustomEdit::SetFrameVisible(bool visible)
{
    if (visible == m_frameVisible)
        return;
    // Whether the frame is shown changes the non-client area, so an existing window is recreated.
    m_frameVisible = visible;
    if (HandleAllocated())
        RecreateWnd();
}

void TKvCustomEdit::SetFramingPreference(TFramingPreference preference)
{
    if (preference == m_framingPreference)
        return;
    m_framingPreference = preference;
    // Only a switch to custom framing repaints the frame here.
    if (preference == fpCustomFraming)
        RefreshFrame();
}

void TKvCustomEdit::SetReadOnly(bool readOnly)
{
    if (readOnly == IsReadOnly())
        return;
    TCustomEdit::SetReadOnly(readOnly);
    // Runs only on a real change, after the base class has applied the new state.
    ReadOnlyChanged();
}

// A disabled edit shows its disabled colour in Color, which is not the one to store.
bool TKvCustomEdit::IsColorStored() const
{
    return Enabled() && TControl::IsColorStored() && !SuppliedByController(fcpColor);
}

bool TKvCustomEdit::IsFocusColorStored() const
{
    // Colours are compared as RGB, so a system colour and its resolved value count as equal. A
    // focus colour matching Color is not stored.
    return ColorToRGB(m_focusColor) != ColorToRGB(Color()) && !SuppliedByController(fcpFocusColor);
}

void TKvCustomEdit::SetFrameController(TKvFrameController* controller) { m_frameController.Set(controller); }

void TKvCustomEdit::Notification(TComponent* component, TOperation operation)
{
    TCustomMaskEdit::Notification(component, operation);
    // The frame controller holder sees each notification after the base class does.
    m_frameController.Notification(component, operation);
}

// ---- State colours and the frame -----------------------------------------------------------------

TColor TKvCustomEdit::StateColor() const
{
    // Disabled wins over focus, and focus over read-only. A focused read-only edit shows the
    // read-only colour only with ReadOnlyColorOnFocus.
    if (!Enabled())
        return m_disabledColor;
    if (Focused())
        return IsReadOnly() && m_readOnlyColorOnFocus ? m_readOnlyColor : m_focusColor;
    return IsReadOnly() ? m_readOnlyColor : m_normalColor;
}

void TKvCustomEdit::UpdateColors()
{
    // Skipped while loading; Loaded applies the colours once form data is complete.
    if (IsLoading())
        return;
    // Marks its own SetColor, so the CM_COLORCHANGED it raises does not make the state colour into
    // the normal colour. The flag is cleared again if SetColor throws.
    m_updatingColor = true;
    try {
        SetColor(StateColor());
    } catch (...) {
        m_updatingColor = false;
        throw;
    }
    m_updatingColor = false;
}

// A Color set from outside becomes the normal colour, and a focus colour that matched the old
// one moves along with it.
void TKvCustomEdit::TrackColor()
{
    // The comparison uses exact TColor values. For example, with normal and focus both clWindow,
    // setting clYellow makes both yellow; a focus colour of clAqua would stay.
    if (m_focusColor == m_normalColor)
        m_focusColor = Color();
    m_normalColor = Color();
}

void TKvCustomEdit::UpdateFrame(bool byMouse, bool inside)
{
    (byMouse ? m_mouseOver : m_focusedIn) = inside;
    if (m_dropButtonVisible) {
        // Only the look of a flat, hot or themed button changes; a pressed one stays as it is.
        if ((m_flatButtons || m_frameHotTrack || ThemesEnabled()) && m_dropButtonState != bsDown && HandleAllocated()) {
            // With hot tracking the whole window is redrawn. Otherwise only the right-hand strip,
            // a scroll bar's width plus 2, where the drop button sits. RDW_FRAME is what reaches
            // the non-client area.
            TRect strip = WindowInClient();
            if (!m_frameHotTrack)
                strip.left = strip.right - GetSystemMetrics(SM_CXVSCROLL) - 2;
            (void)RedrawWindow(Handle(), &strip, nullptr, RDW_FRAME | RDW_NOERASE | RDW_INVALIDATE);
        }
    } else if (m_frameHotTrack) {
        RefreshFrame();
    }
    // Focus changes also change the state colour, so this runs on every call.
    UpdateColors();
}

// The whole window in client coordinates: an invalid area that reaches the frame.
TRect TKvCustomEdit::WindowInClient()
{
    const HWND window = Handle();
    RECT bounds{};
    POINT origin{0, 0};
    (void)GetWindowRect(window, &bounds);
    (void)::ClientToScreen(window, &origin);
    // Moving the window rectangle by the client origin leaves negative left and top values. For
    // example, a 2-pixel border gives a left of -2.
    OffsetRect(&bounds, -origin.x, -origin.y);
    return bounds;
}

void TKvCustomEdit::RefreshFrame()
{
    if (HandleAllocated())
        RedrawWindowFrame(Handle(), WindowInClient());
}

void TKvCustomEdit::RepaintFrame()
{
    // Unlike RefreshFrame, this sends WM_NCPAINT at once rather than invalidating the frame.
    if (HandleAllocated())
        (void)SendMessageA(Handle(), WM_NCPAINT, 0, 0);
}

void TKvCustomEdit::ReadOnlyChanged()
{
    // The read-only hooks run before the recolour and the frame repaint.
    if (IsReadOnly())
        DoReadOnlyOn();
    else
        DoReadOnlyOff();
    UpdateColors();
    RepaintFrame();
}

// The frame covers the window's standard border, over the whole window; the drop button sits
// inside it.
void TKvCustomEdit::PaintNonClient()
{
    const HWND window = Handle();
    const HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    // The destructor unbinds the canvas before the DC is released on every way out, exceptions
    // included.
    struct Release {
        HWND window;
        HDC dc;
        TCanvas& canvas;
        ~Release()
        {
            canvas.SetHandle(nullptr);
            (void)ReleaseDC(window, dc);
        }
    } const release{window, dc, *m_frameCanvas};
    m_frameCanvas->SetHandle(dc);
    // ThemedBorderShown excludes the custom frame, so at most one of the two is drawn. The drop
    // button comes last, over the frame.
    if (ThemedBorderShown())
        PaintThemedBorder(dc);
    if (CustomFrameShown()) {
        const bool hot = FrameIsHot();
        DrawStyleFrame(*m_frameCanvas, Width(), Height(), hot ? m_frameHotStyle : m_frameStyle, ClientColor(dc),
                       hot ? m_frameHotColor : m_frameColor, m_frameSides, false, window);
    }
    if (m_dropButtonVisible)
        PaintDropButton(dc);
}

bool TKvCustomEdit::UsingXPThemes() const { return m_framingPreference == fpXPThemes && ThemesEnabled(); }

bool TKvCustomEdit::ThemedBorderShown() const
{
    return ThemesEnabled() && BorderStyle() == bsSingle && !CustomFrameShown();
}

// The style's border over the outer pixel; the pixel inside it takes the client's colour, so the
// field reaches the border.
void TKvCustomEdit::PaintThemedBorder(HDC dc)
{
    // Disabled wins over read-only, read-only over focused, and focused over hot.
    int state = ETS_NORMAL;
    if (!Enabled())
        state = ETS_DISABLED;
    else if (IsReadOnly())
        state = ETS_READONLY;
    else if (m_focusedIn)
        state = ETS_FOCUSED;
    else if (m_mouseOver)
        state = ETS_HOT;
    const TColor client = ClientColor(dc);
    const SavedDC saved(dc);
    // Clipping out everything two pixels inside the edge limits the theme to a two-pixel ring. The
    // FrameRect at 1 then overpaints the inner pixel of that ring. For a width of 100, the theme
    // keeps columns 0 and 99, and columns 1 and 98 take the client colour.
    const TRect inside = Rect(2, 2, Width() - 2, Height() - 2);
    (void)ExcludeClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    DrawThemedElement(dc, L"EDIT", EP_EDITTEXT, state, Rect(0, 0, Width(), Height()));
    TCanvas& canvas = *m_frameCanvas;
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(client);
    canvas.FrameRect(Rect(1, 1, Width() - 1, Height() - 1));
}

TColor TKvCustomEdit::ClientColor(HDC dc)
{
    // The edit's own colour handler sets the DC's background colour, which is read before SavedDC
    // restores the DC when it goes out of scope.
    const SavedDC saved(dc);
    // Read-only and disabled edits are painted on the colours of static text.
    (void)Perform(!Enabled() || IsReadOnly() ? CN_CTLCOLORSTATIC : CN_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                  reinterpret_cast<LPARAM>(Handle()));
    return static_cast<TColor>(GetBkColor(dc));
}

// ---- Messages ------------------------------------------------------------------------------------

void TKvCustomEdit::CreateParams(TCreateParams& params)
{
    TCustomMaskEdit::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN;
    // Multi-line style and alignment bits are cleared first, so exactly one alignment from the
    // table is left.
    params.Style &= ~static_cast<DWORD>(ES_MULTILINE | ES_RIGHT | ES_CENTER);
    params.Style |= ALIGNMENT_STYLES[m_alignment];
}

void TKvCustomEdit::MouseEnterLeave(TMessage& message, bool entering)
{
    const TNotifyEvent& handler = entering ? m_onMouseEnter : m_onMouseLeave;
    // The base handler runs first, then the user's handler. The frame is updated only when both
    // Outlives calls return true.
    if (Outlives([&] { TCustomMaskEdit::Dispatch(message); }) && Outlives([&] { handler(this); }))
        UpdateFrame(true, entering);
}

void TKvCustomEdit::Dispatch(TMessage& message)
{
    // Messages taken by the drop button go no further.
    if (m_dropButtonVisible && DropButtonMessage(message))
        return;
    switch (message.Msg) {
    case CM_ENTER:
        // Entering updates the frame before the base handles the message; leaving, further down,
        // updates it after.
        UpdateFrame(false, true);
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        MouseEnterLeave(message, message.Msg == CM_MOUSEENTER);
        return;
    case WM_PASTE:
        // A masked edit pastes through the base class, so its mask applies.
        if (IsMasked())
            break;
        PasteTyped();
        return;
    default:
        break;
    }
    // The cases after the base dispatch are skipped when Outlives returns false.
    if (!Outlives([&] { TCustomMaskEdit::Dispatch(message); }))
        return;
    switch (message.Msg) {
    case CM_EXIT:
        UpdateFrame(false, false);
        break;
    case CM_ENABLEDCHANGED:
        UpdateColors();
        RepaintFrame();
        break;
    case CM_COLORCHANGED:
        if (!m_updatingColor)
            TrackColor();
        if (CustomFrameShown())
            RefreshFrame();
        break;
    case CM_PARENTCOLORCHANGED:
        if (ParentColor())
            TrackColor();
        if (CustomFrameShown())
            RefreshFrame();
        break;
    case WM_SIZE:
        if (CustomFrameShown())
            RefreshFrame();
        break;
    case WM_NCPAINT:
        // The base paints the standard border first; the frame, border or button is painted over
        // it, and Result 0 marks the message as handled.
        if (CustomFrameShown() || ThemedBorderShown() || m_dropButtonVisible) {
            PaintNonClient();
            message.Result = 0;
        }
        break;
    default:
        break;
    }
}

void TKvCustomEdit::KeyPress(char& key)
{
    // Ctrl+V is a command, not a typed character: it goes to the window, whose paste then
    // passes what it brings through this same filter.
    if (key == CTRL_V)
        return;
    if (m_tabOnEnter && key == '\r') {
        // Clearing the key stops the Enter from reaching the base edit.
        key = '\0';
        // The posted Tab takes the dialog's way, as the Tab key does.
        (void)PostMessageA(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TCustomMaskEdit::KeyPress(key);
}

// ---- Pasting -------------------------------------------------------------------------------------

void TKvCustomEdit::PasteTyped()
{
    if (IsReadOnly())
        return;
    // A read-only edit ignores the paste, and an empty result changes nothing.
    const std::string typed = TypedText(Clipboard()->AsText());
    if (typed.empty())
        return;
    // The edit keeps to its length limit and cuts on a whole character.
    (void)SendMessageA(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
}

// One line, as a single-line edit takes it; a character is kept when KeyPress lets every byte
// of it through, and a one-byte character as KeyPress changed it (an upper-casing filter).
std::string TKvCustomEdit::TypedText(const std::string& text)
{
    // Only text before the first CR or LF is kept; for "ab\r\ncd" it is "ab".
    const std::string line = text.substr(0, text.find_first_of("\r\n"));
    std::string typed;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t next = Utf8NextStart(line, pos);
        const std::size_t length = next - pos;
        const std::string character = line.substr(pos, length);
        pos = next;
        // Single-byte control characters are dropped before any filtering.
        if (length == 1 && IsControlChar(static_cast<unsigned char>(character[0])))
            continue;
        std::string passed;
        for (char byte : character) {
            // A form that previews keys filters first, as it does for typing.
            if (TCustomForm* form = GetParentForm(this); form && form->KeyPreview())
                form->OnKeyPress()(form, byte);
            // A byte that the form's handler set to zero is not passed to KeyPress; it is appended
            // as zero, which rejects the character below.
            if (byte != '\0')
                KeyPress(byte);
            passed += byte;
        }
        // A one-byte character is kept as changed, for example 'a' upper-cased to 'A'. A
        // multi-byte character is kept only if no byte changed.
        if (length == 1 ? passed[0] != '\0' && !IsControlChar(static_cast<unsigned char>(passed[0]))
                        : passed == character)
            typed += passed;
    }
    return typed;
}

// ---- Form data and validation --------------------------------------------------------------------

void TKvCustomEdit::ValidateError()
{
    // A non-empty message from the handler is raised as EDBEditError. With no handler, or an empty
    // message, the base error is raised.
    if (m_onInvalidInput) {
        std::string text;
        m_onInvalidInput(this, text);
        if (!text.empty())
            throw EDBEditError(text);
    }
    TCustomMaskEdit::ValidateError();
}

// Older form data named the hot frame otherwise; those names are read and converted, never
// written.
void TKvCustomEdit::DefineProperties(TFiler& filer)
{
    TCustomMaskEdit::DefineProperties(filer);
    filer.DefineProperty(
        "FrameFlat",
        [this](TReader& reader) {
            // True turns hot tracking on with a status frame and a lowered hot frame; false only
            // turns hot tracking off.
            const bool flat = reader.ReadBoolean();
            SetFrameHotTrack(flat);
            if (flat) {
                SetFrameStyle(fsStatus);
                SetFrameHotStyle(fsLowered);
            }
        },
        nullptr, false);
    filer.DefineProperty(
        "FrameFocusStyle",
        [this](TReader& reader) {
            // A name that is no edit frame style changes nothing.
            if (const int style = GetEnumValue(FrameStyleTypeInfo(), reader.ReadIdent()); style >= 0)
                SetFrameHotStyle(static_cast<TFrameStyle>(style));
        },
        nullptr, false);
    filer.DefineProperty(
        "FrameFlatStyle", [](TReader& reader) { reader.SkipValue(); }, nullptr, false);
}

void TKvCustomEdit::Loaded()
{
    TCustomMaskEdit::Loaded();
    // These run after the base Loaded: the colours that were skipped while loading are applied,
    // and the frame starts out neither focused nor hot.
    UpdateColors();
    UpdateFrame(false, false);
}
