#pragma once

#include <QString>

// Whether the path names a regular file (not a folder, FIFO or device) that this process
// can open for reading.
bool IsReadableFile(const QString &path);
