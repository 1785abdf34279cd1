/*
 * Finds or creates one registry of unit version records per process, shared by all its modules
 * through a marked page. OpenSharedRegistryBlock probes fixed addresses below the top of user
 * space; at each it either commits a fresh page and stamps the marks, or recognises a block
 * already stamped by this process and raises its reference count. UnitVersioningModuleState
 * attaches once per module: it reuses the registry pointer stored in the block's payload slot, or
 * creates a registry and stores it there. On release it drops its count, clears the slot if it
 * made the registry and others still hold the block, and frees the page at count zero.
 */
#include "libs/unitversion/UclUnitVersioning.h"

#include "platform/rtl/Exceptions.h"
#include "platform/winapi/kernel/PageSpace.h"
#include "platform/winapi/kernel/Processes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Dwords are copied byte for byte, so this layout only matches what other modules of the process
// wrote if they all use the same little-endian order.
static_assert(std::endian::native == std::endian::little, "the shared block's dwords are little-endian");

// Fourteen characters, so BlockName leaves it whole and the length byte is 14.
const std::string RegistryBlockName = "UnitVersioning";

// The shared block, in bytes from the page start.
constexpr SIZE_T OwnerMarkOffset = 0; // process id XOR OwnerKey
constexpr SIZE_T SignatureOffset = 4;
constexpr SIZE_T NameOffset = 8; // a length byte, then the characters
constexpr SIZE_T NameCapacity = 255;
// The name field ends at byte 263: the length byte at 8 plus 255 characters.
constexpr SIZE_T ReferenceCountOffset = 264;
constexpr SIZE_T TrailerOwnerMarkOffset = 272; // process id XOR TrailerOwnerKey
constexpr SIZE_T TrailerSignatureOffset = 276;
// The payload slot holds the registry's address, so it is pointer-sized: 8 bytes here.
constexpr SIZE_T PayloadOffset = 280;
// 280 + 8 = 288 bytes where pointers are 8 bytes; HoldsOurBlock requires at least this much
// committed memory before it reads anything.
constexpr SIZE_T BlockSize = PayloadOffset + sizeof(LPVOID);

// CarriesMarks compares these constants exactly; XOR with the process id ties the marks to one
// process, so another process's block does not match.
constexpr DWORD OwnerKey = 0x23456789;
constexpr DWORD Signature = 0xABCDEF01;
constexpr DWORD TrailerOwnerKey = 0x10FEDCBA;
constexpr DWORD TrailerSignature = 0x98765432;

// Probes sit at top, top - 0x10000, and so on down to top - 20 * 0x10000.
constexpr int ProbeCount = 21;
constexpr UINT_PTR ProbeSpacing = 0x10000;

// memcpy allows reading a dword at any offset without alignment or aliasing concerns.
DWORD ReadDword(const BYTE* block, SIZE_T offset)
{
    DWORD value = 0;
    std::memcpy(&value, block + offset, sizeof(value));
    return value;
}

void WriteDword(BYTE* block, SIZE_T offset, DWORD value) { std::memcpy(block + offset, &value, sizeof(value)); }

// BlockOf undoes this, so CloseSharedRegistryBlock can find the page start from the slot alone.
LPVOID* PayloadSlot(BYTE* block) { return reinterpret_cast<LPVOID*>(block + PayloadOffset); }

BYTE* BlockOf(LPVOID* slot) { return reinterpret_cast<BYTE*>(slot) - PayloadOffset; }

// A block name is a length-prefixed string, so longer names are cut as such a string cuts them.
std::string BlockName(const std::string& name) { return name.substr(0, NameCapacity); }

// Every check must pass; the name must match both in its length byte and in each character, so a
// name differing only in length or in one letter does not match.
bool CarriesMarks(const BYTE* block, DWORD processId, const std::string& name)
{
    return ReadDword(block, SignatureOffset) == Signature &&
           ReadDword(block, OwnerMarkOffset) == (processId ^ OwnerKey) &&
           ReadDword(block, TrailerSignatureOffset) == TrailerSignature &&
           ReadDword(block, TrailerOwnerMarkOffset) == (processId ^ TrailerOwnerKey) &&
           block[NameOffset] == name.size() && std::memcmp(block + NameOffset + 1, name.data(), name.size()) == 0;
}

// The payload slot is left as is; on a freshly committed page it is zero until Attach stores a
// registry there.
void StampNewBlock(BYTE* block, DWORD processId, const std::string& name)
{
    WriteDword(block, OwnerMarkOffset, processId ^ OwnerKey);
    WriteDword(block, SignatureOffset, Signature);
    block[NameOffset] = static_cast<BYTE>(name.size());
    std::memcpy(block + NameOffset + 1, name.data(), name.size());
    WriteDword(block, ReferenceCountOffset, 1);
    WriteDword(block, TrailerOwnerMarkOffset, processId ^ TrailerOwnerKey);
    WriteDword(block, TrailerSignatureOffset, TrailerSignature);
}

// Only memory that the page space vouches for as committed, read-write and large enough for the
// whole block, payload slot included, is read at all.
bool HoldsOurBlock(BYTE* address, DWORD processId, const std::string& name)
{
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(address, &info, sizeof(info)) == 0) {
        return false;
    }
    // A reserved, free or read-only page, or one too short, is rejected before CarriesMarks reads
    // any byte.
    return info.State == MEM_COMMIT && info.Protect == PAGE_READWRITE && info.RegionSize >= BlockSize &&
           CarriesMarks(address, processId, name);
}

} // namespace

// Each probe claims a free page and stamps it (count 1), frees an allocation the system placed
// elsewhere and keeps going, or, if the address is taken, adopts the page when it carries this
// process's marks. If all 21 probes fail, it returns null and referenceCount stays 0.
LPVOID* OpenSharedRegistryBlock(const std::string& name, DWORD& referenceCount)
{
    referenceCount = 0;
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const UINT_PTR pageSize = system.dwPageSize;
    // Rounds the highest address down to 64 KiB; for example, 0x7FFEFFFF becomes 0x7FFE0000.
    const UINT_PTR top = reinterpret_cast<UINT_PTR>(system.lpMaximumApplicationAddress) & ~(ProbeSpacing - 1);
    const DWORD processId = GetCurrentProcessId();
    const std::string blockName = BlockName(name);
    // The second test keeps top - probe * ProbeSpacing from wrapping below zero when the address
    // space is small.
    for (UINT_PTR probe = 0; probe < ProbeCount && probe * ProbeSpacing <= top; ++probe) {
        // With 64 KiB spacing the address is normally already page-aligned; this rounding only
        // matters for larger pages.
        BYTE* address = reinterpret_cast<BYTE*>((top - probe * ProbeSpacing) / pageSize * pageSize);
        BYTE* placed = static_cast<BYTE*>(VirtualAlloc(address, pageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (placed == address) {
            StampNewBlock(address, processId, blockName);
            referenceCount = 1;
            return PayloadSlot(address);
        }
        // Memory granted at a different address is not the shared block, so it is released and
        // probing continues.
        if (placed != nullptr) {
            VirtualFree(placed, 0, MEM_RELEASE);
        } else if (HoldsOurBlock(address, processId, blockName)) {
            // An existing count of 1 becomes 2, and the caller receives 2.
            referenceCount = ReadDword(address, ReferenceCountOffset) + 1;
            WriteDword(address, ReferenceCountOffset, referenceCount);
            return PayloadSlot(address);
        }
    }
    return nullptr;
}

DWORD CloseSharedRegistryBlock(LPVOID* slot)
{
    if (slot == nullptr) {
        return 0;
    }
    BYTE* block = BlockOf(slot);
    const DWORD count = ReadDword(block, ReferenceCountOffset);
    // A count already at 0 stays 0 rather than wrapping to the largest DWORD, and the page is
    // freed.
    const DWORD remaining = count > 0 ? count - 1 : 0;
    if (remaining == 0) {
        // Releases the whole page at its start; the slot and everything in the block become
        // invalid.
        VirtualFree(block, 0, MEM_RELEASE);
    } else {
        WriteDword(block, ReferenceCountOffset, remaining);
    }
    return remaining;
}

// Keeps only the address, so the record must stay alive until its module's entries are removed.
TUnitVersion::TUnitVersion(const TUnitVersionInfo& info) : m_info(&info) {}

const TUnitVersionInfo& TUnitVersion::Info() const { return *m_info; }

namespace {

[[noreturn]] void RaiseListIndexError(int index)
{
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

template <typename Item>
const Item& ItemAt(const std::vector<Item>& items, int index)
{
    // Negative indexes and indexes past the end both raise EListError with the index in the
    // message.
    if (index < 0 || static_cast<SIZE_T>(index) >= items.size()) {
        RaiseListIndexError(index);
    }
    return items[static_cast<SIZE_T>(index)];
}

} // namespace

TUnitVersioningModule::TUnitVersioningModule(HINSTANCE instance) : m_instance(instance) {}

HINSTANCE TUnitVersioningModule::Instance() const { return m_instance; }

int TUnitVersioningModule::Count() const { return static_cast<int>(m_items.size()); }

const TUnitVersion& TUnitVersioningModule::Items(int index) const { return ItemAt(m_items, index); }

// Comparison is by address, so two equal records are both listed, but adding the same one twice
// lists it once.
void TUnitVersioningModule::Add(const TUnitVersionInfo& info)
{
    if (!Lists(info)) {
        m_items.emplace_back(info);
    }
}

bool TUnitVersioningModule::Lists(const TUnitVersionInfo& info) const
{
    return std::any_of(m_items.begin(), m_items.end(), [&](const TUnitVersion& item) { return &item.Info() == &info; });
}

TUnitVersioning::TUnitVersioning() = default;

TUnitVersioning::~TUnitVersioning() = default;

void TUnitVersioning::AddModuleVersion(HINSTANCE instance, const TUnitVersionInfo& info)
{
    // The first entry with a matching instance receives the record; otherwise a new entry is
    // appended, in order of first appearance.
    const auto module = std::find_if(m_modules.begin(), m_modules.end(),
                                     [&](const TUnitVersioningModule& entry) { return entry.Instance() == instance; });
    if (module != m_modules.end()) {
        module->Add(info);
        return;
    }
    m_modules.emplace_back(instance).Add(info);
}

void TUnitVersioning::RemoveModule(HINSTANCE instance)
{
    const auto last = std::find_if(m_modules.rbegin(), m_modules.rend(),
                                   [&](const TUnitVersioningModule& entry) { return entry.Instance() == instance; });
    if (last != m_modules.rend()) {
        // std::next(last).base() turns the reverse iterator into a forward iterator at the same
        // element, so the last match is erased.
        m_modules.erase(std::next(last).base());
    }
    // Providers are told even when no entry matched.
    for (const auto& provider : m_providers) {
        provider->ModuleRemoved(instance);
    }
}

int TUnitVersioning::ModuleCount() const { return static_cast<int>(m_modules.size()); }

const TUnitVersioningModule& TUnitVersioning::Modules(int index) const { return ItemAt(m_modules, index); }

void TUnitVersioning::RegisterProvider(std::unique_ptr<TCustomUnitVersioningProvider> provider)
{
    if (provider != nullptr) {
        m_providers.push_back(std::move(provider));
    }
}

// Releasing here lets a module state that was never released explicitly still return its count and
// its registry.
UnitVersioningModuleState::~UnitVersioningModuleState() { ReleaseUnitVersionRegistry(); }

void UnitVersioningModuleState::AddUnitVersion(HINSTANCE instance, const TUnitVersionInfo& info)
{
    if (TUnitVersioning* registry = GetUnitVersionRegistry()) {
        registry->AddModuleVersion(instance, info);
    }
}

void UnitVersioningModuleState::RemoveModuleVersions(HINSTANCE instance)
{
    // A detached module only returns here, so a removal never probes for or creates a block.
    if (!m_attached) {
        return;
    }
    if (TUnitVersioning* registry = GetUnitVersionRegistry()) {
        registry->RemoveModule(instance);
    }
}

TUnitVersioning* UnitVersioningModuleState::GetUnitVersionRegistry()
{
    if (!m_attached) {
        Attach();
    } else if (m_slot != nullptr) {
        // Another module may have replaced the registry, or cleared the slot on shutting down.
        m_registry = static_cast<TUnitVersioning*>(*m_slot);
    }
    return m_registry;
}

// Attaching happens once per module, whatever becomes of the registry later: opening the block
// again would count this module twice, and the block would then never be released.
void UnitVersioningModuleState::Attach()
{
    // Set first, so that if no block is found the module does not probe again later.
    m_attached = true;
    DWORD referenceCount = 0;
    m_slot = OpenSharedRegistryBlock(RegistryBlockName, referenceCount);
    // A count of 1 means this call just stamped a fresh page whose slot is empty; only a non-empty
    // slot in a block held by others is reused.
    if (m_slot != nullptr && *m_slot != nullptr && referenceCount != 1) {
        m_registry = static_cast<TUnitVersioning*>(*m_slot);
        return;
    }
    // Covers having no block, an empty slot, or a fresh block; if no block was found the registry
    // stays private to this module.
    m_madeRegistry = std::make_unique<TUnitVersioning>();
    m_registry = m_madeRegistry.get();
    if (m_slot != nullptr) {
        *m_slot = m_registry;
    }
}

// Releasing cannot fail: the page calls report by result and destructors do not raise.
void UnitVersioningModuleState::ReleaseUnitVersionRegistry()
{
    if (!m_attached) {
        return;
    }
    const DWORD remaining = CloseSharedRegistryBlock(m_slot);
    // Only when other modules still hold the block and the slot still points to this module's
    // registry; at 0 the page is already freed, and short-circuiting skips the read.
    if (m_madeRegistry != nullptr && remaining > 0 && *m_slot == m_madeRegistry.get()) {
        *m_slot = nullptr;
    }
    // Destroys the registry this module made, and with it the providers it owns.
    m_madeRegistry.reset();
    m_registry = nullptr;
    m_slot = nullptr;
    m_attached = false;
}

bool UnitVersioningModuleState::MadeRegistry() const { return m_madeRegistry != nullptr; }

bool UnitVersioningModuleState::SharesBlock() const { return m_slot != nullptr; }

UnitVersioningModuleState& ThisModule()
{
    // A function-local static, built on first call; at exit its destructor releases whatever the
    // program still holds.
    static UnitVersioningModuleState module;
    return module;
}

void AddUnitVersion(HINSTANCE instance, const TUnitVersionInfo& info) { ThisModule().AddUnitVersion(instance, info); }

void RemoveModuleVersions(HINSTANCE instance) { ThisModule().RemoveModuleVersions(instance); }

TUnitVersioning* GetUnitVersionRegistry() { return ThisModule().GetUnitVersionRegistry(); }

void ReleaseUnitVersionRegistry() { ThisModule().ReleaseUnitVersionRegistry(); }
