#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mirel {

// Longest value a read returns; longer values are cut.
inline constexpr qsizetype IniValueLimit = 32000;

// An INI file with the semantics of the classic private-profile calls: section and key
// names match without regard to case, the first of duplicate sections or keys wins,
// comments, unknown lines and their order are kept on every write, and a write creates
// the file, the section and the key as needed. Files are UTF-8 (a byte-order mark is
// skipped on reading) with CR LF or LF line ends, and keep their line ends when rewritten.
class IniFile {
public:
    explicit IniFile(QString fileName);

    // False when the file is missing, cannot be read, is not a regular file or is larger
    // than SmallFileLimit; the file then counts as empty.
    bool load();
    // Writes the file atomically; the old file stays whole when that fails, and error
    // then tells why.
    bool save(QString* error = nullptr) const;

    // The lines of the file's bytes, as load() reads them; replaces what was held.
    void readBytes(const QByteArray& bytes);
    // The bytes save() writes.
    QByteArray bytes() const;

    // The trimmed value, cut at IniValueLimit and at a NUL, without one pair of double
    // quotes around it ("" for a missing key): `dir=" /tmp/My Dir "` reads " /tmp/My Dir ".
    QString value(const QString& section, const QString& key) const;
    // Line breaks in the value are written as blanks so that the file keeps its lines; a
    // value that begins and ends with a double quote is written inside one more pair, so
    // that it reads back unchanged.
    void setValue(const QString& section, const QString& key, const QString& value);

    const QStringList& lines() const { return m_lines; }

private:
    struct KeyLine {
        qsizetype index = -1;
        QString value;
    };
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype sectionLine) const;
    KeyLine findKey(qsizetype sectionLine, const QString& key) const;

    QString m_fileName;
    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\n");
};

// One value, read from the file each time; "" when the file or key is missing.
QString IniGetString(const QString& fileName, const QString& section, const QString& key);
// One value written in place; the result tells whether the file could be written.
bool IniWriteString(const QString& fileName, const QString& section, const QString& key, const QString& value);

}  // namespace mirel
