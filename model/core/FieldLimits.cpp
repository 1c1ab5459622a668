#include "core/FieldLimits.h"
#include "core/FieldStyle.h"

int16_t FieldCharLimit(int16_t fieldNo, int16_t noOfFields)
{
    constexpr int16_t Wide = 20, Narrow = 10;
    if (fieldNo == 1)
        return Wide;
    if (fieldNo == 2)
        return noOfFields == 2 ? Wide : Narrow;
    return Narrow;
}

bool SetFieldLimits(int16_t noOfFields)
{
    if (noOfFields < 1 || noOfFields > 3)
        return false;
    // A field not in use takes no text.
    auto limit = [noOfFields](int16_t fieldNo) {
        return fieldNo <= noOfFields ? FieldCharLimit(fieldNo, noOfFields) : int16_t(0);
    };
    g_iFieldAMaxChars = limit(1);
    g_iFieldBMaxChars = limit(2);
    g_iFieldCMaxChars = limit(3);
    return true;
}
