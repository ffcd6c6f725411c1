#include "search/SearchEngine.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/ByteEncoding.h"
#include "app/ProgramPaths.h"
#include "search/DirectoryScan.h"
#include "search/RegexPattern.h"
#include "search/modFiles.h"

namespace mirel {

std::atomic<bool> SearchHalted{false};

namespace {

constexpr std::size_t FirstBlockSize = std::size_t(1) << 20;
// Files are taken in groups of this many, searched in parallel, and reported in order.
constexpr std::size_t FilesPerGroup = 64;
constexpr qint64 BatchIntervalMs = 100;

const std::array<unsigned char, 256> UpperTable = [] {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
    return table;
}();

// How common a byte is in text and source code: the search looks for the needle's least
// common byte with memchr and checks the rest around it, so a needle such as "static" is
// not tested at every "s". In text upper-cased for a search that ignores case, a capital
// is as common as its small letter was.
int Commonness(unsigned char byte, bool folded) {
    static const std::array<int, 256> rank = [] {
        std::array<int, 256> table{};
        const char* common = " \te_tarinsocldu()*;,p>-mf=hg.b/xvykw0123456789{}\"'[]&:|!+#<qjz"
                             "ETAORINSCLDUPMFHGBXVYKWQJZ";
        const int length = static_cast<int>(std::strlen(common));
        for (int at = 0; at < length; ++at)
            table[static_cast<unsigned char>(common[at])] = length - at;
        return table;
    }();
    if (folded && byte >= 'A' && byte <= 'Z')
        byte = static_cast<unsigned char>(byte + 32);
    return rank[byte];
}

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// Line breaks in [begin, end): LF, CR LF and a lone CR each count once. `end` is the end of
// whole lines, so a CR just before it is a line end of its own.
qint64 CountBreaks(const char* begin, const char* end) {
    qint64 breaks = std::count(begin, end, '\n');
    for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(cr, '\r', std::size_t(end - cr))));) {
        if (cr + 1 >= end || cr[1] != '\n')
            ++breaks;
        ++cr;
    }
    return breaks;
}

const char* LineEnd(const char* from, const char* end) {
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', std::size_t(end - from)));
    const char* limit = lf ? lf : end;
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', std::size_t(limit - from)));
    return cr ? cr : limit;
}

const char* PastBreak(const char* lineEnd, const char* end) {
    if (lineEnd >= end)
        return end;
    if (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n')
        return lineEnd + 2;
    return lineEnd + 1;
}

// Start of the line that holds `at`, no earlier than `floor` (itself a line start).
const char* LineStart(const char* floor, const char* at) {
    const char* p = at;
    while (p > floor && !IsBreak(p[-1]))
        --p;
    return p;
}

// Where the whole lines of the bytes read so far end: after the last line break, but a CR
// at the very end waits for the next byte, which may be its LF. At the end of the file
// everything is whole.
std::size_t WholeLinesEnd(const char* data, std::size_t size, bool atEnd) {
    if (atEnd)
        return size;
    std::size_t at = size;
    if (at > 0 && data[at - 1] == '\r')
        --at;
    while (at > 0 && !IsBreak(data[at - 1]))
        --at;
    return at;
}

// The buffers of one searching thread, kept across files.
struct ThreadBuffers {
    std::vector<char> block;
    std::vector<char> folded;
};

ThreadBuffers& Buffers() {
    thread_local ThreadBuffers buffers;
    return buffers;
}

class FileReader {
public:
    explicit FileReader(const QString& fileName) {
        const QByteArray name = QFile::encodeName(fileName);
        // Non-blocking, so a fifo put in place of a listed file cannot hold the search.
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat status {};
        if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileReader() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    // Bytes read, 0 at the end, -1 on failure.
    qint64 read(char* into, std::size_t size) {
        for (;;) {
            const ssize_t got = ::read(m_fd, into, size);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

private:
    int m_fd = -1;
};

// Finds the matching lines in [begin, end), which holds whole lines; `linesBefore` is the
// number of lines before begin and becomes the number after end when lines are kept.
void SearchLines(const SearchText& text, const char* begin, const char* end, bool keepLines, qint64& linesBefore,
                 FileOutcome& outcome) {
    const char* base = begin;
    if (!text.caseSensitive() && !text.isRegex()) {  // a pattern ignores case itself
        std::vector<char>& folded = Buffers().folded;
        if (folded.size() < std::size_t(end - begin))
            folded.resize(std::size_t(end - begin));
        SearchText::Fold(begin, std::size_t(end - begin), folded.data());
        base = folded.data();
    }
    const char* searchEnd = base + (end - begin);
    const char* counted = base;  // lines before this are in linesBefore
    const auto record = [&](const char* lineStart, const char* lineEnd) {
        ++outcome.matchingLines;
        if (!keepLines)
            return;
        linesBefore += CountBreaks(counted, lineStart);
        counted = lineStart;
        const qint64 offset = qint64(outcome.text.size());
        outcome.text.append(begin + (lineStart - base), std::size_t(lineEnd - lineStart));
        outcome.lines.push_back({linesBefore + 1, offset, qint64(lineEnd - lineStart)});
    };

    if (text.isRegex()) {
        for (const char* line = base; line < searchEnd;) {
            line = text.regexLineIn(line, searchEnd);
            if (line >= searchEnd)
                break;
            const char* lineEnd = LineEnd(line, searchEnd);
            record(line, lineEnd);
            line = PastBreak(lineEnd, searchEnd);
        }
    } else if (text.wholeLine()) {
        for (const char* line = base; line < searchEnd;) {
            const char* lineEnd = LineEnd(line, searchEnd);
            if (text.lineMatches(line, std::size_t(lineEnd - line)))
                record(line, lineEnd);
            line = PastBreak(lineEnd, searchEnd);
        }
    } else {
        for (const char* from = base; from < searchEnd;) {
            const char* match = text.findIn(from, searchEnd);
            if (match >= searchEnd)
                break;
            const char* lineStart = LineStart(from, match);
            const char* lineEnd = LineEnd(match, searchEnd);
            record(lineStart, lineEnd);
            from = PastBreak(lineEnd, searchEnd);
        }
    }
    if (keepLines)
        linesBefore += CountBreaks(counted, searchEnd);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The search text.

SearchText::SearchText(const QString& text, bool caseSensitive, bool wholeLine, bool regex)
    : m_caseSensitive(caseSensitive), m_wholeLine(wholeLine) {
    if (regex) {
        auto utf8 = std::make_shared<const RegexPattern>(text, caseSensitive, RegexPattern::Encoding::Utf8);
        m_problem = utf8->error();
        m_canMatch = utf8->isValid();
        if (!m_canMatch)
            return;
        m_patterns.push_back(std::move(utf8));
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        auto singleByte = std::make_shared<const RegexPattern>(text, caseSensitive, RegexPattern::Encoding::SingleByte);
        if (!ascii && singleByte->canMatch())
            m_patterns.push_back(std::move(singleByte));
        return;
    }
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        m_canMatch = false;
    const QByteArray utf8 = text.toUtf8();
    m_needles.emplace_back(utf8.constData(), std::size_t(utf8.size()));
    QByteArray singleByte;
    if (EncodeWindows1252(text, &singleByte) && singleByte != utf8)
        m_needles.emplace_back(singleByte.constData(), std::size_t(singleByte.size()));
    if (!caseSensitive)
        for (std::string& needle : m_needles)
            Fold(needle.data(), needle.size(), needle.data());
}

void SearchText::Fold(const char* in, std::size_t length, char* out) {
    // Arithmetic rather than the table, so the compiler can fold many bytes at once.
    for (std::size_t at = 0; at < length; ++at) {
        const unsigned char byte = static_cast<unsigned char>(in[at]);
        out[at] = static_cast<char>(byte - (static_cast<unsigned char>(byte - 'a') < 26 ? 32 : 0));
    }
}

bool SearchText::lineMatches(const char* line, std::size_t length) const {
    if (!m_canMatch)
        return false;
    const auto same = [&](const std::string& needle, std::size_t at) {
        for (std::size_t i = 0; i < needle.size(); ++i) {
            const unsigned char byte = static_cast<unsigned char>(line[at + i]);
            if ((m_caseSensitive ? byte : UpperTable[byte]) != static_cast<unsigned char>(needle[i]))
                return false;
        }
        return true;
    };
    for (const std::string& needle : m_needles) {
        if (m_wholeLine) {
            if (needle.size() == length && same(needle, 0))
                return true;
            continue;
        }
        for (std::size_t at = 0; at + needle.size() <= length; ++at)
            if (same(needle, at))
                return true;
    }
    return false;
}

const char* SearchText::findIn(const char* from, const char* end) const {
    if (!m_canMatch)
        return end;
    const char* best = end;
    for (const std::string& needle : m_needles) {
        if (needle.empty())
            return from;
        const std::size_t length = needle.size();
        std::size_t pivot = 0;
        for (std::size_t at = 1; at < length; ++at)
            if (Commonness(static_cast<unsigned char>(needle[at]), !m_caseSensitive) <
                Commonness(static_cast<unsigned char>(needle[pivot]), !m_caseSensitive))
                pivot = at;
        // Candidates for the pivot byte lie `pivot` bytes into a match.
        const char* scan = from + pivot;
        const char* lastStart = best - std::ptrdiff_t(length);  // a later match is no better
        while (scan + (length - pivot) <= best) {
            const char* hit = static_cast<const char*>(std::memchr(scan, needle[pivot], std::size_t(best - scan)));
            if (!hit)
                break;
            const char* start = hit - pivot;
            if (start > lastStart)
                break;
            if (std::memcmp(start, needle.data(), length) == 0) {
                best = start;
                break;
            }
            scan = hit + 1;
        }
    }
    return best;
}

const char* SearchText::regexLineIn(const char* from, const char* end) const {
    const char* best = end;
    for (const auto& pattern : m_patterns)
        best = std::min(best, firstLineOf(*pattern, from, best));
    return best;
}

// The first line in [from, end) the pattern matches on its own. The pattern runs over the
// whole span, which is fast; a match found there that reaches past its line (into a line
// break) is checked again against that line alone.
const char* SearchText::firstLineOf(const RegexPattern& pattern, const char* from, const char* end) const {
    while (from < end) {
        RegexSpan match;
        RegexPattern::Outcome outcome = pattern.find(from, end - from, 0, &match);
        if (outcome == RegexPattern::Outcome::NotFound)
            return end;
        if (outcome == RegexPattern::Outcome::Found) {
            const char* at = from + match.start;
            if (at >= end && (at == from || IsBreak(at[-1])))
                return end;  // an empty match after the last line break is on no line
            if (at < end && at > from && *at == '\n' && at[-1] == '\r')
                --at;  // the LF of a CR LF ends the line before
            const char* lineStart = LineStart(from, at);
            const char* lineEnd = LineEnd(lineStart, end);
            if (from + match.end <= lineEnd)
                return lineStart;
            outcome = pattern.find(lineStart, lineEnd - lineStart, 0, &match);
            if (outcome == RegexPattern::Outcome::Found)
                return lineStart;
            from = PastBreak(lineEnd, end);
        }
        if (outcome == RegexPattern::Outcome::Failed) {
            m_tooLong->store(true, std::memory_order_relaxed);
            return end;
        }
    }
    return end;
}

// ---------------------------------------------------------------------------------------
// One file.

FileOutcome SearchFile(const QString& fileName, const SearchText& text, bool keepLines, bool skipBinary,
                       const std::atomic<bool>* halted) {
    FileOutcome outcome;
    FileReader file(fileName);
    if (!file.isOpen()) {
        outcome.kind = FileOutcome::Kind::Unreadable;
        return outcome;
    }
    std::vector<char>& block = Buffers().block;
    if (block.size() < FirstBlockSize)
        block.resize(FirstBlockSize);
    std::size_t kept = 0;  // the start of a line not yet whole, carried to the front
    qint64 lines = 0;
    bool first = true;
    for (;;) {
        if (kept > block.size() / 2)
            block.resize(block.size() * 2);  // a line longer than the block: it grows
        const qint64 got = file.read(block.data() + kept, block.size() - kept);
        if (got < 0) {
            outcome.kind = FileOutcome::Kind::Unreadable;
            return outcome;
        }
        if (first && skipBinary && std::memchr(block.data(), 0, std::size_t(got))) {
            outcome.kind = FileOutcome::Kind::Binary;
            return outcome;
        }
        first = false;
        const bool atEnd = got == 0;
        const std::size_t have = kept + std::size_t(got);
        const std::size_t whole = WholeLinesEnd(block.data(), have, atEnd);
        if (text.canMatch())
            SearchLines(text, block.data(), block.data() + whole, keepLines, lines, outcome);
        kept = have - whole;
        if (atEnd || (halted && halted->load(std::memory_order_relaxed)))
            break;
        if (kept > 0 && whole > 0)
            std::memmove(block.data(), block.data() + whole, kept);
    }
    return outcome;
}

qint64 CountMatchingLines(const QString& text, const QString& fileName, bool caseSensitive, bool wholeLine) {
    if (fileName.trimmed().isEmpty())
        return 0;
    const FileOutcome outcome = SearchFile(fileName, SearchText(text, caseSensitive, wholeLine), false, false, nullptr);
    return outcome.matchingLines;
}

qint64 GrepFile(std::vector<MatchedLine>& rows, const QString& text, const QString& fileName, bool caseSensitive) {
    if (SafeFileLength(fileName) < 1)
        return 0;
    const FileOutcome outcome = SearchFile(fileName, SearchText(text, caseSensitive), true, false, nullptr);
    for (const FileOutcome::Line& line : outcome.lines)
        rows.push_back({fileName, line.number, QByteArray(outcome.text.data() + line.offset, line.length)});
    return qint64(outcome.lines.size());
}

SearchDirectoryEntry ParsePathListEntry(const QString& entry) {
    if (entry.endsWith(QLatin1Char('*')))
        return {entry.chopped(1), true};
    return {entry, false};
}

// ---------------------------------------------------------------------------------------
// A run: files are listed in order, searched a group at a time by a few threads, and
// reported in the listing's order.

namespace {

// Helper threads that take the files of a group one at a time, with the run's own thread.
class FilePool {
public:
    explicit FilePool(int threads) {
        for (int i = 1; i < threads; ++i)
            m_helpers.emplace_back([this] { HelperLoop(); });
    }
    ~FilePool() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        for (std::thread& helper : m_helpers)
            helper.join();
    }

    // Calls work(i) for every i below count, spread over the threads; returns when all are done.
    void run(std::size_t count, const std::function<void(std::size_t)>& work) {
        {
            std::lock_guard lock(m_mutex);
            m_work = &work;
            m_count = count;
            m_next = 0;
            m_busy = m_helpers.size();
            ++m_round;
        }
        m_wake.notify_all();
        TakeWork(work, count);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_busy == 0; });
        m_work = nullptr;
    }

private:
    void TakeWork(const std::function<void(std::size_t)>& work, std::size_t count) {
        for (std::size_t at; (at = m_next.fetch_add(1)) < count;)
            work(at);
    }

    void HelperLoop() {
        quint64 seen = 0;
        for (;;) {
            const std::function<void(std::size_t)>* work = nullptr;
            std::size_t count = 0;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_quit || m_round != seen; });
                if (m_quit)
                    return;
                seen = m_round;
                work = m_work;
                count = m_count;
            }
            TakeWork(*work, count);
            {
                std::lock_guard lock(m_mutex);
                --m_busy;
            }
            m_done.notify_one();
        }
    }

    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(std::size_t)>* m_work = nullptr;
    std::size_t m_count = 0;
    std::atomic<std::size_t> m_next{0};
    std::size_t m_busy = 0;
    quint64 m_round = 0;
    bool m_quit = false;
};

int ThreadCount(int asked) {
    if (asked > 0)
        return asked;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

class SearchRun {
public:
    SearchRun(const SearchRequest& request, const SearchBatchSink& sink, SearchSummary& summary)
        : m_request(request),
          m_text(request.text, request.caseSensitive, false, request.regex),
          m_sink(sink),
          m_summary(summary),
          m_pool(ThreadCount(request.threads)) {
        m_sinceBatch.start();
    }

    qint64 Directory(const SearchDirectoryEntry& entry) {
        const qint64 before = Found();
        QStringList folders{entry.directory};
        while (!folders.isEmpty() && !Halted()) {
            QString folder = folders.takeFirst();
            folder = WithTrailingSeparator(folder);
            const QList<ListedFile> files = MatchingFiles(folder, m_request.patternList);
            for (qsizetype at = 0; at < files.size() && !Halted(); ++at) {
                const int percent = static_cast<int>((at + 1) * 100 / files.size());
                if (files[at].usable)
                    m_group.push_back({folder + files[at].name, percent});
                else
                    m_summary.unreadable << folder + files[at].name;
                if (m_group.size() >= FilesPerGroup)
                    SearchGroup();
            }
            if (entry.subdirectories)
                folders = SubFolders(folder) + folders;  // depth first, in the file list's order
        }
        SearchGroup();
        return Found() - before;
    }

    void SetListPercent(int percent) { m_batch.listPercent = percent; }

    // Sends the batch when the interval has passed; the first rows go out at once, so they
    // show as soon as there are any.
    void Finish(bool force) {
        if (force || m_sinceBatch.elapsed() >= BatchIntervalMs || (!m_sentRows && !m_batch.empty())) {
            m_sentRows = m_sentRows || !m_batch.empty();
            const int listPercent = m_batch.listPercent;
            const int filePercent = m_batch.filePercent;
            m_sink(std::move(m_batch));
            m_batch = SearchBatch();
            m_batch.listPercent = listPercent;
            m_batch.filePercent = filePercent;
            m_sinceBatch.restart();
        }
    }

    // Stopped from the window, or a pattern ran too long: the rest would fare no better.
    bool Halted() const { return SearchHalted.load(std::memory_order_relaxed) || m_text.ranTooLong(); }
    // Says in the summary how the run ended.
    void Conclude() {
        m_summary.halted = Halted();
        if (m_text.ranTooLong())
            m_summary.problem = RegexPattern::failureText();
    }

private:
    struct Pending {
        QString path;
        int filePercent;
    };

    qint64 Found() const {
        return m_request.form == ResultForm::MatchingLines ? m_summary.linesFound : m_summary.filesFound;
    }

    static QStringList SubFolders(const QString& folder) {
        QStringList names;
        for (DirectoryScan scan(folder); scan.next();)
            if (scan.nameIsExact() && scan.isFolder() && !scan.isLink())
                names << scan.name();
        std::sort(names.begin(), names.end(), ListsBefore);
        for (QString& name : names)
            name.prepend(folder);
        return names;
    }

    void SearchGroup() {
        if (m_group.empty())
            return;
        const bool keepLines = m_request.form == ResultForm::MatchingLines;
        std::vector<FileOutcome> outcomes(m_group.size());
        m_pool.run(m_group.size(), [&](std::size_t at) {
            if (!Halted())
                outcomes[at] = SearchFile(m_group[at].path, m_text, keepLines, m_request.skipBinary);
        });
        for (std::size_t at = 0; at < m_group.size(); ++at)
            Report(m_group[at], outcomes[at]);
        m_group.clear();
        Finish(false);
    }

    void Report(const Pending& file, FileOutcome& outcome) {
        m_batch.filePercent = file.filePercent;
        switch (outcome.kind) {
        case FileOutcome::Kind::Unreadable:
            m_summary.unreadable << file.path;
            return;
        case FileOutcome::Kind::Binary:
            m_summary.binary << file.path;
            return;
        case FileOutcome::Kind::Searched:
            break;
        }
        ++m_summary.filesSearched;
        if (outcome.matchingLines == 0)
            return;
        ++m_summary.filesFound;
        m_summary.linesFound += outcome.matchingLines;
        SearchBatch::File found{file.path, outcome.matchingLines, 0, 0};
        if (!outcome.lines.empty()) {
            found.firstLine = static_cast<qint32>(m_batch.lines.size());
            found.lineCount = static_cast<qint32>(outcome.lines.size());
            const qint64 shift = qint64(m_batch.text.size());
            m_batch.text += outcome.text;
            for (FileOutcome::Line line : outcome.lines) {
                line.offset += shift;
                m_batch.lines.push_back(line);
            }
        }
        m_batch.files.push_back(std::move(found));
    }

    const SearchRequest& m_request;
    SearchText m_text;
    const SearchBatchSink& m_sink;
    SearchSummary& m_summary;
    FilePool m_pool;
    std::vector<Pending> m_group;
    SearchBatch m_batch;
    QElapsedTimer m_sinceBatch;
    bool m_sentRows = false;
};

}  // namespace

qint64 SearchDirectory(const SearchDirectoryEntry& entry, const SearchRequest& request, const SearchBatchSink& sink,
                       SearchSummary& summary) {
    SearchRun run(request, sink, summary);
    const qint64 found = run.Directory(entry);
    run.Finish(true);
    run.Conclude();
    return found;
}

SearchSummary SearchPathList(const SearchRequest& request, const SearchBatchSink& sink) {
    SearchSummary summary;
    SearchRun run(request, sink, summary);
    const std::size_t count = request.entries.size();
    for (std::size_t at = 0; at < count && !run.Halted(); ++at) {
        run.SetListPercent(static_cast<int>((at + 1) * 100 / count));
        if (!request.entries[at].directory.isEmpty())
            run.Directory(request.entries[at]);
    }
    run.SetListPercent(0);
    run.Finish(true);
    run.Conclude();
    return summary;
}

}  // namespace mirel
