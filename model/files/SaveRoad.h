#pragma once

#include <QString>
#include <cstdint>

class LabelBoxes;

// Save, Save As and Export of the document. True when a file was written; a cancelled
// dialog or a failed write answers false and leaves g_bDirty as it was.
bool SaveDocument(const LabelBoxes *window, bool p_bSaveAs, bool p_bExport);
// Writes one file: the whole document (its header, then the label lines), or with
// p_bDataOnly the label lines only, as a workbook for a spreadsheet name. g_bError tells
// whether it failed.
void SaveFile(const QString &p_sFile, bool p_bDataOnly);
// Writes label slots 1 to p_lCount into a new one-sheet workbook saved as p_sFile. Throws
// RuntimeError when it cannot.
void ExportToSpreadsheet(const QString &p_sFile, int32_t p_lCount);
