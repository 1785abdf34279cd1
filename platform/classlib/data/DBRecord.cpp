#include "platform/classlib/data/DBRecord.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

// A block is the number of values (its top bit set when the block lies in an arena), a byte per
// value saying what kind of value it is, then what the values need beyond their kind, in their
// order: nothing for Null, Empty and the Booleans, four bytes for an Integer or an error code,
// eight for a 64-bit number or a date, a 32-bit length and the bytes for a text, and for a value
// of no fixed form (an array) its place among the record's boxed values, kept beside the block. A
// value is found by stepping over the ones before it, which is quick for the few values of a
// record, and most of a query's records are a few short texts and small numbers, so a record
// takes little more than its texts.
namespace {

enum TKind : std::uint8_t {
    kEmpty,
    kNull,
    kFalse,
    kTrue,
    kInteger,
    kError,
    kInt64,
    kCurrency,
    kDouble,
    kDate,
    kText,
    kBoxed
};

using TCount = std::uint32_t;
using TTextLength = std::uint32_t;
using TBoxIndex = std::uint32_t;

constexpr TCount InArena = TCount{1} << 31;

// An arena's chunks double from its first size to the largest. Chunks of a huge page or more are
// made of huge pages where the system offers them: a large query's records take megabytes of
// fresh memory, and faulting it in a small page at a time took most of the time of loading them.
constexpr std::size_t HugePage = 2 * 1024 * 1024;
constexpr std::size_t LargestChunk = 2 * HugePage;

std::size_t RoundUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

std::byte* AllocateChunk(std::size_t size)
{
    void* memory = size < HugePage ? std::malloc(size) : std::aligned_alloc(HugePage, size);
    if (!memory)
        throw std::bad_alloc();
    if (size >= HugePage)
        (void)madvise(memory, size, MADV_HUGEPAGE); // only a hint: small pages serve as well
    return static_cast<std::byte*>(memory);
}

TKind KindOf(const Variant& value)
{
    switch (value.VType()) {
    case varEmpty:
        return kEmpty;
    case varNull:
        return kNull;
    case varBoolean:
        return value.ToBoolean() ? kTrue : kFalse;
    case varInteger:
        return kInteger;
    case varError:
        return kError;
    case varInt64:
        return kInt64;
    case varCurrency:
        return kCurrency;
    case varDouble:
        return kDouble;
    case varDate:
        return kDate;
    case varString:
        return kText;
    default:
        return kBoxed;
    }
}

// The bytes a value of that kind takes after the kinds, texts aside.
std::size_t FixedSize(TKind kind)
{
    switch (kind) {
    case kInteger:
    case kError:
        return sizeof(std::int32_t);
    case kBoxed:
        return sizeof(TBoxIndex);
    case kInt64:
    case kCurrency:
    case kDouble:
    case kDate:
        return sizeof(std::uint64_t);
    default:
        return 0;
    }
}

template <typename T>
T ReadAt(const std::byte* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void Append(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string_view TextAt(const std::byte* at)
{
    return {reinterpret_cast<const char*>(at + sizeof(TTextLength)), ReadAt<TTextLength>(at)};
}

std::size_t StoredSize(TKind kind, const std::byte* at)
{
    return kind == kText ? sizeof(TTextLength) + ReadAt<TTextLength>(at) : FixedSize(kind);
}

// The fixed-size part of a value that is not a text or a box, in the form it is stored.
void AppendScalar(std::string& bytes, TKind kind, const Variant& value)
{
    switch (kind) {
    case kInteger:
        Append(bytes, static_cast<std::int32_t>(value.ToInteger()));
        break;
    case kError:
        Append(bytes, value.ErrorCode());
        break;
    case kInt64:
        Append(bytes, value.ToInt64());
        break;
    case kCurrency:
        Append(bytes, value.ToCurrency().Scaled());
        break;
    case kDouble:
    case kDate:
        Append(bytes, value.ToDouble());
        break;
    default:
        break;
    }
}

// A value whose kind is not kBoxed.
Variant UnboxedValueAt(TKind kind, const std::byte* at)
{
    switch (kind) {
    case kNull:
        return Variant::MakeNull();
    case kFalse:
        return Variant(false);
    case kTrue:
        return Variant(true);
    case kInteger:
        return Variant(ReadAt<std::int32_t>(at));
    case kError:
        return Variant::FromError(ReadAt<std::int32_t>(at));
    case kInt64:
        return Variant(static_cast<long long>(ReadAt<std::int64_t>(at)));
    case kCurrency:
        return Variant(Currency::FromScaled(ReadAt<std::int64_t>(at)));
    case kDouble:
        return Variant(ReadAt<double>(at));
    case kDate:
        return Variant::FromDateTime(ReadAt<double>(at));
    case kText:
        return Variant(TextAt(at));
    case kBoxed:
    case kEmpty:
        break;
    }
    return Variant();
}

} // namespace

std::byte* TRecordArena::Allocate(std::size_t size)
{
    size = RoundUp(size, Alignment);
    if (size > m_left) {
        std::size_t chunk = std::max(m_nextChunk, size);
        if (chunk >= HugePage)
            chunk = RoundUp(chunk, HugePage);
        m_chunks.emplace_back(AllocateChunk(chunk));
        m_free = m_chunks.back().get();
        m_left = chunk;
        m_nextChunk = std::min(m_nextChunk * 2, LargestChunk);
    }
    std::byte* piece = m_free;
    m_free += size;
    m_left -= size;
    return piece;
}

void TRecordArena::Clear()
{
    m_chunks.clear();
    m_free = nullptr;
    m_left = 0;
    m_nextChunk = FirstChunk;
}

void TRecordArena::ChunkRelease::operator()(std::byte* chunk) const { std::free(chunk); }

void TRecordValues::BlockRelease::operator()(std::byte* block) const
{
    if (!(ReadAt<TCount>(block) & InArena))
        delete[] block;
}

struct TRecordValues::Place {
    std::uint8_t* Kind;
    std::byte* Stored;
};

TRecordValues::TRecordValues(const TRecordValues& other) { Assign(other.ToVector()); }

TRecordValues& TRecordValues::operator=(const TRecordValues& other)
{
    if (this != &other)
        Assign(other.ToVector());
    return *this;
}

std::size_t TRecordValues::Count() const { return m_block ? ReadAt<TCount>(m_block.get()) & ~InArena : 0; }

TRecordValues::Place TRecordValues::PlaceOf(std::size_t index) const
{
    auto* kinds = reinterpret_cast<std::uint8_t*>(m_block.get() + sizeof(TCount));
    std::byte* stored = m_block.get() + sizeof(TCount) + Count();
    for (std::size_t i = 0; i < index; ++i)
        stored += StoredSize(static_cast<TKind>(kinds[i]), stored);
    return {kinds + index, stored};
}

Variant TRecordValues::ValueAt(std::uint8_t kind, const std::byte* stored) const
{
    if (kind == kBoxed)
        return m_boxed->at(ReadAt<TBoxIndex>(stored));
    return UnboxedValueAt(static_cast<TKind>(kind), stored);
}

Variant TRecordValues::operator[](std::size_t index) const
{
    const Place place = PlaceOf(index);
    return ValueAt(*place.Kind, place.Stored);
}

bool TRecordValues::IsClear(std::size_t index) const
{
    const auto kind = static_cast<TKind>(m_block[sizeof(TCount) + index]);
    return kind == kEmpty || kind == kNull;
}

void TRecordValues::Set(std::size_t index, const Variant& value)
{
    const Place place = PlaceOf(index);
    const auto old = static_cast<TKind>(*place.Kind);
    const TKind kind = KindOf(value);
    const bool scalars = old != kText && old != kBoxed && kind != kText && kind != kBoxed;
    if (scalars && FixedSize(kind) == FixedSize(old)) {
        std::string bytes;
        AppendScalar(bytes, kind, value);
        *place.Kind = kind;
        std::memcpy(place.Stored, bytes.data(), bytes.size());
        return;
    }
    std::vector<Variant> values = ToVector();
    values[index] = value;
    Assign(values);
}

void TRecordValues::Resize(std::size_t count)
{
    if (count == Count())
        return;
    std::vector<Variant> values = ToVector();
    values.resize(count);
    Assign(values);
}

void TRecordValues::Assign(const std::vector<Variant>& values)
{
    Builder builder;
    for (const Variant& value : values)
        builder.Add(value);
    *this = builder.Take();
}

std::vector<Variant> TRecordValues::ToVector() const
{
    std::vector<Variant> values;
    const std::size_t count = Count();
    values.reserve(count);
    if (count == 0)
        return values;
    Place place = PlaceOf(0);
    for (std::size_t i = 0; i < count; ++i, ++place.Kind) {
        const auto kind = static_cast<TKind>(*place.Kind);
        values.push_back(ValueAt(kind, place.Stored));
        place.Stored += StoredSize(kind, place.Stored);
    }
    return values;
}

void TRecordValues::Builder::Add(const Variant& value)
{
    const TKind kind = KindOf(value);
    if (kind == kText) {
        AddText(value.ToString());
        return;
    }
    if (kind == kBoxed) {
        Append(m_stored, static_cast<TBoxIndex>(m_boxed.size()));
        m_boxed.push_back(value);
    } else {
        AppendScalar(m_stored, kind, value);
    }
    m_kinds.push_back(kind);
}

void TRecordValues::Builder::AddNull() { m_kinds.push_back(kNull); }

void TRecordValues::Builder::AddInteger(int value)
{
    Append(m_stored, static_cast<std::int32_t>(value));
    m_kinds.push_back(kInteger);
}

void TRecordValues::Builder::AddBoolean(bool value) { m_kinds.push_back(value ? kTrue : kFalse); }

void TRecordValues::Builder::AddText(std::string_view text)
{
    Append(m_stored, static_cast<TTextLength>(text.size()));
    m_stored.append(text);
    m_kinds.push_back(kText);
}

TRecordValues TRecordValues::Builder::Take()
{
    return Fill(m_kinds.empty() ? nullptr : new std::byte[BlockSize()], false);
}

TRecordValues TRecordValues::Builder::TakeInto(TRecordArena& arena)
{
    return Fill(m_kinds.empty() ? nullptr : arena.Allocate(BlockSize()), true);
}

std::size_t TRecordValues::Builder::BlockSize() const { return sizeof(TCount) + m_kinds.size() + m_stored.size(); }

TRecordValues TRecordValues::Builder::Fill(std::byte* block, bool inArena)
{
    if (block) {
        const TCount count = static_cast<TCount>(m_kinds.size()) | (inArena ? InArena : 0);
        std::memcpy(block, &count, sizeof count);
        std::memcpy(block + sizeof count, m_kinds.data(), m_kinds.size());
        std::memcpy(block + sizeof count + m_kinds.size(), m_stored.data(), m_stored.size());
    }
    TRecordValues values;
    values.m_block.reset(block);
    if (!m_boxed.empty())
        values.m_boxed = std::make_unique<std::vector<Variant>>(std::move(m_boxed));
    Clear();
    return values;
}

void TRecordValues::Builder::Clear()
{
    m_kinds.clear();
    m_stored.clear();
    m_boxed.clear();
}
