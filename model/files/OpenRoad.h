#pragma once

#include <QString>

struct Worksheet;

// A new, empty document in the current layout in place of the open one; saveFirst saves the
// open one first, and a save that did not happen keeps it.
void NewDocument(bool saveFirst);

// Open (p_bImport false) and Import (true) of a file into the label document; a workbook
// sets p_bImport. False after a failure the caller reports with "The file could not be
// opened successfully"; a failed reading reports itself and answers true.
bool OpenNewFile(bool &p_bImport);

// Reads the file into the document and shows it; g_bError tells whether it was read.
void OpenFile(const QString &p_sFile, const Worksheet *p_oSheet, bool p_bSheet, bool p_bWorkbook, bool p_bImport,
              bool p_bVersion7, bool p_bVersion8);
// True when the document holds the file's label slots. A file that cannot be read leaves
// the document, its window and the settings as they were.
bool ReadLabelFile(const QString &p_sFile, bool p_bImport, const Worksheet *p_oSheet, bool p_bSheet,
                   bool p_bWorkbook, bool p_bVersion7, bool p_bVersion8);
