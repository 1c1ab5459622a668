#include "core/WindowServices.h"

// The tests of the windows run with the windows' own services installed, as the program
// does; each test puts its scripted answerers over them.
namespace {
const bool g_installed = (InstallWindowServices(), true);
}
