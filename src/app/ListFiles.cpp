/*
 * Moves lists of text between list files, string arrays and the two list controls. List files are
 * read through ReadRegularFile and DecodeText, split on any line end, with empty lines dropped.
 * They are written atomically through QSaveFile, with a CR LF after each entry. ListView items are
 * numbered from 1 in every loop here, while the PlainList saves and copies count from 0. Failures
 * are logged, and those of the text and array saves are also shown through UserDialogs.
 */
#include "app/ListFiles.h"

#include <QFileInfo>
#include <QSaveFile>
#include <optional>

#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "ui/ListAbstractions.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

QStringList SplitRow(const QString& row) {
    // Fields beyond MaxRowFields are dropped, not joined to the last one.
    QStringList fields = row.split(RowFieldSeparator);
    if (fields.size() > MaxRowFields)
        fields.resize(MaxRowFields);
    return fields;
}

bool WriteBytes(const QString& fileName, const QByteArray& bytes, QString* error) {
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the old file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = FileErrorText(file);
    return false;
}

}  // namespace

QByteArray ListFileBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + CrLf;
    return EncodeText(text);
}

// A list file holds one entry a line, so a lone LF (a file edited with a Linux editor)
// ends an entry as well.
QStringList ListFileLines(const QByteArray& bytes) {
    QStringList lines = SplitLinesAnyEnding(DecodeText(bytes));
    // Only lines with no characters at all are dropped; a line of blanks stays an entry.
    lines.removeIf([](const QString& line) { return line.isEmpty(); });
    return lines;
}

bool WriteListFile(const QString& fileName, const QStringList& lines, QString* error) {
    return WriteBytes(fileName, ListFileBytes(lines), error);
}

QStringList ReadListFile(const QString& fileName, bool* ok) {
    const std::optional<QByteArray> bytes = ReadRegularFile(fileName);
    // ok reports only whether the file could be read; a readable empty file gives ok true and no
    // lines.
    if (ok)
        *ok = bytes.has_value();
    return bytes ? ListFileLines(*bytes) : QStringList();
}

QString LoadTextFile(const QString& fileName, UserDialogs& dialogs) {
    const std::optional<QByteArray> bytes = ReadRegularFile(fileName, TextFileLimit);
    if (!bytes) {
        const QString message = QStringLiteral("Cant load the file ") + fileName;
        dialogs.inform(message);
        WriteLog(message);
        return QStringLiteral("");
    }
    QString text;
    // Each line gets a CR LF, so the returned text ends with one even when the file did not.
    for (const QString& line : SplitLinesCrOrCrLf(DecodeText(*bytes)))
        text += line + CrLf;
    return text;
}

void SaveTextFile(const QString& fileName, const QString& text, UserDialogs& dialogs) {
    // The text is written as plain UTF-8 with one CR LF added at the end.
    if (WriteBytes(fileName, (text + CrLf).toUtf8(), nullptr))
        return;
    const QString message = QStringLiteral("Cant Save the file ") + fileName;
    dialogs.inform(message);
    WriteLog(message);
}

void SaveArrayToFile(const QString& fileName, const QStringList& array, UserDialogs& dialogs) {
    if (WriteListFile(fileName, array))
        return;
    const QString message = QStringLiteral("Cant Save the file ") + fileName;
    dialogs.inform(message);
    WriteLog(message);
}

qsizetype AddToArray(QStringList& array, const QString& text) {
    // Example: size 10, with entries at 1-7 and the rest empty. The scan stops at 7, which is not
    // above 10-1-2 = 7, so the text goes to 8 and 8 is returned. With 8 also filled, the log line
    // is written and 8 is returned unchanged. Element 0 is never examined, so an all-empty array
    // gets the text at 1.
    const qsizetype upperBound = array.size() - 1;
    qsizetype lastUsed = upperBound;
    while (lastUsed > 0 && array[lastUsed].isEmpty())
        --lastUsed;
    if (lastUsed < 0)
        lastUsed = 0;
    if (lastUsed > upperBound - 2) {
        WriteLog(QStringLiteral(" array full"));
        return lastUsed;
    }
    array[lastUsed + 1] = text;
    return lastUsed + 1;
}

void LoadArrayToList(PlainList& list, const QStringList& array, bool clearFirst) {
    if (clearFirst)
        list.clear();
    for (const QString& element : array)
        if (!element.isEmpty())
            list.append(element);
}

void LoadArrayToList(ListView& list, const QStringList& array, bool clearFirst) {
    if (clearFirst)
        list.clear();
    // The columns in use are those that element 1 fills.
    const QStringList header = SplitRow(array.value(1));
    qsizetype columns = 0;
    // Columns are counted up to the first empty field of element 1; for example, the fields a, b,
    // (empty), c give 2, the item text plus one sub-item.
    while (columns < header.size() && !header[columns].isEmpty())
        ++columns;
    for (const QString& element : array) {
        if (element.isEmpty())
            continue;
        const QStringList fields = SplitRow(element);
        // Every non-empty element, element 1 included, becomes an item, and a row with fewer
        // fields gets empty sub-items.
        const int item = list.addItem(fields[0]);
        for (qsizetype field = 1; field < columns; ++field)
            list.addSubItem(item, fields.value(field));
    }
}

int FindListViewItem(const QString& text, const ListView& list) {
    for (int item = 1; item <= list.count(); ++item)
        if (list.text(item) == text)
            return item;
    return 1;
}

int FindInList(const QString& text, const PlainList& list) {
    for (int position = 1; position < list.count(); ++position)
        if (list.entry(position) == text)
            return position;
    return 0;
}

int FindInList(const QString& text, const ListView& list) {
    for (int item = 1; item <= list.count(); ++item)
        if (list.subItems(item).value(0) == text)
            return item;
    return 0;
}

namespace {

// The entries of a list file to load, or nothing (with the log line) when there is no file.
std::optional<QStringList> ListFileEntries(const QString& fileName) {
    if (fileName.isEmpty())
        return std::nullopt;
    if (!QFileInfo::exists(fileName)) {
        // A missing file is only logged, at level 3, and the list is left untouched; an empty name
        // returns without a log line.
        WriteLog(QStringLiteral("LoadFileToListBox : cant find ") + fileName, 3);
        return std::nullopt;
    }
    // An existing file that cannot be read gives an empty list, which still clears the target list
    // unless mode is 1.
    return ReadListFile(fileName);
}

void SaveListLines(const QString& fileName, const QStringList& lines) {
    if (fileName.isEmpty()) {
        WriteLog(QStringLiteral("Cant save listbox because a filename wasnt specified"), 3);
        return;
    }
    QString error;
    if (!WriteListFile(fileName, lines, &error))
        WriteLog(QStringLiteral("ErrorSaveListboxToFile: ") + error);
}

}  // namespace

void LoadFileToListBox(PlainList& list, const QString& fileName, int mode) {
    const std::optional<QStringList> entries = ListFileEntries(fileName);
    if (!entries)
        return;
    // Mode 1 appends to the list; any other mode replaces its content.
    if (mode != 1)
        list.clear();
    for (const QString& entry : *entries)
        list.append(entry);
}

void LoadFileToListBox(ListView& list, const QString& fileName, int mode) {
    const std::optional<QStringList> entries = ListFileEntries(fileName);
    if (!entries)
        return;
    if (mode != 1)
        list.clear();
    for (QString entry : *entries) {
        // One trailing comma is dropped, and each entry is added checked.
        if (entry.endsWith(QLatin1Char(',')))
            entry.chop(1);
        list.setChecked(list.addItem(entry), true);
    }
}

void SaveListboxToFile(const PlainList& list, const QString& fileName) {
    QStringList lines;
    for (int position = 0; position < list.count(); ++position)
        lines << list.entry(position);
    SaveListLines(fileName, lines);
}

void SaveListboxToFile(const ListView& list, const QString& fileName) {
    QStringList lines;
    for (int item = 1; item <= list.count(); ++item) {
        const QString firstSubItem = list.subItems(item).value(0);
        // Each line is the item text, followed by a comma and the first sub-item when that is not
        // empty.
        lines << (firstSubItem.isEmpty() ? list.text(item) : list.text(item) + QLatin1Char(',') + firstSubItem);
    }
    SaveListLines(fileName, lines);
}

void CopyListViewItems(const ListView& source, ListView& target) {
    target.clear();
    for (int item = 1; item <= source.count(); ++item) {
        const int copy = target.addItem(source.text(item));
        if (source.checked(item))
            target.setChecked(copy, true);
    }
}

void CopyListViewItems(const ListView& source, PlainList& target) {
    target.clear();
    for (int item = 1; item <= source.count(); ++item)
        target.append(source.text(item));
}

void CopyListView(const ListView& source, ListView& target) {
    target.clear();
    // The column count comes from item 1's sub-items and is used for every item.
    if (source.count() > 0)
        target.setColumnCount(1 + static_cast<int>(source.subItems(1).size()));
    for (int item = 1; item <= source.count(); ++item) {
        const int copy = target.addItem(source.text(item));
        target.setChecked(copy, source.checked(item));
        for (const QString& subItem : source.subItems(item))
            if (!subItem.isEmpty())
                target.addSubItem(copy, subItem);
    }
}

void CopyComboList(const PlainList& source, PlainList& target) {
    target.clear();
    for (int position = 0; position < source.count(); ++position)
        target.append(source.entry(position));
}

void SplitText(QStringList& array, const QString& text, int maxPieces, const QString& delimiter) {
    for (QString& element : array)
        element.clear();
    QStringList pieces = delimiter.isEmpty() ? QStringList{text} : text.split(delimiter, Qt::KeepEmptyParts);
    // At most maxPieces + 1 pieces are kept and the rest are dropped; a maxPieces of 0 or less
    // keeps all. For example, "a,b,c,d" with "," and maxPieces 2 fills a, b, c.
    if (maxPieces > 0 && pieces.size() > maxPieces + 1)
        pieces.resize(maxPieces + 1);
    // The array only grows: elements past the last piece stay in place, cleared by the loop above.
    if (array.size() < pieces.size())
        array.resize(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        array[i] = pieces[i];
}

}  // namespace mirel
