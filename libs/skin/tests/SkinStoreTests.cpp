/*
 * Tests TSkinStore and its collection items: default names taken from each item's id,
 * case-sensitive unique naming, copying one store's items into another, and a round trip of a
 * store through form text. The fixture registers TSkinStore before any form text is read. Add
 * casts the collection's new item to TSkinCollectionItem. Each item keeps its bytes in the memory
 * stream returned by Data(), which Put replaces.
 */
#include "libs/skin/data/SkinStore.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Returns the stream's whole content, whatever its current position.
std::string Bytes(TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

void Put(TSkinCollectionItem& item, const std::string& bytes)
{
    item.Data().Clear();
    item.Data().WriteBuffer(bytes.data(), bytes.size());
}

class SkinStoreTest : public testing::Test {
protected:
    SkinStoreTest() { RegisterClasses({TSkinStore::StaticClass()}); }

    TSkinCollectionItem& Add() { return *static_cast<TSkinCollectionItem*>(m_store.Store()->Add()); }

    TSkinStore m_store{nullptr};
};

TEST_F(SkinStoreTest, NewItemsAreNamedByTheirId)
{
    EXPECT_EQ(Add().Name(), "SkinItem0");
    EXPECT_EQ(Add().DisplayName(), "SkinItem1");
    // Deleting the first item does not free its id for reuse, so the next name is SkinItem2.
    m_store.Store()->Delete(0);
    EXPECT_EQ(Add().Name(), "SkinItem2");
}

TEST_F(SkinStoreTest, NamesAreUniqueWithCase)
{
    TSkinCollectionItem& first = Add();
    TSkinCollectionItem& second = Add();
    first.SetName("SkinItem0");
    EXPECT_EQ(first.Name(), "SkinItem0");
    // A name that differs from another only in case is accepted.
    second.SetName("skinitem0");
    EXPECT_EQ(second.Name(), "skinitem0");
    try {
        // An exact duplicate throws with this message, and the item keeps its previous name.
        second.SetName("SkinItem0");
        FAIL() << "a duplicate name was taken";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "The name SkinItem0 is already used.");
    }
    EXPECT_EQ(second.Name(), "skinitem0");
}

TEST_F(SkinStoreTest, AssignCopiesNameAndBytesAndKeepsTheSourcePosition)
{
    TSkinCollectionItem& source = Add();
    source.SetName("Blue");
    Put(source, "packed skin");
    // A non-zero position shows that neither copying nor saving moves the source stream.
    source.Data().SetPosition(3);
    TSkinStore other(nullptr);
    // Assigning a store copies its items; assigning null afterwards leaves the copied item in
    // place.
    other.SetStore(m_store.Store());
    other.SetStore(nullptr);
    ASSERT_EQ(other.Store()->Count(), 1);
    TSkinCollectionItem& copy = *other.Store()->Items(0);
    EXPECT_EQ(copy.Name(), "Blue");
    EXPECT_EQ(Bytes(copy.Data()), "packed skin");
    EXPECT_EQ(copy.DataSize(), 11);
    EXPECT_EQ(source.Data().Position(), 3);

    TMemoryStream target;
    target.WriteBuffer(">", 1);
    // Saving appends all of the item's bytes from the start after the target's existing content,
    // regardless of the source position.
    source.SaveSkinToStream(target);
    EXPECT_EQ(Bytes(target), ">packed skin");
    EXPECT_EQ(source.Data().Position(), 3);
}

TEST_F(SkinStoreTest, ItemsTravelThroughFormData)
{
    m_store.SetName("SkinStore1");
    Add();
    TSkinCollectionItem& full = Add();
    full.SetName("Night");
    // 300 bytes of i * 7 truncated to char, including zero bytes.
    std::string bytes(300, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    Put(full, bytes);

    const std::string text = WriteComponentText(&m_store);
    EXPECT_NE(text.find("DataStream"), std::string::npos);
    EXPECT_NE(text.find("Night"), std::string::npos);

    std::unique_ptr<TComponent> read(ReadComponentText(text));
    auto* store = dynamic_cast<TSkinStore*>(read.get());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->Store()->Count(), 2);
    EXPECT_EQ(store->Store()->Items(0)->Name(), "SkinItem0");
    EXPECT_EQ(store->Store()->Items(0)->DataSize(), 0);
    EXPECT_EQ(store->Store()->Items(1)->Name(), "Night");
    EXPECT_EQ(Bytes(store->Store()->Items(1)->Data()), bytes);
    // An item that holds data reports the fixed text "Load Skin".
    EXPECT_EQ(store->Store()->Items(1)->SkinData(), "Load Skin");
}

} // namespace
