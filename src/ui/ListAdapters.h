#pragma once

#include "ui/ListAbstractions.h"

class QComboBox;
class QListWidget;
class QTreeWidget;

namespace mirel {

class ListWidgetList : public PlainList {
public:
    explicit ListWidgetList(QListWidget* widget) : m_widget(widget) {}
    int count() const override;
    QString entry(int position) const override;
    void clear() override;
    void append(const QString& text) override;

private:
    QListWidget* m_widget;
};

class ComboBoxList : public PlainList {
public:
    explicit ComboBoxList(QComboBox* widget) : m_widget(widget) {}
    int count() const override;
    QString entry(int position) const override;
    void clear() override;
    void append(const QString& text) override;

private:
    QComboBox* m_widget;
};

// A list view over a flat QTreeWidget: column 0 holds the item text and its check box, the
// further columns the sub-items.
class TreeWidgetListView : public ListView {
public:
    // Without check boxes the checked mark is kept but not shown.
    explicit TreeWidgetListView(QTreeWidget* widget, bool showCheckBoxes = true)
        : m_widget(widget), m_showCheckBoxes(showCheckBoxes) {}
    int count() const override;
    QString text(int item) const override;
    void setText(int item, const QString& text) override;
    bool checked(int item) const override;
    void setChecked(int item, bool checked) override;
    QStringList subItems(int item) const override;
    void addSubItem(int item, const QString& text) override;
    void clear() override;
    int addItem(const QString& text) override;
    int columnCount() const override;
    void setColumnCount(int columns) override;

private:
    QTreeWidget* m_widget;
    bool m_showCheckBoxes;
};

}  // namespace mirel
