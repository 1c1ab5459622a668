#pragma once

// PrintState.
extern bool g_bPrinterError;
extern bool g_bDefaultMarginsSet;
