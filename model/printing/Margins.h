#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Margins: the current left and top margin in millimetres (section "Settings") and the
// default margins of each stationery (section "Margin Settings"). They live only in the
// settings store.

// The key under which a stationery keeps its default margins is StationeryKey of the
// stationery table.

// "A4 (8 rows)", "A4 (9 rows)", "DL_v", "DL_h", or "0" without a stationery key.
QString GetStationeryDesc(const QString &stationeryType, int16_t optType);

// Whether the current stationery has both default margins stored.
bool AreMarginsSetUp();

// The current stationery's default margins, as whole millimetres, become the current margins.
void SetDefaultMargins();

// A margin the program keeps: a number of millimetres whose whole millimetres fit 16 bits,
// written in at most MaxMarginText characters. Anything else (a number beyond any paper,
// thousands of pasted digits) is no margin: it is never stored nor written into a document.
constexpr int MaxMarginText = 32;
bool IsMarginText(const QString &text);
// What a margin box says when it is given a number that is no margin.
QString MarginRangeMessage();

// The texts of the margin window's two boxes.
struct MarginTexts
{
    QString left;
    QString top;
    bool operator==(const MarginTexts &) const = default;
};

// The current margins as stored ("0" for one that is missing). Reading stores nothing.
MarginTexts StoredMargins();

// Stores each text that is a margin, exactly as typed; any other box leaves its margin as
// it was.
void StoreMargins(const MarginTexts &boxes);

// Stores the texts as the current stationery's default margins ("0" for a text that is no
// margin). Nothing happens without a stationery key. The only writer of the
// default margins: reading them never stores one.
void StoreDefaultMargins(const MarginTexts &boxes);

// What the boxes show after loading the defaults: the stored defaults as whole millimetres
// ("0" when missing or no margin), "0" twice for an unknown layout, and nothing (the
// boxes keep their texts) for a DL layout of another stationery type. Clears
// g_bDefaultMarginsSet in every case.
std::optional<MarginTexts> LoadedDefaultMargins();

// A box's text after an arrow button: its number (0 when it is no margin) plus step; the
// text as it was when the step would leave the margins' range.
QString StepMargin(const QString &text, int step);

// The margin window's preview: four sample labels in two rows and two columns whose
// positions (twips) follow the margins, 56.7 twips to the millimetre. Frames are numbered
// 1 to 4; index 0 is not used.
class MarginPreview
{
public:
    static constexpr int Frames = 4;
    static constexpr std::array<float, Frames + 1> BaseLeft {0, 0, 2880, 0, 2880};
    static constexpr std::array<float, Frames + 1> BaseTop {0, 840, 840, 2040, 2040};

    float left(int frame) const { return m_left.at(size_t(frame)); }
    float top(int frame) const { return m_top.at(size_t(frame)); }

    // A left margin text: the frames move when it reads as a number whose whole millimetres
    // are below 252; otherwise they stay. Returns whether they moved.
    bool LeftMarginChanged(const QString &text);
    // A top margin text: the frames move when it reads as a number below 252 (the number
    // itself, not its whole millimetres); they move by the whole millimetres.
    bool TopMarginChanged(const QString &text);

    // The positions last stored ("MarginTop1" ... "MarginLeft4"); a missing position or
    // one that does not read as a number takes its base position.
    void LoadStored();
    // Stores the positions under the same keys.
    void Store() const;

private:
    std::array<float, Frames + 1> m_left = BaseLeft;
    std::array<float, Frames + 1> m_top = BaseTop;
};
