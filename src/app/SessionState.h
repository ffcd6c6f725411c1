#pragma once

#include <QString>

namespace mirel {

// What the main window knows about the session; the other windows and the procedures
// they call read and change it.
struct SessionState {
    QString IniFileName;      // the settings file
    QString TempFileName;     // scratch file of the text tools
    QString glbPathname;      // current directory
    QString glbFilename;      // current file, "" when none
    bool TextModified = false;
    bool ReadOnlyMode = false;
    bool RestoringSession = false;  // stored values are being applied: handlers store nothing
    QString glbXTNList;       // the extension list file
    QString PatternListFile;  // the file-pattern list file
    bool ShowAsciiChar = false;
    bool ModifierKeyDown = false;
    bool AutoSaveToggling = false;
    int ContentsLineChangeWidth = 8;
    bool TextAreaClicked = false;  // a mouse button went down in the text area

    // What find looks for and where; FindEnd 0 means no search is set up.
    QString FindText;
    qint64 FindStart = 0;
    qint64 FindEnd = 0;
    int FindOptions = 0;
    bool SearchDialogOpen = false;
};

// The session's settings file, read and written through the settings store; a missing
// key reads as "".
QString ReadSetting(const SessionState& session, const QString& section, const QString& key);
void WriteSetting(const SessionState& session, const QString& section, const QString& key, const QString& value);

// A stored setting that a control does not accept; it ends the restoring of the settings.
struct SettingRejected {
    int number;
    QString description;
};

// A stored number as a 16-bit value; throws SettingRejected (6, "Overflow") when it does
// not fit.
qint16 SettingInt16(const QString& value);

}  // namespace mirel
