#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace mirel {

// A byte range of a match or of one of its groups; start -1 for a group that took no part.
struct RegexSpan {
    qint64 start = -1;
    qint64 end = -1;
    bool found() const { return start >= 0; }
};

// A regular expression compiled once and matched over bytes, shared by the find and replace
// dialogs and the power search. The syntax is that of everyday JavaScript patterns: classes,
// groups, alternation, greedy and lazy quantifiers, look-ahead and look-behind, \d \w \s \b
// and \uHHHH. Lines end at CR LF, a lone CR or a lone LF, and ^ and $ match at every line's
// start and end.
//
// UTF-8 text is matched by characters; a byte that is no part of a valid character matches
// nothing and never fails the match. Single-byte (Windows-1252) text is matched a byte a
// character, and case is ignored there for ASCII letters only.
//
// Matching stops with a failure instead of running on when a pattern would take too long
// (nested quantifiers over a long run of text): the outcome is Failed and failureText()
// says why.
class RegexPattern {
public:
    enum class Encoding { Utf8, SingleByte };
    enum class Outcome { Found, NotFound, Failed };

    RegexPattern(const QString& pattern, bool caseSensitive, Encoding encoding);
    ~RegexPattern();
    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    // Why the pattern does not compile, with the position (from 1) where it went wrong.
    QString error() const { return m_error; }
    // False for a valid pattern that cannot occur in this encoding (a character that a
    // single-byte text cannot hold): it finds nothing.
    bool canMatch() const { return m_code != nullptr; }
    int groupCount() const { return m_groups; }

    // The first match that starts at or after `from` in subject[0, size). `spans` (may be
    // null) receives the whole match first, then each group. A `from` between the CR and
    // LF of a line break, or inside a UTF-8 character, moves on to the next one. Safe to call from several threads at once.
    Outcome find(const char* subject, qint64 size, qint64 from, std::vector<RegexSpan>* spans = nullptr) const;
    // Only whether there is a match starting in [from, size), and where it starts and ends.
    Outcome find(const char* subject, qint64 size, qint64 from, RegexSpan* match) const;

    // What a match that ran too long says.
    static QString failureText();

private:
    Outcome run(const char* subject, qint64 size, qint64 from, std::size_t pairs, std::vector<RegexSpan>* spans) const;

    struct Code;
    Code* m_code = nullptr;
    Encoding m_encoding;
    int m_groups = 0;
    QString m_error;
};

// Expands a replacement text for one match: $1 to $99 put in the group of that number
// (nothing for a group that took no part), $& the whole match, $$ a single "$". A "$" that
// starts none of these stays as it is, and so does $n for a group the pattern does not have
// (with two digits, the longest group number that exists is taken, as in "$10" with one
// group: group 1, then "0"). `group(i)` gives the text of group i (0: the whole match).
template <typename GroupText>
QString ExpandRegexReplacement(const QString& replacement, int groupCount, GroupText group) {
    QString out;
    out.reserve(replacement.size());
    for (qsizetype at = 0; at < replacement.size(); ++at) {
        const QChar c = replacement[at];
        const QChar next = at + 1 < replacement.size() ? replacement[at + 1] : QChar();
        if (c != QLatin1Char('$') || next.isNull()) {
            out += c;
        } else if (next == QLatin1Char('$')) {
            out += QLatin1Char('$');
            ++at;
        } else if (next == QLatin1Char('&')) {
            out += group(0);
            ++at;
        } else if (next >= QLatin1Char('0') && next <= QLatin1Char('9')) {
            int number = next.digitValue();
            int digits = 1;
            const QChar second = at + 2 < replacement.size() ? replacement[at + 2] : QChar();
            if (second >= QLatin1Char('0') && second <= QLatin1Char('9') && number * 10 + second.digitValue() >= 1 &&
                number * 10 + second.digitValue() <= groupCount) {
                number = number * 10 + second.digitValue();
                digits = 2;
            }
            if (number >= 1 && number <= groupCount) {
                out += group(number);
                at += digits;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace mirel
