#include "bench/Bench.h"
#include "bench/Fixtures.h"

#include "services/MainWindowAccess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <ctime>

// What the user waits for on a real X server, to the pixels drawn: the benchmark starts Xvfb
// and a driver (this program with --x11-driver) on it, one process for each start-up, since a
// start-up happens once a process.

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Notes the first paint of the main window or anything in it.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && MainWindowWidget())
            if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->window() == MainWindowWidget())
                painted = true;
        return false;
    }
};

int driveStartUp(qint64 spawnedNs)
{
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    Bench::StartProgram();
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QGuiApplication::sync();
    if (!watch.painted)
        return 1;
    std::printf("%.3f\n", (monotonicNs() - spawnedNs) / 1e6);
    return 0;
}

int drivePreview(int sheets)
{
    Bench::PrintingFixture fixture(sheets * 24);
    // Under the scheduler that the benchmark started, the print road asks it as the program does.
    if (qEnvironmentVariableIsSet("WITH_CUPS_PID"))
        Printers::ClearTestOverride();
    int pages = 0;
    qint64 painted = 0;
    const double first = Bench::OpenPreview(fixture.labels, pages, painted);
    std::vector<double> ms;
    for (int run = 0; run < 9; ++run)
        ms.push_back(Bench::OpenPreview(fixture.labels, pages, painted));
    std::sort(ms.begin(), ms.end());
    Bench::report(QStringLiteral("gui (Xvfb): preview of %1 sheets, first sheet drawn, first time").arg(pages), first,
                  QStringLiteral("ms"));
    Bench::report(QStringLiteral("gui (Xvfb): preview of %1 sheets, first sheet drawn").arg(pages),
                  Bench::Figures {ms[ms.size() / 2], ms.back()}, int(ms.size()));
    return 0;
}

int drivePageChange()
{
    Bench::PreparePageChange();
    const int runs = 101;
    Bench::report(QStringLiteral("gui (Xvfb): page change and its repaint drawn, 162 boxes"), Bench::time(runs, [] {
                      Bench::ChangePage();
                      QCoreApplication::processEvents();
                      QGuiApplication::sync();
                  }),
                  runs);
    return 0;
}

// An X server of its own on a free display, for as long as it lives.
class Xvfb
{
public:
    Xvfb()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(5000))
            return;
        QElapsedTimer waited;
        waited.start();
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running && waited.elapsed() < 10000)
            m_server.waitForReadyRead(100);
        bool ok = false;
        const int number = m_server.readLine().trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~Xvfb()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(1000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// The script that runs a command against a scheduler of its own with the cups-pdf queue "PDF",
// as the printer tests do.
const QString kWithCups = QStringLiteral(VANDREL_SOURCE_DIR "/tests/support/with-cups.sh");

// Runs the driver on the display, under that scheduler when `withCups`; its output, or nothing
// when it failed.
QString drive(const QString &display, const QStringList &arguments, bool withCups = false)
{
    QProcess driver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    static const QTemporaryDir runtime; // made private to the user, as the desktop's is
    if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR")) && runtime.isValid())
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    driver.setProcessEnvironment(environment);
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList all {QStringLiteral("--x11-driver")};
    all += arguments;
    if (arguments.value(0) == u"start")
        all.append(QString::number(monotonicNs()));
    if (withCups)
        driver.start(QStringLiteral("bash"), QStringList {kWithCups, QCoreApplication::applicationFilePath()} + all);
    else
        driver.start(QCoreApplication::applicationFilePath(), all);
    if (!driver.waitForFinished(300000) || driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(driver.readAllStandardOutput());
}

const Bench::Register xvfbCase(QStringLiteral("gui: under Xvfb"), [] {
    const Xvfb server;
    if (server.display().isEmpty()) {
        Bench::report(QStringLiteral("gui (Xvfb): skipped, no X server could be started (Xvfb)"), 0, QString());
        return;
    }
    std::vector<double> starts;
    for (int run = 0; run < 7; ++run) {
        bool ok = false;
        const double ms = drive(server.display(), {QStringLiteral("start")}).trimmed().toDouble(&ok);
        if (ok)
            starts.push_back(ms);
    }
    if (!starts.empty()) {
        std::sort(starts.begin(), starts.end());
        Bench::report(QStringLiteral("gui (Xvfb): start-up to the main window drawn (from the program's start)"),
                      Bench::Figures {starts[starts.size() / 2], starts.back()}, int(starts.size()));
    }
    // The preview asks the printer system as the program does: a scheduler with the cups-pdf
    // queue, started for the run (it needs root for the queue).
    for (const char *sheets : {"1", "100", "1365"}) {
        const QString figures =
            drive(server.display(), {QStringLiteral("preview"), QString::fromLatin1(sheets)}, true);
        if (figures.isEmpty()) {
            Bench::report(QStringLiteral("gui (Xvfb): preview skipped, no scheduler with the cups-pdf queue (%1)")
                              .arg(kWithCups),
                          0, QString());
            break;
        }
        std::fputs(qPrintable(figures), stdout);
    }
    std::fputs(qPrintable(drive(server.display(), {QStringLiteral("page")})), stdout);
    std::fflush(stdout);
});

} // namespace

int Bench::RunX11Driver(const QStringList &arguments)
{
    const QString what = arguments.value(0);
    if (what == u"start")
        return driveStartUp(arguments.value(1).toLongLong());
    if (what == u"preview")
        return drivePreview(arguments.value(1).toInt());
    if (what == u"page")
        return drivePageChange();
    return 2;
}
