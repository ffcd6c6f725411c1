/*
 * Builds the Format menu's commands, most of which run one FormatTools transform of the whole text
 * on a shared TextToolRunner. A handler first asks CanRun, which beeps and refuses while a tool
 * runs or a file loads. It then gathers any input it needs from the dialogs. Finally it hands Run
 * the current text, a lambda calling one FormatTools function with the captured choice, and the
 * wording for a failure. The index or mode bound into each command is the number that the handler
 * or the FormatTools function switches on.
 */
#include "tools/FormatCommands.h"

#include "app/ByteEncoding.h"
#include "app/SessionState.h"
#include "app/modLog.h"
#include "document/TextArea.h"
#include "tools/FormatTools.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// What a failure message says each tool was doing.
const TextToolRunner::FailureText Formatting = {QStringLiteral(" occurred while formating the file "),
                                                QStringLiteral(" occurred while formating the file ")};
const TextToolRunner::FailureText ConvertingCase = {QStringLiteral(" occurred while converting the case of the file "),
                                                    QStringLiteral(" occurred while converting the case of the file ")};
const TextToolRunner::FailureText RemovingWhiteSpace = {
    QStringLiteral(" occurred while removing whitespace from the file "),
    QStringLiteral(" occurred while removing whitespace from the file ")};
const TextToolRunner::FailureText RemovingLines = {
    QStringLiteral(" occurred while trying to Remove Lines from file "),
    QStringLiteral(" occurred while trying to Remove Lines from file  ")};

}  // namespace

// Parented to the main window, so Qt deletes it with that window; txtNotes is bound once here to
// the services' text area.
FormatCommands::FormatCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("FormatCommands"));
    // Created before CreateCommands so every command finds a runner; as a child of this object it
    // is deleted with it.
    m_runner = new TextToolRunner(services, this);
    CreateCommands();
}

void FormatCommands::CreateCommands() {
    NewCommand(this, "mnuFormatCRLF", QStringLiteral("Save as DOS (CRLF)"), [this] { mnuFormatEOL_Click(DosLineEnd); });
    NewCommand(this, "mnuFormatLF", QStringLiteral("Save as Unix (LF only)"),
               [this] { mnuFormatEOL_Click(UnixLineEnd); });
    NewCommand(this, "mnuFormatCR", QStringLiteral("Save as Mac (CR only)"),
               [this] { mnuFormatEOL_Click(MacLineEnd); });

    // The number is ConvertCase's mode: 0 maps to upper case, 1 to lower case.
    NewCommand(this, "mnuFormatCase_0", QStringLiteral("Convert to Upper case"), [this] { mnuFormatCase_Click(0); });
    NewCommand(this, "mnuFormatCase_1", QStringLiteral("Convert to Lower case"), [this] { mnuFormatCase_Click(1); });

    NewCommand(this, "mnuFormatDelLeadingWhiteSpace", QStringLiteral("Remove Leading Whitespace from each line"),
               [this] { TrimWhiteSpace(true, false); });
    NewCommand(this, "mnuFormatDelTrailingWhiteSpace", QStringLiteral("Remove Trailing Whitespace from each line"),
               [this] { TrimWhiteSpace(false, true); });
    NewCommand(this, "mnuFormatDelBothWhiteSpace", QStringLiteral("Remove Leading and Trailing Whitespace"),
               [this] { TrimWhiteSpace(true, true); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));

    // Each index is a case of the switch in mnuFormatRemoveSpecialChar_Click: 0 line breaks, 3
    // tab, 4 printable runs, and 5 reaching its default, which asks for a character.
    const struct {
        const char* name;
        int index;
        const char* caption;
    } special[] = {
        {"mnuFormatRemoveSpecialChar_0", 0, "Remove CR and LF"},
        {"mnuFormatRemoveSpecialChar_3", 3, "Remove Tab characters"},
        {"mnuFormatRemoveSpecialChar_4", 4, "Remove all non ASCII characters (same as Strings)"},
        {"mnuFormatRemoveSpecialChar_5", 5, "Enter Character to remove..."},
    };
    for (const auto& item : special)
        NewCommand(this, item.name, QString::fromLatin1(item.caption),
                   [this, index = item.index] { mnuFormatRemoveSpecialChar_Click(index); });

    // Each mode is DeleteLines' own mode number. The plain modes use Shift with F6, F7 and F8 for
    // anywhere, start and end; the NOT modes add Ctrl; mode 7 needs no pattern.
    const struct {
        const char* name;
        int mode;
        const char* caption;
        QKeyCombination shortcut;
    } deletes[] = {
        {"mnuFormatDeleteLines_0", 0, "containing Text anywhere in Line...", Qt::SHIFT | Qt::Key_F6},
        {"mnuFormatDeleteLines_1", 1, "which do NOT Containing Text anywhere in Line...",
         Qt::CTRL | Qt::SHIFT | Qt::Key_F6},
        {"mnuFormatDeleteLines_2", 2, "containing Text at Start of Line...", Qt::SHIFT | Qt::Key_F7},
        {"mnuFormatDeleteLines_3", 3, "which do NOT Containing Text at Start of Line...",
         Qt::CTRL | Qt::SHIFT | Qt::Key_F7},
        {"mnuFormatDeleteLines_4", 4, "containing Text at End of Line...", Qt::SHIFT | Qt::Key_F8},
        {"mnuFormatDeleteLines_5", 5, "which do NOT Containing Text at End of Line...",
         Qt::CTRL | Qt::SHIFT | Qt::Key_F8},
        {"mnuFormatDeleteLines_7", 7, "Remove &Blank Lines", Qt::CTRL | Qt::Key_B},
    };
    for (const auto& item : deletes)
        NewCommand(this, item.name, QString::fromLatin1(item.caption),
                   [this, mode = item.mode] { mnuFormatDeleteLines_Click(mode); })
            ->setShortcut(QKeySequence(item.shortcut));
}

// Converts the line ends of the whole text to target. Before making DOS text out of text that
// already has CR LF it asks first, since ConvertLineEndings would then turn each CR LF into CR CR
// LF.
void FormatCommands::mnuFormatEOL_Click(const QString& target) {
    if (!m_runner->CanRun())
        return;
    const QString text = txtNotes.text();
    if (target == DosLineEnd && HasDosLineEnds(text) &&
        !m_services.dialogs().askYesNo(QStringLiteral("This file already seems to be in DOS mode, if you continue you "
                                                      "may get blank lines between each line. Continue converting to "
                                                      "DOS format?"),
                                       QStringLiteral("File is already contains vbCrLf"))) {
        m_services.DisplayOutputResults(text);  // unchanged, so the scrap paper still gets a copy
        return;
    }
    WriteLog(LineEndingsLogLine(text, target));
    // The target is captured by value because the lambda runs later on the job, after this call
    // has returned.
    m_runner->Run(
        text, [target](const QString& all, JobContext& job) { return ConvertLineEndings(all, target, &job); },
        Formatting);
}

void FormatCommands::mnuFormatCase_Click(int index) {
    if (!m_runner->CanRun())
        return;
    m_runner->Run(
        txtNotes.text(), [index](const QString& all, JobContext& job) { return ConvertCase(all, index, &job); },
        ConvertingCase);
}

void FormatCommands::TrimWhiteSpace(bool leading, bool trailing) {
    if (!m_runner->CanRun())
        return;
    m_runner->Run(
        txtNotes.text(),
        [leading, trailing](const QString& all, JobContext& job) { return TrimLines(all, leading, trailing, &job); },
        RemovingWhiteSpace);
}

// The program-file check comes before CanRun, so an EXE or DLL name gets its warning even while
// another tool runs.
void FormatCommands::mnuFormatRemoveSpecialChar_Click(int index) {
    const QString fileName = m_services.session().glbFilename;
    if (IsProgramFileName(fileName)) {
        const QString warning = QStringLiteral(
            "Removing any characters from a EXE or DLL file will destroy it and cause you lots of problems. You can "
            "right click on any file to view its strings");
        WriteLog(warning);
        m_services.dialogs().messageBox(warning, MsgButtons::Ok, MsgIcon::None, DefaultTitle);
        return;
    }
    if (!m_runner->CanRun())
        return;
    QString character;
    switch (index) {
    // The CR LF pair works as a signal, not a literal: RemoveCharacter hands it to
    // ReplaceLineBreaks instead of removing that two-character sequence.
    case 0: character = DosLineEnd; break;
    case 3: character = QStringLiteral("\t"); break;
    // Printable runs replace the text with its strings rather than removing one character, so this
    // case runs its own transform and returns before the shared Run.
    case 4:
        m_runner->Run(
            txtNotes.text(), [](const QString& all, JobContext& job) { return PrintableRunsOf(all, &job); },
            Formatting);
        return;
    // Index 5, and any index not listed, asks for a character code; an empty answer returns before
    // anything runs.
    default: {
        const QString code = m_services.dialogs().pickCharacter(QStringLiteral("Character to Remove"));
        if (code.isEmpty())
            return;  // nothing picked: the text stays as it is
        // The code text is parsed as a number and cut to a byte, so text that is no number reads
        // as 0 and 300 becomes 44; that byte then goes through Windows1252Char.
        character = QString(Windows1252Char(static_cast<std::uint8_t>(code.toInt())));
    }
    }
    // RemoveCharacter never looks at the job, so this run shows only the runner's opening 0% until
    // it finishes.
    m_runner->Run(
        txtNotes.text(), [character](const QString& all, JobContext&) { return RemoveCharacter(all, character); },
        Formatting);
}

// Mode 7 removes blank lines and needs no pattern. Any other mode asks for one, and an empty
// answer runs nothing.
void FormatCommands::mnuFormatDeleteLines_Click(int index) {
    if (!m_runner->CanRun())
        return;
    QString pattern;
    if (index != 7) {
        pattern = m_services.dialogs().inputBox(QStringLiteral("Enter Text to perform Bulk Line Remove"),
                                                QStringLiteral("Removing Lines from Text File"), QString(),
                                                std::nullopt);
        if (pattern.isEmpty())
            return;
    }
    m_runner->Run(
        txtNotes.text(),
        [pattern, index](const QString& all, JobContext& job) { return DeleteLines(all, pattern, index, &job); },
        RemovingLines);
}

}  // namespace mirel
