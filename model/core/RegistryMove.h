#pragma once

// Moves every setting of the application from the registry store into the INI file: each
// value is written to the INI file and removed from the registry store only once that
// write succeeded; a section key goes only when nothing is left in it. Whatever could not
// be moved stays in the registry store, and one message says so. Leaves the store
// selector at 1 (INI file). True when everything was moved.
bool CopySettings2IniFile();
