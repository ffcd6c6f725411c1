#pragma once

#include <QString>
#include <optional>

namespace mirel {

class UserDialogs;

// Settings access. Every read goes to the file, so a value is always the stored one.
QString ReadIni(const QString& file, const QString& section, const QString& key);
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file);

// True exactly when the trimmed value is "1"; "TRUE", "YES" and "Y" (any case) turn the
// caller's value into "1" first.
bool IniBool(QString& value);
QString BoolToIni(bool flag);

// The classic leading-numeric-prefix reading of a stored number: "12abc" is 12, "" and
// "abc" are 0.
double IniNumber(const QString& value);
// IniNumber rounded half to even; nullopt when the number does not fit 32 bits.
std::optional<qint32> IniInteger(const QString& value);

// "major.minor.revision" of the running program.
QString ProgramVersion();

// Writes a new settings file holding the defaults, then the default data files. False,
// with a log line, when the settings file could not be written (the data files log their
// own failures); the program then goes on with the values used when a key is missing.
bool CreateDefaultIni(const QString& file);

// Shows the one-time notice `identifier` unless the user has asked not to see it again;
// ticking "Dont ask me again" stores today's date under PopUpInformation.
void ShowNotice(UserDialogs& dialogs, const QString& file, const QString& identifier, const QString& title,
                const QString& text);

}  // namespace mirel
