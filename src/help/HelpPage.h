#pragma once

#include <QString>

namespace mirel {

// The help page beside the program; when it is missing the copy built into the program
// is shown, so help works from wherever the program was started.
QString HelpPageFile();
QString HelpPageHtml();

// The About box: the program's name and version.
QString AboutText();

// Where the author can be reached.
inline const QString ContactMail = QStringLiteral("mailto:mirel@vantrel.example");
inline const QString ContactWeb = QStringLiteral("https://www.vantrel.example/mirel");
QString ContactText();

}  // namespace mirel
