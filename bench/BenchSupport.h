#pragma once
// Small pieces the ledger benchmarks share.
#include "MessageService.h"
#include "SqlDialect.h"
#include "SqlValue.h"
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdlib>
#include <ctime>

namespace BenchSupport {

// Messages of the services are kept, never shown; questions answer no.
class QuietMessages : public MessageService {
public:
    void show(const QString& text, const QString&, MsgIcon) override { last = text; }
    bool ask(const QString&, const QString&) override { return false; }
    QString last;
};

// Processor time of this process: on SQLite all of the work, and unlike the
// elapsed time hardly touched by other programs on a busy machine.
inline double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

[[noreturn]] inline void die(const QString& why) {
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << why << Qt::endl;
    std::exit(1);
}

// Literals for generated rows.
inline QString n(double v) {
    return SqlValue::Number(v);
}
inline QString i(qint64 v) {
    return SqlValue::Integer(v);
}
inline QString t(const QString& v) {
    return SqlValue::Quoted(v);
}

// "--sizes 1000,2000" and "--engines sqlite,postgresql"; false for any other flag.
inline bool readSizesOrEngines(const QString& flag, const QString& value, QList<int>& sizes,
                               QList<SqlDialect::Engine>& engines) {
    if (flag == "--sizes") {
        sizes.clear();
        for (const QString& s : value.split(','))
            sizes << s.toInt();
        return true;
    }
    if (flag == "--engines") {
        engines.clear();
        for (const QString& e : value.split(',')) {
            SqlDialect::Engine engine;
            if (SqlDialect::engineFromName(e, &engine))
                engines << engine;
        }
        return true;
    }
    return false;
}

} // namespace BenchSupport
