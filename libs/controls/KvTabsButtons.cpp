/*
 * Implements the small owner-drawn buttons the tab control places beside its strip. A base class
 * tracks a press with mouse capture and paints through an off-screen bitmap. A close button asks
 * the tab control to close, and a menu button pops up a menu of the visible tabs. The base asks
 * each subclass for its symbol through PaintSign, and calls Released once a press ends inside the
 * button. Shared helpers draw the button face in the tab control's colours and take the child
 * buttons out of the tab order and out of design-time view.
 */
#include "libs/controls/KvTabsControl.h"

namespace controls::detail {

void DrawTabButtonFace(TCanvas& canvas, const TRect& rect, TKvCustomTabControl& tabs, TColor frameColor, bool pressed)
{
    const TColor frame = LightenLuminance(tabs.LookColor(frameColor), 30);
    TColor near = tabs.LookColor(tabs.TabColors()->Unselected());
    TColor far = tabs.LookColor(tabs.TabColors()->Shadow());
    canvas.Pen()->SetColor(frame);
    if (!tabs.UseGradients()) {
        canvas.Brush()->SetColor(near);
        canvas.Rectangle(rect);
        return;
    }
    // Swapping the ends reverses the gradient while the button is pressed; without gradients the
    // face is the same flat fill either way.
    if (pressed)
        std::swap(near, far);
    // The gradient fills the area inside the one-pixel frame; the frame is then drawn with a clear
    // brush so it does not paint over the gradient.
    DrawGradientRect(canvas, TRect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, gdHorizontalEnd, near,
                     far, 1);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Rectangle(rect);
    canvas.Brush()->SetStyle(bsSolid);
}

void MakeStripChild(TCustomControl& child)
{
    TControlStyle style = child.ControlStyle();
    style.Include(csNoDesignVisible);
    child.SetControlStyle(style);
    child.SetTabStop(false);
}

bool AnswerEraseBackground(TMessage& message)
{
    // WM_ERASEBKGND is claimed as handled so the background is not erased before Paint, which
    // covers the whole client area with its bitmap and so avoids flicker.
    if (message.Msg != WM_ERASEBKGND)
        return false;
    message.Result = 1;
    return true;
}

} // namespace controls::detail

namespace {

void DescribeTabButton(TClassBuilder& c)
{
    c.Ordinal("FrameColor", ColorTypeInfo(), &TKvTabButton::FrameColor, &TKvTabButton::SetFrameColor)
        .Default(clBtnShadow);
}

void DescribeTabCloseButton(TClassBuilder& c)
{
    c.Event("OnClose", &TKvTabCloseButton::OnClose, &TKvTabCloseButton::SetOnClose);
}

void DescribeTabMenuButton(TClassBuilder& c)
{
    c.Event("OnDisplayMenu", &TKvTabMenuButton::OnDisplayMenu, &TKvTabMenuButton::SetOnDisplayMenu);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TKvTabButton, TCustomControl, nullptr, DescribeTabButton)
CLASSLIB_IMPLEMENT_CLASS(TKvTabCloseButton, TKvTabButton, nullptr, DescribeTabCloseButton)
CLASSLIB_IMPLEMENT_CLASS(TKvTabMenuButton, TKvTabButton, nullptr, DescribeTabMenuButton)

// ---- Press and release ---------------------------------------------------------------------------

TKvTabButton::TKvTabButton(TKvCustomTabControl& tabs) : TCustomControl(&tabs), m_tabs(tabs)
{
    controls::detail::MakeStripChild(*this);
}

void TKvTabButton::SetFrameColor(TColor color)
{
    if (color == m_frameColor)
        return;
    m_frameColor = color;
    Invalidate();
}

void TKvTabButton::Dispatch(TMessage& message)
{
    if (!controls::detail::AnswerEraseBackground(message))
        TCustomControl::Dispatch(message);
}

void TKvTabButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    // Capture keeps mouse moves and the release coming to this button even after the pointer
    // leaves it.
    m_mouseDown = true;
    (void)SetCapture(Handle());
    m_pressedLook = true;
    Invalidate();
}

void TKvTabButton::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (!m_mouseDown)
        return;
    // While the button is held, leaving it drops the pressed look and coming back restores it; a
    // redraw happens only when that flips.
    const bool inside = x >= 0 && x < Width() && y >= 0 && y < Height();
    if (inside != m_pressedLook) {
        m_pressedLook = inside;
        Invalidate();
    }
}

void TKvTabButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    (void)ReleaseCapture();
    m_mouseDown = false;
    if (!m_pressedLook)
        return;
    m_pressedLook = false;
    // Repaint draws the raised look right away, so it shows before Released runs.
    Repaint();
    Released();
}

void TKvTabButton::Paint()
{
    // Drawing into a bitmap first and copying it with a single Draw keeps partly drawn frames off
    // the screen.
    TBitmap image;
    image.SetSize(Width(), Height());
    TCanvas& canvas = *image.Canvas();
    const TRect rect{0, 0, Width(), Height()};
    controls::detail::DrawTabButtonFace(canvas, rect, m_tabs, m_frameColor, m_pressedLook);
    PaintSign(canvas, rect, m_pressedLook);
    Canvas()->Draw(0, 0, &image);
}

// ---- Close button --------------------------------------------------------------------------------

TKvTabCloseButton::TKvTabCloseButton(TKvCustomTabControl& tabs) : TKvTabButton(tabs)
{
    // The default OnClose forwards to the tab control's CloseRequest; the lambda holds the tab
    // control by reference, and that control is the button's owner.
    m_onClose = TNotifyEvent::FromFunction([&tabs](TObject*) { tabs.CloseRequest(); });
}

void TKvTabCloseButton::PaintSign(TCanvas& canvas, const TRect& rect, bool pressed)
{
    DrawCloseCross(canvas, rect, false, m_tabs.TabIndex() >= 0, pressed);
}

// ---- Menu button ---------------------------------------------------------------------------------

TKvTabMenuButton::TKvTabMenuButton(TKvCustomTabControl& tabs) : TKvTabButton(tabs), m_menu(nullptr) {}

void TKvTabMenuButton::PaintSign(TCanvas& canvas, const TRect& rect, bool pressed)
{
    // The arrow points at the card.
    static constexpr TArrowDirection TowardCard[] = {adDown, adRight, adUp, adLeft};
    DrawScrollArrow(canvas, rect, false, m_tabs.Tabs().Count() > 0, pressed, TowardCard[m_tabs.TabOrientation()]);
}

void TKvTabMenuButton::FillMenu()
{
    TMenuItem* items = m_menu.Items();
    items->Clear();
    m_menu.SetImages(m_tabs.Images());
    TKvTabDataList& tabs = m_tabs.Tabs();
    for (int i = 0; i < tabs.Count(); ++i) {
        const TKvTabData& tab = *tabs.Item(i);
        if (!tab.Visible)
            continue;
        auto* item = new TMenuItem(m_tabs.Owner());
        item->SetCaption(tab.Caption);
        item->SetEnabled(tab.Enabled);
        item->SetChecked(i == m_tabs.TabIndex());
        // A disabled tab shows its DisabledImageIndex when one is set; otherwise it shows its
        // ImageIndex.
        item->SetImageIndex(!tab.Enabled && tab.DisabledImageIndex != -1 ? tab.DisabledImageIndex : tab.ImageIndex);
        // The tag holds the tab's index in the full list, hidden tabs included. The click handler
        // selects by Tag, and counting only the listed tabs would shift every index after a hidden
        // tab.
        item->SetTag(i);
        TKvCustomTabControl& control = m_tabs;
        item->SetOnClick(TNotifyEvent::FromFunction(
            [&control](TObject* sender) { control.SetTabIndex(static_cast<TMenuItem*>(sender)->Tag()); }));
        items->Add(item);
    }
}

void TKvTabMenuButton::Released()
{
    FillMenu();
    // The menu hangs from the button's corner on the card side, toward the strip's start.
    const bool reverse = m_tabs.TabSequence() == tsReverse;
    TPoint corner{};
    // For example, with tabs on top in standard order, the menu's right edge hangs from the
    // button's bottom-right corner (Width, Height); in reverse order, its left edge hangs from the
    // bottom-left corner (0, Height).
    TPopupAlignment alignment = paLeft;
    switch (m_tabs.TabOrientation()) {
    case toTop:
        corner = reverse ? TPoint{0, Height()} : TPoint{Width(), Height()};
        alignment = reverse ? paLeft : paRight;
        break;
    case toLeft:
        corner = TPoint{Width(), 0};
        break;
    case toBottom:
        corner = reverse ? TPoint{0, 0} : TPoint{Width(), 0};
        alignment = reverse ? paLeft : paRight;
        break;
    case toRight:
        corner = TPoint{0, 0};
        alignment = paRight;
        break;
    }
    const TPoint screen = ClientToScreen(corner);
    m_menu.SetAlignment(alignment);
    m_menu.Popup(screen.x, screen.y);
}
