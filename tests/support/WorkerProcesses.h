#pragma once
#include <QList>
#include <QStringList>

// Starts one process of `program` per argument list, all at once, and
// returns every line they printed. `ok` turns false when one of them did not
// finish within four minutes or exited with another code than 0.
QStringList RunWorkersAtOnce(const QString& program, const QList<QStringList>& argLists, bool* ok);
