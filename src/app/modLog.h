#pragma once

#include <QString>

class QFileDevice;

namespace mirel {

// "<number> = <description>", the body of every error message and error log line.
QString ErrorText(int number, const QString& description);

// ErrorText of the last failure on the file: its error code and the library's error string.
QString FileErrorText(const QFileDevice& file);

// Lines whose level is above this are not written.
inline constexpr int LogThreshold = 0;

// Appends "yyyymmdd,hh:mm:ss,<user>,<computer>,<message>" CR LF to the program's log file.
// When the line does not reach that file whole (it cannot be opened, or the write fails
// as on a full disk), "LOGGING ERROR ", the date and the time with its seconds in the
// system's formats, " - text = " and the message go to "error.log"; the caller is never
// told of a failure.
void WriteLog(const QString& message, int level = 0);

// The identity written into each line; asked of the system once and cached.
QString LogUserName();
QString LogComputerName();

}  // namespace mirel
