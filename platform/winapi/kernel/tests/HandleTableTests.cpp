/*
 * Checks the generic handle table: a removed handle's slot is reused under a new generation, so
 * stale, made-up or wrongly tagged handles find nothing. Handles keep the bit layout the table is
 * given. A full table refuses new entries, and RemoveIf lets a predicate keep an entry. Concurrent
 * adds and removes never share a handle.
 */
#include "platform/winapi/kernel/HandleTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

struct Thing {
    int value = 0;
};

using Things = winapi_kernel::HandleTable<Thing, void*>;

std::uintptr_t Bits(void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

TEST(HandleTableTest, StaleMadeUpAndForeignHandlesFindNothing)
{
    // Puts a kind tag in the top byte of every handle this table hands out.
    Things table(winapi_kernel::HandleLayout{.tag = std::uintptr_t{0x5} << 56});
    void* first = table.Add(std::make_shared<Thing>(Thing{1}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(table.Remove(first), nullptr);
    void* reused = table.Add(std::make_shared<Thing>(Thing{2}));

    // The slot is reused under a new generation: the old handle must not reach the new object.
    EXPECT_NE(reused, first);
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Remove(first), nullptr);
    ASSERT_NE(table.Find(reused), nullptr);
    EXPECT_EQ(table.Find(reused)->value, 2);

    // Masking off the top byte removes the tag, so the handle names the right slot but the wrong
    // kind.
    const std::uintptr_t madeUp[] = {0, Bits(reused) & ~(std::uintptr_t{0xFF} << 56), // same slot, other kind
                                     Bits(reused) + 1,                                // next, empty slot
                                     ~std::uintptr_t{0}};
    for (const std::uintptr_t bits : madeUp)
        EXPECT_EQ(table.Find(reinterpret_cast<void*>(bits)), nullptr) << std::hex << bits;
}

TEST(HandleTableTest, KeepsTheLayoutItIsGiven)
{
    // Kernel-shaped: multiples of four with the generation in the high half.
    Things kernel(winapi_kernel::HandleLayout{.indexShift = 2, .indexBits = 30, .generationBits = 32});
    const auto handle = Bits(kernel.Add(std::make_shared<Thing>()));
    EXPECT_EQ(handle & 3, 0u);
    // The first handle has index 1, which shifted by two is 4, with generation 1 in the upper 32
    // bits.
    EXPECT_EQ(handle & 0xFFFFFFFFu, 4u);
    EXPECT_EQ(handle >> 32, 1u);

    // Window-shaped: every handle fits in 31 bits, whatever the generation has reached.
    Things windows(winapi_kernel::HandleLayout{.indexShift = 0, .indexBits = 16, .generationBits = 15});
    // 0x9000 cycles (36864) exceed the 32768 values of a 15-bit generation, so the generation
    // wraps on one slot while each handle stays below bit 31.
    for (int i = 0; i < 0x9000; ++i) {
        void* window = windows.Add(std::make_shared<Thing>());
        ASSERT_EQ(Bits(window) >> 31, 0u);
        ASSERT_NE(windows.Remove(window), nullptr);
    }
}

TEST(HandleTableTest, AFullTableRefusesAndRemoveIfAsksFirst)
{
    // Two index bits give four index values, but only three handles fit, as the fourth Add shows.
    Things table(winapi_kernel::HandleLayout{.indexShift = 0, .indexBits = 2, .generationBits = 8});
    std::vector<void*> handles;
    for (int i = 0; i < 3; ++i)
        handles.push_back(table.Add(std::make_shared<Thing>(Thing{i})));
    EXPECT_EQ(table.Add(std::make_shared<Thing>()), nullptr);
    // Handles lists the live handles in the order they were added.
    EXPECT_EQ(table.Handles(), handles);

    // The predicate says no for the entry with value 1, so it is found but kept.
    const auto kept = table.RemoveIf(handles[1], [](Thing& thing) { return thing.value != 1; });
    EXPECT_TRUE(kept.found);
    EXPECT_EQ(kept.removed, nullptr);
    EXPECT_NE(table.Find(handles[1]), nullptr);
    // Adding 0x10 changes bits above the two index bits, so the slot matches but the generation
    // does not.
    const auto stale = table.RemoveIf(reinterpret_cast<void*>(Bits(handles[1]) + 0x10), [](Thing&) { return true; });
    EXPECT_FALSE(stale.found);
}

TEST(HandleTableTest, ThreadsAddingAndRemovingNeverShareAHandle)
{
    Things table;
    constexpr int threadCount = 4;
    constexpr int rounds = 2000;
    std::vector<std::thread> threads;
    std::vector<int> mismatches(threadCount);
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                // Each thread checks that its own handle leads back to its own object and that
                // Remove returns that same object.
                void* handle = table.Add(std::make_shared<Thing>(Thing{t}));
                const auto found = table.Find(handle);
                if (!found || found->value != t || table.Remove(handle) != found)
                    ++mismatches[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(threadCount, 0));
    EXPECT_TRUE(table.Handles().empty());
}

} // namespace
