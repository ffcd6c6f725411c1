#pragma once

#include <QAction>
#include <QMenu>

namespace mirel {

// A command of a command set: an action named as the menu table knows it, owned by the
// command set and connected to its handler. The main window places it by that name.
template <class Receiver, class Handler>
QAction* NewCommand(Receiver* receiver, const char* objectName, const QString& text, Handler handler) {
    auto* action = new QAction(text, receiver);
    action->setObjectName(QString::fromLatin1(objectName));
    QObject::connect(action, &QAction::triggered, receiver, handler);
    return action;
}

// The same, checkable, starting in the given state.
template <class Receiver, class Handler>
QAction* NewToggle(Receiver* receiver, const char* objectName, const QString& text, bool checked, Handler handler) {
    QAction* action = NewCommand(receiver, objectName, text, handler);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// A pop-up menu of a command set; its items are added with AddPopupCommand.
inline QMenu* NewPopupMenu(QWidget* parent, const char* objectName) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

template <class Receiver, class Handler>
QAction* AddPopupCommand(QMenu* menu, Receiver* receiver, const char* objectName, const QString& text,
                         Handler handler) {
    QAction* action = NewCommand(receiver, objectName, text, handler);
    menu->addAction(action);
    return action;
}

}  // namespace mirel
