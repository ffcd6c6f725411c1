#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include "ui/UserDialogs.h"

namespace mirel {

// The dialog service that shows real modal dialogs over a parent window.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     std::optional<QPoint> positionTwips) override;
    NoticeAnswer notice(const QString& title, const QString& text) override;
    int choose(const QString& text, const QString& title, const QStringList& choices) override;
    QString openFileName(const QString& title, const QString& startPath, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& startPath, const QString& filter) override;
    std::optional<QFont> pickFont(const QFont& initial) override;
    std::optional<QColor> pickColor(const QColor& initial, const QString& title = QString()) override;
    QString pickFolder(const QString& startFolder) override;
    QString setupPathList(const PathListSetup& setup) override;
    QString pickCharacter(const QString& title) override;
    void beep() override;

    // How the save dialog is shown: it leaves the question about an existing file to the caller.
    static QFileDialog::Options SaveFileDialogOptions();

private:
    QPointer<QWidget> m_parent;
};

}  // namespace mirel
