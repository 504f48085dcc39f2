// A workstation for the backup test, run as a separate process on a home's
// database. "write STOPFILE": adds a customer and a warehouse with the same
// id in each transaction until STOPFILE exists. "backup FILE STOPFILE":
// waits until some rows are there, backs the database up while the writer
// goes on, then creates STOPFILE.
#include "DbBackup.h"
#include "IniInfo.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace {

int writeUntilStopped(TDBAction& db, const QString& stopFile) {
    int written = 0;
    for (; written < 100000 && !QFile::exists(stopFile); ++written) {
        TDbTransaction tx(&db);
        const qint64 id = db.GetTbId("Jb_Client", "Client_Id").toLongLong();
        db.Exec("insert into Jb_Client(Client_Id,ClientName) values(?,?)", {id, QStringLiteral("并发客户%1").arg(id)});
        db.Exec("insert into Jb_Posi(Posi_Id,PosiName) values(?,?)", {id, QStringLiteral("并发仓库%1").arg(id)});
        tx.commit();
    }
    QTextStream(stdout) << "written " << written << '\n';
    return 0;
}

int backupWhileWriting(TDBAction& db, const QString& file, const QString& stopFile) {
    for (int i = 0; i < 6000 && db.ScalarQuery("select count(*) from Jb_Client").AsInteger() < 20; ++i)
        QThread::msleep(10);
    QString error;
    const bool ok = DbBackup::Backup(&db, file, &error);
    QFile stop(stopFile);
    stop.open(QIODevice::WriteOnly);
    if (!ok) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "backup done\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    IniInfo::SetHome(args[1]);
    TDBAction db;
    if (!db.TestConnect())
        return 3;
    try {
        if (args[2] == "write")
            return writeUntilStopped(db, args[3]);
        if (args[2] == "backup" && args.size() > 4)
            return backupWhileWriting(db, args[3], args[4]);
    } catch (const TDbError& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 2;
}
