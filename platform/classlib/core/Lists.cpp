/*
 * TList keeps raw pointers in a vector. Each change that puts a non-null item in or takes one out
 * calls the virtual Notify, which TList ignores and TObjectList uses to delete owned objects on
 * lnDeleted. Extract reports lnExtracted instead, so the item survives. Index errors raise
 * EListError with the index.
 */
#include "platform/classlib/core/Lists.h"

#include "platform/classlib/core/Objects.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <string>

namespace {

[[noreturn]] void RaiseIndexError(int index)
{
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

void TList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
}

void TList::SetCount(int count)
{
    if (count < 0)
        throw EListError("List count out of bounds (" + std::to_string(count) + ")");
    // Shrinking deletes from the end one item at a time so that each item is notified; growing
    // adds null slots with no notification.
    while (Count() > count)
        Delete(Count() - 1);
    m_items.resize(static_cast<std::size_t>(count), nullptr);
}

void* TList::Items(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)];
}

void TList::SetItems(int index, void* item)
{
    CheckIndex(index);
    void*& slot = m_items[static_cast<std::size_t>(index)];
    // Assigning the item already in the slot does nothing, so an owning list does not delete an
    // object put back in its own place.
    if (slot == item)
        return;
    void* old = slot;
    // The slot is updated before Notify runs, so Notify sees the list in its new state.
    slot = item;
    if (old)
        Notify(old, TListNotification::lnDeleted);
    if (item)
        Notify(item, TListNotification::lnAdded);
}

int TList::Add(void* item)
{
    const int index = Count();
    Insert(index, item);
    return index;
}

void TList::Insert(int index, void* item)
{
    // Unlike CheckIndex, this allows index == Count(), which appends.
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    m_items.insert(m_items.begin() + index, item);
    if (item)
        Notify(item, TListNotification::lnAdded);
}

void TList::Delete(int index)
{
    CheckIndex(index);
    void* item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    if (item)
        Notify(item, TListNotification::lnDeleted);
}

int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    // Erases directly rather than through Delete, so Notify receives lnExtracted and an owning
    // list does not delete the item.
    m_items.erase(m_items.begin() + index);
    if (item)
        Notify(item, TListNotification::lnExtracted);
    return item;
}

void TList::Clear()
{
    SetCount(0);
    m_items.shrink_to_fit();
}

int TList::IndexOf(void* item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void TList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(m_items[static_cast<std::size_t>(index1)], m_items[static_cast<std::size_t>(index2)]);
}

void TList::Move(int curIndex, int newIndex)
{
    // An unchanged index returns before any check is made.
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    void* item = m_items[static_cast<std::size_t>(curIndex)];
    // Inserting into the shortened vector leaves the item at newIndex: [A,B,C] with Move(0,2)
    // gives [B,C,A].
    m_items.erase(m_items.begin() + curIndex);
    m_items.insert(m_items.begin() + newIndex, item);
}

// Drops null slots without notification; a null item is never notified anyway.
void TList::Pack() { std::erase(m_items, nullptr); }

void TList::Sort(const TListSortCompare& compare)
{
    // A stable sort keeps items that compare equal in their order, and a negative result from
    // compare means a comes first.
    std::stable_sort(m_items.begin(), m_items.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

void TList::Notify(void*, TListNotification) {}

// Clear runs here, while TObjectList::Notify is still the override in effect, so owned objects get
// deleted.
TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(void* item, TListNotification action)
{
    if (m_ownsObjects && action == TListNotification::lnDeleted)
        delete static_cast<TObject*>(item);
}
