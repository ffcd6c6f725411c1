#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirel {

// The line end the program writes into its own files and texts.
inline const QString CrLf = QStringLiteral("\r\n");

// Most bytes read from a settings, list or data file. Such files hold a few kilobytes; the
// limit keeps a mistaken name (a disk image, a log of gigabytes) from taking all memory.
inline constexpr qint64 SmallFileLimit = qint64(16) * 1024 * 1024;

// The whole content of a regular file of at most maxBytes bytes; nothing when the name is
// missing, unreadable, larger, or anything but a regular file. A named pipe would block the
// reader for good and a device such as /dev/zero never ends, so neither is ever read; a
// symbolic link counts as what it points to.
std::optional<QByteArray> ReadRegularFile(const QString& fileName, qint64 maxBytes = SmallFileLimit);

// Text of a small file of unknown encoding: UTF-8 when the bytes are valid UTF-8 (a
// byte-order mark is dropped), otherwise one character per byte.
QString DecodeText(const QByteArray& bytes);

// The text as UTF-8 that DecodeText reads back the same: a text that itself begins with a
// U+FEFF character gets a byte-order mark before it, since the read drops one.
QByteArray EncodeText(const QString& text);

// Lines ended by CR LF, LF or a lone CR; a line end at the very end adds no empty line.
QStringList SplitLinesAnyEnding(const QString& text);

// Lines as the classic line-by-line read gives them: a line ends at CR LF or a lone CR,
// a lone LF stays inside the line.
QStringList SplitLinesCrOrCrLf(const QString& text);

}  // namespace mirel
