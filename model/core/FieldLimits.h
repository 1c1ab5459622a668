#pragma once

#include <cstdint>

// Sets FieldLimits (g_iFieldAMaxChars, g_iFieldBMaxChars, g_iFieldCMaxChars) for a number
// of fields: 20/0/0, 20/20/0 or 20/10/10. Any other number leaves them as they are and
// answers false.
bool SetFieldLimits(int16_t noOfFields);
