#pragma once

#include <QByteArray>
#include <cstdint>

// Appends little-endian integers, the byte order of the Windows bitmap and icon formats.
class ByteWriter
{
public:
    void u8(std::uint8_t v) { m_bytes.append(static_cast<char>(v)); }
    void u16(std::uint16_t v)
    {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
