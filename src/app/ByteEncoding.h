#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace mirel {

// Checks UTF-8 validity of a byte stream fed in pieces of any size, so a file can be
// checked block by block while it is read. Overlong forms, surrogates and code points
// above U+10FFFF are invalid, as is a sequence cut off by the end of the stream.
class Utf8Validator {
public:
    // False once the bytes seen so far cannot be UTF-8; later calls then do nothing.
    bool feed(const char* data, std::size_t size);
    // True when everything fed was valid UTF-8 and no sequence is left open.
    bool finish() const { return m_valid && m_pending == 0; }

private:
    bool m_valid = true;
    int m_pending = 0;          // continuation bytes still expected
    std::uint8_t m_low = 0x80;  // bounds of the next continuation byte
    std::uint8_t m_high = 0xBF;
};

bool IsValidUtf8(const char* data, std::size_t size);
inline bool IsValidUtf8(QByteArrayView bytes) {
    return IsValidUtf8(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

// Number of bytes of the UTF-8 sequence that starts with this byte (1 for a byte that
// cannot start one, so a broken sequence is taken a byte at a time).
int Utf8SequenceLength(std::uint8_t lead);

// Windows-1252: every byte is one character. The five bytes the code page leaves
// undefined stand for the control characters of the same number, so decoding and encoding
// give back every byte.
QChar Windows1252Char(std::uint8_t byte);
QString DecodeWindows1252(const char* data, std::size_t size);
// The byte of a character, or -1 when Windows-1252 has none.
int Windows1252Byte(char16_t c);
// False (and `bytes` unspecified) when a character has no Windows-1252 byte.
bool EncodeWindows1252(const QString& text, QByteArray* bytes);

// The UTF-8 form of Windows-1252 text, and the length each byte takes there.
QByteArray Windows1252ToUtf8(const char* data, std::size_t size);
int Windows1252Utf8Length(std::uint8_t byte);

}  // namespace mirel
