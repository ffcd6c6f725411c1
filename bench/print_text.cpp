// Printing a big text file to PDF: the time, the pages and the peak memory of the process,
// so runs on files of different sizes show whether memory grows with the page count.
// bench/print_text.sh runs it on a small and a 100 MB file.
//
//   print_text generate FILE MB   writes about MB megabytes of log lines, with comments and
//                                 function headers among them
//   print_text pdf FILE OUT       prints FILE into the PDF OUT (line numbers, bold functions,
//                                 italic comments), as the print job does
//
// A measurement prints one line: milliseconds, pages, peak resident memory in KB.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#include "print/PainterTarget.h"
#include "print/PrintLayout.h"

namespace {

int Generate(const char* fileName, long megabytes) {
    std::FILE* out = std::fopen(fileName, "wb");
    if (!out) {
        std::perror(fileName);
        return 1;
    }
    const long bytes = megabytes * 1024 * 1024;
    char line[256];
    for (long n = 0, written = 0; written < bytes; ++n) {
        int size = 0;
        if (n % 37 == 0)
            size = std::snprintf(line, sizeof line, "// checkpoint %ld: state flushed to disk", n);
        else if (n % 101 == 0)
            size = std::snprintf(line, sizeof line, "void handler_%ld(struct item *item, int flags)", n);
        else
            size = std::snprintf(line, sizeof line, "20240101 12:%02ld:%02ld INFO worker-%ld processed id=%08ld status=ok",
                                 n / 60 % 60, n % 60, n % 8, n * 7919 % 100000000);
        std::fwrite(line, 1, static_cast<std::size_t>(size), out);
        std::fputs("\r\n", out);
        written += size + 2;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

int PrintPdf(const char* fileName, const char* pdf) {
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(QString::fromLocal8Bit(pdf));
    mirel::PagedDeviceSurface surface(writer);
    mirel::PainterTarget target(surface);
    mirel::PrintSettings settings;
    settings.lineNumbers = true;
    settings.boldFunctions = true;
    settings.italicComments = true;
    settings.header = QStringLiteral("bench");
    settings.footer = QStringLiteral("end");
    settings.fontName = QStringLiteral("DejaVu Sans Mono");
    settings.fontSize = 10;
    settings.printedAt = QDateTime::currentDateTime();
    const mirel::PrintResult result = mirel::PrintTextFile(target, QString::fromLocal8Bit(fileName), settings);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %d %ld\n", static_cast<long long>(timer.elapsed()), target.pagesStarted(), usage.ru_maxrss);
    return result == mirel::PrintResult::Printed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "generate") == 0)
        return Generate(argv[2], std::atol(argv[3]));
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "pdf") == 0)
        return PrintPdf(argv[2], argv[3]);
    std::fprintf(stderr, "usage: print_text generate FILE MB | print_text pdf FILE OUT\n");
    return 2;
}
