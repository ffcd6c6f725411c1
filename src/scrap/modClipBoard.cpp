/*
 * Reads and writes scratch.ini, the list of scrap paper tabs, where each tab is a name, a text
 * file and a status. Reading takes every line after the [TabDefinitions] header as comma-separated
 * fields, and falls back to three default tabs. Writing puts a comment line and the header before
 * one line per tab. NewTabFile and IsValidTabName keep new tabs' files distinct and their names
 * writable.
 */
#include "scrap/modClipBoard.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"

namespace mirel {

namespace {

const QString SectionLine = QStringLiteral("[TabDefinitions]");
const QString FreeStatus = QStringLiteral("FREE");

// Strips only space characters at both ends; tabs and other whitespace stay.
QString TrimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString ScrapFile(const QString& name) { return ProgramPaths::dataFile(name); }

QString FolderOf(const QString& definitionsFile) { return QFileInfo(definitionsFile).absolutePath(); }

}  // namespace

QString ScratchIniPath() { return ScrapFile(QStringLiteral("scratch.ini")); }

QList<ScrapTab> DefaultTabs() {
    QList<ScrapTab> tabs;
    // Gives "Scratch Pad 1" to "Scratch Pad 3", all FREE, with files numbered to three digits,
    // such as ~scratchpad001.tmp.
    for (int number = 1; number <= 3; ++number)
        tabs.append({QStringLiteral("Scratch Pad %1").arg(number),
                     ScrapFile(QStringLiteral("~scratchpad%1.tmp").arg(number, 3, 10, QLatin1Char('0'))), FreeStatus});
    return tabs;
}

QList<ScrapTab> LoadTabDefinitions(const QString& definitionsFile) {
    // A file that cannot be read becomes empty bytes, which gives the default tabs.
    return ReadTabDefinitions(ReadRegularFile(definitionsFile).value_or(QByteArray()), definitionsFile);
}

QList<ScrapTab> ReadTabDefinitions(const QByteArray& bytes, const QString& definitionsFile) {
    const QStringList lines = ListFileLines(bytes);
    const qsizetype section = lines.indexOf(SectionLine);
    QList<ScrapTab> tabs;
    if (section >= 0) {
        // Every line after the header is taken as a tab line, and lines before it are ignored.
        for (const QString& line : lines.sliced(section + 1)) {
            QStringList fields = line.split(QLatin1Char(','));
            for (QString& field : fields)
                field = TrimBlanks(field);
            // split always returns at least one field, so fields[0] exists; blank lines are
            // skipped here.
            if (fields[0].isEmpty())
                continue;
            // Missing fields come out empty from value().
            ScrapTab tab{fields[0], fields.value(1), fields.value(2)};
            // A relative file name is taken to lie next to the definitions file.
            if (!tab.file.isEmpty() && QDir::isRelativePath(tab.file))
                tab.file = AppendToDirectory(FolderOf(definitionsFile), tab.file);
            if (tab.status.isEmpty())
                tab.status = FreeStatus;
            tabs.append(tab);
        }
    }
    // No section, or no named lines within it, gives the three defaults.
    return tabs.isEmpty() ? DefaultTabs() : tabs;
}

bool SaveTabDefinitions(const QString& definitionsFile, const QList<ScrapTab>& tabs, const QDateTime& when,
                        QString* error) {
    return WriteListFile(definitionsFile, TabDefinitionLines(definitionsFile, tabs, when), error);
}

QStringList TabDefinitionLines(const QString& definitionsFile, const QList<ScrapTab>& tabs, const QDateTime& when) {
    QStringList lines = {QStringLiteral("; SCRATCH.INI created by ") + ProgramPaths::baseName() +
                             QStringLiteral(" on ") +
                             QLocale::c().toString(when, QStringLiteral("ddd,dd-MMM-yyyy hh:mm:ss")),
                         QString(), SectionLine, QString()};
    const QString folder = WithTrailingSeparator(FolderOf(definitionsFile));
    for (const ScrapTab& tab : tabs) {
        QString file = tab.file;
        // A path that holds a comma and lies in the definitions folder is written relative to that
        // folder.
        if (file.contains(QLatin1Char(',')) && file.startsWith(folder))
            file = file.sliced(folder.size());
        // The status written is always FREE, whatever the tab held, and each line ends with a
        // comma.
        lines << tab.name + QLatin1Char(',') + file + QStringLiteral(",FREE,");
    }
    return lines;
}

QString NewTabFile(const QList<ScrapTab>& tabs) {
    // Numbering starts one past the count, so with three tabs the first try is ~tab4.tmp. It goes
    // up past any name a tab uses and any file that exists.
    for (qsizetype number = tabs.size() + 1;; ++number) {
        const QString file = ScrapFile(QStringLiteral("~tab%1.tmp").arg(number));
        const bool used = std::any_of(tabs.begin(), tabs.end(), [&](const ScrapTab& tab) { return tab.file == file; });
        if (!used && !QFileInfo::exists(file))
            return file;
    }
}

bool IsValidTabName(const QString& name) { return !name.contains(QLatin1Char(',')); }

QString DebugListing(const QList<ScrapTab>& tabs) {
    // Tabs are numbered from 1.
    QString listing = QStringLiteral("glbTotalClipboardTabs = ") + QString::number(tabs.size()) + CrLf;
    for (qsizetype index = 0; index < tabs.size(); ++index) {
        const ScrapTab& tab = tabs[index];
        listing += QStringLiteral("TAB # ") + QString::number(index + 1) + QStringLiteral("  ") + tab.file +
                   QStringLiteral(",  ") + tab.name + QStringLiteral(",  ") + tab.status + QLatin1Char(',') + CrLf;
    }
    return listing;
}

}  // namespace mirel
