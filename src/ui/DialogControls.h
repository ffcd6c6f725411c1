#pragma once

#include <QCheckBox>
#include <QLabel>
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

// The line under a search box that says why its regular expression cannot be used: red,
// wrapped, read out as "Pattern error". Its line is kept while there is nothing to say, so
// the buttons below never move under the pointer as the error comes and goes.
inline QLabel* NewPatternErrorLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(QStringLiteral("Pattern error"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumHeight(label->fontMetrics().lineSpacing());
    return label;
}
inline void ShowPatternError(QLabel* label, const QString& problem) {
    label->setText(problem);
    label->setAccessibleDescription(problem);
}
inline bool ShowsPatternError(const QLabel* label) { return !label->text().isEmpty(); }
}  // namespace mirel
