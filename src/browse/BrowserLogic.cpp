/*
 * Turns the browser's state into the texts and lists the browser column shows: the extension
 * pattern, the four status bar panels while browsing or viewing a file, whether a directory's
 * entries can be read, and the mounted volumes. None of it touches a widget; BrowserPane calls
 * these functions and puts their results on screen. BrowsingStatusTexts can leave the total out so
 * that BrowsingTotalText, which reads the size of every matching file, runs later in a background
 * job with a JobContext.
 */
#include "browse/BrowserLogic.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <dirent.h>

#include "app/ProgramPaths.h"
#include "app/modLog.h"
#include "search/modFiles.h"
#include "ui/DisplayFormat.h"

namespace mirel {

QString GetXtnPattern(const QStringList& selectedEntries, const QString& currentEntry) {
    if (selectedEntries.isEmpty()) {
        WriteLog(QStringLiteral("Error errorGetXTNpattern - using single selected item"));
        // With no extension selected, " bat " as the current entry gives "*.bat".
        return QStringLiteral("*.") + currentEntry.trimmed();
    }
    QStringList patterns;
    for (const QString& entry : selectedEntries)
        patterns << (entry.startsWith(QLatin1String("*.")) ? entry : QStringLiteral("*.") + entry);
    return patterns.join(QLatin1Char(';'));
}

QString StatusDateTime(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

std::optional<QString> BrowsingTotalText(const QString& pattern, const QString& pathname, JobContext* job) {
    // A missing path or a plain file gives no total, so the panel keeps its previous text.
    if (!QFileInfo(pathname).isDir())
        return std::nullopt;
    QString directory = pathname;
    qint64 totalSize = 0;
    // A blank pattern lists every file, so the count must take every file too.
    const bool blank = QString(pattern).remove(QLatin1Char(';')).trimmed().isEmpty();
    // CountMatchingFiles returns the count and adds the matching files' sizes into totalSize.
    const qint64 count = CountMatchingFiles(directory, blank ? QStringLiteral("*.*") : pattern, totalSize, job);
    return FormatCount(totalSize) + QStringLiteral(" bytes in ") + QString::number(count) + QStringLiteral(" files    ");
}

StatusTexts BrowsingStatusTexts(const QString& pattern, const QString& pathname, bool countFiles) {
    StatusTexts texts;
    texts.status = QStringLiteral("Browsing Directory for files matching '") + pattern + QStringLiteral("' ");
    texts.fileName = pathname + QStringLiteral("  ");
    if (countFiles)
        texts.total = BrowsingTotalText(pattern, pathname);
    // For "/home/u/" the date is read for "/home/u", and the date text ends without the two
    // trailing spaces added otherwise.
    const bool endsWithSeparator = pathname.endsWith(PathSeparator);
    const QString date = StatusDateTime(endsWithSeparator ? WithoutTrailingSeparator(pathname) : pathname);
    if (!date.isEmpty())
        texts.fileDate = QStringLiteral("Path Modified ") + date + (endsWithSeparator ? QString() : QStringLiteral("  "));
    return texts;
}

StatusTexts ViewingStatusTexts(const QString& pathname, const QString& filename) {
    StatusTexts texts;
    texts.status = QStringLiteral("Viewing File ");
    texts.fileName = pathname + FileNameOf(filename) + QStringLiteral("  ");
    const qint64 length = SafeFileLength(filename);
    // A negative length means the size could not be read, and the total panel then keeps its
    // previous text.
    if (length >= 0)
        texts.total = FormatCount(length) + QStringLiteral(" bytes ");
    const QString date = StatusDateTime(filename);
    if (!date.isEmpty())
        texts.fileDate = QStringLiteral("File Modified ") + date + QStringLiteral(" ");
    return texts;
}

ReadFailure DirectoryReadFailure(const QString& directory) {
    // An empty path fails with ENOENT without asking the system.
    if (directory.isEmpty())
        return {ENOENT, qt_error_string(ENOENT)};
    // Opening the directory for reading tests whether it can be listed, not only whether it
    // exists; a folder without read permission fails here.
    DIR* opened = opendir(QFile::encodeName(directory).constData());
    if (!opened) {
        // errno is copied at once, before the conversion to text can change it.
        const int number = errno;
        return {number, qt_error_string(number)};
    }
    closedir(opened);
    return {};
}

QStringList MountedVolumes() {
    // "/" is always the first entry; the root volume is skipped in the loop so that it appears
    // once.
    QStringList volumes{QStringLiteral("/")};
    const QStringList systemFolders = {"/proc", "/sys", "/dev", "/run", "/boot/efi", "/snap"};
    QStringList others;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || root == QLatin1String("/"))
            continue;
        const bool system = std::any_of(systemFolders.begin(), systemFolders.end(), [&](const QString& folder) {
            return root == folder || root.startsWith(folder + PathSeparator);
        });
        // Example: "/run/media/u/stick" lies under "/run" and so counts as a system folder, but as
        // a removable mount it is kept; "/sys/kernel" is dropped.
        const bool removable = root.startsWith(QLatin1String("/run/media/")) || root.startsWith(QLatin1String("/media/"));
        if (!system || removable)
            others << root;
    }
    // The other volumes are sorted without regard to case, then repeated roots are removed, before
    // "/" is put in front.
    others.sort(Qt::CaseInsensitive);
    others.removeDuplicates();
    return volumes + others;
}

}  // namespace mirel
