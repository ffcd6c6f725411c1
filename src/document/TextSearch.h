#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace mirel {

class JobContext;
class RegexPattern;
struct Utf16AsUtf8;

// Option bits of a search, as the find state keeps them.
inline constexpr int FindWholeWord = 2;
inline constexpr int FindMatchCase = 4;
// The text is a regular expression (see RegexPattern) rather than text to find as it is.
inline constexpr int FindRegex = 8;
int FindOptionsFor(bool wholeWord, bool matchCase, bool regex = false);

// An occurrence: its position and length in the searched text's units.
struct TextRange {
    qint64 position = -1;
    qint64 length = 0;
    bool found() const { return position >= 0; }
};

// The text a search reads: the plain text area's bytes (UTF-8 or one byte a character in
// Windows-1252), or the rich text's UTF-16 code units. Positions are counted in those units.
struct SearchableText {
    enum class Units { Utf8, SingleByte, Utf16 };
    Units units = Units::Utf8;
    const char* bytes = nullptr;        // Utf8, SingleByte
    const char16_t* utf16 = nullptr;    // Utf16
    qint64 size = 0;
};

// A copy of a text that a search off the window's thread can read while the text changes.
struct SearchableCopy {
    SearchableText::Units units = SearchableText::Units::Utf8;
    QByteArray bytes;
    QString utf16;
    SearchableText view() const;
};

// Finds a text the way the text area's Find does: the occurrence must lie wholly inside
// [start, end); without FindMatchCase letters match in any case (é finds É too); with
// FindWholeWord the characters on either side of it are no letters, digits or "_". The
// text is looked for by its bytes in the searched encoding: a text that a single-byte
// document cannot hold is found nowhere, and so is an empty text.
//
// With FindRegex the text is a pattern, matched within [start, end) as if the text ended
// at `end`; with FindWholeWord a match must stand as a word too. A pattern that does not
// compile finds nothing and problem() says why; so does a match that ran too long.
class TextFinder {
public:
    TextFinder(const QString& text, int options, SearchableText::Units units);
    ~TextFinder();

    // `groups` (may be null) receives the match and each group of a regular expression;
    // a group that took no part is not found().
    TextRange find(const SearchableText& text, qint64 start, qint64 end,
                   std::vector<TextRange>* groups = nullptr) const;
    // Why the last search found nothing when something was wrong: the pattern does not
    // compile, or a match ran too long; empty otherwise. One finder serves one thread.
    QString problem() const { return m_problem; }
    bool isRegex() const { return m_regex != nullptr; }
    int groupCount() const;
    // Every occurrence from `start`, each search starting one unit past the last found,
    // so overlapping occurrences all count (a regular expression goes on after its match
    // instead: its matches never overlap). `job` (may be null) is asked to stop between
    // blocks, told the position reached, and given the occurrences in batches (a
    // std::vector<TextRange> in a QVariant); what was not sent in a batch is returned.
    std::vector<TextRange> findAll(const SearchableText& text, qint64 start, qint64 end,
                                   JobContext* job = nullptr) const;

private:
    bool matchesAt(const SearchableText& text, qint64 at, qint64 end, qint64* length) const;
    bool wordAround(const SearchableText& text, qint64 start, qint64 end) const;
    qint64 nextCandidate(const SearchableText& text, qint64 from, qint64 last) const;
    TextRange findRegex(const SearchableText& text, qint64 start, qint64 end, std::vector<TextRange>* groups) const;

    SearchableText::Units m_units;
    bool m_matchCase = false;
    bool m_wholeWord = false;
    bool m_findable = false;
    QByteArray m_bytes;                   // the text in the searched encoding
    std::u16string m_utf16;
    std::vector<char32_t> m_folded;       // its characters, case-folded, when case is ignored
    std::array<bool, 256> m_firstUnit{};  // bytes (or the low byte of units) that may start it
    std::shared_ptr<const RegexPattern> m_regex;
    mutable QString m_problem;
    mutable std::shared_ptr<Utf16AsUtf8> m_converted;  // the rich text as a pattern reads it
};

// Why a search for the text with these options cannot run (a pattern that does not compile,
// with the place), or empty when it can.
QString FindTextProblem(const QString& text, int options, SearchableText::Units units);

// The text of a range of the searched text, decoded from its encoding.
QString TextOfRange(const SearchableText& text, const TextRange& range);

}  // namespace mirel
