#pragma once

#include <QPixmap>
#include <QString>
#include <optional>

// The picture, or nothing; the locator may replace the argument by the file it found.
std::optional<QPixmap> LoadImageFile(QString &pictureFile);
