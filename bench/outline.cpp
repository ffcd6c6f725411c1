// The outline of a big log file, and find-all on it. One measurement per process;
// bench/outline.sh runs the rounds and compares them with `wc -l` and `grep -c ''`.
//
//   outline generate FILE       writes a 1,000,000-line, 100 MB log: dates at line starts,
//                               some blank lines, comment and function lines
//   outline outline FILE        builds the outline through the core of FillAutoContents
//                               (comments, functions and headings shown, as a new settings
//                               file has them)
//   outline findall FILE WORD   loads FILE into the text area, then finds and marks every
//                               occurrence of WORD as find-all does (search off the window's
//                               thread, marks in batches)
//   outline sort FILE           sorts the outline (every kind shown) by each column, as a
//                               click on the list's header does
//
// A measurement prints one line: mode, milliseconds, and the count (entries or occurrences).

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

#include "app/BackgroundJob.h"
#include "contents/ContentsModel.h"
#include "contents/modAutoContents.h"
#include "document/TextArea.h"
#include "document/TextSearch.h"

namespace {

int Generate(const char* fileName) {
    std::FILE* out = std::fopen(fileName, "wb");
    if (!out) {
        std::perror(fileName);
        return 1;
    }
    static const char* const words[] = {"request", "worker", "queue", "cache", "session", "timeout", "socket"};
    char line[256];
    for (long n = 0; n < 1000000; ++n) {
        int size = 0;
        if (n % 50 == 49) {
            size = 0;  // a blank line: the line after it is a heading
        } else if (n % 37 == 0) {
            size = std::snprintf(line, sizeof line, "// checkpoint %ld: state flushed to disk, %s pool drained", n,
                                 words[n % 7]);
        } else if (n % 101 == 0) {
            size = std::snprintf(line, sizeof line, "void handler_%ld(struct %s *item, int flags)", n, words[n % 7]);
        } else {
            size = std::snprintf(line, sizeof line,
                                 "2024%02ld%02ld 12:%02ld:%02ld.%03ld INFO worker-%ld processed %s id=%08ld "
                                 "status=ok elapsed=%03ldms node=eu-west-%ld",
                                 1 + n / 100000 % 12, 1 + n / 5000 % 28, n / 60 % 60, n % 60, n % 1000, n % 8,
                                 words[n % 7], n * 7919 % 100000000, n % 997, n % 4);
        }
        std::fwrite(line, 1, static_cast<std::size_t>(size), out);
        std::fputc('\n', out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

int Outline(const char* fileName) {
    QElapsedTimer timer;
    timer.start();
    const mirel::Outline outline = mirel::FillAutoContents(QString::fromLocal8Bit(fileName), {}, 8);
    std::printf("outline %.1f %zu %lld\n", timer.nsecsElapsed() / 1e6, outline.entries.size(), outline.lines);
    return outline.read ? 0 : 1;
}

// Sorting the outline's list by each column, as a click on its header does.
int Sort(const char* fileName) {
    mirel::OutlineFilter all;
    all.lineChanges = true;
    mirel::Outline outline = mirel::FillAutoContents(QString::fromLocal8Bit(fileName), all, 8);
    mirel::ContentsModel model;
    const std::size_t entries = outline.entries.size();
    model.setEntries(std::move(outline.entries));
    for (int column : {1, 0}) {
        QElapsedTimer timer;
        timer.start();
        model.sortByText(column, Qt::AscendingOrder);
        std::printf("sort-column-%d %.1f %zu\n", column, timer.nsecsElapsed() / 1e6, entries);
    }
    return 0;
}

int FindAll(const char* fileName, const char* word) {
    mirel::TextArea area;
    area.resize(800, 600);
    if (!area.loadFile(QString::fromLocal8Bit(fileName)))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const mirel::SearchableCopy copy = area.searchableCopy();
    const QString text = QString::fromUtf8(word);
    const qint64 end = area.length();
    std::size_t marked = 0;
    mirel::BackgroundJob job;
    QObject::connect(&job, &mirel::BackgroundJob::batch, [&](const QVariant& batch) {
        const auto ranges = batch.value<std::vector<mirel::TextRange>>();
        marked += ranges.size();
        area.addHighlights(ranges, Qt::red);
    });
    bool done = false;
    QObject::connect(&job, &mirel::BackgroundJob::finished, [&](const QVariant& rest) {
        const auto ranges = rest.value<std::vector<mirel::TextRange>>();
        marked += ranges.size();
        area.addHighlights(ranges, Qt::red);
        done = true;
    });
    job.start([copy, text, end](mirel::JobContext& context) {
        return QVariant::fromValue(mirel::TextFinder(text, 0, copy.units).findAll(copy.view(), 0, end, &context));
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("findall %.1f %zu\n", timer.nsecsElapsed() / 1e6, marked);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "generate") == 0)
        return Generate(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "outline") == 0) {
        QCoreApplication app(argc, argv);
        return Outline(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "sort") == 0) {
        QCoreApplication app(argc, argv);
        return Sort(argv[2]);
    }
    if (argc >= 4 && std::strcmp(argv[1], "findall") == 0) {
        QApplication app(argc, argv);
        return FindAll(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: outline generate FILE | outline FILE | findall FILE WORD\n");
    return 2;
}
