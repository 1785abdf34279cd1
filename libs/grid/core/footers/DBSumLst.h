#pragma once

#include "platform/classlib/core/Collections.h"
#include "platform/classlib/core/Events.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/DBSubscriptions.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IDataGridGx;
class TDataSet;
class TDBSumListProducer;
class TField;

enum TGroupOperation { goSum, goAvg, goCount };

[[nodiscard]] const TTypeInfo& GroupOperationTypeInfo();

// One aggregate of a field: its sum, average or count. Amounts are fixed-point, value x 10,000
// rounded half to even (a count adds 10,000 per record); a value too large for that raises
// EInvalidOp rather than wrapping.
class TDBSum : public TCollectionItem {
    CLASSLIB_DECLARE_CLASS;

    explicit TDBSum(TCollection* collection) : TCollectionItem(collection) {}

    [[nodiscard]] const std::string& FieldName() const { return m_fieldName; }
    void SetFieldName(const std::string& name);
    [[nodiscard]] TGroupOperation GroupOperation() const { return m_groupOperation; }
    void SetGroupOperation(TGroupOperation operation);
    [[nodiscard]] std::int64_t TotalValue() const { return m_totalValue; }
    // Counts and sums without a field name take part; sums and averages need a field.
    [[nodiscard]] bool TakesPart() const { return m_groupOperation == goCount || !m_fieldName.empty(); }
    void Assign(const TPersistent* source) override;

private:
    friend class TDBSumListProducer;

    std::string m_fieldName;
    TGroupOperation m_groupOperation = goSum;
    std::int64_t m_oldContribution = 0;
    int m_nonNullCount = 0;
    std::int64_t m_rawSum = 0;
    bool m_oldValueNull = true;
    std::int64_t m_totalValue = 0;
    // What the record about to be deleted adds, taken before the delete and applied after it.
    std::int64_t m_deleteContribution = 0;
    bool m_deleteCounted = false;
};

// The items of a producer; a change of any of them recalculates everything.
class TDBSumCollection : public TCollection {
    CLASSLIB_DECLARE_CLASS;

    explicit TDBSumCollection(TDBSumListProducer* producer);
    [[nodiscard]] TPersistent* GetOwner() const override;
    [[nodiscard]] TDBSum* Add() { return static_cast<TDBSum*>(TCollection::Add()); }
    [[nodiscard]] TDBSum* SumAt(int index) const { return static_cast<TDBSum*>(Items(index)); }

protected:
    void Update(TCollectionItem* item) override;

private:
    TDBSumListProducer* m_producer;
};

// Running sums, averages and counts of a data set's fields for the grid's footers. It follows the
// data set's events through subscriptions (the data set keeps calling the application's own
// handlers): a full pass when the data set opens, its filter changed or its master scrolled;
// incremental changes on edit, insert, post and delete.
//
// With VirtualRecords it also numbers the records of a data set that does not number them itself:
// it keeps their bookmarks in record order, built by the full pass and kept by inserts and deletes,
// and a record's number is its place in that list.
class TDBSumListProducer : public TPersistent {
    CLASSLIB_DECLARE_CLASS;

    // owner: the data grid, or null; while it loads the producer stays unhooked.
    explicit TDBSumListProducer(IDataGridGx* owner = nullptr);
    ~TDBSumListProducer() override;

    void Assign(const TPersistent* source) override;

    [[nodiscard]] bool Active() const { return m_active; }
    void SetActive(bool value);
    [[nodiscard]] TDataSet* DataSet() const { return m_dataSet; }
    // The owner sets none when the data set is destroyed.
    void SetDataSet(TDataSet* dataSet);
    [[nodiscard]] bool ExternalRecalc() const { return m_externalRecalc; }
    void SetExternalRecalc(bool value);
    [[nodiscard]] TDBSumCollection* SumCollection() const { return m_sums.get(); }
    [[nodiscard]] TDBSum* GetSumByOpAndFName(TGroupOperation operation, std::string_view fieldName) const;
    [[nodiscard]] bool EventsOverloaded() const { return !m_subscriptions.empty(); }
    void Loaded();

    [[nodiscard]] bool VirtualRecords() const { return m_virtualRecords; }
    void SetVirtualRecords(bool value);
    [[nodiscard]] bool IsSequenced() const;
    [[nodiscard]] int RecordCount() const;
    [[nodiscard]] int ReadRecNo() const;
    void WriteRecNo(int recNo);
    // The place of `bookmark` in the numbered records; -1 when it is not among them. The search
    // starts where the last one ended, so looking up neighbouring records is short.
    [[nodiscard]] int LocateVirtualRecord(const TBookmarkStr& bookmark) const;

    void Activate(bool recalc);
    void Deactivate(bool clear);
    virtual void ClearTotals();
    virtual void RecalculateTotals();

    [[nodiscard]] const TNotifyEvent& SumListChanged() const { return m_sumListChanged; }
    void SetSumListChanged(const TNotifyEvent& handler) { m_sumListChanged = handler; }
    [[nodiscard]] const TNotifyEvent& OnRecalcAll() const { return m_onRecalcAll; }
    void SetOnRecalcAll(const TNotifyEvent& handler) { m_onRecalcAll = handler; }
    [[nodiscard]] const TNotifyEvent& OnAfterRecalcAll() const { return m_onAfterRecalcAll; }
    void SetOnAfterRecalcAll(const TNotifyEvent& handler) { m_onAfterRecalcAll = handler; }

protected:
    virtual void HookDataSetEvents();
    virtual void RestoreDataSetEvents();
    virtual void DataSetAfterEdit(TDataSet* dataSet);
    virtual void DataSetAfterInsert(TDataSet* dataSet);
    virtual void DataSetAfterPost(TDataSet* dataSet);
    virtual void DataSetAfterCancel(TDataSet* dataSet);
    virtual void DataSetBeforeDelete(TDataSet* dataSet);
    virtual void DataSetAfterDelete(TDataSet* dataSet);
    virtual void DataSetAfterOpen(TDataSet* dataSet);
    virtual void DataSetAfterClose(TDataSet* dataSet);
    virtual void DataSetAfterScroll(TDataSet* dataSet);
    virtual void MasterAfterScroll(TDataSet* dataSet);

private:
    [[nodiscard]] bool InactiveContext() const;
    [[nodiscard]] TField* SumField(const TDBSum& sum) const;
    [[nodiscard]] std::int64_t Contribution(const TDBSum& sum) const;
    void RunFullPass();
    void TakeFilter();
    // The producer numbers the records itself.
    [[nodiscard]] bool VirtualMode() const;
    // Puts a record posted after an insert into the numbered records at its place in record order.
    void InsertVirtualRecord(const TBookmarkStr& bookmark);
    void Subscribe(TDataSet& dataSet, TDataSetNotifyKind kind, void (TDBSumListProducer::*handler)(TDataSet*));

    IDataGridGx* m_owner;
    std::unique_ptr<TDBSumCollection> m_sums;
    bool m_active = true;
    TDataSet* m_dataSet = nullptr;
    TDataSet* m_masterDataSet = nullptr;
    bool m_externalRecalc = false;
    bool m_changing = false;
    bool m_deletePending = false;
    bool m_virtualRecords = false;
    // The bookmarks of the records in record order, when the producer numbers them.
    std::vector<TBookmarkStr> m_virtualList;
    // Where the last look-up in the list ended; -1 when none has run since the last full pass.
    mutable int m_oldRecNo = -1;
    // An inserted record had no bookmark yet: it joins the list when it is posted.
    bool m_triedInsert = false;
    // The place of the record about to be deleted, which leaves the list once it is gone.
    int m_deletedVirtualRecord = -1;
    std::string m_filter;
    bool m_filtered = false;
    std::vector<TDataSetSubscription> m_subscriptions;
    TNotifyEvent m_sumListChanged;
    TNotifyEvent m_onRecalcAll;
    TNotifyEvent m_onAfterRecalcAll;
};
