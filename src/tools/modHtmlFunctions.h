#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "tools/ToolsLogic.h"

namespace mirel {

class JobContext;

// The text tools that read and write web pages. Each scans its text once, works on texts of
// any length, and gives up early when `job` asks it to stop (what it returns then means
// nothing). A line ends at CR, LF or CR LF.

// Where a URL starts and how long it is, in characters.
struct TextSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The URLs of the text: each starts at "https://", "http://" or "ftp://" (exact case) and
// runs to the next blank, TAB, vertical tab, line break or double quote, or to the end of
// the text. A scheme met inside an open URL starts a new one and drops the open one.
QList<TextSpan> FindUrls(QStringView text, JobContext* job = nullptr);

// The URLs, each followed by the text's line break, except one that runs to the end of the
// text.
QString ExtractUrls(const QString& text, JobContext* job = nullptr);

// The e-mail addresses: a word holding "@", from the delimiter before it to the one after
// it (blank, TAB, vertical tab, line break or double quote). Blanks and line breaks at either
// end are trimmed, other delimiters stay: an address in double quotes keeps them. An
// address that no delimiter ends (at the very end of the text) is not listed. Each is
// followed by the text's line break.
QString ExtractEmailAddresses(const QString& text, JobContext* job = nullptr);

// The text without anything from "<" to ">", both included; "&nbsp;" becomes two blanks
// and every other entity stays as written.
QString StripHtmlTags(const QString& text, JobContext* job = nullptr);

// "&", "<" and ">" written as entities, so a text shows as written in a page.
QString EscapeHtml(QStringView text);

// The line for a page: its text escaped, each URL made a link to itself, then "<BR>".
QString LinkifyLine(const QString& line);

// Writes inputFile as a web page to outputFile: a fixed head titled with the file's name,
// each line of the file through LinkifyLine, and a fixed end; lines end as the file's first
// line does (LF when it has none). The bytes of the text pass unchanged, whatever their
// encoding. The page replaces the output file as a whole, or not at all.
std::optional<ToolFailure> ConvertToHtml(const QString& inputFile, const QString& outputFile,
                                         JobContext* job = nullptr);

}  // namespace mirel
