#pragma once

// Shared by the fuzz targets: the Qt set-up they need once, the fuzz bytes as a byte array,
// and a check that stops the run loudly, so that a broken promise counts as a finding just
// as a crash does.

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/ProgramPaths.h"

#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

namespace mirel::fuzz {

// The fuzz input without a copy: a read one byte past its end is caught by the address
// sanitizer instead of landing on a terminating NUL.
inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline bool HasLineEnd(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The application object lives for the whole run and is never destroyed: the fuzzer ends
// the process from inside a run, and Qt's own globals may be gone by the time a static
// application object would be. The readers ask it for the program's name and, for text
// documents, the fonts.
inline void StartApplication(bool gui) {
    static int argc = 1;
    static char name[] = "mirel-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = nullptr;
    if (app)
        return;
    if (gui) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(argc, argv);
    } else {
        app = new QCoreApplication(argc, argv);
    }
}

// A program directory of its own, so that nothing the readers name lands beside a real copy.
inline QString ProgramDirectory() {
    static QTemporaryDir directory;
    static const bool set = (ProgramPaths::set(directory.path(), QStringLiteral("mirel")), true);
    (void)set;
    return directory.path();
}

}  // namespace mirel::fuzz
