#pragma once

#include <QString>

// Both change their folder and file-name arguments in place.
QString GetFile(QString &p_sPath, QString &p_sFileName, const QString &p_sDefaultFile, const QString &p_sFilter,
                const QString &p_sSection, const QString &p_sKey, const QString &p_sMode, bool p_bShowDialog,
                const QString &p_sPathName, bool p_bCreatePath, bool p_bFileMustExist);
QString GetFilePath(QString &p_sPath, QString p_sProbeFile, QString p_sExtension, const QString &p_sSection,
                    const QString &p_sKey, const QString &p_sMode, QString &p_sFileName, bool p_bShowDialog,
                    const QString &p_sPathName, bool p_bCreatePath, bool p_bFileMustExist);
