// The RTF reader, and the writer on whatever the reader made of the input.

#include <QTextDocument>

#include "FuzzSupport.h"
#include "document/RtfCodec.h"

using namespace mirel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTextDocument document;
    QString error;
    if (!ReadRtf(fuzz::Bytes(data, size), document, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // Saving what was shown and opening it again shows the same text, and saving that
    // writes the same file.
    const QByteArray written = WriteRtf(document);
    QTextDocument reread;
    FUZZ_CHECK(ReadRtf(written, reread));
    FUZZ_CHECK(reread.toPlainText() == document.toPlainText());
    FUZZ_CHECK(WriteRtf(reread) == written);
    return 0;
}
