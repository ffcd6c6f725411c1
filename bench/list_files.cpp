// Lists and counts one directory exactly as the file list and the status bar do
// (MatchingFileNames, then CountMatchingFiles), once with "*.*" and once with a list of two
// patterns, several times, and prints the median time of each.
//
// Usage: bench_list_files DIR [RUNS]
// The last line reads "median_ms all=<ms> two=<ms>" for bench/list_files.sh.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "search/modFiles.h"

namespace {

struct Listing {
    qsizetype shown = 0;
    qint64 counted = 0;
    qint64 bytes = 0;
};

Listing ListAndCount(const QString& directory, const QString& patterns) {
    Listing listing;
    listing.shown = mirel::MatchingFileNames(directory, patterns).size();
    QString counted = directory;
    listing.counted = mirel::CountMatchingFiles(counted, patterns, listing.bytes);
    return listing;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double TimeRuns(const QString& directory, const QString& patterns, int runs) {
    const Listing first = ListAndCount(directory, patterns);  // warms the caches, not timed
    std::printf("%-14s shown %lld, counted %lld, %lld bytes\n", qPrintable(patterns), (long long)first.shown,
                (long long)first.counted, (long long)first.bytes);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const Listing listing = ListAndCount(directory, patterns);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (listing.shown != first.shown || listing.counted != first.counted) {
            std::fprintf(stderr, "the directory changed during the benchmark\n");
            std::exit(1);
        }
        times.push_back(took.count());
        std::printf("  run %d: %.1f ms\n", run + 1, took.count());
    }
    return Median(times);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const double all = TimeRuns(directory, QStringLiteral("*.*"), runs);
    const double two = TimeRuns(directory, QStringLiteral("*.txt;*.log"), runs);
    std::printf("median_ms all=%.1f two=%.1f\n", all, two);
    return 0;
}
