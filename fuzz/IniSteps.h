// The steps both INI targets take and the property they check: read what the file holds,
// change a value, add one, remove a key and a section, each time reading it again. A change
// must read back and leave every other setting as it was. The steps go as the settings
// store's: a name or value refusalReason refuses is never written, every change is one edit.
#pragma once

#include "platform/IniFile.h"

#include <QHash>

#include <functional>

#include <cstdio>
#include <cstdlib>

namespace fuzz_ini {

inline void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "INI layer: %s\n", what);
        std::abort();
    }
}

// (section, key) -> value; names match without regard to case, as the layer matches them.
using Name = QPair<QString, QString>;
using Settings = QHash<Name, QString>;
inline Name nameOf(const QString &section, const QString &key) { return {section.toCaseFolded(), key.toCaseFolded()}; }

// The settings a run keeps in memory when it cannot use its file, with the calls the steps
// make of the file.
struct HeldText
{
    IniText text;
    bool changed = false; // whether a file would have been written
    std::optional<IniText> read() const { return text; }
    std::optional<QString> value(const QString &section, const QString &key) const { return text.value(section, key); }
    bool edit(const std::function<bool(IniText &)> &change)
    {
        changed = change(text) || changed;
        return true;
    }
};

// Up to eight settings of the first sections: every call reads the whole file again, and
// more would slow the fuzzing down more than it finds.
template<typename Ini>
Settings sample(const Ini &ini, QStringList *sections, QList<QStringList> *keys)
{
    Settings all;
    *sections = ini.read().value_or(IniText()).sectionNames().mid(0, 4);
    keys->clear();
    for (const QString &section : *sections) {
        keys->append(ini.read().value_or(IniText()).keyNames(section).mid(0, 2));
        for (const QString &key : keys->back()) {
            const std::optional<QString> value = ini.value(section, key);
            check(value.has_value(), "a listed key has no value");
            all.insert(nameOf(section, key), *value);
        }
    }
    return all;
}

// Sets a value where the layer accepts it, and checks that it reads back and that
// nothing else changed.
template<typename Ini>
void setAndCheck(Ini &ini, const Settings &before, const QString &section, const QString &key, const QString &value)
{
    if (!IniFile::refusalReason(section, key, value).isEmpty())
        return;
    check(ini.edit([&](IniText &text) { return text.setValue(section, key, value); }),
          "an accepted value was not written");
    check(ini.value(section, key) == value, "a written value does not read back");
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (it.key() == nameOf(section, key))
            continue;
        const std::optional<QString> now = ini.value(it.key().first, it.key().second);
        check(now == it.value(), "writing one value changed another");
    }
}

// Every step on the file, checking each.
template<typename Ini>
void exercise(Ini &ini)
{
    QStringList sections;
    QList<QStringList> keys;
    const Settings before = sample(ini, &sections, &keys);

    if (!sections.isEmpty() && !keys.front().isEmpty())
        setAndCheck(ini, before, sections.front(), keys.front().front(), QStringLiteral("changed value"));
    const Settings changed = sample(ini, &sections, &keys);
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.back();
    setAndCheck(ini, changed, section, QStringLiteral("Added Key"), QStringLiteral("é \"quoted\" ; not a comment"));

    if (!sections.isEmpty() && !keys.front().isEmpty()) {
        check(ini.edit([&](IniText &text) { return text.removeKey(sections.front(), keys.front().front()); }),
              "a key could not be removed");
        check(!ini.value(sections.front(), keys.front().front()), "a removed key still reads");
    }
    if (!sections.isEmpty()) {
        check(ini.edit([&](IniText &text) { return text.removeSection(sections.back()); }),
              "a section could not be removed");
        check(!ini.read().value_or(IniText()).sectionNames().contains(sections.back(), Qt::CaseInsensitive),
              "a removed section is still there");
    }
}

} // namespace fuzz_ini

