#include "core/RegistryMove.h"
#include "core/SettingsKeys.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "platform/RuntimeError.h"
#include "settings/CSetting.h"
#include "settings/RegistrySettings.h"
#include "settings/SettingsStore.h"

#include <memory>

namespace {

// The INI file whose failed move was told: every later load of the settings tries the move
// again, but the user hears of it once per run.
QString g_toldFor;

// The INI file for which this run has dealt with the registry store (moved or finished a
// move): the move's second half is for a later start.
QString g_settledFor;

void report(const QString &description)
{
    if (g_toldFor == g_sIniFile)
        return;
    g_toldFor = g_sIniFile;
    MsgBox(description + QStringLiteral("\nCalled form Sub: CopySettings2IniFile"), Msg::Critical, g_sAppName);
}

using Sections = QList<std::pair<QString, SettingPairs>>;

// Every setting of the application in the registry store, section by section.
Sections registrySettings()
{
    g_lSaveMode = 0;
    g_vSectionList.clear();
    ListSettings(g_sAppName, QString(), QString());
    const QStringList sections = g_vSectionList;
    Sections found;
    for (const QString &section : sections) {
        // A failed listing leaves the list as it was: never move one section's values twice.
        g_vKeyList.clear();
        ListSettings(g_sAppName, section, QString());
        found.append({section, g_vKeyList});
    }
    return found;
}

} // namespace

bool RegistryMoveSettled() { return g_settledFor == g_sIniFile; }

namespace {

// What a move took from the registry store into the INI text, and what it could not.
struct Move
{
    Sections moved;
    QString refused; // the first value the INI file cannot hold
};

// The move's second half, once the INI text was written (`writeError` empty) or not: the
// moved values leave the registry store only after the write, and one message tells what
// stayed where. True when everything was moved.
bool finishMove(const Move &move, bool written, const QString &writeError)
{
    const QString iniFailure = written ? move.refused : writeError;
    QString kept; // why moved values could not be removed from the registry store
    if (written) {
        try {
            kept = DeleteRegSettings(g_sAppName, move.moved);
        } catch (const RuntimeError &e) {
            kept = e.description;
        }
    }
    const QString registry = RegistryStore::Location();
    if (!iniFailure.isEmpty()) {
        report(QStringLiteral("Not every setting could be moved from %1 into %2; what was not moved stays in %1.\n%3")
                   .arg(registry, g_sIniFile, iniFailure));
        return false;
    }
    if (!kept.isEmpty()) {
        report(QStringLiteral("The settings were copied from %1 into %2, but not all of them could be removed from "
                              "%1.\n%3")
                   .arg(registry, g_sIniFile, kept));
        return false;
    }
    return true;
}

} // namespace

bool CopySettings2IniFile()
{
    g_settledFor = g_sIniFile;
    const auto move = std::make_shared<Move>();
    try {
        const Sections found = registrySettings();
        g_lSaveMode = 1;
        // The whole INI text is built first and written once: a run killed before that
        // write finds no INI file and moves again, and nothing has left the registry store.
        const auto built = std::make_shared<IniText>();
        const auto change = [move, found, built](IniText &text) {
            move->moved.clear();
            bool changed = false;
            for (const auto &[section, pairs] : found) {
                SettingPairs taken;
                for (const auto &[name, data] : pairs) {
                    const QString refusal = IniFile::refusalReason(section, name, data);
                    if (!refusal.isEmpty()) {
                        if (move->refused.isEmpty())
                            move->refused = refusal;
                        continue;
                    }
                    changed = text.setValue(section, name, data) || changed;
                    taken.append({name, data});
                }
                move->moved.append({section, taken});
            }
            *built = text;
            return changed;
        };
        if (SettingsWriteBatch::Open()) {
            // A start writes it with its own settings, once its window is drawn: a wait for
            // another program's lock is not spent with nothing on the screen.
            SettingsWriteBatch::Add(change,
                                    [move](const QString &error) { finishMove(*move, error.isEmpty(), error); });
            return true;
        }
        QString writeError;
        const bool written = IniFile(g_sIniFile).edit(change, &writeError);
        if (!written) {
            // The run goes on with the installation's settings as the store holds them.
            KeepSettingsInMemory(*built);
        }
        return finishMove(*move, written, writeError);
    } catch (const RuntimeError &e) {
        g_lSaveMode = 1;
        report(e.description);
        return false;
    }
}

bool RegistryHoldsInstallation()
{
    const SettingKey &key = KeyOf(PathSetting::Application);
    return ReadRegSetting(g_sAppName, key.section, key.name, kRegistryProbe) != kRegistryProbe;
}

void FinishRegistryMove()
{
    if (g_settledFor == g_sIniFile)
        return;
    g_settledFor = g_sIniFile;
    const int32_t saveMode = g_lSaveMode;
    try {
        const bool installation = RegistryHoldsInstallation();
        const std::optional<IniText> ini = installation ? IniFile(g_sIniFile).read() : std::nullopt;
        if (ini) {
            Sections moved;
            for (const auto &[section, pairs] : registrySettings()) {
                SettingPairs held;
                for (const auto &[name, data] : pairs)
                    if (ini->holds(section, name, data))
                        held.append({name, data});
                if (!held.isEmpty())
                    moved.append({section, held});
            }
            const QString kept = DeleteRegSettings(g_sAppName, moved);
            if (!kept.isEmpty())
                MsgBox(QStringLiteral("The settings already in %1 could not be removed from %2.\n%3\nCalled form Sub: "
                                      "LoadGlobals")
                           .arg(g_sIniFile, RegistryStore::Location(), kept),
                       Msg::Critical, g_sAppName);
        }
    } catch (const RuntimeError &) {
        // The INI file is in use: a store that cannot be read holds nothing this run needs.
    }
    g_lSaveMode = saveMode;
}
