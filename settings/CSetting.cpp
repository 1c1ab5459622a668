#include "settings/CSetting.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "settings/RegistrySettings.h"
#include "platform/Values.h"
#include "settings/SettingsStore.h"

#include <cstdlib>
#include <functional>
#include <utility>

CSetting g_oSetting;

namespace {

RuntimeError wrapped(long number, const QString &prefix, const RuntimeError &inner, const QString &source)
{
    return RuntimeError(number, prefix + u'(' + QString::number(inner.number) + QStringLiteral(", ")
                                    + inner.description + u')',
                        source);
}

// Runs body; any RuntimeError leaves as the operation's own error wrapping it.
template<typename F>
auto trapped(long number, const QString &prefix, const char *source, F body) -> decltype(body())
{
    try {
        return body();
    } catch (const RuntimeError &e) {
        throw wrapped(number, prefix, e, QString::fromLatin1(source));
    }
}

// The settings store works on the INI file as the run keeps it: in memory from the first
// failure to write or read it on.
IniFile iniFile(const QString &path = g_sIniFile) { return IniFile(path, WhenUnwritable::KeepInMemory); }

// After a failed call on the INI file: the run keeps its settings of that file in memory
// (what the file held and the change, or nothing when the file could not be read), and the
// user is told, once: every later call of the file works on that memory.
void keepInMemoryAndTell(long number, const QString &prefix, const char *source, const QString &reason,
                         const QString &path = g_sIniFile)
{
    IniFile ini = iniFile(path);
    if (!ini.heldInMemory())
        ini.keepInMemory(IniText());
    TellSettingsKeptInMemory(number, prefix, source, RuntimeError(CSettingError::FileAccess, reason));
}

// Changes the INI file, or the run's memory of it once it could not be written or read.
void editIni(const std::function<bool(IniText &)> &change, long number, const QString &prefix, const char *source,
             const QString &path = g_sIniFile)
{
    QString error;
    if (iniFile(path).edit(change, &error))
        return;
    keepInMemoryAndTell(number, prefix, source, error, path);
    iniFile(path).edit(change);
}

// Both back ends take the same names and values, so that whatever the registry store
// holds can be moved into the INI file.
void refuseUnwritable(const QString &section, const QString &key, const QString &value)
{
    const QString refusal = IniFile::refusalReason(section, key, value);
    if (!refusal.isEmpty())
        throw RuntimeError(CSettingError::InvalidArgument, refusal);
}

// The changes of a SettingsWriteBatch: applied at once to the file's text as read at the
// first of them, for the reads that follow, and applied again to the file as it then is
// when the batch ends, so that another program's changes in between are kept.
using IniChange = std::function<bool(IniText &)>;
struct PendingWrites
{
    QString path;
    IniText text;
    QList<IniChange> changes;
    QList<std::function<void(const QString &)>> written; // told how the write went
};
int g_batchDepth = 0;
std::optional<PendingWrites> g_pending;

IniText *pendingText()
{
    return g_pending && g_pending->path == g_sIniFile ? &g_pending->text : nullptr;
}

void writePending()
{
    std::optional<PendingWrites> pending = std::exchange(g_pending, std::nullopt);
    if (!pending)
        return;
    const auto applyAll = [&](IniText &text) {
        bool changed = false;
        for (const IniChange &change : pending->changes)
            changed = change(text) || changed;
        return changed;
    };
    if (pending->written.isEmpty()) {
        if (!pending->changes.isEmpty())
            editIni(applyAll, CSettingError::Write, QStringLiteral("Error writing Setting "), "CSetting.SaveSettingStr",
                    pending->path);
        return;
    }
    // Writers that hear how the write went tell the user themselves, and only a write to the
    // file counts as written: what the run keeps in memory ends with the run.
    const QString &path = pending->path;
    QString error;
    if (iniFile(path).heldInMemory()) {
        error = QStringLiteral("the settings are kept in memory in this run");
        iniFile(path).edit(applyAll);
    } else if (!iniFile(path).edit(applyAll, &error)) {
        if (!iniFile(path).heldInMemory()) // the file could not even be read
            iniFile(path).keepInMemory(IniText());
        iniFile(path).edit(applyAll);
    }
    for (const auto &written : std::as_const(pending->written))
        written(error);
}

// The whole text of the settings: the batch's, the file's or, after the file failed, the
// run's memory of it.
IniText settingsText(const char *source)
{
    if (const IniText *pending = pendingText())
        return *pending;
    QString error;
    if (std::optional<IniText> text = iniFile().read(&error))
        return std::move(*text);
    keepInMemoryAndTell(CSettingError::Read, QStringLiteral("Error reading Setting "), source, error);
    return iniFile().read().value_or(IniText());
}

// The batch's text for the current file, read when its first change comes; nullptr when
// no batch is open.
IniText *batchText(const char *source)
{
    if (g_batchDepth == 0)
        return nullptr;
    if (IniText *text = pendingText())
        return text;
    writePending();
    IniText text = settingsText(source);
    // A program that ends at once (std::exit) still writes what its batch holds.
    static const bool writtenAtExit = std::atexit([] { writePending(); }) == 0;
    Q_UNUSED(writtenAtExit);
    g_pending = PendingWrites{g_sIniFile, std::move(text), {}, {}};
    return &g_pending->text;
}

// A default stored on reading (keepOther) goes in only while the key is still missing or
// holds that default: another program may have set it since it was read.
void writeIni(const QString &section, const QString &key, const QString &value, const char *source,
              bool keepOther = false)
{
    refuseUnwritable(section, key, value);
    const IniChange change = [section, key, value, keepOther](IniText &text) {
        if (keepOther) {
            const std::optional<QString> now = text.value(section, key);
            if (now && Trim(*now) != value)
                return false;
        }
        return text.setValue(section, key, value);
    };
    if (IniText *text = batchText(source)) {
        if (change(*text))
            g_pending->changes.append(change);
        return;
    }
    editIni(change, CSettingError::Write, QStringLiteral("Error writing Setting "), source);
}

std::optional<QString> readIni(const QString &section, const QString &key, const char *source)
{
    return settingsText(source).value(section, key);
}

// The profile service's integer reading: the leading whole number of the value, 0 when
// it does not begin with one.
int64_t leadingInteger(const QString &text)
{
    const QString s = Trim(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int64_t value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = qMin<int64_t>(value * 10 + (s[i].unicode() - u'0'), int64_t(1) << 40);
    return negative ? -value : value;
}

} // namespace

void CSetting::Init(const QString &)
{
    if (g_sIniFile.isEmpty())
        g_sIniFile = IniFilePath();
    m_saveMode = g_lSaveMode;
}

void CSetting::initIfNeeded(bool needIniFile)
{
    if (g_sAppName.isEmpty() || (needIniFile && g_sIniFile.isEmpty()))
        Init(g_sAppName);
}

QString CSetting::TrimNull(const QString &text)
{
    QString s = Trim(text);
    const qsizetype nul = s.indexOf(QChar(0));
    return nul >= 0 ? s.left(nul) : s;
}

QString CSetting::GetSettingStr(const QString &Section, const QString &KeyName, const QString &DefaultValue,
                                RuntimeError *storeError)
{
    initIfNeeded(true);
    return trapped(CSettingError::Read, QStringLiteral("Error reading Setting "), "CSetting.GetSettingStr", [&] {
        if (m_saveMode == 0)
            return ReadRegSetting(g_sAppName, Section, KeyName, DefaultValue);
        const QString result = TrimNull(readIni(Section, KeyName, "CSetting.GetSettingStr").value_or(DefaultValue));
        if (result == DefaultValue) {
            try {
                trapped(CSettingError::Write, QStringLiteral("Error writing Setting "), "CSetting.SaveSettingStr",
                        [&] { writeIni(Section, KeyName, DefaultValue, "CSetting.SaveSettingStr", true); });
            } catch (const RuntimeError &e) {
                if (!storeError)
                    throw;
                *storeError = e;
            }
        }
        return result;
    });
}

std::optional<QString> CSetting::FindSettingStr(const QString &Section, const QString &KeyName)
{
    initIfNeeded(true);
    return trapped(CSettingError::Read, QStringLiteral("Error reading Setting "), "CSetting.FindSettingStr",
                   [&]() -> std::optional<QString> {
                       if (m_saveMode == 0) {
                           const QString text = ReadRegSetting(g_sAppName, Section, KeyName, kRegistryProbe);
                           return text == kRegistryProbe ? std::nullopt : std::optional<QString>(text);
                       }
                       const auto value = readIni(Section, KeyName, "CSetting.FindSettingStr");
                       return value ? std::optional<QString>(TrimNull(*value)) : std::nullopt;
                   });
}

int16_t CSetting::GetSettingInt(const QString &Section, const QString &KeyName, int16_t DefaultValue)
{
    initIfNeeded(false);
    return trapped(CSettingError::Read, QStringLiteral("Error reading Setting "), "CSetting.GetSettingInt", [&] {
        if (m_saveMode == 0) {
            const QString text = ReadRegSetting(g_sAppName, Section, KeyName, QString::number(DefaultValue));
            return IsNumeric(text) ? CInt(text) : int16_t(0);
        }
        const auto value = readIni(Section, KeyName, "CSetting.GetSettingInt");
        if (!value || value->isEmpty())
            return DefaultValue;
        return CInt(double(leadingInteger(*value)));
    });
}

SettingPairs CSetting::GetSettingAll(const QString &Section)
{
    initIfNeeded(false);
    return trapped(CSettingError::ReadSection, QStringLiteral("Error reading Section "), "CSetting.GetSettingAll", [&] {
        const QStringList keys = settingsText("CSetting.GetSettingAll").keyNames(Section);
        SettingPairs pairs;
        for (const QString &key : keys)
            pairs.append({key, GetSettingStr(Section, key, QString())});
        return pairs;
    });
}

QStringList CSetting::GetSectionNames()
{
    initIfNeeded(false);
    return trapped(CSettingError::ReadSection, QStringLiteral("Error reading Section "), "CSetting.GetSectionNames", [&] {
        return settingsText("CSetting.GetSectionNames").sectionNames();
    });
}

void CSetting::SaveSettingStr(const QString &Section, const QString &KeyName, const QString &Setting)
{
    initIfNeeded(true);
    trapped(CSettingError::Write, QStringLiteral("Error writing Setting "), "CSetting.SaveSettingStr", [&] {
        if (m_saveMode == 0) {
            refuseUnwritable(Section, KeyName, Setting);
            SaveRegSetting(g_sAppName, Section, KeyName, Setting);
        } else
            writeIni(Section, KeyName, Setting, "CSetting.SaveSettingStr");
    });
}

void CSetting::SaveSettingInt(const QString &Section, const QString &KeyName, int16_t Setting)
{
    initIfNeeded(false);
    trapped(CSettingError::Write, QStringLiteral("Error writing Setting "), "CSetting.SaveSettingInt", [&] {
        if (m_saveMode == 0) {
            refuseUnwritable(Section, KeyName, QString());
            SaveRegSetting(g_sAppName, Section, KeyName, QString::number(Setting));
        } else
            writeIni(Section, KeyName, QString::number(Setting), "CSetting.SaveSettingInt");
    });
}

void CSetting::DeleteKey(const QString &Section, const QString &KeyName)
{
    initIfNeeded(false);
    // The batch's changes go first, so that the deletion is not undone by them.
    writePending();
    trapped(CSettingError::Delete, QStringLiteral("Error Deleting Key "), "CSetting.DeleteKey", [&] {
        const auto remove = [&](IniText &text) {
            return KeyName.isEmpty() ? text.removeSection(Section) : text.removeKey(Section, KeyName);
        };
        editIni(remove, CSettingError::Delete, QStringLiteral("Error Deleting Key "), "CSetting.DeleteKey");
    });
}

void KeepSettingsInMemory(const IniText &text)
{
    IniFile ini = iniFile();
    ini.keepInMemory(text);
    // What a batch gathered for the file goes there too, never to the file.
    if (pendingText()) {
        const PendingWrites pending = *std::exchange(g_pending, std::nullopt);
        for (const IniChange &change : pending.changes)
            ini.edit(change);
    }
}

void TellSettingsKeptInMemory(long number, const QString &prefix, const char *source, const RuntimeError &cause)
{
    ReportSettingsFileFailure(wrapped(number, prefix, cause, QString::fromLatin1(source)));
}

SettingsWriteBatch::SettingsWriteBatch() { ++g_batchDepth; }

bool SettingsWriteBatch::Open() { return g_batchDepth > 0; }

void SettingsWriteBatch::Add(std::function<bool(IniText &)> change, std::function<void(const QString &)> written)
{
    change(*batchText("CSetting.SaveSettingStr"));
    g_pending->changes.append(std::move(change));
    g_pending->written.append(std::move(written));
}

SettingsWriteBatch::~SettingsWriteBatch()
{
    if (--g_batchDepth == 0)
        writePending();
}
