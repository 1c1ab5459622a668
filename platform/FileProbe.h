#pragma once

#include <QString>

// Whether the path names a regular file (not a folder, FIFO or device) that this process
// can open for reading.
bool IsReadableFile(const QString &path);

// Whether anything is at the path, also what this process cannot read or is no file; false
// only when nothing is there.
bool PathExists(const QString &path);

// Whether both paths reach the same file: one file on disk, however each path spells it
// (links, "..", another letter case on a file system that ignores case). Where either is
// missing, whether both spell the same absolute path.
bool IsSameFile(const QString &a, const QString &b);
