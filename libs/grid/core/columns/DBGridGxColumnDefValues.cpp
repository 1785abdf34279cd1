/*
 * Publishes the three default-value classes to form data through the class builder, and implements
 * their copying, their getters and their setters, which notify the owning grid. Title defaults
 * keep alignment and colour as optionals, so that until they are assigned they follow the grid.
 * Changes that can move text call the grid's LayoutChanged, and the others only Invalidate it.
 * Column defaults pack their boolean flags into one bit mask indexed by TColumnDefaultFlagGx,
 * except the footers' tool tips, which live on the Footer object. Every notification is skipped
 * when the object has no grid.
 */
#include "libs/grid/core/columns/DBGridGxColumnDefValues.h"

#include "libs/grid/core/DBGridGx.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"

namespace {

void DescribeTitleDefValues(TClassBuilder& c)
{
    using C = TColumnTitleDefValuesGx;
    // Only an assigned alignment or colour is written, so an unassigned one keeps following the
    // grid after loading.
    c.Enum("Alignment", ControlAlignmentTypeInfo(), &C::Alignment, &C::SetAlignment).StoredWhen(&C::IsAlignmentStored);
    c.Ordinal("Color", ColorTypeInfo(), &C::Color, &C::SetColor).StoredWhen(&C::IsColorStored);
    c.Boolean("EndEllipsis", &C::EndEllipsis, &C::SetEndEllipsis).Default(false);
    c.Enum("Orientation", TextOrientationGxTypeInfo(), &C::Orientation, &C::SetOrientation).Default(tohHorizontal);
    c.Boolean("TitleButton", &C::TitleButton, &C::SetTitleButton).Default(false);
    c.Boolean("ToolTips", &C::ToolTips, &C::SetToolTips).Default(false);
}

void DescribeFooterDefValues(TClassBuilder& c)
{
    using C = TColumnFooterDefValuesGx;
    c.Boolean("ToolTips", &C::ToolTips, &C::SetToolTips).Default(false);
}

// Publishes one flag as a boolean property of its own. The template argument fixes the flag at
// compile time, because the builder takes plain member-function pointers.
template <TColumnDefaultFlagGx F>
void DescribeFlag(TClassBuilder& c, const char* name)
{
    c.Boolean(name, &TColumnDefValuesGx::FlagValue<F>, &TColumnDefValuesGx::SetFlagValue<F>).Default(false);
}

void DescribeDefValues(TClassBuilder& c)
{
    using C = TColumnDefValuesGx;
    DescribeFlag<cdfAlwaysShowEditButton>(c, "AlwaysShowEditButton");
    DescribeFlag<cdfAutoDropDown>(c, "AutoDropDown");
    DescribeFlag<cdfDblClickNextVal>(c, "DblClickNextVal");
    DescribeFlag<cdfDropDownShowTitles>(c, "DropDownShowTitles");
    DescribeFlag<cdfDropDownSizing>(c, "DropDownSizing");
    DescribeFlag<cdfEndEllipsis>(c, "EndEllipsis");
    DescribeFlag<cdfHighlightRequired>(c, "HighlightRequired");
    c.Enum("Layout", TextLayoutTypeInfo(), &C::Layout, &C::SetLayout).Default(tlTop);
    // Footer and Title are owned objects. Their setters Assign into the existing object rather
    // than replace it, so the title object stays bound to the grid.
    c.Object("Footer", &C::Footer, &C::SetFooter);
    c.Object("Title", &C::Title, &C::SetTitle);
    DescribeFlag<cdfToolTips>(c, "ToolTips");
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TColumnTitleDefValuesGx, TPersistent, nullptr, DescribeTitleDefValues)
CLASSLIB_IMPLEMENT_CLASS(TColumnFooterDefValuesGx, TPersistent, nullptr, DescribeFooterDefValues)
CLASSLIB_IMPLEMENT_CLASS(TColumnDefValuesGx, TPersistent, nullptr, DescribeDefValues)

// ---- Footer defaults ------------------------------------------------------------------------------------------------

void TColumnFooterDefValuesGx::Assign(const TPersistent* source)
{
    // A source of any other type goes to TPersistent::Assign.
    if (const auto* other = dynamic_cast<const TColumnFooterDefValuesGx*>(source))
        m_toolTips = other->m_toolTips;
    else
        TPersistent::Assign(source);
}

// ---- Title defaults -------------------------------------------------------------------------------------------------

// The source's assigned alignment and colour are copied (a fresh target would otherwise never
// receive them).
void TColumnTitleDefValuesGx::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TColumnTitleDefValuesGx*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // An unassigned source value leaves the target's own value as it was: a target with its own
    // assigned alignment keeps it when the source has none.
    if (other->m_alignment)
        m_alignment = other->m_alignment;
    if (other->m_color)
        m_color = other->m_color;
    m_endEllipsis = other->m_endEllipsis;
    m_titleButton = other->m_titleButton;
    m_toolTips = other->m_toolTips;
    m_orientation = other->m_orientation;
    // This notifies with a layout change on every copy, even when nothing differed.
    Changed(true);
}

TAlignment TColumnTitleDefValuesGx::Alignment() const
{
    if (m_alignment)
        return *m_alignment;
    // For example, a grid using multi-line titles gives taCenter, while no grid, or a grid without
    // them, gives taLeftJustify.
    return m_grid && m_grid->UseMultiTitle() ? taCenter : taLeftJustify;
}

TColor TColumnTitleDefValuesGx::Color() const
{
    if (m_color)
        return *m_color;
    // With no grid bound, clBtnFace is used.
    return m_grid ? m_grid->FixedColor() : clBtnFace;
}

void TColumnTitleDefValuesGx::SetAlignment(TAlignment value)
{
    // An empty optional never equals a value, so the first set always stores and notifies, even
    // when the value equals the current default.
    if (m_alignment == value)
        return;
    m_alignment = value;
    // Alignment can move text and lays the grid out again, while colour only repaints it.
    Changed(true);
}

void TColumnTitleDefValuesGx::SetColor(TColor value)
{
    if (m_color == value)
        return;
    m_color = value;
    Changed(false);
}

void TColumnTitleDefValuesGx::SetEndEllipsis(bool value)
{
    if (value == m_endEllipsis)
        return;
    m_endEllipsis = value;
    Changed(false);
}

void TColumnTitleDefValuesGx::SetOrientation(TTextOrientationGx value)
{
    if (value == m_orientation)
        return;
    m_orientation = value;
    // Orientation changes the title's text direction, so the grid is laid out again.
    Changed(true);
}

void TColumnTitleDefValuesGx::SetTitleButton(bool value)
{
    if (value == m_titleButton)
        return;
    m_titleButton = value;
    Changed(false);
}

void TColumnTitleDefValuesGx::Changed(bool layout)
{
    // Without a grid the setters still store their value and simply notify no one.
    if (!m_grid)
        return;
    if (layout)
        m_grid->LayoutChanged();
    else
        m_grid->Invalidate();
}

// ---- Column defaults ------------------------------------------------------------------------------------------------

TColumnDefValuesGx::TColumnDefValuesGx(TCustomDBGridGx* grid)
    : m_grid(grid), m_title(std::make_unique<TColumnTitleDefValuesGx>(grid))
{
}

TColumnDefValuesGx::~TColumnDefValuesGx() = default;

void TColumnDefValuesGx::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TColumnDefValuesGx*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // The title defaults copy through their own Assign. The footer defaults and the layout are not
    // copied.
    m_title->Assign(other->m_title.get());
    // The HighlightRequired bit stays the target's own, and every other bit comes from the source.
    // For example, if the target has only that bit set and the source has no bits, the result is
    // that bit alone.
    const unsigned kept = 1U << cdfHighlightRequired;
    m_flags = (m_flags & kept) | (other->m_flags & ~kept);
    if (m_grid)
        m_grid->Invalidate();
}

// The footers' default is the Footer object's; the rest are flags of this object.
bool TColumnDefValuesGx::Flag(TColumnDefaultFlagGx flag) const
{
    // The footers' tool-tip default is read from the Footer object, not from the mask.
    if (flag == cdfFooterToolTips)
        return m_footer->ToolTips();
    // The flag's enumerator value is its bit position in m_flags.
    return (m_flags & (1U << flag)) != 0;
}

void TColumnDefValuesGx::SetFlag(TColumnDefaultFlagGx flag, bool value)
{
    // Setting a flag to its current value returns early, so it does not repaint.
    if (Flag(flag) == value)
        return;
    m_flags = value ? m_flags | (1U << flag) : m_flags & ~(1U << flag);
    if (m_grid)
        m_grid->Invalidate();
}

void TColumnDefValuesGx::SetLayout(TTextLayout value)
{
    if (value == m_layout)
        return;
    // Layout only moves text within its cell, so a repaint is enough.
    m_layout = value;
    if (m_grid)
        m_grid->Invalidate();
}
