#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirel {

// Title of the program's message boxes when a caller gives none.
inline const QString DefaultTitle = QStringLiteral("Mirel");

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

// What the one-time notice box returns: the user pressed OK, with or without ticking
// "Dont ask me again".
struct NoticeAnswer {
    bool dontAskAgain = false;
};

// What the path list set-up dialog starts with: an empty list name creates a new list.
struct PathListSetup {
    QString startFolder;
    QString listName;
    QStringList entries;
};

// Every question the program asks the user goes through this service, so that windows can
// run offscreen in tests with a scripted implementation in place of the real dialogs.
class UserDialogs {
public:
    virtual ~UserDialogs();

    virtual MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                 const QString& title) = 0;

    // The input box: returns "" when the user cancels, as the classic input box does.
    // The position, when given, is the box's top-left corner in twips.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                             std::optional<QPoint> positionTwips) = 0;

    virtual NoticeAnswer notice(const QString& title, const QString& text) = 0;

    // A question whose answers are the choices, shown as buttons in that order; the last
    // one is the way out (Escape and closing the box choose it). Returns the index chosen.
    virtual int choose(const QString& text, const QString& title, const QStringList& choices) = 0;

    // File pickers: "" when cancelled. The filter uses the "Text files (*.txt)" form.
    virtual QString openFileName(const QString& title, const QString& startPath, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& startPath, const QString& filter) = 0;

    virtual std::optional<QFont> pickFont(const QFont& initial) = 0;
    // The colour picker, under the caller's title when one is given.
    virtual std::optional<QColor> pickColor(const QColor& initial, const QString& title = QString()) = 0;

    // The folder picker: the chosen folder, "" when cancelled.
    virtual QString pickFolder(const QString& startFolder) = 0;
    // The path list set-up dialog: the saved list's file name, "" when cancelled.
    virtual QString setupPathList(const PathListSetup& setup) = 0;
    // The special characters dialog under the caller's title: the picked character's
    // single-byte code in decimal ("0" to "255"), "" when nothing was picked.
    virtual QString pickCharacter(const QString& title) = 0;

    virtual void beep() = 0;

    // Conveniences built on messageBox.
    void inform(const QString& text, const QString& title = DefaultTitle);
    bool askYesNo(const QString& text, const QString& title = DefaultTitle);
};

// A title as a title bar can show it: a line break becomes a space.
QString TitleForDisplay(const QString& title);

}  // namespace mirel
