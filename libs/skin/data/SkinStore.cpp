/*
 * Registers and implements a component that owns a collection of items, each holding a name and a
 * packed skin in a memory stream. DescribeItem and DescribeStore publish the properties the class
 * library streams. DefineProperties adds the skin bytes as a binary property, read by ReadData and
 * written by WriteData. CopyWhole serves saving, assigning and writing alike: it always copies
 * from the source's start and then restores the source's position.
 */
#include "libs/skin/data/SkinStore.h"

#include "platform/classlib/core/Filer.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/rtl/Exceptions.h"

namespace {

void DescribeItem(TClassBuilder& c)
{
    c.String("Name", &TSkinCollectionItem::Name, &TSkinCollectionItem::SetName);
    c.String("SkinData", &TSkinCollectionItem::SkinData, &TSkinCollectionItem::SetSkinData);
    // The null setter makes DataSize read-only; it reports the stream's size.
    c.Integer("DataSize", &TSkinCollectionItem::DataSize, static_cast<void (TSkinCollectionItem::*)(int)>(nullptr));
}

void DescribeStore(TClassBuilder& c) { c.Object("Store", &TSkinStore::Store, &TSkinStore::SetStore); }

// Copies all of `source` into `target` at its position and puts `source` back where it was.
void CopyWhole(TStream& source, TStream& target)
{
    const std::int64_t position = source.Position();
    source.SetPosition(0);
    target.CopyFrom(source, source.Size());
    source.SetPosition(position);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TSkinCollectionItem, TCollectionItem, CollectionItemCreator<TSkinCollectionItem>, DescribeItem)
CLASSLIB_IMPLEMENT_CLASS(TSkinCollection, TOwnedCollection, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TSkinStore, TComponent, ComponentCreator<TSkinStore>, DescribeStore)

TSkinCollectionItem::TSkinCollectionItem(TCollection* collection)
    : TCollectionItem(collection), m_name("SkinItem" + std::to_string(ID()))
{
}

void TSkinCollectionItem::SetName(const std::string& name)
{
    // Keeping the current name returns before the search, so an item never clashes with itself.
    if (name == m_name)
        return;
    if (TCollection* owner = Collection()) {
        for (int i = 0; i < owner->Count(); ++i) {
            const auto* other = static_cast<const TSkinCollectionItem*>(owner->Items(i));
            // The comparison is exact, so two names that differ only in case are both allowed.
            if (other != this && other->m_name == name)
                throw Exception("The name " + name + " is already used.");
        }
    }
    m_name = name;
}

void TSkinCollectionItem::SaveSkinToStream(TStream& target) { CopyWhole(m_data, target); }

void TSkinCollectionItem::Assign(const TPersistent* source)
{
    if (const auto* item = dynamic_cast<const TSkinCollectionItem*>(source)) {
        m_name = item->m_name;
        // The old bytes are dropped before the copy because CopyWhole writes at the target's
        // current position.
        m_data.Clear();
        CopyWhole(item->m_data, m_data);
        return;
    }
    TCollectionItem::Assign(source);
}

void TSkinCollectionItem::DefineProperties(TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "DataStream", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
        true);
}

void TSkinCollectionItem::ReadData(TStream& stream)
{
    m_data.Clear();
    stream.SetPosition(0);
    // An empty stream leaves the data empty and rewound.
    if (stream.Size() > 0)
        m_data.CopyFrom(stream, stream.Size());
    m_data.SetPosition(0);
}

void TSkinCollectionItem::WriteData(TStream& stream) { CopyWhole(m_data, stream); }

TSkinCollection::TSkinCollection(TPersistent* owner) : TOwnedCollection(owner, TSkinCollectionItem::StaticClass()) {}

TSkinStore::TSkinStore(TComponent* owner) : TComponent(owner), m_store(std::make_unique<TSkinCollection>(this)) {}

TSkinStore::~TSkinStore() = default;

void TSkinStore::SetStore(TSkinCollection* store)
{
    // The store keeps its own collection and copies the given collection's items into it.
    if (store)
        m_store->Assign(store);
}
