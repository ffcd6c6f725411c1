/*
 * Adapts Qt list, combo and tree widgets to the PlainList and ListView interfaces; each adapter
 * holds the widget pointer and forwards calls to it. The tree adapter maps 1-based item numbers to
 * top-level rows. It keeps the number of filled sub-item columns in column 0's SubItemCountRole
 * data. When check boxes are not shown, it keeps the checked mark in HiddenCheckRole.
 */
#include "ui/ListAdapters.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace mirel {

int ListWidgetList::count() const { return m_widget->count(); }
QString ListWidgetList::entry(int position) const {
    const QListWidgetItem* item = m_widget->item(position);
    // A position out of range gives an empty string instead of failing.
    return item ? item->text() : QString();
}
void ListWidgetList::clear() { m_widget->clear(); }
void ListWidgetList::append(const QString& text) { m_widget->addItem(text); }

int ComboBoxList::count() const { return m_widget->count(); }
QString ComboBoxList::entry(int position) const { return m_widget->itemText(position); }
void ComboBoxList::clear() {
    // Clearing the entries would also clear an editable combo's text, which is not the list.
    const QString text = m_widget->currentText();
    m_widget->clear();
    if (m_widget->isEditable())
        m_widget->setEditText(text);
}
void ComboBoxList::append(const QString& text) { m_widget->addItem(text); }

namespace {
// Items are 1-based; sub-item columns start at 1.
QTreeWidgetItem* Item(QTreeWidget* widget, int item) { return widget->topLevelItem(item - 1); }
constexpr int SubItemCountRole = Qt::UserRole;
constexpr int HiddenCheckRole = Qt::UserRole + 1;
}  // namespace

int TreeWidgetListView::count() const { return m_widget->topLevelItemCount(); }

QString TreeWidgetListView::text(int item) const {
    const QTreeWidgetItem* row = Item(m_widget, item);
    return row ? row->text(0) : QString();
}

void TreeWidgetListView::setText(int item, const QString& text) {
    if (QTreeWidgetItem* row = Item(m_widget, item))
        row->setText(0, text);
}

bool TreeWidgetListView::checked(int item) const {
    const QTreeWidgetItem* row = Item(m_widget, item);
    if (!row)
        return false;
    // With check boxes the visible state counts; otherwise the stored role value does, false when
    // it was never set.
    return m_showCheckBoxes ? row->checkState(0) == Qt::Checked : row->data(0, HiddenCheckRole).toBool();
}

void TreeWidgetListView::setChecked(int item, bool checked) {
    QTreeWidgetItem* row = Item(m_widget, item);
    if (!row)
        return;
    if (m_showCheckBoxes)
        row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    else
        row->setData(0, HiddenCheckRole, checked);
}

QStringList TreeWidgetListView::subItems(int item) const {
    QStringList texts;
    const QTreeWidgetItem* row = Item(m_widget, item);
    if (!row)
        return texts;
    // Only the columns filled through addSubItem are returned, even when the widget has more
    // columns.
    const int filled = row->data(0, SubItemCountRole).toInt();
    for (int column = 1; column <= filled; ++column)
        texts << row->text(column);
    return texts;
}

void TreeWidgetListView::addSubItem(int item, const QString& text) {
    QTreeWidgetItem* row = Item(m_widget, item);
    if (!row)
        return;
    // Each sub-item goes to the row's next free column, and the widget is widened when needed: a
    // row's first sub-item goes to column 1, which needs 2 columns.
    const int column = row->data(0, SubItemCountRole).toInt() + 1;
    if (m_widget->columnCount() <= column)
        m_widget->setColumnCount(column + 1);
    row->setText(column, text);
    row->setData(0, SubItemCountRole, column);
}

void TreeWidgetListView::clear() { m_widget->clear(); }

int TreeWidgetListView::addItem(const QString& text) {
    auto* row = new QTreeWidgetItem(m_widget, QStringList{text});
    // Setting a state is what makes the check box appear.
    if (m_showCheckBoxes)
        row->setCheckState(0, Qt::Unchecked);
    // The new row is the last one, so the count is its 1-based position.
    return m_widget->topLevelItemCount();
}

int TreeWidgetListView::columnCount() const { return m_widget->columnCount(); }
void TreeWidgetListView::setColumnCount(int columns) { m_widget->setColumnCount(columns); }

}  // namespace mirel
