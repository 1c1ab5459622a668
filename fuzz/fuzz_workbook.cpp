// Any bytes as an .xls workbook, through the reader the import uses: open, list the
// worksheets, read the cells of each as text.
#include "platform/RuntimeError.h"
#include "platform/WorkbookReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WorkbookReader reader;
    try {
        reader.openBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                         QStringLiteral("fuzz.xls"));
        for (int sheet = 0; sheet < reader.sheetNames().size(); ++sheet) {
            // The import reads columns A to D; a few more reach cells that other
            // records left there.
            const int rows = std::min(reader.usedRows(sheet), 2000);
            for (int row = 1; row <= rows + 1; ++row)
                for (int column = 1; column <= 12; ++column)
                    reader.cellText(sheet, row, column);
        }
    } catch (const RuntimeError &) {
        // A clean refusal is what damaged input must give.
    }
    return 0;
}
