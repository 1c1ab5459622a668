/*
 * Save and export entry points; SaveDocument reads the label boxes through the LabelBoxes
 * interface.
 */
#pragma once

#include <QString>
#include <cstdint>

class LabelBoxes;

void SaveDocument(const LabelBoxes *window, bool p_bSaveAs, bool p_bExport);
void SaveFile(const QString &p_sFile, bool p_bDataOnly);
void ExportToSpreadsheet(const QString &p_sFile, int32_t p_lCount);
