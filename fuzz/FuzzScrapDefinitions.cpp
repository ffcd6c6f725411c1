// The scrap paper's tab definitions ("scratch.ini").

#include <QDateTime>

#include "FuzzSupport.h"
#include "app/ListFiles.h"
#include "scrap/modClipBoard.h"

using namespace mirel;

namespace {

QString DefinitionsFile() {
    static const QString file = fuzz::ProgramDirectory() + QStringLiteral("/scratch.ini");
    return file;
}

// Compares names and files pairwise in order; status is left out of the comparison.
bool SameNamesAndFiles(const QList<ScrapTab>& a, const QList<ScrapTab>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].file != b[i].file)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Called here so that the temporary program directory exists and the program's paths point at
    // it before the first input runs.
    fuzz::StartApplication(false);
    DefinitionsFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<ScrapTab> tabs = ReadTabDefinitions(fuzz::Bytes(data, size), DefinitionsFile());
    // The check demands at least one tab for every input, empty input included.
    FUZZ_CHECK(!tabs.isEmpty());
    for (const ScrapTab& tab : tabs) {
        FUZZ_CHECK(!tab.name.isEmpty());
        FUZZ_CHECK(!tab.status.isEmpty());
        FUZZ_CHECK(IsValidTabName(tab.name));
        FUZZ_CHECK(!fuzz::HasLineEnd(tab.name) && !fuzz::HasLineEnd(tab.file) && !fuzz::HasLineEnd(tab.status));
    }
    // The scrap paper rewrites the definitions on exit; every tab comes back with its file.
    const QDateTime when(QDate(2026, 12, 13), QTime(1, 2, 3));
    // A fixed time makes the written bytes depend only on the tabs, so a failing input reproduces.
    const QByteArray written = ListFileBytes(TabDefinitionLines(DefinitionsFile(), tabs, when));
    // The reread uses the same definitions path as the first read, so tab files resolve alike.
    FUZZ_CHECK(SameNamesAndFiles(ReadTabDefinitions(written, DefinitionsFile()), tabs));
    return 0;
}
