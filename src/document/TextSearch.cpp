/*
 * Finds text in a document held as single bytes, UTF-8 bytes or UTF-16 units, and gives positions
 * in those same units. A TextFinder is built once for a search text and its options.
 * Case-sensitive text is looked up by its exact encoded units. Case-insensitive text is compared
 * character by character after folding. Patterns go to RegexPattern, which works on single bytes
 * or UTF-8, so UTF-16 text is converted once and its positions are mapped back. findAll repeats
 * find after each hit and can pass results in batches to a background job, while SearchableCopy
 * owns the data that a SearchableText view points into.
 */
#include "document/TextSearch.h"

#include <QByteArrayView>
#include <QChar>
#include <QStringView>
#include <QVariant>
#include <algorithm>

#include "app/BackgroundJob.h"
#include "app/ByteEncoding.h"
#include "search/RegexPattern.h"

namespace mirel {

namespace {

// This value lies outside Unicode, folds to itself and is never a word character, so a broken byte
// matches no searched character and counts as a word boundary.
constexpr char32_t Invalid = 0xFFFFFFFF;  // a byte that is no character: matches nothing

// Occurrences found off the window's thread go to it in batches of this many.
constexpr std::size_t BatchSize = 50000;

// Invalid is passed through unchanged because case folding is defined only for real code points.
char32_t Fold(char32_t c) { return c == Invalid ? Invalid : QChar::toCaseFolded(c); }

// Underscore, letters and digits count as word characters; Invalid does not, so the text's edges
// and broken bytes act as boundaries.
bool IsWordCharacter(char32_t c) { return c != Invalid && (c == U'_' || QChar::isLetterOrNumber(c)); }

// The UTF-8 character at `at`: its code point and length; a broken sequence is one
// invalid byte.
char32_t DecodeUtf8(const unsigned char* p, qint64 size, qint64 at, qint64* length) {
    *length = 1;
    const unsigned char lead = p[at];
    if (lead < 0x80)
        return lead;
    // For a lead byte of 0x80 or more, a count of 1 or a sequence that would run past the buffer
    // leaves just this one byte, reported as Invalid.
    const int count = Utf8SequenceLength(lead);
    if (count == 1 || at + count > size)
        return Invalid;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t c = lead & (0xFF >> (count + 1));
    for (int i = 1; i < count; ++i) {
        if ((p[at + i] & 0xC0) != 0x80)
            return Invalid;
        c = (c << 6) | (p[at + i] & 0x3F);
    }
    // This rejects overlong forms, surrogates and values above U+10FFFF; for example C0 80 decodes
    // to 0, which is below 0x80, so it is one invalid byte.
    static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Least[count] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return Invalid;
    *length = count;
    return c;
}

char32_t DecodeAt(const SearchableText& text, qint64 at, qint64* length) {
    *length = 1;
    switch (text.units) {
    case SearchableText::Units::SingleByte:
        return Windows1252Char(static_cast<std::uint8_t>(text.bytes[at])).unicode();
    case SearchableText::Units::Utf8:
        return DecodeUtf8(reinterpret_cast<const unsigned char*>(text.bytes), text.size, at, length);
    case SearchableText::Units::Utf16: {
        const char16_t unit = text.utf16[at];
        // A lone surrogate unit is returned as its own value with length 1.
        if (QChar::isHighSurrogate(unit) && at + 1 < text.size && QChar::isLowSurrogate(text.utf16[at + 1])) {
            *length = 2;
            return QChar::surrogateToUcs4(unit, text.utf16[at + 1]);
        }
        return unit;
    }
    }
    return Invalid;
}

// The character that ends just before `at`.
char32_t DecodeBefore(const SearchableText& text, qint64 at) {
    // Position 0 has nothing before it; Invalid makes the start of the text count as a word
    // boundary.
    if (at <= 0)
        return Invalid;
    qint64 begin = at - 1;
    if (text.units == SearchableText::Units::Utf8) {
        // This backs up over at most three continuation bytes to find the lead byte. For "é" (C3
        // A9) with at = 2, begin moves from 1 to 0.
        while (begin > 0 && at - begin < 4 && (static_cast<unsigned char>(text.bytes[begin]) & 0xC0) == 0x80)
            --begin;
    } else if (text.units == SearchableText::Units::Utf16 && begin > 0 && QChar::isLowSurrogate(text.utf16[begin])) {
        --begin;
    }
    qint64 length = 0;
    const char32_t c = DecodeAt(text, begin, &length);
    // When the character found there does not end exactly at `at`, as with a stray continuation
    // byte, the result is Invalid.
    return begin + length == at ? c : Invalid;
}

// A UTF-16 unit is keyed by its low byte, so one 256-entry table serves all three unit kinds; a
// collision only adds a candidate that matchesAt then rejects.
unsigned FirstUnitKey(const SearchableText& text, qint64 at) {
    return text.units == SearchableText::Units::Utf16 ? text.utf16[at] & 0xFF
                                                      : static_cast<unsigned char>(text.bytes[at]);
}

}  // namespace

int FindOptionsFor(bool wholeWord, bool matchCase, bool regex) {
    return (wholeWord ? FindWholeWord : 0) | (matchCase ? FindMatchCase : 0) | (regex ? FindRegex : 0);
}

namespace {

// Only single-byte and UTF-8 exist for patterns; UTF-16 text is matched through its UTF-8
// conversion in findRegex.
RegexPattern::Encoding RegexEncodingFor(SearchableText::Units units) {
    return units == SearchableText::Units::SingleByte ? RegexPattern::Encoding::SingleByte
                                                      : RegexPattern::Encoding::Utf8;
}

}  // namespace

// The pattern is compiled in the same encoding a TextFinder would use, so the error reported here
// is the one a search would hit.
QString FindTextProblem(const QString& text, int options, SearchableText::Units units) {
    if (!(options & FindRegex) || text.isEmpty())
        return {};
    return RegexPattern(text, options & FindMatchCase, RegexEncodingFor(units)).error();
}

QString TextOfRange(const SearchableText& text, const TextRange& range) {
    // A range that was not found, or that reaches past the text, gives an empty string.
    if (!range.found() || range.position + range.length > text.size)
        return {};
    switch (text.units) {
    case SearchableText::Units::Utf8: return QString::fromUtf8(text.bytes + range.position, range.length);
    case SearchableText::Units::SingleByte:
        return DecodeWindows1252(text.bytes + range.position, std::size_t(range.length));
    case SearchableText::Units::Utf16:
        return QString(reinterpret_cast<const QChar*>(text.utf16 + range.position), range.length);
    }
    return {};
}

// The view points into this copy's arrays and stays valid only while the copy lives unchanged.
SearchableText SearchableCopy::view() const {
    SearchableText text;
    text.units = units;
    if (units == SearchableText::Units::Utf16) {
        text.utf16 = reinterpret_cast<const char16_t*>(utf16.constData());
        text.size = utf16.size();
    } else {
        text.bytes = bytes.constData();
        text.size = bytes.size();
    }
    return text;
}

TextFinder::TextFinder(const QString& text, int options, SearchableText::Units units)
    : m_units(units), m_matchCase(options & FindMatchCase), m_wholeWord(options & FindWholeWord) {
    // An empty search text leaves m_findable false, so find reports nothing.
    if (text.isEmpty())
        return;
    if (options & FindRegex) {
        m_regex = std::make_shared<const RegexPattern>(text, m_matchCase, RegexEncodingFor(units));
        m_problem = m_regex->error();
        // A pattern that fails to compile, or that canMatch rules out, is never run.
        m_findable = m_regex->isValid() && m_regex->canMatch();
        return;
    }
    if (m_matchCase) {
        switch (units) {
        case SearchableText::Units::Utf8:
            m_bytes = text.toUtf8();
            m_findable = true;
            break;
        // A text with a character that has no single byte cannot be encoded, so nothing can be
        // found.
        case SearchableText::Units::SingleByte: m_findable = EncodeWindows1252(text, &m_bytes); break;
        case SearchableText::Units::Utf16:
            m_utf16 = text.toStdU16String();
            m_findable = true;
            break;
        }
        return;
    }
    for (char32_t c : text.toUcs4())
        m_folded.push_back(Fold(c));
    const char32_t first = m_folded.front();
    // Which units may begin a character that folds to the first one.
    if (units == SearchableText::Units::SingleByte) {
        // Each of the 256 keys is marked when its character folds to the first searched character.
        for (int byte = 0; byte < 256; ++byte)
            m_firstUnit[byte] = Fold(Windows1252Char(static_cast<std::uint8_t>(byte)).unicode()) == first;
    } else {
        // Every code point is checked once here, so building a case-insensitive UTF-8 or UTF-16
        // finder costs about 1.1 million fold calls.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if ((c >= 0xD800 && c <= 0xDFFF) || Fold(c) != first)
                continue;
            if (units == SearchableText::Units::Utf16) {
                // A character above U+FFFF is keyed by the low byte of its high surrogate, the
                // unit it starts with.
                m_firstUnit[(c > 0xFFFF ? QChar::highSurrogate(c) : c) & 0xFF] = true;
            } else {
                const QByteArray encoded = QString::fromUcs4(&c, 1).toUtf8();
                m_firstUnit[static_cast<unsigned char>(encoded[0])] = true;
            }
        }
    }
    m_findable = true;
}

qint64 TextFinder::nextCandidate(const SearchableText& text, qint64 from, qint64 last) const {
    if (m_matchCase) {
        if (m_units == SearchableText::Units::Utf16) {
            // The window ends at last plus the needle length, so only occurrences that start at or
            // before last are found.
            const QStringView within(text.utf16 + from, last + qint64(m_utf16.size()) - from);
            const qsizetype at = within.indexOf(QStringView(m_utf16));
            return at < 0 ? -1 : from + at;
        }
        const QByteArrayView within(text.bytes + from, last + m_bytes.size() - from);
        const qsizetype at = within.indexOf(m_bytes);
        return at < 0 ? -1 : from + at;
    }
    // This does a linear scan for a unit that can begin the first folded character; a full check
    // follows in matchesAt.
    for (qint64 at = from; at <= last; ++at) {
        if (m_firstUnit[FirstUnitKey(text, at)])
            return at;
    }
    return -1;
}

// The matched length can differ from the needle's: a folded "é" matches two UTF-8 bytes.
bool TextFinder::matchesAt(const SearchableText& text, qint64 at, qint64 end, qint64* length) const {
    if (m_matchCase) {
        *length = m_units == SearchableText::Units::Utf16 ? qint64(m_utf16.size()) : m_bytes.size();
        return true;  // the candidate was found by its exact units
    }
    qint64 position = at;
    for (char32_t wanted : m_folded) {
        if (position >= end)
            return false;
        qint64 size = 0;
        if (Fold(DecodeAt(text, position, &size)) != wanted)
            return false;
        position += size;
    }
    *length = position - at;
    // The last character may start before end yet run past it; this test rejects that case.
    return position <= end;
}

bool TextFinder::wordAround(const SearchableText& text, qint64 start, qint64 end) const {
    if (IsWordCharacter(DecodeBefore(text, start)))
        return false;
    // The right edge is tested against the whole text, not the search range, so a word character
    // just past `end` still breaks a whole-word match.
    if (end >= text.size)
        return true;
    qint64 size = 0;
    return !IsWordCharacter(DecodeAt(text, end, &size));
}

TextFinder::~TextFinder() = default;

int TextFinder::groupCount() const { return m_regex ? m_regex->groupCount() : 0; }

TextRange TextFinder::find(const SearchableText& text, qint64 start, qint64 end,
                           std::vector<TextRange>* groups) const {
    start = std::max<qint64>(start, 0);
    end = std::min(end, text.size);
    if (!m_findable || start >= end)
        return {};
    if (m_regex)
        return findRegex(text, start, end, groups);
    // The last place an occurrence can begin: no character takes fewer than one unit.
    const qint64 shortest = m_matchCase ? (m_units == SearchableText::Units::Utf16 ? qint64(m_utf16.size()) : m_bytes.size())
                                        : qint64(m_folded.size());
    // Example: a folded needle of 3 characters with end 10 gives last 7.
    const qint64 last = end - shortest;
    for (qint64 from = start; from <= last;) {
        const qint64 at = nextCandidate(text, from, last);
        if (at < 0)
            return {};
        qint64 length = 0;
        if (matchesAt(text, at, end, &length) && (!m_wholeWord || wordAround(text, at, at + length)))
            return {at, length};
        // The next try starts one unit later, even inside a multi-unit character, where matching
        // then fails.
        from = at + 1;
    }
    return {};
}

std::vector<TextRange> TextFinder::findAll(const SearchableText& text, qint64 start, qint64 end,
                                           JobContext* job) const {
    std::vector<TextRange> found;
    for (qint64 from = start;;) {
        // A stop request drops everything found so far in this call.
        if (job && job->stopRequested())
            return {};
        const TextRange range = find(text, from, end);
        if (!range.found())
            break;
        found.push_back(range);
        // Plain hits resume one unit on, so overlapping occurrences are all reported ("aa" in
        // "aaa" at 0 and 1). Regex hits resume after the match, or one unit after an empty one.
        from = range.position + (m_regex ? std::max<qint64>(range.length, 1) : 1);
        // Each full batch is sent with its progress and the list starts over, so the returned list
        // holds only what came after the last batch.
        if (job && found.size() >= BatchSize) {
            job->progress(from, end);
            job->batch(QVariant::fromValue(std::move(found)));
            found = {};
        }
    }
    return found;
}

// The rich text's UTF-16 is matched as UTF-8; positions go back and forth through a map
// built once per text, so finding all matches does not convert the text again each time.
struct Utf16AsUtf8 {
    // The source pointer and size identify the text the map was built for; findRegex rebuilds when
    // either differs.
    const char16_t* source = nullptr;
    qint64 size = -1;
    QByteArray bytes;
    std::vector<qint64> unitAt;  // for each byte (and the end), the unit its character starts at
    std::vector<qint64> byteAt;  // for each unit (and the end), the byte its character starts at

    void build(const SearchableText& text) {
        source = text.utf16;
        size = text.size;
        bytes.clear();
        unitAt.clear();
        byteAt.assign(std::size_t(size) + 1, 0);
        for (qint64 at = 0; at < size;) {
            qint64 length = 0;
            char32_t c = DecodeAt(text, at, &length);
            // A lone surrogate becomes U+FFFD, three bytes.
            if (QChar::isSurrogate(c))
                c = QChar::ReplacementCharacter;  // a lone half of a pair
            const QByteArray encoded = QString::fromUcs4(&c, 1).toUtf8();
            // Example "a", "é" and a surrogate pair: byteAt = [0,1,3,3,7], unitAt =
            // [0,1,1,2,2,2,2,4], and 7 bytes in all.
            for (qint64 unit = at; unit < at + length; ++unit)
                byteAt[std::size_t(unit)] = bytes.size();
            bytes += encoded;
            unitAt.insert(unitAt.end(), std::size_t(encoded.size()), at);
            at += length;
        }
        byteAt[std::size_t(size)] = bytes.size();
        unitAt.push_back(size);
    }
};

TextRange TextFinder::findRegex(const SearchableText& text, qint64 start, qint64 end,
                                std::vector<TextRange>* groups) const {
    // The problem text is cleared on each call, so it describes only this search.
    m_problem.clear();
    const char* subject = text.bytes;
    qint64 size = end;
    qint64 from = start;
    const bool wide = text.units == SearchableText::Units::Utf16;
    if (wide) {
        if (!m_converted)
            m_converted = std::make_shared<Utf16AsUtf8>();
        if (m_converted->source != text.utf16 || m_converted->size != text.size)
            m_converted->build(text);
        subject = m_converted->bytes.constData();
        // start and end become byte offsets; the subject is cut at end so that no match can reach
        // past it.
        size = m_converted->byteAt[std::size_t(end)];
        from = m_converted->byteAt[std::size_t(start)];
    }
    const Utf16AsUtf8* converted = m_converted.get();
    const auto toUnits = [&](const RegexSpan& span) -> TextRange {
        if (!span.found())
            return {};
        if (!wide)
            return {span.start, std::max<qint64>(span.end - span.start, 0)};
        const qint64 first = converted->unitAt[std::size_t(span.start)];
        return {first, std::max<qint64>(converted->unitAt[std::size_t(span.end)] - first, 0)};
    };
    std::vector<RegexSpan> spans;
    // `<=` lets an empty match at the very end be tried.
    while (from <= size) {
        const RegexPattern::Outcome outcome = m_regex->find(subject, size, from, &spans);
        if (outcome == RegexPattern::Outcome::Failed)
            m_problem = RegexPattern::failureText();
        if (outcome != RegexPattern::Outcome::Found)
            return {};
        const TextRange match = toUnits(spans.front());
        if (match.position >= end)
            return {};  // only an empty match right at the end is left: nothing to show
        if (m_wholeWord && !wordAround(text, match.position, match.position + match.length)) {
            // The retry starts one byte after the rejected match's start in the converted or
            // original bytes.
            from = spans.front().start + 1;
            continue;
        }
        if (groups) {
            // Groups are converted to document units like the whole match; an unmatched group
            // gives an empty range.
            groups->clear();
            for (const RegexSpan& span : spans)
                groups->push_back(toUnits(span));
        }
        return match;
    }
    return {};
}

}  // namespace mirel
