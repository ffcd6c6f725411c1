/*
 * Checks ProgramPaths, which decides from the program folder whether the program runs portable or
 * installed and names each file's folder to match. It also checks CreateUserDirectories and
 * CreateDefaultFiles on a first installed start. The fixture builds a small machine under the test
 * folder and points HOME and the XDG variables into it, saving old values for TearDown. A portable
 * program keeps its files in the program folder. An installed one puts settings and lists in the
 * XDG config folder, logs and scratch files in the XDG data folder, and shared files in
 * share/mirel beside bin. The getters answer for the folder and layout last given to
 * ProgramPaths::set.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>

#include "app/DefaultFiles.h"
#include "app/ProgramPaths.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// A temporary machine: a home, per-user folders that do not exist yet, a portable program
// folder and an installed one (bin/ with share/mirel beside it).
class ProgramPathsTest : public ProgramDirTest {
protected:
    // Creates only the folders the cases need; the XDG folders stay missing so that creating them
    // can be checked.
    void SetUp() override {
        ProgramDirTest::SetUp();
        for (const char* name : {"home", "portable", "prefix/bin", "prefix/share/mirel"})
            ASSERT_TRUE(QDir(dir()).mkpath(name));
        SetEnvironment("HOME", path("home"));
        SetEnvironment("XDG_CONFIG_HOME", path("xdg/config"));
        SetEnvironment("XDG_DATA_HOME", path("xdg/data"));
    }
    // Restores the environment and makes the portable folder writable again, since one test takes
    // its write permission away.
    void TearDown() override {
        // Backwards, so that a variable set twice gets its first value back.
        for (auto it = m_savedEnvironment.rbegin(); it != m_savedEnvironment.rend(); ++it)
            it->second.isNull() ? qunsetenv(it->first) : qputenv(it->first, it->second);
        QFile::setPermissions(path("portable"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void SetEnvironment(const char* name, const QString& value) {
        // A null old value marks a variable that was unset, which TearDown then unsets again.
        m_savedEnvironment.emplace_back(name, qgetenv(name));
        qputenv(name, QFile::encodeName(value));
    }
    // prefix/bin has share/mirel beside it, which gives the installed layout.
    void StartInstalled() { ProgramPaths::set(path("prefix/bin"), "mirel"); }
    QString config(const QString& name) const { return path("xdg/config/mirel/" + name); }
    QString data(const QString& name) const { return path("xdg/data/mirel/" + name); }

    // Old values in the order they were replaced; a name can appear more than once.
    std::vector<std::pair<const char*, QByteArray>> m_savedEnvironment;
};

TEST_F(ProgramPathsTest, TheLayoutFollowsTheProgramFolder) {
    ASSERT_TRUE(QDir(dir()).mkpath("build/bin"));
    ASSERT_TRUE(QDir(dir()).mkpath("other/share/mirel"));  // share/mirel inside it, not beside it
    // Only prefix/bin, with share/mirel beside it, is installed, and a trailing separator changes
    // nothing.
    const struct {
        const char* folder;
        ProgramPaths::Layout layout;
    } cases[] = {
        {"portable", ProgramPaths::Layout::Portable},
        {"build/bin", ProgramPaths::Layout::Portable},      // a bin folder alone is not installed
        {"other", ProgramPaths::Layout::Portable},
        {"missing", ProgramPaths::Layout::Portable},        // its files fail to write, as before
        {"prefix/bin", ProgramPaths::Layout::Installed},
        {"prefix/bin/", ProgramPaths::Layout::Installed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramPaths::DecideLayout(path(c.folder)), c.layout) << c.folder;
}

TEST_F(ProgramPathsTest, AProgramFolderThatCannotBeWrittenIsInstalled) {
    if (!PermissionsApply())
        GTEST_SKIP() << "root writes to any folder";
    // Read and execute only: a program folder that cannot be written to counts as installed even
    // without share/mirel.
    ASSERT_TRUE(QFile::setPermissions(path("portable"), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(ProgramPaths::DecideLayout(path("portable")), ProgramPaths::Layout::Installed);
}

TEST_F(ProgramPathsTest, EachFileGoesToItsFolder) {
    // Each case names a getter and its expected path, relative to the test folder, under both
    // layouts.
    const struct {
        const char* what;
        std::function<QString()> name;
        const char* portable;
        const char* installed;
    } cases[] = {
        {"settings", ProgramPaths::iniFileName, "portable/mirel.ini", "xdg/config/mirel/mirel.ini"},
        {"path list", [] { return ProgramPaths::configFile("Source Code.pth"); }, "portable/Source Code.pth",
         "xdg/config/mirel/Source Code.pth"},
        {"patterns", DefaultPatternListFile, "portable/pattern.lis", "xdg/config/mirel/pattern.lis"},
        {"extensions", DefaultExtensionListFile, "portable/myXTN.txt", "xdg/config/mirel/myXTN.txt"},
        {"log", ProgramPaths::logFileName, "portable/mirel.log", "xdg/data/mirel/mirel.log"},
        {"error log", ProgramPaths::errorLogFileName, "portable/error.log", "xdg/data/mirel/error.log"},
        {"tools' temp", ProgramPaths::tempFileName, "portable/~MirelDgtrdkvx.tmp", "xdg/data/mirel/~MirelDgtrdkvx.tmp"},
        {"scrap paper", [] { return ProgramPaths::dataFile("scratch.ini"); }, "portable/scratch.ini",
         "xdg/data/mirel/scratch.ini"},
        {"help page", [] { return ProgramPaths::sharedFile("mirel.html"); }, "portable/mirel.html",
         "prefix/share/mirel/mirel.html"},
        {"pickers' start", ProgramPaths::startDirectory, "portable", "home"},
    };
    // The trailing separator does not appear in any path the getters build.
    ProgramPaths::set(path("portable/"), "mirel");
    ASSERT_EQ(ProgramPaths::layout(), ProgramPaths::Layout::Portable);
    for (const auto& c : cases)
        EXPECT_EQ(c.name(), path(c.portable)) << c.what;
    // The portable layout needs no user folders, so the call succeeds without creating anything
    // under xdg.
    EXPECT_TRUE(ProgramPaths::CreateUserDirectories());
    EXPECT_FALSE(QFileInfo::exists(path("xdg")));

    StartInstalled();
    ASSERT_EQ(ProgramPaths::layout(), ProgramPaths::Layout::Installed);
    // The program folder is still the one given to set.
    EXPECT_EQ(ProgramPaths::programDirectory(), path("prefix/bin"));
    for (const auto& c : cases)
        EXPECT_EQ(c.name(), path(c.installed)) << c.what;
}

TEST_F(ProgramPathsTest, WithoutXdgVariablesTheFoldersAreUnderHome) {
    // Without the XDG variables, the folders fall back to HOME/.config and HOME/.local/share.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    StartInstalled();
    EXPECT_EQ(ProgramPaths::configDirectory(), path("home/.config/mirel"));
    EXPECT_EQ(ProgramPaths::dataDirectory(), path("home/.local/share/mirel"));
}

// A copy that is installed only by being read-only has no share/mirel: its help page is
// looked for beside it, where the built-in page stands in when there is none.
TEST_F(ProgramPathsTest, SharedFilesStayBesideAProgramWithoutTheInstalledLayout) {
    // The third argument forces the installed layout. With no share/mirel beside the folder,
    // shared files are looked for in the program folder, while settings still go to the config
    // folder.
    ProgramPaths::set(path("portable"), "mirel", ProgramPaths::Layout::Installed);
    EXPECT_EQ(ProgramPaths::sharedFile("mirel.html"), path("portable/mirel.html"));
    EXPECT_EQ(ProgramPaths::iniFileName(), config("mirel.ini"));
}

TEST_F(ProgramPathsTest, TheFirstStartMakesTheFoldersAndFillsThemWithDefaults) {
    StartInstalled();
    ASSERT_TRUE(ProgramPaths::CreateUserDirectories());
    // DefaultExtensionListFile names myXTN.txt in the config folder, so every default file lands
    // there.
    ASSERT_TRUE(CreateDefaultFiles(DefaultExtensionListFile()));

    for (const char* name : {"Documents and Notes.pth", "System Files.pth", "Source Code.pth", "pattern.lis", "myXTN.txt"})
        EXPECT_TRUE(QFileInfo(config(name)).isFile()) << name;
    // The log appears in the data folder, written by the messages that creating the defaults logs.
    EXPECT_TRUE(QFileInfo(data("mirel.log")).isFile());
    // Both folders are private: neither group nor others may read them.
    for (const QString& folder : {ProgramPaths::configDirectory(), ProgramPaths::dataDirectory()})
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0) << folder.toStdString();
    // The lists offer the user's home, never the program's read-only folder.
    for (const char* name : {"Documents and Notes.pth", "Source Code.pth"}) {
        const QByteArray lines = ReadBytes(config(name));
        // The CR LF after the home path shows that home itself is an entry, not only a folder
        // inside it.
        EXPECT_TRUE(lines.contains(QFile::encodeName(path("home")) + "\r\n")) << name;
        EXPECT_FALSE(lines.contains("prefix")) << name;
    }
    // Nothing was written beside the program: prefix still holds only bin and share, and bin is
    // empty.
    EXPECT_EQ(QDir(path("prefix")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"bin", "share"}));
    EXPECT_TRUE(QDir(path("prefix/bin")).isEmpty());
}

TEST_F(ProgramPathsTest, AFolderThatCannotBeMadeIsLoggedAndStartUpGoesOn) {
    // A plain file where XDG_CONFIG_HOME points makes the mirel folder impossible to create.
    WriteBytes(path("xdg-file"), "a file where the config folder's parent should be");
    // Setting the variable a second time records its earlier value again, and TearDown restores
    // both in reverse order.
    SetEnvironment("XDG_CONFIG_HOME", path("xdg-file"));
    StartInstalled();

    // The failure is returned and logged once, without stopping the start-up.
    EXPECT_FALSE(ProgramPaths::CreateUserDirectories());
    EXPECT_EQ(logMessages(), QStringList{"Cant create the folder " + path("xdg-file/mirel") +
                                         ", going on with the default settings"});
    EXPECT_FALSE(CreateDefaultFiles(DefaultExtensionListFile()));  // the defaults stay in memory
}

}  // namespace
}  // namespace mirel::test
