#pragma once

#include <QString>
#include <cstdint>

class TabReport;

// Prints the labels ("PRINT", "TEST": at once, no dialog) or shows them in the modal preview
// (every other mode). False when the printer set-up, the report or the printer failed.
bool PrintReport(QString title, const QString &mode, int16_t layoutType, int32_t labelCount, int16_t noOfFields,
                 int16_t rowsPerPage, int16_t colsPerPage, bool currentPageFlag);

// Print (mode "PRINT"), Preview ("VIEW") and Print Current Page ("PrintPage", with
// currentPageFlag) of the open document: the page on screen is copied back first.
bool PrintDocumentCommand(const QString &mode, bool currentPageFlag);

// Points the report at the stored printer with the stationery's paper, orientation and
// margins; failures show in g_bPrinterError.
void SetupPrinter(TabReport &report);
