#include "core/StartupSeams.h"
#include "settings/SettingsStore.h"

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

void LoadMonthNames() { notAvailable("the month name table"); }
void LoadDayNames() { notAvailable("the day name table"); }

bool AreMarginsSetUp() { return true; }

void ShowPrinterSetupWizard(QWidget *) { notAvailable("the printer set-up wizard"); }
void ShowMarginSetup(QWidget *) { notAvailable("the margin set-up"); }

bool CopySettings2IniFile()
{
    notAvailable("moving settings from the registry store");
    g_lSaveMode = 1;
    return false;
}

}
