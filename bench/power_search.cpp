// Times a power search run through the engine the window uses, over a path list of any
// tree, and prints the rows, the matching lines and the time.
//
//   bench_power_search --text T --patterns "*.c;*.h" --pathlist FILE
//                      --form details|names|lines [--ignore-case] [--regex] [--runs N] [--threads N]
//
// The path list file holds one directory a line, as the program's path lists do (an entry
// ending in "*" takes its sub-directories too). With --form lines every row goes into the
// result store behind the window's list, as it would on screen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "app/ListFiles.h"
#include "search/SearchEngine.h"
#include "search/SearchResults.h"

using namespace mirel;

namespace {

struct Options {
    QString text;
    QString patterns = QStringLiteral("*.*");
    QString pathList;
    ResultForm form = ResultForm::FileDetails;
    bool ignoreCase = false;
    bool regex = false;
    int runs = 1;
    int threads = 0;
};

bool Parse(const QStringList& arguments, Options& options) {
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString& name = arguments[at];
        const QString value = arguments.value(at + 1);
        if (name == "--ignore-case") {
            options.ignoreCase = true;
            continue;
        }
        if (name == "--regex") {
            options.regex = true;
            continue;
        }
        if (at + 1 >= arguments.size())
            return false;
        ++at;
        if (name == "--text")
            options.text = value;
        else if (name == "--patterns")
            options.patterns = value;
        else if (name == "--pathlist")
            options.pathList = value;
        else if (name == "--runs")
            options.runs = std::max(1, value.toInt());
        else if (name == "--threads")
            options.threads = value.toInt();
        else if (name == "--form" && value == "details")
            options.form = ResultForm::FileDetails;
        else if (name == "--form" && value == "names")
            options.form = ResultForm::FilenameOnly;
        else if (name == "--form" && value == "lines")
            options.form = ResultForm::MatchingLines;
        else
            return false;
    }
    return !options.pathList.isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options;
    if (!Parse(app.arguments(), options)) {
        std::fprintf(stderr,
                     "usage: bench_power_search --text T --patterns \"*.c;*.h\" --pathlist FILE "
                     "--form details|names|lines [--ignore-case] [--regex] [--runs N] [--threads N]\n");
        return 2;
    }
    bool ok = false;
    const QStringList entries = ReadListFile(options.pathList, &ok);
    if (!ok) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(options.pathList));
        return 1;
    }

    SearchRequest request;
    request.text = options.text;
    request.caseSensitive = !options.ignoreCase;
    request.regex = options.regex;
    request.patternList = options.patterns;
    request.form = options.form;
    request.threads = options.threads;
    for (const QString& entry : entries)
        request.entries.push_back(ParsePathListEntry(entry));

    std::vector<double> times;
    qint64 rows = 0;
    SearchSummary summary;
    for (int run = 0; run < options.runs; ++run) {
        SearchResultStore store;
        SearchResultsModel report(store);
        MatchingFilesModel names(store);
        QElapsedTimer timer;
        timer.start();
        summary = SearchPathList(request, [&](SearchBatch&& batch) {
            if (options.form == ResultForm::FilenameOnly)
                names.append(batch);
            else
                report.append(batch, options.form);
        });
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows = options.form == ResultForm::FilenameOnly ? names.rowCount() : report.rowCount();
    }
    std::sort(times.begin(), times.end());
    std::printf("rows=%lld matching_lines=%lld files_searched=%lld skipped=%lld entries=%zu\n", rows,
                summary.linesFound, summary.filesSearched, summary.skipped(), request.entries.size());
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("median_ms=%.1f min_ms=%.1f runs=%d peak_mb=%ld\n", times[times.size() / 2], times.front(), options.runs,
                usage.ru_maxrss / 1024);
    return 0;
}
