/*
 * Defines the one program state and puts it back to its start: the document's label arrays are
 * emptied in place and every other part is replaced by a default-made value.
 */
#include "core/ProgramState.h"

ProgramState g_state;

void ResetProgramState()
{
    // The label arrays keep the room they have: a fresh one would be allocated anew.
    LabelDocument &document = g_state.document;
    for (TextArray *a : {&document.fieldA, &document.fieldB, &document.fieldC, &document.pageA, &document.pageB,
                         &document.pageC})
        a->clear();
    document.noOfTabs = 0;
    document.noOfPages = 0;
    document.labelsPerPage = 0;
    document.currentPage = 0;

    // Raw pointers such as documentWindow and file.workbook are only set to nullptr here; nothing
    // they pointed to is freed.
    g_state.session = DocumentSession();
    g_state.sheet = SheetLayout();
    g_state.settings = GlobalSettings();
    g_state.style = FieldStyle();
    g_state.fontPageStyle = FieldStyle();
    g_state.print = PrintState();
    g_state.file = FileState();
    g_state.autoRepeat = AutoRepeatJob();
    g_state.wizard = AutoRepeatWizardState();
    g_state.names = NameTables();
}
