/*
 * Keeps an ordered list of items that attach and detach themselves: an item's constructor and
 * destructor go through SetCollection, which calls InsertItem or RemoveItem, so deleting an item
 * is how it leaves the list. Each insertion gives the item the next ID from m_nextID. Every change
 * ends in Changed, which calls the virtual Update only while m_updateCount is zero, so a
 * BeginUpdate/EndUpdate pair folds a batch into one Update at the end. Notify lets a derived
 * collection watch items being added, deleted and extracted.
 */
#include "platform/classlib/core/Collections.h"

#include "platform/rtl/Format.h"

#include <algorithm>

namespace {

[[noreturn]] void RaiseIndexError(int index) { throw EListError(Format("List index out of bounds (%d)", {index})); }

} // namespace

// ---- TCollectionItem -------------------------------------------------------------------------

CLASSLIB_IMPLEMENT_CLASS(TCollectionItem, TPersistent, CollectionItemCreator<TCollectionItem>, nullptr)

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* collection)
{
    // Moving to the same collection does nothing; otherwise the item leaves the old list before
    // joining the new one, so it is never in two lists at once.
    if (collection == m_collection)
        return;
    if (m_collection)
        m_collection->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!m_collection)
        return -1;
    const auto& items = m_collection->m_items;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    if (!m_collection || index == Index())
        return;
    m_collection->MoveItem(this, index);
    // Changed(true) hands nullptr to Update, meaning the whole collection changed, since a move
    // also shifts the indexes of other items.
    Changed(true);
}

void TCollectionItem::SetDisplayName(const std::string&) { Changed(false); }

void TCollectionItem::Changed(bool allItems)
{
    // While an update is open nothing is reported here; the EndUpdate that closes it reports the
    // whole collection instead.
    if (m_collection && m_collection->m_updateCount == 0)
        m_collection->Update(allItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const { return m_collection; }

std::string TCollectionItem::GetNamePath() const
{
    if (!m_collection)
        return ClassName();
    return Format("%s[%d]", {m_collection->GetNamePath(), Index()});
}

// ---- TCollection -----------------------------------------------------------------------------

CLASSLIB_IMPLEMENT_CLASS(TCollection, TPersistent, nullptr, nullptr)

TCollection::TCollection(TClass itemClass) : m_itemClass(itemClass) {}

TCollection::~TCollection()
{
    // The derived part is gone: no Update calls from here on.
    m_updateCount = 1;
    Clear();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    return m_items[static_cast<std::size_t>(index)];
}

void TCollection::SetItems(int index, const TCollectionItem* value) { Items(index)->Assign(value); }

TCollectionItem* TCollection::Add()
{
    // InsertItem skips Notify and Changed while the item is being built, so they run here, once
    // the item's constructors have finished.
    TCollectionItem* item = ConstructItem();
    Notify(item, cnAdded);
    Changed();
    return item;
}

TCollectionItem* TCollection::ConstructItem()
{
    // Raises m_constructingItem for the duration of Create and lowers it on every exit, a throw
    // included.
    struct Constructing {
        explicit Constructing(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Constructing() { m_flag = false; }
        bool& m_flag;
    } constructing(m_constructingItem);
    TObject* created = m_itemClass->Create(this);
    auto* item = dynamic_cast<TCollectionItem*>(created);
    if (!item) {
        delete created;
        throw EInvalidCast("Invalid class typecast");
    }
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    // Appends first, then moves: with 3 items, Insert(0) adds a fourth at index 3 and moves it to
    // 0, while Insert(3) leaves it where Add put it.
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    TCollectionItem* item = Items(index);
    // The delete runs the item's destructor, which calls RemoveItem, so Notify then also sees
    // cnExtracting and Changed runs.
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear()
{
    if (m_items.empty())
        return;
    BeginUpdate();
    // Each deleted item erases itself from m_items through RemoveItem, which is what shrinks the
    // list; the update bracket folds all those removals into one Update.
    while (!m_items.empty())
        delete m_items.back();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [id](TCollectionItem* i) { return i->m_id == id; });
    return found == m_items.end() ? nullptr : *found;
}

void TCollection::BeginUpdate() { ++m_updateCount; }

void TCollection::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0)
        Changed();
}

void TCollection::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning a collection to itself would clear the very items it copies from.
    if (other == this)
        return;
    BeginUpdate();
    // The catch closes the update even on a throw, so a failed copy does not leave Update muted.
    try {
        Clear();
        for (TCollectionItem* item : other->m_items)
            Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TCollection::GetNamePath() const
{
    const TPersistent* owner = GetOwner();
    return owner ? owner->GetNamePath() : ClassName();
}

void TCollection::Changed()
{
    if (m_updateCount == 0)
        Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::InsertItem(TCollectionItem* item)
{
    m_items.push_back(item);
    item->m_collection = this;
    item->m_id = m_nextID++;
    if (m_constructingItem)
        return;
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    Notify(item, cnExtracting);
    std::erase(m_items, item);
    item->m_collection = nullptr;
    Changed();
}

void TCollection::MoveItem(TCollectionItem* item, int index)
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    // The bound is checked while the item is still counted. Moving A to 2 in [A,B,C]: erasing
    // gives [B,C], inserting at 2 gives [B,C,A].
    std::erase(m_items, item);
    m_items.insert(m_items.begin() + index, item);
}

// ---- TOwnedCollection ------------------------------------------------------------------------

CLASSLIB_IMPLEMENT_CLASS(TOwnedCollection, TCollection, nullptr, nullptr)

TOwnedCollection::TOwnedCollection(TPersistent* owner, TClass itemClass) : TCollection(itemClass), m_owner(owner) {}
