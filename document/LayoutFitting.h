/*
 * Layout-fitting calls; GetLabelsPerPage hands its count for a layout back through its reference
 * parameter.
 */
#pragma once

#include <cstdint>

void SetGridLayout();
void SetLabelsPerPage();
void GetLabelsPerPage(int16_t layout, int32_t &labelsPerPage);
void SetPageRows(int16_t layout);
void SetPageSize(int16_t layout);
void SetPageCols(int16_t layout);
