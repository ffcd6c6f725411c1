// The list-file reader: the pattern, extension and history lists the program keeps.

#include "FuzzSupport.h"
#include "app/ListFiles.h"

using namespace mirel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = ListFileLines(fuzz::Bytes(data, size));
    for (const QString& line : lines) {
        FUZZ_CHECK(!line.isEmpty());
        FUZZ_CHECK(!fuzz::HasLineEnd(line));
    }
    // What the program writes back after reading a list reads back the same.
    FUZZ_CHECK(ListFileLines(ListFileBytes(lines)) == lines);
    return 0;
}
