#pragma once

#include <QString>
#include <QStringList>

// What the settings editor shows and keeps between uses: its four boxes and two check boxes.
struct SettingsEditorEntries
{
    QString section = QStringLiteral("Section");
    QString keyName = QStringLiteral("KeyName");
    QString defaultValue = QStringLiteral("DefaultValue");
    QString keyValue = QStringLiteral("KeyValue");
    bool useIniFile = true;
    bool integerValue = false;
};

// The "Use INI File" box chooses the back end of the store and of every call that follows.
void UseIniFile(bool ticked);

// The entries as the editor opens: "Use INI File" from the store selector, the rest from
// section "Settings" of the back end it names (a missing key stores its default). A failing
// read is reported once and leaves that entry at its default.
SettingsEditorEntries LoadFormSettings();

// The editor's buttons, 0 to 4: Save, Get, Delete, Get Sections, Get Keys. Get puts the
// value into entries.keyValue; the listings replace *list. Errors are reported.
void RunSettingsButton(int index, SettingsEditorEntries &entries, QStringList *list);

// Writes the editor's own keys into section "Settings" of the registry store, the window's
// top and left (twips) kept within 16 bits. Every key is tried; the first failure is
// reported, once. True when all were written.
bool SaveFormSettings(const SettingsEditorEntries &entries, double topTwips, double leftTwips);
