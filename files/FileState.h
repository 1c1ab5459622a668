#pragma once

// The document-file error flag.
extern bool g_bError;
