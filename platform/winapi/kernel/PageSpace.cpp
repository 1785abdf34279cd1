/*
 * Routes VirtualAlloc, VirtualFree, VirtualQuery and GetSystemInfo through one replaceable
 * PageSpace: the one installed with SetPageSpace, or else a process-wide mmap-based space. Only
 * committed read-write allocations and whole-region release are accepted, with every other request
 * failing with ERROR_INVALID_PARAMETER. The mmap space records each region it placed, by base and
 * length, and reports only those as committed. FakePageSpace serves single pages from an aligned
 * arena inside its own buffer, and can be scripted to refuse or redirect chosen addresses while it
 * counts allocation attempts.
 */
#include "platform/winapi/kernel/PageSpace.h"

#include "platform/winapi/kernel/WinError.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>

namespace {

// Reported as the allocation granularity and also used to align the fake arena.
constexpr SIZE_T AllocationGranularity = 0x10000;

// The top of the 47-bit user space that the kernel hands out to processes that do not ask for
// more (x86-64 keeps the page below 0x7FFFFFFFF000 as the last user page; 48-bit arm64 agrees).
constexpr UINT_PTR HighestUserAddress = 0x00007FFFFFFFEFFF;
// vm.mmap_min_addr's usual value: nothing is ever placed below it.
constexpr UINT_PTR LowestUserAddress = 0x10000;

UINT_PTR AddressOf(LPCVOID address) { return reinterpret_cast<UINT_PTR>(address); }

LPVOID PointerTo(UINT_PTR address) { return reinterpret_cast<LPVOID>(address); }

// Rounds up to a multiple of unit: RoundUp(5000, 4096) is 8192, and 0 stays 0.
SIZE_T RoundUp(SIZE_T value, SIZE_T unit) { return (value + unit - 1) / unit * unit; }

class LinuxPageSpace final : public PageSpace {
public:
    SIZE_T PageSize() const override { return static_cast<SIZE_T>(sysconf(_SC_PAGESIZE)); }

    LPVOID LowestAddress() const override { return PointerTo(LowestUserAddress); }

    LPVOID HighestAddress() const override { return PointerTo(HighestUserAddress); }

    LPVOID CommitReadWrite(LPVOID address, SIZE_T size) override
    {
        // The recorded length is the rounded one, so Release unmaps the whole pages that mmap
        // gave.
        const SIZE_T length = RoundUp(size, PageSize());
        // MAP_FIXED_NOREPLACE fails with EEXIST where anything is mapped, so an exact-address
        // request never disturbs the stack, the vdso or a library. Kernels older than 4.17 take the
        // flag as a mere hint and may answer with another address, which the caller releases.
        const int placement = address != nullptr ? MAP_FIXED_NOREPLACE : 0;
        // With a null address the kernel picks the place, and the address it returns becomes the
        // region's key.
        void* placed = mmap(address, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | placement, -1, 0);
        if (placed == MAP_FAILED) {
            return nullptr;
        }
        const std::lock_guard lock(m_mutex);
        // Only regions recorded here can later be released or reported as committed.
        m_placed[AddressOf(placed)] = length;
        return placed;
    }

    // Only the exact base of a placed region matches; an address inside a region finds nothing and
    // the release fails.
    bool Release(LPVOID address) override
    {
        const std::lock_guard lock(m_mutex);
        const auto region = m_placed.find(AddressOf(address));
        if (region == m_placed.end()) {
            return false;
        }
        munmap(address, region->second);
        m_placed.erase(region);
        return true;
    }

    bool Query(LPCVOID address, MEMORY_BASIC_INFORMATION& info) const override
    {
        const UINT_PTR at = AddressOf(address);
        // Addresses outside the user range make VirtualQuery fail instead of returning an answer.
        if (at < LowestUserAddress || at > HighestUserAddress) {
            return false;
        }
        // Rounds down to the page: with 4096-byte pages, 0x12345 gives 0x12000.
        const UINT_PTR page = at / PageSize() * PageSize();
        info = {};
        info.BaseAddress = PointerTo(page);
        const std::lock_guard lock(m_mutex);
        const auto region = PlacedRegionHolding(at);
        if (region == m_placed.end()) {
            // Someone else's memory, or none: either way not ours to read.
            info.RegionSize = PageSize();
            info.State = MEM_RESERVE;
            info.Protect = PAGE_NOACCESS;
            return true;
        }
        info.AllocationBase = PointerTo(region->first);
        info.AllocationProtect = PAGE_READWRITE;
        // Counts from the queried page to the region's end: a region at 0x20000 of length 0x3000
        // queried at 0x21010 gives 0x2000.
        info.RegionSize = region->first + region->second - page;
        info.State = MEM_COMMIT;
        info.Protect = PAGE_READWRITE;
        info.Type = MEM_PRIVATE;
        return true;
    }

private:
    // upper_bound finds the first base above at, so only the region just before it can hold at,
    // and it does only when at lies below that region's end.
    std::map<UINT_PTR, SIZE_T>::const_iterator PlacedRegionHolding(UINT_PTR at) const
    {
        auto after = m_placed.upper_bound(at);
        if (after == m_placed.begin()) {
            return m_placed.end();
        }
        const auto region = std::prev(after);
        return at < region->first + region->second ? region : m_placed.end();
    }

    mutable std::mutex m_mutex;
    std::map<UINT_PTR, SIZE_T> m_placed; // base -> length of every region placed here
};

// Null means that nothing is installed and the mmap space is used.
std::atomic<PageSpace*> g_installedSpace{nullptr};

} // namespace

PageSpace& DefaultPageSpace()
{
    // Never destroyed: a module may still release its pages while static objects are torn down.
    alignas(LinuxPageSpace) static BYTE storage[sizeof(LinuxPageSpace)];
    // Constructed in static storage by placement new, so its destructor never runs.
    static LinuxPageSpace* const space = new (storage) LinuxPageSpace();
    return *space;
}

PageSpace& CurrentPageSpace()
{
    PageSpace* installed = g_installedSpace.load();
    return installed != nullptr ? *installed : DefaultPageSpace();
}

// Returns what was in use before, the default space when nothing was installed, so passing the
// result back restores it; passing nullptr also returns to the default.
PageSpace* SetPageSpace(PageSpace* space)
{
    PageSpace* previous = g_installedSpace.exchange(space);
    return previous != nullptr ? previous : &DefaultPageSpace();
}

void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo)
{
    // A null buffer is ignored without setting the last error.
    if (lpSystemInfo == nullptr) {
        return;
    }
    const PageSpace& space = CurrentPageSpace();
    *lpSystemInfo = {};
    lpSystemInfo->dwPageSize = static_cast<DWORD>(space.PageSize());
    lpSystemInfo->lpMinimumApplicationAddress = space.LowestAddress();
    lpSystemInfo->lpMaximumApplicationAddress = space.HighestAddress();
    lpSystemInfo->dwAllocationGranularity = static_cast<DWORD>(AllocationGranularity);
}

LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect)
{
    // Reserve and commit together with read-write protection is the only combination accepted.
    if (dwSize == 0 || flAllocationType != (MEM_RESERVE | MEM_COMMIT) || flProtect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CurrentPageSpace().CommitReadWrite(lpAddress, dwSize);
}

BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType)
{
    // MEM_RELEASE needs a size of 0 and the base of a placed region; an unknown address fails with
    // the same error as bad flags.
    if (lpAddress == nullptr || dwSize != 0 || dwFreeType != MEM_RELEASE || !CurrentPageSpace().Release(lpAddress)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

SIZE_T VirtualQuery(LPCVOID lpAddress, PMEMORY_BASIC_INFORMATION lpBuffer, SIZE_T dwLength)
{
    MEMORY_BASIC_INFORMATION info{};
    // The buffer must hold a whole MEMORY_BASIC_INFORMATION; on success its size is returned as
    // the count of bytes written.
    if (lpBuffer == nullptr || dwLength < sizeof(MEMORY_BASIC_INFORMATION) ||
        !CurrentPageSpace().Query(lpAddress, info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *lpBuffer = info;
    return sizeof(MEMORY_BASIC_INFORMATION);
}

// The buffer is one granule longer than the arena, so an arena aligned to 0x10000 always fits
// inside it wherever the vector's data lands.
FakePageSpace::FakePageSpace() : m_storage(ArenaSize + AllocationGranularity, ReleasedFill)
{
    // Moves to the next multiple of 0x10000: data at 0x12345678 puts the arena at 0x12350000,
    // 0xA988 bytes in.
    m_arena =
        m_storage.data() + (RoundUp(AddressOf(m_storage.data()), AllocationGranularity) - AddressOf(m_storage.data()));
}

SIZE_T FakePageSpace::PageSize() const { return FakePageSize; }

LPVOID FakePageSpace::LowestAddress() const { return m_arena; }

LPVOID FakePageSpace::HighestAddress() const { return m_arena + ArenaSize - 1; }

LPVOID FakePageSpace::CommitReadWrite(LPVOID address, SIZE_T size)
{
    // Counts every call, including the ones rejected below.
    ++m_allocationAttempts;
    // Single pages at an exact, page-aligned address are all its users ask for.
    if (size > FakePageSize || !Contains(address) || PageOf(address) != AddressOf(address)) {
        return nullptr;
    }
    const UINT_PTR requested = AddressOf(address);
    if (m_failing.contains(requested)) {
        return nullptr;
    }
    // A redirected request commits the page chosen by MisplaceAllocationAt instead, and fails if
    // that page is already committed.
    const auto misplaced = m_misplaced.find(requested);
    const UINT_PTR target = misplaced != m_misplaced.end() ? misplaced->second : requested;
    if (IsCommitted(PointerTo(target))) {
        return nullptr;
    }
    return Place(PointerTo(target), PAGE_READWRITE);
}

bool FakePageSpace::Release(LPVOID address)
{
    const auto page = m_committed.find(AddressOf(address));
    if (page == m_committed.end()) {
        return false;
    }
    // The freed page is filled with ReleasedFill so that later reads through a stale pointer see
    // that pattern; only an exact page start is found, because pages are keyed by their start.
    std::memset(address, ReleasedFill, FakePageSize);
    m_committed.erase(page);
    return true;
}

bool FakePageSpace::Query(LPCVOID address, MEMORY_BASIC_INFORMATION& info) const
{
    if (!Contains(address)) {
        return false;
    }
    const UINT_PTR page = PageOf(address);
    info = {};
    info.BaseAddress = PointerTo(page);
    info.RegionSize = FakePageSize;
    const auto committed = m_committed.find(page);
    if (committed == m_committed.end()) {
        // Uncommitted arena pages read as MEM_FREE, while the mmap space reports memory it did not
        // place as MEM_RESERVE.
        info.State = MEM_FREE;
        info.Protect = PAGE_NOACCESS;
        return true;
    }
    info.AllocationBase = PointerTo(page);
    info.AllocationProtect = committed->second;
    info.State = MEM_COMMIT;
    info.Protect = committed->second;
    info.Type = MEM_PRIVATE;
    return true;
}

// Rounds any arena address down to its page, zeroes the page and records its protection, replacing
// any protection already recorded for it.
BYTE* FakePageSpace::Place(LPVOID address, DWORD protect)
{
    if (!Contains(address)) {
        return nullptr;
    }
    BYTE* page = static_cast<BYTE*>(PointerTo(PageOf(address)));
    std::memset(page, 0, FakePageSize);
    m_committed[AddressOf(page)] = protect;
    return page;
}

void FakePageSpace::FailAllocationAt(LPVOID address) { m_failing.insert(AddressOf(address)); }

void FakePageSpace::MisplaceAllocationAt(LPVOID requested, LPVOID actual)
{
    // Stores the page holding actual, so actual need not be page-aligned.
    m_misplaced[AddressOf(requested)] = PageOf(actual);
}

bool FakePageSpace::IsCommitted(LPCVOID address) const
{
    return Contains(address) && m_committed.contains(PageOf(address));
}

int FakePageSpace::CommittedPageCount() const { return static_cast<int>(m_committed.size()); }

int FakePageSpace::AllocationAttempts() const { return m_allocationAttempts; }

bool FakePageSpace::Contains(LPCVOID address) const
{
    const UINT_PTR at = AddressOf(address);
    // A half-open range, so the first byte past the arena is outside.
    return at >= AddressOf(m_arena) && at < AddressOf(m_arena) + ArenaSize;
}

// Page size is not necessarily a power of two here, so rounding down uses division rather than a
// mask.
UINT_PTR FakePageSpace::PageOf(LPCVOID address) const { return AddressOf(address) / FakePageSize * FakePageSize; }
