#include "search/modFiles.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

struct MatchCase {
    const char16_t* pattern;
    const char16_t* name;
    bool matches;
};

TEST(WildcardTest, WindowsPatternMeaning) {
    const MatchCase cases[] = {
        // "*.*" is every name, with or without a dot
        {u"*.*", u"readme", true},
        {u"*.*", u"archive.tar.gz", true},
        {u"*", u"x", true},
        // case does not matter, on both sides
        {u"*.TXT", u"notes.txt", true},
        {u"*.txt", u"NOTES.TXT", true},
        {u"ÉTÉ.TXT", u"été.txt", true},
        {u"notes.txt", u"Notes.Txt", true},
        // a pattern without wildcards is that one name
        {u"notes.txt", u"notes.txt2", false},
        {u"notes.txt", u"my notes.txt", false},
        // "*" any run, empty included; the extension must be the whole tail
        {u"*.txt", u".txt", true},
        {u"*.txt", u"notes.txt.bak", false},
        {u"*.txt", u"txt", false},
        {u"a*b*c", u"aXXbYYc", true},
        {u"a*b*c", u"abc", true},
        {u"a*b*c", u"aXbYcZ", false},
        {u"*b", u"abab", true},
        // "?" exactly one character, a non-ASCII one or one outside the BMP included
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},
        {u"a?c", u"abbc", false},
        {u"?.txt", u"é.txt", true},
        {u"?.txt", u"\U0001F600.txt", true},
        {u"*.VB?", u"form.vbp", true},
        {u"*.VB?", u"form.vb", false},
        // "[", "]", "#" and "%" are plain characters
        {u"[a].txt", u"[a].txt", true},
        {u"[a].txt", u"a.txt", false},
        {u"[ab]*", u"a.txt", false},
        {u"#1 100%.txt", u"#1 100%.TXT", true},
        {u"*%*", u"50% off", true},
        // a ".*" ending also takes the name without an extension
        {u"AUTOEXEC.*", u"autoexec", true},
        {u"AUTOEXEC.*", u"autoexec.bat", true},
        {u"AUTOEXEC.*", u"autoexecbat", false},
        // a "." ending asks for names without any extension
        {u"*.", u"Makefile", true},
        {u"*.", u"notes.txt", false},
        {u"make*.", u"makefile", true},
        // spaces are part of the name
        {u"my file.txt", u"My File.TXT", true},
        {u"*.txt", u"my file.txt ", false},
        // the empty pattern takes nothing
        {u"", u"a", false},
    };
    for (const MatchCase& c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(WildcardMatch(pattern, name), c.matches) << pattern.toStdString() << " vs " << name.toStdString();
    }
}

TEST(WildcardTest, ManyStarsAgainstALongNameDoNotBacktrackWithoutEnd) {
    // Exhaustive backtracking would try on the order of n^5 splits here.
    const QString name = QString(20000, 'a');
    EXPECT_FALSE(WildcardMatch("*a*a*a*a*b", name));
    EXPECT_TRUE(WildcardMatch("*a*a*a*a*b", name + 'b'));
    EXPECT_FALSE(WildcardMatch("*a?a?a?a?b", name));
}

}  // namespace
}  // namespace mirel::test
