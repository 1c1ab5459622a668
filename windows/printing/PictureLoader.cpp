#include "printing/PictureLoader.h"
#include "core/GlobalSettings.h"
#include "core/SettingsKeys.h"
#include "document/FileLocator.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The pictures' names are spelt in more than one case by their callers: a name that does not
// exist as spelt takes the spelling of the one file in its folder that differs only in case.
void matchLetterCase(QString &file)
{
    const QFileInfo info(file);
    if (info.exists())
        return;
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files);
    for (const QString &name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
            file = file.left(file.size() - info.fileName().size()) + name;
            return;
        }
    }
}

} // namespace

std::optional<QPixmap> LoadImageFile(QString &pictureFile)
{
    matchLetterCase(pictureFile);
    const QString located =
        GetFile(g_sImagesPath, pictureFile, QStringLiteral("A4_alpha_New.gif"), QStringLiteral("Picture (*.gif)|*.gif"),
                KeyOf(PathSetting::Images).section, KeyOf(PathSetting::Images).name, QStringLiteral("OPEN"), false,
                QStringLiteral("Image"), false, true);
    if (located.isEmpty()) {
        MsgBox(QStringLiteral("The program could not load the '") + pictureFile + QStringLiteral("' picture file."),
               Msg::Information, g_sAppName);
        return std::nullopt;
    }
    // A file that does not decode as a picture gives nothing, quietly.
    QImageReader reader(pictureFile);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return QPixmap::fromImage(image);
}
