#pragma once

#include <QString>

namespace mirel {

class Launcher;
class UserDialogs;

// What CreateBlankFile and CreateNewDir return when the name is taken. It is not a path:
// callers compare the result with it before using the result as a file or directory.
inline const QString NameAlreadyExists = QStringLiteral("[name already exists]");

// Every name the user types for a new file or directory, or as a new name, is a single
// name within the directory: no "/", not "." or "..", not blank. Others are refused with a
// message so that nothing is created or renamed outside the directory shown.
bool IsUsableName(const QString& name);

// Asks for a name and creates an empty file in `directory` (a separator is appended to the
// caller's variable when missing). Returns the name, "" when cancelled, refused or failed,
// or NameAlreadyExists. An empty directory is refused. The file is created only when no
// entry of that name exists, never truncating one that appeared after the question.
QString CreateBlankFile(QString& directory, UserDialogs& dialogs);

// Asks for a new name for the file and renames it within its own directory. Returns the
// new name; "" when cancelled, refused or failed. `currentDirectory` is the session's
// directory shown in the question. An existing entry of the new name is never replaced.
QString RenameFile(const QString& filePath, const QString& currentDirectory, UserDialogs& dialogs);

// Creates the directory `name` under `parent` (asking for the name when it is ""; the
// answer, without a trailing separator, goes back into `name`). Returns the new directory's
// full path ending in a separator, "" when cancelled, refused or failed, or
// NameAlreadyExists when an entry of that name (file or directory) is already there:
// callers check for NameAlreadyExists before taking the result for a directory.
QString CreateNewDir(const QString& parent, QString& name, UserDialogs& dialogs);

// Deletes the file, first copying it into the "deleted" folder of the program's data folder
// when keepCopy is set (an older copy of the same name is replaced). When the copy cannot be
// made the file is not deleted. False (after telling the user) when the file stays.
bool DeleteFileWithCopy(const QString& filePath, bool keepCopy, UserDialogs& dialogs);

// Opens the file with its associated application, or starts it when it is a program
// (IsProgramFile). A program is started only after the user agreed to it, once a session
// (the launcher remembers). Failures are logged and shown. An empty path does nothing.
void LaunchFile(const QString& filePath, Launcher& launcher, UserDialogs& dialogs);

// Whether LaunchFile starts the file as a program rather than opening it as a document: a
// file with execute permission that is a program indeed, a binary (ELF) or a script
// ("#!"). The execute bit alone says little: every file on a FAT stick carries it.
bool IsProgramFile(const QString& filePath);

// Renames the last folder of `directory` to `newName` within its parent and writes the
// "renamed directory" log line. An empty `newName` (a cancelled question) does nothing.
// Returns the renamed directory's full path ending in a separator, or "" (after telling
// the user) when cancelled, refused or failed. An existing entry is never replaced.
QString RenameDirectory(const QString& directory, const QString& newName, UserDialogs& dialogs);

// Opens a terminal window in `directory`. False (after telling the user) when none could
// be started.
bool ShellToDirectory(const QString& directory, Launcher& launcher, UserDialogs& dialogs);

}  // namespace mirel
