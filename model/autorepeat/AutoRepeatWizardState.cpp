#include "model/autorepeat/AutoRepeatWizardState.h"

QString g_sCurrentWizForm;
QString g_sCurrentField;
int16_t g_iCurrentFieldNo = 0;
int16_t g_iFieldMaxChars = 0;
QString g_sFieldDoneStatus;
bool g_bIsMonthWizard = false;
int16_t g_iMonthStyle = 0;
int16_t g_iDayStyle = 0;

int16_t FieldMaxCharsOf(int16_t fieldNo, int16_t noOfFields)
{
    if (fieldNo == 1)
        return 20;
    if (fieldNo == 2)
        return noOfFields == 2 ? 20 : 10;
    return 10;
}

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

void ResetAutoRepeatWizardState()
{
    g_sCurrentWizForm.clear();
    g_sCurrentField.clear();
    g_iCurrentFieldNo = 0;
    g_iFieldMaxChars = 0;
    g_sFieldDoneStatus.clear();
    g_bIsMonthWizard = false;
    g_iMonthStyle = 0;
    g_iDayStyle = 0;
}
