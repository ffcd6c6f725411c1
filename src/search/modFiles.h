#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirel {

class JobContext;

// Path pieces, with "/" as the separator.
QString FileNameOf(const QString& path);        // after the last separator; "" when none
QString FileExtensionOf(const QString& name);   // after the last "."; "" when none
QString DirectoryOf(const QString& path);       // up to and including the last separator
// Appends the separator to `directory` itself when missing, then returns directory + name.
QString JoinPath(QString& directory, const QString& name);

// The length in bytes of a regular file (a link is followed); -1 when it is missing, cannot
// be reached, or is not a regular file.
qint64 SafeFileLength(const QString& fileName);

struct FileDetailFlags {
    bool fullPath = false;
    bool name = false;
    bool directory = false;
    bool extension = false;
    bool size = false;
    bool date = false;
};
// The chosen fields in the order of the flags, each followed by the separator, then the
// last-modified time "yyyy/MM/dd hh:mm:ss" (24-hour, local time) with nothing after it.
// The extension is that of the file name. A missing file gives size -1 and no date.
QString FileDetailsLine(const QString& path, const QString& separator, FileDetailFlags flags);

// Windows wildcard semantics: case-insensitive, "*" and "?", "*.*" matches every name;
// every other character stands for itself. The one matcher of every listing here.
bool WildcardMatch(const QString& pattern, const QString& name);

// The listings below see the normal files of a directory: regular files and links to
// regular files, without directories or hidden (dot) files. A directory that cannot be
// read has no files. Where an order shows, it is the file list's: by name without regard
// to case, names that differ only in case case-sensitively. The listings that give names or
// paths to act on leave out a name that is not UTF-8: read as text it stands for another
// file or none (see ListedFile).

// Counts the normal files of `directory` (a separator is appended to the caller's
// variable) that match the ";"-separated pattern list, and sums their sizes. A file
// matching two patterns counts twice. Only a ";" after the first character splits the
// list: ";*.txt" is the one pattern ";*.txt". An empty list counts nothing.
// Run as a background job, it gives up as soon as `job` asks it to stop; what it returns
// then is a part and means nothing.
qint64 CountMatchingFiles(QString& directory, const QString& patternList, qint64& totalSize,
                          JobContext* job = nullptr);
// Stores the bare names after the last used slot, as AddToArray does (slot 0 stays
// empty), pattern by pattern; the array grows as needed and keeps its last slot empty.
// A file matching two patterns is stored twice. Empty parts of the list are ignored.
// Returns the number of names stored.
qint64 ListMatchingFiles(QString& directory, const QString& patternList, QStringList& array);
// directory + "/" + each name matching the one pattern, in slots 0..count-1, one empty slot
// after. The process's current directory is not changed.
void ListFilesToArray(const QString& directory, const QString& pattern, QStringList& array);
// "Listing of all files from ..." followed by one details line a file, lines ended by CR LF.
QString ListDirectoryContents(QString& directory);
// The names of the matching normal files, each once, sorted without regard to case. Empty
// parts of the list are ignored; a list with no pattern at all takes every file.
QStringList MatchingFileNames(const QString& directory, const QString& patternList);

// An entry of the file list.
struct ListedFile {
    QString name;   // the name to act on
    QString shown;  // what the list shows: ShownFileName of the name's bytes
    // False for a name that is not UTF-8: `name` then reads each undecodable byte as
    // U+FFFD and stands for no file, or for another one, so nothing may act on it.
    bool usable = true;
};
// The file list: each matching normal file once, in the order of MatchingFileNames, those
// whose name is not UTF-8 included, marked unusable, so the list shows every file that
// CountMatchingFiles counts.
QList<ListedFile> MatchingFiles(const QString& directory, const QString& patternList);
// The order of the file list: by name without regard to case, then case-sensitively.
bool ListsBefore(const QString& first, const QString& second);

// What a list or a question shows for a file name. Bidirectional controls and control
// characters appear as their code ("<U+202E>"): "notes\u202Etxt.sh" would otherwise show as
// "noteshs.txt", and a line break would hide the rest of the name.
QString VisibleFileName(const QString& name);
// The same for a name as the directory holds it: a byte that is not part of UTF-8 appears
// as its hex code ("<xFF>"), and such a name ends in UnusableNameMarker.
QString ShownFileName(QByteArrayView bytes);
inline const QString UnusableNameMarker = QStringLiteral("  [name not UTF-8]");

// Writes the runs of printable bytes (31 to 127) of inputFile to outputFile, replacing it
// as a whole. A run ended by a NUL byte continues on the same output line, a run ended by
// any other byte but LF ends its line with CR LF; LF bytes are skipped. A failure is logged
// and leaves an existing output file as it was. Run as a background job, it reports its
// progress in bytes and gives up, leaving the output file as it was, when asked to stop.
void ExtractPrintableStrings(const QString& inputFile, const QString& outputFile, JobContext* job = nullptr);

}  // namespace mirel
