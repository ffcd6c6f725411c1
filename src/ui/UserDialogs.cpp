/*
 * Holds the service's destructor, the inform and askYesNo shortcuts over messageBox, and
 * TitleForDisplay.
 */
#include "ui/UserDialogs.h"

namespace mirel {

UserDialogs::~UserDialogs() = default;

void UserDialogs::inform(const QString& text, const QString& title) {
    messageBox(text, MsgButtons::Ok, MsgIcon::None, title);
}

bool UserDialogs::askYesNo(const QString& text, const QString& title) {
    return messageBox(text, MsgButtons::YesNo, MsgIcon::Question, title) == MsgResult::Yes;
}

QString TitleForDisplay(const QString& title) {
    QString shown = title;
    // The pair is replaced first so that one line end becomes one space, not two.
    shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

}  // namespace mirel
