/*
 * Gives TBitBtn its published properties, its stock kinds and its owner drawing. The button window
 * is created owner-drawn, so painting arrives as CN_DRAWITEM and DrawItem draws a themed or
 * classic face before handing the glyph and caption to the shared TButtonGlyph. The layout setters
 * store into m_params and invalidate, and the glyph's own change notice invalidates too. SetKind
 * fills the caption, modal result, Default and Cancel from a table indexed by the kind, and Click
 * makes bkClose close the parent form.
 */
#include "platform/classlib/forms/buttons/ButtonsBitBtn.h"

#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/buttons/ButtonsThemedFace.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/theme/UxTheme.h"
#include "platform/winapi/user/Button.h"

#include <array>

namespace {

struct KindDefaults {
    const char* caption;
    TModalResult modalResult;
};

// The table is indexed by TBitBtnKind, so the rows must keep the enum's order and count of 11.
// SetKind never reads bkCustom's row.
constexpr std::array<KindDefaults, 11> KIND_DEFAULTS{{
    {"", mrNone},
    {"OK", mrOk},
    {"Cancel", mrCancel},
    {"&Help", mrNone},
    {"&Yes", mrYes},
    {"&No", mrNo},
    {"&Close", mrNone},
    {"Abort", mrAbort},
    {"&Retry", mrRetry},
    {"&Ignore", mrIgnore},
    {"&All", mrAll},
}};

void DescribeBitBtn(TClassBuilder& c)
{
    c.Object("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
    c.Enum("Kind", BitBtnKindTypeInfo(), &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
    c.Enum("Layout", ButtonLayoutTypeInfo(), &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
    // These defaults match TLayoutParams: a margin of -1 centres the glyph and caption together,
    // and the spacing is 4.
    c.Integer("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
    c.Integer("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
    c.Integer("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TBitBtn, TButton, ComponentCreator<TBitBtn>, DescribeBitBtn)

const TTypeInfo& BitBtnKindTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                                            "bkAbort", "bkRetry", "bkIgnore", "bkAll"});
    return info;
}

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner), m_glyph(TNotifyEvent::FromFunction([this](TObject*) { Invalidate(); }))
{
}

TBitBtn::~TBitBtn() = default;

// Form data may hold a caption of its own before the kind: it stays.
void TBitBtn::SetKind(TBitBtnKind kind)
{
    // Setting the current kind again returns here, so the caption and other values are not reset.
    if (kind == m_kind)
        return;
    if (kind != bkCustom) {
        // at() throws for a value past the table, such as an integer 11 cast to the kind.
        const KindDefaults& defaults = KIND_DEFAULTS.at(static_cast<std::size_t>(kind));
        SetDefault(kind == bkOK || kind == bkYes);
        SetCancel(kind == bkCancel || kind == bkNo);
        // Outside loading, the kind's caption always replaces the current one; for example,
        // switching to bkYes sets "&Yes".
        if (!IsLoading() || Caption().empty())
            SetCaption(defaults.caption);
        SetModalResult(defaults.modalResult);
    }
    // Switching back to bkCustom changes only the kind. The caption, modal result, Default and
    // Cancel left by the earlier kind stay.
    m_kind = kind;
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout layout)
{
    m_params.layout = layout;
    Invalidate();
}

void TBitBtn::SetMargin(int margin)
{
    // Values below -1 clamp to -1, the centring setting; for example, -5 becomes -1.
    m_params.margin = std::max(margin, -1);
    Invalidate();
}

void TBitBtn::SetSpacing(int spacing)
{
    m_params.spacing = std::max(spacing, -1);
    Invalidate();
}

void TBitBtn::Click()
{
    if (m_kind == bkClose) {
        // With no parent form, a Close button falls through to an ordinary click.
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}

void TBitBtn::CreateParams(TCreateParams& params)
{
    TButton::CreateParams(params);
    // This replaces whatever button type the base style chose with BS_OWNERDRAW and keeps the
    // other style bits.
    params.Style = (params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
}

void TBitBtn::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CN_DRAWITEM:
        // LParam carries the DRAWITEMSTRUCT. The message is answered here and not passed to the
        // base class.
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
        message.Result = TRUE;
        return;
    case WM_LBUTTONDBLCLK:
        // An owner-drawn button reports a double click instead of pressing; the second click of
        // a quick pair should press it again.
        message.Msg = WM_LBUTTONDOWN;
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        m_mouseInControl = message.Msg == CM_MOUSEENTER;
        // Only the themed face has a hot look, so the classic face needs no repaint when the mouse
        // enters or leaves.
        if (IsThemeActive())
            Invalidate();
        break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        break;
    default:
        break;
    }
    TButton::Dispatch(message);
}

// An owner-drawn window keeps its type: the default look is this control's own.
void TBitBtn::SetButtonStyle(bool) { Invalidate(); }

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& item)
{
    const HDC dc = item.hDC;
    const SavedDC saved(dc);
    const bool down = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    // Disabled takes priority over pressed.
    const TButtonState state = !Enabled() ? bsDisabled : down ? bsDown : bsUp;
    RECT face = item.rcItem;
    // Held by the mouse (it has the capture), it shows pressed over the button and plain off it.
    const bool held = GetCapture() == Handle();
    const TThemedFaceLook look{
        .state = state, .hot = m_mouseInControl && !held, .defaulted = focused || Active(), .flat = false};
    // The style's rounded corners show the parent.
    const bool themed = IsThemeActive() && DrawThemeParentBackground(Handle(), dc, nullptr) == S_OK &&
                        DrawThemedButtonFace(dc, face, look);
    if (!themed) {
        // A defaulted classic face gets a one-pixel window-frame border and shrinks by 1 on each
        // side before the push face is drawn.
        if (look.defaulted) {
            (void)FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
            (void)InflateRect(&face, -1, -1);
        }
        (void)DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
    }
    // The content sits 2 pixels in from the face and shifts 1 down and right while pressed. For
    // example, a face of 0,0,75,25 gives 2,2,73,23, or 3,3,74,24 when down.
    RECT content = face;
    (void)InflateRect(&content, -2, -2);
    if (down)
        (void)OffsetRect(&content, 1, 1);
    (void)SelectObject(dc, Font()->Handle());
    (void)SetTextColor(dc, ColorToRGB(Font()->Color()));
    m_glyph.Draw(dc, content, Caption(), m_params, state);
    if (focused) {
        // The focus rectangle sits 3 pixels in from the face, just outside the content area.
        RECT focus = face;
        (void)InflateRect(&focus, -3, -3);
        (void)DrawFocusRect(dc, &focus);
    }
}
