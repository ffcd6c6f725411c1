#pragma once

#include <QString>
#include <optional>

class QFile;
class QFileDevice;
class QSaveFile;

namespace mirel {

class JobContext;

// Why a tool that writes a file did not: the error code of the failing operation and the
// library's description of it.
struct ToolFailure {
    int number = 0;
    QString description;
};

// What failed on the file, as a tool reports it.
ToolFailure ToolFailureOf(const QFileDevice& file);

// Opens a tool's input, a regular file (a pipe or a device would block the reader or never
// end), and its output, written whole or not at all; nothing when both are open.
std::optional<ToolFailure> OpenToolFiles(QFile& input, QSaveFile& output);

// A file this large makes the binary strings view ask before it starts.
inline constexpr qint64 LargeBinaryFileSize = 250000;

// Writes the runs of at least four printable bytes (31 to 127) of inputFile to outputFile,
// one run a line ended by CR LF, in file order; a file made only of printable bytes comes
// out whole, however short. Any other byte, LF included, ends a run. The output replaces
// the file as a whole, or not at all: a failure, or a stop asked for through `job`, leaves
// an existing output file as it was.
std::optional<ToolFailure> ExtractBinaryStrings(const QString& inputFile, const QString& outputFile,
                                                JobContext* job = nullptr);

// The lines that look like procedure headers, each as "001 at line 0042  <line>": Basic
// lines whose first word is Public, Private, Function or Sub; C lines whose first word is a
// type or storage word and that hold "(" but no ";". The first word is what stands before
// the first blank, so an indented line has none. Each listing line ends with the text's own
// line break; "" when there is no header.
QString ListFunctionHeaders(const QString& text, JobContext* job = nullptr);

}  // namespace mirel
