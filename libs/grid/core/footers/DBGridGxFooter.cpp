/*
 * Implements column footers and the grid's sum list. A column has one footer made on first use, or
 * a collection of them for several footer rows, and UsedFooter picks the one serving a row. Footer
 * settings left unset fall back to the field, the column or the owner grid. Every change reaches
 * the grid through FootersChanged, with true when the sums must be rebuilt. TDBGridGxSumList keeps
 * one TDBSum per distinct operation and field among the sum, average and count footers, and
 * SumText formats a sum's scaled amount the way its field shows numbers.
 */
#include "libs/grid/core/footers/DBGridGxFooter.h"

#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/LocaleSettings.h"

#include <cmath>

namespace {

// These are the footer's streamed properties; Alignment and Color are not among them, and the font
// is stored only when IsFontStored allows.
void DescribeFooter(TClassBuilder& c)
{
    using C = TColumnFooterGx;
    c.Boolean("EndEllipsis", &C::EndEllipsis, &C::SetEndEllipsis).Default(false);
    c.String("DisplayFormat", &C::DisplayFormat, &C::SetDisplayFormat);
    c.String("FieldName", &C::FieldName, &C::SetFieldName);
    c.Object("Font", &C::Font, &C::SetFont).StoredWhen(&C::IsFontStored);
    c.Boolean("ToolTips", &C::ToolTips, &C::SetToolTips).StoredWhen(&C::IsToolTipsStored);
    c.String("Value", &C::Value, &C::SetValue);
    c.Enum("ValueType", FooterValueTypeTypeInfo(), &C::ValueType, &C::SetValueType).Default(fvtNon);
    c.Boolean("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false);
}

// The grid makes its sum list inactive; form data switches it on for the footers' sums.
void DescribeSumList(TClassBuilder& c)
{
    using C = TDBGridGxSumList;
    c.Boolean("Active", &C::Active, &C::SetActive).Default(false);
    c.Boolean("ExternalRecalc", &C::ExternalRecalc, &C::SetExternalRecalc).Default(false);
    c.Event("OnAfterRecalcAll", &C::OnAfterRecalcAll, &C::SetOnAfterRecalcAll);
    c.Event("OnRecalcAll", &C::OnRecalcAll, &C::SetOnRecalcAll);
    c.Event("SumListChanged", &C::SumListChanged, &C::SetSumListChanged);
    c.Boolean("VirtualRecords", &C::VirtualRecords, &C::SetVirtualRecords).Default(false);
}

// A footer made inside a column's footer collection finds its column through it; one made in any
// other collection has none.
[[nodiscard]] TColumnGx* ColumnOf(TCollection* collection)
{
    const auto* footers = dynamic_cast<TColumnFootersGx*>(collection);
    return footers ? footers->Column() : nullptr;
}

[[nodiscard]] bool IsIntegerFieldType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc || type == ftLargeint;
}

// The first non-empty format of the footer's and the field's.
[[nodiscard]] std::string FirstFormat(const std::string& footerFormat, const TField& field)
{
    if (!footerFormat.empty())
        return footerFormat;
    const auto* numeric = dynamic_cast<const TNumericField*>(&field);
    return numeric ? numeric->DisplayFormat() : std::string{};
}

// A sum's amount (value x 10,000) as the field shows numbers of its type.
[[nodiscard]] std::string AmountText(std::int64_t amount, const TField& field, const std::string& footerFormat)
{
    // The amount is scaled by 10,000, so 123450 is 12.345.
    const double value = static_cast<double>(amount) / 10000.0;
    const std::string format = FirstFormat(footerFormat, field);
    const TFieldType type = field.DataType();
    if (IsIntegerFieldType(type)) {
        if (!format.empty())
            return FormatFloat(format, value);
        // An average of whole numbers may have a fraction: it is rounded, half away from zero.
        return std::to_string(std::llround(value));
    }
    if (type == ftFloat || type == ftCurrency) {
        if (!format.empty())
            return FormatFloat(format, value);
        const auto& floatField = static_cast<const TFloatField&>(field);
        // A float field marked as currency uses the currency format with the locale's decimals;
        // otherwise it shows its own precision in general format.
        if (floatField.Currency())
            return FloatToStrF(value, ffCurrency, 15, CurrencyDecimals);
        return FloatToStrF(value, ffGeneral, floatField.Precision(), 0);
    }
    if (type == ftBCD || type == ftFMTBcd) {
        // The same scaled amount is read as an exact Currency. A footer format formats the double,
        // while the field's own format or the plain output formats the Currency.
        const Currency money = Currency::FromScaled(amount);
        if (!footerFormat.empty())
            return FormatFloat(footerFormat, value);
        if (!format.empty())
            return FormatCurr(format, money);
        const auto* bcd = dynamic_cast<const TBCDField*>(&field);
        if (bcd && bcd->Currency())
            return CurrToStrF(money, ffCurrency, CurrencyDecimals);
        return CurrToStrF(money, ffGeneral, 0);
    }
    // Any other field type shows "0".
    return "0";
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TColumnFooterGx, TCollectionItem, CollectionItemCreator<TColumnFooterGx>, DescribeFooter)
CLASSLIB_IMPLEMENT_CLASS(TColumnFootersGx, TCollection, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TDBGridGxSumList, TDBSumListProducer, nullptr, DescribeSumList)

const TTypeInfo& FooterValueTypeTypeInfo()
{
    // Names follow the enumeration's order; the info is built once, on first use.
    static const TTypeInfo info = EnumerationTypeInfo(
        "TFooterValueType", {"fvtNon", "fvtSum", "fvtAvg", "fvtCount", "fvtFieldValue", "fvtStaticText"});
    return info;
}

std::optional<TGroupOperation> FooterGroupOperation(TFooterValueType type)
{
    // Only sum, average and count need a group operation. Field-value, static-text and empty
    // footers take no place in the sum list.
    switch (type) {
    case fvtSum:
        return goSum;
    case fvtAvg:
        return goAvg;
    case fvtCount:
        return goCount;
    default:
        return std::nullopt;
    }
}

// ---- A footer ---------------------------------------------------------------------------------------------------------

TColumnFooterGx::TColumnFooterGx(TCollection* collection)
    : TCollectionItem(collection), m_column(ColumnOf(collection)), m_font(std::make_unique<TFont>())
{
    // The font's change event is what marks the font assigned: FontChanged sets the flag.
    m_font->SetOnChange(TNotifyEvent(this, &TColumnFooterGx::FontChanged));
}

TColumnFooterGx::TColumnFooterGx(TColumnGx* column)
    : TCollectionItem(nullptr), m_column(column), m_font(std::make_unique<TFont>())
{
    m_font->SetOnChange(TNotifyEvent(this, &TColumnFooterGx::FontChanged));
}

TColumnFooterGx::~TColumnFooterGx() { m_font->SetOnChange({}); }

void TColumnFooterGx::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TColumnFooterGx*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    // The optional overrides are copied as they are, unset ones staying unset, so defaults keep
    // following the source's fallbacks.
    m_alignment = other->m_alignment;
    m_color = other->m_color;
    m_endEllipsis = other->m_endEllipsis;
    m_displayFormat = other->m_displayFormat;
    m_toolTips = other->m_toolTips;
    m_value = other->m_value;
    m_wordWrap = other->m_wordWrap;
    m_fieldName = other->m_fieldName;
    m_valueType = other->m_valueType;
    // The font is copied only when the source's was assigned; otherwise this footer keeps
    // following its own fallback.
    if (other->m_fontAssigned)
        SetFont(other->m_font.get());
    // True because the field name or value type may have changed the sums.
    Changed(true);
}

void TColumnFooterGx::RestoreDefaults()
{
    // Only the overrides and the font flag are cleared; format, value, field name and value type
    // stay. Changed(false) since no sum depends on them.
    m_alignment.reset();
    m_color.reset();
    m_toolTips.reset();
    m_fontAssigned = false;
    Changed(false);
}

TAlignment TColumnFooterGx::Alignment() const
{
    if (m_alignment)
        return *m_alignment;
    const TField* field = m_column ? m_column->Field() : nullptr;
    // Without an override the footer follows its field's alignment, and left without a field.
    return field ? field->Alignment() : taLeftJustify;
}

void TColumnFooterGx::SetAlignment(TAlignment value)
{
    // An unset override never equals a value, so the first set always stores and notifies.
    if (m_alignment == value)
        return;
    m_alignment = value;
    Changed(false);
}

TColor TColumnFooterGx::Color() const
{
    if (m_color)
        return *m_color;
    const IDataGridGx* grid = m_column ? m_column->OwnerGrid() : nullptr;
    return grid ? grid->FooterColor() : clWindow;
}

void TColumnFooterGx::SetColor(TColor value)
{
    if (m_color == value)
        return;
    m_color = value;
    Changed(false);
}

// The unassigned font is kept a copy of the default, without counting that as assigning it.
TFont* TColumnFooterGx::Font() const
{
    if (m_fontAssigned)
        return m_font.get();
    const IDataGridGx* grid = m_column ? m_column->OwnerGrid() : nullptr;
    // The grid's footer font comes first, then the column's font. With neither, the font stays as
    // it is.
    const TFont* fallback = grid && grid->GridFooterFont() ? grid->GridFooterFont()
                            : m_column                     ? m_column->Font()
                                                           : nullptr;
    // Copying only when the look differs keeps repeated reads from copying. The handler is
    // detached during the copy so that FontChanged does not count it as assigning.
    if (fallback && !grid_core::detail::SameFontLook(*fallback, *m_font)) {
        const TNotifyEvent handler = m_font->OnChange();
        m_font->SetOnChange({});
        m_font->Assign(fallback);
        m_font->SetOnChange(handler);
    }
    return m_font.get();
}

void TColumnFooterGx::SetFont(TFont* value) { m_font->Assign(value); }

void TColumnFooterGx::FontChanged(TObject*)
{
    m_fontAssigned = true;
    Changed(false);
}

void TColumnFooterGx::SetDisplayFormat(const std::string& value)
{
    if (value == m_displayFormat)
        return;
    m_displayFormat = value;
    Changed(false);
}

void TColumnFooterGx::SetEndEllipsis(bool value)
{
    m_endEllipsis = value;
    Changed(false);
}

void TColumnFooterGx::SetFieldName(const std::string& value)
{
    if (value == m_fieldName)
        return;
    m_fieldName = value;
    Changed(true);
}

bool TColumnFooterGx::ToolTips() const
{
    if (m_toolTips)
        return *m_toolTips;
    const IDataGridGx* grid = m_column ? m_column->OwnerGrid() : nullptr;
    // Without an override, the grid's default flag for footer tool tips decides, and false without
    // a grid.
    return grid && grid->ColumnDefaultFlag(cdfFooterToolTips);
}

// Unlike the other setters this one tells the grid nothing.
void TColumnFooterGx::SetToolTips(bool value) { m_toolTips = value; }

void TColumnFooterGx::SetValue(const std::string& value)
{
    // Value, EndEllipsis and WordWrap notify even when the value is unchanged.
    m_value = value;
    Changed(false);
}

void TColumnFooterGx::SetValueType(TFooterValueType value)
{
    if (value == m_valueType)
        return;
    m_valueType = value;
    Changed(true);
}

void TColumnFooterGx::SetWordWrap(bool value)
{
    m_wordWrap = value;
    Changed(false);
}

std::string TColumnFooterGx::SummedFieldName() const
{
    // An explicit field name wins; otherwise the column's field is summed. A footer with no column
    // and no name gives an empty name.
    if (!m_fieldName.empty() || !m_column)
        return m_fieldName;
    return m_column->FieldName();
}

void TColumnFooterGx::Changed(bool sums)
{
    // Without a column or owner grid a change goes nowhere, which is the case while a footer
    // stands alone.
    if (IDataGridGx* grid = m_column ? m_column->OwnerGrid() : nullptr)
        grid->FootersChanged(sums);
}

// ---- A column's footers -------------------------------------------------------------------------------------------------

TColumnFootersGx::TColumnFootersGx(TColumnGx* column) : TCollection(TColumnFooterGx::StaticClass()), m_column(column) {}

// The owner is the column, which places the collection under it for the class system.
TPersistent* TColumnFootersGx::GetOwner() const { return m_column; }

void TColumnFootersGx::Update(TCollectionItem* /*item*/)
{
    // Any change to any footer of the collection counts as a change to the sums.
    if (IDataGridGx* grid = m_column ? m_column->OwnerGrid() : nullptr)
        grid->FootersChanged(true);
}

// ---- The column's side --------------------------------------------------------------------------------------------------

TColumnFooterGx* TColumnGx::Footer() const
{
    // Made on first use even through a const reference, so reading a column's footer never yields
    // null.
    if (!m_footer)
        m_footer = std::make_unique<TColumnFooterGx>(const_cast<TColumnGx*>(this));
    return m_footer.get();
}

// Copies the settings into the column's own footer instead of taking the given object.
void TColumnGx::SetFooter(TColumnFooterGx* value) { Footer()->Assign(value); }

TColumnFootersGx* TColumnGx::Footers() const
{
    if (!m_footers)
        m_footers = std::make_unique<TColumnFootersGx>(const_cast<TColumnGx*>(this));
    return m_footers.get();
}

TColumnFooterGx* TColumnGx::UsedFooter(int footerRow) const
{
    // With a non-empty collection its footers serve the rows by index: two footers serve rows 0
    // and 1, and row 2 gets null. Otherwise only row 0 has a footer, the single one. The null ends
    // BindFooters' row loop.
    if (m_footers && m_footers->Count() > 0)
        return footerRow >= 0 && footerRow < m_footers->Count() ? m_footers->FooterAt(footerRow) : nullptr;
    return footerRow == 0 ? Footer() : nullptr;
}

// ---- The grid's sum list ------------------------------------------------------------------------------------------------

// A sum of a field the data set lacks is left out: it shows "0" instead of failing every
// recalculation.
void TDBGridGxSumList::BindFooters(const TDBGridColumnsGx& columns, TDataSet* dataSet)
{
    TDBSumCollection& sums = *SumCollection();
    // Updates stay paired: an exception ends the update before being passed on.
    sums.BeginUpdate();
    try {
        sums.Clear();
        for (int i = 0; i < columns.Count(); ++i) {
            const TColumnGx* column = columns.ColumnAt(i);
            // Walks the footer rows until UsedFooter gives null.
            for (int row = 0; const TColumnFooterGx* footer = column->UsedFooter(row); ++row) {
                const auto operation = FooterGroupOperation(footer->ValueType());
                if (!operation)
                    continue;
                // Counts ignore the field, so every count footer shares one sum with an empty
                // name.
                const std::string name = *operation == goCount ? std::string{} : footer->SummedFieldName();
                // Footers asking for the same operation on the same field share one sum. Without a
                // data set, fields are not checked.
                if (GetSumByOpAndFName(*operation, name) || (!name.empty() && dataSet && !dataSet->FindField(name)))
                    continue;
                TDBSum* sum = sums.Add();
                sum->SetGroupOperation(*operation);
                sum->SetFieldName(name);
            }
        }
    } catch (...) {
        sums.EndUpdate();
        throw;
    }
    sums.EndUpdate();
}

void TDBGridGxSumList::FollowDataSet(const TDBGridColumnsGx& columns, TDataSet* dataSet)
{
    // The data set is detached while the sums are rebuilt and attached only once they match the
    // footers.
    SetDataSet(nullptr);
    BindFooters(columns, dataSet);
    SetDataSet(dataSet);
}

std::string TDBGridGxSumList::SumText(const TColumnFooterGx& footer, TGroupOperation operation, TDataSet* dataSet) const
{
    const std::string name = footer.SummedFieldName();
    // Without a data set, field or bound sum the footer shows "0". The sum is looked up by the
    // footer's operation and field name.
    const TField* field = dataSet && !name.empty() ? dataSet->FindField(name) : nullptr;
    const TDBSum* sum = field ? GetSumByOpAndFName(operation, name) : nullptr;
    return sum ? AmountText(sum->TotalValue(), *field, footer.DisplayFormat()) : "0";
}
