#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// What the printer tests read of the private scheduler that with-cups.sh starts.

// A command's standard output (waits up to 30 s).
inline QString ProgramOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where cups-pdf puts the jobs: PDF_OUT of with-cups.sh, else its default folder.
inline QString PdfFolder()
{
    const QString out = qEnvironmentVariable("PDF_OUT");
    return out.isEmpty() ? QDir::homePath() + QStringLiteral("/PDF") : out;
}
