#include "autorepeat/AutoRepeatWizardState.h"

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
