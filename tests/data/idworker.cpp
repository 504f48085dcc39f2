// Draws ids from one counter in a home's database and prints them, so a
// test can run two of these at once.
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
    try {
        for (int i = 0; i < n; ++i)
            out << db.GetTbId("Jb_Client", "Client_Id") << '\n';
    } catch (const TDbError& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
