#include "model/autorepeat/AutoRepeatJob.h"

int16_t g_iAutoRepNoOfTabs = 0;
TextArray g_asAutoRepFieldA;
TextArray g_asAutoRepFieldB;
TextArray g_asAutoRepFieldC;
bool g_bRepeatA = false;
bool g_bRepeatB = false;
bool g_bRepeatC = false;

void NewAutoRepeatJob(int16_t count)
{
    g_iAutoRepNoOfTabs = count;
    for (TextArray *a : {&g_asAutoRepFieldA, &g_asAutoRepFieldB, &g_asAutoRepFieldC})
        a->redim(1, count);
}

void ClearRepeatFlags()
{
    g_bRepeatA = false;
    g_bRepeatB = false;
    g_bRepeatC = false;
}

TextArray &AutoRepeatArrayOf(int16_t fieldNo)
{
    switch (fieldNo) {
    case 2:
        return g_asAutoRepFieldB;
    case 3:
        return g_asAutoRepFieldC;
    default:
        return g_asAutoRepFieldA;
    }
}

void ResetAutoRepeatJob()
{
    g_iAutoRepNoOfTabs = 0;
    for (TextArray *a : {&g_asAutoRepFieldA, &g_asAutoRepFieldB, &g_asAutoRepFieldC})
        a->clear();
    ClearRepeatFlags();
}
