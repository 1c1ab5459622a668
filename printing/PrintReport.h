/*
 * Declares PrintReport, which takes a title, a mode, a layout, counts and a page grid.
 */
#pragma once

#include <QString>
#include <cstdint>

bool PrintReport(QString title, const QString &mode, int16_t layoutType, int32_t labelCount, int16_t noOfFields,
                 int16_t rowsPerPage, int16_t colsPerPage, bool currentPageFlag);
