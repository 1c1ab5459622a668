// Any bytes as a label document or a comma-separated import, through the one reading road
// of the open command: the header with its tests, the count into whole pages and the
// label lines. The first byte picks document or import and the layout the settings hold.
// Whatever it reads must fit the pages it counted, and no label keeps a NUL byte.
#include "files/LabelFile.h"
#include "platform/MessageBox.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Boxes are answered by their first button and recorded, never shown.
    static ScriptedMessages messages;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool import = data[0] & 0x80;
    const int16_t layout = int16_t((data[0] & 0x7f) % 6);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const LabelFileContents contents = ReadLabelText(bytes, import, layout);
    if (contents.slotCount < 0 || contents.pages < 0 || contents.slotCount >= 32767)
        std::abort();
    // A NUL byte costs its own line: no label text ever holds one.
    for (const TextArray *field : {&contents.fieldA, &contents.fieldB, &contents.fieldC})
        for (int i = 1; i <= field->upper(); ++i)
            if ((*field)[i].contains(QChar(0)))
                std::abort();
    return 0;
}
