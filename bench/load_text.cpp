// Opening a big text file: the text area against a bare QScintilla editor fed the same
// bytes. One measurement per process, so that the peak memory belongs to that load alone;
// bench/load_text.sh runs the rounds and compares them with `wc -l`.
//
//   load_text generate FILE MEGABYTES   writes a log-like text file
//   load_text textarea FILE             loads FILE through mirel::TextArea
//   load_text open FILE                 opens FILE as the window does: a large file in the
//                                       background, the event loop running meanwhile
//   load_text bare FILE                 reads FILE and gives it to QScintilla with SCI_SETTEXT
//   load_text bare-quiet FILE           the same with QScintilla's change notices off, which
//                                       is where the text area gains on the plain bare load
//
// A measurement prints one line: mode, load milliseconds, milliseconds to the first paint
// after the load, peak resident memory before and after the load (kB), file size (bytes),
// milliseconds for a key typed at the end of the text, repaint included.

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <cstdio>
#include <cstring>
#include <memory>

#include "document/TextArea.h"

namespace {

// Peak resident set size of this process so far, in kB.
long PeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

int Generate(const char* fileName, long megabytes) {
    std::FILE* out = std::fopen(fileName, "wb");
    if (!out) {
        std::perror(fileName);
        return 1;
    }
    static const char* const levels[] = {"INFO ", "DEBUG", "WARN ", "ERROR"};
    static const char* const paths[] = {"/api/v1/items", "/api/v1/users/search", "/static/app.js",
                                        "/api/v2/orders/history", "/health", "/api/v1/reports/monthly/export"};
    unsigned long long seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(seed >> 33);
    };
    const long long target = megabytes * 1024LL * 1024LL;
    long long written = 0;
    char line[256];
    for (long long n = 0; written < target; ++n) {
        const long long ms = n * 37;
        const unsigned r = next();
        int len = std::snprintf(line, sizeof line,
                                "2026-12-%02lld %02lld:%02lld:%02lld.%03lld %s [worker-%02u] %s id=%08x status=%u "
                                "bytes=%u time=%ums",
                                12 + (ms / 86400000) % 18, (ms / 3600000) % 24, (ms / 60000) % 60, (ms / 1000) % 60,
                                ms % 1000, levels[r % 4], (r >> 3) % 32, paths[(r >> 8) % 6], next(),
                                (r % 7 == 0) ? 404u : 200u, next() % 100000, next() % 2000);
        // Lines of about 80 to 120 characters.
        const int pad = static_cast<int>(next() % 24);
        for (int i = 0; i < pad && len < 200; ++i)
            line[len++] = static_cast<char>('a' + (i + static_cast<int>(r)) % 26);
        line[len++] = '\n';
        std::fwrite(line, 1, static_cast<size_t>(len), out);
        written += len;
    }
    std::fclose(out);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "generate") == 0)
        return Generate(argv[2], std::atol(argv[3]));
    const bool background = argc == 3 && std::strcmp(argv[1], "open") == 0;
    const bool known = argc == 3 && (std::strcmp(argv[1], "textarea") == 0 || std::strcmp(argv[1], "bare") == 0 ||
                                     std::strcmp(argv[1], "bare-quiet") == 0 || background);
    if (!known) {
        std::fprintf(stderr, "usage: %s generate FILE MEGABYTES | textarea FILE | open FILE | bare FILE | bare-quiet FILE\n",
                     argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString fileName = QString::fromLocal8Bit(argv[2]);
    const bool textArea = std::strcmp(argv[1], "textarea") == 0 || background;

    std::unique_ptr<mirel::TextArea> area;
    std::unique_ptr<QsciScintilla> bare;
    QWidget* widget = nullptr;
    if (textArea) {
        area = std::make_unique<mirel::TextArea>();
        widget = area.get();
    } else {
        bare = std::make_unique<QsciScintilla>();
        widget = bare.get();
    }
    widget->resize(1000, 700);
    const long peakBefore = PeakKilobytes();

    QElapsedTimer timer;
    timer.start();
    qint64 size = 0;
    if (textArea) {
        int number = 0;
        QString reason;
        bool loaded = true;
        if (background) {
            QEventLoop loop;
            QObject::connect(area.get(), &mirel::TextArea::loadFinished, &loop, [&](bool done) {
                loaded = done;
                loop.quit();
            });
            const mirel::TextArea::Begun begun = area->openFile(fileName, &number, &reason);
            if (begun == mirel::TextArea::Begun::Running)
                loop.exec();
            loaded = loaded && begun != mirel::TextArea::Begun::Failed;
        } else {
            loaded = area->loadFile(fileName, &number, &reason);
        }
        if (!loaded) {
            std::fprintf(stderr, "load failed: %d %s\n", number, qPrintable(reason));
            return 1;
        }
        size = area->length();
    } else {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "open failed: %s\n", qPrintable(file.errorString()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        bare->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        if (std::strcmp(argv[1], "bare-quiet") == 0)
            bare->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
        bare->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.constData());
        size = bare->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    }
    const double loadMs = timer.nsecsElapsed() / 1e6;

    // Ready to scroll: shown and painted once.
    widget->show();
    widget->repaint();
    QCoreApplication::processEvents();
    const double paintMs = timer.nsecsElapsed() / 1e6 - loadMs;

    const long peakAfter = PeakKilobytes();

    // Ready to edit: a key typed at the very end, where every caret move is costliest for
    // whatever counts characters from the start.
    QWidget* editor = textArea ? area->editor() : bare.get();
    if (textArea)
        area->setSelection(area->length(), 0);
    else
        bare->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QCoreApplication::processEvents();
    timer.restart();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &key);
    editor->repaint();
    QCoreApplication::processEvents();
    const double keyMs = timer.nsecsElapsed() / 1e6;

    std::printf("%s %.1f %.1f %ld %ld %lld %.1f\n", argv[1], loadMs, paintMs, peakBefore, peakAfter,
                static_cast<long long>(size), keyMs);
    return 0;
}
