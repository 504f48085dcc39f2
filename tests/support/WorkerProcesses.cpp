/*
 * Starts every worker before waiting on any of them, so they run at the same time. It then
 * collects their output lines in the order the workers were started.
 */
#include "WorkerProcesses.h"
#include <QProcess>
#include <memory>
#include <vector>

QStringList RunWorkersAtOnce(const QString& program, const QList<QStringList>& argLists, bool* ok) {
    std::vector<std::unique_ptr<QProcess>> procs;
    for (const QStringList& args : argLists) {
        procs.push_back(std::make_unique<QProcess>());
        procs.back()->start(program, args);
    }
    *ok = true;
    QStringList lines;
    for (auto& p : procs) {
        // Each wait gets up to 240000 ms from when that wait begins. A crash, a nonzero exit or a
        // timeout clears `ok`, but the output is still gathered.
        if (!p->waitForFinished(240000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            *ok = false;
        lines += QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    return lines;
}
