#pragma once

#include <cstdint>

// The most characters field 1, 2 or 3 (A, B, C) takes among noOfFields: field A 20, field
// B 20 beside A alone and 10 beside C, field C 10.
int16_t FieldCharLimit(int16_t fieldNo, int16_t noOfFields);

// Sets FieldLimits (g_iFieldAMaxChars, g_iFieldBMaxChars, g_iFieldCMaxChars) for a number
// of fields: 20/0/0, 20/20/0 or 20/10/10. Any other number leaves them as they are and
// answers false.
bool SetFieldLimits(int16_t noOfFields);
