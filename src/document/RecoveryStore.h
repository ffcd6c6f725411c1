#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

namespace mirel {

// Copies of unsaved edits kept on disk while the program runs, so that a crash loses no
// more than the last few seconds of typing. Each running program is a session: it holds a
// lock file in the recovery folder for as long as it runs, and names its copy after
// itself, so two programs running at once never take each other's copies for leftovers.
//
// In the folder, for a session S: "S.lock" (held while S runs), "S.ini" (the side record:
// which file the text belongs to and when it was copied) and the copy itself, "S.txt", or
// "S.rtf" for a text of an RTF name, holding the bytes a save would write.

// A copy left in the recovery folder.
struct RecoveredText {
    QString session;
    QString originalFile;  // "" when the text had no file
    QDateTime written;     // when the copy was taken
    QString copyFile;      // full path of the copy's bytes
};

// The running program's session: a new name, and once it keeps a copy, its lock in the
// folder. The lock goes when the session ends, so a session whose lock is gone or was left
// by a process that no longer runs has ended without cleaning up: a crash.
class RecoverySession {
public:
    explicit RecoverySession(QString directory);
    ~RecoverySession();
    RecoverySession(const RecoverySession&) = delete;
    RecoverySession& operator=(const RecoverySession&) = delete;

    // Makes the folder when missing and takes the session's lock, before the first copy:
    // a program that never keeps one leaves no trace. False when either failed.
    bool begin();
    bool isActive() const;
    const QString& name() const { return m_name; }
    const QString& directory() const { return m_directory; }

private:
    QString m_directory;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
};

// Asked between blocks of a long write: false stops it, and the copy stays as it was.
using KeepWriting = std::function<bool()>;

// Writes the session's copy of the text (the side record first, then the bytes), each
// atomically, so a crash at any moment leaves the previous copy or the new one whole.
// False with the reason in `error` when the folder refused either.
bool WriteRecoveryCopy(const QString& directory, const QString& session, const QString& originalFile,
                       const QByteArray& bytes, const QDateTime& written, QString* error = nullptr,
                       const KeepWriting& keepWriting = {});

// Removes the session's copy and its record (nothing happens when there is none).
void RemoveRecoveryCopy(const QString& directory, const QString& session);

// The copies of sessions that ended without cleaning up. Taking them claims those
// sessions' locks, so a second program starting at the same moment does not offer the
// same texts; a session that is still running is left alone, whatever its copy's age.
// The claims end with this object, and a copy still in the folder then is offered again
// at the next start.
class LeftoverCopies {
public:
    LeftoverCopies(const QString& directory, const QString& ownSession);
    ~LeftoverCopies();
    LeftoverCopies(const LeftoverCopies&) = delete;
    LeftoverCopies& operator=(const LeftoverCopies&) = delete;

    // Oldest first.
    const QList<RecoveredText>& texts() const { return m_texts; }

private:
    bool Claim(const QString& directory, const QString& session);

    QList<RecoveredText> m_texts;
    std::vector<std::unique_ptr<QLockFile>> m_claims;
};

// The copy's bytes as written; nullopt when they cannot be read.
std::optional<QByteArray> ReadRecoveryCopy(const RecoveredText& text);

}  // namespace mirel
