#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QMetaType>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mirel {

class RegexPattern;

// Set by the power search window's Stop; every loop of a run tests it between files and
// between blocks of a file, so a run ends within a moment.
extern std::atomic<bool> SearchHalted;

// The three ways a run reports what it found.
enum class ResultForm { FileDetails = 0, FilenameOnly = 1, MatchingLines = 2 };

// The search text compiled for byte searching. A line matches when the text occurs in it
// anywhere; without case sensitivity both sides are upper-cased first (ASCII letters; other
// bytes compare as they are). With wholeLine the line must equal the text instead. The
// text is looked for as UTF-8 and, when it has characters beyond ASCII, also as
// Windows-1252, the two ways files on disk hold such text.
//
// With regex the text is a regular expression (see RegexPattern), matched against each line
// on its own: a line matches when the pattern matches inside it, so a match never takes a
// line break, and ^ and $ hold at the line's ends. Blocks of lines are searched at once and
// only the lines the pattern finds something in are looked at alone.
class SearchText {
public:
    SearchText(const QString& text, bool caseSensitive, bool wholeLine = false, bool regex = false);

    bool caseSensitive() const { return m_caseSensitive; }
    // False when no line can match: the text holds a line break.
    bool canMatch() const { return m_canMatch; }
    bool wholeLine() const { return m_wholeLine; }
    // Whether the bytes of one line (no line break inside) match.
    bool lineMatches(const char* line, std::size_t length) const;
    // The first match at or after `from` in [begin, end), which holds whole lines already
    // upper-cased when the search ignores case; end when there is none.
    const char* findIn(const char* from, const char* end) const;
    // Upper-cases `length` bytes into `out` (ASCII letters only).
    static void Fold(const char* in, std::size_t length, char* out);

    bool isRegex() const { return !m_patterns.empty() || !m_problem.isEmpty(); }
    // Why the regular expression does not compile, with the place; empty when it does.
    QString problem() const { return m_problem; }
    // The start of the first line at or after `from` (a line start) in [from, end), which
    // holds whole lines as they are on disk, that the regular expression matches; end when
    // there is none, or when a match ran too long (then ranTooLong() says so).
    const char* regexLineIn(const char* from, const char* end) const;
    bool ranTooLong() const { return m_tooLong->load(std::memory_order_relaxed); }

private:
    const char* firstLineOf(const RegexPattern& pattern, const char* from, const char* end) const;

    std::vector<std::string> m_needles;  // folded unless case sensitive
    bool m_caseSensitive;
    bool m_wholeLine;
    bool m_canMatch = true;
    // The pattern for UTF-8 text and, when it holds characters beyond ASCII, for Windows-1252.
    std::vector<std::shared_ptr<const RegexPattern>> m_patterns;
    QString m_problem;
    std::shared_ptr<std::atomic<bool>> m_tooLong = std::make_shared<std::atomic<bool>>(false);
};

// What a file contributed to a run.
struct FileOutcome {
    enum class Kind { Searched, Unreadable, Binary } kind = Kind::Searched;
    qint64 matchingLines = 0;
    // Matching Lines: each matching line's number (from 1) and where its bytes start and
    // end in `text`.
    struct Line {
        qint64 number;
        qint64 offset;
        qint64 length;
    };
    std::vector<Line> lines;
    std::string text;
};

// Reads one file in large blocks and finds its matching lines. A line ends at CR LF, a lone
// CR or a lone LF; each line counts once however often the text occurs in it. A file that
// cannot be opened or is not a regular file is Unreadable; with skipBinary, a file with a
// NUL byte in its first block is Binary and not searched. With keepLines the matching lines
// are kept. Stops early, with what it has, when `halted` is set.
FileOutcome SearchFile(const QString& fileName, const SearchText& text, bool keepLines, bool skipBinary = true,
                       const std::atomic<bool>* halted = &SearchHalted);

// The number of lines of the file that match; 0 for a missing or unreadable file. Binary
// files are searched too: this is the plain count.
qint64 CountMatchingLines(const QString& text, const QString& fileName, bool caseSensitive, bool wholeLine);

// A row of the Matching Lines form before it reaches the result store.
struct MatchedLine {
    QString file;  // full path
    qint64 number = 0;
    QByteArray text;  // the line's bytes as the file holds them
};
// Appends the matching lines of the file to `rows` and returns how many were added; an
// empty or unreadable file adds none. Binary files are searched too.
qint64 GrepFile(std::vector<MatchedLine>& rows, const QString& text, const QString& fileName, bool caseSensitive);

// One path-list entry to search: a directory, and whether its sub-directories are searched
// too (an entry marked with a trailing "*").
struct SearchDirectoryEntry {
    QString directory;  // empty: passed over, yet counted in the list's progress
    bool subdirectories = false;
};
// The directory an entry names: a trailing "*" marks "with sub-directories" and is not part
// of the name.
SearchDirectoryEntry ParsePathListEntry(const QString& entry);

// Rows found since the last batch, in list order, with how far the run has come.
struct SearchBatch {
    struct File {
        QString path;
        qint64 matchingLines = 0;
        qint32 firstLine = 0;  // Matching Lines: its rows in `lines`
        qint32 lineCount = 0;
    };
    std::vector<File> files;  // files with at least one matching line
    std::vector<FileOutcome::Line> lines;  // offsets into `text`
    std::string text;
    int listPercent = 0;  // entries of the path list done
    int filePercent = 0;  // files of the current directory done

    bool empty() const { return files.empty(); }
};

// A run's end: what was searched and what was left out.
struct SearchSummary {
    qint64 filesSearched = 0;
    qint64 filesFound = 0;      // files with a match
    qint64 linesFound = 0;      // matching lines in all
    QStringList unreadable;     // files that could not be read
    QStringList binary;         // files skipped for a NUL byte
    bool halted = false;
    QString problem;            // why the run ended early on its own (a pattern that ran too long)
    qint64 skipped() const { return unreadable.size() + binary.size(); }
};

struct SearchRequest {
    QString text;
    bool caseSensitive = false;
    bool regex = false;  // the text is a regular expression
    QString patternList;  // ";"-separated; empty means every file
    ResultForm form = ResultForm::FileDetails;
    std::vector<SearchDirectoryEntry> entries;
    bool skipBinary = true;
    int threads = 0;  // 0: as many as the machine has cores
};

// Receives batches on the searching thread; it must copy or move them elsewhere.
using SearchBatchSink = std::function<void(SearchBatch&&)>;

// Searches one directory (and its sub-directories when asked, never through a symbolic
// link, so a link cannot make a loop): every file matching the pattern list once, in the
// file list's order. Rows go to `sink`; returns the number of files (File Details,
// Filename Only) or lines (Matching Lines) found.
qint64 SearchDirectory(const SearchDirectoryEntry& entry, const SearchRequest& request, const SearchBatchSink& sink,
                       SearchSummary& summary);

// The whole run over the request's entries in order, rows in batches sent at least every
// few tenths of a second while there is anything to send (and progress with them).
// Ends early when SearchHalted is set. The caller clears the flag before it starts the run,
// on its own thread: cleared by the run itself, a Stop given at once could be lost.
SearchSummary SearchPathList(const SearchRequest& request, const SearchBatchSink& sink);

}  // namespace mirel

Q_DECLARE_METATYPE(std::shared_ptr<mirel::SearchBatch>)
