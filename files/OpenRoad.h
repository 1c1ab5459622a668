/*
 * OpenNewFile takes p_bImport by reference, so the call can read it and change it for its caller.
 */
#pragma once

bool OpenNewFile(bool &p_bImport);
