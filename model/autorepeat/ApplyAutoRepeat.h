#pragma once

// Writes the AutoRepeat job into the document from the start label (the label that last
// had the focus) on: the document becomes the whole pages that reach the last generated
// label; labels before the start label keep their texts, the fields that take part get
// the generated texts, everything else from the start label on is emptied, and the page
// of the start label becomes the current page. Refuses, with a beep and a message, a run
// that would bring the document to 32767 labels or more, and changes nothing then.
bool ApplyAutoRepeat();

// The hub's Finish: the run written, the document marked changed, the status bar and the
// global settings, and the document window rebuilt on the new page. False when the run was
// refused.
bool FinishAutoRepeat();
