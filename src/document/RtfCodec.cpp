#include "document/RtfCodec.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/ByteEncoding.h"

namespace mirel {

namespace {

// ---- Code pages ----
// Text outside ASCII comes as bytes (\'hh or raw) of a code page: the document's (\ansicpg)
// or that of the font in use (\fcharset, \cpg).

constexpr int kWindowsWestern = 1252;
constexpr int kUtf8 = 65001;

// The converter name of the code pages we read besides Windows-1252, or null.
const char* CodePageName(int codePage) {
    switch (codePage) {
    case 874: return "windows-874";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 932: return "windows-31j";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case kUtf8: return "UTF-8";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 10000: return "macintosh";
    default: return nullptr;
    }
}

// Pages where one character may take several bytes.
bool IsMultiByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == kUtf8;
}

// The code page of a font's \fcharset; 0 where the font follows the document's code page
// (ANSI, default, symbol and the character sets we have no page for).
int CharsetCodePage(int charset) {
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

// How the bytes of one code page become characters. A page this Qt cannot convert, and
// every byte a page leaves undefined, falls back to Windows-1252, whose table gives every
// byte a character of its own: the text looks wrong but no byte is lost.
class CodePage {
public:
    explicit CodePage(int codePage) {
        const char* name = CodePageName(codePage);
        for (int byte = 0; byte < 256; ++byte)
            m_chars[byte] = Windows1252Char(static_cast<uchar>(byte));
        if (!name)
            return;
        if (IsMultiByte(codePage)) {
            auto decoder = std::make_unique<QStringDecoder>(name);
            if (decoder->isValid())
                m_decoder = std::move(decoder);
            return;
        }
        QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            return;
        for (int byte = 0x80; byte < 256; ++byte) {
            const char raw = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&raw, 1));
            if (decoded.size() == 1 && decoded[0] >= QChar(0x80) && decoded[0] != QChar::ReplacementCharacter)
                m_chars[byte] = decoded[0];
        }
    }

    bool multiByte() const { return m_decoder != nullptr; }
    QChar operator[](uchar byte) const { return m_chars[byte]; }

    // The characters of a multi-byte page's bytes. A lead byte whose trail byte never came
    // must not take the first byte of the next text as its trail: no trail byte is a control
    // character, so a line feed ends any sequence left open.
    QString decode(const QByteArray& bytes) {
        m_decoder->resetState();
        QString text = m_decoder->decode(bytes + '\n');
        text.chop(1);
        return text;
    }

private:
    std::array<QChar, 256> m_chars;
    std::unique_ptr<QStringDecoder> m_decoder;
};

bool IsLetter(uchar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(uchar c) { return c >= '0' && c <= '9'; }
int HexValue(uchar c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Groups nested deeper than this share the deepest state (braces are still counted), so
// memory stays bounded however deep a hostile file nests.
constexpr std::size_t kMaxGroupDepth = 1000;
// Numeric parameters are clamped here; a parameter of any length never overflows.
constexpr qint64 kMaxParameter = 2147483647;
// A control word longer than this is no word we know.
constexpr qsizetype kMaxWordLength = 32;
// Font sizes stop at 1638 points (in half-points); anything larger is a broken number.
constexpr int kMaxHalfPoints = 3276;
constexpr int kDefaultHalfPoints = 24;
// Properties of our own on the character formats the reader makes: the font's family and
// size as the file gives them, which the writer prefers to what is shown (see format()).
constexpr int kFamilyKeyProperty = QTextFormat::UserProperty + 0x4D31;
constexpr int kHalfPointsProperty = QTextFormat::UserProperty + 0x4D33;
// Every font of its own (family, size, bold, italic) costs the display a font lookup of a
// millisecond or more when the text is laid out. A file may ask for thousands; past this
// many the rest are shown in the editor's font, and kept for saving.
constexpr qsizetype kMaxShownFonts = 128;

enum class Action : uint8_t {
    Ansi, MacCharset, PcCharset, PcaCharset, AnsiCodePage, FontCharset, FontCodePage, DefaultFont, FontTable, ColorTable, Red, Green, Blue,
    Font, FontSize, Bold, Italic, Underline, UnderlineNone, Strike, Hidden, ForeColor,
    BackColor, Plain, Pard, Align, Paragraph, Character, UnicodeSkip, Unicode, Binary, Skip,
};

struct Keyword {
    Action action;
    int value = 0;  // the character of Character, the alignment of Align
};

const Keyword* FindKeyword(std::string_view word) {
    using A = Action;
    static const std::unordered_map<std::string_view, Keyword> keywords = {
        {"ansi", {A::Ansi}}, {"mac", {A::MacCharset}}, {"pc", {A::PcCharset}},
        {"pca", {A::PcaCharset}}, {"ansicpg", {A::AnsiCodePage}}, {"fcharset", {A::FontCharset}},
        {"cpg", {A::FontCodePage}}, {"deff", {A::DefaultFont}},
        {"fonttbl", {A::FontTable}}, {"colortbl", {A::ColorTable}},
        {"red", {A::Red}}, {"green", {A::Green}}, {"blue", {A::Blue}},
        {"f", {A::Font}}, {"fs", {A::FontSize}}, {"b", {A::Bold}}, {"i", {A::Italic}},
        {"strike", {A::Strike}}, {"striked", {A::Strike}}, {"v", {A::Hidden}},
        {"ulnone", {A::UnderlineNone}},
        {"ul", {A::Underline}}, {"uld", {A::Underline}}, {"uldash", {A::Underline}},
        {"uldashd", {A::Underline}}, {"uldashdd", {A::Underline}}, {"uldb", {A::Underline}},
        {"ulhwave", {A::Underline}}, {"ulldash", {A::Underline}}, {"ulth", {A::Underline}},
        {"ulthd", {A::Underline}}, {"ulthdash", {A::Underline}}, {"ulthdashd", {A::Underline}},
        {"ulthdashdd", {A::Underline}}, {"ulthldash", {A::Underline}},
        {"ululdbwave", {A::Underline}}, {"ulw", {A::Underline}}, {"ulwave", {A::Underline}},
        {"cf", {A::ForeColor}}, {"cb", {A::BackColor}}, {"highlight", {A::BackColor}},
        {"chcbpat", {A::BackColor}}, {"plain", {A::Plain}}, {"pard", {A::Pard}},
        {"ql", {A::Align, Qt::AlignLeft}}, {"qc", {A::Align, Qt::AlignHCenter}},
        {"qr", {A::Align, Qt::AlignRight}}, {"qj", {A::Align, Qt::AlignJustify}},
        {"par", {A::Paragraph}}, {"sect", {A::Paragraph}}, {"page", {A::Paragraph}},
        {"row", {A::Paragraph}},
        {"line", {A::Character, 0x2028}}, {"tab", {A::Character, '\t'}},
        {"cell", {A::Character, '\t'}}, {"nestcell", {A::Character, '\t'}},
        {"emdash", {A::Character, 0x2014}}, {"endash", {A::Character, 0x2013}},
        {"emspace", {A::Character, 0x2003}}, {"enspace", {A::Character, 0x2002}},
        {"qmspace", {A::Character, 0x2005}}, {"bullet", {A::Character, 0x2022}},
        {"lquote", {A::Character, 0x2018}}, {"rquote", {A::Character, 0x2019}},
        {"ldblquote", {A::Character, 0x201C}}, {"rdblquote", {A::Character, 0x201D}},
        {"zwj", {A::Character, 0x200D}}, {"zwnj", {A::Character, 0x200C}},
        {"uc", {A::UnicodeSkip}}, {"u", {A::Unicode}}, {"bin", {A::Binary}},
        // Destinations whose text is not part of the document.
        {"info", {A::Skip}}, {"pict", {A::Skip}}, {"stylesheet", {A::Skip}},
        {"header", {A::Skip}}, {"headerl", {A::Skip}}, {"headerr", {A::Skip}},
        {"headerf", {A::Skip}}, {"footer", {A::Skip}}, {"footerl", {A::Skip}},
        {"footerr", {A::Skip}}, {"footerf", {A::Skip}}, {"footnote", {A::Skip}},
        {"annotation", {A::Skip}}, {"fldinst", {A::Skip}}, {"object", {A::Skip}},
        {"objdata", {A::Skip}}, {"nonshppict", {A::Skip}}, {"filetbl", {A::Skip}},
        {"revtbl", {A::Skip}}, {"listtable", {A::Skip}}, {"listoverridetable", {A::Skip}},
        {"xe", {A::Skip}}, {"tc", {A::Skip}}, {"txe", {A::Skip}}, {"rxe", {A::Skip}},
        {"author", {A::Skip}}, {"operator", {A::Skip}}, {"title", {A::Skip}},
        {"subject", {A::Skip}}, {"keywords", {A::Skip}}, {"comment", {A::Skip}},
        {"doccomm", {A::Skip}}, {"template", {A::Skip}}, {"atnid", {A::Skip}},
        {"atnauthor", {A::Skip}}, {"bkmkstart", {A::Skip}}, {"bkmkend", {A::Skip}},
    };
    const auto found = keywords.find(word);
    return found == keywords.end() ? nullptr : &found->second;
}

enum class Destination : uint8_t { Text, FontTable, ColorTable, Skip };

// Character formatting; scoped by groups like everything in GroupState.
struct CharProps {
    int font = -1;  // font number; -1 is \deff
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int fore = -1;  // colour table index; -1 is the automatic colour
    int back = -1;
    bool operator==(const CharProps&) const = default;
};

size_t qHash(const CharProps& props, size_t seed = 0) {
    return qHashMulti(seed, props.font, props.halfPoints, props.bold, props.italic, props.underline, props.strike,
                      props.hidden, props.fore, props.back);
}

struct GroupState {
    CharProps chars;
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1;  // \uc
    Destination destination = Destination::Text;
};

// One pass over the bytes with an explicit group stack: no recursion, constant work per
// byte, text handed to the document a run at a time.
class RtfReader {
public:
    RtfReader(const QByteArray& rtf, qsizetype start, QTextDocument& document)
        : m_data(rtf.constData()), m_size(rtf.size()), m_pos(start), m_cursor(&document) {}

    void read() {
        m_cursor.beginEditBlock();
        while (m_pos < m_size && !m_finished) {
            switch (static_cast<uchar>(m_data[m_pos])) {
            case '{':
                ++m_pos;
                openGroup();
                break;
            case '}':
                ++m_pos;
                closeGroup();
                break;
            case '\\':
                ++m_pos;
                controlSequence();
                break;
            default:
                textRun();
                break;
            }
        }
        decodeBytes();
        flush();
        applyAlignment(m_paragraphAlignment);
        m_cursor.endEditBlock();
    }

private:
    uchar at(qsizetype pos) const { return static_cast<uchar>(m_data[pos]); }

    Destination destination() const {
        return m_overflowSkipFrom >= 0 ? Destination::Skip : m_stack.back().destination;
    }

    void openGroup() {
        decodeBytes();
        m_fallbackLeft = 0;  // fallback text never crosses a brace
        if (m_stack.empty())
            m_stack.emplace_back();
        else if (m_stack.size() < kMaxGroupDepth)
            m_stack.push_back(m_stack.back());
        else
            ++m_overflow;
    }

    void closeGroup() {
        decodeBytes();
        m_fallbackLeft = 0;
        if (m_overflow > 0) {
            --m_overflow;
            if (m_overflow < m_overflowSkipFrom)
                m_overflowSkipFrom = -1;
            return;
        }
        if (m_stack.empty())
            return;
        if (m_stack.back().destination == Destination::FontTable)
            commitFont();  // an entry without its ';'
        m_stack.pop_back();
        // Whatever follows the document's own group is not part of it.
        if (m_stack.empty())
            m_finished = true;
    }

    void setDestination(Destination destination) {
        if (this->destination() == Destination::Skip)
            return;  // a table inside a skipped group stays skipped
        if (m_overflow > 0) {
            // Past the depth limit a group has no state of its own: any destination there
            // is skipped to its end.
            if (m_overflowSkipFrom < 0)
                m_overflowSkipFrom = m_overflow;
            return;
        }
        m_stack.back().destination = destination;
        if (destination != Destination::Skip) {  // a new table; a skipped group keeps the entry going
            m_fontNumber = -1;
            m_fontName.clear();
            m_entryCharsetCodePage = m_entryCodePage = 0;
            m_colorDefined = false;
        }
    }

    // The characters after \uN that stand in for it for older readers; a control word or
    // symbol counts as one.
    bool skipFallback() {
        if (m_fallbackLeft <= 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

    void textRun() {
        const Destination dest = destination();
        if (dest == Destination::Skip) {
            while (m_pos < m_size) {
                const uchar c = at(m_pos);
                if (c == '{' || c == '}' || c == '\\')
                    break;
                ++m_pos;
            }
            return;
        }
        CodePage& page = currentPage();
        if (dest != Destination::Text || m_stack.back().chars.hidden || page.multiByte()) {
            const bool bytes = page.multiByte() && (dest == Destination::Text || dest == Destination::FontTable);
            while (m_pos < m_size) {
                const uchar c = at(m_pos);
                if (c == '{' || c == '}' || c == '\\')
                    break;
                ++m_pos;
                if (c == '\r' || c == '\n' || skipFallback())
                    continue;
                if (bytes)
                    addByte(page, c);
                else
                    put(page[c]);
            }
            return;
        }
        // The common case, kept tight: plain bytes of the text into the pending run.
        bool started = false;
        while (m_pos < m_size) {
            const uchar c = at(m_pos);
            if (c == '{' || c == '}' || c == '\\')
                break;
            ++m_pos;
            if (c == '\r' || c == '\n' || skipFallback() || (c < 0x20 && c != '\t'))
                continue;
            if (!started) {
                startRun();
                started = true;
            }
            m_pending.append(page[c]);
        }
    }

    void startRun() {
        const GroupState& state = m_stack.back();
        if (!m_pending.isEmpty() && !(m_pendingProps == state.chars))
            flush();
        m_pendingProps = state.chars;
        m_paragraphAlignment = state.alignment;
    }

    void put(QChar c) {
        switch (destination()) {
        case Destination::Text:
            if (m_stack.back().chars.hidden)
                return;
            // Control characters would break the document's structure (a line feed starts
            // a block); the tab is the one we keep.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                return;
            startRun();
            m_pending.append(c);
            return;
        case Destination::FontTable:
            if (c == QLatin1Char(';'))
                commitFont();
            else if (c.unicode() >= 0x20)
                m_fontName.append(c);
            return;
        case Destination::ColorTable:
            if (c == QLatin1Char(';'))
                commitColor();
            return;
        case Destination::Skip:
            return;
        }
    }

    void controlSequence() {
        if (m_pos >= m_size)
            return;  // a lone backslash at the end
        const uchar c = at(m_pos);
        if (IsLetter(c)) {
            controlWord();
            return;
        }
        ++m_pos;
        if (c == '\'') {
            int value = 0;
            for (int digits = 0; digits < 2; ++digits) {
                const int hex = m_pos < m_size ? HexValue(at(m_pos)) : -1;
                if (hex < 0)
                    return;  // a broken escape shows nothing
                value = value * 16 + hex;
                ++m_pos;
            }
            if (skipFallback())
                return;
            if (CodePage& page = currentPage(); page.multiByte() && takesBytes())
                addByte(page, static_cast<uchar>(value));
            else
                put(page[static_cast<uchar>(value)]);
            return;
        }
        if (c != '\\' && c != '{' && c != '}')
            decodeBytes();
        if (skipFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // In a multi-byte page these bytes may end a character begun before them.
            if (CodePage& page = currentPage(); page.multiByte() && takesBytes()) {
                addByte(page, c);
                break;
            }
            decodeBytes();
            put(QLatin1Char(static_cast<char>(c)));
            break;
        case '~':
            put(QChar(0x00A0));
            break;
        case '-':
            put(QChar(0x00AD));
            break;
        case '_':
            put(QChar(0x2011));
            break;
        case '*':
            setDestination(Destination::Skip);
            break;
        case '\r':
        case '\n':
            paragraph();  // a backslash before a line end is \par
            break;
        default:
            break;  // \| \: and the like: nothing to show
        }
    }

    void controlWord() {
        decodeBytes();
        const qsizetype start = m_pos;
        while (m_pos < m_size && IsLetter(at(m_pos)))
            ++m_pos;
        const qsizetype length = m_pos - start;
        bool hasParameter = false;
        qint64 parameter = 0;
        if (m_pos < m_size) {
            const bool negative = at(m_pos) == '-';
            const qsizetype digits = negative ? m_pos + 1 : m_pos;
            if (digits < m_size && IsDigit(at(digits))) {
                hasParameter = true;
                m_pos = digits;
                while (m_pos < m_size && IsDigit(at(m_pos))) {
                    if (parameter <= kMaxParameter)
                        parameter = parameter * 10 + (at(m_pos) - '0');
                    ++m_pos;
                }
                parameter = std::min(parameter, kMaxParameter);
                if (negative)
                    parameter = -parameter;
            }
        }
        if (m_pos < m_size && at(m_pos) == ' ')
            ++m_pos;  // the delimiter belongs to the word
        const Keyword* keyword =
            length <= kMaxWordLength
                ? FindKeyword(std::string_view(m_data + start, static_cast<std::size_t>(length)))
                : nullptr;
        if (keyword && keyword->action == Action::Binary) {
            // Binary data may hold any byte, braces included: never parse it.
            const qint64 skip = hasParameter ? std::max<qint64>(parameter, 0) : 0;
            m_pos += std::min<qint64>(skip, m_size - m_pos);
            skipFallback();
            return;
        }
        if (skipFallback() || !keyword)
            return;  // unknown words carry nothing we show: ignore them
        apply(*keyword, hasParameter, static_cast<int>(parameter));
    }

    void apply(const Keyword& keyword, bool hasParameter, int parameter) {
        const bool on = !hasParameter || parameter != 0;
        const Destination dest = destination();
        GroupState& state = m_stack.back();
        CharProps& chars = state.chars;
        switch (keyword.action) {
        case Action::Ansi:
            m_documentCodePage = kWindowsWestern;
            break;
        case Action::MacCharset:
            m_documentCodePage = 10000;
            break;
        case Action::PcCharset:
            m_documentCodePage = 437;
            break;
        case Action::PcaCharset:
            m_documentCodePage = 850;
            break;
        case Action::AnsiCodePage:
            m_documentCodePage = parameter > 0 ? parameter : kWindowsWestern;
            break;
        case Action::FontCharset:
            if (dest == Destination::FontTable)
                m_entryCharsetCodePage = CharsetCodePage(parameter);
            break;
        case Action::FontCodePage:
            if (dest == Destination::FontTable)
                m_entryCodePage = std::max(parameter, 0);
            break;
        case Action::DefaultFont:
            m_defaultFont = parameter;
            m_formats.clear();
            break;
        case Action::FontTable:
            setDestination(Destination::FontTable);
            break;
        case Action::ColorTable:
            setDestination(Destination::ColorTable);
            break;
        case Action::Red:
        case Action::Green:
        case Action::Blue:
            if (dest == Destination::ColorTable) {
                const int value = std::clamp(parameter, 0, 255);
                (keyword.action == Action::Red     ? m_red
                 : keyword.action == Action::Green ? m_green
                                                   : m_blue) = value;
                m_colorDefined = true;
            }
            break;
        case Action::Font:
            if (dest == Destination::FontTable) {
                commitFont();
                m_fontNumber = parameter;
                m_entryCharsetCodePage = m_entryCodePage = 0;
            } else {
                chars.font = parameter;
            }
            break;
        case Action::FontSize:
            chars.halfPoints = parameter > 0 ? std::min(parameter, kMaxHalfPoints) : kDefaultHalfPoints;
            break;
        case Action::Bold:
            chars.bold = on;
            break;
        case Action::Italic:
            chars.italic = on;
            break;
        case Action::Underline:
            chars.underline = on;
            break;
        case Action::UnderlineNone:
            chars.underline = false;
            break;
        case Action::Strike:
            chars.strike = on;
            break;
        case Action::Hidden:
            chars.hidden = on;
            break;
        case Action::ForeColor:
            chars.fore = parameter;
            break;
        case Action::BackColor:
            chars.back = parameter;
            break;
        case Action::Plain:
            chars = CharProps();
            break;
        case Action::Pard:
            state.alignment = Qt::AlignLeft;
            break;
        case Action::Align:
            state.alignment = Qt::Alignment::fromInt(keyword.value);
            break;
        case Action::Paragraph:
            paragraph();
            break;
        case Action::Character:
            if (keyword.value == QChar::LineSeparator)
                lineBreak();
            else
                put(QChar(keyword.value));
            break;
        case Action::UnicodeSkip:
            state.unicodeSkip = std::max(parameter, 0);
            break;
        case Action::Unicode: {
            const int unit = parameter < 0 ? parameter + 65536 : parameter;
            if (unit >= 0 && unit <= 0xFFFF)
                put(QChar(static_cast<char16_t>(unit)));
            m_fallbackLeft = state.unicodeSkip;
            break;
        }
        case Action::Skip:
            setDestination(Destination::Skip);
            break;
        case Action::Binary:
            break;  // handled by controlWord
        }
    }

    void lineBreak() {
        if (destination() != Destination::Text || m_stack.back().chars.hidden || ++m_linesInBlock < kMaxLinesPerBlock) {
            put(QChar::LineSeparator);
            return;
        }
        // The paragraph goes on in a block of its own; see kMaxLinesPerBlock.
        flush();
        QTextBlockFormat ended = m_cursor.blockFormat();
        ended.setProperty(kLineBreakBlockProperty, true);
        if (m_stack.back().alignment != Qt::AlignLeft)
            ended.setAlignment(m_stack.back().alignment);
        m_cursor.setBlockFormat(ended);
        QTextBlockFormat next;
        if (m_stack.back().alignment != Qt::AlignLeft)
            next.setAlignment(m_stack.back().alignment);
        m_cursor.insertBlock(next, format(m_stack.back().chars));
        m_linesInBlock = 0;
    }

    void paragraph() {
        if (destination() != Destination::Text)
            return;
        m_linesInBlock = 0;
        flush();
        applyAlignment(m_stack.back().alignment);
        m_paragraphAlignment = Qt::AlignLeft;
        // The new block's character format sizes an empty paragraph like its neighbours.
        m_cursor.insertBlock(QTextBlockFormat(), format(m_stack.back().chars));
    }

    void applyAlignment(Qt::Alignment alignment) {
        if (alignment == Qt::AlignLeft)
            return;
        QTextBlockFormat blockFormat = m_cursor.blockFormat();
        blockFormat.setAlignment(alignment);
        m_cursor.setBlockFormat(blockFormat);
    }

    void flush() {
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, format(m_pendingProps));
        m_pending.resize(0);
    }

    QColor color(int index) const {
        return index >= 0 && index < static_cast<int>(m_colors.size()) ? m_colors[index] : QColor();
    }

    const QTextCharFormat& format(const CharProps& props) {
        // Formats are made once: text that switches between a few of them (bold words in
        // plain text) hands the document the same format objects, whose hashes are known.
        if (const auto cached = m_formats.constFind(props); cached != m_formats.constEnd())
            return *cached;
        QTextCharFormat format;
        const auto found = m_fonts.constFind(props.font >= 0 ? props.font : m_defaultFont);
        const QString family = found != m_fonts.constEnd() ? *found : QString();
        const QString look = family + QLatin1Char('/') + QString::number(props.halfPoints) +
                             QLatin1Char(props.bold ? 'b' : '-') + QLatin1Char(props.italic ? 'i' : '-');
        const bool shown = m_shownFonts.contains(look) || m_shownFonts.size() < kMaxShownFonts;
        if (shown)
            m_shownFonts.insert(look);
        if (!family.isEmpty()) {
            if (shown)
                format.setFontFamilies(QStringList{family});
            // The document files formats by a hash that sees a family list only as a list,
            // so formats that differ in nothing but the family would all share one hash and
            // each new one be compared with every earlier one. The family as a string keeps
            // their hashes apart.
            format.setProperty(kFamilyKeyProperty, family);
        }
        if (shown)
            format.setFontPointSize(props.halfPoints / 2.0);
        else
            format.setProperty(kHalfPointsProperty, props.halfPoints);
        format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(props.italic);
        format.setFontUnderline(props.underline);
        format.setFontStrikeOut(props.strike);
        if (const QColor fore = color(props.fore); fore.isValid())
            format.setForeground(fore);
        if (const QColor back = color(props.back); back.isValid())
            format.setBackground(back);
        return *m_formats.insert(props, format);
    }

    void commitFont() {
        if (m_fontNumber >= 0) {
            if (const int codePage = entryCodePage(); codePage != 0)
                m_fontCodePages.insert(m_fontNumber, codePage);
            const QString name = m_fontName.trimmed();
            if (!name.isEmpty()) {
                m_fonts.insert(m_fontNumber, name);
                m_formats.clear();
                m_fontNumber = -1;
            }
        }
        m_fontName.clear();
    }

    // An explicit \cpg wins over the character set's page.
    int entryCodePage() const { return m_entryCodePage != 0 ? m_entryCodePage : m_entryCharsetCodePage; }

    // The page of the bytes read now: the font table entry's own while its name is read,
    // else the current font's, else the document's.
    CodePage& currentPage() {
        int number = m_documentCodePage;
        if (destination() == Destination::FontTable) {
            if (const int entry = entryCodePage(); entry != 0)
                number = entry;
        } else if (!m_stack.empty()) {
            const int font = m_stack.back().chars.font;
            const auto found = m_fontCodePages.constFind(font >= 0 ? font : m_defaultFont);
            if (found != m_fontCodePages.constEnd())
                number = *found;
        }
        if (number == m_lastPageNumber)
            return *m_lastPage;
        std::unique_ptr<CodePage>& page = m_pages[number];
        if (!page)
            page = std::make_unique<CodePage>(number);
        m_lastPageNumber = number;
        m_lastPage = page.get();
        return *page;
    }

    // Only text and font names gather the bytes of a multi-byte page; other destinations
    // look at ASCII alone.
    bool takesBytes() const {
        const Destination dest = destination();
        return dest == Destination::Text || dest == Destination::FontTable;
    }

    // A byte of a multi-byte page waits for the rest of its character; anything but
    // another byte of the text decodes what has gathered (decodeBytes).
    void addByte(CodePage& page, uchar byte) {
        if (m_bytesPage != &page)
            decodeBytes();
        m_bytesPage = &page;
        m_bytes.append(static_cast<char>(byte));
    }

    void decodeBytes() {
        if (m_bytes.isEmpty())
            return;
        const QString text = m_bytesPage->decode(m_bytes);
        m_bytes.clear();
        for (const QChar c : text)
            put(c);
    }

    void commitColor() {
        // An entry without components is the automatic colour (usually the first).
        m_colors.push_back(m_colorDefined ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorDefined = false;
        m_formats.clear();
    }

    const char* m_data;
    const qsizetype m_size;
    qsizetype m_pos;
    QTextCursor m_cursor;
    bool m_finished = false;

    std::vector<GroupState> m_stack;
    qsizetype m_overflow = 0;          // groups opened beyond kMaxGroupDepth
    qsizetype m_overflowSkipFrom = -1;  // overflow level of a skipped group, -1 for none
    qint64 m_fallbackLeft = 0;

    int m_documentCodePage = kWindowsWestern;
    QHash<int, int> m_fontCodePages;  // fonts with a page of their own
    int m_entryCharsetCodePage = 0;    // of the font table entry being read
    int m_entryCodePage = 0;
    std::unordered_map<int, std::unique_ptr<CodePage>> m_pages;
    int m_lastPageNumber = -1;
    CodePage* m_lastPage = nullptr;
    QByteArray m_bytes;  // of a multi-byte page, not yet decoded
    CodePage* m_bytesPage = nullptr;
    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    int m_fontNumber = -1;
    QString m_fontName;
    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorDefined = false;

    QString m_pending;
    int m_linesInBlock = 0;
    CharProps m_pendingProps;
    Qt::Alignment m_paragraphAlignment = Qt::AlignLeft;
    QHash<CharProps, QTextCharFormat> m_formats;
    QSet<QString> m_shownFonts;
};

// Where "{\rtf" starts after leading white space or a byte-order mark, or -1.
qsizetype RtfStart(const QByteArray& rtf) {
    qsizetype pos = rtf.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < rtf.size() && (rtf[pos] == ' ' || rtf[pos] == '\t' || rtf[pos] == '\r' || rtf[pos] == '\n'))
        ++pos;
    return QByteArrayView(rtf).sliced(pos).startsWith("{\\rtf") ? pos : -1;
}

// ---- Writer ----

struct RunProps {
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int fore = 0;  // colour table index; 0 is the automatic colour
    int back = 0;
    bool operator==(const RunProps&) const = default;
};

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document)
        : m_document(document), m_baseFont(document.defaultFont()) {
        fontIndex(m_baseFont.family());  // font 0, the \deff
    }

    QByteArray write() {
        std::optional<RunProps> current;
        bool lineGoesOn = false;  // the block before ended at a line break, not a paragraph's end
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            if (lineGoesOn) {
                m_body += "\\line ";
            } else {
                if (block != m_document.begin())
                    m_body += "\\par\n";
                m_body += "\\pard";
                m_body += AlignmentWord(block.blockFormat().alignment());
                m_body += ' ';
            }
            lineGoesOn = block.blockFormat().boolProperty(kLineBreakBlockProperty);
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const RunProps props = runProps(fragment.charFormatIndex(), fragment.charFormat());
                if (!current || !(*current == props)) {
                    writeRun(props);
                    current = props;
                }
                writeText(fragment.text(), m_body);
            }
        }

        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            QString name = m_fonts[i];
            name.remove(QLatin1Char(';'));  // RTF has no escape for the entry's end
            writeText(name, rtf);
            rtf += ";}";
        }
        rtf += "}\n{\\colortbl;";
        for (const QColor& color : m_colors) {
            rtf += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green()) +
                   "\\blue" + QByteArray::number(color.blue()) + ';';
        }
        rtf += "}\n{\\*\\generator Mirel;}\n";
        rtf += m_body;
        rtf += "}\n";
        return rtf;
    }

private:
    static const char* AlignmentWord(Qt::Alignment alignment) {
        const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
        if (horizontal & Qt::AlignHCenter)
            return "\\qc";
        if (horizontal & Qt::AlignJustify)
            return "\\qj";
        if (horizontal & Qt::AlignRight)
            return "\\qr";
        return "\\ql";
    }

    int fontIndex(const QString& family) {
        const auto found = m_fontIndex.constFind(family);
        if (found != m_fontIndex.constEnd())
            return *found;
        m_fonts << family;
        m_fontIndex.insert(family, m_fonts.size() - 1);
        return m_fonts.size() - 1;
    }

    int colorIndex(const QBrush& brush) {
        if (brush.style() == Qt::NoBrush)
            return 0;
        const QRgb rgb = brush.color().rgb();
        const auto found = m_colorIndex.constFind(rgb);
        if (found != m_colorIndex.constEnd())
            return *found;
        m_colors << QColor(rgb);
        m_colorIndex.insert(rgb, m_colors.size());
        return m_colors.size();
    }

    // What a character of this format shows: its own properties, the document's default
    // font for the rest.
    RunProps runProps(int formatIndex, const QTextCharFormat& format) {
        const auto cached = m_runCache.constFind(formatIndex);
        if (cached != m_runCache.constEnd())
            return *cached;
        const QFont font = format.font().resolve(m_baseFont);
        RunProps props;
        // A font the reader kept but did not show is saved as the file gave it.
        props.font = fontIndex(format.hasProperty(kFamilyKeyProperty) ? format.stringProperty(kFamilyKeyProperty)
                                                                      : font.family());
        const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : kDefaultHalfPoints / 2.0;
        props.halfPoints = format.hasProperty(kHalfPointsProperty) ? format.intProperty(kHalfPointsProperty)
                                                                   : qRound(points * 2);
        props.halfPoints = std::clamp(props.halfPoints, 1, kMaxHalfPoints);
        props.bold = font.bold();
        props.italic = font.italic();
        props.underline = format.hasProperty(QTextFormat::TextUnderlineStyle)
                              ? format.underlineStyle() != QTextCharFormat::NoUnderline
                              : font.underline();
        props.strike = font.strikeOut();
        props.fore = colorIndex(format.foreground());
        props.back = colorIndex(format.background());
        m_runCache.insert(formatIndex, props);
        return props;
    }

    void writeRun(const RunProps& props) {
        m_body += "\\plain\\f" + QByteArray::number(props.font) + "\\fs" + QByteArray::number(props.halfPoints);
        if (props.bold)
            m_body += "\\b";
        if (props.italic)
            m_body += "\\i";
        if (props.underline)
            m_body += "\\ul";
        if (props.strike)
            m_body += "\\strike";
        if (props.fore > 0)
            m_body += "\\cf" + QByteArray::number(props.fore);
        if (props.back > 0)
            m_body += "\\highlight" + QByteArray::number(props.back);
        m_body += ' ';
    }

    // ASCII only: specials escaped, everything else as \uN with a Windows-1252 or '?'
    // stand-in for readers without Unicode. A surrogate pair is two \u escapes.
    static void writeText(const QString& text, QByteArray& out) {
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            switch (unit) {
            case '\\':
            case '{':
            case '}':
                out += '\\';
                out += static_cast<char>(unit);
                continue;
            case '\t':
                out += "\\tab ";
                continue;
            case 0x2028:  // QChar::LineSeparator, a line break inside the paragraph
                out += "\\line ";
                continue;
            case 0x00A0:
                out += "\\~";
                continue;
            case 0x00AD:
                out += "\\-";
                continue;
            case 0x2011:
                out += "\\_";
                continue;
            default:
                break;
            }
            if (unit < 0x20)
                continue;  // control characters: the reader would drop them too
            if (unit < 0x7F) {
                out += static_cast<char>(unit);
                continue;
            }
            out += "\\u" + QByteArray::number(unit > 32767 ? int(unit) - 65536 : int(unit));
            // A C1 control character gets '?' for readers without \u, never its raw byte.
            const int fallback = unit >= 0x80 && unit < 0xA0 ? -1 : Windows1252Byte(unit);
            if (fallback >= 0x80) {
                out += "\\'" + QByteArray::number(fallback, 16);
            } else {
                out += '?';
            }
        }
    }

    const QTextDocument& m_document;
    const QFont m_baseFont;
    QByteArray m_body;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
    QHash<int, RunProps> m_runCache;
};

}  // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& document, QString* error) {
    document.clear();
    const qsizetype start = RtfStart(rtf);
    if (start < 0) {
        if (error)
            *error = QStringLiteral("Not Rich Text Format: the text does not start with {\\rtf");
        return false;
    }
    // Loading is not an edit the user could undo; it also keeps the undo stack from
    // copying every run.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    RtfReader(rtf, start, document).read();
    document.setUndoRedoEnabled(undo);
    if (error)
        error->clear();
    return true;
}

QByteArray WriteRtf(const QTextDocument& document) { return RtfWriter(document).write(); }

}  // namespace mirel
