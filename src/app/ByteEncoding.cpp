/*
 * Checks UTF-8 and converts Windows-1252 text. Utf8Validator keeps two things between calls to
 * feed: how many continuation bytes are still owed, and the allowed range of the next one. That
 * lets a sequence be split across blocks, and IsValidUtf8 runs the validator once over a whole
 * buffer. The Windows-1252 functions all go through the one 32-entry table for bytes 0x80-0x9F,
 * with every other byte standing for itself, so decoding, encoding and the UTF-8 conversion agree.
 */
#include "app/ByteEncoding.h"

#include <cstring>

namespace mirel {

namespace {

// The characters of bytes 0x80-0x9F; the undefined bytes keep their own number.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Has the top bit of each of eight bytes set, so a word ANDed with it is zero only when all eight
// bytes are below 0x80.
constexpr std::uint64_t HighBits = 0x8080808080808080ull;

}  // namespace

bool Utf8Validator::feed(const char* data, std::size_t size) {
    if (!m_valid)
        return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(data);
    const auto* end = p + size;
    while (p < end) {
        if (m_pending == 0) {
            // Most text is ASCII: take it eight bytes at a time.
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, sizeof word);
                if (word & HighBits)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const std::uint8_t b = *p++;
            if (b < 0x80)
                continue;
            // Both bounds are reset before the lead byte is classified; only the E0, ED, F0 and F4
            // leads narrow the range of their first continuation byte.
            m_low = 0x80;
            m_high = 0xBF;
            // C0 and C1 fall to the else branch and are rejected. So is any lead above F4 and any
            // stray continuation byte from 80 to BF.
            if (b >= 0xC2 && b <= 0xDF) {
                m_pending = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_pending = 2;
                if (b == 0xE0)
                    m_low = 0xA0;   // shorter forms exist
                else if (b == 0xED)
                    m_high = 0x9F;  // surrogates
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_pending = 3;
                if (b == 0xF0)
                    m_low = 0x90;
                else if (b == 0xF4)
                    m_high = 0x8F;  // above U+10FFFF
            } else {
                m_valid = false;
                return false;
            }
        } else {
            const std::uint8_t b = *p++;
            // Checks the byte against the range the lead byte set; for example, after E0 the byte
            // 9F fails because A0 is the low bound.
            if (b < m_low || b > m_high) {
                m_valid = false;
                return false;
            }
            // The narrowed range holds only for the first continuation byte; the bytes after it
            // use 80-BF again.
            m_low = 0x80;
            m_high = 0xBF;
            --m_pending;
        }
    }
    // True even when a sequence is still open at the end of this block; only finish() rejects
    // that.
    return true;
}

bool IsValidUtf8(const char* data, std::size_t size) {
    Utf8Validator validator;
    validator.feed(data, size);
    return validator.finish();
}

// Uses the same lead ranges as feed, so C0, C1, F5-FF and continuation bytes all give 1.
int Utf8SequenceLength(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

QChar Windows1252Char(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(HighControls[byte - 0x80]);
    return QChar(byte);
}

QString DecodeWindows1252(const char* data, std::size_t size) {
    QString text(static_cast<qsizetype>(size), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < size; ++i)
        out[i] = Windows1252Char(static_cast<std::uint8_t>(data[i]));
    return text;
}

// Reverses Windows1252Char. Characters outside 0x80-0x9F map to themselves; inside it, a linear
// search of the table also finds the five undefined bytes, since they hold their own number. Any
// other character returns -1.
int Windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int k = 0; k < 32; ++k) {
        if (HighControls[k] == c)
            return 0x80 + k;
    }
    return -1;
}

// Sizes bytes at one byte per UTF-16 unit and stops at the first character with no byte, so a
// character outside the BMP fails, since it takes two units.
bool EncodeWindows1252(const QString& text, QByteArray* bytes) {
    bytes->resize(text.size());
    char* out = bytes->data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = Windows1252Byte(text[i].unicode());
        if (byte < 0)
            return false;
        out[i] = static_cast<char>(byte);
    }
    return true;
}

// Every table character is below 0x10000, so a high byte takes 2 or 3 UTF-8 bytes. For example,
// 0xE9 decodes to U+00E9, which is below 0x800, giving 2.
int Windows1252Utf8Length(std::uint8_t byte) {
    if (byte < 0x80)
        return 1;
    const char16_t c = Windows1252Char(byte).unicode();
    return c < 0x800 ? 2 : 3;
}

// Works in two passes: the first adds up the lengths so the buffer is allocated once at its exact
// size, and the second writes the bytes. For example, 0xE9 becomes C3 A9.
QByteArray Windows1252ToUtf8(const char* data, std::size_t size) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < size; ++i)
        total += static_cast<std::size_t>(Windows1252Utf8Length(static_cast<std::uint8_t>(data[i])));
    QByteArray utf8(static_cast<qsizetype>(total), Qt::Uninitialized);
    char* out = utf8.data();
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<std::uint8_t>(data[i]);
        if (byte < 0x80) {
            *out++ = static_cast<char>(byte);
            continue;
        }
        const char16_t c = Windows1252Char(byte).unicode();
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

}  // namespace mirel
