#pragma once

#include <QString>
#include <QStringList>

namespace mirel {

// An ordered list of strings with positions from 0: list boxes, combo boxes, the file list.
class PlainList {
public:
    virtual ~PlainList();
    virtual int count() const = 0;
    virtual QString entry(int position) const = 0;
    virtual void clear() = 0;
    virtual void append(const QString& text) = 0;
};

// An ordered list of items with positions from 1; each item has a text, a checked mark and
// sub-item texts shown in further columns.
class ListView {
public:
    virtual ~ListView();
    virtual int count() const = 0;
    virtual QString text(int item) const = 0;
    virtual void setText(int item, const QString& text) = 0;
    virtual bool checked(int item) const = 0;
    virtual void setChecked(int item, bool checked) = 0;
    virtual QStringList subItems(int item) const = 0;
    virtual void addSubItem(int item, const QString& text) = 0;
    virtual void clear() = 0;
    // Appends an item and returns its position.
    virtual int addItem(const QString& text) = 0;
    virtual int columnCount() const = 0;
    virtual void setColumnCount(int columns) = 0;
};

// Plain list over a QStringList, for lists that have no window.
class StringPlainList : public PlainList {
public:
    QStringList entries;
    int count() const override { return static_cast<int>(entries.size()); }
    QString entry(int position) const override { return entries.value(position); }
    void clear() override { entries.clear(); }
    void append(const QString& text) override { entries.append(text); }
};

}  // namespace mirel
