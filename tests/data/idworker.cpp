// Draws ids from one counter in a home's database and prints them, so a
// test can run two of these at once. Mode "insert" also inserts each row in
// the id's transaction, as callers do; mode "reseed" re-seeds the counters
// n times instead.
#include "IniInfo.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    IniInfo::SetHome(QString::fromLocal8Bit(argv[1]));
    TDBAction db;
    if (!db.TestConnect())
        return 3;
    QTextStream out(stdout);
    const int n = QString::fromLocal8Bit(argv[2]).toInt();
    const QString mode = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    try {
        for (int i = 0; i < n; ++i) {
            if (mode == "reseed") {
                db.CheckAllIdData();
                continue;
            }
            TDbTransaction tx(&db);
            const QString id = db.GetTbId("Jb_Client", "Client_Id");
            if (mode == "insert")
                db.Exec("insert into Jb_Client(Client_Id) values(?)", {id.toLongLong()});
            tx.commit();
            out << id << '\n';
        }
    } catch (const TDbError& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
