/*
 * Implements a column's title. Each appearance value is either assigned, marked by a bit in the
 * owning column's m_assigned set, or taken from the grid's TitleDefaults; the getters choose
 * between the two, and the setters store, mark and notify the column. The font is the title's own
 * TFont: while unassigned it is copied again from the default font whenever it is read, and any
 * change reported by it marks it assigned. Sort markers and sort indices are kept consistent
 * across the grid's columns and its SortMarkedColumns list, and the marker is measured and painted
 * here. The Is…Stored predicates limit form data to assigned values that differ from the defaults.
 */
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"

#include "libs/grid/core/DBGridGxDataLink.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"

#include <algorithm>
#include <string>

namespace {

void DescribeColumnTitle(TClassBuilder& c)
{
    // Each StoredWhen predicate below keeps unassigned, or default-equal, values out of form data.
    c.Enum("Alignment", ControlAlignmentTypeInfo(), &TColumnTitleGx::Alignment, &TColumnTitleGx::SetAlignment)
        .StoredWhen(&TColumnTitleGx::IsAlignmentStored);
    c.String("Caption", &TColumnTitleGx::Caption, &TColumnTitleGx::SetCaption)
        .StoredWhen(&TColumnTitleGx::IsCaptionStored);
    c.Ordinal("Color", ColorTypeInfo(), &TColumnTitleGx::Color, &TColumnTitleGx::SetColor)
        .StoredWhen(&TColumnTitleGx::IsColorStored);
    c.Boolean("EndEllipsis", &TColumnTitleGx::EndEllipsis, &TColumnTitleGx::SetEndEllipsis)
        .StoredWhen(&TColumnTitleGx::IsEndEllipsisStored);
    c.Object("Font", &TColumnTitleGx::Font, &TColumnTitleGx::SetFont).StoredWhen(&TColumnTitleGx::IsFontStored);
    c.String("Hint", &TColumnTitleGx::Hint, &TColumnTitleGx::SetHint);
    // -1 is the stored default, so an unset image index is not written.
    c.Integer("ImageIndex", &TColumnTitleGx::ImageIndex, &TColumnTitleGx::SetImageIndex).Default(-1);
    c.Enum("Orientation", TextOrientationGxTypeInfo(), &TColumnTitleGx::Orientation, &TColumnTitleGx::SetOrientation)
        .StoredWhen(&TColumnTitleGx::IsOrientationStored);
    c.Integer("SortIndex", &TColumnTitleGx::SortIndex, &TColumnTitleGx::SetSortIndex).Default(0);
    c.Enum("SortMarker", SortMarkerGxTypeInfo(), &TColumnTitleGx::SortMarker, &TColumnTitleGx::SetSortMarker)
        .Default(smNoneGx);
    c.Boolean("TitleButton", &TColumnTitleGx::TitleButton, &TColumnTitleGx::SetTitleButton)
        .StoredWhen(&TColumnTitleGx::IsTitleButtonStored);
    c.Boolean("ToolTips", &TColumnTitleGx::ToolTips, &TColumnTitleGx::SetToolTips)
        .StoredWhen(&TColumnTitleGx::IsToolTipsStored);
}

// Room for the arrow of the sort marker.
constexpr int SortArrowWidth = 14;
// SortMarkerRoom is the marker's full width when the arrow is shown. SortArrowWidth is what is
// dropped from it when the column is too narrow.
constexpr int SortMarkerRoom = 16;
// Half the base of the painted arrow.
constexpr int ArrowHalfWidth = 4;

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TColumnTitleGx, TPersistent, nullptr, DescribeColumnTitle)

const TTypeInfo& SortMarkerGxTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TSortMarkerGx", {"smNoneGx", "smDownGx", "smUpGx"});
    return info;
}

const TTypeInfo& TextOrientationGxTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TTextOrientationGx", {"tohHorizontal", "tohVertical"});
    return info;
}

TColumnTitleGx::TColumnTitleGx(TColumnGx* column) : m_column(column), m_font(std::make_unique<TFont>())
{
    // The first sync runs before the change handler is attached, so copying the default font does
    // not count as an assignment.
    ResyncDefaultFont();
    m_font->SetOnChange(TNotifyEvent(this, &TColumnTitleGx::FontChanged));
}

TColumnTitleGx::~TColumnTitleGx() = default;

TPersistent* TColumnTitleGx::GetOwner() const { return m_column; }

// The grid is reached only through the column, so a title without a column has no grid.
IDataGridGx* TColumnTitleGx::Grid() const { return m_column ? m_column->OwnerGrid() : nullptr; }

bool TColumnTitleGx::Assigned(int bit) const
{
    // The assigned bits live in the column. A title without one reports every value as unassigned,
    // so its getters return the defaults, and MarkAssigned does nothing.
    return m_column && m_column->m_assigned.Contains(static_cast<TColumnValueGx>(bit));
}

void TColumnTitleGx::MarkAssigned(int bit)
{
    if (m_column)
        m_column->m_assigned.Include(static_cast<TColumnValueGx>(bit));
}

void TColumnTitleGx::Changed(bool allItems)
{
    if (m_column)
        m_column->Changed(allItems);
}

TColumnTitleDefaultsGx TColumnTitleGx::Defaults() const
{
    const IDataGridGx* grid = Grid();
    // With no grid, value-initialized defaults are used.
    return grid ? grid->TitleDefaults() : TColumnTitleDefaultsGx{};
}

TAlignment TColumnTitleGx::Alignment() const { return Assigned(cvTitleAlignment) ? m_alignment : Defaults().Alignment; }

void TColumnTitleGx::SetAlignment(TAlignment value)
{
    // Even a value equal to the default is stored and marked on its first set, which pins it
    // against later changes to the grid's defaults.
    if (Assigned(cvTitleAlignment) && value == m_alignment)
        return;
    m_alignment = value;
    MarkAssigned(cvTitleAlignment);
    Changed();
}

std::string TColumnTitleGx::DefaultCaption() const
{
    if (!m_column)
        return {};
    const TField* field = m_column->Field();
    // The caption defaults to the field's display name, or to the column's field name when no
    // field is bound.
    return field ? field->DisplayName() : m_column->FieldName();
}

std::string TColumnTitleGx::Caption() const { return Assigned(cvTitleCaption) ? m_caption : DefaultCaption(); }

void TColumnTitleGx::SetCaption(const std::string& value)
{
    // When the column has a write-through field, the caption is written to that field's
    // DisplayLabel and the title's own caption is left unassigned.
    if (TField* field = m_column ? m_column->WriteThroughField() : nullptr) {
        field->SetDisplayLabel(value);
        return;
    }
    if (Assigned(cvTitleCaption) && value == m_caption)
        return;
    m_caption = value;
    MarkAssigned(cvTitleCaption);
    Changed();
}

TColor TColumnTitleGx::Color() const { return Assigned(cvTitleColor) ? m_color : Defaults().Color; }

void TColumnTitleGx::SetColor(TColor value)
{
    if (Assigned(cvTitleColor) && value == m_color)
        return;
    m_color = value;
    MarkAssigned(cvTitleColor);
    Changed();
}

bool TColumnTitleGx::EndEllipsis() const
{
    return Assigned(cvTitleEndEllipsis) ? m_endEllipsis : Defaults().EndEllipsis;
}

void TColumnTitleGx::SetEndEllipsis(bool value)
{
    if (Assigned(cvTitleEndEllipsis) && value == m_endEllipsis)
        return;
    m_endEllipsis = value;
    MarkAssigned(cvTitleEndEllipsis);
    Changed();
}

TFont& TColumnTitleGx::DefaultFont() const
{
    // The default font is the grid's title font, else the column's font, else the title's own
    // font.
    if (IDataGridGx* grid = Grid())
        return grid->GridTitleFont();
    if (m_column)
        return *m_column->Font();
    return *m_font;
}

void TColumnTitleGx::ResyncDefaultFont() const
{
    // An assigned font is never overwritten by the default.
    if (Assigned(cvTitleFont))
        return;
    TFont& font = DefaultFont();
    // With neither a grid nor a column, the default is the title's own font and there is nothing
    // to copy.
    if (&font == m_font.get())
        return;
    // Skipped when the looks already match, which avoids a needless Assign on every read.
    if (grid_core::detail::SameFontLook(font, *m_font))
        return;
    // The handler is detached during the copy; otherwise FontChanged would fire, mark the font
    // assigned, and stop it following the default.
    const TNotifyEvent handler = m_font->OnChange();
    m_font->SetOnChange({});
    m_font->Assign(&font);
    m_font->SetOnChange(handler);
}

TFont* TColumnTitleGx::Font() const
{
    // Every read resyncs first, so an unassigned font reflects the current grid or column font.
    ResyncDefaultFont();
    return m_font.get();
}

// Marking the font assigned happens in FontChanged, when the font reports this change.
void TColumnTitleGx::SetFont(TFont* value) { m_font->Assign(value); }

// The title's height may follow its font, so every column is laid out again.
void TColumnTitleGx::FontChanged(TObject*)
{
    MarkAssigned(cvTitleFont);
    Changed(true);
}

void TColumnTitleGx::SetImageIndex(int value)
{
    if (value == m_imageIndex)
        return;
    m_imageIndex = value;
    // The image index has no assigned bit and no default. A change lays out the columns directly
    // rather than through Changed.
    if (IDataGridGx* grid = Grid())
        grid->RelayoutColumns();
}

TTextOrientationGx TColumnTitleGx::Orientation() const
{
    return Assigned(cvTitleOrientation) ? m_orientation : Defaults().Orientation;
}

void TColumnTitleGx::SetOrientation(TTextOrientationGx value)
{
    if (Assigned(cvTitleOrientation) && value == m_orientation)
        return;
    m_orientation = value;
    MarkAssigned(cvTitleOrientation);
    Changed();
}

bool TColumnTitleGx::TitleButton() const { return Assigned(cvTitleButton) ? m_titleButton : Defaults().TitleButton; }

void TColumnTitleGx::SetTitleButton(bool value)
{
    if (Assigned(cvTitleButton) && value == m_titleButton)
        return;
    m_titleButton = value;
    MarkAssigned(cvTitleButton);
    Changed();
}

bool TColumnTitleGx::ToolTips() const { return Assigned(cvTitleToolTips) ? m_toolTips : Defaults().ToolTips; }

void TColumnTitleGx::SetToolTips(bool value)
{
    // Unlike the other setters, this skips a value equal to the default while unassigned, so
    // setting tool tips to the default does not pin them. It also notifies nothing.
    if (!Assigned(cvTitleToolTips) && value == Defaults().ToolTips)
        return;
    m_toolTips = value;
    MarkAssigned(cvTitleToolTips);
}

void TColumnTitleGx::RestoreDefaults()
{
    // Read before the bits are cleared, so the columns are laid out again only if the font had
    // been assigned.
    const bool fontAssigned = Assigned(cvTitleFont);
    if (m_column)
        for (int bit = cvTitleColor; bit <= cvTitleOrientation; ++bit)
            m_column->m_assigned.Exclude(static_cast<TColumnValueGx>(bit));
    // The sort marker, sort index, hint and image index are not touched.
    m_caption.clear();
    // The resync takes effect only if the font's bit was among those just cleared.
    ResyncDefaultFont();
    Changed(fontAssigned);
}

void TColumnTitleGx::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TColumnTitleGx*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Alignment, colour, caption and font are copied only when the source assigned them. The rest
    // go through the setters with the source's effective values, so source defaults become
    // assigned values here, except tool tips equal to this title's default.
    if (other->Assigned(cvTitleAlignment))
        SetAlignment(other->Alignment());
    if (other->Assigned(cvTitleColor))
        SetColor(other->Color());
    if (other->Assigned(cvTitleCaption))
        SetCaption(other->Caption());
    if (other->Assigned(cvTitleFont))
        SetFont(other->Font());
    SetHint(other->Hint());
    SetImageIndex(other->ImageIndex());
    SetOrientation(other->Orientation());
    // The index is set before the marker. Outside a collection update it applies only by swapping
    // with a column that already holds it, and the marker then numbers itself.
    SetSortIndex(other->SortIndex());
    SetSortMarker(other->SortMarker());
    SetTitleButton(other->TitleButton());
    SetEndEllipsis(other->EndEllipsis());
    SetToolTips(other->ToolTips());
}

// Markers are collected in the grid's sort list; a column without a grid keeps the marker alone.
void TColumnTitleGx::SetSortMarker(TSortMarkerGx value)
{
    if (value == m_sortMarker)
        return;
    const TSortMarkerGx old = m_sortMarker;
    m_sortMarker = value;
    IDataGridGx* grid = Grid();
    // With no grid, or during a collection update, only the marker is stored; the sort list and
    // the indices are left untouched. A grid implies a column, so m_column is valid here.
    if (!grid || m_column->Collection()->UpdateCount() > 0)
        return;
    std::vector<TColumnGx*>& sorted = grid->SortMarkedColumns();
    TDBGridColumnsGx& columns = grid->Columns();
    // With multi-sort marking, a newly marked column is numbered after the indexed ones and
    // appended to the list. For example, with indices 1 and 2 taken, it gets 3. A switch between
    // down and up keeps its index.
    if (grid->MultiSortMarking()) {
        if (value != smNoneGx && m_sortIndex == 0) {
            int marked = 0;
            for (int i = 0; i < columns.Count(); ++i)
                marked += columns[i]->Title()->SortIndex() != 0 ? 1 : 0;
            m_sortIndex = marked + 1;
            sorted.push_back(m_column);
        } else if (value == smNoneGx && m_sortIndex != 0) {
            for (int i = 0; i < columns.Count(); ++i) {
                TColumnTitleGx* title = columns[i]->Title();
                if (title->m_sortIndex > m_sortIndex)
                    --title->m_sortIndex;
            }
            std::erase(sorted, m_column);
            m_sortIndex = 0;
        }
    } else if (value != smNoneGx) {
        for (int i = 0; i < columns.Count(); ++i)
            if (columns[i] != m_column && columns[i]->Title()->SortMarker() != smNoneGx)
                columns[i]->Title()->SetSortMarker(smNoneGx);
        m_sortIndex = 1;
        sorted.assign({m_column});
    } else if (old != smNoneGx) {
        m_sortIndex = 0;
        sorted.clear();
    }
    Changed();
}

void TColumnTitleGx::SetSortIndex(int value)
{
    // Negative values clamp to 0.
    value = std::max(value, 0);
    if (value == m_sortIndex)
        return;
    IDataGridGx* grid = Grid();
    // During a collection update the index is stored as given, without any swap.
    if (grid && m_column->Collection()->UpdateCount() > 0) {
        m_sortIndex = value;
        return;
    }
    // Outside an update, an index is ignored for a column with no grid, no marker, or the value 0.
    if (!grid || m_sortMarker == smNoneGx || value == 0)
        return;
    TDBGridColumnsGx& columns = grid->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnGx* other = columns[i];
        // The index is taken by swapping. For example, if A has 1 and B has 2, B.SetSortIndex(1)
        // gives A 2 and B 1, and swaps their list entries. If no column holds the value, nothing
        // changes.
        if (other == m_column || other->Title()->m_sortIndex != value)
            continue;
        other->Title()->m_sortIndex = m_sortIndex;
        m_sortIndex = value;
        std::vector<TColumnGx*>& sorted = grid->SortMarkedColumns();
        const auto mine = std::ranges::find(sorted, m_column);
        const auto theirs = std::ranges::find(sorted, other);
        if (mine != sorted.end() && theirs != sorted.end())
            std::iter_swap(mine, theirs);
        Changed();
        return;
    }
}

void TColumnTitleGx::ToggleSortMarker(bool multi)
{
    // A single-sort toggle first unmarks every other column.
    if (!multi)
        if (IDataGridGx* grid = Grid())
            for (int i = 0; i < grid->Columns().Count(); ++i)
                if (grid->Columns()[i] != m_column)
                    grid->Columns()[i]->Title()->SetSortMarker(smNoneGx);
    // The cycle is none, then down, then up, then none when multi, or back to down when single.
    switch (m_sortMarker) {
    case smNoneGx:
        SetSortMarker(smDownGx);
        break;
    case smDownGx:
        SetSortMarker(smUpGx);
        break;
    case smUpGx:
        SetSortMarker(multi ? smNoneGx : smDownGx);
        break;
    }
}

int TColumnTitleGx::SortMarkerWidth() const
{
    // Only an indexed column reserves marker room.
    if (m_sortIndex == 0)
        return 0;
    IDataGridGx* grid = Grid();
    int width = SortMarkerRoom;
    // The number is shown only when two or more columns are sorted.
    if (grid && grid->SortMarkedColumns().size() >= 2)
        width += grid->SortNumberWidth(m_sortIndex);
    // Room is the column width less 4. For example, with a number width of 8, the marker needs 24;
    // a column 22 wide has room 18, so the arrow is dropped and 10 remains; a column 12 wide has
    // room 8, which is still short, so 0 is returned.
    const int room = m_column ? m_column->Width() - 4 : width;
    if (room < width)
        width -= SortArrowWidth;
    return room < width ? 0 : width;
}

// A marked but unindexed column gets the arrow's room alone when it fits, else 0.
int TColumnTitleGx::PaintedMarkerWidth(TSortMarkerGx marker) const
{
    if (marker == smNoneGx)
        return 0;
    if (m_sortIndex != 0)
        return SortMarkerWidth();
    const int room = m_column ? m_column->Width() - 4 : SortMarkerRoom;
    return room < SortMarkerRoom ? 0 : SortMarkerRoom;
}

// A small triangle pointing down (smDownGx, the ascending order the filter row's "(Order by
// ascending)" and the first title click give) or up (smUpGx, descending), and, when several
// columns are sorted, the column's place in the sort order after it; a narrow marker keeps only
// the number. Both are in the title's text colour, so that they read on any face a look gives the
// title. The number keeps the caption's margin from the title's right side, and from the arrow.
void TColumnTitleGx::PaintSortMarker(TCanvas& canvas, TSortMarkerGx marker, const TRect& rect) const
{
    int left = rect.left;
    // The arrow is drawn only when the rect is at least SortMarkerRoom wide; otherwise the number
    // starts at the rect's left.
    if (rect.right - rect.left >= SortMarkerRoom) {
        const int centre = left + SortMarkerRoom / 2;
        const int middle = (rect.top + rect.bottom) / 2;
        const bool down = marker == smDownGx;
        // Filling with the font colour makes the arrow match the caption.
        canvas.Brush()->SetColor(canvas.Font()->Color());
        // Five one-pixel rows narrowing from 9 pixels to 1. Down puts the wide row at middle-2 and
        // the tip at middle+2, and up mirrors that.
        for (int step = 0; step <= ArrowHalfWidth; ++step) {
            const int y = down ? middle - 2 + step : middle + 2 - step;
            canvas.FillRect(TRect{centre - ArrowHalfWidth + step, y, centre + ArrowHalfWidth - step + 1, y + 1});
        }
        // The arrow leaves the end of its room free: the number may take the caption's margin there.
        left += SortMarkerRoom - CaptionMargin;
    }
    IDataGridGx* grid = Grid();
    const TRect numberRect{left, rect.top, rect.right - CaptionMargin, rect.bottom};
    // The number is drawn only with a grid, an index, two or more sorted columns, and a rect of
    // positive width.
    if (!grid || m_sortIndex == 0 || grid->SortMarkedColumns().size() < 2 || numberRect.left >= numberRect.right)
        return;
    const std::string number = std::to_string(m_sortIndex);
    // The number is drawn on the title's own colour.
    canvas.Brush()->SetColor(Color());
    // The text is right-aligned by passing, as its left offset, the rect width less the text
    // width, with left justification.
    DrawCellText(canvas, numberRect, false, numberRect.right - numberRect.left - canvas.TextWidth(number), 0, number,
                 taLeftJustify, tlCenter, false, false, 0, 0, false);
}

bool TColumnTitleGx::IsAlignmentStored() const
{
    // An assigned value equal to the default is not written, so after loading it is unassigned and
    // follows the grid again.
    return Assigned(cvTitleAlignment) && m_alignment != Defaults().Alignment;
}

bool TColumnTitleGx::IsCaptionStored() const { return Assigned(cvTitleCaption) && m_caption != DefaultCaption(); }

bool TColumnTitleGx::IsColorStored() const { return Assigned(cvTitleColor) && m_color != Defaults().Color; }

bool TColumnTitleGx::IsEndEllipsisStored() const
{
    return Assigned(cvTitleEndEllipsis) && m_endEllipsis != Defaults().EndEllipsis;
}

// The font is stored whenever assigned, even when it looks like the default.
bool TColumnTitleGx::IsFontStored() const { return Assigned(cvTitleFont); }

bool TColumnTitleGx::IsOrientationStored() const
{
    return Assigned(cvTitleOrientation) && m_orientation != Defaults().Orientation;
}

bool TColumnTitleGx::IsTitleButtonStored() const
{
    return Assigned(cvTitleButton) && m_titleButton != Defaults().TitleButton;
}

bool TColumnTitleGx::IsToolTipsStored() const { return Assigned(cvTitleToolTips) && m_toolTips != Defaults().ToolTips; }
