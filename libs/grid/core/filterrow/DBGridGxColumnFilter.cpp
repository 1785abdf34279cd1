/*
 * Holds one grid column's filter-row condition and the switches of the grid's filter row. A column
 * filter parses the typed text into a FilterExpressionRec and recodes shown pick texts to keys.
 * When a key field is known, it also looks the text up in the list data set, so the applied
 * expression carries key values. ExpressionAsString rebuilds a normalised text from the
 * expression, and each change repaints the owning grid.
 */
#include "libs/grid/core/filterrow/DBGridGxColumnFilter.h"

#include "libs/grid/core/DBGridGxDataLink.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"

namespace {

void DescribeColumnFilter(TClassBuilder& c)
{
    using C = TSTColumnFilterGx;
    c.String("DataField", &C::DataField, &C::SetDataField);
    c.Integer("DropDownListRows", &C::DropDownListRows, &C::SetDropDownListRows).Default(0);
    c.Integer("DropDownListWidth", &C::DropDownListWidth, &C::SetDropDownListWidth).Default(0);
    c.String("KeyField", &C::KeyField, &C::SetKeyField);
    c.String("ListField", &C::ListField, &C::SetListField);
    c.Object("ListSource", &C::ListSource, &C::SetListSource);
    c.Boolean("Visible", &C::Visible, &C::SetVisible).Default(true);
}

void DescribeGridFilter(TClassBuilder& c)
{
    using C = TSTDBGridGxFilter;
    c.Boolean("Local", &C::Local, &C::SetLocal).Default(false);
    c.Boolean("Visible", &C::Visible, &C::SetVisible).Default(false);
}

// A value as the normalised text shows it: numbers plain, dates in the short date format,
// anything else in single quotes with inner quotes doubled.
[[nodiscard]] std::string ValueText(const Variant& value)
{
    // Any other variant type, integers included, is quoted: the text O'Neil becomes 'O''Neil'.
    switch (VarType(value)) {
    case varDouble:
        return FloatToStr(value.ToDouble());
    case varDate:
        return DateToStr(value.ToDateTime());
    default: {
        std::string quoted = "'";
        for (const char c : VarToStr(value))
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }
    }
}

[[nodiscard]] std::string ConditionText(std::uint8_t op, const Variant& value)
{
    // Null tests ignore the value. In and not-in join each element's text with commas inside
    // parentheses, and a value that is not an array gives a one-item list.
    if (op == foNullGx)
        return "=Null";
    if (op == foNotNullGx)
        return "<>Null";
    const std::string shown(FilterOperatorText(op));
    if (op != foInGx && op != foNotInGx)
        return shown + " " + ValueText(value);
    std::string list;
    if (VarIsArray(value)) {
        for (int i = value.LowBound(); i <= value.HighBound(); ++i)
            list += (list.empty() ? "" : ",") + ValueText(value.Element(i));
    } else {
        list = ValueText(value);
    }
    return shown + " (" + list + ")";
}

[[nodiscard]] bool HasLists(const TColumnGx& column)
{
    // Both lists must hold items; if either is empty, the column's texts are used as they are.
    return column.KeyList()->Count() > 0 && column.PickList()->Count() > 0;
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TSTColumnFilterGx, TPersistent, nullptr, DescribeColumnFilter)
CLASSLIB_IMPLEMENT_CLASS(TSTDBGridGxFilter, TPersistent, nullptr, DescribeGridFilter)

std::uint8_t FilterValueTypeOfField(const TField* field)
{
    // A missing field, and any type not listed, fall back to fvtOtherGx, which ValueTypeOfColumn
    // treats as string.
    if (!field)
        return fvtOtherGx;
    switch (field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
        return fvtStringGx;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
        return fvtNumberGx;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return fvtDateTimeGx;
    case ftBoolean:
        return fvtBooleanGx;
    default:
        return fvtOtherGx;
    }
}

// ---- Column filter

TSTColumnFilterGx::TSTColumnFilterGx(TColumnGx* column)
    : m_column(column), m_listLink(std::make_unique<TFieldDataLink>())
{
}

TSTColumnFilterGx::~TSTColumnFilterGx() = default;

void TSTColumnFilterGx::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TSTColumnFilterGx*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    m_dataField = other->m_dataField;
    m_keyField = other->m_keyField;
    m_dropDownListWidth = other->m_dropDownListWidth;
    m_dropDownListRows = other->m_dropDownListRows;
    m_listField = other->m_listField;
    SetListSource(other->ListSource());
    SetVisible(other->m_visible);
}

TPersistent* TSTColumnFilterGx::GetOwner() const { return m_column; }

void TSTColumnFilterGx::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    // Showing or hiding a filter changes the column layout, so the grid lays out its columns again
    // rather than only repainting.
    if (IDataGridGx* grid = m_column ? m_column->OwnerGrid() : nullptr)
        grid->RelayoutColumns();
}

void TSTColumnFilterGx::SetExpressionStr(const std::string& text)
{
    // ParseExpression overwrites m_expression as it works. If it throws, the saved copy is put
    // back, so a bad text leaves the previous condition and its text as they were, and the
    // exception goes on to the caller.
    FilterExpressionRec previous = m_expression;
    try {
        (void)ParseExpression(text);
    } catch (...) {
        m_expression = std::move(previous);
        throw;
    }
    // Must follow the parse: TranslateToKeys reads the parsed operator so that it leaves null
    // tests alone.
    TranslateToKeys(text);
    m_expressionStr = text;
    Repaint();
}

void TSTColumnFilterGx::TranslateToKeys(const std::string& text)
{
    const std::string keyField = KeyFieldName();
    // Without a key field, or for a null test, the parsed expression stays as it is and
    // m_keyValues keeps its earlier value.
    if (keyField.empty() || m_expression.Operator1 == foNullGx || m_expression.Operator1 == foNotNullGx)
        return;
    m_keyValues = Null();
    // The lookup needs an open list data set and a non-empty text; otherwise the key values stay
    // null.
    if (TDataSet* list = LookupDataSet(); list && list->Active() && !text.empty())
        m_keyValues = list->Lookup(ListFieldName(), Variant(text), keyField);
    ResetFilterExpression(m_expression);
    m_expression.ValueType = fvtStringGx;
    // The reset leaves a string condition. No key found gives a null test for a non-empty text and
    // no condition for an empty one. A found key gives In, and Operand1 supplies the keys from
    // m_keyValues.
    if (VarIsNull(m_keyValues)) {
        m_expression.Operator1 = text.empty() ? foNoneGx : foNullGx;
    } else {
        m_expression.Operator1 = foInGx;
        m_expression.Operand1 = Variant(text);
    }
}

// Sets an equality from one value without parsing any operator: number and date columns convert
// the text, and every other column compares as string.
void TSTColumnFilterGx::SetExpressionValue(const std::string& value)
{
    FilterExpressionRec expression;
    expression.ValueType = ValueTypeOfColumn();
    expression.Operator1 = foEqualGx;
    expression.Operand1 = Variant(value);
    if (expression.ValueType == fvtNumberGx)
        expression.Operand1 = Variant(StrToFloat(value));
    else if (expression.ValueType == fvtDateTimeGx)
        expression.Operand1 = Variant::FromDateTime(StrToDateTime(value));
    else
        expression.ValueType = fvtStringGx;
    RecodePickToKey(expression.Operand1);
    m_expression = std::move(expression);
    // With a known key field this may turn the equality into In or a null test.
    TranslateToKeys(value);
    m_expressionStr = value;
    Repaint();
}

void TSTColumnFilterGx::Clear()
{
    // Dropping the keys as well keeps Operand1 from answering keys found for an earlier text.
    m_keyValues = Null();
    m_expression.ValueType = ValueTypeOfColumn();
    ResetFilterExpression(m_expression);
    m_expressionStr.clear();
    Repaint();
}

std::string TSTColumnFilterGx::ParseExpression(const std::string& text)
{
    m_expression.ValueType = ValueTypeOfColumn();
    (void)ParseFilterExpression(text, m_expression);
    // Only operators from foEqualGx through foNotInGx carry values to recode. The parser's own
    // answer is dropped, and the text is rebuilt from the expression.
    if (m_expression.Operator1 >= foEqualGx && m_expression.Operator1 <= foNotInGx)
        RecodePickToKey(m_expression.Operand1);
    if (m_expression.Operator2 >= foEqualGx && m_expression.Operator2 <= foNotInGx)
        RecodePickToKey(m_expression.Operand2);
    return ExpressionAsString();
}

std::string TSTColumnFilterGx::ExpressionAsString() const
{
    if (m_expression.ValueType == fvtOtherGx || m_expression.Operator1 == foNoneGx)
        return {};
    // A list source's condition reads as its values.
    if (ListSource() && m_expression.Operator1 != foNullGx && m_expression.Operator1 != foNotNullGx) {
        const Variant& operand = m_expression.Operand1;
        // With a list source only the values show: a single value as its plain text, and an array
        // as a comma list in ValueText form, so strings appear quoted there.
        if (!VarIsArray(operand))
            return VarToStr(operand);
        std::string list;
        for (int i = operand.LowBound(); i <= operand.HighBound(); ++i)
            list += (list.empty() ? "" : ",") + ValueText(operand.Element(i));
        return list;
    }
    std::string text = ConditionText(m_expression.Operator1, m_expression.Operand1);
    // A second condition is appended after the relation's operator text, separated by spaces.
    if (m_expression.Relation != foNoneGx)
        text += " " + std::string(FilterOperatorText(m_expression.Relation)) + " " +
                ConditionText(m_expression.Operator2, m_expression.Operand2);
    return text;
}

std::string TSTColumnFilterGx::FilterFieldName() const
{
    // An explicit data field wins, and with no column the empty name stands. Otherwise a lookup
    // field filters on its KeyFields, and a plain column on its own field name.
    if (!m_dataField.empty() || !m_column)
        return m_dataField;
    if (const TField* lookup = LookupField())
        return lookup->KeyFields();
    return m_column->FieldName();
}

TDataSource* TSTColumnFilterGx::ListSource() const { return m_listLink->DataSource(); }

void TSTColumnFilterGx::SetListSource(TDataSource* source) { m_listLink->SetDataSource(source); }

// The column's field when it is a lookup field of an active grid.
TField* TSTColumnFilterGx::LookupField() const
{
    // A missing column or grid, or an inactive data link, gives null, so the lookup-based
    // fallbacks work only while the grid's data is open.
    if (!m_column || !m_column->OwnerGrid() || !m_column->OwnerGrid()->DataLink().Active())
        return nullptr;
    TField* field = m_column->Field();
    return field && field->Lookup() ? field : nullptr;
}

TDataSet* TSTColumnFilterGx::LookupDataSet() const
{
    // A list source's data set wins over the lookup field's.
    if (TDataSet* list = m_listLink->DataSet())
        return list;
    const TField* lookup = LookupField();
    return lookup ? lookup->LookupDataSet() : nullptr;
}

std::string TSTColumnFilterGx::KeyFieldName() const
{
    if (!m_keyField.empty())
        return m_keyField;
    const TField* lookup = LookupField();
    return lookup ? lookup->LookupKeyFields() : std::string();
}

std::string TSTColumnFilterGx::ListFieldName() const
{
    if (!m_listField.empty())
        return m_listField;
    if (const TField* lookup = LookupField())
        return lookup->LookupResultField();
    return m_column ? m_column->FieldName() : std::string();
}

Variant TSTColumnFilterGx::Operand1() const { return KeyFieldName().empty() ? m_expression.Operand1 : m_keyValues; }

FilterExpressionRec TSTColumnFilterGx::AppliedExpression() const
{
    FilterExpressionRec applied = m_expression;
    // Null tests keep their operand. Every other condition takes Operand1, so a column with a key
    // field filters by the looked-up keys rather than by the typed text.
    if (applied.Operator1 != foNullGx && applied.Operator1 != foNotNullGx)
        applied.Operand1 = Operand1();
    return applied;
}

// Pick and key lists make every condition one on strings (the keys); otherwise the field says.
std::uint8_t TSTColumnFilterGx::ValueTypeOfColumn() const
{
    if (!m_column)
        return fvtStringGx;
    if (HasLists(*m_column))
        return fvtStringGx;
    const std::uint8_t type = FilterValueTypeOfField(m_column->Field());
    return type == fvtOtherGx ? std::uint8_t{fvtStringGx} : type;
}

// Each shown pick text becomes the key at its index; a text whose index the key list does not
// reach stays as it is.
void TSTColumnFilterGx::RecodePickToKey(Variant& operand) const
{
    // Picks Red and Green with keys R and G turn Green into G. A text missing from the picks also
    // stays as it is.
    if (!m_column || !HasLists(*m_column) || VarIsNull(operand))
        return;
    const TStrings& picks = *m_column->PickList();
    const TStrings& keys = *m_column->KeyList();
    const auto recode = [&](const Variant& value) {
        const int index = picks.IndexOf(VarToStr(value));
        return index >= 0 && index < keys.Count() ? Variant(keys.Strings(index)) : value;
    };
    if (!VarIsArray(operand)) {
        operand = recode(operand);
        return;
    }
    // An array is recoded element by element in place, keeping its bounds.
    for (int i = operand.LowBound(); i <= operand.HighBound(); ++i)
        operand.SetElement(i, recode(operand.Element(i)));
}

void TSTColumnFilterGx::Repaint()
{
    if (IDataGridGx* grid = m_column ? m_column->OwnerGrid() : nullptr)
        grid->InvalidateGrid();
}

// ---- Grid filter

void TSTDBGridGxFilter::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TSTDBGridGxFilter*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    m_local = other->m_local;
    // SetVisible fires the changed event only on a real change, while Local is copied without
    // notice.
    SetVisible(other->m_visible);
}

void TSTDBGridGxFilter::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    m_changed(this);
}

// ---- The column's side

TSTColumnFilterGx* TColumnGx::STFilter() const
{
    // Created on first call and owned by the column; the const_cast lets a const column pass
    // itself as the owner.
    if (!m_stFilter)
        m_stFilter = std::make_unique<TSTColumnFilterGx>(const_cast<TColumnGx*>(this));
    return m_stFilter.get();
}
