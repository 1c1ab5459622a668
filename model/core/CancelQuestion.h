#pragma once

#include "platform/MessageBox.h"

#include <QString>

// The wordings of the wizards' Cancel question, which differ in their blanks only.
namespace CancelQuestion {
extern const QString OneBlank;
extern const QString TwoBlanks;
extern const QString TwoBlanksNoSpace;
extern const QString OneBlankNoSpace;
}

// Asks a wizard page's Cancel question with Yes and No (No the default) under the program's
// name, the answer kept in g_iResponse. True when the answer is Yes.
bool AskCancelQuestion(const QString &question, int icon = Msg::Exclamation);
