/*
 * Implements the bit button. A table of stock kinds gives each kind its caption, glyph resource
 * and modal result. SetKind copies these in, and Kind reads bkCustom for good once Default,
 * Cancel, ModalResult or the glyph drift away from them. Painting goes through PaintCaption: the
 * base caption is drawn in the rect that GetCaptionRect has narrowed for the picture, then
 * GetGlyphRect places the picture, taken from the image list or from one cell of the glyph bitmap.
 * An assigned image list is registered for change and free notifications, which SetImages undoes.
 */
#include "libs/controls/KvButton.h"

#include "platform/classlib/core/Resources.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/WinUser.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

struct TStockKind {
    const char* caption;
    const char* glyphResource;
    TModalResult modalResult;
};

// Indexed by the TBitBtnKind value, so the order must match that enum; entry 0 is bkCustom and has
// no glyph.
constexpr std::array<TStockKind, 11> StockKinds{{
    {"", nullptr, mrNone},
    {"OK", "KVCOMMON_OK", mrOk},
    {"Cancel", "KVCOMMON_CANCEL", mrCancel},
    {"&Help", "KVCOMMON_HELP", mrNone},
    {"&Yes", "KVCOMMON_YES", mrYes},
    {"&No", "KVCOMMON_NO", mrNo},
    {"&Close", "KVCOMMON_CLOSE", mrNone},
    {"Abort", "KVCOMMON_ABORT", mrAbort},
    {"&Retry", "KVCOMMON_RETRY", mrRetry},
    {"&Ignore", "KVCOMMON_IGNORE", mrIgnore},
    {"&All", "KVCOMMON_ALL", mrAll},
}};

// at() throws std::out_of_range for a kind outside the 11 entries.
[[nodiscard]] const TStockKind& StockKind(TBitBtnKind kind) { return StockKinds.at(static_cast<std::size_t>(kind)); }

// OK and Yes make the button Default; Cancel and No (just below) make it Cancel; every other kind
// sets neither.
[[nodiscard]] bool IsDefaultKind(TBitBtnKind kind) { return kind == bkOK || kind == bkYes; }
[[nodiscard]] bool IsCancelKind(TBitBtnKind kind) { return kind == bkCancel || kind == bkNo; }

void DescribeKvBitBtn(TClassBuilder& c)
{
    // A stock kind supplies these, so they are written only for a custom button.
    c.Boolean("Cancel", &TKvButton::Cancel, &TKvButton::SetCancel).Default(false).StoredWhen(&TKvBitBtn::IsCustomKind);
    c.Boolean("Default", &TKvButton::Default, &TKvButton::SetDefault)
        .Default(false)
        .StoredWhen(&TKvBitBtn::IsCustomKind);
    c.Integer("ModalResult", &TKvButton::ModalResult, &TKvButton::SetModalResult)
        .Default(mrNone)
        .StoredWhen(&TKvBitBtn::IsCustomKind);
    // A stock button whose caption still equals its kind's stock caption writes no caption.
    c.String("Caption", &TControl::Caption, &TControl::SetCaption).StoredWhen(&TKvBitBtn::IsCaptionStored);
    c.Object("Glyph", &TKvBitBtn::Glyph, &TKvBitBtn::SetGlyph).StoredWhen(&TKvBitBtn::IsCustomKind);
    c.Integer("NumGlyphs", &TKvBitBtn::NumGlyphs, &TKvBitBtn::SetNumGlyphs)
        .Default(1)
        .StoredWhen(&TKvBitBtn::IsCustomKind);
    c.Integer("DisabledIndex", &TKvBitBtn::DisabledIndex, &TKvBitBtn::SetDisabledIndex).Default(-1);
    c.Integer("ImageIndex", &TKvBitBtn::ImageIndex, &TKvBitBtn::SetImageIndex).Default(-1);
    c.Object("Images", &TKvBitBtn::Images, &TKvBitBtn::SetImages);
    c.Enum("Kind", BitBtnKindTypeInfo(), &TKvBitBtn::Kind, &TKvBitBtn::SetKind).Default(bkCustom);
    c.Enum("Layout", ButtonLayoutTypeInfo(), &TKvBitBtn::Layout, &TKvBitBtn::SetLayout).Default(blGlyphLeft);
    c.Integer("Margin", &TKvBitBtn::Margin, &TKvBitBtn::SetMargin).Default(2);
    c.Integer("Spacing", &TKvBitBtn::Spacing, &TKvBitBtn::SetSpacing).Default(4);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TKvBitBtn, TKvButton, ComponentCreator<TKvBitBtn>, DescribeKvBitBtn)

TBitmap* KvStockGlyph(TBitBtnKind kind)
{
    // One slot per kind, filled on first request and kept for the program's life.
    static std::array<std::unique_ptr<TBitmap>, 11> cache;
    const TStockKind& stock = StockKind(kind);
    if (!stock.glyphResource)
        return nullptr;
    std::unique_ptr<TBitmap>& slot = cache.at(static_cast<std::size_t>(kind));
    // The bitmap goes into the slot only after a load that did not throw, so a failed load leaves
    // the slot empty and the next call tries again.
    if (!slot) {
        auto glyph = std::make_unique<TBitmap>();
        glyph->LoadFromResourceName(nullptr, stock.glyphResource);
        slot = std::move(glyph);
    }
    return slot.get();
}

TKvBitBtn::TKvBitBtn(TComponent* owner)
    : TKvButton(owner), m_glyph(std::make_unique<TBitmap>()), m_imageChangeLink(std::make_unique<TChangeLink>())
{
    m_glyph->SetOnChange(TNotifyEvent(this, &TKvBitBtn::GlyphChanged));
    m_imageChangeLink->SetOnChange(TNotifyEvent(this, &TKvBitBtn::ImageListChanged));
}

// Unregisters the change link and free notification from any assigned list before the button goes.
TKvBitBtn::~TKvBitBtn() { SetImages(nullptr); }

void TKvBitBtn::SetGlyph(TBitmap* value)
{
    m_glyph->Assign(value);
    // Makes Kind read bkCustom from now on, even if the assigned picture equals the stock one.
    m_glyphModified = true;
}

void TKvBitBtn::GlyphChanged(TObject*)
{
    const int width = m_glyph->Width();
    const int height = m_glyph->Height();
    // The cell count is inferred only from square cells. For example, 64x16 gives 4 cells, while
    // 80x16 gives 5 and falls back to 1. A 40x16 glyph or a zero height leaves NumGlyphs
    // unchanged.
    if (height != 0 && width % height == 0) {
        const int cells = width / height;
        m_numGlyphs = cells < 1 || cells > 4 ? 1 : cells;
    }
    Invalidate();
}

// A glyph holds one to four cells: fewer would leave nothing to draw, more have no state to show.
void TKvBitBtn::SetNumGlyphs(int value)
{
    value = std::clamp(value, 1, 4);
    if (value == m_numGlyphs)
        return;
    m_numGlyphs = value;
    Invalidate();
}

TBitBtnKind TKvBitBtn::Kind() const
{
    if (m_kind == bkCustom)
        return m_kind;
    // The result is cached in the mutable m_kind. For example, bkOK followed by SetDefault(false)
    // fails the Default test and reads bkCustom from then on, even after Default is set back.
    const bool stillStock = Default() == IsDefaultKind(m_kind) && Cancel() == IsCancelKind(m_kind) &&
                            ModalResult() == StockKind(m_kind).modalResult && !m_glyphModified;
    if (!stillStock)
        m_kind = bkCustom;
    return m_kind;
}

void TKvBitBtn::SetKind(TBitBtnKind value)
{
    // Compared with Kind() rather than m_kind, so a kind that has drifted counts as custom and can
    // be set again.
    if (value == Kind())
        return;
    // Setting bkCustom keeps the current caption, glyph and results; only the kind changes.
    if (value != bkCustom) {
        SetDefault(IsDefaultKind(value));
        SetCancel(IsCancelKind(value));
        // Form data may hold a caption of its own before the kind: it stays.
        if (!IsLoading() || Caption().empty())
            SetCaption(StockKind(value).caption);
        SetModalResult(StockKind(value).modalResult);
        m_glyph->Assign(KvStockGlyph(value));
        // The stock glyph is taken as two cells, overriding whatever GlyphChanged inferred.
        // m_glyphModified is cleared last so that Kind matches the new kind.
        SetNumGlyphs(2);
        m_glyphModified = false;
    }
    m_kind = value;
    Invalidate();
}

bool TKvBitBtn::IsCaptionStored() const { return Caption() != StockKind(Kind()).caption; }

void TKvBitBtn::SetLayout(TButtonLayout value)
{
    if (value == m_layout)
        return;
    m_layout = value;
    Invalidate();
}

void TKvBitBtn::SetMargin(int value)
{
    // -1 means centred layout; any value below it is ignored.
    if (value == m_margin || value < -1)
        return;
    m_margin = value;
    Invalidate();
}

void TKvBitBtn::SetSpacing(int value)
{
    if (value == m_spacing)
        return;
    m_spacing = value;
    Invalidate();
}

void TKvBitBtn::SetImageIndex(int value)
{
    if (value == m_imageIndex)
        return;
    m_imageIndex = value;
    Invalidate();
}

void TKvBitBtn::SetDisabledIndex(int value)
{
    if (value == m_disabledIndex)
        return;
    m_disabledIndex = value;
    Invalidate();
}

void TKvBitBtn::SetImages(TCustomImageList* value)
{
    if (value == m_images)
        return;
    if (m_images) {
        m_images->UnRegisterChanges(m_imageChangeLink.get());
        m_images->RemoveFreeNotification(this);
    }
    m_images = value;
    if (m_images) {
        m_images->RegisterChanges(m_imageChangeLink.get());
        m_images->FreeNotification(this);
    }
    Invalidate();
}

void TKvBitBtn::ImageListChanged(TObject* sender)
{
    // Change notices from a list other than the current one are ignored.
    if (sender == m_images)
        Repaint();
}

void TKvBitBtn::Notification(TComponent* component, TOperation operation)
{
    TKvButton::Notification(component, operation);
    // The list is being destroyed: it is only forgotten, never called.
    if (operation == opRemove && component == m_images) {
        m_images = nullptr;
        Invalidate();
    }
}

SIZE TKvBitBtn::GetGlyphSize() const
{
    if (HasImageListImage())
        return SIZE{m_images->Width(), m_images->Height()};
    // For example, a 64x16 glyph with 4 cells gives a 16x16 picture.
    return SIZE{m_glyph->Width() / m_numGlyphs, m_glyph->Height()};
}

// Measures the caption in the un-narrowed base rect with the button's font, as the centred layouts
// need its real height.
int TKvBitBtn::CenteredCaptionHeight()
{
    TRect rect{};
    TKvButton::GetCaptionRect(rect);
    Canvas()->SetFont(Font());
    return CaptionHeight(*Canvas(), rect);
}

void TKvBitBtn::GetCaptionRect(TRect& rect)
{
    TKvButton::GetCaptionRect(rect);
    // Without a picture the caption keeps the whole base rect.
    if (!HasImageListImage() && m_glyph->Empty())
        return;
    const SIZE glyph = GetGlyphSize();
    switch (m_layout) {
    case blGlyphLeft:
        // For example, with Margin 2, a glyph 16 wide and Spacing 4, the caption starts 22 pixels
        // further right.
        rect.left += m_margin + glyph.cx + m_spacing;
        return;
    case blGlyphRight:
        rect.right -= m_margin + glyph.cx + m_spacing;
        return;
    case blGlyphTop:
    case blGlyphBottom:
        break;
    }
    if (m_margin >= 0) {
        if (m_layout == blGlyphTop)
            rect.top += m_margin + glyph.cy + m_spacing;
        else
            rect.bottom -= m_margin + glyph.cy + m_spacing;
        return;
    }
    // For example, with Height 60, a caption 14 high, a glyph 16 high and Spacing 4, freeSpace is
    // 13. Under blGlyphTop the caption top then moves down 29 and the caption is 14 high.
    const int text = CenteredCaptionHeight();
    const int freeSpace = (Height() - text - glyph.cy - m_spacing) / 2;
    rect.top += freeSpace + (m_layout == blGlyphTop ? glyph.cy : 0);
    rect.bottom = rect.top + text;
}

void TKvBitBtn::GetGlyphRect(TRect& rect)
{
    TKvButton::GetCaptionRect(rect);
    // A themed face does not move its caption while pressed, but the glyph still goes one pixel
    // right.
    const bool themed = ThemedLook();
    // Together with the shift at the end, a pressed glyph moves 0 pixels on the classic face and 1
    // pixel right on the themed face.
    if (PressedDisplay())
        (void)OffsetRect(&rect, -1, themed ? 0 : -1);
    const SIZE glyph = GetGlyphSize();
    if (m_margin >= 0) {
        switch (m_layout) {
        case blGlyphLeft:
            rect.left += m_margin;
            break;
        case blGlyphRight:
            rect.left = rect.right - m_margin - glyph.cx;
            break;
        case blGlyphTop:
            rect.top += m_margin;
            break;
        case blGlyphBottom:
            rect.top = rect.bottom - m_margin - glyph.cy;
            break;
        }
    } else if (m_layout != blGlyphLeft) {
        // A right-hand glyph needs only its width, so the caption is not measured.
        const int text = m_layout == blGlyphRight ? 0 : CenteredCaptionHeight();
        const int freeSpace = (Height() - text - glyph.cy - m_spacing) / 2;
        switch (m_layout) {
        case blGlyphRight:
            rect.left = rect.right - glyph.cx;
            break;
        case blGlyphTop:
            rect.top = freeSpace;
            break;
        case blGlyphBottom:
            rect.top += text + freeSpace;
            break;
        case blGlyphLeft:
            break;
        }
    }
    // Centres across the other axis, rounding up. For example, a width of 75 and a glyph 16 wide
    // give an offset of 30.
    if (m_layout == blGlyphTop || m_layout == blGlyphBottom)
        rect.left += (rect.right - rect.left - glyph.cx + 1) / 2;
    else
        rect.top += (rect.bottom - rect.top - glyph.cy + 1) / 2;
    rect.right = rect.left + glyph.cx;
    rect.bottom = rect.top + glyph.cy;
    if (PressedDisplay())
        (void)OffsetRect(&rect, themed ? 2 : 1, themed ? 0 : 1);
}

void TKvBitBtn::PaintCaption()
{
    TKvButton::PaintCaption();
    TRect rect{};
    GetGlyphRect(rect);
    // An image list picture is shown only on a custom button; a stock kind always shows its bitmap
    // glyph.
    if (Kind() == bkCustom && HasImageListImage())
        DrawImageListGlyph(rect);
    else if (!m_glyph->Empty())
        DrawBitmapGlyph(rect);
}

void TKvBitBtn::DrawImageListGlyph(const TRect& rect)
{
    if (!m_images)
        return;
    // Without a DisabledIndex, the list greys ImageIndex itself through the enabled flag. With
    // one, the disabled image is drawn as it is.
    if (m_disabledIndex == -1) {
        if (m_imageIndex != -1)
            m_images->Draw(Canvas(), rect.left, rect.top, m_imageIndex, Enabled());
        return;
    }
    const int index = Enabled() ? m_imageIndex : m_disabledIndex;
    if (index != -1)
        m_images->Draw(Canvas(), rect.left, rect.top, index, true);
}

int TKvBitBtn::GlyphCell() const
{
    // Checked in priority order: down, then pressed, then disabled, then normal. For example, a
    // 2-cell glyph that is both pressed and disabled shows cell 1.
    if (m_numGlyphs == 4 && State() == bsExclusive)
        return 3;
    if (m_numGlyphs >= 3 && PressedDisplay())
        return 2;
    if (m_numGlyphs >= 2 && !Enabled())
        return 1;
    return 0;
}

void TKvBitBtn::DrawBitmapGlyph(const TRect& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int cell = GlyphCell();
    // Composed off screen so that the glyph's transparent colour lets the face already painted
    // under the rect show through.
    TBitmap composed;
    composed.SetSize(width, height);
    TCanvas& target = *composed.Canvas();
    target.Brush()->SetColor(Color());
    target.CopyRect(Rect(0, 0, width, height), Canvas(), rect);
    // The source cell starts at cell times the glyph width. For example, cell 2 with a width of 16
    // reads x 32 to 48.
    DrawMaskedBitmap(target, *m_glyph, Rect(0, 0, width, height), Rect(cell * width, 0, (cell + 1) * width, height),
                     m_glyph->TransparentColor());
    Canvas()->Draw(rect.left, rect.top, &composed);
}
