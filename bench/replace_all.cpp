// Replace All of a common word in a large text, file to file as sed works: the text area
// loads the file, the occurrences are found in one pass over a copy of its buffer and put
// in as one edit, and the text is saved. The replacing alone is timed too, since in the
// editor the text is already in.
//
// Usage:
//   bench_replace_all generate FILE [MB]   a text of about MB megabytes (100) with one line in
//                                          ten holding the word "zebra"
//   bench_replace_all IN OUT WORD OTHER    replace every WORD by OTHER
// The last line reads "replace total_ms=<ms> replace_ms=<ms> count=<n>" for bench/replace_all.sh.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>

#include "document/ReplaceLogic.h"
#include "document/TextArea.h"
#include "document/TextSearch.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Generate(const QString& fileName, int megabytes) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const qint64 lines = qint64(megabytes) * 10000;  // about a hundred bytes a line
    QByteArray block;
    for (qint64 i = 0; i < lines; ++i) {
        block += "line " + QByteArray::number(i) + " of an ordinary text with words, numbers and a little more text " +
                 QByteArray::number(i * 7919 % 100000);
        block += (i % 10 == 0) ? " and a zebra here" : " and a horse here";
        block += "\r\n";
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("generate"))
        return Generate(args[2], args.size() > 3 ? args[3].toInt() : 100);
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: bench_replace_all IN OUT WORD OTHER | generate FILE [MB]\n");
        return 2;
    }
    const auto start = Clock::now();
    mirel::TextArea area;
    if (!area.loadFile(args[1]))
        return 1;
    const auto replacing = Clock::now();
    const mirel::SearchableCopy copy = area.searchableCopy();
    const mirel::TextFinder finder(args[3], mirel::FindMatchCase, copy.units);
    const double copyMs = MsSince(replacing);
    const auto finding = Clock::now();
    const auto found = mirel::OccurrencesToReplace(copy.view(), finder, 0, copy.view().size);
    const double findMs = MsSince(finding);
    const auto applying = Clock::now();
    area.replaceRanges(found, args[4]);
    const double applyMs = MsSince(applying);
    const double replaceMs = MsSince(replacing);
    std::fprintf(stderr, "copy_ms=%.1f find_ms=%.1f apply_ms=%.1f\n", copyMs, findMs, applyMs);
    if (!area.saveFile(args[2]))
        return 1;
    std::printf("replace total_ms=%.1f replace_ms=%.1f count=%zu\n", MsSince(start), replaceMs, found.size());
    return 0;
}
