// How long the window stops answering: the real main window, offscreen, driven through four
// scripted scenarios while a heartbeat timer on the window's thread (every 5 ms) records the
// longest gap between its ticks. bench/stall.sh makes the test data and runs this.
//
//   bench_stall DATA_DIR [RUNS]
//
// DATA_DIR holds `files/` (a folder of many files, none hidden, no sub-folders), `big.log`
// (a big text file), `line.txt` (one long line) and `big.c` (C source, smaller than the size
// that stays plain). Each run starts a fresh window on a
// temporary program folder, in DATA_DIR, then:
//   folder   enters files/ and waits until the list and the status bar count show it all;
//   pattern  types "*.txt" in the pattern box, a key every 100 ms, until list and count show it;
//   open     opens big.log and waits until the whole text is shown;
//   save     with one character typed and taken back (so the file stays the same), saves
//            big.log and waits until the file on disk is replaced and the text is clean;
//   line     with line.txt open and the caret at its end, types a character, then End.
//   colours  with big.c open in colour, goes to its end (Ctrl+End) and types a character
//            there, and waits until the end of the text shows in colour.
// Whether the window does the work at once or in the background, each scenario waits for the
// visible result with the event loop running, then watches 300 ms more for late stalls.
//
// Prints per run and scenario the longest stall and the total time (ms), then the medians;
// the last line reads "median <scenario> stall=<ms> total=<ms>" once per scenario.

#include <Qsci/qsciscintillabase.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/modConfig.h"
#include "document/TextArea.h"
#include "mainwindow/frmMirel.h"
#include "ui/ScriptedDialogs.h"
#include "ui/StatusPanels.h"

namespace {

constexpr int TimeoutMs = 600000;  // generous: the slowest scenario takes about a minute today
constexpr int TailMs = 300;        // watched after the result shows, for work that comes late

// Answers Yes when asked whether to view a big file as text; every other question gets the
// scripted safe answer, and is reported so that a surprise in the scenario shows.
class StallDialogs : public mirel::ScriptedDialogs {
public:
    mirel::MsgResult messageBox(const QString& text, mirel::MsgButtons buttons, mirel::MsgIcon icon,
                                const QString& title) override {
        if (text.contains(QLatin1String("view this file as text"))) {
            ScriptedDialogs::messageBox(text, buttons, icon, title);
            return mirel::MsgResult::Yes;
        }
        // The edits of one scenario are not kept when the next opens another file.
        if (text.startsWith(QLatin1String("Save Changes to"))) {
            ScriptedDialogs::messageBox(text, buttons, icon, title);
            return mirel::MsgResult::No;
        }
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return ScriptedDialogs::messageBox(text, buttons, icon, title);
    }
    // A line too long to edit is shown broken; the breaks are kept so that it can be typed in.
    int choose(const QString& text, const QString& title, const QStringList& choices) override {
        ScriptedDialogs::choose(text, title, choices);
        if (title == QLatin1String("Long Lines"))
            return 0;
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return static_cast<int>(choices.size()) - 1;
    }
    mirel::NoticeAnswer notice(const QString& title, const QString& text) override {
        std::fprintf(stderr, "notice: %s\n", qPrintable(text));
        return ScriptedDialogs::notice(title, text);
    }
};

// Ticks every 5 ms on the window's thread; the longest gap between two ticks is the longest
// time the window could not have answered anything.
class Heartbeat {
public:
    Heartbeat() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start();
    }
    void reset() {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
    }
    double longestMs() {
        tick();  // a stall still going on counts too
        return m_longest / 1e6;
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Result {
    double stallMs = 0;
    double totalMs = 0;
    bool timedOut = false;
};

// Runs the event loop until `done` holds (checked every 10 ms) or the timeout passes.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Starts `act` from the event loop, the way a user's input arrives, and waits for `done`.
Result Measure(Heartbeat& heartbeat, const std::function<void()>& act, const std::function<bool()>& done) {
    Idle(200);  // the window is quiet before the scenario starts
    Result result;
    QElapsedTimer clock;
    heartbeat.reset();
    clock.start();
    QTimer::singleShot(0, act);
    result.timedOut = !WaitFor(done, TimeoutMs);
    result.totalMs = clock.nsecsElapsed() / 1e6;
    Idle(TailMs);
    result.stallMs = heartbeat.longestMs();
    return result;
}

void PostKey(QWidget* target, int key, const QString& text = {}) {
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

struct Stamp {
    qint64 size = -1;
    qint64 inode = -1;
    qint64 mtimeNs = -1;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const QString& fileName) {
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return {};
    return {info.st_size, static_cast<qint64>(info.st_ino),
            static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

qint64 FileSize(const QString& fileName) { return StampOf(fileName).size; }

template <class Control>
Control* Find(QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return control;
}

int Rows(QWidget& window) {
    auto* files = Find<QAbstractItemView>(window, "File1");
    return files->model() ? files->model()->rowCount() : 0;
}

bool Shows(mirel::frmMirel& window, int files) {
    return Rows(window) == files &&
           window.statusPanels().panelText(QStringLiteral("Total")).contains(QStringLiteral(" in %1 files").arg(files));
}

qint64 CaretPosition(mirel::TextArea& area) {
    auto* editor = qobject_cast<QsciScintillaBase*>(area.editor());
    return editor ? editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) : -1;
}

// Setting the scene for a scenario: waits for it, and ends the benchmark when it never comes
// rather than measuring something else.
void Require(const std::function<bool()>& done, const char* failure, int timeoutMs = TimeoutMs) {
    if (!WaitFor(done, timeoutMs)) {
        std::fprintf(stderr, "%s\n", failure);
        std::exit(1);
    }
}

// Types a key into the text until the text has the length the key gives it.
void Edit(mirel::TextArea& area, int key, const QString& text, qint64 length) {
    PostKey(area.editor(), key, text);
    Require([&] { return area.length() == length; }, "a key typed into the text changed nothing", 120000);
}

struct Data {
    QString dir;
    QString folder;
    QString big;
    QString line;
    QString code;
    int allFiles = 0;
    int txtFiles = 0;
};

const char* const Scenarios[] = {"folder", "pattern", "open", "save", "line", "colours"};

std::map<QString, Result> Run(const Data& data, const QString& programDir, Heartbeat& heartbeat) {
    std::map<QString, Result> results;
    StallDialogs dialogs;
    auto window = std::make_unique<mirel::frmMirel>(programDir, QStringLiteral("mirel"), dialogs);
    window->Form_Load();
    window->resize(1200, 800);
    window->show();
    const int dataFiles = static_cast<int>(QDir(data.dir).entryList(QDir::Files).size());
    Require([&] { return Shows(*window, dataFiles); }, "the window did not start in the data folder");
    mirel::TextArea& area = window->textArea();

    // Entering the big folder from the folder list.
    auto* folders = Find<QTreeWidget>(*window, "dirAllPath");
    const QList<QTreeWidgetItem*> found =
        folders->findItems(QFileInfo(data.folder).fileName(), Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) {
        std::fprintf(stderr, "the folder list does not show %s\n", qPrintable(data.folder));
        std::exit(1);
    }
    results["folder"] = Measure(
        heartbeat, [&] { emit folders->itemClicked(found.first(), 0); },
        [&] { return Shows(*window, data.allFiles); });

    // Typing a pattern like a person: the first key replaces the whole "*.*"; the box
    // completes from its list as the keys come ("*.t" offers "*.TXT;*.LIS;*.DAT"), so the
    // last key, Delete, takes away what it offers beyond "*.txt".
    auto* pattern = Find<QComboBox>(*window, "cmbFilePattern");
    QLineEdit* edit = pattern->lineEdit();
    edit->selectAll();
    results["pattern"] = Measure(
        heartbeat,
        [&] {
            const std::vector<std::pair<int, QString>> keys = {{Qt::Key_Asterisk, QStringLiteral("*")},
                                                               {Qt::Key_Period, QStringLiteral(".")},
                                                               {Qt::Key_T, QStringLiteral("t")},
                                                               {Qt::Key_X, QStringLiteral("x")},
                                                               {Qt::Key_T, QStringLiteral("t")},
                                                               {Qt::Key_Delete, QString()}};
            for (size_t i = 0; i < keys.size(); ++i)
                QTimer::singleShot(static_cast<int>(i) * 100, edit,
                                   [edit, key = keys[i]] { PostKey(edit, key.first, key.second); });
        },
        [&] { return edit->text() == QLatin1String("*.txt") && Shows(*window, data.txtFiles); });

    // Opening the big file. A file read in the background keeps the text read-only until it
    // is whole, and a file shown is not an edited one.
    const qint64 bigSize = FileSize(data.big);
    const auto shown = [&](qint64 size) {
        return area.length() == size && !area.isReadOnly() && !window->session().TextModified;
    };
    results["open"] = Measure(
        heartbeat, [&] { window->OpenFileByPath(data.big); }, [&] { return shown(bigSize); });

    // Saving it: a character typed and taken back leaves the text edited but the same.
    area.setSelection(0, 0);
    Edit(area, Qt::Key_X, QStringLiteral("x"), bigSize + 1);
    Edit(area, Qt::Key_Backspace, QString(), bigSize);
    Require([&] { return window->session().TextModified; }, "the edit of the big file was not noticed");
    const Stamp before = StampOf(data.big);
    results["save"] = Measure(
        heartbeat, [&] { Find<QAction>(*window, "mnuFileSave")->trigger(); },
        [&] {
            const Stamp now = StampOf(data.big);
            return now.size == bigSize && !(now == before) && !window->session().TextModified &&
                   !area.isReadOnly();
        });

    // One long line, shown broken into lines the editor lays out at once and made part of the
    // text: the caret at the end, a character typed, then End.
    const qint64 lineSize = FileSize(data.line);
    window->OpenFileByPath(data.line);
    Require([&] { return !area.isLoading() && area.length() > lineSize && !area.isReadOnly(); },
            "the long line was not shown");
    const qint64 textSize = area.length();
    area.setSelection(textSize, 0);
    Require([&] { return CaretPosition(area) == textSize; }, "the caret did not reach the end of the long line");
    bool endDone = false;
    results["line"] = Measure(
        heartbeat,
        [&] {
            PostKey(area.editor(), Qt::Key_X, QStringLiteral("x"));
            QTimer::singleShot(100, area.editor(), [&] {
                PostKey(area.editor(), Qt::Key_End);
                // Posted after the key, so it runs once the key has been handled.
                QMetaObject::invokeMethod(area.editor(), [&] { endDone = true; }, Qt::QueuedConnection);
            });
        },
        [&] { return endDone && area.length() == textSize + 1 && CaretPosition(area) == textSize + 1; });

    // A large source file in colour: the editor colours from the start, so the end of the
    // text is the farthest it can be asked to reach.
    const qint64 codeSize = FileSize(data.code);
    area.setSyntaxColours(true);
    window->OpenFileByPath(data.code);
    Require([&] { return !area.isLoading() && area.length() == codeSize && !area.isReadOnly(); },
            "big.c was not shown");
    if (area.syntaxLanguage() == mirel::SyntaxLanguage::None) {
        std::fprintf(stderr, "big.c is not shown in colour\n");
        std::exit(1);
    }
    auto* editor = qobject_cast<QsciScintillaBase*>(area.editor());
    results["colours"] = Measure(
        heartbeat,
        [&] {
            QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier));
            PostKey(editor, Qt::Key_X, QStringLiteral("x"));
        },
        [&] {
            // The character typed shows as a name once the colouring has reached it; the
            // component gives text it has not coloured yet the default style, 0.
            return area.length() == codeSize + 1 &&
                   editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(codeSize)) != 0;
        });
    return results;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR [RUNS]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Data data;
    data.dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    data.folder = data.dir + QStringLiteral("/files");
    data.big = data.dir + QStringLiteral("/big.log");
    data.line = data.dir + QStringLiteral("/line.txt");
    data.code = data.dir + QStringLiteral("/big.c");
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QDir folder(data.folder);
    data.allFiles = folder.entryList(QDir::Files).size();
    data.txtFiles = folder.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::CaseSensitive).size();
    if (data.allFiles == 0 || FileSize(data.big) <= 0 || FileSize(data.line) <= 0 || FileSize(data.code) <= 0) {
        std::fprintf(stderr, "%s lacks files/, big.log, line.txt or big.c\n", qPrintable(data.dir));
        return 2;
    }
    std::printf("%d files (%d *.txt), big.log %lld bytes, line.txt %lld bytes\n", data.allFiles, data.txtFiles,
                static_cast<long long>(FileSize(data.big)), static_cast<long long>(FileSize(data.line)));
    std::fflush(stdout);

    // One program folder for every run: the program's paths are set once per process. Each
    // window starts in DATA_DIR, as the window before it left no session behind.
    QTemporaryDir programDir;
    const QString ini = programDir.filePath(QStringLiteral("mirel.ini"));
    mirel::CreateDefaultIni(ini);
    mirel::WriteIni(QStringLiteral("last_session"), QStringLiteral("glbPathName"), data.dir, ini);

    Heartbeat heartbeat;
    std::map<QString, std::vector<double>> stalls;
    std::map<QString, std::vector<double>> totals;
    bool timedOut = false;
    for (int run = 1; run <= runs; ++run) {
        const std::map<QString, Result> results = Run(data, programDir.path(), heartbeat);
        for (const char* name : Scenarios) {
            const Result& result = results.at(QString::fromLatin1(name));
            std::printf("run %d %-8s stall %9.1f ms  total %9.1f ms%s\n", run, name, result.stallMs, result.totalMs,
                        result.timedOut ? "  TIMED OUT" : "");
            stalls[name].push_back(result.stallMs);
            totals[name].push_back(result.totalMs);
            timedOut = timedOut || result.timedOut;
        }
        std::fflush(stdout);
    }
    for (const char* name : Scenarios)
        std::printf("median %s stall=%.1f total=%.1f\n", name, Median(stalls[name]), Median(totals[name]));
    return timedOut ? 1 : 0;
}
