/*
 * Writes the program's default list files and fills lists from list files, falling back to
 * built-in defaults. CreateDefaultFiles writes three path lists, the pattern list and the
 * extension list in turn through CreateIfMissing, which leaves existing files alone. It stops at
 * the first failure. LoadListFileOrDefaults reads one list file through ReadListFile and falls
 * back to the given default lines.
 */
#include "app/DefaultFiles.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <utility>
#include <vector>

#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/modLog.h"
#include "ui/ListAbstractions.h"

namespace mirel {

namespace {

QString StandardFolder(QStandardPaths::StandardLocation location) {
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(location));
}

// Creates the file with its lines when no file of that name exists.
bool CreateIfMissing(const QString& fileName, const QStringList& lines, const QString& logLine = {}) {
    // QFileInfo::exists is false for a dangling symbolic link, so the isSymLink test keeps such a
    // link from being replaced by a new file.
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink())
        return true;
    if (!logLine.isEmpty())
        WriteLog(logLine);
    QString error;
    if (WriteListFile(fileName, lines, &error))
        return true;
    WriteLog(QStringLiteral("Cant create the default file ") + fileName + QStringLiteral(" Err#") + error);
    return false;
}

}  // namespace

QString DefaultExtensionListFile() { return ProgramPaths::configFile(QStringLiteral("myXTN.txt")); }
QString DefaultPatternListFile() { return ProgramPaths::configFile(QStringLiteral("pattern.lis")); }

QStringList DefaultPatternLines() {
    return {
        QStringLiteral("*.*"),
        QStringLiteral("*.C;*.H;*.CPP;*.HH;*.MAK;*.PRJ"),
        QStringLiteral("*.VB?;*.BAS;*.FRM"),
        QStringLiteral("*.GIF;*.JPG;*.BMP"),
        QStringLiteral("*.HTM;*.TXT;*.CGI;*.GIF"),
        QStringLiteral("*.TXT;*.LIS;*.DAT"),
        QStringLiteral("AUTOEXEC.*;CONFIG.*;*.BAT;*.SYS;*.TXT;*.INI;*.CFG"),
    };
}

QStringList DefaultExtensionLines() {
    return {"*", "C", "H", "HTM", "BAS", "FRM", "VBP", "EXE", "DOC", "XLS", "TXT", "LIS", "ZIP"};
}

bool CreateDefaultFiles(const QString& extensionListFile) {
    WriteLog(QStringLiteral("Creating Default Path Lists"));

    const QString documents = StandardFolder(QStandardPaths::DocumentsLocation);
    const QString desktop = StandardFolder(QStandardPaths::DesktopLocation);
    const QString start = ProgramPaths::startDirectory();
    // The path lists name the user's documents and desktop folders and the start directory. Each
    // file is written only when it is missing, so an edited list keeps its entries.
    const std::vector<std::pair<QString, QStringList>> pathLists = {
        {QStringLiteral("Documents and Notes.pth"), {documents, desktop, start}},
        {QStringLiteral("System Files.pth"), {QStringLiteral("/"), QStringLiteral("/etc")}},
        {QStringLiteral("Source Code.pth"), {documents, start}},
    };
    for (const auto& [name, lines] : pathLists)
        if (!CreateIfMissing(ProgramPaths::configFile(name), lines))
            return false;

    // The pattern list is written only after all three path lists succeed; a failure there stops
    // before the extension list.
    if (!CreateIfMissing(DefaultPatternListFile(), DefaultPatternLines(), QStringLiteral("Creating patterns.lis")))
        return false;
    return CreateIfMissing(extensionListFile, DefaultExtensionLines(),
                           QStringLiteral("Creating glbXTNList : ") + extensionListFile);
}

bool LoadListFileOrDefaults(PlainList& list, const QString& fileName, const QStringList& defaults) {
    bool read = false;
    // An empty fileName is never read, so read stays false and the defaults are used, along with
    // the log line.
    const QStringList entries = fileName.isEmpty() ? QStringList() : ReadListFile(fileName, &read);
    list.clear();
    if (!read)
        WriteLog(QStringLiteral("Cant read the list file '") + fileName + QStringLiteral("', using the built-in list"));
    // read picks the source: a file that was read but holds no entries gives an empty list, not
    // the defaults.
    for (const QString& entry : read ? entries : defaults)
        list.append(entry);
    return read;
}

}  // namespace mirel
