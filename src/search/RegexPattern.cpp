#include "search/RegexPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QByteArray>
#include <algorithm>

#include "app/ByteEncoding.h"

namespace mirel {

namespace {

// Steps one match attempt may take before it gives up: far more than any everyday pattern
// needs on a long line, yet reached within a fraction of a second by a pattern that tries
// every way to split a long run of text.
constexpr uint32_t MatchLimit = 5'000'000;
constexpr uint32_t DepthLimit = 250'000;
// The compiled code's own stack grows to this before the match fails: a repeated group
// over a line of a megabyte needs some 30 MB. Only what is used is taken from the system.
constexpr std::size_t JitStackStart = 32 * 1024;
constexpr std::size_t JitStackMost = 64 * 1024 * 1024;

// Each searching thread keeps its match buffers and code stack across matches.
struct ThreadMatchState {
    pcre2_match_data* data = nullptr;
    std::size_t pairs = 0;
    pcre2_jit_stack* jitStack = nullptr;
    ~ThreadMatchState() {
        if (data)
            pcre2_match_data_free(data);
        if (jitStack)
            pcre2_jit_stack_free(jitStack);
    }
    pcre2_match_data* dataFor(std::size_t wanted) {
        if (!data || pairs < wanted) {
            if (data)
                pcre2_match_data_free(data);
            data = pcre2_match_data_create(static_cast<uint32_t>(wanted), nullptr);
            pairs = data ? wanted : 0;
        }
        return data;
    }
};

ThreadMatchState& MatchState() {
    thread_local ThreadMatchState state;
    return state;
}

pcre2_jit_stack* ThreadJitStack(void*) {
    ThreadMatchState& state = MatchState();
    if (!state.jitStack)
        state.jitStack = pcre2_jit_stack_create(JitStackStart, JitStackMost, nullptr);
    return state.jitStack;  // null: the code falls back to the machine stack's small one
}

QString ErrorMessage(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    return length < 0 ? QStringLiteral("error %1").arg(code)
                      : QString::fromUtf8(reinterpret_cast<const char*>(buffer), length);
}

}  // namespace

struct RegexPattern::Code {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    ~Code() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

RegexPattern::RegexPattern(const QString& pattern, bool caseSensitive, Encoding encoding) : m_encoding(encoding) {
    QByteArray bytes;
    // Syntax errors are found on the UTF-8 form, so that a pattern says what is wrong with
    // it whatever text it meets.
    const QByteArray utf8 = pattern.toUtf8();
    const bool utf = encoding == Encoding::Utf8;
    bool holdable = true;
    if (utf)
        bytes = utf8;
    else
        holdable = EncodeWindows1252(pattern, &bytes);

    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(compileContext, PCRE2_BSR_ANYCRLF);
    pcre2_set_compile_extra_options(compileContext, PCRE2_EXTRA_ALT_BSUX);
    uint32_t options = PCRE2_MULTILINE | PCRE2_ALT_BSUX | (caseSensitive ? 0 : PCRE2_CASELESS);
    if (utf || !holdable)
        options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    const QByteArray& compiled = holdable ? bytes : utf8;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(compiled.constData()), PCRE2_SIZE(compiled.size()),
                                     options, &errorCode, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!code) {
        // The offset counts bytes of what was compiled; the user counts characters.
        const qsizetype characters = utf || !holdable
                                         ? QString::fromUtf8(compiled.constData(), qsizetype(errorOffset)).size()
                                         : qsizetype(errorOffset);
        m_error = ErrorMessage(errorCode) + QStringLiteral(" at position ") + QString::number(characters);
        return;
    }
    if (!holdable) {  // valid, but the text cannot hold what it looks for
        pcre2_code_free(code);
        return;
    }
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    m_groups = static_cast<int>(groups);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without it the same matches, only slower
    m_code = new Code;
    m_code->code = code;
    m_code->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(m_code->context, MatchLimit);
    pcre2_set_depth_limit(m_code->context, DepthLimit);
    pcre2_jit_stack_assign(m_code->context, ThreadJitStack, nullptr);
}

RegexPattern::~RegexPattern() { delete m_code; }

QString RegexPattern::failureText() {
    return QStringLiteral("The regular expression was stopped: it needs too much time or memory on this text. "
                          "Nested repeats such as (a+)+ try every way to split a long run.");
}

RegexPattern::Outcome RegexPattern::find(const char* subject, qint64 size, qint64 from,
                                         std::vector<RegexSpan>* spans) const {
    return run(subject, size, from, std::size_t(m_groups) + 1, spans);
}

RegexPattern::Outcome RegexPattern::find(const char* subject, qint64 size, qint64 from, RegexSpan* match) const {
    std::vector<RegexSpan> spans;
    const Outcome outcome = run(subject, size, from, 1, &spans);
    if (outcome == Outcome::Found && match)
        *match = spans.front();
    return outcome;
}

RegexPattern::Outcome RegexPattern::run(const char* subject, qint64 size, qint64 from, std::size_t pairs,
                                        std::vector<RegexSpan>* spans) const {
    if (!m_code || from > size || from < 0)
        return Outcome::NotFound;
    // A start between the CR and the LF of one line break is on the next line.
    if (from > 0 && from < size && subject[from - 1] == '\r' && subject[from] == '\n')
        ++from;
    if (m_encoding == Encoding::Utf8) {
        for (int step = 0; step < 3 && from < size && (static_cast<unsigned char>(subject[from]) & 0xC0) == 0x80; ++step)
            ++from;
    }
    pcre2_match_data* data = MatchState().dataFor(pairs);
    if (!data)
        return Outcome::Failed;
    // An empty subject still needs a valid pointer.
    const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject ? subject : "");
    const int rc = pcre2_match(m_code->code, bytes, PCRE2_SIZE(size), PCRE2_SIZE(from), 0, data, m_code->context);
    if (rc == PCRE2_ERROR_NOMATCH)
        return Outcome::NotFound;
    if (rc < 0)
        return Outcome::Failed;
    if (spans) {
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data);
        const std::size_t count = std::min<std::size_t>(pairs, pcre2_get_ovector_count(data));
        spans->assign(pairs, RegexSpan{});
        for (std::size_t i = 0; i < count && (rc == 0 || i < std::size_t(rc)); ++i) {
            if (vector[2 * i] != PCRE2_UNSET)
                (*spans)[i] = {qint64(vector[2 * i]), qint64(vector[2 * i + 1])};
        }
    }
    return Outcome::Found;
}

}  // namespace mirel
