/*
 * Drives a real main window through MainWindowDriver to check the recovery copies of unsaved
 * edits. It checks that edits are mirrored into a recovery folder, that the copy goes once the
 * edits are saved or discarded, that a failure to keep copies is logged once, and that copies left
 * by an earlier run are offered at the next start. SetUp writes three documents. Start builds a
 * window over them with editing on and the copy delays set by the test. Copies arrive on timers
 * and offers come after start, so the helpers poll the folder or the scripted dialogs. Each case
 * loop shares the fixture, so every case clears what the previous one left.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <optional>

#include "app/modConfig.h"
#include "document/RecoveryCommands.h"
#include "document/RecoveryStore.h"
#include "document/TextArea.h"
#include "support/MainWindowDriver.h"

namespace mirel::test {
namespace {

// Used as a copy delay to keep that timer out of play: it is far longer than the 10000 ms any wait
// in these tests allows.
constexpr int Never = 3600 * 1000;

class RecoveryWindowTest : public MainWindowDriver {
protected:
    void SetUp() override {
        MainWindowDriver::SetUp();
        // Only the docs folder is made here. The recovery folder is left for the code under test
        // to create, and one test puts a plain file in its place.
        ASSERT_TRUE(QDir(dir()).mkpath("docs"));
        docs = path("docs");
        folder = path("recovery");
        // a.txt has CRLF endings so a copy can show the file's own line endings kept. b.txt is a
        // second file to move to, and c.rtf takes the rich-text save path.
        WriteBytes(docs + "/a.txt", "alpha\r\nline two\r\n");
        WriteBytes(docs + "/b.txt", "beta\n");
        WriteBytes(docs + "/c.rtf", "{\\rtf1\\ansi Hello {\\b bold} text.\\par}");
    }
    // Editing on, on the docs folder; copies are taken as soon as the test says.
    std::unique_ptr<frmMirel> Start(int idleDelay = 10, int longestDelay = Never) {
        CreateDefaultIni(path("mirel.ini"));
        auto window =
            MainWindowDriver::Start({{"last_session/glbPathname", docs}, {"TextEditor/ReadOnly", "0"}});
        // If the window has no RecoveryCommands child, findChild gives null and the delays keep
        // their defaults.
        if (auto* recovery = window->findChild<RecoveryCommands*>("RecoveryCommands"))
            recovery->setCopyDelays(idleDelay, longestDelay);
        return window;
    }
    // The copies of unsaved edits in the recovery folder.
    QStringList Copies() const {
        // Only .txt and .rtf names count, sorted by name, so Copies()[0] is stable and other files
        // in the folder are ignored.
        return QDir(folder).entryList({"*.txt", "*.rtf"}, QDir::Files, QDir::Name);
    }
    bool WaitForCopies(qsizetype count) {
        // Polls up to 10000 ms, because copies are written on a timer. It returns false on a
        // timeout, and callers turn that into an ASSERT.
        return QTest::qWaitFor([&] { return Copies().size() == count; }, 10000);
    }
    // What a program killed with unsaved edits leaves behind.
    void LeaveCrashedCopy(const QString& original, const QByteArray& bytes) {
        // Writes a copy under the name "crashed" for the given original, stamped now, as an
        // earlier run killed mid-edit would have left it.
        ASSERT_TRUE(WriteRecoveryCopy(folder, "crashed", original, bytes, QDateTime::currentDateTime()));
    }
    // The question that offers a recovered text, once the started window asked it.
    std::optional<ScriptedDialogs::Prompt> Offer() {
        std::optional<ScriptedDialogs::Prompt> offer;
        QTest::qWaitFor(
            [&] {
                // Rescans every prompt on each poll and keeps the last Choice prompt, so file
                // dialogs and messages are passed over. The result stays empty if no Choice
                // appears within 10000 ms.
                for (const auto& prompt : dialogs.prompts())
                    if (prompt.kind == ScriptedDialogs::Kind::Choice)
                        offer = prompt;
                return offer.has_value();
            },
            10000);
        return offer;
    }

    QString docs;
    QString folder;
};

TEST_F(RecoveryWindowTest, UnsavedEditsAreCopiedAsASaveWouldWriteThem) {
    // Each case makes one of the two delays short: the idle delay after a pause in typing, or the
    // longest delay that caps steady typing.
    const struct {
        const char* file;
        int idleDelay;
        int longestDelay;  // steady typing gets a copy without a pause
    } cases[] = {
        {"a.txt", 10, Never},
        {"a.txt", Never, 10},
        {"c.rtf", 10, Never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Removes copies from the previous case so the count starts at zero.
        QDir(folder).removeRecursively();
        auto window = Start(c.idleDelay, c.longestDelay);
        ClickFile(*window, c.file);
        EXPECT_TRUE(Copies().isEmpty());  // nothing to keep before an edit
        Type(*window, "x");
        ASSERT_TRUE(WaitForCopies(1));
        const QString copy = folder + "/" + Copies()[0];
        // The copy must equal bytesToSave for the original path, which is what a save would write.
        // For a.txt with "x" typed at the start, that is "xalpha\r\nline two\r\n", CRLF kept. The
        // comparison polls because the copy is rewritten on a timer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadBytes(copy) == Text(*window)->bytesToSave(docs + "/" + c.file); }));
        // For RTF only the header is checked; the exact bytes belong to the codec.
        if (QString(c.file) == "a.txt")
            EXPECT_EQ(ReadBytes(copy), "xalpha\r\nline two\r\n");
        else
            EXPECT_TRUE(ReadBytes(copy).startsWith("{\\rtf1"));
    }
}

TEST_F(RecoveryWindowTest, TheCopyGoesWhenTheEditsAreSavedOrDiscarded) {
    const struct {
        const char* name;
        // settle ends the edits one of three ways. onDisk is what a.txt must then hold, and it
        // carries the typed x only when the edits were saved.
        std::function<void(frmMirel&)> settle;
        QByteArray onDisk;
    } cases[] = {
        {"saved", [](frmMirel& w) { Trigger(w, "mnuFileSave"); }, "xalpha\r\nline two\r\n"},
        {"discarded moving on",
         [this](frmMirel& w) {
             // No answers the question about saving, so the edits are dropped when moving to
             // b.txt, or, in the next case, on exit.
             dialogs.queue(MsgResult::No);
             ClickFile(w, "b.txt");
         },
         "alpha\r\nline two\r\n"},
        {"closed without saving",
         [this](frmMirel& w) {
             dialogs.queue(MsgResult::No);
             Trigger(w, "mnuFileExit");
         },
         "alpha\r\nline two\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = Start();
        ClickFile(*window, "a.txt");
        Type(*window, "x");
        ASSERT_TRUE(WaitForCopies(1));
        c.settle(*window);
        EXPECT_TRUE(Copies().isEmpty());
        EXPECT_EQ(ReadBytes(docs + "/a.txt"), c.onDisk);
        // Puts a.txt back for the next case. processEvents lets any pending copy timer run, so a
        // late write would show up in the check below.
        WriteBytes(docs + "/a.txt", "alpha\r\nline two\r\n");
        QCoreApplication::processEvents();
        EXPECT_TRUE(Copies().isEmpty());  // no write still on its way brings it back
    }
}

TEST_F(RecoveryWindowTest, WhenNoCopyCanBeKeptTheLogSaysSoOnce) {
    // A plain file where the folder should be makes creating or writing the recovery folder fail.
    WriteBytes(folder, "a file where the folder should be");
    auto window = Start();
    ClickFile(*window, "a.txt");
    const auto failures = [&] {
        return logMessages().filter("Recovery - no copies of unsaved edits can be kept in " + folder).size();
    };
    Type(*window, "x");
    // The first failed copy logs the message once. The second edit and the 50 ms wait check that
    // later failures stay silent, and the text, "y" then "x" typed at the start, shows editing
    // goes on regardless.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures() == 1; }, 10000));
    Type(*window, "y");
    QTest::qWait(50);
    EXPECT_EQ(failures(), 1);
    EXPECT_EQ(Text(*window)->text(), "yxalpha\r\nline two\r\n");
}

TEST_F(RecoveryWindowTest, AtTheNextStartTheRecoveredEditsAreOffered) {
    // Three answers to the offer: 0 shows the recovered text, 1 throws it away, and no queued
    // answer leaves the dialog to its default way out.
    const struct {
        const char* name;
        std::optional<int> choice;  // unscripted: the way out, decide later
        QString shown;
        bool modified;
        bool crashedCopyStays;
        const char* logged;
    } cases[] = {
        {"show", 0, "recovered\r\ntext", true, false, "Recovery - showing the recovered edits to "},
        {"throw away", 1, "", false, false, "Recovery - threw away the recovered edits to "},
        {"later", std::nullopt, "", false, true, "Recovery - kept the recovered edits to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the prompts of the previous start so Offer finds this start's question.
        dialogs.clear();
        WriteBytes(docs + "/a.txt", "alpha\r\nline two\r\n");
        LeaveCrashedCopy(docs + "/a.txt", "recovered\r\ntext");
        if (c.choice)
            dialogs.queue(*c.choice);
        auto window = Start();
        const auto offer = Offer();
        ASSERT_TRUE(offer);
        EXPECT_TRUE(offer->text.startsWith("Mirel closed unexpectedly. Unsaved edits to " + docs + "/a.txt from "))
            << offer->text.toStdString();
        EXPECT_EQ(offer->choices.size(), 3);
        EXPECT_EQ(Text(*window)->text(), c.shown);
        // Only a shown text marks the session modified, since it differs from a.txt on disk.
        EXPECT_EQ(window->session().TextModified, c.modified);
        // A shown text is this program's to keep from now on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/crashed.txt") == c.crashedCopyStays; }));
        // A shown text takes one copy of its own while crashed.txt goes. "later" keeps
        // crashed.txt, and throwing away leaves none.
        EXPECT_EQ(Copies().size(), c.modified || c.crashedCopyStays ? 1 : 0);
        EXPECT_TRUE(logMessages().last().startsWith(c.logged)) << logMessages().last().toStdString();
        if (c.modified) {
            Trigger(*window, "mnuFileSave");
            EXPECT_EQ(ReadBytes(docs + "/a.txt"), "recovered\r\ntext");
            EXPECT_TRUE(Copies().isEmpty());
        }
        // The file on disk changes only when the shown text is saved.
        EXPECT_EQ(ReadBytes(docs + "/a.txt").startsWith("alpha"), !c.modified);
        window.reset();
        // Removes the crashed copy if a case kept it, so the next case starts from a single fresh
        // one.
        RemoveRecoveryCopy(folder, "crashed");
    }
}

TEST_F(RecoveryWindowTest, EditsOfAFileThatIsGoneAreSavedWhereTheUserSays) {
    const struct {
        const char* name;
        QString saveAs;  // "": the user cancels
    } cases[] = {
        {"saved", "saved.txt"},
        {"cancelled", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        LeaveCrashedCopy(docs + "/gone.txt", "only here\n");
        // Two answers in order: 0 shows the text on the offer, then the save-as path, where an
        // empty QString cancels.
        dialogs.queue(0);
        dialogs.queue(c.saveAs.isEmpty() ? QString() : docs + "/" + c.saveAs);
        auto window = Start();
        const auto offer = Offer();
        ASSERT_TRUE(offer);
        // When the original is gone, the offer says so, and showing the text goes on to ask where
        // to save it.
        EXPECT_TRUE(offer->text.contains(docs + "/gone.txt no longer exists"));
        if (c.saveAs.isEmpty()) {
            // Cancelling keeps the crashed copy for a later start.
            EXPECT_EQ(Copies(), QStringList({"crashed.txt"}));
        } else {
            EXPECT_EQ(ReadBytes(docs + "/saved.txt"), "only here\n");
            EXPECT_TRUE(Copies().isEmpty());
            // Saving elsewhere makes the new path the session's current file.
            EXPECT_EQ(window->session().glbFilename, docs + "/saved.txt");
        }
        window.reset();
        RemoveRecoveryCopy(folder, "crashed");
    }
}

}  // namespace
}  // namespace mirel::test
