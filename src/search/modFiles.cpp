#include "search/modFiles.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "app/BackgroundJob.h"
#include "app/ByteEncoding.h"
#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "search/DirectoryScan.h"
#include "search/Wildcard.h"

namespace mirel {

namespace {

std::optional<struct stat> StatPath(const QString& path) {
    struct stat status {};
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// The parts of a ";" list, empty ones left out.
std::vector<WildcardPattern> CompileParts(const QString& patternList) {
    std::vector<WildcardPattern> patterns;
    for (QStringView part : QStringView(patternList).split(u';', Qt::SkipEmptyParts))
        patterns.emplace_back(part);
    return patterns;
}

bool AnyMatches(const std::vector<WildcardPattern>& patterns, const QString& name) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const WildcardPattern& pattern) { return pattern.matches(name); });
}

struct FoundFile {
    QString name;
    QString sortKey;
    QByteArray unusableBytes;  // the name as the directory holds it, kept only when `name` does not give it back
    bool usable() const { return unusableBytes.isEmpty(); }
};

// The normal files of the directory that at least one pattern takes, in listing order:
// by name without regard to case, and case-sensitively between names that differ only in
// case. The file system's own order is a hash order on most Linux file systems, which
// would reshuffle every listing from one copy of a folder to the next.
std::vector<FoundFile> SortedMatchingFiles(const QString& directory, const std::vector<WildcardPattern>& patterns) {
    std::vector<FoundFile> files;
    if (patterns.empty())
        return files;
    for (DirectoryScan scan(directory); scan.next();) {
        if (AnyMatches(patterns, scan.name()) && scan.isNormalFile())
            files.push_back({scan.name(), scan.name().toCaseFolded(),
                             scan.nameIsExact() ? QByteArray() : scan.rawName().toByteArray()});
    }
    std::sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) {
        if (const int order = a.sortKey.compare(b.sortKey); order != 0)
            return order < 0;
        if (a.name != b.name)
            return a.name < b.name;
        return a.unusableBytes < b.unusableBytes;  // names that read alike keep one order
    });
    return files;
}

// The slot after which AddToArray would store the next text: the last non-empty one, 0
// when there is none.
qsizetype LastUsedSlot(const QStringList& array) {
    qsizetype slot = array.size() - 1;
    while (slot > 0 && array[slot].isEmpty())
        --slot;
    return std::max<qsizetype>(slot, 0);
}

// Characters that reverse or embed the text around them, and the invisible marks that set
// its direction.
bool IsBidirectionalControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsHiddenInName(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsBidirectionalControl(c); }

QString UpperHex(uint value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

void LogFailure(const QString& operation, const QFileDevice& file) {
    WriteLog(operation + QStringLiteral(" Err#") + FileErrorText(file) + QLatin1Char(' ') + file.fileName());
}

}  // namespace

QString FileNameOf(const QString& path) {
    const qsizetype at = path.lastIndexOf(PathSeparator);
    return at < 0 ? QString() : path.mid(at + 1);
}

QString FileExtensionOf(const QString& name) {
    const qsizetype at = name.lastIndexOf(QLatin1Char('.'));
    return at < 0 ? QString() : name.mid(at + 1);
}

QString DirectoryOf(const QString& path) {
    const qsizetype at = path.lastIndexOf(PathSeparator);
    return at < 0 ? QString() : path.left(at + 1);
}

QString JoinPath(QString& directory, const QString& name) {
    directory = WithTrailingSeparator(directory);
    return directory + name;
}

qint64 SafeFileLength(const QString& fileName) {
    const std::optional<struct stat> status = StatPath(fileName);
    if (!status || !S_ISREG(status->st_mode))
        return -1;
    return status->st_size;
}

QString FileDetailsLine(const QString& path, const QString& separator, FileDetailFlags flags) {
    QString line;
    if (flags.fullPath)
        line += path + separator;
    if (flags.name)
        line += FileNameOf(path) + separator;
    if (flags.directory)
        line += DirectoryOf(path) + separator;
    if (flags.extension)
        line += FileExtensionOf(FileNameOf(path)) + separator;
    if (flags.size)
        line += QString::number(SafeFileLength(path)) + separator;
    if (flags.date) {
        if (const std::optional<struct stat> status = StatPath(path))
            line += QDateTime::fromSecsSinceEpoch(status->st_mtim.tv_sec)
                        .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    return line;
}

bool WildcardMatch(const QString& pattern, const QString& name) { return WildcardPattern(pattern).matches(name); }

qint64 CountMatchingFiles(QString& directory, const QString& patternList, qint64& totalSize, JobContext* job) {
    directory = WithTrailingSeparator(directory);
    totalSize = 0;
    // Only a ";" after the first character splits the list: one that starts with ";" is
    // taken whole, as a single pattern.
    std::vector<WildcardPattern> patterns;
    if (patternList.indexOf(QLatin1Char(';')) >= 1)
        patterns = CompileParts(patternList);
    else
        patterns.emplace_back(patternList);

    // One pass over the directory; a name that two patterns take counts twice, as if the
    // directory had been read once per pattern.
    qint64 count = 0;
    qint64 seen = 0;
    for (DirectoryScan scan(directory); scan.next();) {
        // Every entry may cost the system a look at the file: a stop is heard between them.
        if (job && ++seen % 256 == 0 && job->stopRequested())
            return count;
        const auto matches = std::count_if(patterns.begin(), patterns.end(),
                                           [&](const WildcardPattern& pattern) { return pattern.matches(scan.name()); });
        if (matches == 0)
            continue;
        const qint64 size = scan.size();
        if (size < 0)
            continue;  // not a normal file, or gone since the directory was read
        count += matches;
        totalSize += size * matches;
    }
    WriteLog(QStringLiteral("Found ") + QString::number(count) + QStringLiteral(" files in ") + directory, 2);
    return count;
}

qint64 ListMatchingFiles(QString& directory, const QString& patternList, QStringList& array) {
    const std::vector<WildcardPattern> patterns = CompileParts(patternList);
    directory = WithTrailingSeparator(directory);
    const std::vector<FoundFile> files = SortedMatchingFiles(directory, patterns);

    // Pattern by pattern, as if the directory had been read once per pattern.
    QStringList names;
    for (const WildcardPattern& pattern : patterns)
        for (const FoundFile& file : files)
            if (file.usable() && pattern.matches(file.name))
                names << file.name;

    // Stored after the last used slot, as AddToArray would, with room made first so that
    // no name is lost and the last slot stays empty.
    qsizetype slot = LastUsedSlot(array);
    if (array.size() < slot + names.size() + 2)
        array.resize(slot + names.size() + 2);
    for (const QString& name : names)
        array[++slot] = name;
    return names.size();
}

void ListFilesToArray(const QString& directory, const QString& pattern, QStringList& array) {
    // Full paths, so the process's current directory is never touched.
    QString folder = directory;
    folder = WithTrailingSeparator(folder);
    array.clear();
    for (const FoundFile& file : SortedMatchingFiles(folder, {WildcardPattern(pattern)}))
        if (file.usable())
            array << folder + file.name;
    array << QString();
}

QString ListDirectoryContents(QString& directory) {
    directory = WithTrailingSeparator(directory);
    QString text = CrLf + CrLf + QStringLiteral("Listing of all files from ") + directory + CrLf;
    FileDetailFlags flags;
    flags.name = flags.size = flags.date = true;
    const QString separator = QStringLiteral(", ");
    for (const FoundFile& file : SortedMatchingFiles(directory, {WildcardPattern(u"*")}))
        text += FileDetailsLine(directory + file.name, separator, flags) + CrLf;
    return text;
}

QStringList MatchingFileNames(const QString& directory, const QString& patternList) {
    std::vector<WildcardPattern> patterns = CompileParts(patternList);
    if (patterns.empty())
        patterns.emplace_back(u"*");  // an empty pattern shows every file
    QStringList names;
    const std::vector<FoundFile> files = SortedMatchingFiles(directory, patterns);
    names.reserve(qsizetype(files.size()));
    for (const FoundFile& file : files)
        if (file.usable())
            names << file.name;
    return names;
}

QList<ListedFile> MatchingFiles(const QString& directory, const QString& patternList) {
    std::vector<WildcardPattern> patterns = CompileParts(patternList);
    if (patterns.empty())
        patterns.emplace_back(u"*");
    QList<ListedFile> listed;
    const std::vector<FoundFile> files = SortedMatchingFiles(directory, patterns);
    listed.reserve(qsizetype(files.size()));
    for (const FoundFile& file : files) {
        if (file.usable())
            listed.append({file.name, VisibleFileName(file.name), true});
        else
            listed.append({file.name, ShownFileName(file.unusableBytes), false});
    }
    return listed;
}

bool ListsBefore(const QString& first, const QString& second) {
    const int order = first.toCaseFolded().compare(second.toCaseFolded());
    return order != 0 ? order < 0 : first < second;
}

QString VisibleFileName(const QString& name) {
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return IsHiddenInName(c.unicode()); }))
        return name;
    QString shown;
    shown.reserve(name.size() + 16);
    for (const QChar c : name) {
        if (IsHiddenInName(c.unicode()))
            shown += QStringLiteral("<U+") + UpperHex(c.unicode(), 4) + QLatin1Char('>');
        else
            shown += c;
    }
    return shown;
}

QString ShownFileName(QByteArrayView bytes) {
    if (IsValidUtf8(bytes))
        return VisibleFileName(QString::fromUtf8(bytes));
    // Valid sequences as their characters, every other byte as its code.
    QString shown;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = Utf8SequenceLength(static_cast<std::uint8_t>(bytes[at]));
        if (at + length <= bytes.size() && IsValidUtf8(bytes.sliced(at, length))) {
            shown += VisibleFileName(QString::fromUtf8(bytes.sliced(at, length)));
            at += length;
        } else {
            shown += QStringLiteral("<x") + UpperHex(static_cast<std::uint8_t>(bytes[at]), 2) + QLatin1Char('>');
            ++at;
        }
    }
    return shown + UnusableNameMarker;
}

void ExtractPrintableStrings(const QString& inputFile, const QString& outputFile, JobContext* job) {
    QFile input(inputFile);
    if (!input.open(QIODevice::ReadOnly)) {
        LogFailure(QStringLiteral("ExtractPrintableStrings: cannot read"), input);
        return;
    }
    QSaveFile output(outputFile);
    if (!output.open(QIODevice::WriteOnly)) {
        LogFailure(QStringLiteral("ExtractPrintableStrings: cannot write"), output);
        return;
    }

    enum ByteKind : unsigned char { EndsRun, Printable, Skipped };
    static const std::array<ByteKind, 256> kinds = [] {
        std::array<ByteKind, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            table[byte] = byte >= 31 && byte <= 127 ? Printable : byte == '\n' ? Skipped : EndsRun;
        return table;
    }();

    // The length when the file was opened bounds the scan, so a file that grows meanwhile
    // cannot keep it going.
    const qint64 fileLength = input.size();
    constexpr qint64 BlockSize = qint64(1) << 20;
    QByteArray block(BlockSize, Qt::Uninitialized);
    QByteArray text;
    qint64 runLength = 0;
    qint64 left = fileLength;
    bool stopped = false;
    // Printable bytes go out as they come, so a run may be as long as the file; a run that
    // a byte other than NUL ends closes its output line.
    while (left > 0 && !stopped) {
        const qint64 got = input.read(block.data(), std::min(left, BlockSize));
        if (got <= 0)
            break;
        left -= got;
        text.clear();
        text.reserve(2 * got);
        const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
        for (qint64 at = 0; at < got && !stopped;) {
            const unsigned char byte = bytes[at];
            if (kinds[byte] == Printable) {
                const qint64 start = at;
                while (at < got && kinds[bytes[at]] == Printable)
                    ++at;
                text.append(block.constData() + start, at - start);
                runLength += at - start;
                continue;
            }
            ++at;
            if (kinds[byte] == Skipped)
                continue;
            if (byte == 0 && runLength == fileLength) {
                stopped = true;  // the whole file was one run
            } else {
                if (runLength > 0 && byte != 0)
                    text += "\r\n";
                runLength = 0;
            }
        }
        if (output.write(text) != text.size())
            break;
        if (job) {
            job->progress(fileLength - left, fileLength);
            if (job->stopRequested()) {
                output.cancelWriting();
                return;
            }
        }
    }
    // A run still open at the end has been written already and keeps its line open, as
    // the NUL bytes past the end of the file would leave it.
    if (!output.commit())
        LogFailure(QStringLiteral("ExtractPrintableStrings: cannot write"), output);
}

}  // namespace mirel
