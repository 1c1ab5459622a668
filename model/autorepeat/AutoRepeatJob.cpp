/*
 * Sets up one auto-repeat run: the tab count, the three fields' text arrays sized for elements 1
 * to count, and the three repeat flags cleared together.
 */
#include "autorepeat/AutoRepeatJob.h"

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
