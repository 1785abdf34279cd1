/*
 * TField and its subclasses describe one column and convert between stored Variants and text,
 * while the values themselves are read from and written to the owning data set through FieldValue
 * and SetFieldValue. Writes flow SetText or SetAsString, then ParseText, then SetValue, then the
 * subclass's Coerce, then the data set, then OnChange; reads flow TextFor or AsString, then Value,
 * then GetText. Property setters call PropertyChanged, which raises a layout or data-set change on
 * an active data set so its links refresh. TFields is a list searched by index, identity or name,
 * and CreateFieldOfType maps a field type to the class that handles it.
 */
#include "platform/classlib/data/DBFields.h"

#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/SqliteDatabase.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/LocaleSettings.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cctype>

namespace {

// Each type info is built on first use and kept in a function-local static.
const TTypeInfo& FieldKindTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TFieldKind", {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate"});
    return info;
}

const TTypeInfo& AlignmentTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return info;
}

// Registers TField's published properties; DisplayLabel and DisplayWidth carry no Default marker.
void DescribeField(TClassBuilder& c)
{
    c.String("FieldName", &TField::FieldName, &TField::SetFieldName);
    c.Enum("FieldKind", FieldKindTypeInfo(), &TField::FieldKind, &TField::SetFieldKind).Default(fkData);
    c.Enum("Alignment", AlignmentTypeInfo(), &TField::Alignment, &TField::SetAlignment).Default(taLeftJustify);
    c.String("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel);
    c.Integer("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth);
    c.Integer("Size", &TField::Size, &TField::SetSize).Default(0);
    c.Boolean("Required", &TField::Required, &TField::SetRequired).Default(0);
    c.Boolean("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly).Default(0);
    c.Boolean("Visible", &TField::Visible, &TField::SetVisible).Default(1);
    c.String("EditMask", &TField::EditMask, &TField::SetEditMask);
    c.String("KeyFields", &TField::KeyFields, &TField::SetKeyFields);
    c.Object("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
    c.String("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields);
    c.String("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField);
    c.Event("OnGetText", &TField::OnGetText, &TField::SetOnGetText);
    c.Event("OnSetText", &TField::OnSetText, &TField::SetOnSetText);
    c.Event("OnChange", &TField::OnChange, &TField::SetOnChange);
}

void DescribeNumericField(TClassBuilder& c)
{
    c.String("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
    c.String("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
}

void DescribeFloatField(TClassBuilder& c)
{
    // The default of 15 matches the upper bound that SetPrecision clamps to.
    c.Integer("Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
    c.Boolean("Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(0);
}

void DescribeDateTimeField(TClassBuilder& c)
{
    c.String("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
}

void DescribeBooleanField(TClassBuilder& c)
{
    c.String("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
}

} // namespace

// TField and TNumericField have no creator; the concrete subclasses are created through
// ComponentCreator.
CLASSLIB_IMPLEMENT_CLASS(TField, TComponent, nullptr, DescribeField)
CLASSLIB_IMPLEMENT_CLASS(TStringField, TField, ComponentCreator<TStringField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TWideStringField, TStringField, ComponentCreator<TWideStringField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TMemoField, TStringField, ComponentCreator<TMemoField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TNumericField, TField, nullptr, DescribeNumericField)
CLASSLIB_IMPLEMENT_CLASS(TIntegerField, TNumericField, ComponentCreator<TIntegerField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TSmallintField, TIntegerField, ComponentCreator<TSmallintField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TWordField, TIntegerField, ComponentCreator<TWordField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TAutoIncField, TIntegerField, ComponentCreator<TAutoIncField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TLargeintField, TIntegerField, ComponentCreator<TLargeintField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TFloatField, TNumericField, ComponentCreator<TFloatField>, DescribeFloatField)
CLASSLIB_IMPLEMENT_CLASS(TCurrencyField, TFloatField, ComponentCreator<TCurrencyField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TBCDField, TNumericField, ComponentCreator<TBCDField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TBooleanField, TField, ComponentCreator<TBooleanField>, DescribeBooleanField)
CLASSLIB_IMPLEMENT_CLASS(TDateTimeField, TField, ComponentCreator<TDateTimeField>, DescribeDateTimeField)
CLASSLIB_IMPLEMENT_CLASS(TDateField, TDateTimeField, ComponentCreator<TDateField>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TTimeField, TDateTimeField, ComponentCreator<TTimeField>, nullptr)

// ---- TField ------------------------------------------------------------------------------------

TField::TField(TComponent* owner) : TField(owner, ftUnknown, 0) {}

// m_dataSet stays null here; a field joins a data set only through SetDataSet or
// SetParentComponent.
TField::TField(TComponent* owner, TFieldType dataType, int size) : TComponent(owner), m_dataType(dataType), m_size(size)
{
}

TField::~TField()
{
    // Keeps the data set's field list free of a destroyed field.
    if (m_dataSet)
        m_dataSet->RemoveField(this);
}

TComponent* TField::GetParentComponent() const { return m_dataSet; }

void TField::SetParentComponent(TComponent* parent)
{
    // Parents that are not data sets are ignored.
    if (auto* dataSet = dynamic_cast<TDataSet*>(parent))
        SetDataSet(dataSet);
}

void TField::SetDataSet(TDataSet* dataSet)
{
    // SetDataSet does not assign m_dataSet itself; it relies on RemoveField and AddField.
    if (dataSet == m_dataSet)
        return;
    // Both the new and the old data set are checked for inactivity before any field is removed or
    // added.
    if (dataSet)
        dataSet->CheckInactive();
    if (m_dataSet) {
        m_dataSet->CheckInactive();
        m_dataSet->RemoveField(this);
    }
    if (dataSet)
        dataSet->AddField(this);
}

void TField::PropertyChanged(bool layout)
{
    // layout true raises deLayoutChange, otherwise deDataSetChange; with no data set or an
    // inactive one nothing is raised.
    if (m_dataSet && m_dataSet->Active())
        m_dataSet->DataEvent(layout ? deLayoutChange : deDataSetChange, 0);
}

void TField::SetDisplayLabel(const std::string& label)
{
    // A label equal to the field name is stored as empty, so only a distinct label is kept.
    m_displayLabel = label == m_fieldName ? std::string() : label;
    PropertyChanged(true);
}

// A width of 0 or less falls back to the type's DefaultWidth.
int TField::DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : DefaultWidth(); }

void TField::SetDisplayWidth(int width)
{
    m_displayWidth = width;
    PropertyChanged(true);
}

void TField::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    PropertyChanged(false);
}

void TField::SetVisible(bool visible)
{
    m_visible = visible;
    PropertyChanged(true);
}

void TField::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    PropertyChanged(false);
}

bool TField::CanModify() const
{
    if (m_readOnly || !m_dataSet)
        return false;
    // While the data set computes calculated fields, only non-data fields are writable; otherwise
    // only data fields on a modifiable data set are.
    if (m_dataSet->State() == dsCalcFields)
        return m_fieldKind != fkData;
    return m_fieldKind == fkData && m_dataSet->CanModify();
}

// The base field accepts any character except NUL.
bool TField::IsValidChar(char c) const { return c != '\0'; }

// -1 when the field has no data set.
int TField::Index() const { return m_dataSet ? m_dataSet->Fields().IndexOf(this) : -1; }

void TField::SetIndex(int index)
{
    if (m_dataSet)
        m_dataSet->MoveField(this, index);
}

// A field without a data set reads as null.
Variant TField::Value() const { return m_dataSet ? m_dataSet->FieldValue(*this) : Variant::MakeNull(); }

void TField::SetValue(const Variant& value)
{
    if (!m_dataSet)
        DatabaseErrorFmt("Field '%s' has no dataset", m_fieldName, this);
    // A clear Variant is stored as null without going through Coerce; anything else is converted
    // by the subclass first, and OnChange fires only after the data set accepted the value.
    m_dataSet->SetFieldValue(*this, VarIsClear(value) ? Variant::MakeNull() : Coerce(value));
    m_onChange(this);
}

std::string TField::AsString() const { return GetText(Value(), false); }

void TField::SetAsString(const std::string& value)
{
    // For non-string types an empty string means null; string, wide string and memo fields store
    // the empty string. SetText, by contrast, treats empty text as null for every type.
    SetValue(value.empty() && m_dataType != ftString && m_dataType != ftWideString && m_dataType != ftMemo
                 ? Variant::MakeNull()
                 : ParseText(value));
}

int TField::AsInteger() const
{
    const Variant value = Value();
    // The typed getters map a clear value to zero, an empty Currency or false instead of
    // converting it.
    return VarIsClear(value) ? 0 : value.ToInteger();
}

std::int64_t TField::AsLargeInt() const
{
    const Variant value = Value();
    return VarIsClear(value) ? 0 : value.ToInt64();
}

double TField::AsFloat() const
{
    const Variant value = Value();
    return VarIsClear(value) ? 0.0 : value.ToDouble();
}

Currency TField::AsCurrency() const
{
    const Variant value = Value();
    return VarIsClear(value) ? Currency() : value.ToCurrency();
}

bool TField::AsBoolean() const
{
    const Variant value = Value();
    return !VarIsClear(value) && value.ToBoolean();
}

TDateTime TField::AsDateTime() const
{
    const Variant value = Value();
    return VarIsClear(value) ? 0.0 : value.ToDateTime();
}

std::string TField::TextFor(bool display) const
{
    // An assigned OnGetText replaces GetText entirely and starts from an empty string; const_cast
    // is needed because the handler takes a non-const field.
    if (m_onGetText.Assigned()) {
        std::string text;
        m_onGetText(const_cast<TField*>(this), text, display);
        return text;
    }
    return GetText(Value(), display);
}

void TField::SetText(const std::string& text)
{
    // An assigned OnSetText bypasses parsing and SetValue, so OnChange fires only if the handler
    // writes the value itself.
    if (m_onSetText.Assigned()) {
        m_onSetText(this, text);
        return;
    }
    SetValue(text.empty() ? Variant::MakeNull() : ParseText(text));
}

// The base Coerce, GetText and ParseText pass values through unchanged, use VarToStr, and store
// text as a string Variant.
Variant TField::Coerce(const Variant& value) const { return value; }

std::string TField::GetText(const Variant& value, bool) const { return VarToStr(value); }

Variant TField::ParseText(const std::string& text) const { return Variant(text); }

void TField::SetLookupDataSet(TDataSet* dataSet)
{
    // A field cannot look up values in its own data set.
    if (dataSet && dataSet == m_dataSet)
        DatabaseError(SCircularDataLink, this);
    // The free notification moves from the old lookup set to the new one, so removing either
    // clears only the matching pointer.
    if (m_lookupDataSet)
        m_lookupDataSet->RemoveFreeNotification(this);
    m_lookupDataSet = dataSet;
    if (dataSet)
        dataSet->FreeNotification(this);
}

void TField::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    // A destroyed lookup set leaves the field with no lookup source.
    if (component == m_lookupDataSet)
        m_lookupDataSet = nullptr;
    // The data set is going: the field leaves its list now, as it will not be told again.
    if (component == m_dataSet)
        m_dataSet->RemoveField(this);
}

void TField::FocusControl()
{
    // Passes this pointer as info; TDataLink::DataEvent casts it back to a TField*.
    if (m_dataSet && m_dataSet->Active())
        m_dataSet->DataEvent(deFocusControl, reinterpret_cast<std::intptr_t>(this));
}

// ---- strings -----------------------------------------------------------------------------------

Variant TStringField::Coerce(const Variant& value) const { return Variant(value.ToString()); }

// ---- numbers -----------------------------------------------------------------------------------

TNumericField::TNumericField(TComponent* owner, TFieldType dataType) : TField(owner, dataType, 0)
{
    // Numbers are right-justified by default; PropertyChanged raises nothing here because the
    // field has no data set yet.
    SetAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(const std::string& format)
{
    m_displayFormat = format;
    PropertyChanged(false);
}

bool TNumericField::IsValidChar(char c) const
{
    // Accepts digits, signs, the locale's decimal separator and an exponent letter.
    return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == DecimalSeparator || c == 'e' ||
           c == 'E';
}

TIntegerField::TIntegerField(TComponent* owner, TFieldType dataType, std::int64_t minValue, std::int64_t maxValue)
    : TNumericField(owner, dataType), m_minValue(minValue), m_maxValue(maxValue)
{
}

Variant TIntegerField::Coerce(const Variant& value) const
{
    // Out-of-range values raise an error: with m_minValue -10 and m_maxValue 10, the value 11 is
    // rejected.
    const std::int64_t number = value.ToInt64();
    if (number < m_minValue || number > m_maxValue)
        DatabaseError(Format("%d is not a valid value for field '%s'. The allowed range is %d to %d",
                             {static_cast<long long>(number), FieldName(), static_cast<long long>(m_minValue),
                              static_cast<long long>(m_maxValue)}));
    // Values that fit in 32 bits are stored as int, larger ones as long long; 3000000000 stays
    // long long.
    if (number >= INT32_MIN && number <= INT32_MAX)
        return Variant(static_cast<int>(number));
    return Variant(static_cast<long long>(number));
}

std::string TIntegerField::GetText(const Variant& value, bool display) const
{
    if (VarIsClear(value))
        return {};
    // A display or edit format from FormatFor takes priority and is applied as a floating-point
    // format; otherwise the plain decimal text is used.
    const std::string format = FormatFor(display);
    if (!format.empty())
        return FormatFloat(format, static_cast<double>(value.ToInt64()));
    return IntToStr(value.ToInt64());
}

Variant TIntegerField::ParseText(const std::string& text) const
{
    // The range check happens later, in Coerce, when the parsed value is set.
    return Variant(static_cast<long long>(StrToInt64(text)));
}

bool TIntegerField::IsValidChar(char c) const
{
    // Unlike TNumericField, no decimal separator or exponent is accepted.
    return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-';
}

TFloatField::TFloatField(TComponent* owner, TFieldType dataType) : TNumericField(owner, dataType) {}

void TFloatField::SetPrecision(int precision)
{
    // Limited to 2..15: 20 becomes 15 and 0 becomes 2.
    m_precision = std::clamp(precision, 2, 15);
    PropertyChanged(false);
}

void TFloatField::SetCurrency(bool currency)
{
    m_currency = currency;
    PropertyChanged(false);
}

Variant TFloatField::Coerce(const Variant& value) const { return Variant(value.ToDouble()); }

std::string TFloatField::GetText(const Variant& value, bool display) const
{
    if (VarIsClear(value))
        return {};
    const double number = value.ToDouble();
    // An explicit format wins, then currency mode (currency format for display, fixed format for
    // edit), then general format at m_precision digits.
    const std::string format = FormatFor(display);
    if (!format.empty())
        return FormatFloat(format, number);
    if (m_currency)
        return display ? FloatToStrF(number, ffCurrency, m_precision, CurrencyDecimals)
                       : FloatToStrF(number, ffFixed, m_precision, CurrencyDecimals);
    return FloatToStrF(number, ffGeneral, m_precision, 0);
}

Variant TFloatField::ParseText(const std::string& text) const { return Variant(StrToFloat(text)); }

// Currency fields start in currency mode.
TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency) { SetCurrency(true); }

void TBCDField::SetCurrency(bool currency)
{
    m_currency = currency;
    PropertyChanged(false);
}

// Values are kept as Currency rather than double, and text follows the same priority order as
// TFloatField: format, then currency mode, then plain text.
Variant TBCDField::Coerce(const Variant& value) const { return Variant(value.ToCurrency()); }

std::string TBCDField::GetText(const Variant& value, bool display) const
{
    if (VarIsClear(value))
        return {};
    const ::Currency amount = value.ToCurrency();
    const std::string format = FormatFor(display);
    if (!format.empty())
        return FormatCurr(format, amount);
    if (m_currency)
        return CurrToStrF(amount, display ? ffCurrency : ffFixed, CurrencyDecimals);
    return CurrToStr(amount);
}

Variant TBCDField::ParseText(const std::string& text) const { return Variant(StrToCurr(text)); }

// ---- Booleans ----------------------------------------------------------------------------------

void TBooleanField::SetDisplayValues(const std::string& values)
{
    m_displayValues = values;
    PropertyChanged(false);
}

// DisplayValues holds the true text, a ';', then the false text: "Yes;No" gives "Yes" and "No".
// Only the first ';' splits, so "a;b;c" gives "a" and "b;c", and with no ';' the false text is
// empty.
std::string TBooleanField::Part(int index) const
{
    const std::size_t split = m_displayValues.find(';');
    if (split == std::string::npos)
        return index == 0 ? m_displayValues : std::string();
    return index == 0 ? m_displayValues.substr(0, split) : m_displayValues.substr(split + 1);
}

Variant TBooleanField::Coerce(const Variant& value) const
{
    // Strings are matched against the display texts, like typed input; other Variants convert
    // directly.
    if (VarIsStr(value))
        return ParseText(value.ToString());
    return Variant(value.ToBoolean());
}

std::string TBooleanField::GetText(const Variant& value, bool) const
{
    if (VarIsClear(value))
        return {};
    // True shows Part 0, false shows Part 1.
    return Part(value.ToBoolean() ? 0 : 1);
}

Variant TBooleanField::ParseText(const std::string& text) const
{
    const std::string trimmed = Trim(text);
    for (int index = 0; index < 2; ++index) {
        const std::string part = Part(index);
        // The trimmed input must be non-empty, no longer than the part, and match its leading
        // characters ignoring case. With "Yes;No", "y" and " YE " give true, "n" gives false, and
        // "yess" matches neither. The true text is tried first.
        if (!part.empty() && !trimmed.empty() && AnsiStrLIComp(trimmed, part, trimmed.size()) == 0 &&
            trimmed.size() <= part.size())
            return Variant(index == 0);
    }
    // Reached when neither part matches, including when DisplayValues is empty.
    DatabaseErrorFmt(SNotBoolean, text);
}

// ---- date-times --------------------------------------------------------------------------------

void TDateTimeField::SetDisplayFormat(const std::string& format)
{
    m_displayFormat = format;
    PropertyChanged(false);
}

Variant TDateTimeField::Coerce(const Variant& value) const
{
    // Strings are parsed like typed text; other Variants are converted to a date-time Variant.
    if (VarIsStr(value))
        return ParseText(value.ToString());
    return Variant::FromDateTime(value.ToDateTime());
}

std::string TDateTimeField::GetText(const Variant& value, bool display) const
{
    if (VarIsClear(value))
        return {};
    // DisplayFormat applies only to display text; edit text, or an empty DisplayFormat, uses the
    // type's DefaultFormat.
    const std::string format = display && !m_displayFormat.empty() ? m_displayFormat : DefaultFormat();
    return FormatDateTime(format, value.ToDateTime());
}

Variant TDateTimeField::ParseText(const std::string& text) const
{
    TDateTime value;
    // ISO text is tried first, then the locale-dependent StrToDateTime parser.
    if (TryIsoToDateTime(text, value))
        return Variant::FromDateTime(value);
    return Variant::FromDateTime(StrToDateTime(text));
}

// ---- TFields -----------------------------------------------------------------------------------

TField* TFields::Fields(int index) const
{
    // An out-of-range index raises SFieldIndexError instead of reading outside the list.
    if (index < 0 || index >= Count())
        DatabaseError(SFieldIndexError);
    return m_fields[static_cast<std::size_t>(index)];
}

int TFields::IndexOf(const TField* field) const
{
    const auto found = std::find(m_fields.begin(), m_fields.end(), field);
    // Returns -1 when the field is not in the list.
    return found == m_fields.end() ? -1 : static_cast<int>(found - m_fields.begin());
}

TField* TFields::FindField(std::string_view name) const
{
    // Linear search that returns the first field whose name matches under AnsiSameText; null when
    // none does.
    for (TField* field : m_fields)
        if (AnsiSameText(field->FieldName(), name))
            return field;
    return nullptr;
}

TField* CreateFieldOfType(TFieldType dataType, TComponent* owner)
{
    // Memo and formatted memo share TMemoField, BCD and FMT BCD share TBCDField, and date-time and
    // timestamp share TDateTimeField; ftString and any unlisted type get a TStringField.
    switch (dataType) {
    case ftWideString:
        return new TWideStringField(owner);
    case ftMemo:
    case ftFmtMemo:
        return new TMemoField(owner);
    case ftSmallint:
        return new TSmallintField(owner);
    case ftInteger:
        return new TIntegerField(owner);
    case ftWord:
        return new TWordField(owner);
    case ftAutoInc:
        return new TAutoIncField(owner);
    case ftLargeint:
        return new TLargeintField(owner);
    case ftFloat:
        return new TFloatField(owner);
    case ftCurrency:
        return new TCurrencyField(owner);
    case ftBCD:
    case ftFMTBcd:
        return new TBCDField(owner);
    case ftBoolean:
        return new TBooleanField(owner);
    case ftDate:
        return new TDateField(owner);
    case ftTime:
        return new TTimeField(owner);
    case ftDateTime:
    case ftTimeStamp:
        return new TDateTimeField(owner);
    default:
        return new TStringField(owner);
    }
}
