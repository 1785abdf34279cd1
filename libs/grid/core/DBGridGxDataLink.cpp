/*
 * Links a data grid to its data source and forwards every TDataLink notification to the grid
 * through IDataGridGx. A vector maps grid column positions to data set field indexes, with -1 for
 * names that have no field. m_editorChanged marks unsaved editor text: MarkModified sets it,
 * UpdateData writes the text back, and record, data set or active changes clear it. m_writingBack
 * guards UpdateData against re-entry.
 */
#include "libs/grid/core/DBGridGxDataLink.h"

#include "libs/grid/core/base/InvalidGridOperationGx.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "libs/grid/core/columns/DataGridGx.h"
#include "platform/classlib/data/DBDataSet.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TGridDataLinkGx, TDataLink, nullptr, nullptr)

TGridDataLinkGx::TGridDataLinkGx(IDataGridGx& grid) : m_grid(grid) {}

TGridDataLinkGx::~TGridDataLinkGx() = default;

bool TGridDataLinkGx::AddFieldMapping(std::string_view fieldName)
{
    // Raises before anything changes, so a full map is left as it was.
    if (MapCount() >= MaxMapCount)
        throw EInvalidGridOperationGx(SGridTooManyColumns);
    TField* field = nullptr;
    if (TDataSet* dataSet = DataSet())
        field = m_mapByName ? dataSet->FindField(fieldName) : dataSet->FieldByName(fieldName);
    Reserve(m_map.size() + 1);
    if (field) {
        m_map.push_back(field->Index());
        // The grid component is notified when the field is freed.
        field->FreeNotification(m_grid.GridComponent());
    } else {
        m_map.push_back(-1);
    }
    return true;
}

// Capacity 8 when empty, else double: many columns are mapped one by one.
void TGridDataLinkGx::Reserve(std::size_t needed)
{
    if (needed <= m_map.capacity())
        return;
    // Examples: capacity 0 with needed 1 gives 8; capacity 8 with needed 9 gives 16. The clamp
    // keeps the result between needed and MaxMapCount.
    std::size_t capacity = m_map.capacity() == 0 ? 8 : m_map.capacity() * 2;
    capacity = std::clamp(capacity, needed, static_cast<std::size_t>(MaxMapCount));
    m_map.reserve(capacity);
}

void TGridDataLinkGx::ClearMapping()
{
    m_map.clear();
    // Releasing the capacity makes the next Reserve start again at 8.
    m_map.shrink_to_fit();
}

TField* TGridDataLinkGx::GetMappedField(int index) const
{
    // Null for an out-of-range index, a -1 entry, no data set, or a stored index beyond the data
    // set's current field count.
    if (index < 0 || index >= MapCount() || m_map[static_cast<std::size_t>(index)] < 0)
        return nullptr;
    TDataSet* dataSet = DataSet();
    const int fieldIndex = m_map[static_cast<std::size_t>(index)];
    if (!dataSet || fieldIndex >= dataSet->FieldCount())
        return nullptr;
    return dataSet->Fields()[fieldIndex];
}

bool TGridDataLinkGx::DefaultFields() const
{
    const TDataSet* dataSet = DataSet();
    if (!dataSet)
        return true;
    // Mapping by name with an unmatched name counts as non-default fields.
    if (m_mapByName && std::ranges::find(m_map, -1) != m_map.end())
        return false;
    return dataSet->DefaultFields();
}

bool TGridDataLinkGx::MoveRecordBy(int distance)
{
    if (!Active() || distance == 0)
        return false;
    // MoveBy returns the distance actually moved, so 0 means the data set was already at that end.
    return DataSet()->MoveBy(distance) != 0;
}

void TGridDataLinkGx::RevertEdit()
{
    if (m_editorChanged)
        RecordChanged(nullptr);
    else if (TDataSet* dataSet = DataSet())
        dataSet->Cancel();
}

void TGridDataLinkGx::ActiveChanged()
{
    m_grid.LinkActiveChanged(Active());
    m_editorChanged = false;
}

void TGridDataLinkGx::DataSetChanged()
{
    m_grid.LinkDataSetChanged();
    m_editorChanged = false;
}

void TGridDataLinkGx::DataSetScrolled(int distance) { m_grid.LinkDataSetScrolled(distance); }

void TGridDataLinkGx::EditingChanged() { m_grid.LinkEditingChanged(); }

void TGridDataLinkGx::FocusControl(TField** field)
{
    if (field && *field && m_grid.FocusField(*field)) {
        *field = nullptr;
        m_grid.ShowCellEditor();
    }
}

void TGridDataLinkGx::LayoutChanged()
{
    // LayoutFromDataSet is true only while the grid relayouts and is restored even on an
    // exception; the base notification runs only after success.
    const bool old = m_grid.LayoutFromDataSet();
    m_grid.SetLayoutFromDataSet(true);
    try {
        m_grid.LinkLayoutChanged();
    } catch (...) {
        m_grid.SetLayoutFromDataSet(old);
        throw;
    }
    m_grid.SetLayoutFromDataSet(old);
    TDataLink::LayoutChanged();
}

void TGridDataLinkGx::RecordChanged(TField* field)
{
    m_grid.LinkRecordChanged(field);
    m_editorChanged = false;
}

// The grid's write may post or refresh the record, which asks for UpdateData again.
void TGridDataLinkGx::UpdateData()
{
    if (m_writingBack)
        return;
    m_writingBack = true;
    try {
        if (m_editorChanged)
            m_grid.WriteEditorToField();
    } catch (...) {
        m_writingBack = false;
        throw;
    }
    m_writingBack = false;
    // Cleared only after a successful write; if the write raises, the editor change stays pending.
    m_editorChanged = false;
}

void TGridDataLinkGx::DataEvent(TDataEvent event, std::intptr_t info)
{
    TDataLink::DataEvent(event, info);
    // Columns drop their cached field references whenever the data set's disabled state changes.
    if (event == deDisabledStateChange)
        m_grid.Columns().InvalidateFieldReferences();
}
