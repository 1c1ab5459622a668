#pragma once

// Writes the AutoRepeat job into the document from the start label on: the label that last
// had the focus, or, when none had it since the document was opened or made, the label
// after the last one that holds text. The labels of the run take the generated texts in the
// fields that take part and are empty in the others; every other label keeps its texts, and
// the document grows to the pages the run needs, never fewer than it had. When a label of
// the run holds text, the user is asked first, and No changes nothing. The page of the start
// label becomes the current page. Refuses, with a beep and a message, a run that would bring
// the document to kLabelLimit labels or more. False when nothing was written.
bool ApplyAutoRepeat();

// The hub's Finish: the run written, the document marked changed, the status bar and the
// global settings, and the document window rebuilt on the new page. False when the run was
// refused.
bool FinishAutoRepeat();
