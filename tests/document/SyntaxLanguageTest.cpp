/*
 * Checks that SyntaxLanguageForFile picks a language from a file name alone. A table of names,
 * each with the language it must give, is run through the function, and each mismatch is reported
 * with its name. The rows set the rules: an extension matches in any case, a few whole names such
 * as Makefile and .bashrc count too, only the last extension after the last folder separator is
 * used, and names with no real extension stay plain text.
 */
#include <gtest/gtest.h>

#include "document/SyntaxLanguage.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

TEST(SyntaxLanguageTest, TheNameTellsTheLanguage) {
    const struct {
        const char* name;
        SyntaxLanguage language;
    } cases[] = {
        {"main.c", SyntaxLanguage::Cpp},
        {"/src/Widget.HPP", SyntaxLanguage::Cpp},
        {"lexer.cc", SyntaxLanguage::Cpp},
        {"vector.c++", SyntaxLanguage::Cpp},
        {"tool.py", SyntaxLanguage::Python},
        {"run.sh", SyntaxLanguage::Shell},
        {"deploy.bash", SyntaxLanguage::Shell},
        {".bashrc", SyntaxLanguage::Shell},
        {"index.Htm", SyntaxLanguage::Html},
        {"pom.xml", SyntaxLanguage::Xml},
        {"site.css", SyntaxLanguage::Css},
        {"app.js", SyntaxLanguage::JavaScript},
        {"package.json", SyntaxLanguage::Json},
        {"schema.sql", SyntaxLanguage::Sql},
        {"mirel.ini", SyntaxLanguage::Properties},
        {"/etc/fstab.conf", SyntaxLanguage::Properties},
        {"setup.cfg", SyntaxLanguage::Properties},
        {"build.properties", SyntaxLanguage::Properties},
        {"Makefile", SyntaxLanguage::Makefile},
        {"/src/gnumakefile", SyntaxLanguage::Makefile},
        {"rules.mk", SyntaxLanguage::Makefile},
        {"README.md", SyntaxLanguage::Markdown},
        {"fix.patch", SyntaxLanguage::Diff},
        {"changes.diff", SyntaxLanguage::Diff},
        {"unit.pas", SyntaxLanguage::Pascal},
        // Nothing fits: plain text.
        {"notes.txt", SyntaxLanguage::None},
        {"server.log", SyntaxLanguage::None},
        {"letter.rtf", SyntaxLanguage::None},
        {"form.bas", SyntaxLanguage::None},
        {"c", SyntaxLanguage::None},                 // a name, not an extension
        {".c", SyntaxLanguage::None},                // hidden, without an extension
        {"trailing.", SyntaxLanguage::None},
        {"source.c.gz", SyntaxLanguage::None},       // the last extension counts
        {"Makefile.bak", SyntaxLanguage::None},
        {"/src/tool.py/notes", SyntaxLanguage::None},  // a folder's extension is not the file's
        {"", SyntaxLanguage::None},
    };
    // Each name goes in through fromUtf8, so the last row passes an empty QString; streaming the
    // name after the check shows which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(SyntaxLanguageForFile(QString::fromUtf8(c.name)), c.language) << c.name;
}

}  // namespace
}  // namespace mirel::test
