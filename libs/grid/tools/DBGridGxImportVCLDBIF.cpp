/*
 * Imports a binary format: an eight-byte header checked against its seven-character tag, a 32-bit
 * column count, one descriptor per column, then tagged values filling the columns row by row until
 * an end tag. Integers and floats are stored least significant byte first. ReadValue keeps one
 * value read ahead in m_lastValue; ReadCell writes that value and reads the next, and ReadPrefix
 * primes the first. Any short read throws the format error.
 */
#include "libs/grid/tools/DBGridGxImpExp.h"

#include "platform/classlib/data/DBFields.h"

#include <cstring>

std::unique_ptr<TDBGridGxImport> TDBGridGxImportAsVCLDBIF::Create()
{
    return std::make_unique<TDBGridGxImportAsVCLDBIF>();
}

void TDBGridGxImportAsVCLDBIF::InvalidFormat()
{
    throw Exception("TDBGridGxImportAsVCLDBIF.ReadPrefix: Invalid VCLDBIF format");
}

void TDBGridGxImportAsVCLDBIF::ReadExactly(void* buffer, std::size_t count)
{
    if (ReadSource(buffer, count) != count)
        InvalidFormat();
}

std::int32_t TDBGridGxImportAsVCLDBIF::ReadInt32()
{
    std::uint8_t bytes[4];
    ReadExactly(bytes, sizeof(bytes));
    // Little-endian: bytes 01 02 00 00 give 513.
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                     std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

void TDBGridGxImportAsVCLDBIF::ReadPrefix()
{
    m_lastValue = Unassigned();
    char magic[8];
    ReadExactly(magic, sizeof(magic)); // the version byte is not checked
    if (std::memcmp(magic, "VCLDBIF", 7) != 0)
        InvalidFormat();
    m_columnCount = ReadInt32();
    // Every descriptor takes at least two bytes; a count the source cannot hold is a lie, and a
    // row of no columns would never use up the source.
    if (m_columnCount <= 0 || m_columnCount > RemainingSource() / 2)
        InvalidFormat();
    // The descriptors (a visible flag and a field name) are read past: values go by position.
    for (std::int32_t i = 0; i < m_columnCount; ++i) {
        std::uint8_t visible = 0;
        ReadExactly(&visible, 1);
        // Starts non-zero to enter the loop and reads up to and including the name's terminating
        // NUL.
        for (char c = 1; c != '\0';)
            ReadExactly(&c, 1);
    }
    ReadValue();
}

void TDBGridGxImportAsVCLDBIF::ReadValue()
{
    // Once the end tag is seen no more bytes are read.
    if (EndOfSource())
        return;
    std::uint8_t tag = 0;
    ReadExactly(&tag, 1);
    // An unknown tag consumes only its byte and leaves the value unassigned, so its cell is not
    // written.
    m_lastValue = Unassigned();
    switch (tag) {
    case vtgEnd:
        SetEndOfSource();
        break;
    case vtgNull:
        m_lastValue = Null();
        break;
    case vtgInteger:
        m_lastValue = Variant(static_cast<int>(ReadInt32()));
        break;
    case vtgFloat: {
        std::uint8_t bytes[8];
        ReadExactly(bytes, sizeof(bytes));
        std::uint64_t bits = 0;
        // Bytes are put together from the last down, so the first byte read ends up least
        // significant, then the bits are copied into the double.
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | bytes[i];
        double value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        m_lastValue = Variant(value);
        break;
    }
    case vtgString:
    case vtgBinary: {
        const std::int32_t length = ReadInt32();
        // The length is checked against the bytes left before the buffer is allocated.
        if (length < 0 || length > RemainingSource())
            InvalidFormat();
        std::string bytes(static_cast<std::size_t>(length), '\0');
        ReadExactly(bytes.data(), bytes.size());
        m_lastValue = Variant(bytes);
        break;
    }
    default:
        break;
    }
}

void TDBGridGxImportAsVCLDBIF::ReadRow(const TColumnsListGx& columns)
{
    // Each row takes exactly m_columnCount values; those past the grid's columns are read with a
    // null column and dropped.
    for (std::int32_t i = 0; i < m_columnCount; ++i)
        ReadCell(static_cast<std::size_t>(i) < columns.size() ? columns[static_cast<std::size_t>(i)] : nullptr);
}

void TDBGridGxImportAsVCLDBIF::ReadCell(TColumnGx* column)
{
    // An unassigned value, after the end tag or an unknown tag, writes nothing; Null clears the
    // field.
    if (!VarIsEmpty(m_lastValue) && column)
        WriteCell(*column, [&](TField& target, TField&) {
            if (VarIsNull(m_lastValue))
                target.Clear();
            else
                target.SetValue(m_lastValue);
        });
    ReadValue();
}
