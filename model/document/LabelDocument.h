#pragma once

// LabelDocument, DocumentSession, PageSnapshot and ResizeScratch (see ProgramState).
#include "core/ProgramState.h"

// After the document shrank, the focused label falls back to its last label.
void KeepFocusedLabelInDocument();
