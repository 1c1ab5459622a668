#pragma once

#include "core/VandrelApplication.h"

#include <QString>
#include <functional>
#include <optional>

// The program: creates the application, runs the start-up sequence and the event loop.
int Main(int argc, char *argv[]);

// The program's application object, made once the start has what it needs (threads, room,
// and no wait for a session bus that never answers); else the start ends with a message on
// standard error that names what it lacks.
void StartApplication(std::optional<VandrelApplication> &app, int &argc, char **argv);

// The start-up sequence, then the event loop until the main window closes; the exit status.
int RunProgram();

// The start-up sequence, before the event loop.
void Main();
void SetAppTitle();
bool IsPrinterSetUp();
