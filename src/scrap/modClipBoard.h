#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mirel {

// The scrap paper's tabs: each a name, the file that holds its text, and a status that
// only colours the text area ("FREE", "LOCKED", "APPEND", or "" for a tab added this run).
struct ScrapTab {
    QString name;
    QString file;
    QString status;
    bool operator==(const ScrapTab&) const = default;
};

// glbScratchIni: the definitions file, "scratch.ini" beside the settings.
QString ScratchIniPath();

// The three tabs a first start has, "Scratch Pad 1" to "Scratch Pad 3", their files in the
// settings folder.
QList<ScrapTab> DefaultTabs();

// The tabs listed after the "[TabDefinitions]" line: "name, file, status" a line, blanks
// around the fields trimmed, an empty status read as FREE, a line without a name skipped.
// The defaults when the file is missing or lists no tab, so the scrap paper always has a
// tab to keep its text in. A file named relative to the definitions file is found beside it.
QList<ScrapTab> LoadTabDefinitions(const QString& definitionsFile);
// The same read of a definitions file's bytes.
QList<ScrapTab> ReadTabDefinitions(const QByteArray& bytes, const QString& definitionsFile);

// Writes the definitions file whole: a header line naming the program and `when`, an empty
// line, "[TabDefinitions]", an empty line, then "name,file,FREE," for each tab. A tab file
// whose path holds a comma is written relative to the definitions file when it lies beside
// it, as a comma would split the line there. False with the reason when the file could
// not be written; the old one is then whole.
bool SaveTabDefinitions(const QString& definitionsFile, const QList<ScrapTab>& tabs,
                        const QDateTime& when = QDateTime::currentDateTime(), QString* error = nullptr);
// The lines SaveTabDefinitions writes.
QStringList TabDefinitionLines(const QString& definitionsFile, const QList<ScrapTab>& tabs, const QDateTime& when);

// The file of a tab added now: "~tab<n>.tmp" in the settings folder, n the new tab count or
// the next number whose file no tab uses and no file on disk has, so a new tab starts empty
// and never shares a file.
QString NewTabFile(const QList<ScrapTab>& tabs);

// A definitions line splits at commas, so a name holding one cannot be kept.
bool IsValidTabName(const QString& name);

// The DEBUG listing: the tab count, then one line per tab with its file, name and status.
QString DebugListing(const QList<ScrapTab>& tabs);

}  // namespace mirel
