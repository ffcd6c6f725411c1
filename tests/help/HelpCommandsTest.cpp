/*
 * Tests the help menu commands against a fake main window whose scripted dialogs record every
 * prompt. Each test fires a menu action by object name and checks the help browser window, the
 * about box or the contact prompt that follows. The fixture hands HelpCommands a URL opener that
 * records each URL and reports success or failure from a flag, so the contact tests see what would
 * be opened without leaving the test. Help pages are read from the program directory that
 * ProgramDirTest provides.
 */
#include <QAction>
#include <QTextBrowser>
#include <QUrl>

#include "app/modConfig.h"
#include "help/HelpCommands.h"
#include "help/HelpPage.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class HelpCommandsTest : public ProgramDirTest {
protected:
    // Fires the menu action by its object name, as choosing the item from the menu would.
    void Trigger(const char* name) { fake.window.findChild<QAction*>(name)->trigger(); }
    // Answers null until the help window has been opened, so each test asserts on the result
    // before using it.
    QTextBrowser* HelpBrowser() {
        QWidget* help = fake.window.findChild<QWidget*>("frmHelp");
        return help ? help->findChild<QTextBrowser*>("txtHelp") : nullptr;
    }

    FakeMainWindow fake;
    QList<QUrl> opened;
    bool openWorks = true;
    // The opener records every URL it is given and answers with openWorks, which lets one case
    // make the open fail. fake is declared above commands, so it is built before the commands that
    // are given it.
    HelpCommands commands{fake, [this](const QUrl& url) {
                              opened << url;
                              return openWorks;
                          }};
};

TEST_F(HelpCommandsTest, ContentsShowsTheShippedPageInOneWindow) {
    Trigger("mnuHelpContents");
    QTextBrowser* browser = HelpBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("Printing"));
    EXPECT_FALSE(browser->accessibleName().isEmpty());
    // A second Contents must reuse the open help window, so exactly one browser exists afterwards.
    Trigger("mnuHelpContents");
    EXPECT_EQ(fake.window.findChildren<QTextBrowser*>().size(), 1);
}

TEST_F(HelpCommandsTest, AHelpPageBesideTheProgramIsShownInstead) {
    WriteBytes(path("mirel.html"), "<html><body><p>Local help</p></body></html>");
    Trigger("mnuHelpContents");
    ASSERT_NE(HelpBrowser(), nullptr);
    EXPECT_EQ(HelpBrowser()->toPlainText().trimmed(), "Local help");
}

TEST_F(HelpCommandsTest, AboutNamesTheProgramAndItsVersion) {
    Trigger("mnuHelpAbout");
    ASSERT_EQ(fake.scripted.prompts().size(), 1);
    const auto& about = fake.scripted.prompts()[0];
    EXPECT_EQ(about.title, "About Mirel");
    EXPECT_TRUE(about.text.startsWith("Mirel"));
    EXPECT_TRUE(about.text.contains("Version " + ProgramVersion()));
}

TEST_F(HelpCommandsTest, ContactButtonsOpenMailAndWeb) {
    struct Case {
        int choice;
        bool works;
        QList<QUrl> opened;
        QString message;
    };
    // Choice 0 opens the mail address, 1 the web address and 2 opens nothing. The last case fails
    // the web open, which adds a second prompt carrying the message.
    const Case cases[] = {
        {0, true, {QUrl(ContactMail)}, ""},
        {1, true, {QUrl(ContactWeb)}, ""},
        {2, true, {}, ""},
        {1, false, {QUrl(ContactWeb)}, "Cant open " + ContactWeb},
    };
    for (const Case& c : cases) {
        // The fixture lives across the loop, so the prompts, the recorded URLs and the queued
        // answer are reset before each case.
        fake.scripted.clear();
        opened.clear();
        openWorks = c.works;
        fake.scripted.queue(c.choice);
        Trigger("mnuHelpContact");
        EXPECT_EQ(opened, c.opened) << c.choice;
        EXPECT_EQ(fake.scripted.prompts()[0].choices.size(), 3);
        EXPECT_EQ(fake.scripted.prompts().size(), c.message.isEmpty() ? 1 : 2) << c.choice;
        if (!c.message.isEmpty())
            EXPECT_EQ(fake.scripted.prompts().last().text, c.message);
    }
}

}  // namespace
}  // namespace mirel::test
