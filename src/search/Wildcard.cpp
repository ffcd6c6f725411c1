#include "search/Wildcard.h"

#include <QChar>

namespace mirel {

namespace {

// Markers outside the Unicode range, so no character of a name can be mistaken for them.
constexpr char32_t AnyRun = 0xFFFFFFFF;
constexpr char32_t AnyOne = 0xFFFFFFFE;

char32_t Fold(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// The character at `at` (a surrogate pair counts as one), moving `at` past it.
char32_t NextCharacter(QStringView text, qsizetype& at) {
    const char16_t unit = text[at].unicode();
    ++at;
    if (QChar::isHighSurrogate(unit) && at < text.size() && QChar::isLowSurrogate(text[at].unicode()))
        return QChar::surrogateToUcs4(unit, text[at++].unicode());
    return unit;
}

std::vector<char32_t> Compile(QStringView pattern) {
    std::vector<char32_t> units;
    units.reserve(pattern.size());
    for (qsizetype at = 0; at < pattern.size();) {
        const char32_t c = NextCharacter(pattern, at);
        if (c == U'*') {
            if (units.empty() || units.back() != AnyRun)  // "**" means no more than "*"
                units.push_back(AnyRun);
        } else {
            units.push_back(c == U'?' ? AnyOne : Fold(c));
        }
    }
    return units;
}

bool IsAnyRun(const std::vector<char32_t>& units) { return units.size() == 1 && units[0] == AnyRun; }

// Greedy matching that remembers only the last "*": when the characters after it fail,
// that "*" takes one more character and the rest is tried again. Earlier stars never need
// a retry, because the last one can absorb whatever they would have taken.
bool MatchUnits(const std::vector<char32_t>& pattern, QStringView name) {
    const size_t end = pattern.size();
    size_t p = 0;
    qsizetype n = 0;
    size_t starP = end;  // none yet
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < end && pattern[p] == AnyRun) {
            starP = p++;
            starN = n;
            continue;
        }
        qsizetype next = n;
        const char32_t c = NextCharacter(name, next);
        if (p < end && (pattern[p] == AnyOne || pattern[p] == Fold(c))) {
            ++p;
            n = next;
            continue;
        }
        if (starP == end)
            return false;
        p = starP + 1;
        NextCharacter(name, starN);
        n = starN;
    }
    while (p < end && pattern[p] == AnyRun)
        ++p;
    return p == end;
}

}  // namespace

WildcardPattern::WildcardPattern(QStringView pattern) : m_units(Compile(pattern)) {
    if (pattern.endsWith(u".*")) {
        m_ending = Ending::AnyExtension;
        m_alternative = Compile(pattern.chopped(2));
    } else if (pattern.endsWith(u'.')) {
        m_ending = Ending::NoExtension;
        m_alternative = Compile(pattern.chopped(1));
    }
    m_everything = IsAnyRun(m_units) || (m_ending == Ending::AnyExtension && IsAnyRun(m_alternative));
}

bool WildcardPattern::matches(QStringView name) const {
    if (m_everything)
        return true;
    if (MatchUnits(m_units, name))
        return true;
    switch (m_ending) {
    case Ending::AnyExtension:
        return MatchUnits(m_alternative, name);
    case Ending::NoExtension:
        return !name.contains(u'.') && MatchUnits(m_alternative, name);
    case Ending::Plain:
        break;
    }
    return false;
}

}  // namespace mirel
