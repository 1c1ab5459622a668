#include "core/StartupSeams.h"
#include "settings/RegistryMove.h"

#include <cstdio>

namespace {
void notAvailable(const char *what)
{
    std::fprintf(stderr, "Vandrels: %s is not available in this version.\n", what);
}
}

namespace StartupSeams {

bool ShowSettingsEditor()
{
    notAvailable("the settings editor");
    return false;
}

// Only the AutoRepeat wizard reads the name tables, and it is not there yet: nothing to
// fill, and nothing worth telling at every start.
void LoadMonthNames() {}
void LoadDayNames() {}

bool AreMarginsSetUp() { return true; }

void ShowPrinterSetupWizard(QWidget *) { notAvailable("the printer set-up wizard"); }
void ShowMarginSetup(QWidget *) { notAvailable("the margin set-up"); }

bool CopySettings2IniFile() { return ::CopySettings2IniFile(); }

}
