#pragma once

#include "ui/Launcher.h"

namespace mirel {

// The launcher of the running program: the desktop's default applications, programs
// started directly, and the desktop's terminal emulator.
class QtLauncher : public Launcher {
public:
    // FileNotFound for a missing file, AccessDenied when it cannot be read, NoAssociation
    // when the desktop has no application for it.
    Result openDocument(const QString& filePath) override;
    // A program without a "/" is looked up on the search path. FileNotFound when it is
    // missing, AccessDenied when it is not an executable file.
    Result startProgram(const QString& program, const QStringList& arguments,
                        const QString& workingDirectory) override;
    // Tries x-terminal-emulator, then common terminal emulators. FileNotFound when the
    // directory is missing, NoAssociation when no terminal emulator is installed.
    Result openTerminal(const QString& directory) override;
};

}  // namespace mirel
