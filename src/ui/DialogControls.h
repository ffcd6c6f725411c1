#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QString>

namespace mirel {

// A dialog button found by its name and read out by its caption (without the "&" of its
// access key); Enter stays with the dialog's default button.
inline QPushButton* NewDialogButton(const QString& caption, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    button->setAutoDefault(false);
    return button;
}

inline QCheckBox* NewDialogCheckBox(const QString& caption, const QString& objectName, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(objectName);
    box->setAccessibleName(caption);
    return box;
}

}  // namespace mirel
