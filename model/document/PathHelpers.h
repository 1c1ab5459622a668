#pragma once

#include <QString>

// Paths use "/" as the separator; AddBackSlash adds "/".
bool ValidatePath(const QString &path, bool create);
bool FileExists(const QString &path);
QString GetDrive(const QString &path);
QString GetFileName(const QString &path);
QString GetPath(const QString &path);
QString GetPathNoDrive(const QString &path);
QString AddBackSlash(QString &path); // trims the argument in place
