#pragma once

// Moves every setting of the application from the registry store into the INI file: each
// value is written to the INI file and removed from the registry store only once that
// write succeeded; a section key goes only when nothing is left in it. Whatever could not
// be moved stays in the registry store, and one message says so. When the INI file cannot
// be written, the run keeps the moved settings in memory. Leaves the store selector at 1
// (INI file). True when everything was moved.
bool CopySettings2IniFile();

// Whether the registry store holds an installation of the program (its "Paths" key
// "Application"); throws RuntimeError when the store cannot be read.
bool RegistryHoldsInstallation();

// Whether this run has dealt with the registry store for the INI file in use (moved it,
// tried to, or finished a move): a failed move is not tried again in the run.
bool RegistryMoveSettled();

// The second half of a move that was cut short: with the INI file there, removes from the
// registry store each of the application's values that the INI file holds with the same
// text (one that differs stays), in one change of the store. Once per run for an INI file,
// and not in a run that moved; a store that cannot be read is passed over, and a failed
// removal is shown.
void FinishRegistryMove();
