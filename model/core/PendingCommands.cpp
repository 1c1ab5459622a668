#include "core/PendingCommands.h"

#include <QDebug>

namespace {
void notAvailable(const char *window)
{
    qWarning("%s is not available in this build.", window);
}
}

bool IsCommandAvailable(PendingCommand) { return false; }

void ShowPrinterSetupWizard() { notAvailable("The printer set-up wizard"); }
void ShowMarginSetup() { notAvailable("The margin set-up"); }
void ShowAutoRepeatWizard() { notAvailable("The AutoRepeat wizard"); }
void ShowFontPageFinishOnly() { notAvailable("The font page"); }
void ShowOptionsPage() { notAvailable("The options dialog"); }
void ShowAboutBox() { notAvailable("The about box"); }
