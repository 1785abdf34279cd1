/*
 * Resolves the field name (one name or a ';' list) to fields of the data set and turns the base
 * link's notifications into four events that the editor subscribes to. Without a data source and a
 * field name the link is unbound and keeps the value itself, so AssignText and AssignValue raise a
 * data change instead of writing a field. The editing and modified flags are kept locally: every
 * change of the editing state clears modified, and so does every record change.
 */
#include "libs/grid/tools/DBCtrlsGxDataLink.h"

#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/DBDataSet.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TFieldDataLinkGx, TDataLink, nullptr, nullptr)

TFieldDataLinkGx::TFieldDataLinkGx(TComponent* control) : m_control(control) {}

void TFieldDataLinkGx::SetFieldName(const std::string& name)
{
    // Only a new name resolves the fields again, but the unbound state is checked every time.
    if (name != m_fieldName) {
        m_fieldName = name;
        ResolveFields();
    }
    UpdateUnbound();
}

void TFieldDataLinkGx::SetLinkDataSource(TDataSource* source)
{
    if (source != DataSource())
        SetDataSource(source);
    UpdateUnbound();
}

void TFieldDataLinkGx::UpdateUnbound()
{
    // Both are needed: a source with an empty name is bound but resolves no field, so LinkActive
    // answers false.
    const bool unbound = DataSource() == nullptr && m_fieldName.empty();
    if (unbound == m_unbound)
        return;
    m_unbound = unbound;
    // Switching either way drops the value kept while unbound.
    m_unboundValue = Null();
}

bool TFieldDataLinkGx::LinkActive() const { return m_unbound || (Active() && Field()); }

bool TFieldDataLinkGx::CanModify() const
{
    // With no field, only an unbound link may be changed.
    if (!Field())
        return m_unbound;
    // Every field of a ';' list must allow the change.
    return !ReadOnly() && std::all_of(m_fields.begin(), m_fields.end(), [](TField* f) { return f->CanModify(); });
}

bool TFieldDataLinkGx::EditValue()
{
    if (m_unbound) {
        // Unbound, editing starts here without any data set, and a read-only link never starts it.
        if (!m_editing && !ReadOnly()) {
            m_editing = true;
            m_modified = false;
            m_onEditingChange(this);
        }
    } else if (CanModify()) {
        (void)Edit();
    }
    // Bound, this method never sets the flag itself; only SetEditing does, through EditingChanged.
    return m_editing;
}

void TFieldDataLinkGx::AssignText(const std::string& text)
{
    if (m_unbound) {
        m_unboundValue = Variant(text);
        // Fires OnDataChange so the editor reloads the stored value, and clears modified.
        RecordChanged(nullptr);
        return;
    }
    if (TField* field = Field()) {
        // Memo fields take the raw string; other fields convert the text through SetText.
        if (field->DataType() == ftMemo)
            field->SetAsString(text);
        else
            field->SetText(text);
    }
}

void TFieldDataLinkGx::AssignValue(const Variant& value)
{
    if (m_unbound) {
        m_unboundValue = value;
        RecordChanged(nullptr);
        return;
    }
    // With one field, or none, the value goes in whole.
    if (m_fields.size() <= 1) {
        if (TField* field = Field())
            field->SetAsVariant(value);
        return;
    }
    if (VarIsNull(value)) {
        for (TField* field : m_fields)
            field->Clear();
        return;
    }
    // An array with one element per field, or the conversion error of the variant library.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->SetAsVariant(value.Element(static_cast<int>(i) + value.LowBound()));
}

void TFieldDataLinkGx::CommitPending()
{
    // Unbound links skip the base UpdateRecord and go straight to UpdateData.
    if (m_unbound)
        UpdateData();
    else
        UpdateRecord();
}

void TFieldDataLinkGx::UpdateData()
{
    // Unbound, a commit always ends editing, whether or not anything was modified.
    if (m_unbound) {
        if (m_modified)
            m_onUpdateData(this);
        SetEditing(false);
    } else if (m_modified && Field()) {
        m_onUpdateData(this);
    }
    m_modified = false;
}

void TFieldDataLinkGx::RecordChanged(TField* field)
{
    // A change to a field outside the list is ignored; nullptr stands for the whole record.
    if (field && std::find(m_fields.begin(), m_fields.end(), field) == m_fields.end())
        return;
    m_onDataChange(this);
    m_modified = false;
}

void TFieldDataLinkGx::ActiveChanged()
{
    ResolveFields();
    m_onActiveChange(this);
}

void TFieldDataLinkGx::EditingChanged() { SetEditing(TDataLink::Editing() && CanModify()); }

void TFieldDataLinkGx::LayoutChanged() { ResolveFields(); }

void TFieldDataLinkGx::SetEditing(bool editing)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    m_modified = false;
    m_onEditingChange(this);
}

void TFieldDataLinkGx::ResolveFields()
{
    std::vector<TField*> fields;
    if (Active() && !m_fieldName.empty()) {
        // For example "A;B" loads both fields in list order, and a load error is reported against
        // the control through DatabaseError.
        if (m_fieldName.find(';') != std::string::npos) {
            try {
                DataSet()->GetFieldList(fields, m_fieldName);
            } catch (const EDatabaseError& error) {
                DatabaseError(error.Message(), m_control);
            }
        } else {
            fields.push_back(DataSet()->FieldByName(m_fieldName));
        }
    }
    m_fields = std::move(fields);
    // With the new fields, editing is judged again and the editor reloads.
    EditingChanged();
    RecordChanged(nullptr);
}
