#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace mirel {

class JobContext;

// The file pattern for the chosen extensions: each entry with "*." in front unless it
// already starts so, joined by ";". With nothing chosen, "*." + the current entry (and a
// log line).
QString GetXtnPattern(const QStringList& selectedEntries, const QString& currentEntry);

// The four status bar panels; a panel without a value keeps its previous text.
struct StatusTexts {
    QString status;
    std::optional<QString> fileName;
    std::optional<QString> total;
    std::optional<QString> fileDate;
};

// While browsing: the pattern, the directory, the matching files' count and size, the
// directory's date. Counting reads every file's size, which takes a while in a big folder:
// without `countFiles` the total is left out, for BrowsingTotalText to fill in off the
// window's thread.
StatusTexts BrowsingStatusTexts(const QString& pattern, const QString& pathname, bool countFiles = true);
// The total panel while browsing ("... bytes in ... files"); none when the path is not a
// directory. A stopped job gets a meaningless text.
std::optional<QString> BrowsingTotalText(const QString& pattern, const QString& pathname, JobContext* job = nullptr);
// While a file is shown.
StatusTexts ViewingStatusTexts(const QString& pathname, const QString& filename);

// Date and time as the status bar shows them.
QString StatusDateTime(const QString& path);

// Why the entries of a directory cannot be read: the system's error number and its
// description. Number 0 (false) when they can.
struct ReadFailure {
    int number = 0;
    QString description;
    explicit operator bool() const { return number != 0; }
};
ReadFailure DirectoryReadFailure(const QString& directory);

// The mounted volumes a user browses, "/" first.
QStringList MountedVolumes();

}  // namespace mirel
