#pragma once

#include <QString>
#include <QStringList>

namespace mirel {

class ListView;
class PlainList;
class UserDialogs;

// Joins the fields of a list-view row kept in a string array.
inline constexpr QChar RowFieldSeparator = QChar(31);

// Most fields a list-view row array holds.
inline constexpr int MaxRowFields = 23;

// Most bytes LoadTextFile reads. Its text goes into the text area (dropped files, the
// result of a text tool on a whole document), which holds files of a hundred megabytes.
inline constexpr qint64 TextFileLimit = qint64(128) * 1024 * 1024;

// Whole text file, each line followed by CR LF; a line ends at CR LF or a lone CR.
// "" and a message when the file cannot be read, is not a regular file or is larger
// than TextFileLimit.
QString LoadTextFile(const QString& fileName, UserDialogs& dialogs);
// Writes the text followed by CR LF.
void SaveTextFile(const QString& fileName, const QString& text, UserDialogs& dialogs);
// Writes every element, empty ones included, one per line.
void SaveArrayToFile(const QString& fileName, const QStringList& array, UserDialogs& dialogs);

// Stores the text after the last used slot of a fixed array (slot 0 and the last slot are
// never written) and returns that slot; when full, logs and returns the last used slot.
qsizetype AddToArray(QStringList& array, const QString& text);

void LoadArrayToList(PlainList& list, const QStringList& array, bool clearFirst);
void LoadArrayToList(ListView& list, const QStringList& array, bool clearFirst);

// 1-based position of the first item with that text; 1 when there is none.
int FindListViewItem(const QString& text, const ListView& list);
// Position of the first entry from 1 on that equals the text; 0 when none does.
int FindInList(const QString& text, const PlainList& list);
// Position of the first item whose first sub-item equals the text; 0 when none does.
int FindInList(const QString& text, const ListView& list);

// Loads a list file: mode 1 appends, any other mode replaces the list's entries.
void LoadFileToListBox(PlainList& list, const QString& fileName, int mode);
void LoadFileToListBox(ListView& list, const QString& fileName, int mode);
void SaveListboxToFile(const PlainList& list, const QString& fileName);
void SaveListboxToFile(const ListView& list, const QString& fileName);

void CopyListViewItems(const ListView& source, ListView& target);
void CopyListViewItems(const ListView& source, PlainList& target);
void CopyListView(const ListView& source, ListView& target);
void CopyComboList(const PlainList& source, PlainList& target);

// Splits the text at each delimiter into array[0], array[1], ...; at most maxPieces pieces
// after the first are stored (0: no maximum). Slots the text does not fill are emptied.
void SplitText(QStringList& array, const QString& text, int maxPieces, const QString& delimiter);

// The bytes of a list file: each line followed by CR LF, in UTF-8.
QByteArray ListFileBytes(const QStringList& lines);
// The non-empty lines of a list file's bytes; a line ends at CR LF, LF or CR.
QStringList ListFileLines(const QByteArray& bytes);

// Writes lines, each ended by CR LF, atomically; false with the reason when that fails.
bool WriteListFile(const QString& fileName, const QStringList& lines, QString* error = nullptr);
// The non-empty lines of a list file; a line ends at CR LF, LF or CR. Nothing, and ok
// false, when the file cannot be read, is not a regular file or is larger than
// SmallFileLimit.
QStringList ReadListFile(const QString& fileName, bool* ok = nullptr);

}  // namespace mirel
