/*
 * Checks the list helpers that move lines between files, string arrays and list adapters: plain
 * string lists, list widgets, combo boxes and tree-widget list views. Loading skips empty lines,
 * accepts CR LF or LF, and appends or replaces by mode. Saving writes CR LF lines and joins a
 * list-view row to its first sub-item with a comma. Text-file helpers report failures through the
 * ScriptedDialogs member, which records prompts for the test to read, and through the log.
 * List-view rows are numbered from 1, while FindInList on a plain list answers positions from 0.
 */
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include "app/ListFiles.h"
#include "support/TestSupport.h"
#include "ui/ListAdapters.h"
#include "ui/ScriptedDialogs.h"

namespace mirel::test {
namespace {

// Records the prompts the helpers raise, so tests can compare their texts and titles.
class ListFilesTest : public ProgramDirTest {
protected:
    ScriptedDialogs dialogs;
};

// Collects entries from position 0 to count() - 1.
QStringList Entries(const PlainList& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.entry(i);
    return entries;
}

TEST_F(ListFilesTest, EmptyLinesAreSkippedAndSavedListsEndInCrLf) {
    WriteBytes(path("a.lis"), "a\r\n\r\nb\r\n");
    QListWidget widget;
    ListWidgetList list(&widget);
    // Mode 0 replaces the list's entries with the file's non-empty lines.
    LoadFileToListBox(list, path("a.lis"), 0);
    EXPECT_EQ(Entries(list), (QStringList{"a", "b"}));
    SaveListboxToFile(list, path("b.lis"));
    EXPECT_EQ(ReadBytes(path("b.lis")), "a\r\nb\r\n");
}

TEST_F(ListFilesTest, ListFilesEditedWithLineFeedsLoadOneEntryALine) {
    WriteBytes(path("a.lis"), "*.txt\n*.md\n");
    StringPlainList list;
    LoadFileToListBox(list, path("a.lis"), 0);
    EXPECT_EQ(list.entries, (QStringList{"*.txt", "*.md"}));
}

TEST_F(ListFilesTest, AnEntryBeginningWithAMarkCharacterSurvivesASave) {
    const QString entry = QChar(0xFEFF) + QStringLiteral("*.txt");
    // In the first file, two marks begin the file and only the first is dropped on reading. In the
    // second, the mark starts the line after an empty one and is kept as text. Both read as one
    // entry starting with U+FEFF, which must survive writing and reading again.
    for (const QByteArray& file : {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF*.txt\r\n"), QByteArray("\r\n\xEF\xBB\xBF*.txt\n")}) {
        WriteBytes(path("a.lis"), file);
        EXPECT_EQ(ReadListFile(path("a.lis")), QStringList{entry}) << file.toHex().toStdString();
        ASSERT_TRUE(WriteListFile(path("b.lis"), ReadListFile(path("a.lis"))));
        EXPECT_EQ(ReadListFile(path("b.lis")), QStringList{entry}) << file.toHex().toStdString();
    }
}

TEST_F(ListFilesTest, ModeOneAppendsAndOtherModesReplace) {
    WriteBytes(path("a.lis"), "x\r\ny\r\n");
    StringPlainList list;
    list.entries = {"x", "old"};
    // Mode 1 appends even entries already present, so x appears twice.
    LoadFileToListBox(list, path("a.lis"), 1);
    EXPECT_EQ(list.entries, (QStringList{"x", "old", "x", "y"}));
    LoadFileToListBox(list, path("a.lis"), 2);
    EXPECT_EQ(list.entries, (QStringList{"x", "y"}));
    LoadFileToListBox(list, path("missing.lis"), 0);  // nothing happens
    // An empty file name is ignored as well.
    LoadFileToListBox(list, "", 0);
    EXPECT_EQ(list.entries, (QStringList{"x", "y"}));
}

TEST_F(ListFilesTest, ListViewRowsSaveWithTheirFirstSubItemAndLoadChecked) {
    QTreeWidget widget;
    TreeWidgetListView view(&widget);
    view.addItem("/home/a/");
    view.addSubItem(view.addItem("/home/b/"), "note");
    // Each row saves as its text, followed by a comma and its first sub-item when it has one.
    SaveListboxToFile(view, path("v.pth"));
    EXPECT_EQ(ReadBytes(path("v.pth")), "/home/a/\r\n/home/b/,note\r\n");

    WriteBytes(path("w.pth"), "/home/b/,note\r\nends in one,\r\nends in two,,\r\n");
    // Loading does not split at commas: "/home/b/,note" stays one row text. One trailing comma is
    // dropped, so "ends in two,," keeps one, and every loaded row is checked.
    LoadFileToListBox(view, path("w.pth"), 0);
    ASSERT_EQ(view.count(), 3);
    EXPECT_EQ(view.text(1), "/home/b/,note");
    EXPECT_EQ(view.text(2), "ends in one");
    EXPECT_EQ(view.text(3), "ends in two,");
    EXPECT_TRUE(view.checked(1) && view.checked(2) && view.checked(3));
}

TEST_F(ListFilesTest, ListViewWithoutCheckBoxesStillKeepsTheMark) {
    QTreeWidget widget;
    // The second argument turns check boxes off; the adapter still keeps the mark, but not as Qt's
    // check state.
    TreeWidgetListView view(&widget, false);
    view.setChecked(view.addItem("a"), true);
    EXPECT_TRUE(view.checked(1));
    EXPECT_FALSE(widget.topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
}

TEST_F(ListFilesTest, LoadTextFileEndsLinesAtCrLfAndLoneCrOnly) {
    // CR LF and a lone CR each end a line, and every line comes back ending in CR LF, with one
    // added at the end where it is missing. An empty file gives empty text.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"", ""},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\rb\r\n", "a\r\nb\r\n"},
        {"a\nb\n", "a\nb\n\r\n"},  // lone LF stays inside the one line
        {"a\r\n\r\n", "a\r\n\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(path("t.txt"), c.bytes);
        EXPECT_EQ(LoadTextFile(path("t.txt"), dialogs), c.text) << c.bytes.toStdString();
    }
    // None of these reads prompted the user.
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(ListFilesTest, FailuresToReadOrWriteTellTheUser) {
    // A missing file reads as empty text and prompts the user.
    EXPECT_EQ(LoadTextFile(path("missing.txt"), dialogs), "");
    SaveTextFile(path("no/such/dir.txt"), "x", dialogs);
    SaveArrayToFile(path("no/such/arr.txt"), {"x"}, dialogs);
    EXPECT_EQ(dialogs.promptTexts(), (QStringList{"Cant load the file " + path("missing.txt"),
                                                  "Cant Save the file " + path("no/such/dir.txt"),
                                                  "Cant Save the file " + path("no/such/arr.txt")}));
    // Prompts carry DefaultTitle.
    EXPECT_EQ(dialogs.prompts()[0].title, DefaultTitle);
    // Each prompt text is also logged word for word, in the same order.
    EXPECT_EQ(logMessages(), dialogs.promptTexts());

    StringPlainList list;
    list.entries = {"a"};
    // Saving a list reports only to the log: one more line and no prompt.
    SaveListboxToFile(list, path("no/such/list.lis"));
    SaveListboxToFile(list, "");  // logged at a level that is not written
    ASSERT_EQ(logMessages().size(), 4);
    EXPECT_TRUE(logMessages().last().startsWith("ErrorSaveListboxToFile: ")) << logMessages().last().toStdString();
    EXPECT_EQ(dialogs.prompts().size(), 3);
}

TEST_F(ListFilesTest, SaveTextAndArrayWriteCrLfLines) {
    SaveTextFile(path("t.txt"), "one\r\ntwo", dialogs);
    EXPECT_EQ(ReadBytes(path("t.txt")), "one\r\ntwo\r\n");
    // Empty strings still become CR LF lines, the first and last included.
    SaveArrayToFile(path("a.txt"), {"", "x", ""}, dialogs);
    EXPECT_EQ(ReadBytes(path("a.txt")), "\r\nx\r\n\r\n");
}

TEST_F(ListFilesTest, AddToArrayLeavesTheFirstAndLastSlotsFree) {
    QStringList array(4);  // upper bound 3
    // Entries go into slots 1 and 2 only, so slot 0 and the last slot stay empty.
    EXPECT_EQ(AddToArray(array, "a"), 1);
    EXPECT_EQ(AddToArray(array, "b"), 2);
    // With no free slot, the call answers the last filled index 2, leaves the array unchanged and
    // logs " array full".
    EXPECT_EQ(AddToArray(array, "c"), 2);
    EXPECT_EQ(array, (QStringList{"", "a", "b", ""}));
    EXPECT_EQ(logMessages(), QStringList{" array full"});
}

TEST_F(ListFilesTest, RowArraysFillListViewsWithTheColumnsOfTheFirstRow) {
    const QChar sep = RowFieldSeparator;
    // Rows 0 and 2 are empty and skipped. The first non-empty row has three fields, so the view
    // gets two sub-item columns and the fourth row's g is dropped.
    const QStringList rows = {"", QString("a%1b%1c").arg(sep), "", QString("d%1e%1f%1g").arg(sep)};
    QTreeWidget widget;
    TreeWidgetListView view(&widget);
    LoadArrayToList(view, rows, true);
    ASSERT_EQ(view.count(), 2);
    EXPECT_EQ(view.text(2), "d");
    EXPECT_EQ(view.subItems(2), (QStringList{"e", "f"}));

    StringPlainList list;
    // Empty rows are skipped for a plain list too.
    LoadArrayToList(list, {"", "x", "", "y"}, true);
    EXPECT_EQ(list.entries, (QStringList{"x", "y"}));
}

TEST_F(ListFilesTest, FindingEntriesFallsBackToTheFirstPosition) {
    QTreeWidget widget;
    TreeWidgetListView view(&widget);
    view.addSubItem(view.addItem("a"), "one");
    view.addSubItem(view.addItem("b"), "two");
    // FindListViewItem matches row text with case, and answers 1, the first row, when nothing
    // matches.
    EXPECT_EQ(FindListViewItem("b", view), 2);
    EXPECT_EQ(FindListViewItem("a", view), 1);
    EXPECT_EQ(FindListViewItem("none", view), 1);
    EXPECT_EQ(FindListViewItem("B", view), 1);
    // FindInList on a view also matches sub-items ("two" lies in row 2), and answers 0 when
    // nothing matches.
    EXPECT_EQ(FindInList("two", view), 2);
    EXPECT_EQ(FindInList("none", view), 0);

    StringPlainList list;
    list.entries = {"x", "y", "z"};
    EXPECT_EQ(FindInList("z", list), 2);
    EXPECT_EQ(FindInList("x", list), 0);  // position 0 is not examined
    EXPECT_EQ(FindInList("none", list), 0);
}

TEST_F(ListFilesTest, CopiesKeepOrderTextsAndMarks) {
    QComboBox sourceCombo, targetCombo;
    ComboBoxList source(&sourceCombo), target(&targetCombo);
    for (const char* entry : {"one", "two", "three"})
        source.append(entry);
    target.append("old");
    // The target's old entry is replaced, and the source order is kept.
    CopyComboList(source, target);
    EXPECT_EQ(Entries(target), (QStringList{"one", "two", "three"}));

    QTreeWidget from, to, toFull;
    TreeWidgetListView fromView(&from), toView(&to), toFullView(&toFull);
    fromView.addSubItem(fromView.addItem("a"), "sub");
    fromView.setChecked(fromView.addItem("b"), true);
    // CopyListViewItems copies texts and marks but not sub-items.
    CopyListViewItems(fromView, toView);
    ASSERT_EQ(toView.count(), 2);
    EXPECT_TRUE(toView.subItems(1).isEmpty());
    EXPECT_TRUE(toView.checked(2));
    StringPlainList plain;
    CopyListViewItems(fromView, plain);
    EXPECT_EQ(plain.entries, (QStringList{"a", "b"}));
    // CopyListView also copies the columns and sub-items, and marks arrive as they were: row 1
    // unchecked, row 2 checked.
    CopyListView(fromView, toFullView);
    EXPECT_EQ(toFullView.columnCount(), 2);
    EXPECT_EQ(toFullView.subItems(1), QStringList{"sub"});
    EXPECT_FALSE(toFullView.checked(1));
    EXPECT_TRUE(toFullView.checked(2));
}

TEST(SplitTextTest, SplitsAtEveryDelimiterUpToTheMaximum) {
    // Maximum 0 means no limit, and maximum 1 fills pieces 0 and 1 only. Matching the delimiter
    // respects case, and a delimiter may be several characters long.
    const struct {
        QString text;
        int maximum;
        QString delimiter;
        QStringList pieces;
    } cases[] = {
        {"abc", 0, ";", {"abc", "", ""}},
        {"a;b;c", 0, ";", {"a", "b", "c"}},
        {";a;", 0, ";", {"", "a", ""}},
        {"a;b;c;d", 1, ";", {"a", "b", ""}},
        {"aXXbXXc", 0, "XX", {"a", "b", "c"}},
        {"aXb", 0, "x", {"aXb", "", ""}},
        {"a;b;c;d;e", 0, ";", {"a", "b", "c", "d", "e"}},  // the array grows
    };
    for (const auto& c : cases) {
        // Three stale entries show that unfilled slots are cleared and that the array is not
        // shrunk, only grown when there are more pieces.
        QStringList array = {"old", "old", "old"};
        SplitText(array, c.text, c.maximum, c.delimiter);
        EXPECT_EQ(array, c.pieces) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace mirel::test
