// Any bytes as a label document or a comma-separated import, through the one reading road
// of the open command: the header with its tests, the count into whole pages and the
// label lines. The first byte picks document or import and the layout the settings hold;
// fuzz_document.dict holds the words of the documents' headers.
// Whatever it reads must fit the pages it counted.
#include "files/LabelFile.h"
#include "platform/MessageBox.h"

#include <QGuiApplication>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // A quarter of the inputs are imports: the documents' road is the longer one.
    const bool import = (data[0] & 0xC0) == 0xC0;
    const int16_t layout = int16_t((data[0] & 0x7f) % 6);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const LabelFileContents contents = ReadLabelText(bytes, import, layout);
    if (contents.slotCount < 0 || contents.pages < 0 || contents.slotCount >= 32767)
        std::abort();
    // What one input recorded is dropped, so that only a real leak grows the heap and
    // leak detection stays on for the whole run.
    messages->boxes.clear();
    messages->boxes.squeeze();
    messages->beeps = 0;
    return 0;
}
