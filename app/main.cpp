/*
 * Calls IgnoreFileSizeSignal before anything else, then returns Main's exit code.
 */
#include "core/Main.h"
#include "platform/AtomicFile.h"

int main(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    return Main(argc, argv);
}
