#pragma once

#include "platform/rtl/Variant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Memory for the many small pieces of a data set's loaded records, cut from large chunks and
// released all at once: loading a query makes a few allocations, not one for each record, and the
// records lie close together. What is placed here must be gone before Clear.
class TRecordArena {
public:
    static constexpr std::size_t Alignment = alignof(std::int64_t);

    TRecordArena() = default;
    TRecordArena(const TRecordArena&) = delete;
    TRecordArena& operator=(const TRecordArena&) = delete;

    // `size` bytes aligned to Alignment, valid until Clear.
    [[nodiscard]] std::byte* Allocate(std::size_t size);
    void Clear();

private:
    static constexpr std::size_t FirstChunk = 64 * 1024;

    struct ChunkRelease {
        void operator()(std::byte* chunk) const;
    };

    std::vector<std::unique_ptr<std::byte, ChunkRelease>> m_chunks;
    std::byte* m_free = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nextChunk = FirstChunk;
};

// The values of one record a data set holds in memory, packed in a single block: a byte per
// value saying what kind of value it is, then the numbers and texts that need more than that. A
// data set holds every record of its query, so this keeps the memory a large query touches to a
// fraction of what a Variant per value takes. The rare value of no fixed form (an array) is kept
// as a Variant beside the block, which names it by its place there. Values read back exactly as
// they were stored, type included.
class TRecordValues {
public:
    TRecordValues() = default;
    explicit TRecordValues(const std::vector<Variant>& values) { Assign(values); }
    ~TRecordValues() = default;
    TRecordValues(const TRecordValues& other);
    TRecordValues& operator=(const TRecordValues& other);
    TRecordValues(TRecordValues&& other) noexcept = default;
    TRecordValues& operator=(TRecordValues&& other) noexcept = default;

    [[nodiscard]] std::size_t Count() const;
    [[nodiscard]] Variant operator[](std::size_t index) const;
    [[nodiscard]] bool IsClear(std::size_t index) const;
    void Set(std::size_t index, const Variant& value);
    // Keeps the first `count` values; places added hold Null.
    void Resize(std::size_t count);
    void Assign(const std::vector<Variant>& values);
    [[nodiscard]] std::vector<Variant> ToVector() const;

    class Builder;

private:
    // Frees a block unless it lies in an arena.
    struct BlockRelease {
        void operator()(std::byte* block) const;
    };
    // Where a value's kind and the rest of it lie.
    struct Place;
    [[nodiscard]] Place PlaceOf(std::size_t index) const;
    [[nodiscard]] Variant ValueAt(std::uint8_t kind, const std::byte* stored) const;

    std::unique_ptr<std::byte[], BlockRelease> m_block;
    // The values of no fixed form, in their order in the record; none for most records.
    std::unique_ptr<std::vector<Variant>> m_boxed;
};

// Gathers one record's values at a time in buffers it keeps from record to record, so that a
// reader of many records allocates only each record's own block. Take hands the values over and
// starts the next record.
class TRecordValues::Builder {
public:
    Builder() = default;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder() = default;

    void Add(const Variant& value);
    // The same as Add(Variant(...)) of these, without making the Variant.
    void AddNull();
    void AddInteger(int value);
    void AddBoolean(bool value);
    void AddText(std::string_view text);
    [[nodiscard]] TRecordValues Take();
    // The same, with the values placed in `arena`: the result must be gone before the arena's Clear.
    [[nodiscard]] TRecordValues TakeInto(TRecordArena& arena);

private:
    [[nodiscard]] std::size_t BlockSize() const;
    [[nodiscard]] TRecordValues Fill(std::byte* block, bool inArena);
    void Clear();

    std::vector<std::uint8_t> m_kinds;
    std::string m_stored;
    std::vector<Variant> m_boxed;
};
