#pragma once

#include <QString>
#include <QStringList>

// Both change their folder and file-name arguments in place. A name typed into GetFile's Save
// dialog that ends in one of p_asKeptSuffixes keeps it, for the caller to judge.
QString GetFile(QString &p_sPath, QString &p_sFileName, const QString &p_sDefaultFile, const QString &p_sFilter,
                const QString &p_sSection, const QString &p_sKey, const QString &p_sMode, bool p_bShowDialog,
                const QString &p_sPathName, bool p_bCreatePath, bool p_bFileMustExist,
                const QStringList &p_asKeptSuffixes = {});
QString GetFilePath(QString &p_sPath, QString p_sProbeFile, QString p_sExtension, const QString &p_sSection,
                    const QString &p_sKey, const QString &p_sMode, QString &p_sFileName, bool p_bShowDialog,
                    const QString &p_sPathName, bool p_bCreatePath, bool p_bFileMustExist);
