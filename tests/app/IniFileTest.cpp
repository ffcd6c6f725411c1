/*
 * Checks the INI helpers: IniGetString reads one value, IniWriteString changes one line in place,
 * and IniFile loads and saves the whole file as lines. Each case writes its bytes to t.ini in the
 * fixture folder, then either looks a key up or writes one and compares the bytes afterwards. The
 * rules shown include names matched regardless of case, blanks trimmed, the first duplicate
 * winning, and values cut at IniValueLimit characters. Reading drops one pair of surrounding
 * double quotes, and writing adds a pair when the value both starts and ends with one. A write
 * that fails leaves the file as it was.
 */
#include "app/IniFile.h"

#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class IniFileTest : public ProgramDirTest {};

// One read case: the file's bytes, the section and key looked up, and the expected value, which is
// empty when nothing is found.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    QString expected;
};

TEST_F(IniFileTest, ReadsValuesTheWayHandEditedFilesHoldThem) {
    // 40000 characters, while the expected value has only IniValueLimit of them, so reading stops
    // at that limit.
    const QByteArray longValue = QByteArray("[s]\nk=") + QByteArray(40000, 'x') + "\n";
    // Quote rules: a pair is dropped only when the value both starts and ends with a double quote,
    // and only one pair. So x=""twice"" reads as "twice", while a lone quote, a quote at one end
    // only, and single quotes stay as they are.
    const ReadCase cases[] = {
        {"case of names", "[Screen]\r\nHorzSplit=3420\r\n", "screen", "horzsplit", "3420"},
        {"missing key", "[Screen]\r\nHorzSplit=3420\r\n", "Screen", "VertSplit", ""},
        {"missing section", "[Screen]\r\nHorzSplit=3420\r\n", "Other", "HorzSplit", ""},
        {"empty value", "[s]\nk=\n", "s", "k", ""},
        {"blanks around =", "[s]\n  k  =   some value  \n", "s", "k", "some value"},
        {"blanks around the section", "  [ s ]  \nk=v\n", "s", "k", "v"},
        {"LF only", "[a]\nx=1\n[b]\nx=2\n", "b", "x", "2"},
        {"no final line end", "[a]\nx=1", "a", "x", "1"},
        {"byte-order mark", "\xEF\xBB\xBF[a]\r\nx=1\r\n", "a", "x", "1"},
        {"comment and blank lines", "; note\n\n[a]\n; x=9\n\nx=1\n", "a", "x", "1"},
        {"first duplicate wins", "[a]\nx=1\nx=2\n[A]\nx=3\n", "a", "x", "1"},
        {"key of another section", "[a]\ny=1\n[b]\nx=2\n", "a", "x", ""},
        {"= inside the value", "[a]\nx=b=c\n", "a", "x", "b=c"},
        {"UTF-8 value", "[a]\nx=/home/\xC3\xA9t\xC3\xA9\n", "a", "x", QString::fromUtf8("/home/\xC3\xA9t\xC3\xA9")},
        {"value cut at the limit", longValue, "s", "k", QString(IniValueLimit, QLatin1Char('x'))},
        {"quoted value", "[a]\nglbPathName=\"/tmp/My Dir\"\n", "a", "glbPathName", "/tmp/My Dir"},
        {"blanks inside quotes kept", "[a]\nx= \" padded \" \n", "a", "x", " padded "},
        {"only one pair dropped", "[a]\nx=\"\"twice\"\"\n", "a", "x", "\"twice\""},
        {"quotes inside kept", "[a]\nx=\"say \"hi\"\"\n", "a", "x", "say \"hi\""},
        {"empty quotes", "[a]\nx=\"\"\n", "a", "x", ""},
        {"lone quote", "[a]\nx=\"\n", "a", "x", "\""},
        {"quote at one end only", "[a]\nx=\"open\n", "a", "x", "\"open"},
        {"single quotes kept", "[a]\nx='single'\n", "a", "x", "'single'"},
    };
    // Each case overwrites t.ini, so no case sees another case's file.
    for (const ReadCase& c : cases) {
        WriteBytes(path("t.ini"), c.file);
        EXPECT_EQ(IniGetString(path("t.ini"), QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.expected)
            << c.name;
    }
    // A file that does not exist reads as an empty value.
    EXPECT_EQ(IniGetString(path("none.ini"), "a", "x"), "");
}

// One write case: the file before (empty means no file), the section, key and value written, and
// the exact bytes expected after.
struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

TEST_F(IniFileTest, WritesInPlaceKeepingEverythingElse) {
    // A replaced line takes the key's spelling as given, while the section header keeps its own. A
    // new key goes after its section's last key, before any blank line. Line ends follow the
    // file's, and CR LF or LF inside a value each become one blank.
    const WriteCase cases[] = {
        {"new file", "", "a", "x", "1", "[a]\nx=1\n"},
        {"replace keeps comments and order", "; c\n[A]\nX=0\ny=2\n", "a", "x", "1", "; c\n[A]\nx=1\ny=2\n"},
        {"new key joins its section", "[a]\nx=1\n\n[b]\ny=2\n", "a", "z", "3", "[a]\nx=1\nz=3\n\n[b]\ny=2\n"},
        {"new section at the end", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n[b]\ny=2\n"},
        {"CR LF kept", "[a]\r\nx=1\r\n", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
        {"empty value", "[a]\nx=1\n", "a", "x", "", "[a]\nx=\n"},
        {"line breaks become blanks", "", "a", "x", "one\r\ntwo\nthree", "[a]\nx=one two three\n"},
        {"quoted value quoted once more", "", "a", "x", "\"quoted\"", "[a]\nx=\"\"quoted\"\"\n"},
        {"quote at one end only", "", "a", "x", "\"open", "[a]\nx=\"open\n"},
    };
    for (const WriteCase& c : cases) {
        QFile::remove(path("t.ini"));
        // Empty bytes stand for no file at all, which is the new-file case.
        if (!c.before.isEmpty())
            WriteBytes(path("t.ini"), c.before);
        EXPECT_TRUE(IniWriteString(path("t.ini"), c.section, c.key, QString::fromLatin1(c.value))) << c.name;
        EXPECT_EQ(ReadBytes(path("t.ini")), c.after) << c.name;
        // Values with line breaks read back changed, so only the others are checked to round-trip;
        // the doubly quoted value reads back as the quoted one.
        if (!QString::fromLatin1(c.value).contains('\n')) {
            EXPECT_EQ(IniGetString(path("t.ini"), c.section, c.key), c.value) << c.name;
        }
    }
}

// One byte-order mark is dropped on reading and one is written back where the text needs
// it, so a file that begins with several keeps them all through any number of saves.
TEST_F(IniFileTest, MarksBeyondTheFirstAreTextThatSavesKeep) {
    // U+FEFF as it appears in decoded text once a mark is kept as a character.
    const QString mark(QChar(0xFEFF));
    // Three marks load as one line of two marks; two marks before a comment leave one on the
    // comment line; a single mark vanishes.
    const struct {
        QByteArray file;
        QStringList lines;
    } cases[] = {
        {"\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF", {mark + mark}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF; note\n[a]\nx=1\n", {mark + "; note", "[a]", "x=1"}},
        {"\xEF\xBB\xBF[a]\nx=1\n", {"[a]", "x=1"}},
    };
    for (const auto& c : cases) {
        WriteBytes(path("t.ini"), c.file);
        // The second pass loads what the first save wrote, so a mark lost or added by saving would
        // show there.
        for (int save = 0; save < 2; ++save) {
            IniFile ini(path("t.ini"));
            ASSERT_TRUE(ini.load());
            EXPECT_EQ(ini.lines(), c.lines) << c.file.toHex().toStdString() << " after saves: " << save;
            ASSERT_TRUE(ini.save());
        }
    }
}

TEST_F(IniFileTest, AnUnwritableFileKeepsItsValues) {
    // Skipped where permission bits are ignored, since the write would then succeed.
    if (!PermissionsApply())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    WriteBytes(path("t.ini"), "[a]\nx=1\n");
    // The folder becomes read and execute only, while t.ini itself stays writable; the file must
    // still hold x=1 afterwards.
    QFile::setPermissions(dir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    IniWriteString(path("t.ini"), "a", "x", "2");
    // Write permission is restored before the bytes are checked.
    QFile::setPermissions(dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadBytes(path("t.ini")), "[a]\nx=1\n");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNotReplaced) {
    WriteBytes(path("t.ini"), "[a]\nx=1\n");
    if (!PermissionsApply())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    QFile::setPermissions(path("t.ini"), QFileDevice::WriteOwner);
    // The file is write-only, so its content cannot be read, and the call reports failure instead
    // of replacing the file with one holding just the new key.
    EXPECT_FALSE(IniWriteString(path("t.ini"), "a", "y", "2"));
    QFile::setPermissions(path("t.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadBytes(path("t.ini")), "[a]\nx=1\n");
}

}  // namespace
}  // namespace mirel::test
