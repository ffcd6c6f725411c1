/*
 * Keeps each session's recovery files in one folder. A session takes its lock file before its
 * first copy. Each copy writes the INI record first and then the text bytes through QSaveFile, and
 * removal deletes the bytes before the record. At the next start LeftoverCopies collects every
 * other session name found in .ini or .lock files, claims each session's lock, reads its record,
 * and clears sessions whose copy is gone. A process-wide set of held session names, guarded by a
 * mutex, lets a claim tell a lock still held by this process from one left by an earlier process
 * that had the same id.
 */
#include "document/RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <atomic>

#include "app/IniFile.h"
#include "app/modLog.h"
#include "document/DocumentFile.h"

namespace mirel {

namespace {

const QString RecordSection = QStringLiteral("recovery");
// Writes go in blocks so that keepWriting is asked before each one: a 10 MiB copy is written as 4,
// 4 and 2 MiB, with three checks.
constexpr qint64 WriteBlock = qint64(4) << 20;
// Unsaved text may be private: the copies are for the user alone.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Every file of a session is the session name plus a suffix, such as "S.ini" for session S.
QString SessionFile(const QString& directory, const QString& session, const QString& suffix) {
    return QDir(directory).filePath(session + suffix);
}

// The suffix follows the original file's name, so ReadRecord can find a session's copy again from
// the file name stored in its record.
QString CopyFile(const QString& directory, const QString& session, const QString& originalFile) {
    return SessionFile(directory, session, IsRtfFileName(originalFile) ? QStringLiteral(".rtf") : QStringLiteral(".txt"));
}

// The sessions this process runs: a lock carrying this process's id that none of them
// holds was left by an earlier process that happened to have the same id.
QMutex g_heldMutex;
QSet<QString> g_heldSessions;

// The mutex is needed because begin and the session's destructor change the set, while Claim reads
// it.
bool HeldHere(const QString& session) {
    const QMutexLocker locker(&g_heldMutex);
    return g_heldSessions.contains(session);
}

// Permissions are set only on a folder made here, and a failure to set them is not reported.
// ExeOwner lets the owner enter the folder.
bool MakeDirectory(const QString& directory) {
    if (QFileInfo(directory).isDir())
        return true;
    if (!QDir().mkpath(directory))
        return false;
    QFile::setPermissions(directory, OwnerOnly | QFileDevice::ExeOwner);
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a cancelled or
// failed write leaves the previous copy whole.
bool WriteBytes(const QString& fileName, const QByteArray& bytes, QString* error, const KeepWriting& keepWriting) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = FileErrorText(file);
        return false;
    }
    // The permissions are set before any bytes reach the file.
    file.setPermissions(OwnerOnly);
    for (qint64 done = 0; done < bytes.size(); done += WriteBlock) {
        if (keepWriting && !keepWriting()) {
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("stopped");
            return false;
        }
        const qint64 size = std::min(WriteBlock, bytes.size() - done);
        // A short write ends the loop, and commit is left to report the failure.
        if (file.write(bytes.constData() + done, size) != size)
            break;
    }
    if (file.commit())
        return true;
    if (error)
        *error = FileErrorText(file);
    return false;
}

// Returns nullopt when the record cannot be loaded or its copy is missing; the caller then removes
// the session's files. A "written" value that cannot be parsed still yields a text, with an
// invalid time.
std::optional<RecoveredText> ReadRecord(const QString& directory, const QString& session) {
    IniFile record(SessionFile(directory, session, QStringLiteral(".ini")));
    if (!record.load())
        return std::nullopt;
    RecoveredText text;
    text.session = session;
    // Percent-encoded: a file name keeps its blanks, line breaks and every other character.
    text.originalFile = QString::fromUtf8(QByteArray::fromPercentEncoding(record.value(RecordSection, "file").toLatin1()));
    text.written = QDateTime::fromString(record.value(RecordSection, "written"), Qt::ISODateWithMs);
    text.copyFile = CopyFile(directory, session, text.originalFile);
    // This is the record without bytes that the write and removal order can leave behind; it is
    // passed over.
    if (!QFileInfo(text.copyFile).isFile())
        return std::nullopt;
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------

RecoverySession::RecoverySession(QString directory) : m_directory(std::move(directory)) {
    // The counter gives two sessions made in the same millisecond by one process different names,
    // such as "4711-<ms>-1" and "4711-<ms>-2".
    static std::atomic<int> started{0};
    m_name = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
             QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('-') + QString::number(++started);
}

// Once the lock is held, later calls return true at once. After a failure the next call tries
// again from the start.
bool RecoverySession::begin() {
    if (m_lock)
        return true;
    if (!MakeDirectory(m_directory))
        return false;
    auto lock = std::make_unique<QLockFile>(SessionFile(m_directory, m_name, QStringLiteral(".lock")));
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    const QMutexLocker locker(&g_heldMutex);
    // The name joins the set only once the lock is held, so HeldHere is true only for sessions
    // that have a lock.
    g_heldSessions.insert(m_name);
    return true;
}

// A session that never began holds no lock and was never added to the set, so there is nothing to
// undo.
RecoverySession::~RecoverySession() {
    if (!m_lock)
        return;
    m_lock.reset();
    const QMutexLocker locker(&g_heldMutex);
    g_heldSessions.remove(m_name);
}

bool RecoverySession::isActive() const { return m_lock != nullptr; }

// ---------------------------------------------------------------------------------------

bool WriteRecoveryCopy(const QString& directory, const QString& session, const QString& originalFile,
                       const QByteArray& bytes, const QDateTime& written, QString* error,
                       const KeepWriting& keepWriting) {
    // The folder is made again here because it may have been removed since begin.
    if (!MakeDirectory(directory)) {
        if (error)
            *error = QStringLiteral("The folder ") + directory + QStringLiteral(" cannot be made");
        return false;
    }
    // The record goes first: bytes without a record could never be offered, while a
    // record without its bytes is only passed over.
    IniFile record(SessionFile(directory, session, QStringLiteral(".ini")));
    record.setValue(RecordSection, "file", QString::fromLatin1(originalFile.toUtf8().toPercentEncoding()));
    record.setValue(RecordSection, "written", written.toUTC().toString(Qt::ISODateWithMs));
    if (!record.save(error))
        return false;
    const QString copy = CopyFile(directory, session, originalFile);
    // When the bytes fail, the new record stays beside the previous bytes or none.
    if (!WriteBytes(copy, bytes, error, keepWriting))
        return false;
    // A text that changed between a plain name and an RTF one leaves no second copy.
    for (const char* suffix : {".txt", ".rtf"})
        if (const QString other = SessionFile(directory, session, QString::fromLatin1(suffix)); other != copy)
            QFile::remove(other);
    return true;
}

// Files that are already missing are skipped quietly, so calling this twice does no harm.
void RemoveRecoveryCopy(const QString& directory, const QString& session) {
    // The bytes go first, for the same reason the record is written first.
    for (const char* suffix : {".txt", ".rtf", ".ini"})
        QFile::remove(SessionFile(directory, session, QString::fromLatin1(suffix)));
}

std::optional<QByteArray> ReadRecoveryCopy(const RecoveredText& text) {
    QFile file(text.copyFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        // A copy too large for memory throws bad_alloc here; it is reported as nullopt, the same
        // as a read error.
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------

LeftoverCopies::LeftoverCopies(const QString& directory, const QString& ownSession) {
    const QDir folder(directory);
    QSet<QString> sessions;
    // Lock files are listed too, so a crashed session that took its lock but never wrote a record
    // is claimed, and its lock file goes when the claim ends.
    for (const QFileInfo& entry : folder.entryInfoList({"*.ini", "*.lock"}, QDir::Files | QDir::Hidden))
        sessions.insert(entry.completeBaseName());
    // This program's own session is skipped, though its lock file is there once begin has run.
    sessions.remove(ownSession);
    for (const QString& session : sessions) {
        // A session whose lock cannot be claimed belongs to a running program and is left alone.
        if (!Claim(directory, session))
            continue;
        if (const auto text = ReadRecord(directory, session))
            m_texts << *text;
        else
            RemoveRecoveryCopy(directory, session);  // nothing left to offer
    }
    // The texts are sorted by the time each copy was written, oldest first, so the oldest edits
    // are offered first.
    std::sort(m_texts.begin(), m_texts.end(),
              [](const RecoveredText& a, const RecoveredText& b) { return a.written < b.written; });
}

LeftoverCopies::~LeftoverCopies() = default;

bool LeftoverCopies::Claim(const QString& directory, const QString& session) {
    auto lock = std::make_unique<QLockFile>(SessionFile(directory, session, QStringLiteral(".lock")));
    // With no age limit, tryLock takes a lock only when its holder no longer runs.
    lock->setStaleLockTime(0);  // a running program's lock never grows stale, however old
    if (!lock->tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString program;
        // The lock is refused but names this process's own id, and no session here holds it: an
        // earlier process with the same id left it, so it is removed and taken.
        if (lock->error() != QLockFile::LockFailedError || !lock->getLockInfo(&pid, &host, &program) ||
            pid != QCoreApplication::applicationPid() || HeldHere(session))
            return false;
        if (!lock->removeStaleLockFile() || !lock->tryLock(0))
            return false;
    }
    // Each claimed lock is kept until this object ends, when it is unlocked and its file goes.
    m_claims.push_back(std::move(lock));
    return true;
}

}  // namespace mirel
