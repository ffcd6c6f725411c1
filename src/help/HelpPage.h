#pragma once

#include <QString>

namespace mirel {

// The help page shipped with the program (beside it, or in share/mirel of an installed
// copy); when it is missing the copy built into the program is shown, so help works from
// wherever the program was started.
QString HelpPageFile();
QString HelpPageHtml();
// The page built into the program, which the build also writes out as the shipped file.
QString BuiltInHelpPageHtml();

// The About box: the program's name and version.
QString AboutText();

// Where the author can be reached.
inline const QString ContactMail = QStringLiteral("mailto:mirel@vantrel.example");
inline const QString ContactWeb = QStringLiteral("https://www.vantrel.example/mirel");
QString ContactText();

}  // namespace mirel
