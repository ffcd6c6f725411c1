#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace mirel {

class BackgroundJob;
class MainWindowServices;
class RecoverySession;
class TextArea;
struct RecoveredText;

// Keeps a copy of the shown text's unsaved edits on disk while the program runs, and offers
// the copies a crashed program left behind at the next start.
//
// A copy is taken a moment after the typing pauses, and at the latest a few seconds after
// the first edit it does not hold yet, so steady typing is copied too. The bytes are taken
// on the window's thread (as a save would write them) and written by a worker. The copy
// goes when the edits are saved or discarded on purpose, and at a clean exit.
class RecoveryCommands : public QObject {
    Q_OBJECT
public:
    explicit RecoveryCommands(MainWindowServices& services);
    ~RecoveryCommands() override;

    // Replaces the text of the file just shown by the copy's and marks it changed; false
    // when the copy could not be read (the user has been told why).
    using RecoveredTextShower = std::function<bool(const QString& fileName, const QString& copyFile)>;
    void setRecoveredTextShower(RecoveredTextShower shower) { m_showRecovered = std::move(shower); }

    // Start-up: this program's session begins; the copies of crashed sessions are offered
    // from the event loop, once the window is on screen.
    void StartRecoverySession();
    // Asks, copy by copy, whether to show the recovered text or throw it away.
    void OfferRecoveredTexts();
    // Exit: the copy and the session go.
    void EndRecoverySession();
    // The edits were saved or discarded on purpose: their copy goes.
    void EditsSettled();

    // The pause after the last edit before a copy is taken, and the longest an edit waits
    // for one while the typing goes on.
    void setCopyDelays(int idleMilliseconds, int longestMilliseconds);
    // Texts this large wait longer between copies, since each copy costs their size in
    // memory and on disk.
    static constexpr qint64 LargeTextSize = qint64(64) << 20;
    static constexpr int LargeTextGapMilliseconds = 30000;

private:
    enum class Offer { Shown, ThrownAway, Kept, Stop };
    Offer OfferText(const RecoveredText& text);
    Offer ShowInPlace(const RecoveredText& text);
    Offer SaveRecoveredAs(const RecoveredText& text, const QString& why);
    void txtNotes_Change();
    void CopyDue();
    void WriteCopy();
    void CopyWritten(const QVariant& result);
    void RemoveCopy();
    void CheckCopyStillWanted();
    void LogFailureOnce(const QString& message);
    QString RecoveryFolder() const;

    MainWindowServices& m_services;
    TextArea& txtNotes;
    RecoveredTextShower m_showRecovered;
    std::unique_ptr<RecoverySession> m_session;
    BackgroundJob* m_writer = nullptr;
    QTimer* m_idle = nullptr;
    QTimer* m_longest = nullptr;
    QTimer* m_watch = nullptr;  // notices edits dropped without a word (a folder browsed)
    int m_idleDelay = 2000;
    int m_longestDelay = 5000;
    bool m_unsavedSinceCopy = false;
    QElapsedTimer m_sinceCopy;
    // A crashed session whose text is shown here now: its copy goes once this session's
    // own copy of the text is written, or once the text is saved or discarded.
    QString m_adoptedSession;
    bool m_failureLogged = false;
};

}  // namespace mirel
