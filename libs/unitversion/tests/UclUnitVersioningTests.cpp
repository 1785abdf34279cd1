/*
 * Tests the shared block, the registry lists and the unit start-up and shut-down, mostly against a
 * FakePageSpace installed for the duration of each test. The block helpers write and read the
 * layout by raw offsets and constants, independent of the library's own helpers, so a change in
 * layout shows up as a mismatch. Module-state tests cover reuse of a block, the order in which
 * modules shut down, skipping foreign pages, and falling back to a private registry. Providers
 * record removals and their own destruction, which shows when the registry holding them is
 * destroyed.
 */
#include "libs/unitversion/UclUnitVersioning.h"
#include "libs/unitversion/UclUnits.h"

#include "platform/rtl/Exceptions.h"
#include "platform/winapi/kernel/PageSpace.h"
#include "platform/winapi/kernel/Processes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The block as another module of the process would have written it.
constexpr SIZE_T ReferenceCountAt = 264;
// The payload slot follows the trailer marks and is read as pointer-sized.
constexpr SIZE_T PayloadAt = 280;

// Builds distinct fake module handles from plain numbers; they are only compared, never
// dereferenced.
HINSTANCE Instance(UINT_PTR value) { return reinterpret_cast<HINSTANCE>(value); }

DWORD DwordAt(const BYTE* block, SIZE_T offset)
{
    DWORD value = 0;
    std::memcpy(&value, block + offset, sizeof(value));
    return value;
}

void SetDwordAt(BYTE* block, SIZE_T offset, DWORD value) { std::memcpy(block + offset, &value, sizeof(value)); }

LPVOID PayloadOf(const BYTE* block)
{
    LPVOID payload = nullptr;
    std::memcpy(&payload, block + PayloadAt, sizeof(payload));
    return payload;
}

// Stamps the block as another module of the process would, with a count of 1 and the payload slot
// left untouched.
void WriteBlock(BYTE* block, DWORD processId, const std::string& name)
{
    SetDwordAt(block, 0, processId ^ 0x23456789);
    SetDwordAt(block, 4, 0xABCDEF01);
    block[8] = static_cast<BYTE>(name.size());
    std::memcpy(block + 9, name.data(), name.size());
    SetDwordAt(block, ReferenceCountAt, 1);
    SetDwordAt(block, 272, processId ^ 0x10FEDCBA);
    SetDwordAt(block, 276, 0x98765432);
}

// Mirrors the library's probe addresses: the highest address rounded down to 64 KiB, then one 64
// KiB step lower per probe.
BYTE* ProbeAddress(const PageSpace& space, int probe)
{
    const UINT_PTR top = reinterpret_cast<UINT_PTR>(space.HighestAddress()) & ~UINT_PTR{0xFFFF};
    return reinterpret_cast<BYTE*>(top - static_cast<UINT_PTR>(probe) * 0x10000);
}

// Installs the fake page space for the lifetime of the object and restores the previous one
// afterwards, even if an assertion fails.
class ScopedPageSpace {
public:
    explicit ScopedPageSpace(PageSpace& space) : m_previous(SetPageSpace(&space)) {}
    ~ScopedPageSpace() { SetPageSpace(m_previous); }
    ScopedPageSpace(const ScopedPageSpace&) = delete;
    ScopedPageSpace& operator=(const ScopedPageSpace&) = delete;

private:
    PageSpace* m_previous;
};

// What a registry's providers heard, and whether the registry has gone.
struct ProviderLog {
    // The handles passed to ModuleRemoved, in call order.
    std::vector<HINSTANCE> removed;
    // Set by the provider's destructor, which runs when the owning registry is destroyed.
    bool destroyed = false;
};

class RecordingProvider final : public TCustomUnitVersioningProvider {
public:
    explicit RecordingProvider(std::shared_ptr<ProviderLog> log) : m_log(std::move(log)) {}
    ~RecordingProvider() override { m_log->destroyed = true; }
    void ModuleRemoved(HINSTANCE instance) override { m_log->removed.push_back(instance); }

private:
    std::shared_ptr<ProviderLog> m_log;
};

// The registry takes ownership of the provider; the shared log outlives both, so it can still be
// read after the registry is gone.
std::shared_ptr<ProviderLog> Watch(TUnitVersioning& registry)
{
    auto log = std::make_shared<ProviderLog>();
    registry.RegisterProvider(std::make_unique<RecordingProvider>(log));
    return log;
}

// Builds records in the keyword format; two calls give equal contents at different addresses.
TUnitVersionInfo Record(const std::string& unit)
{
    return {"$URL: https://svn.example/trunk/" + unit + ".pas $",
            "$Revision: 7 $",
            "$Date: 2008-08-27 $",
            "lib/source",
            "",
            nullptr};
}

class SharedBlockTest : public ::testing::Test {
protected:
    BYTE* Probe(int probe) const { return ProbeAddress(space, probe); }

    FakePageSpace space;
    // Declared after space, so it is constructed after space and destroyed before it.
    ScopedPageSpace installed{space};
    TUnitVersionInfo first = Record("First");
    TUnitVersionInfo second = Record("Second");
};

// A lone module stamps the block at the first probe, stores its registry in the slot, and on
// release destroys the registry and frees the page.
TEST_F(SharedBlockTest, FirstModuleMakesTheBlockAndFreesRegistryAndPageAtShutDown)
{
    UnitVersioningModuleState module;
    module.AddUnitVersion(Instance(0x400000), first);

    // Probe 0 is free in a fresh fake space, so the block is placed there.
    BYTE* block = Probe(0);
    ASSERT_TRUE(space.IsCommitted(block));
    EXPECT_EQ(space.CommittedPageCount(), 1);
    EXPECT_EQ(DwordAt(block, 0), GetCurrentProcessId() ^ 0x23456789);
    EXPECT_EQ(DwordAt(block, 4), 0xABCDEF01);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 9), block[8]), "UnitVersioning");
    EXPECT_EQ(DwordAt(block, ReferenceCountAt), 1u);
    EXPECT_EQ(DwordAt(block, 272), GetCurrentProcessId() ^ 0x10FEDCBA);
    EXPECT_EQ(DwordAt(block, 276), 0x98765432);

    TUnitVersioning* registry = module.GetUnitVersionRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(PayloadOf(block), registry);
    EXPECT_TRUE(module.MadeRegistry());
    ASSERT_EQ(registry->ModuleCount(), 1);
    EXPECT_EQ(&registry->Modules(0).Items(0).Info(), &first);

    // Only the module that made the registry can destroy it, so the destroyed flag shows the
    // maker's release.
    const auto log = Watch(*registry);
    module.ReleaseUnitVersionRegistry();
    EXPECT_TRUE(log->destroyed);
    EXPECT_FALSE(space.IsCommitted(block));
}

// The second module adopts the existing block (count 2) and reuses the stored registry; its
// release drops the count without touching the slot or the registry.
TEST_F(SharedBlockTest, SecondModuleUsesTheMakersRegistryAndLeavesItToTheMaker)
{
    UnitVersioningModuleState maker;
    UnitVersioningModuleState other;
    maker.AddUnitVersion(Instance(0x400000), first);
    other.AddUnitVersion(Instance(0x10000000), second);

    BYTE* block = Probe(0);
    EXPECT_EQ(DwordAt(block, ReferenceCountAt), 2u);
    EXPECT_EQ(space.CommittedPageCount(), 1);
    TUnitVersioning* registry = maker.GetUnitVersionRegistry();
    EXPECT_EQ(other.GetUnitVersionRegistry(), registry);
    EXPECT_FALSE(other.MadeRegistry());
    EXPECT_EQ(registry->ModuleCount(), 2);
    const auto log = Watch(*registry);

    other.RemoveModuleVersions(Instance(0x10000000));
    // other did not make the registry, so its release leaves the slot alone; only the count goes
    // from 2 to 1.
    other.ReleaseUnitVersionRegistry();
    EXPECT_FALSE(log->destroyed);
    EXPECT_EQ(DwordAt(block, ReferenceCountAt), 1u);
    EXPECT_EQ(PayloadOf(block), registry);
    EXPECT_EQ(maker.GetUnitVersionRegistry(), registry);
    EXPECT_EQ(registry->ModuleCount(), 1);

    maker.ReleaseUnitVersionRegistry();
    EXPECT_TRUE(log->destroyed);
    EXPECT_EQ(space.CommittedPageCount(), 0);
}

// When the maker releases first, the count is still 1 afterwards, so the page stays, but the slot
// is cleared so the remaining module sees null.
TEST_F(SharedBlockTest, MakerShuttingDownFirstLeavesTheOthersWithoutARegistry)
{
    UnitVersioningModuleState maker;
    UnitVersioningModuleState other;
    maker.AddUnitVersion(Instance(0x400000), first);
    other.AddUnitVersion(Instance(0x10000000), second);
    const auto log = Watch(*maker.GetUnitVersionRegistry());

    maker.ReleaseUnitVersionRegistry();
    BYTE* block = Probe(0);
    EXPECT_TRUE(log->destroyed);
    ASSERT_TRUE(space.IsCommitted(block));
    EXPECT_EQ(DwordAt(block, ReferenceCountAt), 1u);
    // The slot pointed to the maker's registry and another module still held the block, so the
    // maker cleared it.
    EXPECT_EQ(PayloadOf(block), nullptr);

    // The other module neither touches the freed registry nor opens the block a second time.
    const int attempts = space.AllocationAttempts();
    // Re-reading the cleared slot gives null; both calls that follow do nothing for lack of a
    // registry.
    EXPECT_EQ(other.GetUnitVersionRegistry(), nullptr);
    other.AddUnitVersion(Instance(0x10000000), second);
    other.RemoveModuleVersions(Instance(0x10000000));
    // No new probe shows the module stayed attached and did not open the block again.
    EXPECT_EQ(space.AllocationAttempts(), attempts);
    EXPECT_EQ(DwordAt(block, ReferenceCountAt), 1u);

    other.ReleaseUnitVersionRegistry();
    EXPECT_EQ(space.CommittedPageCount(), 0);
}

// Probes 0 and 1 fail, probe 2 holds a stamped block with an empty slot; the module adopts it at
// count 2 and fills the slot with a registry it makes.
TEST_F(SharedBlockTest, BlockLeftByAnotherModuleIsFoundFurtherAlongAndFilledIn)
{
    space.FailAllocationAt(Probe(0));
    space.FailAllocationAt(Probe(1));
    BYTE* block = space.Place(Probe(2), PAGE_READWRITE);
    WriteBlock(block, GetCurrentProcessId(), "UnitVersioning");

    UnitVersioningModuleState module;
    TUnitVersioning* registry = module.GetUnitVersionRegistry();
    // The count WriteBlock wrote, 1, plus this module's use.
    EXPECT_EQ(DwordAt(block, ReferenceCountAt), 2u);
    EXPECT_EQ(space.CommittedPageCount(), 1);
    // An empty slot gets a registry whatever the count says.
    EXPECT_TRUE(module.MadeRegistry());
    EXPECT_EQ(PayloadOf(block), registry);

    // The count falls back to 1, so the page stays, and the slot, which still held this module's
    // registry, is cleared.
    module.ReleaseUnitVersionRegistry();
    EXPECT_EQ(DwordAt(block, ReferenceCountAt), 1u);
    EXPECT_EQ(PayloadOf(block), nullptr);
    EXPECT_TRUE(space.IsCommitted(block));
}

// Each case puts a page at probe 0 that must not be taken for this process's block; the module
// then stamps its own at probe 1 and leaves the foreign page unchanged byte for byte.
TEST(SharedBlockProbingTest, BlocksThatAreNotThisProcessesRegistryAreSkippedUntouched)
{
    struct Case {
        const char* what;
        DWORD processIdDelta;
        const char* name; // null: the page holds zeroes only
        SIZE_T flipAt;
        BYTE flipMask;
        DWORD protect;
    };
    const std::vector<Case> cases = {
        {"another process", 1, "UnitVersioning", 0, 0, PAGE_READWRITE},
        {"another name", 0, "UnitVersioninG", 0, 0, PAGE_READWRITE},
        {"a longer name", 0, "UnitVersioning2", 0, 0, PAGE_READWRITE},
        {"a shorter length byte", 0, "UnitVersioning", 8, 0x03, PAGE_READWRITE},
        {"a damaged owner mark", 0, "UnitVersioning", 0, 0x01, PAGE_READWRITE},
        {"a damaged leading mark", 0, "UnitVersioning", 4, 0x01, PAGE_READWRITE},
        {"a damaged trailing owner mark", 0, "UnitVersioning", 272, 0x01, PAGE_READWRITE},
        {"a damaged trailing mark", 0, "UnitVersioning", 279, 0x80, PAGE_READWRITE},
        {"a read-only page", 0, "UnitVersioning", 0, 0, PAGE_READONLY},
        {"zeroes", 0, nullptr, 0, 0, PAGE_READWRITE},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        FakePageSpace space;
        ScopedPageSpace installed(space);
        BYTE* foreign = space.Place(ProbeAddress(space, 0), test.protect);
        if (test.name != nullptr) {
            WriteBlock(foreign, GetCurrentProcessId() + test.processIdDelta, test.name);
        }
        // A zero mask leaves the byte as it is; for example, 0x03 at byte 8 turns the length 14
        // into 13, and 0x80 at byte 279 flips the top byte of the trailer signature.
        foreign[test.flipAt] ^= test.flipMask;
        const std::vector<BYTE> before(foreign, foreign + FakePageSpace::FakePageSize);

        UnitVersioningModuleState module;
        ASSERT_NE(module.GetUnitVersionRegistry(), nullptr);
        // The page placed at probe 0 makes allocation fail there, so the module's own block is
        // expected one probe lower.
        BYTE* own = ProbeAddress(space, 1);
        EXPECT_TRUE(space.IsCommitted(own));
        EXPECT_EQ(DwordAt(own, ReferenceCountAt), 1u);
        EXPECT_TRUE(module.MadeRegistry());
        module.ReleaseUnitVersionRegistry();
        EXPECT_FALSE(space.IsCommitted(own));
        EXPECT_EQ(std::vector<BYTE>(foreign, foreign + FakePageSpace::FakePageSize), before);
    }
}

// With every probe failing, each module makes its own registry, and no page is committed.
TEST(SharedBlockProbingTest, TwentyOneFailedProbesGiveEachModuleAPrivateRegistry)
{
    FakePageSpace space;
    ScopedPageSpace installed(space);
    for (int probe = 0; probe < 21; ++probe) {
        space.FailAllocationAt(ProbeAddress(space, probe));
    }

    UnitVersioningModuleState module;
    UnitVersioningModuleState other;
    TUnitVersioning* registry = module.GetUnitVersionRegistry();
    ASSERT_NE(registry, nullptr);
    // Exactly one attempt per probe, and nothing more.
    EXPECT_EQ(space.AllocationAttempts(), 21);
    EXPECT_FALSE(module.SharesBlock());
    EXPECT_TRUE(module.MadeRegistry());
    // The second module probes on its own, finds no block, and makes a different registry.
    EXPECT_NE(other.GetUnitVersionRegistry(), registry);
    EXPECT_EQ(space.CommittedPageCount(), 0);

    const auto log = Watch(*registry);
    module.ReleaseUnitVersionRegistry();
    EXPECT_TRUE(log->destroyed);
}

// An allocation granted at another address is freed, and the block is placed at the next probe.
TEST(SharedBlockProbingTest, MisplacedAllocationIsReleasedAndProbingGoesOn)
{
    FakePageSpace space;
    ScopedPageSpace installed(space);
    space.MisplaceAllocationAt(ProbeAddress(space, 0), space.LowestAddress());

    UnitVersioningModuleState module;
    ASSERT_NE(module.GetUnitVersionRegistry(), nullptr);
    EXPECT_FALSE(space.IsCommitted(space.LowestAddress()));
    EXPECT_TRUE(space.IsCommitted(ProbeAddress(space, 1)));
    EXPECT_EQ(space.CommittedPageCount(), 1);
}

// When the last probe is misplaced as well, probing ends without a block, and the stray page is
// still freed.
TEST(SharedBlockProbingTest, MisplacedLastProbeGivesAPrivateRegistry)
{
    FakePageSpace space;
    ScopedPageSpace installed(space);
    for (int probe = 0; probe < 20; ++probe) {
        space.FailAllocationAt(ProbeAddress(space, probe));
    }
    space.MisplaceAllocationAt(ProbeAddress(space, 20), space.LowestAddress());

    UnitVersioningModuleState module;
    ASSERT_NE(module.GetUnitVersionRegistry(), nullptr);
    EXPECT_FALSE(module.SharesBlock());
    EXPECT_EQ(space.CommittedPageCount(), 0);
}

// Removal on a detached module makes no allocation at all, and the release that follows has
// nothing to undo.
TEST(SharedBlockProbingTest, RemovingVersionsOfAModuleWithoutARegistryMakesNone)
{
    FakePageSpace space;
    ScopedPageSpace installed(space);

    UnitVersioningModuleState module;
    module.RemoveModuleVersions(Instance(0x400000));
    module.ReleaseUnitVersionRegistry();
    EXPECT_EQ(space.AllocationAttempts(), 0);
    EXPECT_EQ(space.CommittedPageCount(), 0);
}

// The same record added twice under one instance is listed once, an equal copy is listed
// separately, and out-of-range indexes raise.
TEST(UnitVersioningTest, RecordsAreListedOncePerModuleByIdentity)
{
    TUnitVersioning registry;
    const TUnitVersionInfo info = Record("Unit");
    const TUnitVersionInfo equalCopy = info;
    registry.AddModuleVersion(Instance(1), info);
    registry.AddModuleVersion(Instance(1), info);
    registry.AddModuleVersion(Instance(1), equalCopy);
    registry.AddModuleVersion(Instance(2), info);

    ASSERT_EQ(registry.ModuleCount(), 2);
    const TUnitVersioningModule& module = registry.Modules(0);
    EXPECT_EQ(module.Instance(), Instance(1));
    ASSERT_EQ(module.Count(), 2);
    EXPECT_EQ(&module.Items(0).Info(), &info);
    // Items are kept in insertion order, so the copy comes after the original.
    EXPECT_EQ(&module.Items(1).Info(), &equalCopy);
    EXPECT_EQ(registry.Modules(1).Count(), 1);
    EXPECT_THROW((void)module.Items(2), EListError);
    EXPECT_THROW((void)registry.Modules(-1), EListError);
}

// Removing one instance leaves the others in order, and every provider hears of each removal,
// including one for an instance that was never listed.
TEST(UnitVersioningTest, RemoveModuleTakesOneModuleWithItsVersionsAndTellsEveryProvider)
{
    TUnitVersioning registry;
    const TUnitVersionInfo info = Record("Unit");
    for (UINT_PTR instance : {1, 2, 3}) {
        registry.AddModuleVersion(Instance(instance), info);
    }
    const auto firstLog = Watch(registry);
    const auto secondLog = Watch(registry);

    registry.RemoveModule(Instance(2));
    registry.RemoveModule(Instance(9));

    ASSERT_EQ(registry.ModuleCount(), 2);
    EXPECT_EQ(registry.Modules(0).Instance(), Instance(1));
    EXPECT_EQ(registry.Modules(1).Instance(), Instance(3));
    const std::vector<HINSTANCE> told = {Instance(2), Instance(9)};
    EXPECT_EQ(firstLog->removed, told);
    EXPECT_EQ(secondLog->removed, told);
}

// Start-up lists the four units under one module in the given order; shut-down sends three
// removals, then the release destroys the registry and frees the page.
TEST_F(SharedBlockTest, InstallerUnitsRegisterInOrderAndLeaveNothingBehind)
{
    const HINSTANCE program = Instance(0x400000);
    InitializeUclUnits(program);

    TUnitVersioning* registry = GetUnitVersionRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(registry->ModuleCount(), 1);
    const TUnitVersioningModule& module = registry->Modules(0);
    EXPECT_EQ(module.Instance(), program);
    const std::vector<std::string> units = {"UclUnitVersioning", "UclResources", "UclBase", "UclWin32"};
    ASSERT_EQ(module.Count(), static_cast<int>(units.size()));
    for (int index = 0; index < module.Count(); ++index) {
        const TUnitVersionInfo& info = module.Items(index).Info();
        SCOPED_TRACE(info.RCSfile);
        EXPECT_TRUE(info.RCSfile.starts_with("$URL: "));
        EXPECT_TRUE(info.RCSfile.ends_with("/" + units[index] + ".pas $"));
        EXPECT_TRUE(info.Revision.starts_with("$Revision: ") && info.Revision.ends_with(" $"));
        EXPECT_TRUE(info.Date.starts_with("$Date: ") && info.Date.ends_with(" $"));
        EXPECT_FALSE(info.LogPath.empty());
        EXPECT_TRUE(info.Extra.empty());
        EXPECT_EQ(info.Data, nullptr);
    }
    const auto log = Watch(*registry);

    FinalizeUclUnits();
    // Three units withdraw the module; the first of them already took every version.
    EXPECT_EQ(log->removed, std::vector<HINSTANCE>(3, program));
    EXPECT_TRUE(log->destroyed);
    // The release reset the slot, so ThisModule is detached again.
    EXPECT_FALSE(ThisModule().SharesBlock());
    EXPECT_EQ(space.CommittedPageCount(), 0);
}

// Uses the process-wide ThisModule twice in a row, so the second cycle checks that a full release
// allows a fresh attach.
TEST(UclUnitsOnLinuxTest, StartUpAndShutDownWorkWhereverTheBlockLands)
{
    const HINSTANCE program = Instance(0x400000);
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        InitializeUclUnits(program);
        TUnitVersioning* registry = GetUnitVersionRegistry();
        ASSERT_NE(registry, nullptr);
        EXPECT_TRUE(ThisModule().MadeRegistry());
        ASSERT_EQ(registry->ModuleCount(), 1);
        EXPECT_EQ(registry->Modules(0).Count(), 4);
        {
            // Another module shares the registry exactly when the block could be placed.
            UnitVersioningModuleState other;
            // A module that is sharing the block reuses the registry; a module without one makes
            // its own. The scope end releases other's count before shut-down.
            EXPECT_EQ(other.GetUnitVersionRegistry() == registry, ThisModule().SharesBlock());
        }
        FinalizeUclUnits();
        EXPECT_FALSE(ThisModule().SharesBlock());
        EXPECT_FALSE(ThisModule().MadeRegistry());
    }
}

} // namespace
