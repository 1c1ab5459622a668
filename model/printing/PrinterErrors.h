#pragma once

#include <QString>

// The messages of a failing printer, each naming the procedure that met the failure.
// The printer itself failed (error 482).
QString PrinterErrorText();
QString PrinterErrorMessage(const QString &calledFrom);
// The printer's information could not be read: set up ended with a printer error.
QString PrinterInfoProblemMessage(const QString &calledFrom);
// Any other error, by its description.
QString ErrorCalledFrom(const QString &description, const QString &calledFrom);
