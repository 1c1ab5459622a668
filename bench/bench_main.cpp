/*
 * Runs the benchmarks. It sets up the allocator, the message filter, the Qt application and the
 * window services, then either acts as the X11 driver or runs each registered case whose name
 * contains the first argument, ignoring case. It also holds the case registry and the report and
 * memory helpers that the cases call.
 */
#include "bench/Bench.h"
#include "core/WindowServices.h"
#include "platform/Allocator.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace Bench {

std::vector<Case> &registry()
{
    // A function-local static is built on first use, so Register objects in other files can add to
    // it during their own static initialization, whatever the order of initialization.
    static std::vector<Case> cases;
    return cases;
}

void report(const QString &name, const Figures &f, int n)
{
    // Names are padded to 60 columns, and the flush keeps each figure in order with messages on
    // stderr.
    std::printf("%-60s median %8.3f ms, worst %8.3f ms (%d runs)\n", qPrintable(name), f.median, f.worst, n);
    std::fflush(stdout);
}

void report(const QString &name, double value, const QString &unit)
{
    std::printf("%-60s %10.3f %s\n", qPrintable(name), value, qPrintable(unit));
    std::fflush(stdout);
}

double peakMemoryMB()
{
    // The file exists on Linux only; elsewhere, or without a VmHWM line, the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace Bench

// The offscreen platform warns about every window raised; the figures are what matters.
static void quietPlatformWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only warnings starting with that text are dropped; every other message goes to stderr.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char *argv[])
{
    SetUpAllocator();
    qInstallMessageHandler(quietPlatformWarnings);
    QApplication app(argc, argv);
    InstallWindowServices();
    const QStringList arguments = app.arguments().mid(1);
    // Checked before any case runs, so driver arguments are never taken as a name filter.
    if (arguments.value(0) == u"--x11-driver")
        return Bench::RunX11Driver(arguments.mid(1));
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const Bench::Case &c : Bench::registry())
        if (filter.isEmpty() || c.name.contains(filter, Qt::CaseInsensitive))
            c.run();
    return 0;
}
