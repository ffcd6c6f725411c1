/*
 * Finds the language a file is coloured as from its name alone. Only the last path component
 * counts: it is first compared whole with a short table of names that carry no usable extension,
 * and otherwise the text after its last dot is compared with the extension table. Both compare
 * without regard to case, and the first matching row wins. A name with no dot, or whose last dot
 * is its first character, gets None.
 */
#include "document/SyntaxLanguage.h"

#include <QFileInfo>
#include <array>

namespace mirel {

namespace {

// One row of either table; the name has no leading dot for extensions.
struct NameRule {
    const char* name;  // an extension, or a whole file name
    SyntaxLanguage language;
};

constexpr auto Extensions = std::to_array<NameRule>({
    {"c", SyntaxLanguage::Cpp},          {"h", SyntaxLanguage::Cpp},
    {"cc", SyntaxLanguage::Cpp},         {"cpp", SyntaxLanguage::Cpp},
    {"cxx", SyntaxLanguage::Cpp},        {"c++", SyntaxLanguage::Cpp},
    {"hh", SyntaxLanguage::Cpp},         {"hpp", SyntaxLanguage::Cpp},
    {"hxx", SyntaxLanguage::Cpp},        {"h++", SyntaxLanguage::Cpp},
    {"inl", SyntaxLanguage::Cpp},        {"py", SyntaxLanguage::Python},
    {"pyw", SyntaxLanguage::Python},     {"pyi", SyntaxLanguage::Python},
    {"sh", SyntaxLanguage::Shell},       {"bash", SyntaxLanguage::Shell},
    {"ksh", SyntaxLanguage::Shell},      {"zsh", SyntaxLanguage::Shell},
    {"html", SyntaxLanguage::Html},      {"htm", SyntaxLanguage::Html},
    {"xhtml", SyntaxLanguage::Html},     {"xml", SyntaxLanguage::Xml},
    {"xsd", SyntaxLanguage::Xml},        {"xsl", SyntaxLanguage::Xml},
    {"xslt", SyntaxLanguage::Xml},       {"svg", SyntaxLanguage::Xml},
    {"css", SyntaxLanguage::Css},        {"js", SyntaxLanguage::JavaScript},
    {"mjs", SyntaxLanguage::JavaScript}, {"cjs", SyntaxLanguage::JavaScript},
    {"json", SyntaxLanguage::Json},      {"sql", SyntaxLanguage::Sql},
    {"ini", SyntaxLanguage::Properties}, {"conf", SyntaxLanguage::Properties},
    {"cfg", SyntaxLanguage::Properties}, {"properties", SyntaxLanguage::Properties},
    {"mk", SyntaxLanguage::Makefile},    {"mak", SyntaxLanguage::Makefile},
    {"md", SyntaxLanguage::Markdown},    {"markdown", SyntaxLanguage::Markdown},
    {"diff", SyntaxLanguage::Diff},      {"patch", SyntaxLanguage::Diff},
    {"pas", SyntaxLanguage::Pascal},     {"dpr", SyntaxLanguage::Pascal},
    {"lpr", SyntaxLanguage::Pascal},
});

// Searched before the extensions, because names like "Makefile" have no dot and ".bashrc" counts
// as a hidden name rather than an extension.
constexpr auto WholeNames = std::to_array<NameRule>({
    {"makefile", SyntaxLanguage::Makefile},
    {"gnumakefile", SyntaxLanguage::Makefile},
    {".bashrc", SyntaxLanguage::Shell},
    {".bash_profile", SyntaxLanguage::Shell},
    {".profile", SyntaxLanguage::Shell},
});

// A linear scan, case-insensitive: "Main.CPP" gives "CPP", which matches "cpp".
template <std::size_t N>
SyntaxLanguage Lookup(const std::array<NameRule, N>& rules, const QString& key) {
    for (const NameRule& rule : rules)
        if (key.compare(QLatin1String(rule.name), Qt::CaseInsensitive) == 0)
            return rule.language;
    // None also means that no row matched.
    return SyntaxLanguage::None;
}

}  // namespace

SyntaxLanguage SyntaxLanguageForFile(const QString& fileName) {
    // Dots in directory names are ignored: "src/v1.2/Makefile" gives "Makefile".
    const QString name = QFileInfo(fileName).fileName();
    if (const SyntaxLanguage byName = Lookup(WholeNames, name); byName != SyntaxLanguage::None)
        return byName;
    // The last dot only: "a.tar.gz" gives "gz", which has no row, so the result is None.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot makes a hidden name, not an extension.
    if (dot <= 0)
        return SyntaxLanguage::None;
    // A trailing dot, as in "notes.", leaves an empty key that matches no row.
    return Lookup(Extensions, name.mid(dot + 1));
}

}  // namespace mirel
