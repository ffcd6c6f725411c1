#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace mirel {

// A file-name pattern compiled once and matched against many names, with the wildcard
// meaning users know from the pattern combo: case does not matter, "*" stands for any run
// of characters, "?" for exactly one, every other character (including "[", "]", "#" and
// "%") for itself. A pattern ending in ".*" also takes names without that extension, so
// "*.*" takes every name and "README.*" takes "README"; a pattern ending in a lone "."
// also takes the names without any "." that match the rest ("*." lists the files without
// an extension).
//
// Matching walks the name once per "*" it has to retry, never recursively, so a pattern
// such as "*a*a*a*a*b" against a long name stays cheap.
class WildcardPattern {
public:
    explicit WildcardPattern(QStringView pattern);

    bool matches(QStringView name) const;

private:
    std::vector<char32_t> m_units;          // case-folded characters and wildcard markers
    std::vector<char32_t> m_alternative;    // the pattern without its ".*" or "." ending
    enum class Ending { Plain, AnyExtension, NoExtension } m_ending = Ending::Plain;
    bool m_everything = false;
};

}  // namespace mirel
