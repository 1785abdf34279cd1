/*
 * Keeps running sums, averages and counts of data-set fields for a grid's footers. Each TDBSum
 * item holds its total as an integer scaled by 10,000. RecalculateTotals clears the totals and,
 * unless recalculation is external, RunFullPass walks every record and adds each item's
 * Contribution. After that, the producer follows the data set through subscribed events: edit and
 * insert record the old share, post adds the difference, and before/after delete take a record's
 * share and then remove it. In virtual-record mode it also keeps a list of bookmarks ordered by
 * CompareBookmarks, which gives record numbers to data sets that lack their own.
 */
#include "libs/grid/core/footers/DBSumLst.h"

#include "libs/grid/core/DBGridGxRoutines.h"
#include "libs/grid/core/DataSourceDataSetOfProperty.h"
#include "libs/grid/core/columns/DataGridGx.h"
#include "platform/classlib/core/Components.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysMath.h"

namespace {

// Totals are integers in units of 1/10,000, so 12.5 is stored as 125,000.
constexpr std::int64_t Unit = 10000;

void DescribeSum(TClassBuilder& c)
{
    c.String("FieldName", &TDBSum::FieldName, &TDBSum::SetFieldName);
    c.Enum("GroupOperation", GroupOperationTypeInfo(), &TDBSum::GroupOperation, &TDBSum::SetGroupOperation)
        .Default(goSum);
}

// Rounding happens after scaling, so parts finer than 1/10,000 are lost: 0.00004 becomes 0.
[[nodiscard]] std::int64_t FixedPoint(double value) { return Round(value * static_cast<double>(Unit)); }

// The average is taken over the scaled raw sum and stays scaled: a raw 250,000 over 2 values gives
// 125,000, which is 12.5. With no values the result is 0 and there is no division.
[[nodiscard]] std::int64_t Average(std::int64_t rawSum, int count)
{
    return count == 0 ? 0 : Round(static_cast<double>(rawSum) / count);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TDBSum, TCollectionItem, CollectionItemCreator<TDBSum>, DescribeSum)
CLASSLIB_IMPLEMENT_CLASS(TDBSumCollection, TCollection, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TDBSumListProducer, TPersistent, nullptr, nullptr)

const TTypeInfo& GroupOperationTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TGroupOperation", {"goSum", "goAvg", "goCount"});
    return info;
}

// ---- Items

void TDBSum::SetFieldName(const std::string& name)
{
    m_fieldName = name;
    // Changed reaches the collection's Update, which recalculates every total.
    Changed(false);
}

void TDBSum::SetGroupOperation(TGroupOperation operation)
{
    m_groupOperation = operation;
    Changed(false);
}

void TDBSum::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TDBSum*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    m_fieldName = other->m_fieldName;
    m_groupOperation = other->m_groupOperation;
    Changed(false);
}

TDBSumCollection::TDBSumCollection(TDBSumListProducer* producer)
    : TCollection(TDBSum::StaticClass()), m_producer(producer)
{
}

TPersistent* TDBSumCollection::GetOwner() const { return m_producer; }

// Any change to an item recalculates all totals, not just that item's.
void TDBSumCollection::Update(TCollectionItem*) { m_producer->RecalculateTotals(); }

// ---- Life and activation

TDBSumListProducer::TDBSumListProducer(IDataGridGx* owner)
    : m_owner(owner), m_sums(std::make_unique<TDBSumCollection>(this))
{
}

// Destruction unhooks the data set but does not clear the totals.
TDBSumListProducer::~TDBSumListProducer() { Deactivate(false); }

bool TDBSumListProducer::InactiveContext() const
{
    // While the grid loads or its component is being destroyed, state is only recorded: no events
    // are hooked and no totals are computed. Without an owner the context is never inactive.
    return m_owner && (m_owner->GridLoading() || m_owner->GridComponent()->IsDestroying());
}

void TDBSumListProducer::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TDBSumListProducer*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Active is copied before the data set. SetDataSet then sees the copied state, unhooks the old
    // data set and hooks the new one if active.
    SetActive(other->Active());
    SetDataSet(other->DataSet());
    SetExternalRecalc(other->ExternalRecalc());
    m_sums->Assign(other->SumCollection());
    SetVirtualRecords(other->VirtualRecords());
    SetSumListChanged(other->SumListChanged());
    SetOnAfterRecalcAll(other->OnAfterRecalcAll());
    SetOnRecalcAll(other->OnRecalcAll());
}

void TDBSumListProducer::Activate(bool recalc)
{
    // The flag is set even in an inactive context, so Loaded can activate later.
    m_active = true;
    if (InactiveContext())
        return;
    HookDataSetEvents();
    if (recalc)
        RecalculateTotals();
}

void TDBSumListProducer::Deactivate(bool clear)
{
    m_active = false;
    if (InactiveContext())
        return;
    RestoreDataSetEvents();
    if (clear)
        ClearTotals();
}

void TDBSumListProducer::SetActive(bool value)
{
    if (value)
        Activate(true);
    else
        Deactivate(true);
}

void TDBSumListProducer::SetDataSet(TDataSet* dataSet)
{
    // During loading only the pointer is stored, and Loaded does the hooking.
    if (InactiveContext()) {
        m_dataSet = dataSet;
        return;
    }
    // A new data set first unhooks and clears the old one; the new one is hooked only if the
    // producer was active before.
    const bool wasActive = m_active;
    Deactivate(true);
    m_dataSet = dataSet;
    if (wasActive)
        Activate(true);
}

void TDBSumListProducer::Loaded()
{
    // This is where activation deferred during loading takes place, once a data set is set.
    if (m_dataSet && m_active)
        Activate(true);
}

void TDBSumListProducer::SetExternalRecalc(bool value)
{
    m_externalRecalc = value;
    RecalculateTotals();
}

TDBSum* TDBSumListProducer::GetSumByOpAndFName(TGroupOperation operation, std::string_view fieldName) const
{
    // Field names match without regard to case, and with duplicates the first matching item wins.
    for (int i = 0; i < m_sums->Count(); ++i) {
        TDBSum* sum = m_sums->SumAt(i);
        if (sum->GroupOperation() == operation && SameText(sum->FieldName(), fieldName))
            return sum;
    }
    return nullptr;
}

// ---- Record numbers: the data set's own, or the place in the list of bookmarks

void TDBSumListProducer::SetVirtualRecords(bool value)
{
    m_virtualRecords = value;
    if (value)
        RecalculateTotals();
}

bool TDBSumListProducer::VirtualMode() const
{
    // Virtual mode needs all of these at once: a data set without its own record numbers,
    // VirtualRecords on, and an active producer.
    return m_dataSet && !m_dataSet->IsSequenced() && m_virtualRecords && m_active;
}

// An empty data set counts as numbered too: it has no record to number.
bool TDBSumListProducer::IsSequenced() const
{
    if (!m_dataSet)
        return false;
    if (m_dataSet->IsSequenced())
        return true;
    return m_virtualRecords && m_active && (!m_virtualList.empty() || (m_dataSet->Bof() && m_dataSet->Eof()));
}

int TDBSumListProducer::RecordCount() const
{
    if (VirtualMode())
        return static_cast<int>(m_virtualList.size());
    return m_dataSet ? m_dataSet->RecordCount() : 0;
}

int TDBSumListProducer::ReadRecNo() const
{
    if (VirtualMode())
        return LocateVirtualRecord(m_dataSet->Bookmark()) + 1;
    return m_dataSet ? m_dataSet->RecNo() : -1;
}

void TDBSumListProducer::WriteRecNo(int recNo)
{
    if (!m_dataSet)
        return;
    if (!VirtualMode()) {
        m_dataSet->SetRecNo(recNo);
        return;
    }
    // In virtual mode an out-of-range number is ignored and the cursor does not move.
    if (recNo >= 1 && recNo <= static_cast<int>(m_virtualList.size()))
        m_dataSet->SetBookmark(m_virtualList[static_cast<std::size_t>(recNo - 1)]);
}

int TDBSumListProducer::LocateVirtualRecord(const TBookmarkStr& bookmark) const
{
    const int count = static_cast<int>(m_virtualList.size());
    if (count == 0)
        return -1;
    // The search starts from the last position found, and a stale position restarts at 0.
    if (m_oldRecNo < 0 || m_oldRecNo >= count)
        m_oldRecNo = 0;
    const auto compare = [&](int at) {
        return m_dataSet->CompareBookmarks(m_virtualList[static_cast<std::size_t>(at)], bookmark);
    };
    const int order = compare(m_oldRecNo);
    if (order == 0)
        return m_oldRecNo;
    // The list is ordered by CompareBookmarks, so when the current entry is greater the target
    // lies before it and the walk goes backwards. With m_oldRecNo at 5 and the target at 3, the
    // walk checks 4 and then 3. The position moves with the walk, so a miss leaves it at one end
    // of the list.
    const int step = order > 0 ? -1 : 1;
    for (int at = m_oldRecNo + step; at >= 0 && at < count; at += step) {
        m_oldRecNo = at;
        if (compare(at) == 0)
            return at;
    }
    return -1;
}

// The walk starts where the last look-up ended: back over greater entries, or on over smaller.
void TDBSumListProducer::InsertVirtualRecord(const TBookmarkStr& bookmark)
{
    const int count = static_cast<int>(m_virtualList.size());
    // Example: with list [A,C,E], last position 2 and new bookmark D, E compares greater and C
    // does not, so D goes in at 2 and gives [A,C,D,E]. An equal entry at the start position gets
    // the new one placed before it.
    int at = m_oldRecNo < 0 || m_oldRecNo >= count ? 0 : m_oldRecNo;
    if (count > 0) {
        const auto compare = [&](int i) {
            return m_dataSet->CompareBookmarks(m_virtualList[static_cast<std::size_t>(i)], bookmark);
        };
        if (compare(at) > 0) {
            while (at > 0 && compare(at - 1) > 0)
                --at;
        } else if (compare(at) < 0) {
            while (at < count && compare(at) < 0)
                ++at;
        }
    }
    m_virtualList.insert(m_virtualList.begin() + at, bookmark);
    // The new entry becomes the starting point of the next look-up.
    m_oldRecNo = at;
}

// ---- Hooking

void TDBSumListProducer::Subscribe(TDataSet& dataSet, TDataSetNotifyKind kind,
                                   void (TDBSumListProducer::*handler)(TDataSet*))
{
    m_subscriptions.push_back(dataSet.Subscribe(kind, TDataSetNotifyEvent(this, handler)));
}

void TDBSumListProducer::HookDataSetEvents()
{
    // Nothing is hooked without a data set or while EventsOverloaded holds.
    if (!m_dataSet || EventsOverloaded())
        return;
    Subscribe(*m_dataSet, dnAfterEdit, &TDBSumListProducer::DataSetAfterEdit);
    Subscribe(*m_dataSet, dnAfterInsert, &TDBSumListProducer::DataSetAfterInsert);
    Subscribe(*m_dataSet, dnAfterOpen, &TDBSumListProducer::DataSetAfterOpen);
    Subscribe(*m_dataSet, dnAfterPost, &TDBSumListProducer::DataSetAfterPost);
    Subscribe(*m_dataSet, dnAfterScroll, &TDBSumListProducer::DataSetAfterScroll);
    Subscribe(*m_dataSet, dnBeforeDelete, &TDBSumListProducer::DataSetBeforeDelete);
    Subscribe(*m_dataSet, dnAfterDelete, &TDBSumListProducer::DataSetAfterDelete);
    Subscribe(*m_dataSet, dnAfterClose, &TDBSumListProducer::DataSetAfterClose);
    Subscribe(*m_dataSet, dnAfterCancel, &TDBSumListProducer::DataSetAfterCancel);
    // A data set with a MasterSource also recalculates every total whenever its master scrolls.
    m_masterDataSet = DataSourceDataSetOfProperty(*m_dataSet, "MasterSource");
    if (m_masterDataSet)
        Subscribe(*m_masterDataSet, dnAfterScroll, &TDBSumListProducer::MasterAfterScroll);
}

void TDBSumListProducer::RestoreDataSetEvents()
{
    // Clearing the subscriptions unhooks every handler, and the state kept for the data set is
    // reset with them.
    m_subscriptions.clear();
    m_masterDataSet = nullptr;
    m_deletePending = false;
    m_virtualList.clear();
    m_oldRecNo = -1;
    m_triedInsert = false;
}

// ---- Totals

TField* TDBSumListProducer::SumField(const TDBSum& sum) const
{
    // An empty field name gives no field; a count item then counts every record.
    return sum.FieldName().empty() ? nullptr : m_dataSet->FieldByName(sum.FieldName());
}

// The current record's share of an item: its amount for sums and averages (0 when null), 10,000
// for a count when it counts the record.
std::int64_t TDBSumListProducer::Contribution(const TDBSum& sum) const
{
    const TField* field = SumField(sum);
    if (sum.GroupOperation() == goCount)
        return !field || !field->IsNull() ? Unit : 0;
    if (field->IsNull())
        return 0;
    if (IsNumberFieldType(field->DataType()))
        return FixedPoint(field->AsFloat());
    // Text that is no number adds nothing, rather than failing every recalculation.
    double value = 0;
    return TryStrToFloat(field->AsString(), value) ? FixedPoint(value) : 0;
}

void TDBSumListProducer::ClearTotals()
{
    for (int i = 0; i < m_sums->Count(); ++i) {
        TDBSum* sum = m_sums->SumAt(i);
        sum->m_totalValue = 0;
        sum->m_oldContribution = 0;
        sum->m_rawSum = 0;
        sum->m_nonNullCount = 0;
    }
    // Listeners are notified after every clear.
    m_sumListChanged(this);
}

void TDBSumListProducer::TakeFilter()
{
    m_filtered = m_dataSet->Filtered();
    m_filter = m_dataSet->Filter();
}

void TDBSumListProducer::RecalculateTotals()
{
    // If any of these conditions fails, the totals are left as they are.
    if (InactiveContext() || !m_active || !m_dataSet || !m_dataSet->Active() || !EventsOverloaded())
        return;
    try {
        ClearTotals();
        m_oldRecNo = -1;
        // With ExternalRecalc the OnRecalcAll handler fills the cleared totals itself. Otherwise
        // the producer walks the records and then raises OnAfterRecalcAll.
        m_onRecalcAll(this);
        if (!m_externalRecalc) {
            RunFullPass();
            m_onAfterRecalcAll(this);
        }
    } catch (...) {
        m_changing = false;
        m_sumListChanged(this);
        TakeFilter();
        throw;
    }
    // DataSetAfterScroll compares against this snapshot to detect a filter change.
    TakeFilter();
    m_changing = false;
    m_sumListChanged(this);
}

// Visits every record and comes back to the one the user was on.
void TDBSumListProducer::RunFullPass()
{
    const bool numbering = VirtualMode();
    // The walk is skipped when no item takes part and no bookmark list is needed.
    bool needed = numbering;
    for (int i = 0; i < m_sums->Count(); ++i)
        needed = needed || m_sums->SumAt(i)->TakesPart();
    if (!needed)
        return;
    TDataSet& dataSet = *m_dataSet;
    const TBookmarkStr saved = dataSet.Bookmark();
    // Controls are disabled so the bound grid does not follow each record. While the walk runs,
    // m_changing stops the scroll handler from starting another recalculation.
    dataSet.DisableControls();
    m_virtualList.clear();
    m_changing = true;
    try {
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            if (numbering)
                m_virtualList.push_back(dataSet.Bookmark());
            for (int i = 0; i < m_sums->Count(); ++i) {
                TDBSum& sum = *m_sums->SumAt(i);
                if (!sum.TakesPart())
                    continue;
                const std::int64_t share = Contribution(sum);
                if (sum.GroupOperation() == goAvg) {
                    sum.m_rawSum += share;
                    // An average counts only non-null values: the amounts 10, null and 20 give a
                    // raw 300,000 over 2, which is 150,000, or 15.
                    sum.m_nonNullCount += SumField(sum)->IsNull() ? 0 : 1;
                } else {
                    sum.m_totalValue += share;
                }
            }
        }
        for (int i = 0; i < m_sums->Count(); ++i)
            if (TDBSum& sum = *m_sums->SumAt(i); sum.GroupOperation() == goAvg)
                sum.m_totalValue = Average(sum.m_rawSum, sum.m_nonNullCount);
        // The saved record is restored if it is still valid; otherwise the cursor goes to the
        // first record.
        if (!saved.empty() && dataSet.BookmarkValid(saved))
            dataSet.SetBookmark(saved);
        else
            dataSet.First();
    } catch (...) {
        // EnableControls is called on both the failure path and the success path.
        dataSet.EnableControls();
        throw;
    }
    dataSet.EnableControls();
}

// ---- Incremental changes

void TDBSumListProducer::DataSetAfterEdit(TDataSet*)
{
    if (!m_active)
        return;
    for (int i = 0; i < m_sums->Count(); ++i) {
        TDBSum& sum = *m_sums->SumAt(i);
        if (!sum.TakesPart())
            continue;
        // The record's share before editing is kept, so post can add just the difference.
        sum.m_oldContribution = Contribution(sum);
        const TField* field = SumField(sum);
        sum.m_oldValueNull = !field || field->IsNull();
    }
}

void TDBSumListProducer::DataSetAfterInsert(TDataSet*)
{
    if (!m_active)
        return;
    for (int i = 0; i < m_sums->Count(); ++i) {
        TDBSum& sum = *m_sums->SumAt(i);
        if (!sum.TakesPart())
            continue;
        const TField* field = SumField(sum);
        sum.m_oldValueNull = true;
        // A new record starts with a null old value, so its post adds almost its whole share.
        sum.m_oldContribution = sum.GroupOperation() == goCount && field && !field->IsNull() ? Unit : 0;
    }
    if (!VirtualMode())
        return;
    // An unposted record may not have a bookmark yet. In that case it is put into the list at
    // post, in order.
    if (const TBookmarkStr bookmark = m_dataSet->Bookmark(); !bookmark.empty())
        m_virtualList.push_back(bookmark);
    else
        m_triedInsert = true;
}

void TDBSumListProducer::DataSetAfterPost(TDataSet*)
{
    if (!m_active)
        return;
    for (int i = 0; i < m_sums->Count(); ++i) {
        TDBSum& sum = *m_sums->SumAt(i);
        if (!sum.TakesPart())
            continue;
        const std::int64_t share = Contribution(sum);
        if (sum.GroupOperation() == goAvg) {
            // The non-null count changes only when nullness changed: null to a value adds one, and
            // a value to null removes one.
            const bool isNull = SumField(sum)->IsNull();
            if (isNull && !sum.m_oldValueNull)
                --sum.m_nonNullCount;
            else if (!isNull && sum.m_oldValueNull)
                ++sum.m_nonNullCount;
            // Example: editing an amount from 10 to 25 adds 250,000 − 100,000 = 150,000 to the raw
            // sum.
            sum.m_rawSum += share - sum.m_oldContribution;
            sum.m_totalValue = Average(sum.m_rawSum, sum.m_nonNullCount);
        } else {
            sum.m_totalValue += share - sum.m_oldContribution;
        }
    }
    // A record inserted without a bookmark now has one from post, so it is placed in order.
    if (VirtualMode() && m_triedInsert) {
        InsertVirtualRecord(m_dataSet->Bookmark());
        m_triedInsert = false;
    }
    m_sumListChanged(this);
}

void TDBSumListProducer::DataSetAfterCancel(TDataSet*)
{
    // A cancelled insert drops the pending list insertion.
    if (m_active)
        m_triedInsert = false;
}

// Only taken here: the delete may still fail in the database, and the totals must then stay.
void TDBSumListProducer::DataSetBeforeDelete(TDataSet*)
{
    m_deletePending = false;
    if (!m_active)
        return;
    // The record's list position is looked up now, while its bookmark still exists.
    m_deletedVirtualRecord = VirtualMode() ? LocateVirtualRecord(m_dataSet->Bookmark()) : -1;
    for (int i = 0; i < m_sums->Count(); ++i) {
        TDBSum& sum = *m_sums->SumAt(i);
        if (!sum.TakesPart())
            continue;
        sum.m_deleteContribution = Contribution(sum);
        const TField* field = SumField(sum);
        sum.m_deleteCounted = field && !field->IsNull();
    }
    m_deletePending = true;
}

void TDBSumListProducer::DataSetAfterDelete(TDataSet*)
{
    // Without a matching BeforeDelete, the totals are left untouched.
    if (!m_active || !m_deletePending)
        return;
    m_deletePending = false;
    if (m_deletedVirtualRecord >= 0 && m_deletedVirtualRecord < static_cast<int>(m_virtualList.size()))
        m_virtualList.erase(m_virtualList.begin() + m_deletedVirtualRecord);
    m_deletedVirtualRecord = -1;
    for (int i = 0; i < m_sums->Count(); ++i) {
        TDBSum& sum = *m_sums->SumAt(i);
        if (!sum.TakesPart())
            continue;
        if (sum.GroupOperation() == goAvg) {
            sum.m_rawSum -= sum.m_deleteContribution;
            sum.m_nonNullCount -= sum.m_deleteCounted ? 1 : 0;
            sum.m_totalValue = Average(sum.m_rawSum, sum.m_nonNullCount);
        } else {
            sum.m_totalValue -= sum.m_deleteContribution;
        }
    }
    m_sumListChanged(this);
}

// Opening always tries a full recalculation, subject to the checks in RecalculateTotals.
void TDBSumListProducer::DataSetAfterOpen(TDataSet*) { RecalculateTotals(); }

void TDBSumListProducer::DataSetAfterClose(TDataSet*)
{
    if (!m_active)
        return;
    // Closing zeroes the totals and forgets the bookmark list but keeps the hooks, so the next
    // open recalculates.
    ClearTotals();
    m_changing = false;
    m_virtualList.clear();
    m_oldRecNo = -1;
}

void TDBSumListProducer::DataSetAfterScroll(TDataSet* dataSet)
{
    // Scrolls caused by the recalculation's own walk are ignored.
    if (!m_active || m_changing)
        return;
    // Only a filter change triggers a recalculation: toggling Filtered, or new filter text while
    // filtered. Ordinary scrolling does nothing here.
    const bool filterChanged = dataSet->Filtered() != m_filtered ||
                               (dataSet->Filtered() && dataSet->Filter() != m_filter);
    if (filterChanged)
        RecalculateTotals();
}

void TDBSumListProducer::MasterAfterScroll(TDataSet*)
{
    // Every total is recomputed when the master scrolls, except during a walk already in progress.
    if (m_active && !m_changing)
        RecalculateTotals();
}
