#pragma once

// Working on this file? Read CONTRIBUTING.md at the top of the repository first.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mirel {

// Path pieces, with "/" as the separator.
QString FileNameOf(const QString& path);        // after the last separator; "" when none
QString FileExtensionOf(const QString& name);   // after the last "."; "" when none
QString DirectoryOf(const QString& path);       // up to and including the last separator
// Appends the separator to `directory` itself when missing, then returns directory + name.
QString JoinPath(QString& directory, const QString& name);

// The file's length in bytes; -1 when it cannot be read.
qint64 SafeFileLength(const QString& fileName);

struct FileDetailFlags {
    bool fullPath = false;
    bool name = false;
    bool directory = false;
    bool extension = false;
    bool size = false;
    bool date = false;
};
QString FileDetailsLine(const QString& path, const QString& separator, FileDetailFlags flags);

// Windows wildcard semantics: case-insensitive, "*" and "?", "*.*" matches every name.
bool WildcardMatch(const QString& pattern, const QString& name);

// Counts the normal files of `directory` (a separator is appended to the caller's
// variable) that match the ";"-separated pattern list, and sums their sizes. A file
// matching two patterns counts twice.
qint64 CountMatchingFiles(QString& directory, const QString& patternList, qint64& totalSize);
// Stores the bare names with AddToArray (slot 0 stays empty), growing the array as needed.
qint64 ListMatchingFiles(QString& directory, const QString& patternList, QStringList& array);
// directory + "/" + each name matching the one pattern, in slots 0..count-1, one empty slot after.
void ListFilesToArray(const QString& directory, const QString& pattern, QStringList& array);
// "Listing of all files from ..." followed by one details line a file.
QString ListDirectoryContents(QString& directory);
// The names the file list shows: each matching normal file once, sorted without regard to case.
QStringList MatchingFileNames(const QString& directory, const QString& patternList);

// Writes the runs of printable bytes of inputFile to outputFile.
void ExtractPrintableStrings(const QString& inputFile, const QString& outputFile);

}  // namespace mirel
