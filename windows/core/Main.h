#pragma once

#include <QString>

// The program: creates the application, runs the start-up sequence and the event loop.
int Main(int argc, char *argv[]);

// The start-up sequence, before the event loop.
void Main();
void SetAppTitle();
bool IsPrinterSetUp();
