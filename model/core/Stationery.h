#pragma once

#include <QString>
#include <array>
#include <cstdint>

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
};

constexpr int16_t LayoutCount = 6;

// The table row of a layout 0 to 5; nullptr for any other value.
const Stationery *StationeryOf(int16_t layout);

// Captions of the page set-up's six layout options; the status bar shows the current one.
const std::array<QString, LayoutCount> &LayoutOptionCaptions();

// A layout chosen sets the stationery it implies: an A4 layout its code and type "A4", a DL
// layout "DL_v" unless a DL stationery is already in force.
void TakeStationeryOf(int16_t layout);
