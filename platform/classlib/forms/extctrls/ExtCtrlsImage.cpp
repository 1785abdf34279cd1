/*
 * Implements a windowless picture control around an owned TPicture. Each change the picture
 * reports through OnChange runs PictureChanged, as does each layout setter after it stores its
 * flag. PictureChanged resizes the control under AutoSize, pushes the Transparent setting into the
 * graphic, decides whether the control is opaque, and then repaints. DestRect turns the picture
 * size and the Stretch, Proportional and Center flags into the rectangle that Paint passes to
 * StretchDraw. Canvas gives drawing access only while the picture holds a bitmap, and first
 * creates one if the picture is empty.
 */
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"

#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsIcon.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The defaults written here match the member initialisers in the class; Picture has no default.
void DescribeImage(TClassBuilder& c)
{
    c.Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    c.Boolean("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    c.Object("Picture", &TImage::Picture, &TImage::SetPicture);
    c.Boolean("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
    c.Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
    c.Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TImage, TGraphicControl, ComponentCreator<TImage>, DescribeImage)

TImage::TImage(TComponent* owner) : TGraphicControl(owner), m_picture(std::make_unique<TPicture>())
{
    // csReplicatable is added to the inherited style rather than replacing it.
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    // Hooked once here, so changes the picture reports later come back through PictureChanged.
    m_picture->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
    SetBounds(0, 0, 105, 105);
}

// The handler is unhooked before m_picture is destroyed, so a change raised during its teardown
// cannot reach this half-destroyed control.
TImage::~TImage() { m_picture->SetOnChange({}); }

TCanvas* TImage::Canvas()
{
    // An empty picture is first given a bitmap of the control's current size, so drawing on a
    // fresh image works.
    if (!m_picture->Graphic()) {
        TBitmap bitmap;
        bitmap.SetSize(Width(), Height());
        m_picture->SetGraphic(&bitmap);
    }
    // Any other graphic kind, such as an icon, fails the cast and raises.
    auto* bitmap = dynamic_cast<TBitmap*>(m_picture->Graphic());
    if (!bitmap)
        throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bitmap->Canvas();
}

void TImage::SetAutoSize(bool autoSize)
{
    // Unchanged values return early, so no needless relayout or repaint happens.
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    PictureChanged(this);
}

void TImage::SetCenter(bool center)
{
    if (center == m_center)
        return;
    m_center = center;
    PictureChanged(this);
}

void TImage::SetProportional(bool proportional)
{
    if (proportional == m_proportional)
        return;
    m_proportional = proportional;
    PictureChanged(this);
}

void TImage::SetStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    PictureChanged(this);
}

void TImage::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    PictureChanged(this);
}

TRect TImage::DestRect() const
{
    int width = m_picture->Width();
    int height = m_picture->Height();
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    // The picture is scaled only under Stretch, or under Proportional when it overflows the client
    // on either side; a smaller picture with Proportional alone keeps its natural size.
    if (m_stretch || (m_proportional && (width > clientWidth || height > clientHeight))) {
        // The longer side is fitted to the client first, then the fit is redone by the other side
        // if it overflows. Example: 200x100 in a 100x100 client gives aspect 2, width 100, height
        // 50. A zero dimension skips the division and fills the client.
        if (m_proportional && width > 0 && height > 0) {
            const double aspect = static_cast<double>(width) / height;
            if (width > height) {
                width = clientWidth;
                height = static_cast<int>(clientWidth / aspect);
                if (height > clientHeight) {
                    height = clientHeight;
                    width = static_cast<int>(clientHeight * aspect);
                }
            } else {
                height = clientHeight;
                width = static_cast<int>(clientHeight * aspect);
                if (width > clientWidth) {
                    width = clientWidth;
                    height = static_cast<int>(clientWidth / aspect);
                }
            }
        } else {
            width = clientWidth;
            height = clientHeight;
        }
    }
    TRect rect = Rect(0, 0, width, height);
    // The offset is half the spare space; an unscaled 200x100 picture in a 100x100 client gets
    // (-50, 0), so its middle stays visible.
    if (m_center)
        (void)OffsetRect(&rect, (clientWidth - width) / 2, (clientHeight - height) / 2);
    return rect;
}

void TImage::Paint()
{
    // This draws through the control's own canvas, not through Canvas() above, which would put a
    // bitmap into an empty picture.
    if (TGraphic* graphic = m_picture->Graphic())
        TGraphicControl::Canvas()->StretchDraw(DestRect(), graphic);
}

void TImage::PictureChanged(TObject*)
{
    // A zero-sized picture leaves the bounds alone.
    if (m_autoSize && m_picture->Width() > 0 && m_picture->Height() > 0)
        SetBounds(Left(), Top(), m_picture->Width(), m_picture->Height());
    // csOpaque is rebuilt on every call and is set only when a non-transparent graphic covers the
    // whole control.
    TControlStyle style = ControlStyle();
    style.Exclude(csOpaque);
    if (TGraphic* graphic = m_picture->Graphic()) {
        // Icons are always see-through; other pictures follow the control.
        if (!dynamic_cast<TIcon*>(graphic) && graphic->Transparent() != m_transparent)
            graphic->SetTransparent(m_transparent); // comes back here through OnChange
        // The centred 200x100 example gives (0,25,100,75) in a 100x100 control, which leaves bands
        // uncovered, so the control stays non-opaque.
        const TRect dest = DestRect();
        if (!graphic->Transparent() && dest.left <= 0 && dest.top <= 0 && dest.right >= Width() &&
            dest.bottom >= Height())
            style.Include(csOpaque);
    }
    SetControlStyle(style);
    Invalidate();
}

void RegisterImageClasses() { RegisterClass(TImage::StaticClass()); }
