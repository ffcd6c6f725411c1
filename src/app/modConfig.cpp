/*
 * Reads and writes settings-file values through IniGetString and IniWriteString, turns stored text
 * into flags and numbers, writes a settings file of defaults, and shows one-time notices whose
 * dismissal is kept in the settings file. ReadIni answers "" for a missing or empty key, and
 * ShowNotice relies on that to tell whether a notice was ever dismissed. CreateDefaultIni loads
 * any file already there before setting the default keys, so keys it does not name are kept.
 */
#include "app/modConfig.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "app/DefaultFiles.h"
#include "app/IniFile.h"
#include "app/ProgramPaths.h"
#include "app/modLog.h"
#include "ui/UserDialogs.h"

namespace mirel {

QString ReadIni(const QString& file, const QString& section, const QString& key) {
    QString value = IniGetString(file, section, key);
    // An empty value after both tries gives "", so a key stored as empty reads the same as a
    // missing one.
    if (value.isEmpty()) {
        // Asked once more before giving up, as a read can meet a file being rewritten.
        value = IniGetString(file, section, key);
        if (value.isEmpty()) {
            // Level 3 is above LogThreshold (0), so WriteLog drops this line.
            WriteLog(QStringLiteral("Warning - failed to read INI :file=") + file + QStringLiteral("    sect=") +
                         section + QStringLiteral("   key=") + key,
                     3);
            return QStringLiteral("");
        }
    }
    // Only a value that was found is trimmed: " 9.75 " comes back as "9.75".
    return value.trimmed();
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file) {
    // The parameters arrive as section, key, value, file, unlike ReadIni's file-first order, and
    // are passed on reordered.
    IniWriteString(file, section, key, value);
}

bool IniBool(QString& value) {
    // Example: " yes " becomes "YES", so the caller's value is set to "1" and the result is true;
    // "0", "2" or "" leave the value as it was and give false.
    const QString word = value.trimmed().toUpper();
    if (word == QLatin1String("TRUE") || word == QLatin1String("YES") || word == QLatin1String("Y"))
        value = QStringLiteral("1");
    // Trimmed again so that a stored " 1 " also counts as true.
    return value.trimmed() == QLatin1String("1");
}

QString BoolToIni(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

double IniNumber(const QString& value) {
    // Only the leading number is captured: "  -.5e1x" gives "-.5e1", which is -5; "1e" gives "1",
    // as an exponent needs digits; "." and "x1" do not match and give 0.
    static const QRegularExpression prefix(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = prefix.match(value);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double number = match.captured(1).toDouble(&ok);
    // A prefix too large for a double, such as "1e999", does not convert to a finite number and
    // gives 0 as well.
    return ok && std::isfinite(number) ? number : 0;
}

std::optional<qint32> IniInteger(const QString& value) {
    // "2.5" rounds to 2 and "3.5" to 4; text without a number is 0, which fits, so it gives 0 and
    // not nullopt.
    const double rounded = std::nearbyint(IniNumber(value));  // default rounding is half to even
    // "3000000000" rounds to a value above the qint32 maximum and gives nullopt.
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

QString ProgramVersion() {
    return QStringLiteral("%1.%2.%3").arg(MIREL_VERSION_MAJOR).arg(MIREL_VERSION_MINOR).arg(MIREL_VERSION_PATCH);
}

bool CreateDefaultIni(const QString& file) {
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, QString>>>> defaults = {
        {"general", {{"title", QStringLiteral("MIREL")}, {"version", ProgramVersion()}}},
        {"TextEditor",
         {{"FilePatternList", DefaultPatternListFile()}, {"FileXtnList", DefaultExtensionListFile()}}},
        {"Screen",
         {{"HorzSplit", "3420"},      {"VertSplit", "2970"},     {"BackColor", "16777215"},
          {"Font", "System"},         {"FontSize", "9.75"},      {"SystemName", "System"},
          {"SystemSize", "9.75"},     {"SystemBold", "1"},       {"SystemItalic", "0"},
          {"FixedName", "Courier"},   {"FixedSize", "9"},        {"FixedBold", "0"},
          {"FixedItalic", "0"},       {"VariableName", "Arial"}, {"VariableSize", "10"},
          {"VariableBold", "0"},      {"VariableItalic", "0"}}},
        {"Options", {{"MaxFileSizeInKB", "1000"}}},
        {"AutoContents",
         {{"ShowComments", "1"},
          {"ShowFunctions", "1"},
          {"ShowHeadings", "1"},
          {"ShowLineChanges", "0"},
          {"ContentsLineChangeWidth", "8"}}},
        {"text", {{"highlightColor", "255"}}},
        // An empty path list name shows the drives and directories on the first start.
        {"last_session", {{"PathListName", ""}, {"Filename", "welcome.txt"}}},
    };

    // Loading first keeps every key the file already has; setValue then overwrites only the
    // default keys.
    IniFile ini(file);
    ini.load();
    for (const auto& [section, keys] : defaults)
        for (const auto& [key, value] : keys)
            ini.setValue(QString::fromLatin1(section), QString::fromLatin1(key), value);
    QString error;
    const bool saved = ini.save(&error);
    if (!saved)
        WriteLog(QStringLiteral("Cant create the settings file ") + file + QStringLiteral(" Err#") + error);

    // The data files are written even when the settings file could not be saved; the result
    // reports only the settings file.
    CreateDefaultFiles(DefaultExtensionListFile());
    return saved;
}

void ShowNotice(UserDialogs& dialogs, const QString& file, const QString& identifier, const QString& title,
                const QString& text) {
    // Any stored value, not only a date, keeps the notice from showing.
    if (!ReadIni(file, QStringLiteral("PopUpInformation"), identifier).isEmpty())
        return;
    // Only a ticked box is stored; closing the notice without it shows it again next time.
    if (dialogs.notice(title, text).dontAskAgain)
        WriteIni(QStringLiteral("PopUpInformation"), identifier,
                 QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), file);
}

}  // namespace mirel
