#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mirel {

// The line end the program writes into its own files and texts.
inline const QString CrLf = QStringLiteral("\r\n");

// Text of a small file of unknown encoding: UTF-8 when the bytes are valid UTF-8 (a
// byte-order mark is dropped), otherwise one character per byte.
QString DecodeText(const QByteArray& bytes);

// Lines ended by CR LF, LF or a lone CR; a line end at the very end adds no empty line.
QStringList SplitLinesAnyEnding(const QString& text);

// Lines as the classic line-by-line read gives them: a line ends at CR LF or a lone CR,
// a lone LF stays inside the line.
QStringList SplitLinesCrOrCrLf(const QString& text);

}  // namespace mirel
