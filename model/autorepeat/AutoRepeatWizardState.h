#pragma once

#include <QString>
#include <cstdint>

// AutoRepeatWizardState: where the wizard stands, alive for the whole run of the program.
extern QString g_sCurrentWizForm;   // "frmAutoRepWiz2b", "frmAutoRepWiz5a", "frmAutoRepWiz5b", "frmAutoRepWiz6a" or "frmAutoRepWiz5d"
extern QString g_sCurrentField;     // "FieldA", "FieldB" or "FieldC"
extern int16_t g_iCurrentFieldNo;   // 1, 2 or 3
extern int16_t g_iFieldMaxChars;    // the text limit of the field being set up
extern QString g_sFieldDoneStatus;  // "", "Num_Yes", "Yes_Mon", "Yes_Day" or "Yes_Text"
extern bool g_bIsMonthWizard;
extern int16_t g_iMonthStyle;
extern int16_t g_iDayStyle;

// The text limit of field 1, 2 or 3 in a document of that many fields: field A 20, field
// B 20 with two fields and 10 otherwise, field C 10.
int16_t FieldMaxCharsOf(int16_t fieldNo, int16_t noOfFields);

// "FieldA", "FieldB", "FieldC" for 1, 2, 3.
QString FieldNameOf(int16_t fieldNo);

// The wizard's state as at start-up (tests).
void ResetAutoRepeatWizardState();
