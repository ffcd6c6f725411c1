#pragma once

#include <QList>
#include <QStringList>
#include <deque>
#include <variant>

#include "ui/UserDialogs.h"

namespace mirel {

// A dialog service that asks nobody: it records every prompt and answers from a queue.
// Used by the tests to drive windows offscreen. An unscripted question gets the safe
// answer: Cancel where there is one, otherwise No, otherwise OK; an empty string for
// input boxes and pickers; the last choice of a choice.
class ScriptedDialogs : public UserDialogs {
public:
    enum class Kind { Message, Input, Notice, Choice, OpenFile, SaveFile, Font, Color, Folder, PathListSetup, Beep, Character };

    struct Prompt {
        Kind kind;
        QString text;
        QString title;
        MsgButtons buttons = MsgButtons::Ok;
        MsgIcon icon = MsgIcon::None;
        QString defaultText;
        std::optional<QPoint> positionTwips;
        PathListSetup pathList;
        QStringList choices;
    };

    // An int answers a choice with its index.
    using Answer = std::variant<MsgResult, QString, NoticeAnswer, QFont, QColor, int>;

    void queue(Answer answer) { m_answers.push_back(std::move(answer)); }
    const QList<Prompt>& prompts() const { return m_prompts; }
    QStringList promptTexts() const;
    int beeps() const { return m_beeps; }
    bool allAnswersUsed() const { return m_answers.empty(); }
    void clear();

    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     std::optional<QPoint> positionTwips) override;
    NoticeAnswer notice(const QString& title, const QString& text) override;
    // Unscripted, the way out: the last choice.
    int choose(const QString& text, const QString& title, const QStringList& choices) override;
    QString openFileName(const QString& title, const QString& startPath, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& startPath, const QString& filter) override;
    std::optional<QFont> pickFont(const QFont& initial) override;
    std::optional<QColor> pickColor(const QColor& initial, const QString& title = QString()) override;
    QString pickFolder(const QString& startFolder) override;
    QString setupPathList(const PathListSetup& setup) override;
    // Answered with a QString code; unscripted, nothing is picked.
    QString pickCharacter(const QString& title) override;
    void beep() override;

private:
    template <typename T>
    std::optional<T> next();

    QList<Prompt> m_prompts;
    std::deque<Answer> m_answers;
    int m_beeps = 0;
};

}  // namespace mirel
