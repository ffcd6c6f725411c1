/*
 * Exercises the file utilities that ask for names, create, rename, delete with a kept copy, launch
 * files and open terminals. ScriptedDialogs gives the queued answers and records every prompt,
 * while FakeLauncher records each launch request and returns a chosen result. ProgramDirTest
 * supplies the program directory, where the log and the deleted folder live. Each test lets a
 * utility run against a separate work folder and then checks the return value, the prompts, the
 * log and what is left on disk. An empty return means that nothing was done.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "browse/modMyFileUtils.h"
#include "support/TestSupport.h"
#include "ui/QtLauncher.h"
#include "ui/ScriptedDialogs.h"

namespace mirel::test {
namespace {

// Records what would have been started and answers with a scripted result.
class FakeLauncher : public Launcher {
public:
    // One recorded request; kind names the method that was called, and the defaulted equality lets
    // whole lists of calls be compared in one EXPECT_EQ.
    struct Call {
        QString kind;
        QString path;
        QStringList arguments;
        QString workingDirectory;
        bool operator==(const Call&) const = default;
    };

    // Documents and terminals carry no arguments or working directory, so those fields stay empty
    // and compare equal to {}.
    Result openDocument(const QString& filePath) override { return record({"document", filePath, {}, {}}); }
    Result startProgram(const QString& program, const QStringList& arguments,
                        const QString& workingDirectory) override {
        return record({"program", program, arguments, workingDirectory});
    }
    Result openTerminal(const QString& directory) override { return record({"terminal", directory, {}, {}}); }

    QList<Call> calls;
    // Returned by every method; tests set it to simulate a failed launch.
    Result result = Result::Started;

private:
    // The call is recorded even when a failure is scripted, so a test can see the attempt and the
    // failure.
    Result record(Call call) {
        calls.append(std::move(call));
        return result;
    }
};

// The program directory holds the log and the "deleted" folder; the files worked on live
// in a folder of their own beside it.
class FileOperationsTest : public ProgramDirTest {
protected:
    // The work folder sits beside the log and the deleted folder, so what the utilities make there
    // cannot be confused with the program's own files.
    void SetUp() override {
        ProgramDirTest::SetUp();
        ASSERT_TRUE(QDir(dir()).mkdir("work"));
        m_work = path("work");
    }

    QString work(const QString& name) const { return m_work + '/' + name; }
    // Hidden and system entries are included, so any stray file made by a refused name would show
    // up.
    QStringList workEntries() const {
        return QDir(m_work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Keeps only prompts of kind Message, so questions asking for a name or a yes are left out of
    // the count.
    QStringList messages() const {
        QStringList texts;
        for (const ScriptedDialogs::Prompt& prompt : m_dialogs.prompts())
            if (prompt.kind == ScriptedDialogs::Kind::Message)
                texts << prompt.text;
        return texts;
    }

    QString m_work;
    ScriptedDialogs m_dialogs;
};

TEST_F(FileOperationsTest, NewBlankFileTakesTheDefaultNameOnceThenSaysItExists) {
    // The directory is passed by reference: on success CreateBlankFile adds the trailing slash, as
    // checked next.
    QString directory = m_work;
    m_dialogs.queue(QString("blank.txt"));
    // The answer is the queued "blank.txt", which matches the default the question offers.
    EXPECT_EQ(CreateBlankFile(directory, m_dialogs), "blank.txt");
    EXPECT_EQ(directory, m_work + "/");
    ASSERT_EQ(m_dialogs.prompts().size(), 1);
    const ScriptedDialogs::Prompt& question = m_dialogs.prompts()[0];
    EXPECT_EQ(question.kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(question.text, "Creating blank text file in " + m_work + "/");
    EXPECT_EQ(question.title, "Create New File");
    EXPECT_EQ(question.defaultText, "blank.txt");
    EXPECT_FALSE(question.positionTwips.has_value());
    EXPECT_TRUE(QFile::exists(work("blank.txt")));
    EXPECT_EQ(QFileInfo(work("blank.txt")).size(), 0);
    // The log names the folder with the slash that CreateBlankFile added.
    EXPECT_EQ(logMessages(), QStringList{"Created Text File 'blank.txt' in " + m_work + "/"});

    // Text written meanwhile must survive the second attempt.
    WriteBytes(work("blank.txt"), "kept");
    m_dialogs.clear();
    m_dialogs.queue(QString("blank.txt"));
    // The second run returns NameAlreadyExists, prompt 1 is the refusal, and the text written in
    // between is untouched.
    EXPECT_EQ(CreateBlankFile(directory, m_dialogs), NameAlreadyExists);
    ASSERT_EQ(m_dialogs.prompts().size(), 2);
    EXPECT_EQ(m_dialogs.prompts()[1].text, "Cant create this file - it already exists");
    EXPECT_EQ(m_dialogs.prompts()[1].title, "Create New File");
    EXPECT_EQ(ReadBytes(work("blank.txt")), "kept");
}

TEST_F(FileOperationsTest, CancelledQuestionsChangeNothing) {
    QString directory = m_work;
    // With no queued answer each question counts as cancelled, so every call returns "" and shows
    // no message.
    EXPECT_EQ(CreateBlankFile(directory, m_dialogs), "");
    QString name;
    // An empty name makes CreateNewDir ask for one.
    EXPECT_EQ(CreateNewDir(m_work, name, m_dialogs), "");
    WriteBytes(work("a.txt"), "a");
    EXPECT_EQ(RenameFile(work("a.txt"), m_work, m_dialogs), "");
    // RenameDirectory takes the new name as an argument; an empty one counts as cancelled.
    EXPECT_EQ(RenameDirectory(m_work, "", m_dialogs), "");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(workEntries(), QStringList{"a.txt"});
    EXPECT_TRUE(QDir(m_work).exists());
}

// Every name typed is one entry of the directory shown: nothing is made or moved elsewhere.
TEST_F(FileOperationsTest, NamesThatLeaveTheDirectoryAreRefused) {
    ASSERT_TRUE(QDir(m_work).mkdir("sub"));
    WriteBytes(work("a.txt"), "a");
    const QStringList before = workEntries();
    const QStringList outsideBefore = QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Each wrapper feeds the same typed name to one utility, through the queued answer for the
    // first two and as an argument for the other two.
    const std::function<QString(const QString&)> operations[] = {
        [&](const QString& typed) {
            m_dialogs.queue(typed);
            QString directory = m_work;
            return CreateBlankFile(directory, m_dialogs);
        },
        [&](const QString& typed) {
            m_dialogs.queue(typed);
            return RenameFile(work("a.txt"), m_work, m_dialogs);
        },
        [&](const QString& typed) {
            QString name = typed;
            return CreateNewDir(m_work, name, m_dialogs);
        },
        [&](const QString& typed) { return RenameDirectory(work("sub"), typed, m_dialogs); },
    };
    // The names cover a separator, a parent step, an absolute path, ".", ".." and blanks only;
    // each must be refused with exactly one message.
    for (const QString& typed : QStringList{"sub/x.txt", "../escaped", "/tmp/abs", ".", "..", "   "}) {
        for (const auto& operation : operations) {
            m_dialogs.clear();
            EXPECT_EQ(operation(typed), "") << typed.toStdString();
            ASSERT_EQ(messages().size(), 1) << typed.toStdString();
            EXPECT_TRUE(messages()[0].startsWith("Cant use '" + typed + "' as a name")) << messages()[0].toStdString();
        }
    }
    EXPECT_EQ(workEntries(), before);
    EXPECT_TRUE(QDir(work("sub")).isEmpty());
    // The program directory is unchanged too, so nothing was made outside the work folder.
    EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
}

TEST_F(FileOperationsTest, CreateBlankFileReportsAFailureWithTheSystemError) {
    QString missing = work("missing");
    m_dialogs.queue(QString("new.txt"));
    EXPECT_EQ(CreateBlankFile(missing, m_dialogs), "");
    // The message joins ENOENT's number, its system text from qt_error_string and the typed name;
    // it is both shown and logged.
    const QString expected = "CreateBlankFile error:  2 = " + qt_error_string(ENOENT) + " , filename=new.txt";
    EXPECT_EQ(messages(), QStringList{expected});
    EXPECT_EQ(logMessages(), QStringList{expected});

    QString none;
    m_dialogs.clear();
    // An empty directory is refused before any question is asked.
    EXPECT_EQ(CreateBlankFile(none, m_dialogs), "");
    EXPECT_EQ(messages(), QStringList{"No path specified - cant create a file"});
}

TEST_F(FileOperationsTest, RenameFileChecksTheFilesOwnDirectory) {
    WriteBytes(work("a.txt"), "content of a");
    WriteBytes(work("b.txt"), "content of b");
    // The session shows another directory, in which "c.txt" exists and "b.txt" does not.
    const QString shown = path("shown");
    ASSERT_TRUE(QDir(dir()).mkdir("shown"));
    WriteBytes(shown + "/c.txt", "elsewhere");

    m_dialogs.queue(QString("b.txt"));
    // b.txt exists beside a.txt, so the rename is refused even though the shown directory has no
    // b.txt.
    EXPECT_EQ(RenameFile(work("a.txt"), shown, m_dialogs), "");
    ASSERT_EQ(m_dialogs.prompts().size(), 2);
    // The question still names the shown directory as passed in, not the file's own.
    EXPECT_EQ(m_dialogs.prompts()[0].text, "Renaming a.txt in the directory " + shown + "\r\nEnter new filename");
    EXPECT_EQ(m_dialogs.prompts()[0].title, "Rename File");
    EXPECT_EQ(m_dialogs.prompts()[0].defaultText, "a.txt");
    EXPECT_EQ(m_dialogs.prompts()[1].text, "Cant rename file - b.txt already exists");
    EXPECT_EQ(ReadBytes(work("a.txt")), "content of a");
    EXPECT_EQ(ReadBytes(work("b.txt")), "content of b");

    m_dialogs.clear();
    m_dialogs.queue(QString("c.txt"));
    // c.txt exists only in the shown directory, so the rename in work goes ahead and the other
    // file is left alone.
    EXPECT_EQ(RenameFile(work("a.txt"), shown, m_dialogs), "c.txt");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(QFile::exists(work("a.txt")));
    EXPECT_EQ(ReadBytes(work("c.txt")), "content of a");
    EXPECT_EQ(ReadBytes(shown + "/c.txt"), "elsewhere");
}

TEST_F(FileOperationsTest, RenameFileOfAVanishedFileReportsTheError) {
    m_dialogs.queue(QString("new.txt"));
    // The question is still asked, and the rename of the missing file then fails with ENOENT.
    EXPECT_EQ(RenameFile(work("gone.txt"), m_work, m_dialogs), "");
    const QString expected = "RenameFile error:  2 = " + qt_error_string(ENOENT) + " , filename=gone.txt";
    EXPECT_EQ(messages(), QStringList{expected});
    EXPECT_EQ(logMessages(), QStringList{expected});
    EXPECT_TRUE(workEntries().isEmpty());
}

TEST_F(FileOperationsTest, CreateNewDirAsksCreatesAndRefusesATakenName) {
    QString name;
    m_dialogs.queue(QString("notes"));
    // The result is the new folder's full path with a trailing slash.
    EXPECT_EQ(CreateNewDir(m_work, name, m_dialogs), m_work + "/notes/");
    EXPECT_EQ(name, "notes");
    ASSERT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_EQ(m_dialogs.prompts()[0].text,
              "Creating New Subdirectory under " + m_work + "\r\nEnter the name of the Folder to create");
    EXPECT_EQ(m_dialogs.prompts()[0].title, "Create New Directory");
    EXPECT_EQ(m_dialogs.prompts()[0].defaultText, "");
    EXPECT_TRUE(QDir(work("notes")).exists());
    EXPECT_EQ(logMessages(), QStringList{"Created Directory 'notes/' in " + m_work});

    // Asked again: the taken name is reported with the question's title.
    name.clear();
    m_dialogs.clear();
    // The trailing slash is dropped from the typed answer, so name becomes "notes" and the taken
    // name is found.
    m_dialogs.queue(QString("notes/"));
    EXPECT_EQ(CreateNewDir(m_work, name, m_dialogs), NameAlreadyExists);
    EXPECT_EQ(name, "notes");
    ASSERT_EQ(m_dialogs.prompts().size(), 2);
    EXPECT_EQ(m_dialogs.prompts()[1].text, "Cant create this file - it already exists");
    EXPECT_EQ(m_dialogs.prompts()[1].title, "Create New Directory");

    // A given name is not asked for; a file of that name is taken too.
    WriteBytes(work("plain"), "x");
    name = "plain";
    m_dialogs.clear();
    // A preset name skips the question, so the only prompt is the refusal, titled with
    // DefaultTitle; an existing plain file also counts as taken.
    EXPECT_EQ(CreateNewDir(m_work + "/", name, m_dialogs), NameAlreadyExists);
    EXPECT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_EQ(m_dialogs.prompts()[0].title, DefaultTitle);
}

TEST_F(FileOperationsTest, CreateNewDirFailures) {
    QString name = "x";
    // An empty parent is refused before anything is tried.
    EXPECT_EQ(CreateNewDir("", name, m_dialogs), "");
    EXPECT_EQ(messages(), QStringList{"No path specified - cant create sub directory"});

    m_dialogs.clear();
    EXPECT_EQ(CreateNewDir(work("missing"), name, m_dialogs), "");
    const QString expected = "CreateNewDir error:  2 = " + qt_error_string(ENOENT) + " , filename=x";
    EXPECT_EQ(messages(), QStringList{expected});
    EXPECT_EQ(logMessages(), QStringList{expected});
}

TEST_F(FileOperationsTest, RenameDirectoryWithinItsParent) {
    ASSERT_TRUE(QDir(m_work).mkpath("old/inner"));
    ASSERT_TRUE(QDir(m_work).mkdir("taken"));

    // The source path may end in "/"; the target "taken" exists, so nothing moves and both folders
    // stay as they were.
    EXPECT_EQ(RenameDirectory(work("old/"), "taken", m_dialogs), "");
    EXPECT_EQ(messages(), QStringList{"Cant rename file - taken already exists"});
    EXPECT_TRUE(QDir(work("old/inner")).exists());
    EXPECT_TRUE(QDir(work("taken")).isEmpty());

    m_dialogs.clear();
    EXPECT_EQ(RenameDirectory(work("old/"), "new", m_dialogs), m_work + "/new/");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(QDir(work("old")).exists());
    EXPECT_TRUE(QDir(work("new/inner")).exists());
    // The log text has two spaces before "in" and names the old folder with its slash.
    EXPECT_EQ(logMessages(), QStringList{"renamed directory old to new  in " + m_work + "/old/"});

    m_dialogs.clear();
    // The root has no parent to rename within, so a selection is asked for.
    EXPECT_EQ(RenameDirectory("/", "root", m_dialogs), "");
    EXPECT_EQ(messages(), QStringList{"Select a directory to rename"});
}

TEST_F(FileOperationsTest, DeleteKeepsTheNewestCopyInTheDeletedFolder) {
    WriteBytes(work("a.txt"), "first");
    // true asks for a copy to be kept first; the first deletion also creates the deleted folder
    // and logs that.
    EXPECT_TRUE(DeleteFileWithCopy(work("a.txt"), true, m_dialogs));
    EXPECT_FALSE(QFile::exists(work("a.txt")));
    EXPECT_EQ(ReadBytes(path("deleted/a.txt")), "first");
    EXPECT_EQ(logMessages(), (QStringList{"Created Directory 'deleted/' in " + dir(), "Deleted " + work("a.txt")}));

    // The second time the folder exists and the older copy is replaced.
    WriteBytes(work("a.txt"), "second");
    EXPECT_TRUE(DeleteFileWithCopy(work("a.txt"), true, m_dialogs));
    EXPECT_EQ(ReadBytes(path("deleted/a.txt")), "second");
    // Only one line is added this time: the folder already exists, so there is no creation line.
    EXPECT_EQ(logMessages().size(), 3);
    EXPECT_TRUE(messages().isEmpty());

    // Without the flag nothing is kept.
    WriteBytes(work("b.txt"), "gone");
    EXPECT_TRUE(DeleteFileWithCopy(work("b.txt"), false, m_dialogs));
    EXPECT_FALSE(QFile::exists(work("b.txt")));
    EXPECT_FALSE(QFile::exists(path("deleted/b.txt")));
}

TEST_F(FileOperationsTest, AFileWhoseCopyCannotBeKeptIsNotDeleted) {
    // One obstacle puts a file where the deleted folder belongs, the other a folder where the copy
    // belongs.
    const std::function<void()> obstacles[] = {
        [&] { WriteBytes(path("deleted"), "a file where the folder belongs"); },
        [&] { ASSERT_TRUE(QDir(dir()).mkpath("deleted/a.txt")); },
    };
    for (const auto& putObstacle : obstacles) {
        // Clears what the previous case left, since the obstacle may be a folder or a file.
        QDir(path("deleted")).removeRecursively();
        QFile::remove(path("deleted"));
        m_dialogs.clear();
        putObstacle();
        WriteBytes(work("a.txt"), "precious");
        // When the copy cannot be made, the original must stay and the deletion is not logged.
        EXPECT_FALSE(DeleteFileWithCopy(work("a.txt"), true, m_dialogs));
        EXPECT_EQ(ReadBytes(work("a.txt")), "precious");
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(messages().last().startsWith("Cannot keep a copy of '" + work("a.txt") + "'"));
        EXPECT_TRUE(logMessages().last().startsWith("File Deletion error:  "));
        EXPECT_FALSE(logMessages().contains("Deleted " + work("a.txt")));
    }
}

// A file the system will not delete keeps no copy, and the copy kept from an earlier
// deletion of the same name is left as it was.
TEST_F(FileOperationsTest, AFileThatStaysLeavesNoCopyBehind) {
    // lock and unlock surround the deletion, so a case can change permissions and restore them
    // afterwards.
    struct Case {
        QString file;
        std::function<void()> lock, unlock;
    };
    QList<Case> cases;
    // Nobody, not even the superuser, deletes the files of /proc.
    if (QFileInfo(QStringLiteral("/proc/version")).isFile())
        cases.append({QStringLiteral("/proc/version"), [] {}, [] {}});
    // Only where permissions are enforced: taking write permission off the work folder stops its
    // entries from being deleted.
    if (PermissionsApply()) {
        WriteBytes(work("locked.txt"), "stays");
        const auto mode = [this](QFile::Permissions permissions) {
            // Builds a step that sets the work folder's permissions and asserts that this worked.
            return [this, permissions] { ASSERT_TRUE(QFile::setPermissions(m_work, permissions)); };
        };
        cases.append({work("locked.txt"), mode(QFile::ReadOwner | QFile::ExeOwner),
                      mode(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)});
    }
    if (cases.isEmpty())
        GTEST_SKIP() << "no file here that cannot be deleted";
    ASSERT_TRUE(QDir(dir()).mkdir("deleted"));
    for (const Case& c : cases) {
        const QString kept = path("deleted/") + QFileInfo(c.file).fileName();
        WriteBytes(kept, "older copy");
        m_dialogs.clear();
        c.lock();
        EXPECT_FALSE(DeleteFileWithCopy(c.file, true, m_dialogs)) << c.file.toStdString();
        // Restored before the checks, so the file can be read and later cleanup works.
        c.unlock();
        EXPECT_TRUE(QFileInfo(c.file).isFile());
        EXPECT_EQ(messages(), QStringList{"Cannot delete the file '" + c.file +
                                          "'\r\nIt may be read only, or you may not have permission to delete it"});
        EXPECT_EQ(ReadBytes(kept), "older copy") << c.file.toStdString();
        EXPECT_EQ(QDir(path("deleted")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(c.file).fileName()});
        // Removed so that the next case finds the deleted folder empty except for its own older
        // copy.
        QFile::remove(kept);
    }
}

TEST_F(FileOperationsTest, AFailedDeletionIsShownAndLogged) {
    ASSERT_TRUE(QDir(m_work).mkdir("folder"));
    // A missing file and a folder both fail with the same message, and the log line ends with the
    // target.
    for (const QString& target : {work("missing.txt"), work("folder")}) {
        m_dialogs.clear();
        EXPECT_FALSE(DeleteFileWithCopy(target, false, m_dialogs));
        EXPECT_EQ(messages(), QStringList{"Cannot delete the file '" + target +
                                          "'\r\nIt may be read only, or you may not have permission to delete it"});
        EXPECT_TRUE(logMessages().last().startsWith("File Deletion error:  "));
        EXPECT_TRUE(logMessages().last().endsWith(" , filename=" + target));
    }
    EXPECT_TRUE(QDir(work("folder")).exists());
}

// Owner read, write and execute, so a file passes the permission part of the program test.
constexpr QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A program is a file with execute permission that is a binary or a script; the permission
// alone (every file of a FAT stick has it) or the name's ending makes a document.
TEST_F(FileOperationsTest, LaunchStartsProgramsAndOpensDocuments) {
    struct Case {
        QString name;
        QByteArray content;  // no file at all when null
        bool executable;
        QString kind;
    };
    // Only a shebang script or a binary header with the execute bit counts as a program; text,
    // empty content, a name ending or the execute bit alone gives a document.
    const Case cases[] = {
        {"tool", "#!/bin/sh\n", true, "program"},
        {"binary", QByteArray("\x7F" "ELF\x02\x01\x01", 7), true, "program"},
        {"notes.txt", "plain text", true, "document"},
        {"empty", "", true, "document"},
        {"E", "E", true, "document"},
        {"script.sh", "#!/bin/sh\n", false, "document"},
        {"notes\u202Etxt.sh", "plain text", true, "document"},
        {"run.bat", {}, false, "document"},
        {"RUN.BAT", "@echo off\r\n", true, "document"},
        {"setup.Exe", "MZ", true, "document"},
        {"sitcom", "a document whose name ends in com", false, "document"},
        {"folder", {}, false, "document"},
    };
    ASSERT_TRUE(QDir(m_work).mkdir("folder"));
    for (const Case& c : cases) {
        // A null content means no file is written: run.bat stays missing, and folder was made by
        // mkdir above.
        if (c.content.isNull())
            continue;
        WriteBytes(work(c.name), c.content);
        if (c.executable) {
            ASSERT_TRUE(QFile::setPermissions(work(c.name), Executable));
        }
    }
    for (const Case& c : cases) {
        FakeLauncher launcher;
        m_dialogs.clear();
        // A Yes is queued each time, so programs start; documents ask nothing, which is checked
        // through the prompt count.
        m_dialogs.queue(MsgResult::Yes);
        LaunchFile(work(c.name), launcher, m_dialogs);
        const bool program = c.kind == "program";
        EXPECT_EQ(IsProgramFile(work(c.name)), program) << c.name.toStdString();
        const FakeLauncher::Call expected = program ? FakeLauncher::Call{"program", work(c.name), {}, m_work + "/"}
                                                    : FakeLauncher::Call{"document", work(c.name), {}, {}};
        EXPECT_EQ(launcher.calls, QList<FakeLauncher::Call>{expected}) << c.name.toStdString();
        EXPECT_EQ(m_dialogs.prompts().size(), program ? 1 : 0) << c.name.toStdString();
    }
    EXPECT_TRUE(logMessages().isEmpty());  // success is logged below the log's threshold

    FakeLauncher launcher;
    // An empty path starts nothing and asks nothing.
    LaunchFile("", launcher, m_dialogs);
    EXPECT_TRUE(launcher.calls.isEmpty());
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
}

// Once a session, each program is started only after a Yes. The question shows the name with
// its direction controls spelt out: reversed, "run\u202Etxt.sh" would read "runhs.txt".
TEST_F(FileOperationsTest, AProgramRunsOnlyAfterTheUserAgreedOnceASession) {
    const QString tricky = work("run\u202Etxt.sh");
    const QString other = work("other");
    for (const QString& program : {tricky, other}) {
        WriteBytes(program, "#!/bin/sh\n");
        ASSERT_TRUE(QFile::setPermissions(program, Executable));
    }
    const FakeLauncher::Call started{"program", tricky, {}, m_work + "/"};
    FakeLauncher session;

    LaunchFile(tricky, session, m_dialogs);  // unanswered: No
    EXPECT_TRUE(session.calls.isEmpty());
    ASSERT_EQ(m_dialogs.prompts().size(), 1);
    const ScriptedDialogs::Prompt& question = m_dialogs.prompts()[0];
    EXPECT_EQ(question.text, "Do you want to run the program '" + m_work +
                                 "/run<U+202E>txt.sh'?\r\nRun only programs you trust: a program can change or "
                                 "delete your files.");
    EXPECT_EQ(question.title, "Run Program");
    // The question offers Yes and No, so an unanswered one counts as No.
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Question);

    m_dialogs.clear();
    m_dialogs.queue(MsgResult::Yes);
    LaunchFile(tricky, session, m_dialogs);  // asked again after a No
    EXPECT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_EQ(session.calls, QList<FakeLauncher::Call>{started});

    m_dialogs.clear();
    // After a Yes, the same launcher starts that program again without asking.
    LaunchFile(tricky, session, m_dialogs);
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());
    EXPECT_EQ(session.calls, (QList<FakeLauncher::Call>{started, started}));

    // Consent is per program: the other one is asked about, and with no answer it is not started.
    LaunchFile(other, session, m_dialogs);  // another program is asked about
    EXPECT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_EQ(session.calls.size(), 2);

    // A new launcher is a new session, so the question comes back; consent is held by the launcher
    // object.
    FakeLauncher nextSession;
    m_dialogs.clear();
    LaunchFile(tricky, nextSession, m_dialogs);
    EXPECT_EQ(m_dialogs.prompts().size(), 1);
    EXPECT_TRUE(nextSession.calls.isEmpty());
}

TEST_F(FileOperationsTest, LaunchFailuresShowTheClosestMessage) {
    struct Case {
        Launcher::Result result;
        QString name;
        QString message;
    };
    const Case cases[] = {
        {Launcher::Result::NoAssociation, "data.xyz", "No association for file extension"},
        {Launcher::Result::FileNotFound, "gone.txt", "File not found"},
        {Launcher::Result::AccessDenied, "locked.txt", "Access denied"},
        {Launcher::Result::Failed, "broken", "Unknown error"},
    };
    WriteBytes(work("broken"), "#!/no/such/interpreter\n");
    ASSERT_TRUE(QFile::setPermissions(work("broken"), Executable));
    for (const Case& c : cases) {
        FakeLauncher launcher;
        launcher.result = c.result;
        // Keyed by canonical path, so the failure message is the one prompt; for documents it
        // changes nothing.
        launcher.allowProgram(QFileInfo(work(c.name)).canonicalFilePath());  // "broken" asks no more
        m_dialogs.clear();
        LaunchFile(work(c.name), launcher, m_dialogs);
        ASSERT_EQ(m_dialogs.prompts().size(), 1);
        EXPECT_EQ(m_dialogs.prompts()[0].text, c.message);
        EXPECT_EQ(m_dialogs.prompts()[0].buttons, MsgButtons::Ok);
        // Every failure logs the same line, whatever the result was.
        EXPECT_EQ(logMessages().last(), "Failed to ShellExecute '" + work(c.name) + "'");
    }
}

TEST_F(FileOperationsTest, ShellToDirectoryOpensATerminalThereOrSaysWhyNot) {
    FakeLauncher launcher;
    // On success it returns true and shows nothing.
    EXPECT_TRUE(ShellToDirectory(m_work, launcher, m_dialogs));
    EXPECT_EQ(launcher.calls, (QList<FakeLauncher::Call>{{"terminal", m_work, {}, {}}}));
    EXPECT_TRUE(m_dialogs.prompts().isEmpty());

    struct Case {
        Launcher::Result result;
        QString reason;
    };
    const Case cases[] = {
        {Launcher::Result::NoAssociation, "No terminal program was found on this computer"},
        {Launcher::Result::FileNotFound, "The directory was not found"},
        {Launcher::Result::Failed, "The terminal program could not be started"},
    };
    for (const Case& c : cases) {
        launcher.result = c.result;
        m_dialogs.clear();
        EXPECT_FALSE(ShellToDirectory(m_work, launcher, m_dialogs));
        // The shown message splits its reason with CRLF, while the log uses " - ".
        EXPECT_EQ(messages(), QStringList{"Cant open a terminal in " + m_work + "\r\n" + c.reason});
        EXPECT_EQ(logMessages().last(), "Cant open a terminal in " + m_work + " - " + c.reason);
    }
}

// Only the refusals: nothing here may start a real program.
TEST_F(FileOperationsTest, QtLauncherRefusesWhatItCannotStart) {
    // The real launcher, used only with inputs that it must refuse.
    QtLauncher launcher;
    WriteBytes(work("plain.txt"), "not a program");
    ASSERT_TRUE(QFile::setPermissions(work("plain.txt"), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(launcher.openDocument(work("missing.txt")), Launcher::Result::FileNotFound);
    EXPECT_EQ(launcher.startProgram(work("missing"), {}, m_work), Launcher::Result::FileNotFound);
    // A bare name that cannot be found as a program is reported as FileNotFound.
    EXPECT_EQ(launcher.startProgram("mirel-no-such-program", {}, m_work), Launcher::Result::FileNotFound);
    // A file without the execute bit and a directory are both refused as AccessDenied.
    EXPECT_EQ(launcher.startProgram(work("plain.txt"), {}, m_work), Launcher::Result::AccessDenied);
    EXPECT_EQ(launcher.startProgram(m_work, {}, m_work), Launcher::Result::AccessDenied);
    EXPECT_EQ(launcher.openTerminal(work("missing")), Launcher::Result::FileNotFound);
    if (PermissionsApply()) {
        // With write permission only, the file cannot be read, so opening it is refused.
        ASSERT_TRUE(QFile::setPermissions(work("plain.txt"), QFile::WriteOwner));
        EXPECT_EQ(launcher.openDocument(work("plain.txt")), Launcher::Result::AccessDenied);
    }
}

}  // namespace
}  // namespace mirel::test
