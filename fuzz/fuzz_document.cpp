// Any bytes as a label document or a comma-separated import, through the one reading road
// of the open command: the header with its tests, the count into whole pages and the
// label lines. Whatever it reads must fit the pages it counted, no label keeps a NUL byte,
// and the lines counted are the lines read (a quoted value may span several).
//
// The first byte chooses the road: 11xxxxxx an import; 10xxxxxx a document as given;
// 0Vxxxxxx a document whose first line, "Version 8" (V 0) or "Version 7" (V 1), the
// target puts before the bytes, so that half the inputs reach the readers of the two
// versions however the mutations change the first line. Its low four bits (modulo 6) are
// the layout the settings hold. fuzz_document.dict holds the words of the headers.
#include "files/LabelFile.h"
#include "platform/MessageBox.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
ScriptedMessages *messages = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Boxes are answered by their first button and recorded, never shown.
    static ScriptedMessages scripted;
    messages = &scripted;
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

// The open road refuses a file that holds a NUL byte before reading it, and libFuzzer's
// mutations put NULs into half of the inputs: all but one mutation in sixteen lose them
// again (after the first byte), so that most inputs reach the readers.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 16 != 0 && size > 1)
        size = size_t(std::remove(data + 1, data + size, uint8_t(0)) - data);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool import = (data[0] & 0xC0) == 0xC0;
    const int16_t layout = int16_t((data[0] & 0x0F) % 6);
    QByteArray bytes;
    if ((data[0] & 0x80) == 0)
        bytes = data[0] & 0x40 ? QByteArrayLiteral("Version 7\r\n") : QByteArrayLiteral("Version 8\r\n");
    bytes.append(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const LabelFileContents contents = ReadLabelText(bytes, import, layout);
    if (contents.slotCount < 0 || contents.pages < 0 || contents.slotCount >= 32767)
        std::abort();
    // A NUL byte costs its own line: no label text ever holds one.
    for (const TextArray *field : {&contents.fieldA, &contents.fieldB, &contents.fieldC})
        for (int i = 1; i <= field->upper(); ++i)
            if ((*field)[i].contains(QChar(0)))
                std::abort();
    // The lines counted before the reading are the lines read, whatever quotes span them.
    LineReader lines(bytes);
    int32_t read = 0;
    while (lines.next())
        ++read;
    if (read != lines.lineCount())
        std::abort();
    // What one input recorded is dropped, so that only a real leak grows the heap and
    // leak detection stays on for the whole run.
    messages->boxes.clear();
    messages->boxes.squeeze();
    messages->beeps = 0;
    return 0;
}
