/*
 * Builds the printer error texts. The message functions pass their text through ErrorCalledFrom,
 * which adds a line naming the calling procedure.
 */
#include "printing/PrinterErrors.h"

QString ErrorCalledFrom(const QString &description, const QString &calledFrom)
{
    // For example, "Printer error.  Please check the printer." with "SetupPrinter" gains a second
    // line, "Called from Sub: SetupPrinter".
    return description + QStringLiteral("\nCalled from Sub: ") + calledFrom;
}

QString PrinterErrorText() { return QStringLiteral("Printer error.  Please check the printer."); }

QString PrinterErrorMessage(const QString &calledFrom) { return ErrorCalledFrom(PrinterErrorText(), calledFrom); }

QString PrinterInfoProblemMessage(const QString &calledFrom)
{
    return ErrorCalledFrom(QStringLiteral("Problem getting printer information from the system. Make sure the printer "
                                          "is set up correctly."),
                           calledFrom);
}
