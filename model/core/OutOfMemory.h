#pragma once

#include <QString>

#include <functional>

// Not enough memory (std::bad_alloc) on opening, importing, saving, exporting, printing or
// AutoRepeat: each road catches it in one place, shows this message and stops with the
// document as it was.
QString NotEnoughMemoryMessage();
void ShowNotEnoughMemory();

// The roads' big allocations, where tests make memory run out; the program's start (before
// the window system is reached); and, for printing, its start
// (before the printer system is asked for anything), the start of the thread that shapes
// texts ahead (a shortage there: the thread does not start) and the end of the painting
// (where the engine writes out the job).
enum class MemoryUse { Starting, Reading, Saving, PrintingStart, Printing, PrintingThread, PrintingEnd, AutoRepeat };
// Throws std::bad_alloc when a test asked for it at this use, or when the room that the use
// needs is not free; else nothing.
void MemoryCheckpoint(MemoryUse use);
// Tests: the fault says whether the use runs out of memory (an empty fault: none does).
void SetMemoryFaultForTests(std::function<bool(MemoryUse)> fault);
