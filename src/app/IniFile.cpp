/*
 * Reads and edits an INI file as a list of text lines, so lines it does not understand survive a
 * rewrite. load or readBytes fill m_lines and note the line end. value and setValue find the
 * section by its header line and look for the key only in the lines up to the next header. bytes
 * and save write the lines back with the noted ending. IniGetString and IniWriteString each load
 * the file afresh for one value.
 */
#include "app/IniFile.h"

#include <QFile>
#include <QSaveFile>

#include "app/TextDecoding.h"
#include "app/modLog.h"

namespace mirel {

namespace {

bool IsComment(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The name of a "[name]" line, or a null string for any other line.
QString SectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    // When there is no ']', close is negative and the rest of the line is taken; "[abc]" gives
    // "abc".
    const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
    // An empty name such as "[]" becomes a non-null empty string, so it still counts as a section
    // line; only other lines give null.
    return name.isNull() ? QStringLiteral("") : name;
}

bool SplitKeyLine(const QString& line, QString* key, QString* value) {
    const QString trimmed = line.trimmed();
    // Comments, section lines and lines without '=' are not keys. The value is kept untrimmed
    // here, because value() trims it after cutting.
    if (trimmed.isEmpty() || IsComment(trimmed) || trimmed.startsWith(QLatin1Char('[')))
        return false;
    // The key ends at the first '=', so a value may itself contain '='.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    *key = line.left(equals).trimmed();
    *value = line.mid(equals + 1);
    return true;
}

bool IsQuoted(const QString& value) {
    return value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

bool IniFile::load() {
    m_lines.clear();
    const std::optional<QByteArray> bytes = ReadRegularFile(m_fileName);
    if (!bytes)
        return false;
    readBytes(*bytes);
    return true;
}

void IniFile::readBytes(const QByteArray& bytes) {
    const QString text = DecodeText(bytes);
    // One CR LF anywhere in the file makes every line be written back with CR LF; otherwise LF is
    // used.
    m_lineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_lines = SplitLinesAnyEnding(text);
}

QByteArray IniFile::bytes() const {
    QString text;
    for (const QString& line : m_lines)
        text += line + m_lineEnd;
    return EncodeText(text);
}

bool IniFile::save(QString* error) const {
    const QByteArray bytes = this->bytes();
    QSaveFile file(m_fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = FileErrorText(file);
    return false;
}

qsizetype IniFile::findSection(const QString& section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString name = SectionName(m_lines[i]);
        // The first match wins, compared without regard to case, so a later duplicate section is
        // never read or written.
        if (!name.isNull() && SameName(name, section))
            return i;
    }
    return -1;
}

// The index after the last line that belongs to the section, blank lines before the
// next section left out so that a new key joins the section's own lines.
qsizetype IniFile::sectionEnd(qsizetype sectionLine) const {
    // Example: "[a]" at 0, "x=1" at 1, a blank at 2 and "[b]" at 3. The scan stops at 3, the blank
    // line moves it back to 2, and a new key goes right after x=1.
    qsizetype next = sectionLine + 1;
    while (next < m_lines.size() && SectionName(m_lines[next]).isNull())
        ++next;
    while (next > sectionLine + 1 && m_lines[next - 1].trimmed().isEmpty())
        --next;
    return next;
}

IniFile::KeyLine IniFile::findKey(qsizetype sectionLine, const QString& key) const {
    for (qsizetype i = sectionLine + 1; i < m_lines.size(); ++i) {
        // The search stops at the next section header, so a key of the same name in a later
        // section is not found.
        if (!SectionName(m_lines[i]).isNull())
            break;
        QString name, value;
        if (SplitKeyLine(m_lines[i], &name, &value) && SameName(name, key))
            return {i, value};
    }
    return {};
}

QString IniFile::value(const QString& section, const QString& key) const {
    const qsizetype sectionLine = findSection(section);
    if (sectionLine < 0)
        return QStringLiteral("");
    QString value = findKey(sectionLine, key).value;
    const qsizetype nul = value.indexOf(QChar(0));
    // The NUL cut comes before the length cut and the trim, so text after a NUL never reaches the
    // result.
    if (nul >= 0)
        value.truncate(nul);
    value.truncate(IniValueLimit);
    value = value.trimmed();
    // Quotes let a hand-edited value keep its blanks; one pair around the value is dropped.
    if (IsQuoted(value))
        value = value.mid(1, value.size() - 2);
    return value;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    QString clean = value;
    // CR LF is replaced first, so it becomes one blank rather than two.
    clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A value that is itself quoted gets one more pair, which the read drops again.
    if (IsQuoted(clean))
        clean = QLatin1Char('"') + clean + QLatin1Char('"');
    const QString line = key + QLatin1Char('=') + clean;

    const qsizetype sectionLine = findSection(section);
    if (sectionLine < 0) {
        // A new section is appended at the end of the file, with the key right after its header.
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return;
    }
    const KeyLine existing = findKey(sectionLine, key);
    if (existing.index >= 0)
        m_lines[existing.index] = line;
    else
        m_lines.insert(sectionEnd(sectionLine), line);
}

QString IniGetString(const QString& fileName, const QString& section, const QString& key) {
    IniFile ini(fileName);
    // The load result is ignored: a missing or unreadable file holds no lines and so reads as "".
    ini.load();
    return ini.value(section, key);
}

bool IniWriteString(const QString& fileName, const QString& section, const QString& key, const QString& value) {
    IniFile ini(fileName);
    const bool existed = ini.load();
    if (!existed && QFile::exists(fileName))
        return false;  // unreadable: rewriting it would lose every other setting
    const QStringList before = ini.lines();
    ini.setValue(section, key, value);
    if (existed && ini.lines() == before)
        return true;  // nothing changes: leave the file and its date alone
    return ini.save();
}

}  // namespace mirel
