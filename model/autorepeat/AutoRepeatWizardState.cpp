/*
 * Keeps the hub's done marks for fields 1 to 3 in g_state.wizard.fieldDone, at index 0 to 2.
 * MarkCurrentFieldDone matches g_sCurrentField against FieldNameOf's names to find which mark to
 * set.
 */
#include "autorepeat/AutoRepeatWizardState.h"

#include <QStringList>

QString FieldNameOf(int16_t fieldNo)
{
    switch (fieldNo) {
    case 1:
        return QStringLiteral("FieldA");
    case 2:
        return QStringLiteral("FieldB");
    case 3:
        return QStringLiteral("FieldC");
    default:
        return {};
    }
}

void MarkCurrentFieldDone()
{
    static const QStringList done {QStringLiteral("Yes_Mon"), QStringLiteral("Num_Yes"), QStringLiteral("Yes_Day"),
                                   QStringLiteral("Yes_Text")};
    // Only these four statuses mark a field; any other status leaves every mark as it is.
    if (!done.contains(g_sFieldDoneStatus))
        return;
    for (int16_t fieldNo = 1; fieldNo <= 3; ++fieldNo)
        if (g_sCurrentField == FieldNameOf(fieldNo))
            g_state.wizard.fieldDone[size_t(fieldNo - 1)] = true;
}

bool IsFieldDone(int16_t fieldNo)
{
    return fieldNo >= 1 && fieldNo <= 3 && g_state.wizard.fieldDone[size_t(fieldNo - 1)];
}

bool AreAllFieldsDone()
{
    // A field count outside 1 to 3 never counts as all done, so 0 fields cannot pass.
    if (g_iNoOfFields < 1 || g_iNoOfFields > 3)
        return false;
    for (int16_t fieldNo = 1; fieldNo <= g_iNoOfFields; ++fieldNo)
        if (!IsFieldDone(fieldNo))
            return false;
    return true;
}

void ClearFieldsDone() { g_state.wizard.fieldDone = {}; }
