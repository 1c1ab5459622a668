/*
 * Keeps the page margins as text in the settings: the current left and top margins under their own
 * keys, and each stationery's defaults in the "Margin Settings" section under keys ending in its
 * StationeryKey. A margin text counts only when it is short enough and its number converts to a
 * 16-bit integer, and stored defaults come back rounded to whole millimetres. MarginPreview shifts
 * its preview frames from fixed base positions by whole millimetres converted to twips, and saves
 * or reloads those positions under one key per frame number.
 */
#include "model/printing/Margins.h"

#include "core/GlobalSettings.h"
#include "core/SettingsKeys.h"
#include "core/Stationery.h"
#include "platform/Screen.h"
#include "platform/Values.h"
#include "printing/PrintState.h"
#include "settings/SettingsStore.h"

#include <cmath>

namespace {

const QString kMarginSettings = QStringLiteral("Margin Settings");
const SettingKey &kLeft = KeyOf(Setting::MarginValueLeft);
const SettingKey &kTop = KeyOf(Setting::MarginValueTop);

// The stationery key ends the name, so each stationery keeps its own pair of defaults.
QString defaultLeftKey(const QString &stationery) { return QStringLiteral("Default Left Margin - ") + stationery; }
QString defaultTopKey(const QString &stationery) { return QStringLiteral("Default Top Margin - ") + stationery; }

QString storedOr(const QString &section, const QString &key, const QString &absent)
{
    return ReadStoredSetting(g_sAppName, section, key).value_or(absent);
}

// A margin as whole millimetres, halves to the even neighbour; anything that is no margin
// counts as 0.
QString wholeMillimetres(const QString &text)
{
    const std::optional<double> value = NumericValue(text);
    // Both checks are needed: NumericValue alone accepts over-long text and numbers beyond 16
    // bits. For example, "2.5" becomes "2" and "3.5" becomes "4".
    if (!value || !IsMarginText(text))
        return QStringLiteral("0");
    return QString::number(std::nearbyint(*value) + 0.0, 'f', 0); // + 0.0: no "-0"
}

// The stored default margins of a stationery as whole millimetres.
MarginTexts storedDefaults(const QString &stationery)
{
    return {wholeMillimetres(storedOr(kMarginSettings, defaultLeftKey(stationery), QStringLiteral("0"))),
            wholeMillimetres(storedOr(kMarginSettings, defaultTopKey(stationery), QStringLiteral("0")))};
}

// A layout is any option type that has a Stationery entry.
bool isLayout(int16_t optType) { return StationeryOf(optType) != nullptr; }

QString marginOrZero(const QString &text) { return IsMarginText(text) ? text : QStringLiteral("0"); }

// Preview positions are single precision; seven digits write them back exactly enough.
QString positionText(float twips) { return QString::number(double(twips), 'g', 7); }

} // namespace

bool IsMarginText(const QString &text)
{
    // The length test comes first, so over-long text never reaches the number conversion.
    if (text.size() > MaxMarginText)
        return false;
    const std::optional<double> value = NumericValue(text);
    return value && ToInt16(*value).has_value();
}

QString MarginRangeMessage() { return QStringLiteral("The value must be between -32768 and 32767"); }

QString GetStationeryDesc(const QString &stationeryType, int16_t optType)
{
    const std::optional<QString> key = StationeryKey(stationeryType, optType);
    // Without a stationery key the description is "0", not an empty text.
    if (!key)
        return QStringLiteral("0");
    const Stationery *stationery = StationeryOf(optType);
    // A stationery with a nonzero code is described by its page size and rows, e.g. page size A4
    // with 8 rows gives "A4 (8 rows)".
    if (stationery->stationeryCode)
        return QStringLiteral("%1 (%2 rows)").arg(QLatin1String(stationery->pageSize)).arg(stationery->rows);
    return *key;
}

bool AreMarginsSetUp()
{
    if (!isLayout(g_iOptType))
        return false;
    const std::optional<QString> key = StationeryKey(g_sStationeryType, g_iOptType);
    if (!key)
        return true; // a DL layout of another stationery type has nothing to set up
    // Both defaults must be stored; only one of them still counts as not set up.
    const bool left = ReadStoredSetting(g_sAppName, kMarginSettings, defaultLeftKey(*key)).has_value();
    const bool top = ReadStoredSetting(g_sAppName, kMarginSettings, defaultTopKey(*key)).has_value();
    return left && top;
}

void SetDefaultMargins()
{
    const std::optional<QString> key = StationeryKey(g_sStationeryType, g_iOptType);
    // Without a stationery key both current margins are reset to 0 instead of being left as they
    // were.
    const MarginTexts margins = key ? storedDefaults(*key) : MarginTexts{QStringLiteral("0"), QStringLiteral("0")};
    SaveKey(kLeft, margins.left);
    SaveKey(kTop, margins.top);
}

MarginTexts StoredMargins()
{
    // A missing key falls back to that key's own default value, not to 0.
    return {ReadStoredKey(kLeft).value_or(kLeft.defaultValue), ReadStoredKey(kTop).value_or(kTop.defaultValue)};
}

void StoreMargins(const MarginTexts &boxes)
{
    // Each box is checked on its own, so an invalid box keeps its stored value while the other one
    // is still saved.
    if (IsMarginText(boxes.left))
        SaveKey(kLeft, boxes.left);
    if (IsMarginText(boxes.top))
        SaveKey(kTop, boxes.top);
}

void StoreDefaultMargins(const MarginTexts &boxes)
{
    const std::optional<QString> key = StationeryKey(g_sStationeryType, g_iOptType);
    if (!key)
        return;
    // Unlike StoreMargins, invalid text is stored as 0 instead of skipped, so both default keys
    // exist afterwards.
    SaveSetting(g_sAppName, kMarginSettings, defaultLeftKey(*key), marginOrZero(boxes.left));
    SaveSetting(g_sAppName, kMarginSettings, defaultTopKey(*key), marginOrZero(boxes.top));
}

std::optional<MarginTexts> LoadedDefaultMargins()
{
    // The flag is cleared on every call. Nullopt means a layout whose stationery has no key, which
    // differs from a non-layout's zeros.
    g_bDefaultMarginsSet = false;
    if (!isLayout(g_iOptType))
        return MarginTexts{QStringLiteral("0"), QStringLiteral("0")};
    const std::optional<QString> key = StationeryKey(g_sStationeryType, g_iOptType);
    if (!key)
        return std::nullopt;
    return storedDefaults(*key);
}

QString StepMargin(const QString &text, int step)
{
    // Invalid text steps from 0, so "abc" stepped by 1 gives "1". A result outside 16 bits returns
    // the text unchanged, so "32767" stepped by 1 stays "32767".
    const double value = (IsMarginText(text) ? NumericValue(text).value_or(0) : 0) + step;
    const QString stepped = QString::number(value + 0.0, 'g', 15);
    return IsMarginText(stepped) ? stepped : text;
}

bool MarginPreview::LeftMarginChanged(const QString &text)
{
    const std::optional<double> millimetres = NumericValue(text);
    if (!millimetres)
        return false;
    const std::optional<int16_t> whole = ToInt16(*millimetres);
    // At 252 mm or more the preview stays and the answer is false. 10 mm adds ten times
    // Twips::PerMillimetre to each base.
    if (!whole || *whole >= 252)
        return false;
    const double offset = *whole * Twips::PerMillimetre;
    // Frames 1 and 3 share one left position and 2 and 4 another, so both columns shift by the
    // same offset.
    m_left[1] = m_left[3] = float(BaseLeft[1] + offset);
    m_left[2] = m_left[4] = float(BaseLeft[2] + offset);
    return true;
}

bool MarginPreview::TopMarginChanged(const QString &text)
{
    const std::optional<double> millimetres = NumericValue(text);
    // Here the 252 limit is checked on the raw number before it is converted, unlike in
    // LeftMarginChanged.
    if (!millimetres || *millimetres >= 252)
        return false;
    const std::optional<int16_t> whole = ToInt16(*millimetres);
    if (!whole)
        return false; // a number far beyond any paper: the preview stays
    const double offset = *whole * Twips::PerMillimetre;
    // Frames 1 and 2 share one top position and 3 and 4 another, so both rows shift together.
    m_top[1] = m_top[2] = float(BaseTop[1] + offset);
    m_top[3] = m_top[4] = float(BaseTop[3] + offset);
    return true;
}

void MarginPreview::LoadStored()
{
    // Frames are numbered from 1, so index 0 of the arrays is neither read nor written here.
    for (int frame = 1; frame <= Frames; ++frame) {
        const auto read = [&](const QString &key, float base) {
            const std::optional<QString> text =
                ReadStoredSetting(g_sAppName, kMarginSettings, key + QString::number(frame));
            const std::optional<double> value = text ? NumericValue(*text) : std::nullopt;
            // A stored value that is missing, not a number, or infinite once narrowed to float
            // falls back to the frame's base position.
            return value && std::isfinite(float(*value)) ? float(*value) : base;
        };
        m_top[size_t(frame)] = read(QStringLiteral("MarginTop"), BaseTop[size_t(frame)]);
        m_left[size_t(frame)] = read(QStringLiteral("MarginLeft"), BaseLeft[size_t(frame)]);
    }
}

void MarginPreview::Store() const
{
    // Keys run MarginTop1 up to the frame count, the same names LoadStored reads back.
    for (int frame = 1; frame <= Frames; ++frame)
        SaveSetting(g_sAppName, kMarginSettings, QStringLiteral("MarginTop") + QString::number(frame),
                    positionText(m_top[size_t(frame)]));
    for (int frame = 1; frame <= Frames; ++frame)
        SaveSetting(g_sAppName, kMarginSettings, QStringLiteral("MarginLeft") + QString::number(frame),
                    positionText(m_left[size_t(frame)]));
}
