/*
 * Tests the search engine at three levels: counting matching lines in one file
 * (CountMatchingLines, SearchFile, GrepFile), running a whole path list through SearchPathList
 * with its batches gathered by a sink, and keeping results in one store shared by two list models.
 * The fixture writes files under the test's program directory and builds requests whose pattern
 * list is always "*.txt". It flattens every batch into "folder/file=count" and "file:line:text"
 * strings, so a whole run can be compared with one expected list. SearchHalted is a flag that all
 * runs share, so a test that sets it clears it before running again.
 */
#include <QDir>
#include <QFile>

#include <unistd.h>

#include "search/RegexPattern.h"
#include "search/SearchEngine.h"
#include "search/SearchResults.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class SearchEngineTest : public ProgramDirTest {
protected:
    // Creates any missing parent folders first, so nested names such as "r/a.txt" work, and
    // returns the absolute path for use in requests and expected values.
    QString write(const QString& relative, const QByteArray& bytes) {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        WriteBytes(file, bytes);
        return file;
    }

    // Every batch of a run, merged: (path, count) per file and (path:line:text) per line.
    struct Collected {
        QStringList files;
        QStringList lines;
    };
    // The sink captures `into` by reference, so the Collected must outlive the run. A file's lines
    // are the slice [firstLine, firstLine + lineCount) of batch.lines, and each line's text is the
    // slice of batch.text at its offset and length, read as UTF-8.
    static SearchBatchSink Collect(Collected& into) {
        return [&into](SearchBatch&& batch) {
            for (const SearchBatch::File& file : batch.files) {
                // Keeps the last two path parts, e.g. "/tmp/x/b/2.txt" gives "b/2.txt", so files
                // of the same name in different folders stay apart.
                into.files << file.path.section('/', -2) + "=" + QString::number(file.matchingLines);
                for (qint32 at = file.firstLine; at < file.firstLine + file.lineCount; ++at) {
                    const FileOutcome::Line& line = batch.lines[std::size_t(at)];
                    into.lines << QStringLiteral("%1:%2:%3")
                                      .arg(file.path.section('/', -1))
                                      .arg(line.number)
                                      .arg(QString::fromUtf8(batch.text.data() + line.offset, line.length));
                }
            }
        };
    }

    SearchRequest request(const QString& text, ResultForm form, const QStringList& entries) {
        SearchRequest run;
        run.text = text;
        run.form = form;
        run.patternList = "*.txt";
        for (const QString& entry : entries)
            run.entries.push_back(ParsePathListEntry(entry));
        return run;
    }
};

TEST_F(SearchEngineTest, CountsEachMatchingLineOnceWhateverEndsIt) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        bool caseSensitive;
        qint64 expected;
    };
    const Case cases[] = {
        {"LF ends lines", "cat\ndog\ncat\n", "cat", true, 2},
        {"CR LF ends lines", "cat\r\ndog\r\ncat", "cat", true, 2},
        {"a lone CR ends lines", "cat\rdog\rcat\r", "cat", true, 2},
        {"mixed endings", "cat\r\ncat\rcat\ncat", "cat", true, 4},
        {"three in one line count once", "cat cat cat\n", "cat", true, 1},
        {"case ignored", "CAT\nCat\ncat\n", "cAt", false, 3},
        {"case kept", "CAT\nCat\ncat\n", "cat", true, 1},
        {"no match across a line break", "ca\nt\n", "cat", true, 0},
        {"a text with a line break never matches", "a\nb\n", "a\nb", true, 0},
        {"empty text takes every line", "a\n\nb", "", true, 3},
        {"needle at the very end without a break", "x\nthe end", "end", true, 1},
        {"UTF-8 text", "caf\xc3\xa9\nnone\n", "café", true, 1},
        {"Windows-1252 text", "caf\xe9\nnone\n", "café", true, 1},
        {"NUL bytes do not stop the plain count", QByteArray("a\0cat\n", 6), "cat", true, 1},
    };
    for (const Case& c : cases) {
        const QString file = write("count.txt", c.bytes);
        // The third argument is case sensitivity and the fourth the whole-line flag, off here, so
        // a line counts when it holds the text anywhere.
        EXPECT_EQ(CountMatchingLines(c.text, file, c.caseSensitive, false), c.expected) << c.name;
    }
    // A missing file and a blank path both give 0 instead of an error.
    EXPECT_EQ(CountMatchingLines("cat", path("missing.txt"), true, false), 0);
    EXPECT_EQ(CountMatchingLines("cat", "  ", true, false), 0);
}

// A regular expression is matched against each line alone, whatever ends the lines.
TEST_F(SearchEngineTest, ARegularExpressionMatchesLineByLine) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString pattern;
        bool caseSensitive;
        qint64 expected;
    };
    // In the "block-wide" case the alternation could match across the break if the whole block
    // were searched, but only the line "ax" holds a match of its own ("x"), so the count is 1.
    const Case cases[] = {
        {"every kind of line end", "cat1\r\ndog\rcat22\ncat\n", "cat\\d+", true, 2},
        {"a line counts once", "ab ab ab\nx\n", "a.", true, 1},
        {"anchors hold at each line", "a\r\nb a\rab\nb", "^a|a$", true, 3},
        {"no match across a line end", "ab\r\ncd\n", "b\\s+c", true, 0},
        {"nor with a negated class", "ab\ncd\n", "b[^x]c", true, 0},
        {"a block-wide match that starts a line still counts when the line does", "ax\nb\n", "x\\s*|a\\nb", true, 1},
        {"case ignored", "CAT\nCat\ndog\n", "^c", false, 2},
        {"case beyond ASCII", "\xC3\x89T\xC3\x89\n\n", QString::fromUtf8("été"), false, 1},
        {"Windows-1252 text", "caf\xe9\ncafe\n", QString::fromUtf8("caf[éè]"), true, 1},
        {"empty lines", "a\n\n\r\nb", "^$", true, 2},
        {"a last line without a break", "x\nthe end", "end$", true, 1},
        {"broken UTF-8 bytes", "\xff\xfe ok\n\xff\n", "ok", true, 1},
    };
    for (const Case& c : cases) {
        const QString file = write("regex.txt", c.bytes);
        // The fourth argument turns on regular expression mode, as the problem() check in the next
        // test shows with the same arguments.
        const SearchText text(c.pattern, c.caseSensitive, false, true);
        EXPECT_EQ(SearchFile(file, text, false, false, nullptr).matchingLines, c.expected) << c.name;
    }
}

TEST_F(SearchEngineTest, ARegularExpressionRunGivesLinesOrSaysWhatWentWrong) {
    write("r/a.txt", "id=1\r\nnone\r\nid=22 id=3\n");
    // b.txt holds no "id=", so the first run finds nothing there. Its 40 a's and "!" become the
    // runaway subject for the second pattern.
    write("r/b.txt", QByteArray(40, 'a') + "!\n");
    SearchRequest run = request("id=(\\d+)", ResultForm::MatchingLines, {dir() + "/r"});
    run.regex = true;
    Collected got;
    SearchSummary summary = SearchPathList(run, Collect(got));
    EXPECT_EQ(got.lines, (QStringList{"a.txt:1:id=1", "a.txt:3:id=22 id=3"}));
    EXPECT_EQ(summary.linesFound, 2);
    EXPECT_EQ(summary.problem, "");

    EXPECT_EQ(SearchText("a(b", true, false, true).problem(), "missing closing parenthesis at position 3");
    run.text = "(a+)+$";
    // `got` is reused and keeps growing; only the summary is checked here. The runaway pattern
    // makes the run report RegexPattern::failureText() as its problem and end halted.
    summary = SearchPathList(run, Collect(got));
    EXPECT_EQ(summary.problem, RegexPattern::failureText());
    EXPECT_TRUE(summary.halted);
}

TEST_F(SearchEngineTest, WholeLineFlagWantsTheLineToEqualTheText) {
    const QString file = write("lines.txt", "Apple\napple pie\nAPPLE\r\napple");
    // With case ignored, "Apple", "APPLE" (its CR LF not part of the line) and the final "apple"
    // equal the text, and "apple pie" does not: 3. With case kept only the last line is left: 1.
    EXPECT_EQ(CountMatchingLines("apple", file, false, true), 3);
    EXPECT_EQ(CountMatchingLines("apple", file, true, true), 1);
}

TEST_F(SearchEngineTest, WholeWordTextIsTheWordFollowedByOneSpace) {
    // The window searches "word " for Whole Word: a word at the end of a line, or before a
    // tab or a comma, is not found.
    const QString file = write("words.txt", "a word here\nends with word\nword\tx\nword, y\n");
    // Only "a word here" holds "word" with a space after it. The other three have a line break, a
    // tab or a comma there.
    EXPECT_EQ(CountMatchingLines("word ", file, true, false), 1);
}

TEST_F(SearchEngineTest, GrepNumbersLinesFromOneAndKeepsTheLineAsRead) {
    const QString file = write("grep.txt", "one\r\ntwo match\rthree\nfour match\r\n\nsix match");
    std::vector<MatchedLine> rows;
    EXPECT_EQ(GrepFile(rows, "MATCH", file, false), 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, 2);
    EXPECT_EQ(rows[0].text, "two match");
    EXPECT_EQ(rows[1].number, 4);
    EXPECT_EQ(rows[2].number, 6);
    EXPECT_EQ(rows[2].text, "six match");
    EXPECT_EQ(rows[2].file, file);
    EXPECT_EQ(GrepFile(rows, "x", write("empty.txt", ""), true), 0);
}

TEST_F(SearchEngineTest, LinesLongerThanABlockAndBreaksAcrossBlocksAreCountedRight) {
    // A CR LF split by the block boundary is one line end, and a line of several MB is whole.
    QByteArray bytes(1 << 20, 'x');
    // The CR is the last byte of the first MiB and its LF the first byte after it, so a reader
    // using that block size sees the pair split. Counting them as two line ends would shift the
    // numbers to 3, 4 and 5.
    bytes[(1 << 20) - 1] = '\r';
    bytes += "\nmatch after\r\n";
    bytes += QByteArray(3 << 20, 'y') + "match in a long line\n";
    bytes += "last match";
    const QString file = write("big.txt", bytes);
    std::vector<MatchedLine> rows;
    EXPECT_EQ(GrepFile(rows, "match", file, true), 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, 2);
    EXPECT_EQ(rows[1].number, 3);
    // 3 MiB of 'y' plus the 20 characters of "match in a long line", with its LF not included.
    EXPECT_EQ(rows[1].text.size(), (3 << 20) + 20);
    EXPECT_EQ(rows[2].number, 4);
}

TEST_F(SearchEngineTest, PathListRunReportsFilesInListOrderAndSkipsWhatItCannotRead) {
    write("b/2.txt", "hit\nhit\n");
    write("b/1.TXT", "hit\n");
    write("b/other.log", "hit\n");
    write("a/x.txt", "miss\n");
    write("a/y.txt", "xhitx\n");
    // The NUL byte gets this file listed in summary.binary and left out of the results, unlike
    // CountMatchingLines, which counts through NULs.
    write("a/bin.txt", QByteArray("hit\0", 4));
    QString unreadable;
    // An unreadable file is made only where PermissionsApply() holds, so the expected skip count
    // is 2 there and 1 elsewhere.
    if (PermissionsApply()) {
        unreadable = write("a/locked.txt", "hit\n");
        QFile::setPermissions(unreadable, QFileDevice::Permissions());
    }
    // Many files, so the run spreads them over its threads and must still keep the order.
    for (int i = 0; i < 150; ++i)
        write(QStringLiteral("c/f%1.txt").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? "hit\n" : "no\n");

    Collected got;
    SearchRequest run = request("hit", ResultForm::FileDetails, {dir() + "/b", "", dir() + "/a/", dir() + "/c"});
    run.threads = 3;
    const SearchSummary summary = SearchPathList(run, Collect(got));
    // Files come in entry order, b before a before c, and by name within b. The empty entry adds
    // nothing, x.txt has no hit, and "xhitx" counts because plain text matches inside words. Only
    // odd-numbered c files hold "hit".
    QStringList expected{"b/1.TXT=1", "b/2.txt=2", "a/y.txt=1"};
    for (int i = 1; i < 150; i += 2)
        expected << QStringLiteral("c/f%1.txt=1").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(got.files, expected);
    EXPECT_EQ(summary.filesFound, expected.size());
    EXPECT_EQ(summary.binary, QStringList{dir() + "/a/bin.txt"});
    if (PermissionsApply()) {
        EXPECT_EQ(summary.unreadable, QStringList{unreadable});
    }
    // skipped() here equals the binary file plus, where permissions apply, the unreadable one.
    EXPECT_EQ(summary.skipped(), PermissionsApply() ? 2 : 1);
    EXPECT_FALSE(summary.halted);
}

TEST_F(SearchEngineTest, AnEntryEndingInAStarAlsoSearchesItsSubdirectoriesButNotThroughLinks) {
    write("top/a.txt", "hit\n");
    write("top/sub/b.txt", "hit\n");
    write("top/sub/deeper/c.txt", "hit\n");
    write("elsewhere/d.txt", "hit\n");
    // top/link points outside top and top/sub/loop points back to top, a cycle. Following either
    // would add d.txt or repeat files, and the expected lists show neither happens.
    ASSERT_EQ(::symlink(QFile::encodeName(path("elsewhere")).constData(),
                        QFile::encodeName(path("top/link")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("top")).constData(),
                        QFile::encodeName(path("top/sub/loop")).constData()), 0);

    Collected flat, deep;
    SearchPathList(request("hit", ResultForm::FilenameOnly, {dir() + "/top/"}), Collect(flat));
    SearchPathList(request("hit", ResultForm::FilenameOnly, {dir() + "/top/*"}), Collect(deep));
    EXPECT_EQ(flat.files, QStringList{"top/a.txt=1"});
    // Names keep their last two parts, so the deeper files show as "sub/b.txt" and "deeper/c.txt".
    EXPECT_EQ(deep.files, (QStringList{"top/a.txt=1", "sub/b.txt=1", "deeper/c.txt=1"}));
}

TEST_F(SearchEngineTest, MatchingLinesRunGivesEveryLineWithItsNumber) {
    write("d/a.txt", "x\r\nHit one\r\nhit two hit\n");
    write("d/b.txt", "no\nHIT\n");
    Collected got;
    const SearchSummary summary =
        SearchPathList(request("hit", ResultForm::MatchingLines, {dir() + "/d"}), Collect(got));
    // The request leaves case sensitivity at its default, and "Hit" and "HIT" are found, so the
    // default ignores case. "hit two hit" is still one line.
    EXPECT_EQ(got.lines, (QStringList{"a.txt:2:Hit one", "a.txt:3:hit two hit", "b.txt:2:HIT"}));
    EXPECT_EQ(summary.linesFound, 3);
}

TEST_F(SearchEngineTest, AHaltedRunStopsAndSaysSo) {
    for (int i = 0; i < 300; ++i)
        write(QStringLiteral("many/f%1.txt").arg(i), "hit\n");
    int batches = 0;
    // 300 files, with the folder listed twice, give the run far more work than one group. The sink
    // sets the flag on its first batch that has content, so empty batches don't count.
    SearchRequest run = request("hit", ResultForm::FileDetails, {dir() + "/many", dir() + "/many"});
    const SearchSummary summary = SearchPathList(run, [&](SearchBatch&& batch) {
        if (!batch.empty() && ++batches == 1)
            SearchHalted = true;
    });
    EXPECT_TRUE(summary.halted);
    EXPECT_LE(summary.filesFound, 128);  // the group under way when Stop came, and no more
    // The next run starts afresh once the flag is cleared.
    SearchHalted = false;
    EXPECT_FALSE(SearchPathList(run, [](SearchBatch&&) {}).halted);
}

TEST(SearchResultStoreTest, BothListsShareTheFilesAndKeepTheirRowsAcrossForms) {
    SearchResultStore store;
    SearchResultsModel report(store);
    MatchingFilesModel names(store);
    SearchBatch details;
    // Fields are path, matching lines, first line and line count. A details row carries a count
    // and no lines.
    details.files.push_back({"/d/a.txt", 2, 0, 0});
    report.append(details, ResultForm::FileDetails);
    names.append(details);

    SearchBatch lines;
    lines.text = "first\xe9 line";
    // Lines are (number, offset, length) into lines.text: (7, 0, 6) is "first\xe9" and (9, 7, 4)
    // is "line", past the space at offset 6.
    lines.lines.push_back({7, 0, 6});
    lines.lines.push_back({9, 7, 4});
    lines.files.push_back({"/d/b.txt", 2, 0, 2});
    report.append(lines, ResultForm::MatchingLines);

    ASSERT_EQ(report.rowCount(), 3);
    EXPECT_EQ(store.rowValues(0), (QStringList{"/d/a.txt", "2"}));
    EXPECT_EQ(store.rowValues(1), (QStringList{"b.txt", "/d/", "7", "first\u00e9"}));  // not UTF-8: one byte a character
    EXPECT_EQ(store.rowValues(2), (QStringList{"b.txt", "/d/", "9", "line"}));
    EXPECT_EQ(report.index(1, 3).data().toString(), "first\u00e9");
    EXPECT_EQ(names.rowCount(), 1);
    EXPECT_EQ(names.index(0, 0).data().toString(), "/d/a.txt");

    report.clear();
    EXPECT_EQ(report.rowCount(), 0);
    // Clearing the report empties only its own rows, and the names list still reads its file from
    // the store.
    EXPECT_EQ(names.index(0, 0).data().toString(), "/d/a.txt");
}

}  // namespace
}  // namespace mirel::test
