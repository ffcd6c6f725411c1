/*
 * Builds the Insert menu's commands, all routed through one dispatcher that beeps and does nothing
 * while the text area is read-only. Each insert builds its text: a decoded file, the system
 * locale's short date and time, a dash-framed heading or a picked character. Insert then puts that
 * text in place of the selection, skipping empty text. File and heading inserts use the line break
 * the document already has, which DocumentLineBreak reads from the end of its first line.
 */
#include "tools/InsertCommands.h"

#include <QDateTime>
#include <QLocale>

#include "app/ByteEncoding.h"
#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "document/TextArea.h"
#include "tools/FormatTools.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

InsertCommands::InsertCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("InsertCommands"));
    // Each index is a case of mnuInsertMenu_Click's switch; an empty QKeySequence leaves a command
    // without a shortcut.
    const struct {
        const char* name;
        int index;
        const char* caption;
        QKeySequence shortcut;
    } items[] = {
        {"mnuInsertMenu_0", 0, "Text from &File ...", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"mnuInsertMenu_2", 2, "&Date and Time", QKeySequence(Qt::Key_F5)},
        {"mnuInsertMenu_4", 4, "&Heading Text (text with lines above and below)", QKeySequence()},
        {"mnuInsertMenu_5", 5, "ASCII character ...", QKeySequence()},
    };
    for (const auto& item : items)
        NewCommand(this, item.name, QString::fromLatin1(item.caption),
                   [this, index = item.index] { mnuInsertMenu_Click(index); })
            ->setShortcut(item.shortcut);
}

void InsertCommands::mnuInsertMenu_Click(int index) {
    if (txtNotes.isReadOnly()) {
        // Read-only mode, a file coming in or a tool at work: the text takes no changes.
        m_services.dialogs().beep();
        return;
    }
    switch (index) {
    case 0: InsertFile(); break;
    case 2: InsertDateAndTime(); break;
    case 4: InsertBoxedText(); break;
    case 5: InsertCharacter(); break;
    default: break;
    }
}

void InsertCommands::InsertFile() {
    UserDialogs& dialogs = m_services.dialogs();
    const QString fileName = dialogs.openFileName(QStringLiteral("Inserting Text from File"),
                                                  ProgramPaths::startDirectory(), QStringLiteral("All files (*)"));
    if (fileName.isEmpty())
        return;
    const std::optional<QByteArray> bytes = ReadRegularFile(fileName, TextFileLimit);
    // When ReadRegularFile gives no value, the user is told and the log gets the same message.
    if (!bytes) {
        const QString message = QStringLiteral("Cant load the file ") + fileName;
        dialogs.inform(message);
        WriteLog(message);
        return;
    }
    // The document's break is used only for a file that has no break of its own.
    Insert(InsertableText(DecodeText(*bytes), DocumentLineBreak()));
}

void InsertCommands::InsertDateAndTime() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    // The system locale's short date and short time, joined by one blank.
    Insert(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::ShortFormat));
}

void InsertCommands::InsertBoxedText() {
    const QString text = m_services.dialogs().inputBox(QStringLiteral("Enter the Text to have framed in a box"),
                                                       QStringLiteral("Inserting Boxed Text"), QString(), std::nullopt);
    if (!text.isEmpty())
        Insert(BoxedText(text, DocumentLineBreak()));
}

void InsertCommands::InsertCharacter() {
    const QString code = m_services.dialogs().pickCharacter(QStringLiteral("ASCII Character Set"));
    if (!code.isEmpty())
        Insert(QString(Windows1252Char(static_cast<std::uint8_t>(code.toInt()))));
}

QString InsertCommands::DocumentLineBreak() const {
    // The first line's end tells: reading the whole text for it would cost a moment on a
    // large file, for a few characters.
    const qint64 second = txtNotes.positionFromLine(1);
    // The character just before the second line's start ends the first line. For "ab\r\ncd" that
    // is position 3, an LF, and position 2 holds a CR, which gives DOS.
    const QString last = txtNotes.characterAt(second - 1);
    if (last == QLatin1String("\n"))
        return txtNotes.characterAt(second - 2) == QLatin1String("\r") ? DosLineEnd : UnixLineEnd;
    return last == QLatin1String("\r") ? MacLineEnd : UnixLineEnd;
}

void InsertCommands::Insert(const QString& text) {
    if (!text.isEmpty())
        txtNotes.replaceSelection(text);
}

}  // namespace mirel
