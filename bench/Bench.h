#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

// Benchmarks register themselves per file; bench_main runs them all (or those whose name
// contains the first argument) and prints one line of figures each.
namespace Bench {

struct Case
{
    QString name;
    std::function<void()> run;
};

std::vector<Case> &registry();

struct Register
{
    Register(const QString &name, std::function<void()> run) { registry().push_back({name, std::move(run)}); }
};

// Median and worst of n timed runs of f, in milliseconds, each after a set-up that is not
// timed.
struct Figures { double median = 0, worst = 0; };
inline Figures time(int n, const std::function<void()> &setup, const std::function<void()> &f)
{
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        setup();
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}
inline Figures time(int n, const std::function<void()> &f) { return time(n, [] {}, f); }

// Prints "name: median X ms, worst Y ms (n runs)".
void report(const QString &name, const Figures &f, int n);
// Prints "name: X ms" for a single measured run, or any other figure with its unit.
void report(const QString &name, double value, const QString &unit);
// Peak resident memory of this process so far, in MB.
double peakMemoryMB();
// One measurement on the X server that DISPLAY names, in a process of its own (started by the
// benchmark with --x11-driver); prints its figures.
int RunX11Driver(const QStringList &arguments);
}
