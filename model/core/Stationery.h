#pragma once

#include <QLatin1String>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The stationery table: what each layout 0 to 5 is, for the sheet, the document window, the
// page set-up and the tab report.
struct Stationery
{
    // The sheet: label rows and columns, labels per page and the paper ("A4" or "DL").
    int16_t rows;
    int16_t cols;
    int16_t labelsPerPage;
    const char *pageSize;
    // The stationery code the layout implies ("A4_8", "A4_9"); none for DL, whose stationery
    // (upright or on its side) stays as it was chosen.
    const char *stationeryCode;
    // The document window's boxes, in twips.
    int16_t widthA;
    int16_t widthB;
    int16_t rowPitch;
    int16_t fieldHeight;
    // The page set-up: the option's caption, the picture of the stationery and its top, in
    // twips inside its frame.
    const char *caption;
    const char *picture;
    int pictureTop;
    // The tab report: the key of the tab top in section "Settings" and its default (mm), the
    // width of a label column and what three-field labels take off fields B and C (twips).
    const char *tabTopKey;
    const char *tabTopDefault;
    double tabWidth;
    double fieldCGap;
    // The printer set-up wizard's label-type page: the layout's button (0 to 3 among the
    // buttons of its paper), the first line of its caption and its picture.
    int labelTypeButton;
    const char *labelTypeName;
    const char *labelTypePicture;
    // The layout the wizard turns to when stationery of this paper is chosen while a layout
    // of the other paper is in force; one per paper.
    bool paperFallback;
};

constexpr int16_t LayoutCount = 6;

// The stationery types, in the order of the printer set-up wizard's stationery options.
constexpr QLatin1String kStationeryA4("A4");
constexpr QLatin1String kStationeryDLv("DL_v");
constexpr QLatin1String kStationeryDLh("DL_h");
constexpr std::array<QLatin1String, 3> kStationeryTypes{kStationeryA4, kStationeryDLv, kStationeryDLh};

// The place of a stationery type in kStationeryTypes (exact spelling); -1 for any other text.
int StationeryTypeIndex(const QString &text);

// The table row of a layout 0 to 5; nullptr for any other value.
const Stationery *StationeryOf(int16_t layout);

// Captions of the page set-up's six layout options; the status bar shows the current one.
const std::array<QString, LayoutCount> &LayoutOptionCaptions();

// The paper ("A4" or "DL") of a stationery type: "A4" for A4, "DL" for the DL types and any
// other.
QString PaperOfStationeryType(const QString &stationeryType);

// The layout a paper ("A4" or "DL") falls back to (see Stationery::paperFallback); -1 for none.
int16_t FallbackLayoutOfPaper(const QString &pageSize);

// The layout of a paper ("A4" or "DL") whose label-type button is the given one; -1 for none.
int16_t LayoutOfLabelTypeButton(const QString &pageSize, int button);

// A layout's stationery key of the margin settings: "A4_8" or "A4_9" for the A4 layouts, the
// DL stationery type ("DL_v", "DL_h") for a DL layout; nothing for a DL layout of another
// stationery type or for no layout.
std::optional<QString> StationeryKey(const QString &stationeryType, int16_t layout);

// The paper of a layout ("A4" or "DL") becomes the page size; "A4" for no layout. The one
// place the page size follows the layout.
void SetPageSize(int16_t layout);

// A layout chosen sets the stationery it implies: an A4 layout its code and type "A4", a DL
// layout "DL_v" unless a DL stationery is already in force.
void TakeStationeryOf(int16_t layout);
