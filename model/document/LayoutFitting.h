#pragma once

#include <cstdint>

// One row of the stationery table: the document window's geometry of a layout, in twips.
struct LayoutGeometry
{
    int16_t rows;
    int16_t cols;
    int16_t labelsPerPage;
    int16_t widthA;
    int16_t widthB;
    int16_t rowPitch;
    int16_t fieldHeight;
    const char *pageSize; // "A4" or "DL"
};

// The table row of a layout 0 to 5; nullptr for any other value.
const LayoutGeometry *LayoutOf(int16_t layout);

// The most pages a layout allows: a document stays below 32767 labels.
int16_t MaxPagesOf(int16_t labelsPerPage);

void SetGridLayout();
void SetLabelsPerPage();
void GetLabelsPerPage(int16_t layout, int32_t &labelsPerPage);
void SetPageRows(int16_t layout);
void SetPageSize(int16_t layout);
void SetPageCols(int16_t layout);
