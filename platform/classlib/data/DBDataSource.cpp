/*
 * TDataSource sits between one data set and the links of data-aware controls. Events reach it
 * through DataEvent, which either recomputes its state or passes the event to each registered link
 * before firing its own handlers. A link registers itself in the source's m_links through
 * SetDataSource and leaves it in its destructor. Each link derives its active and editing flags
 * from the source's state and the data set's state, and keeps a window of m_bufferCount records
 * starting at m_firstRecord, which UpdateRange moves so the data set's cursor stays inside it.
 * TFieldDataLink narrows a link to one named field and passes its notifications to handlers.
 */
#include "platform/classlib/data/DBDataSource.h"

#include "platform/classlib/data/DBDataSet.h"

#include <algorithm>

namespace {

// Publishes the source's properties to the class system; the two flag defaults match the members'
// initial true values.
void DescribeDataSource(TClassBuilder& c)
{
    c.Object("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    c.Boolean("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(1);
    c.Boolean("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit).Default(1);
    c.Event("OnStateChange", &TDataSource::OnStateChange, &TDataSource::SetOnStateChange);
    c.Event("OnDataChange", &TDataSource::OnDataChange, &TDataSource::SetOnDataChange);
    c.Event("OnUpdateData", &TDataSource::OnUpdateData, &TDataSource::SetOnUpdateData);
}

} // namespace

// TDataLink is registered without a creator, so only its subclasses can be created through the
// class system.
CLASSLIB_IMPLEMENT_CLASS(TDataSource, TComponent, ComponentCreator<TDataSource>, DescribeDataSource)
CLASSLIB_IMPLEMENT_CLASS(TDataLink, TPersistent, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TFieldDataLink, TDataLink, DefaultCreator<TFieldDataLink>, nullptr)

// ---- TDataSource ---------------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

// Order matters: the source detaches from its data set before it releases the links.
TDataSource::~TDataSource()
{
    Destroying();
    SetDataSet(nullptr);
    // Iterates over a copy because each SetDataSource(nullptr) erases that link from m_links.
    for (TDataLink* link : std::vector<TDataLink*>(m_links))
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    // Re-assigning the same data set does nothing, so links are not told again.
    if (dataSet == m_dataSet)
        return;
    if (m_state != dsInactive) {
        // Links let go of the old data set before they bind to the new one.
        m_state = dsInactive;
        NotifyLinks(deUpdateState, 0);
    }
    // The old set is dropped both as a source owner and as a free-notification target, so it can
    // no longer call back into this source.
    if (m_dataSet) {
        m_dataSet->RemoveDataSource(this);
        m_dataSet->RemoveFreeNotification(this);
    }
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_dataSet->FreeNotification(this);
        m_dataSet->AddDataSource(this);
    }
    // UpdateState then reads the new set's state and notifies every link, even when the state is
    // unchanged.
    UpdateState();
}

void TDataSource::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Runs without a change check; disabling forces dsInactive through UpdateState.
    UpdateState();
}

void TDataSource::Edit()
{
    // Only a browsing set is switched; for example, a set already in dsEdit is left alone, and
    // nothing happens when AutoEdit is off.
    if (m_autoEdit && m_dataSet && m_state == dsBrowse)
        m_dataSet->Edit();
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Keeps m_dataSet from pointing at a data set being destroyed.
    if (operation == opRemove && component == m_dataSet)
        SetDataSet(nullptr);
}

void TDataSource::UpdateState()
{
    // The data set's state is used only when the source is enabled and has a set, so a
    // non-inactive state always implies a non-null m_dataSet.
    const TDataSetState state = m_enabled && m_dataSet ? m_dataSet->State() : dsInactive;
    const bool changed = state != m_state;
    // Links re-bind even when the state is the same: the data set behind them may be another.
    m_state = state;
    NotifyLinks(deUpdateState, 0);
    // OnStateChange fires after the links have been notified, and only on a real change.
    if (changed)
        m_onStateChange(this);
}

void TDataSource::NotifyLinks(TDataEvent event, std::intptr_t info)
{
    // A handler may remove links while the loop runs, so each link from the snapshot is checked
    // again and skipped if gone; links added during the loop wait for the next event.
    for (TDataLink* link : std::vector<TDataLink*>(m_links))
        if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
            link->DataEvent(event, info);
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info)
{
    // deUpdateState is handled even while inactive, since it is what makes the source active
    // again.
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (m_state == dsInactive)
        return;
    // Links see the event before the source's own handlers run.
    NotifyLinks(event, info);
    switch (event) {
    case deFieldChange:
        // For deFieldChange, info carries the changed TField pointer; the other data-change events
        // pass a null field.
        m_onDataChange(this, reinterpret_cast<TField*>(info));
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        m_onDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        m_onUpdateData(this);
        break;
    default:
        break;
    }
}

// ---- TDataLink -----------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    if (m_dataSource) {
        auto& links = m_dataSource->m_links;
        // Unlike SetDataSource, the destructor removes itself directly and calls none of
        // SetActive, UpdateEditing or the virtual notifications.
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
        if (TDataSet* dataSet = m_dataSource->DataSet(); dataSet && dataSet->Active())
            dataSet->UpdateBufferCount();
    }
}

TDataSet* TDataLink::DataSet() const { return m_dataSource ? m_dataSource->DataSet() : nullptr; }

// The same-source check also keeps a link from being pushed into m_links twice.
void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == m_dataSource)
        return;
    if (m_dataSource) {
        auto& links = m_dataSource->m_links;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
        // Each affected active data set recomputes its buffer count: the old one after the link
        // leaves, the new one after it joins.
        if (TDataSet* dataSet = m_dataSource->DataSet(); dataSet && dataSet->Active())
            dataSet->UpdateBufferCount();
    }
    m_dataSource = source;
    if (m_dataSource) {
        m_dataSource->m_links.push_back(this);
        if (TDataSet* dataSet = DataSet(); dataSet && dataSet->Active())
            dataSet->UpdateBufferCount();
    }
    // Active and editing are recomputed last, once the link is fully registered with the new
    // source.
    SetActive(m_dataSource && m_dataSource->State() != dsInactive);
    UpdateEditing();
}

// Activation resets the window to 0, then UpdateRange realigns it to the cursor before
// ActiveChanged runs; UpdateRange needs a data set, which an active link always has.
void TDataLink::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_firstRecord = 0;
    if (active)
        UpdateRange(0);
    ActiveChanged();
}

void TDataLink::UpdateEditing()
{
    const TDataSet* dataSet = DataSet();
    // Editing requires an active, writable link and a data set in dsEdit or dsInsert;
    // EditingChanged fires only when that result flips.
    const bool editing = m_active && !m_readOnly && dataSet &&
                         (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
    if (editing == m_editing)
        return;
    m_editing = editing;
    EditingChanged();
}

void TDataLink::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    UpdateEditing();
}

int TDataLink::ActiveRecord() const
{
    const TDataSet* dataSet = DataSet();
    // Converts to a window-relative index: data set active record 7 with m_firstRecord 5 gives 2;
    // an inactive link gives 0.
    return m_active && dataSet ? dataSet->ActiveRecord() - m_firstRecord : 0;
}

void TDataLink::SetActiveRecord(int value)
{
    if (TDataSet* dataSet = DataSet(); m_active && dataSet)
        dataSet->SetActiveRecord(value + m_firstRecord);
}

void TDataLink::SetBufferCount(int value)
{
    // Zero or negative counts become 1.
    m_bufferCount = std::max(1, value);
    if (TDataSet* dataSet = DataSet(); m_active && dataSet) {
        dataSet->UpdateBufferCount();
        UpdateRange(0);
    }
}

int TDataLink::RecordCount() const
{
    const TDataSet* dataSet = DataSet();
    if (!m_active || !dataSet)
        return 0;
    // Example: 10 buffered records, m_firstRecord 8, m_bufferCount 5 gives 2; the result stays
    // within 0..m_bufferCount.
    return std::clamp(dataSet->BufferRecordCount() - m_firstRecord, 0, m_bufferCount);
}

// Precondition: DataSet() is non-null, which callers ensure by calling it only while active.
// Trace: m_firstRecord 2, dataSetDistance -1, 10 available, cursor 8, m_bufferCount 5; first
// becomes 1, then 8-5+1=4 since 8 >= 6, clamp to 0..5 keeps 4, and the method returns -1+2-4 = -3.
int TDataLink::UpdateRange(int dataSetDistance)
{
    const TDataSet* dataSet = DataSet();
    const int available = dataSet->BufferRecordCount();
    int first = m_firstRecord + dataSetDistance;
    if (available == 0) {
        first = 0;
    } else {
        const int cursor = dataSet->CursorRecord();
        if (cursor < first)
            first = cursor;
        if (cursor >= first + m_bufferCount)
            first = cursor - m_bufferCount + 1;
        // The upper bound stops the window from running past the buffered records; when fewer than
        // m_bufferCount exist, it is 0.
        first = std::clamp(first, 0, std::max(0, available - m_bufferCount));
    }
    const int distance = dataSetDistance + m_firstRecord - first;
    m_firstRecord = first;
    return distance;
}

bool TDataLink::Edit()
{
    if (m_dataSource && !m_readOnly)
        m_dataSource->Edit();
    // Returns m_editing, which changes only through UpdateEditing, so it reflects whatever state
    // notifications arrived during the call.
    return m_editing;
}

void TDataLink::UpdateRecord()
{
    // m_updating blocks re-entry and also suppresses RecordChanged while the control writes its
    // data.
    if (m_updating)
        return;
    m_updating = true;
    try {
        UpdateData();
    } catch (...) {
        // The flag is cleared before rethrowing, so a failed write does not leave the link stuck.
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void TDataLink::Modified()
{
    // Outside dsEdit and dsInsert the call does nothing.
    if (TDataSet* dataSet = DataSet(); dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert))
        dataSet->m_modified = true;
}

int TDataLink::MoveBy(int distance)
{
    TDataSet* dataSet = DataSet();
    // Without a data set, no move happens and 0 is returned.
    return dataSet ? dataSet->MoveBy(distance) : 0;
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info)
{
    if (event == deUpdateState) {
        SetActive(m_dataSource && m_dataSource->State() != dsInactive);
        UpdateEditing();
        return;
    }
    // Every event except deUpdateState is ignored while inactive, so the UpdateRange calls below
    // always have a data set.
    if (!m_active)
        return;
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        if (!m_updating)
            RecordChanged(reinterpret_cast<TField*>(info));
        break;
    case deDataSetChange:
        // The window is realigned before the subclass hook, so RecordCount and ActiveRecord are
        // current inside it.
        UpdateRange(0);
        DataSetChanged();
        break;
    case deDataSetScroll:
        // info is the data set's scroll distance; the hook receives the window's own shift as
        // UpdateRange computes it.
        DataSetScrolled(UpdateRange(static_cast<int>(info)));
        break;
    case deLayoutChange:
        UpdateRange(0);
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl: {
        TField* field = reinterpret_cast<TField*>(info);
        FocusControl(&field);
        break;
    }
    default:
        break;
    }
}

// ---- TFieldDataLink ------------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const std::string& name)
{
    m_fieldName = name;
    // The field is resolved again at once, so Field() follows the new name.
    UpdateField();
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && m_field && m_field->CanModify(); }

void TFieldDataLink::UpdateField()
{
    // Null when inactive or unnamed; DataSet() is non-null whenever Active() holds.
    m_field = Active() && !m_fieldName.empty() ? DataSet()->FindField(m_fieldName) : nullptr;
}

void TFieldDataLink::ActiveChanged()
{
    // The field is resolved before the handler runs, so the handler sees the current Field().
    UpdateField();
    m_onActiveChange(this);
}

void TFieldDataLink::LayoutChanged()
{
    // Re-resolves the field, then signals a whole-record change, which always fires OnDataChange.
    UpdateField();
    RecordChanged(nullptr);
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // A null field means the whole record changed; otherwise only changes to this link's own field
    // are reported.
    if (!field || field == m_field)
        m_onDataChange(this);
}

void TFieldDataLink::EditingChanged() { m_onEditingChange(this); }

// Runs inside TDataLink::UpdateRecord's m_updating guard when reached through it.
void TFieldDataLink::UpdateData() { m_onUpdateData(this); }
