#include "files/FileState.h"


namespace {
SheetChooserService &sheetChooser()
{
    static SheetChooserService installed; // made on first use, whatever the order of static objects
    return installed;
}
}

void InstallSheetChooser(SheetChooserService service) { sheetChooser() = std::move(service); }

void ChooseSheet()
{
    if (sheetChooser())
        sheetChooser()();
}
