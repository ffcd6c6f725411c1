#pragma once

#include <QObject>
#include <QString>

#include "tools/TextToolRunner.h"

namespace mirel {

class MainWindowServices;
class TextArea;

// The Format menu: line-ending conversion, case, whitespace, special characters and bulk
// line removal. Each command takes the whole text, transforms it in the background and
// hands the result to DisplayOutputResults.
class FormatCommands : public QObject {
    Q_OBJECT
public:
    explicit FormatCommands(MainWindowServices& services);

    // The tools' runs, for whoever needs to wait for or stop one.
    TextToolRunner& runner() { return *m_runner; }

private:
    void CreateCommands();
    void mnuFormatEOL_Click(const QString& target);
    void mnuFormatCase_Click(int index);
    void TrimWhiteSpace(bool leading, bool trailing);
    void mnuFormatRemoveSpecialChar_Click(int index);
    void mnuFormatDeleteLines_Click(int index);

    MainWindowServices& m_services;
    TextArea& txtNotes;
    TextToolRunner* m_runner = nullptr;
};

}  // namespace mirel
