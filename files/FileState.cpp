#include "files/FileState.h"

bool g_bError = false;
