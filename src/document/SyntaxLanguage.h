#pragma once

#include <QString>

namespace mirel {

// The languages the text area colours. Basic has no colouring in the editing component, so
// it is not among them.
enum class SyntaxLanguage {
    None,
    Cpp,  // C and C++
    Python,
    Shell,
    Html,
    Xml,
    Css,
    JavaScript,
    Json,
    Sql,
    Properties,  // INI, configuration and properties files
    Makefile,
    Markdown,
    Diff,
    Pascal,
};

// Files this large or larger are shown plain: the editing component colours a file from
// its start, so reaching the end of a larger one would take too long.
inline constexpr qint64 SyntaxColourSizeLimit = qint64(50) << 20;

// The language of a file by its name (a path is fine): the extension in any case, or the
// whole name for files that have none of their own (Makefile). None when nothing fits.
SyntaxLanguage SyntaxLanguageForFile(const QString& fileName);

}  // namespace mirel
