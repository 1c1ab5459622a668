#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Fills FieldStyle from section "Font Settings", writing back a default for each bad value.
void LoadFontSettings();

// What the font page holds for one field: its chosen font and size. A field whose font list
// is empty (not in use) has no choice and is not written.
struct FieldFontChoice
{
    QString fontName;
    std::optional<QString> fontSize; // none without a size list
};
// Stores the font page's choices: names and sizes as chosen, styles and alignments from
// FieldStyle.
void SaveFontSettings(const std::array<std::optional<FieldFontChoice>, 3> &choices);

// The font page edits a copy of FieldStyle, loaded anew from the settings at each opening.
// Only Next and Finish hand it to the program state and the file (CommitFontPage), so that
// Cancel and Previous leave both as they were and agreeing.
struct FieldStyle;
FieldStyle &BeginFontPageEdit();
FieldStyle &FontPageStyle();
// The copy becomes FieldStyle, with the chosen names and sizes, and is stored.
void CommitFontPage(const std::array<std::optional<FieldFontChoice>, 3> &choices);

// A field's font as the boxes of the windows take it, read from the settings (not from
// FieldStyle): an unknown or empty name is Arial, a size that is no size is 10.
struct FieldFont
{
    QString name;
    int16_t size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int16_t horizontalAlignment = 0;
};
// Field 1 to 3. Kept while the settings file stays as it was, until the field styles are next
// loaded or stored.
FieldFont StoredFieldFont(int field);

// True when the platform's fonts know the name, directly or as a font the platform's
// font configuration stands in for it (Arial resolves to Liberation Sans).
bool IsKnownFont(const QString &fontName);
