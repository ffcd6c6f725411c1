#include "search/modFiles.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class PrintableStringsTest : public ProgramDirTest {
protected:
    QByteArray extract(const QByteArray& input) {
        WriteBytes(path("in.bin"), input);
        ExtractPrintableStrings(path("in.bin"), path("out.str"));
        return ReadBytes(path("out.str"));
    }
};

TEST_F(PrintableStringsTest, RunsOfPrintableBytesFollowTheByteRules) {
    using namespace std::string_literals;
    struct Case {
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"ab\0cd\x01"s, "abcd\r\n"},             // a NUL keeps the output line open
        {"abc", "abc"},                          // the whole file is one run
        {"", ""},
        {"ab\ncd", "abcd"},                      // LF neither ends nor joins a run
        {"ab\r\ncd\r\n", "ab\r\ncd\r\n"},         // CR ends the run and its line
        {"\x01\x02" "ab\x03\x04\x05" "cd\x06", "ab\r\ncd\r\n"},  // no empty lines
        {"\x1f\x7f\x1e\x80" "A\xff", "\x1f\x7f\r\nA\r\n"},  // 31..127 printable, 30 and 128 not
        {"ab\0\0cd\0"s, "abcd"},
        {"\0\0\0"s, ""},
        {"x\0\x01y"s, "xy"},                      // after a NUL the run is empty: no line end
        {"\xc3\xa9t\xc3\xa9", "t\r\n"},             // bytes of UTF-8 letters are not printable
    };
    for (const Case& c : cases) {
        const QByteArray input = QByteArray::fromStdString(c.input);
        EXPECT_EQ(extract(input), QByteArray::fromStdString(c.output)) << input.toHex().toStdString();
    }
}

TEST_F(PrintableStringsTest, RunsCrossingReadBlocksStayWhole) {
    // Several MB, so runs straddle any block size the reader uses.
    const QByteArray xs(3'000'001, 'x');
    const QByteArray ys(2'500'000, 'y');
    QByteArray input = xs + '\x01' + ys + '\0' + 'z' + '\n' + 'w';
    EXPECT_EQ(extract(input), xs + "\r\n" + ys + "zw");
    const QByteArray only(4'200'000, 'q');
    EXPECT_EQ(extract(only), only);
}

TEST_F(PrintableStringsTest, TheOutputFileIsReplacedOrLeftAloneWhenTheInputCannotBeRead) {
    WriteBytes(path("out.str"), QByteArray(1000, 'o'));
    EXPECT_EQ(extract("ab\x01"), "ab\r\n");

    WriteBytes(path("out.str"), "kept");
    ExtractPrintableStrings(path("missing.bin"), path("out.str"));
    EXPECT_EQ(ReadBytes(path("out.str")), "kept");
    ASSERT_FALSE(logMessages().isEmpty());
    EXPECT_TRUE(logMessages().last().contains(path("missing.bin"))) << logMessages().last().toStdString();

    // The file may be its own output: it is read to the end before it is replaced.
    WriteBytes(path("self.bin"), "ab\x01\x02" "cd");
    ExtractPrintableStrings(path("self.bin"), path("self.bin"));
    EXPECT_EQ(ReadBytes(path("self.bin")), "ab\r\ncd");
}

}  // namespace
}  // namespace mirel::test
