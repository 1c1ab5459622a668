/*
 * Builds the QApplication, calls the empty Main, then runs the event loop until it ends.
 */
#include "core/Main.h"

#include <QApplication>

int Main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Main();
    return app.exec();
}

void Main() {}
