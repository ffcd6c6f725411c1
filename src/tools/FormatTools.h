#pragma once

#include <QString>

namespace mirel {

class JobContext;

// The Format menu's transformations of a whole text. Each is linear in the length of the
// text, so a text of a hundred megabytes takes a moment, not minutes. Those that take a
// JobContext report their progress in characters and give up, returning "", as soon as it
// asks them to stop.
//
// The line tools read lines the way every tool here does: CR LF, a lone CR and a lone LF
// each end a line. Their output is every kept line followed by the text's own line break
// (LineBreakOf), and the text is read as if one more line break followed it: a text that
// ended with a line break therefore gains one empty last line.

inline const QString DosLineEnd = QStringLiteral("\r\n");
inline const QString UnixLineEnd = QStringLiteral("\n");
inline const QString MacLineEnd = QStringLiteral("\r");

// The line break a tool writes into its result: CR LF for a text that has CR LF anywhere,
// CR for a text with a CR and no LF, otherwise LF. `fallback` decides for a text without
// any line break.
QString LineBreakOf(const QString& text, const QString& fallback = UnixLineEnd);

// True when the text holds at least one CR LF pair.
bool HasDosLineEnds(const QString& text);

// The log line that names the conversion ConvertLineEndings makes of this text, such as
// "Converting file from DOS format to Unix".
QString LineEndingsLogLine(const QString& text, const QString& target);
// The text with its line ends converted to the target (DosLineEnd, UnixLineEnd or
// MacLineEnd), exactly as the conversion commands do it: to DOS, every LF becomes CR LF
// (CR LF turning into CR CR LF, which the command warns of), or every CR when the text has
// no LF; to Unix, every CR goes when the text has CR LF, otherwise every CR becomes LF; to
// Mac, every LF goes when the text has CR LF, otherwise every LF becomes CR.
QString ConvertLineEndings(const QString& text, const QString& target, JobContext* job = nullptr);

// Mode 0 upper case, 1 lower case, line by line.
QString ConvertCase(const QString& text, int mode, JobContext* job = nullptr);

// Every TAB of a line becomes one blank; then leading and/or trailing blanks go. Only
// blanks are trimmed, never other white space.
QString TrimLines(const QString& text, bool leading, bool trailing, JobContext* job = nullptr);

// The text without every occurrence of the character. The pair CR LF stands for both line
// ends: then every CR and every LF becomes one blank, so the lines run on in one.
QString RemoveCharacter(const QString& text, const QString& character);

// The runs of at least four printable characters (codes 31 to 127) of the text, each
// followed by the text's line break: what the strings view gives of a file, read from the
// text itself. A line break ends a run like any other unprintable character.
QString PrintableRunsOf(const QString& text, JobContext* job = nullptr);

// The kept lines, with P the pattern:
//   0 lines without P            1 lines holding P
//   2 lines not starting with P  3 lines starting with P
//   4 lines not ending in P      5 lines ending in P (blanks around the line left out)
//   7 lines that hold more than blanks
// Comparisons are exact; any other mode keeps nothing.
QString DeleteLines(const QString& text, const QString& pattern, int mode, JobContext* job = nullptr);

// A heading framed by dashes: as many dashes as the text with two blanks either side, the
// text between those blanks, the dashes again, each line followed by the line break.
QString BoxedText(const QString& text, const QString& lineBreak);

// A file's text as it is inserted: unchanged, but ending with a line break; one is added
// when it has none (its own kind, or `lineBreak` when it has no line break at all). An
// empty file inserts nothing.
QString InsertableText(const QString& fileText, const QString& lineBreak);

// True for a file name ending in "EXE" or "DLL" (any case): removing characters from such a
// file would destroy it.
bool IsProgramFileName(const QString& fileName);

}  // namespace mirel
