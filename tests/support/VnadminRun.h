#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TestHome;

// One run of the built vnadmin on a test home, as a user runs it from a shell.
struct VnadminRun {
    int code = -1; // -1 also when it did not finish in time
    QString out;
    QString err;
};

using VnadminVariables = QList<QPair<QString, QString>>;

// The password variables of the calling environment are removed, so only
// `password` (VNDESK_PASSWORD, unless null) and `variables` reach the run.
VnadminRun RunVnadmin(const TestHome& home, const QStringList& args, const QString& password = QString(),
                      const VnadminVariables& variables = {});
