#include "ui/UserDialogs.h"

namespace mirel {

UserDialogs::~UserDialogs() = default;

void UserDialogs::inform(const QString& text, const QString& title) {
    messageBox(text, MsgButtons::Ok, MsgIcon::None, title);
}

bool UserDialogs::askYesNo(const QString& text, const QString& title) {
    return messageBox(text, MsgButtons::YesNo, MsgIcon::Question, title) == MsgResult::Yes;
}

}  // namespace mirel
