// The Format menu's heaviest tools on a large text, file to file as a command-line tool
// works: read the bytes, decode them, transform, encode, write. The transformation alone is
// timed too, since in the editor the text is already in memory.
//
// Usage:
//   bench_format_tools generate FILE [MB]       a log-like text of about MB megabytes (100)
//   bench_format_tools TOOL IN OUT [PATTERN]    TOOL: deletelines, trim, upper, dedupe
// The last line reads "<tool> total_ms=<ms> transform_ms=<ms>" for bench/format_tools.sh.
// dedupe rewrites OUT in place (copy IN there first), as RemoveDuplicateLines does.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>

#include "app/TextDecoding.h"
#include "tools/FormatTools.h"
#include "tools/LineTools.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Generate(const QString& fileName, int megabytes) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // A million lines of about a hundred bytes make the 100 MB.
    const qint64 lines = qint64(megabytes) * 10000;
    const char* levels[] = {"INFO", "DEBUG", "WARN", "INFO", "ERROR", "INFO", "DEBUG", "INFO", "INFO", "NOTICE"};
    QByteArray block;
    for (qint64 i = 0; i < lines; ++i) {
        // Every id comes back once or twice, so duplicates are there to be removed; every
        // third line has blanks around it, every tenth holds the pattern.
        const qint64 id = (i * 7919) % 600000;
        QByteArray line = (i % 3 == 0) ? "  " : "";
        line += "2026-12-12 21:" + QByteArray::number(id % 60).rightJustified(2, '0') + ":" +
                QByteArray::number(id % 59).rightJustified(2, '0') + " host" + QByteArray::number(id % 17) +
                " service[" + QByteArray::number(id) + "] " + levels[id % 10] +
                ": message number " + QByteArray::number(id) + " with some more ordinary text";
        if (i % 3 == 0)
            line += "   ";
        line += '\n';
        block += line;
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
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == "generate")
        return Generate(args[2], args.size() > 3 ? args[3].toInt() : 100);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_format_tools generate FILE [MB] | TOOL IN OUT [PATTERN]\n");
        return 2;
    }
    const QString tool = args[1];
    const auto start = Clock::now();
    double transformMs = 0;
    if (tool == "dedupe") {
        if (!mirel::RemoveDuplicateLines(args[3], true))
            return 1;
        transformMs = MsSince(start);
    } else {
        QFile in(args[2]);
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        const QString text = mirel::DecodeText(in.readAll());
        const auto transformStart = Clock::now();
        QString result;
        if (tool == "deletelines")
            result = mirel::DeleteLines(text, args.value(4, "ERROR"), 0);
        else if (tool == "trim")
            result = mirel::TrimLines(text, true, true);
        else if (tool == "upper")
            result = mirel::ConvertCase(text, 0);
        else
            return 2;
        transformMs = MsSince(transformStart);
        QFile out(args[3]);
        if (!out.open(QIODevice::WriteOnly) || out.write(result.toUtf8()) < 0)
            return 1;
    }
    std::printf("%s total_ms=%.1f transform_ms=%.1f\n", qPrintable(tool), MsSince(start), transformMs);
    return 0;
}
