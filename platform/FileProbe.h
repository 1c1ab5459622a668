#pragma once

#include <QString>

// Whether the path names a file (not a folder) that this process can open for reading.
bool IsReadableFile(const QString &path);
