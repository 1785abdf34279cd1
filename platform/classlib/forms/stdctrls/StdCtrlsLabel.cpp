/*
 * Implements the label, which has no window of its own. Each setter stores its value and then
 * refits the bounds with AdjustBounds, repaints with Invalidate, or both. Painting and measuring
 * share DoDrawText, which draws the text or, when given DT_CALCRECT, only computes the text's
 * rectangle. Paint measures first whenever Layout is not tlTop, so it can shift the text down
 * before drawing. Dispatch refits the label on text or font changes and turns an accelerator
 * keystroke into focus on FocusControl, a pointer that free notification clears when that control
 * is destroyed.
 */
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"

namespace {

// Transparent defaults to false because the constructor sets csOpaque, which is where that
// property actually lives.
void DescribeLabel(TClassBuilder& c)
{
    c.String("Caption", &TControl::Caption, &TControl::SetCaption);
    c.Enum("Alignment", ControlAlignmentTypeInfo(), &TCustomLabel::Alignment, &TCustomLabel::SetAlignment)
        .Default(taLeftJustify);
    c.Enum("Layout", TextLayoutTypeInfo(), &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop);
    c.Boolean("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true);
    c.Boolean("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false);
    c.Boolean("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false);
    c.Boolean("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
    c.Object("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
}

// Indexed by the alignment value, in the order ControlAlignmentTypeInfo lists the names:
// taLeftJustify gives DT_LEFT, taRightJustify DT_RIGHT, taCenter DT_CENTER.
constexpr UINT ALIGNMENT_FLAGS[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TCustomLabel, TGraphicControl, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TLabel, TCustomLabel, ComponentCreator<TLabel>, DescribeLabel)

const TTypeInfo& ControlAlignmentTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return info;
}

const TTypeInfo& TextLayoutTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
    return info;
}

void RegisterLabelClasses() { RegisterClass(TLabel::StaticClass()); }

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner)
{
    // csOpaque makes a new label non-transparent; Transparent() reads this flag, not a field.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque, csReplicatable});
    SetBounds(0, 0, 65, 17);
}

TCustomLabel::~TCustomLabel() = default;

void TCustomLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool transparent)
{
    if (transparent == Transparent())
        return;
    // Transparency is kept only as the absence of csOpaque, so the style set is edited and written
    // back.
    TControlStyle style = ControlStyle();
    if (transparent)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool showAccelChar)
{
    if (showAccelChar == m_showAccelChar)
        return;
    m_showAccelChar = showAccelChar;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* control)
{
    // The free notification moves from the old control to the new one, so Notification can clear
    // the pointer if the control is freed.
    if (m_focusControl)
        m_focusControl->RemoveFreeNotification(this);
    m_focusControl = control;
    if (m_focusControl)
        m_focusControl->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == m_focusControl)
        m_focusControl = nullptr;
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    // AdjustBounds does nothing while loading, so the fit is done once here after every property
    // has been read.
    AdjustBounds();
}

UINT TCustomLabel::DrawFlags() const
{
    // Example: WordWrap on with taCenter gives DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER.
    return DT_EXPANDTABS | (m_wordWrap ? DT_WORDBREAK : 0) | ALIGNMENT_FLAGS[m_alignment];
}

void TCustomLabel::DoDrawText(TRect& rect, UINT flags)
{
    std::string text = GetLabelText();
    // An empty caption (or a lone '&') still measures one line high.
    if ((flags & DT_CALCRECT) != 0 && (text.empty() || (m_showAccelChar && text == "&")))
        text += ' ';
    // With ShowAccelChar off, an '&' is drawn as itself instead of underlining the next letter.
    if (!m_showAccelChar)
        flags |= DT_NOPREFIX;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const HDC dc = canvas->Handle();
    (void)SetBkMode(dc, TRANSPARENT);
    const int length = static_cast<int>(text.size());
    // Measuring needs only one pass, so a disabled label measures in the font colour like an
    // enabled one.
    if (Enabled() || (flags & DT_CALCRECT) != 0) {
        (void)SetTextColor(dc, ColorToRGB(Font()->Color()));
        (void)DrawTextA(dc, text.c_str(), length, &rect, flags);
        return;
    }
    // The first pass draws in the highlight colour, offset one pixel right and down; the second
    // pass draws in the shadow colour at the original spot. The second offset also hands the
    // caller back the rectangle it passed in.
    OffsetRect(&rect, 1, 1);
    (void)SetTextColor(dc, ColorToRGB(clBtnHighlight));
    (void)DrawTextA(dc, text.c_str(), length, &rect, flags);
    OffsetRect(&rect, -1, -1);
    (void)SetTextColor(dc, ColorToRGB(clBtnShadow));
    (void)DrawTextA(dc, text.c_str(), length, &rect, flags);
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(ClientRect());
    }
    canvas->Brush()->SetStyle(bsClear);
    TRect rect = ClientRect();
    const UINT flags = DrawFlags();
    // Example: Height 40, with the measured text ending at 16, leaves spare 24; tlBottom moves the
    // text down 24 and tlCenter moves it down 12.
    if (m_layout != tlTop) {
        TRect measured = rect;
        DoDrawText(measured, flags | DT_CALCRECT);
        const int spare = Height() - measured.bottom;
        OffsetRect(&rect, 0, m_layout == tlBottom ? spare : spare / 2);
    }
    DoDrawText(rect, flags);
}

void TCustomLabel::AdjustBounds()
{
    if (IsLoading() || !m_autoSize)
        return;
    // Measured on a screen DC: the label may have no parent window yet.
    TCanvas* canvas = Canvas();
    // The canvas's own DC is freed before a screen DC is borrowed. Detaching it afterwards with
    // SetHandle(nullptr) keeps the canvas from holding a DC that has already been released.
    if (auto* own = dynamic_cast<TControlCanvas*>(canvas))
        own->FreeHandle();
    const HDC screen = GetDC(nullptr);
    canvas->SetHandle(screen);
    TRect rect = ClientRect();
    // Alignment bits are left out because only the size matters. The measured right and bottom
    // become the new width and height.
    DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | (m_wordWrap ? DT_WORDBREAK : 0));
    canvas->SetHandle(nullptr);
    (void)ReleaseDC(nullptr, screen);
    // Example: Left 100, Width 80 and a measured width of 50 give a new left of 130, so the right
    // edge stays at 180.
    const int left = m_alignment == taRightJustify ? Left() + Width() - rect.right : Left();
    SetBounds(left, Top(), rect.right, rect.bottom);
}

void TCustomLabel::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        AdjustBounds();
        Invalidate();
        break;
    case CM_DIALOGCHAR:
        // Setting Result to 1 marks the key as used and skips the base Dispatch; in every other
        // case the message passes on.
        if (m_focusControl && Enabled() && m_showAccelChar && IsAccel(MessageKey(message), Caption()) &&
            m_focusControl->CanFocus()) {
            m_focusControl->SetFocus();
            message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TGraphicControl::Dispatch(message);
}
