#pragma once

#include "core/ProgramState.h"

#include <QString>
#include <cstdint>

// "FieldA", "FieldB", "FieldC" for 1, 2, 3.
QString FieldNameOf(int16_t fieldNo);

// The hub's marks: a field is done once a generator page has finished it (g_sFieldDoneStatus
// set) in the life of the hub; a new hub starts without marks.
void MarkCurrentFieldDone();
bool IsFieldDone(int16_t fieldNo);
// Every field in use (1 to g_iNoOfFields) is done.
bool AreAllFieldsDone();
void ClearFieldsDone();
