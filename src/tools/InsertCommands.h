#pragma once

#include <QObject>
#include <QString>

namespace mirel {

class MainWindowServices;
class TextArea;

// The Insert menu: a file, the date and time, a framed heading or a special character in
// place of the selection.
class InsertCommands : public QObject {
    Q_OBJECT
public:
    explicit InsertCommands(MainWindowServices& services);

private:
    void mnuInsertMenu_Click(int index);
    void InsertFile();
    void InsertDateAndTime();
    void InsertBoxedText();
    void InsertCharacter();
    // The line break of the text shown, so what is inserted matches it.
    QString DocumentLineBreak() const;
    // Puts the text in place of the selection unless the text area takes no changes now.
    void Insert(const QString& text);

    MainWindowServices& m_services;
    TextArea& txtNotes;
};

}  // namespace mirel
