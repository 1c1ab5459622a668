#pragma once

#include "platform/RuntimeError.h"
#include "platform/WorkbookReader.h"

// What the program sees of a reader that holds no workbook (closed, or its open failed):
// reading a sheet is refused as an object not set.
inline bool holdsNoBook(WorkbookReader &reader)
{
    try {
        reader.usedRows(0);
    } catch (const RuntimeError &e) {
        return e.number == ErrorNumber::ObjectVariableNotSet;
    }
    return false;
}
