#pragma once

#include <cstdint>

// The layouts themselves are the stationery table (core/Stationery.h).
// The most pages a layout allows: a document stays below kLabelLimit labels.
int16_t MaxPagesOf(int16_t labelsPerPage);

void SetGridLayout();
void SetLabelsPerPage();
void GetLabelsPerPage(int16_t layout, int32_t &labelsPerPage);
void SetPageRows(int16_t layout);
void SetPageCols(int16_t layout);
