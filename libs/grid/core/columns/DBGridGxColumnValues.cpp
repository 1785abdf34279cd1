// The column's values: how they are shown, ticked, stepped through and written back.
#include "libs/grid/core/columns/DBGridGxColumnDropDownBox.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"

#include "libs/grid/core/DBGridGxDataLink.h"
#include "libs/grid/core/DBGridGxRoutines.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

#include <vector>

namespace {

// The number types a check box reads as 1 or not 1; a word field is not one of them.
[[nodiscard]] bool IsCheckboxNumberType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return true;
    default:
        return false;
    }
}

// The number types whose value can be an image index or be stepped.
[[nodiscard]] bool IsSteppedNumberType(TFieldType type) { return IsCheckboxNumberType(type) || type == ftWord; }

// A key-list item holds one or more values separated by ";": "1;Y;" stands for "1", "Y" and "".
[[nodiscard]] std::vector<std::string> KeyValues(const std::string& item)
{
    // Splits on every ";" and keeps the last piece even when it is empty. For "1;Y;": the first
    // find stops at 1 and pushes "1", the next stops at 3 and pushes "Y", and the last finds
    // nothing and pushes "". The result is therefore never empty, so front() on it is always
    // valid.
    std::vector<std::string> values;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = item.find(';', start);
        values.push_back(item.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return values;
        start = end + 1;
    }
}

// True when text equals any of the item's values. An empty text matches an empty item or an item
// that ends in ";".
[[nodiscard]] bool MatchesKeyItem(const std::string& item, const std::string& text)
{
    for (const std::string& value : KeyValues(item))
        if (value == text)
            return true;
    return false;
}

// Exact match: the list's own IndexOf ignores case.
[[nodiscard]] int IndexOfExact(const TStrings& list, const std::string& text)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Strings(i) == text)
            return i;
    return -1;
}

// Wraps at both ends, and treats a current of -1 (not found) as being outside the list. With count
// 3: forward gives 0→1, 2→0 and -1→0; backward gives 1→0, 0→2 and -1→2.
[[nodiscard]] int Stepped(int current, int count, bool forward)
{
    if (forward)
        return current < 0 || current >= count - 1 ? 0 : current + 1;
    return current <= 0 ? count - 1 : current - 1;
}

} // namespace

// A case-sensitive position in the key list, or -1 when there are no key items or no item matches.
int TColumnGx::FindKey(const std::string& text) const { return HasKeyItems() ? IndexOfExact(*m_keyList, text) : -1; }

// The order of these tests decides the kind. Check boxes win over everything, and a lookup field
// comes before any list. Pick items without keys give a pick list. An image list without
// ShowImageAndText gives images. Keys and picks together give a key-pick list. Keys alone with no
// image list fall through to plain.
TCellImageKindGx TColumnGx::CellImageKind() const
{
    if (Checkboxes())
        return cikCheckboxes;
    const TField* field = BoundField();
    if (field && field->Lookup())
        return cikLookup;
    if (HasPickItems() && !HasKeyItems())
        return cikPickList;
    if (m_imageList && !m_showImageAndText)
        return cikImages;
    if (HasKeyItems() && HasPickItems())
        return cikKeyPickList;
    return cikPlain;
}

bool TColumnGx::SteppedCell() const
{
    const TCellImageKindGx kind = CellImageKind();
    return kind == cikCheckboxes || kind == cikImages;
}

// With key items, the field's text selects a key and the pick item at the same position is shown.
// With keys "A","B" and picks "Alpha","Beta", the field text "B" shows "Beta". The text "C" with
// NotInKeyListIndex 0 shows "Alpha", and with -1 it shows "".
std::string TColumnGx::DisplayText() const
{
    const TField* field = BoundField();
    if (!field || CellImageKind() == cikImages)
        return {};
    if (HasKeyItems()) {
        const int pickCount = m_pickList ? m_pickList->Count() : 0;
        const int key = FindKey(field->Text());
        if (key >= 0 && key < pickCount)
            return m_pickList->Strings(key);
        if (m_notInKeyListIndex >= 0 && m_notInKeyListIndex < pickCount)
            return m_pickList->Strings(m_notInKeyListIndex);
        return {};
    }
    const IDataGridGx* grid = OwnerGrid();
    // Memo text is drawn raw only when the grid asks for it; otherwise the memo goes through the
    // field's own text formatting below.
    if (grid && grid->DrawMemoText() && (field->DataType() == ftMemo || field->DataType() == ftFmtMemo))
        return field->AsString();
    if (ShowsSpecRow(*field))
        return m_dropDownSpecRow->CellText(0);
    return FieldTextWithFormat(*field, m_displayFormat);
}

bool TColumnGx::ShowsSpecRow(const TField& field) const
{
    // The special row only ever stands for lookup cells, and only while it is visible.
    if (!m_dropDownSpecRow || !m_dropDownSpecRow->Visible() || CellImageKind() != cikLookup)
        return false;
    // With ShowIfNotInKeyList, the row is shown whenever there is no active lookup list to search
    // or the field is null.
    if (m_dropDownSpecRow->ShowIfNotInKeyList()) {
        const TDataSet* list = field.LookupDataSet();
        if (!list || !list->Active() || field.IsNull())
            return true;
    }
    // Otherwise the row is shown when the data set's key values equal the row's value. A null key
    // matches only a null value, and a failure while reading the values counts as no match.
    try {
        const Variant key = field.DataSet()->FieldValues(field.KeyFields());
        const Variant& value = m_dropDownSpecRow->Value();
        return VarIsNull(key) ? VarIsNull(value) : !VarIsNull(value) && key == value;
    } catch (const Exception&) {
        return false;
    }
}

// ---- The special-row maker the tools library installs

namespace {
// Stays null until SetColumnSpecRowMaker is called. The column constructor reads it, so only
// columns created after it is set get a special row.
TColumnSpecRowMakerGx SpecRowMaker = nullptr;
} // namespace

void SetColumnSpecRowMaker(TColumnSpecRowMakerGx maker) { SpecRowMaker = maker; }

TColumnSpecRowMakerGx ColumnSpecRowMaker() { return SpecRowMaker; }

// The first source that applies decides the index: the key list, then the pick list, then a number
// field's value. For an integer field holding 3 the index is 3. An index of -1 becomes
// NotInKeyListIndex.
int TColumnGx::ImageIndexOfValue() const
{
    const TField* field = BoundField();
    if (!field)
        return -1;
    int index = -1;
    if (HasKeyItems())
        index = FindKey(field->Text());
    else if (HasPickItems())
        index = IndexOfExact(*m_pickList, field->Text());
    else if (IsSteppedNumberType(field->DataType()))
        index = FieldValueAsInt32(*field, -1);
    return index == -1 ? m_notInKeyListIndex : index;
}

// Without key items, boolean and number fields are read directly: null is grayed, and a number is
// checked only when it equals exactly 1.0. Otherwise key item 0 means checked and item 1 means
// unchecked. With the items "1;Y" and "0;N", the text "Y" is checked, "N" is unchecked and "" is
// grayed.
TCheckBoxStateGx TColumnGx::CheckboxState() const
{
    const TField* field = BoundField();
    if (!field)
        return cbUncheckedGx;
    if (!HasKeyItems()) {
        if (field->DataType() == ftBoolean)
            return field->IsNull() ? cbGrayedGx : (field->AsBoolean() ? cbCheckedGx : cbUncheckedGx);
        if (IsCheckboxNumberType(field->DataType())) {
            if (field->IsNull())
                return cbGrayedGx;
            return field->AsFloat() == 1.0 ? cbCheckedGx : cbUncheckedGx;
        }
    }
    const std::string text = field->Text();
    if (HasKeyItems() && MatchesKeyItem(m_keyList->Strings(0), text))
        return cbCheckedGx;
    if (m_keyList && m_keyList->Count() >= 2 && MatchesKeyItem(m_keyList->Strings(1), text))
        return cbUncheckedGx;
    return cbGrayedGx;
}

void TColumnGx::SetCheckboxState(TCheckBoxStateGx state)
{
    const TField* field = BoundField();
    if (!field)
        return;
    // Grayed always clears the field to null, whatever its type.
    if (state == cbGrayedGx) {
        UpdateDataValues({}, Variant::MakeNull(), false);
        return;
    }
    const bool checked = state == cbCheckedGx;
    if (!HasKeyItems() && field->DataType() == ftBoolean) {
        UpdateDataValues({}, Variant(checked), false);
        return;
    }
    if (!HasKeyItems() && IsCheckboxNumberType(field->DataType())) {
        UpdateDataValues({}, Variant(checked ? 1 : 0), false);
        return;
    }
    // Key lists write the first value of item 0 (checked) or item 1 (unchecked) as text. For "0;N"
    // that is "0". When the item is missing, empty text is written.
    const int item = checked ? 0 : 1;
    std::string text;
    if (m_keyList && item < m_keyList->Count())
        text = KeyValues(m_keyList->Strings(item)).front();
    UpdateDataValues(text, Variant(text), true);
}

void TColumnGx::FillColCellParams(TColCellParamsGx& params) const
{
    // Row and Col of -1 and empty state mark these as column-level values rather than a particular
    // cell's values.
    params.Row = -1;
    params.Col = -1;
    params.State = {};
    params.Font = Font();
    params.Background = Color();
    params.Alignment = Alignment();
    params.ImageIndex = ImageIndexOfValue();
    params.Text = DisplayText();
    params.CheckboxState = CheckboxState();
    params.ReadOnly = ReadOnly();
}

void TColumnGx::GetColCellParams(bool editMode, TColCellParamsGx& params)
{
    // Only runs the handler, so params must already hold the column's values, as FillColCellParams
    // leaves them.
    if (m_onGetCellParams)
        m_onGetCellParams(this, editMode, params);
}

void TColumnGx::UpdateDataValues(const std::string& text, const Variant& value, bool useText)
{
    IDataGridGx* grid = OwnerGrid();
    if (!grid)
        return;
    std::string newText = text;
    Variant newValue = value;
    bool handled = false;
    // The handler may change both text and value, and it stops the write entirely by setting
    // handled.
    m_onUpdateData(this, newText, newValue, useText, handled);
    if (handled)
        return;
    TField* field = BoundField();
    if (!field)
        return;
    // useText writes through the field's text conversion; memo fields drawn as text take the raw
    // string instead. Lookup fields write their value into the data set's key fields, and other
    // fields take the value directly.
    if (useText) {
        const bool memo = field->DataType() == ftMemo || field->DataType() == ftFmtMemo;
        if (memo && grid->DrawMemoText())
            field->SetAsString(newText);
        else
            field->SetText(newText);
    } else if (field->Lookup() && !field->KeyFields().empty()) {
        field->DataSet()->SetFieldValues(field->KeyFields(), newValue);
    } else {
        field->SetValue(newValue);
    }
    // Entries are added to the MRU list only while the editor is showing.
    if (m_mruList->Active() && m_mruList->AutoAdd() && grid->EditorShowing())
        m_mruList->AddText(text);
}

bool TColumnGx::AcceptsNotInList(const std::string& text)
{
    if (!m_onNotInList)
        return false;
    bool accept = false;
    m_onNotInList(this, text, accept);
    return accept;
}

Variant TColumnGx::KeyOfPickText(const std::string& text)
{
    const TStrings& keys = *KeyList();
    int index = IndexOfText(*PickList(), text);
    // An unknown non-empty text goes to OnNotInList once. When the handler accepts it, the pick
    // list is searched again, because the handler may have added the text.
    if (index < 0 && !text.empty() && AcceptsNotInList(text))
        index = IndexOfText(*PickList(), text);
    // The key at the same position is returned, or Null when no pick item matched or the key list
    // is shorter than the pick list.
    if (index < 0 || index >= keys.Count())
        return Null();
    return Variant(keys.Strings(index));
}

bool TColumnGx::FieldWritable(TField& field) const
{
    // A lookup field is written through its key fields: every key field must be modifiable, and a
    // blob first key needs an OnSetText handler.
    if (field.Lookup()) {
        std::vector<TField*> keys;
        field.DataSet()->GetFieldList(keys, field.KeyFields());
        if (keys.empty() || !AllFieldsModifiable(keys))
            return false;
        return !keys.front()->IsBlob() || keys.front()->OnSetText().Assigned();
    }
    return field.CanModify() && (!field.IsBlob() || field.OnSetText().Assigned());
}

// Checks run from cheapest to costliest. Only with tryEdit does the data set enter edit mode and
// the link get marked modified, and a failed Edit makes the whole call return false.
bool TColumnGx::CanModify(bool tryEdit) const
{
    IDataGridGx* grid = OwnerGrid();
    TField* field = BoundField();
    if (!grid || !field || grid->GridReadOnly() || ReadOnly())
        return false;
    TGridDataLinkGx& link = grid->DataLink();
    if (!link.Active() || link.ReadOnly() || !FieldWritable(*field))
        return false;
    TDataSet* dataSet = link.DataSet();
    if (!grid->AllowsChange(dataSet->IsEmpty()))
        return false;
    if (!tryEdit)
        return true;
    if (!link.Edit())
        return false;
    link.MarkModified();
    return true;
}

TBuiltInButtonKindGx TColumnGx::BuiltInButtonKind() const
{
    // Any explicit style maps directly to its button; only cbsAuto derives a button from the field
    // below.
    switch (m_buttonStyle) {
    case cbsEllipsis:
        return bbkEllipsis;
    case cbsNone:
        return bbkNone;
    case cbsUpDown:
        return bbkUpDown;
    case cbsDropDown:
        return bbkDropDown;
    case cbsAuto:
        break;
    }
    TField* field = BoundField();
    if (!field)
        return bbkNone;
    if (field->Lookup()) {
        IDataGridGx* grid = OwnerGrid();
        std::vector<TField*> keys;
        field->DataSet()->GetFieldList(keys, field->KeyFields());
        // A lookup drop-down needs modifiable key fields and no explicit read-only on the column.
        // It is also withheld when the grid is read-only over an active, writable link.
        const bool gridBlocks = grid && grid->GridReadOnly() && grid->DataLink().Active() &&
                                !grid->DataLink().ReadOnly();
        const bool usable = !keys.empty() && AllFieldsModifiable(keys) &&
                            !(m_assigned.Contains(cvReadOnly) && m_readOnly);
        return usable && !gridBlocks ? bbkLookupDropDown : bbkNone;
    }
    if (HasPickItems() && !ReadOnly())
        return bbkPickListDropDown;
    if ((field->DataType() == ftDate || field->DataType() == ftDateTime || field->DataType() == ftTimeStamp) &&
        !ReadOnly())
        return bbkDateDropDown;
    return bbkNone;
}

TDataSet* TColumnGx::LookupListDataSet() const
{
    // A drop-down box with a list source that has a data set overrides the lookup field's own list
    // data set.
    if (m_dropDownBox && m_dropDownBox->ListSource() && m_dropDownBox->ListSource()->DataSet())
        return m_dropDownBox->ListSource()->DataSet();
    const TField* field = BoundField();
    return field && field->Lookup() ? field->LookupDataSet() : nullptr;
}

void TColumnGx::SetNextFieldValue(long double step)
{
    // CanModify(true) puts the data set into edit mode before anything is written. A step of 0
    // does nothing, and the sign of step gives the direction.
    if (step == 0 || !CanModify(true))
        return;
    TField* field = BoundField();
    const bool forward = step > 0;
    IDataGridGx* grid = OwnerGrid();
    // The text written alongside the new value is the editor's text while the editor is open,
    // otherwise the field's text.
    const std::string currentText = grid->EditorShowing() ? grid->EditorText() : field->Text();
    switch (CellImageKind()) {
    case cikCheckboxes:
        SetCheckboxState(CheckboxState() == cbCheckedGx ? cbUncheckedGx : cbCheckedGx);
        return;
    case cikKeyPickList:
    case cikImages:
        if (HasKeyItems()) {
            // Steps through the key list from the current key. The key string is written as the
            // new value, not as text.
            const int next = Stepped(FindKey(field->Text()), m_keyList->Count(), forward);
            UpdateDataValues(currentText, Variant(m_keyList->Strings(next)), false);
        }
        return;
    case cikPickList:
        StepListValue(*m_pickList, IndexOfExact(*m_pickList, field->Text()), forward);
        return;
    case cikLookup:
        StepLookupValue(forward);
        return;
    case cikPlain:
        break;
    }
    if (!IsSteppedNumberType(field->DataType()))
        return;
    // A null field starts at -step, so the first step writes 0. The value 5 with a step of -1
    // writes 4, and a null field with a step of 2 writes 0.
    const long double base = field->IsNull() ? -step : static_cast<long double>(field->AsFloat());
    try {
        UpdateDataValues({}, Variant(static_cast<double>(base + step)), false);
    } catch (const EDatabaseError&) {
        // A value the field refuses leaves it as it was; stepping is a convenience.
    }
}

// A wrap to the other end goes through the field's text, a plain step writes the item as value.
void TColumnGx::StepListValue(const TStrings& list, int current, bool forward)
{
    // With count 3 and current 2 stepping forward, wrapped is true and item 0 is written through
    // the field's text. From 0 forward, item 1 is written as a value.
    const int count = list.Count();
    const bool wrapped = current < 0 || (forward ? current >= count - 1 : current <= 0);
    const std::string item = list.Strings(Stepped(current, count, forward));
    UpdateDataValues(item, Variant(item), wrapped);
}

void TColumnGx::StepLookupValue(bool forward)
{
    TField* field = BoundField();
    TDataSet* list = LookupListDataSet();
    // Moves the lookup list's own current record, so a step also repositions that data set.
    if (!list || !list->Active())
        return;
    const Variant keys = field->DataSet()->FieldValues(field->KeyFields());
    // A null field or a key that cannot be located starts over at the first record. Otherwise the
    // cursor moves one record and wraps from Eof to First or from Bof to Last.
    if (field->IsNull() || !list->Locate(field->LookupKeyFields(), keys, 0)) {
        list->First();
    } else if (forward) {
        list->Next();
        if (list->Eof())
            list->First();
    } else {
        list->Prior();
        if (list->Bof())
            list->Last();
    }
    UpdateDataValues(list->FieldByName(field->LookupResultField())->Text(), list->FieldValues(field->LookupKeyFields()),
                     false);
}
