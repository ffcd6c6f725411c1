#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QShortcut;

namespace mirel {

class BackgroundJob;
class JobContext;
class MainWindowServices;

// Runs a text tool over a copy of the whole text off the window's thread and hands its
// result to DisplayOutputResults. Meanwhile the status bar shows how far it has come,
// Escape stops it, and the text area takes no typing: the result replaces the text the
// tool was given, so nothing typed in between may be lost under it. A result whose text
// changed anyway (another file shown, text set by a command) is not used.
class TextToolRunner : public QObject {
    Q_OBJECT
public:
    using Transform = std::function<QString(const QString& text, JobContext& job)>;

    // The middle parts of the failure message and of its log line:
    // "Error #" + number + part + scratch file + CR LF + reason.
    struct FailureText {
        QString shown;
        QString logged;
        // A tool that tells of its failure in its own words does it here instead.
        std::function<void(const QString& reason)> report;
    };

    TextToolRunner(MainWindowServices& services, QObject* parent);

    // False, with a beep, while a file is still coming into the text area or another tool
    // runs: a tool must see the whole text, and one tool at a time.
    bool CanRun();
    // Runs the tool over the text (taken by the caller, who may have asked about it).
    void Run(const QString& text, Transform transform, const FailureText& failure);
    bool isRunning() const { return m_running; }
    void Stop();

private:
    void Progress(qint64 done, qint64 total);
    void Finished(const QString& result);
    void Failed(const QString& reason);
    void Settle();
    void SetStatus(const QString& text);

    MainWindowServices& m_services;
    BackgroundJob* m_job = nullptr;
    QShortcut* m_stopKey = nullptr;
    FailureText m_failure;
    QString m_fileName;  // the file whose text the running tool was given
    bool m_running = false;
    bool m_textChanged = false;
    int m_shownPercent = -1;
};

}  // namespace mirel
