// The INI store: the settings file and every other file read through it.

#include "FuzzSupport.h"
#include "app/IniFile.h"

using namespace mirel;

namespace {

// A value that a write and a read give back unchanged: the read trims it, cuts it at a NUL
// and at the length limit, and the write turns line breaks into blanks.
bool KeepsAsIs(const QString& value) {
    return value == value.trimmed() && !value.contains(QChar(0)) && value.size() <= IniValueLimit &&
           !fuzz::HasLineEnd(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile ini{QString()};
    ini.readBytes(fuzz::Bytes(data, size));
    for (const QString& line : ini.lines())
        FUZZ_CHECK(!fuzz::HasLineEnd(line));

    // Saving keeps every line, comments and unknown ones included.
    IniFile reread{QString()};
    reread.readBytes(ini.bytes());
    FUZZ_CHECK(reread.lines() == ini.lines());

    // A value written into whatever the file holds reads back, before and after a save.
    const QString section = QStringLiteral("Fuzz");
    const QString key = QStringLiteral("Key");
    const QString value = ini.lines().value(0);
    ini.value(section, key);
    ini.setValue(section, key, value);
    reread.readBytes(ini.bytes());
    if (KeepsAsIs(value)) {
        FUZZ_CHECK(ini.value(section, key) == value);
        FUZZ_CHECK(reread.value(section, key) == value);
    }
    return 0;
}
