#include "core/FieldLimits.h"
#include "core/FieldStyle.h"

bool SetFieldLimits(int16_t noOfFields)
{
    switch (noOfFields) {
    case 1:
        g_iFieldAMaxChars = 20;
        g_iFieldBMaxChars = 0;
        g_iFieldCMaxChars = 0;
        return true;
    case 2:
        g_iFieldAMaxChars = 20;
        g_iFieldBMaxChars = 20;
        g_iFieldCMaxChars = 0;
        return true;
    case 3:
        g_iFieldAMaxChars = 20;
        g_iFieldBMaxChars = 10;
        g_iFieldCMaxChars = 10;
        return true;
    default:
        return false;
    }
}
