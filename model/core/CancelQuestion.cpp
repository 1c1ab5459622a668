/*
 * Holds the four wordings of the wizards' Cancel question. Each is shown in a Yes/No box, and the
 * answer is kept globally and also returned as a yes test.
 */
#include "core/CancelQuestion.h"

#include "core/ProgramState.h"
#include "settings/SettingsStore.h"

namespace CancelQuestion {
const QString OneBlank =
    QStringLiteral("If you cancel this wizard, none of the settings will be saved. Are you sure you want to cancel ?");
const QString TwoBlanks =
    QStringLiteral("If you cancel this wizard, none of the settings will be saved.  Are you sure you want to cancel ?");
const QString TwoBlanksNoSpace =
    QStringLiteral("If you cancel this wizard, none of the settings will be saved.  Are you sure you want to cancel?");
const QString OneBlankNoSpace =
    QStringLiteral("If you cancel this wizard, none of the settings will be saved. Are you sure you want to cancel?");
}

bool AskCancelQuestion(const QString &question, int icon)
{
    // DefaultButton2 makes No the default, so pressing Enter keeps the wizard open; the caller's
    // icon is combined into the same flags.
    g_iResponse = MsgBox(question, Msg::YesNo | Msg::DefaultButton2 | icon, g_sAppName);
    return g_iResponse == Msg::Yes;
}
