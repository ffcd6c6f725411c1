// The path-list reader: the folders of a "*.pth" list as the browser shows them.

#include "FuzzSupport.h"
#include "app/ListFiles.h"
#include "browse/PathLists.h"
#include "tools/LineTools.h"

using namespace mirel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList entries = PathListEntries(fuzz::Bytes(data, size));
    for (const QString& entry : entries) {
        FUZZ_CHECK(entry.endsWith(PathSeparator));
        FUZZ_CHECK(entry == PathSeparator || !entry.endsWith(QString(2, PathSeparator)));
        FUZZ_CHECK(!fuzz::HasLineEnd(entry));
    }
    // The set-up window saves the entries it shows; they read back as they were.
    FUZZ_CHECK(PathListEntries(ListFileBytes(entries)) == entries);
    // All lists together, as "Browse All paths on Hard Drives" shows them: no duplicate left.
    const QStringList unique = UniqueLines(entries, false);
    FUZZ_CHECK(UniqueLines(unique, false) == unique);
    return 0;
}
