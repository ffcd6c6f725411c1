#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace mirel {

// Starts other programs. Never through a shell command string: a program is started with
// its path as the program and its arguments as a list. Tests use a fake that records.
class Launcher {
public:
    enum class Result { Started, FileNotFound, AccessDenied, NoAssociation, Failed };

    virtual ~Launcher();
    // Opens a document with the desktop's default application.
    virtual Result openDocument(const QString& filePath) = 0;
    // Starts a program file directly.
    virtual Result startProgram(const QString& program, const QStringList& arguments,
                                const QString& workingDirectory) = 0;
    // Opens a terminal window in the directory.
    virtual Result openTerminal(const QString& directory) = 0;

    // The programs the user agreed to start while this launcher runs, that is, in this
    // session: a program is asked about once. Callers name a program by its canonical path.
    bool isProgramAllowed(const QString& program) const { return m_allowedPrograms.contains(program); }
    void allowProgram(const QString& program) { m_allowedPrograms.insert(program); }

private:
    QSet<QString> m_allowedPrograms;
};

}  // namespace mirel
