#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/IniFile.h"
#include "app/ListFiles.h"
#include "app/TextDecoding.h"
#include "support/TestSupport.h"
#include "ui/ListAbstractions.h"
#include "ui/ScriptedDialogs.h"

namespace mirel::test {
namespace {

// A named pipe that feeds whoever opens it for reading: the text, then the end of the
// data. A reader that waits in open() for a writer is let go that way, so a reader that
// wrongly opens the pipe shows the pipe's text instead of hanging the test.
class FeedingPipe {
public:
    FeedingPipe(const QString& fileName, const QByteArray& text) : m_name(QFile::encodeName(fileName)) {
        m_made = ::mkfifo(m_name.constData(), 0600) == 0;
        m_feeder = std::thread([this, text] {
            while (!m_stop) {
                // Opening for writing without blocking succeeds only while a reader has it open.
                const int fd = ::open(m_name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    [[maybe_unused]] const ssize_t written = ::write(fd, text.constData(), size_t(text.size()));
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FeedingPipe() {
        m_stop = true;
        m_feeder.join();
    }
    bool made() const { return m_made; }

private:
    QByteArray m_name;
    bool m_made = false;
    std::atomic<bool> m_stop = false;
    std::thread m_feeder;
};

class SafeReadsTest : public ProgramDirTest {
protected:
    // A sparse file one byte over the limit that begins with the given text.
    void WriteOversized(const QString& fileName, const QByteArray& start) {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(start), start.size());
        ASSERT_TRUE(file.resize(SmallFileLimit + 1));
    }
};

TEST_F(SafeReadsTest, OnlyRegularFilesUpToTheLimitAreRead) {
    WriteBytes(path("ten"), "0123456789");
    WriteBytes(path("eleven"), "0123456789A");
    WriteBytes(path("empty"), "");
    ASSERT_TRUE(QFile::link(path("ten"), path("link to ten")));
    ASSERT_TRUE(QFile::link("/dev/zero", path("link to zero")));
    FeedingPipe pipe(path("pipe"), "from the pipe\n");
    ASSERT_TRUE(pipe.made());

    const struct {
        QString name;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {path("ten"), "0123456789"},          {path("link to ten"), "0123456789"},
        {path("empty"), ""},                  {path("eleven"), std::nullopt},
        {path("missing"), std::nullopt},      {dir(), std::nullopt},
        {path("pipe"), std::nullopt},         {"/dev/zero", std::nullopt},
        {path("link to zero"), std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadRegularFile(c.name, 10), c.bytes) << c.name.toStdString();
}

// Settings and list files that are no files to read: each reader takes its usual way for
// a file it cannot read, and none waits on a pipe or reads a device.
TEST_F(SafeReadsTest, SettingsAndListReadersRefuseWhatIsNoRegularFile) {
    FeedingPipe pipe(path("pipe"), "[a]\nx=from the pipe\n");
    ASSERT_TRUE(pipe.made());
    const QString device = NullDeviceForTests(dir());
    ASSERT_FALSE(device.isEmpty());
    ASSERT_TRUE(QFile::link(device, path("device")));
    WriteOversized(path("oversized"), "[a]\nx=from the big file\n");

    for (const QString& name : {path("pipe"), path("device"), path("oversized")}) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo before(name);
        EXPECT_EQ(IniGetString(name, "a", "x"), "");
        EXPECT_FALSE(IniWriteString(name, "a", "y", "1"));  // not replaced by a file of one key
        EXPECT_EQ(QFileInfo(name).size(), before.size());
        EXPECT_EQ(QFileInfo(name).isFile(), before.isFile());

        bool ok = true;
        EXPECT_EQ(ReadListFile(name, &ok), QStringList());
        EXPECT_FALSE(ok);

        StringPlainList list;
        LoadFileToListBox(list, name, 1);
        EXPECT_EQ(list.entries, QStringList());
    }
}

TEST_F(SafeReadsTest, LoadTextFileTellsTheUserItCannotLoadAPipeOrDevice) {
    FeedingPipe pipe(path("pipe"), "from the pipe\r\n");
    ASSERT_TRUE(pipe.made());
    const QString device = NullDeviceForTests(dir());
    ASSERT_FALSE(device.isEmpty());
    ASSERT_TRUE(QFile::link(device, path("device")));

    ScriptedDialogs dialogs;
    EXPECT_EQ(LoadTextFile(path("pipe"), dialogs), "");
    EXPECT_EQ(LoadTextFile(path("device"), dialogs), "");
    const QStringList expected = {"Cant load the file " + path("pipe"), "Cant load the file " + path("device")};
    EXPECT_EQ(dialogs.promptTexts(), expected);
    EXPECT_EQ(logMessages(), expected);
}

}  // namespace
}  // namespace mirel::test
