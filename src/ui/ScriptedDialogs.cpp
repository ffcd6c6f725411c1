/*
 * Stands in for the user in tests. Each dialog method appends a Prompt describing what was asked
 * to m_prompts, then takes its answer from the front of m_answers through next<T>. When the front
 * is missing or of another type, the method falls back to a fixed unscripted answer. Tests queue
 * answers in the order the prompts will come, run the window, then inspect prompts(),
 * promptTexts() and beeps(); clear() resets all three for the next case.
 */
#include "ui/ScriptedDialogs.h"

namespace mirel {

namespace {

// The unscripted message box answer: Ok for Ok alone, No for YesNo, and Cancel for the three
// button sets that have it.
MsgResult SafeAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgResult::Cancel;
    }
    // Reached only for a value outside the listed enumerators.
    return MsgResult::Ok;
}

}  // namespace

template <typename T>
std::optional<T> ScriptedDialogs::next() {
    // A front answer of another type is not skipped: it stays queued for the next prompt of its
    // type, and every prompt before then gets its unscripted answer.
    if (m_answers.empty() || !std::holds_alternative<T>(m_answers.front()))
        return std::nullopt;
    T answer = std::get<T>(m_answers.front());
    m_answers.pop_front();
    return answer;
}

QStringList ScriptedDialogs::promptTexts() const {
    QStringList texts;
    for (const Prompt& prompt : m_prompts)
        texts << prompt.text;
    return texts;
}

void ScriptedDialogs::clear() {
    m_prompts.clear();
    m_answers.clear();
    m_beeps = 0;
}

MsgResult ScriptedDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    m_prompts.append({Kind::Message, text, title, buttons, icon, {}, {}, {}});
    return next<MsgResult>().value_or(SafeAnswer(buttons));
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                  std::optional<QPoint> positionTwips) {
    m_prompts.append({Kind::Input, prompt, title, MsgButtons::OkCancel, MsgIcon::None, defaultText, positionTwips, {}});
    return next<QString>().value_or(QString());
}

NoticeAnswer ScriptedDialogs::notice(const QString& title, const QString& text) {
    m_prompts.append({Kind::Notice, text, title, MsgButtons::Ok, MsgIcon::Information, {}, {}, {}});
    return next<NoticeAnswer>().value_or(NoticeAnswer{});
}

int ScriptedDialogs::choose(const QString& text, const QString& title, const QStringList& choices) {
    Prompt prompt{Kind::Choice, text, title, MsgButtons::Ok, MsgIcon::Question, {}, {}, {}};
    prompt.choices = choices;
    m_prompts.append(prompt);
    // The last index, which is -1 when there are no choices.
    const int way = static_cast<int>(choices.size()) - 1;
    const int answer = next<int>().value_or(way);
    // An answer outside the range also becomes the last choice: with three choices, a queued 5
    // yields 2.
    return answer >= 0 && answer < choices.size() ? answer : way;
}

QString ScriptedDialogs::openFileName(const QString& title, const QString& startPath, const QString&) {
    // The start path is recorded as both text and default; the filter is not recorded.
    m_prompts.append({Kind::OpenFile, startPath, title, MsgButtons::OkCancel, MsgIcon::None, startPath, {}, {}});
    return next<QString>().value_or(QString());
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString& startPath, const QString&) {
    m_prompts.append({Kind::SaveFile, startPath, title, MsgButtons::OkCancel, MsgIcon::None, startPath, {}, {}});
    return next<QString>().value_or(QString());
}

std::optional<QFont> ScriptedDialogs::pickFont(const QFont& initial) {
    // The family name goes in text; with no answer queued this returns nullopt, as a cancelled
    // picker does.
    m_prompts.append({Kind::Font, initial.family(), {}, MsgButtons::OkCancel, MsgIcon::None, {}, {}, {}});
    return next<QFont>();
}

std::optional<QColor> ScriptedDialogs::pickColor(const QColor& initial, const QString& title) {
    m_prompts.append({Kind::Color, initial.name(), title, MsgButtons::OkCancel, MsgIcon::None, {}, {}, {}});
    return next<QColor>();
}

QString ScriptedDialogs::pickFolder(const QString& startFolder) {
    m_prompts.append({Kind::Folder, startFolder, {}, MsgButtons::OkCancel, MsgIcon::None, startFolder, {}, {}});
    return next<QString>().value_or(QString());
}

QString ScriptedDialogs::setupPathList(const PathListSetup& setup) {
    m_prompts.append({Kind::PathListSetup, setup.listName, {}, MsgButtons::OkCancel, MsgIcon::None, setup.startFolder, {}, setup});
    return next<QString>().value_or(QString());
}

QString ScriptedDialogs::pickCharacter(const QString& title) {
    m_prompts.append({Kind::Character, title, title, MsgButtons::Ok, MsgIcon::None, {}, {}, {}});
    return next<QString>().value_or(QString());
}

// Beeps are counted but not recorded as prompts.
void ScriptedDialogs::beep() { ++m_beeps; }

}  // namespace mirel
