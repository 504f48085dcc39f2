// Draws numbers from one numbering rule in a home's database and prints
// them, so a test can run two of these at once. Mode "draw" uses
// DrawNumber, mode "split" GetNumber and UpdateNumber as the forms do.
#include "IniInfo.h"
#include "VnDbAction.h"
#include "VnNumbering.h"
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    IniInfo::SetHome(QString::fromLocal8Bit(argv[1]));
    TDBAction db;
    if (!db.TestConnect())
        return 3;
    CurDBAction = &db;
    const QString flag = QString::fromLocal8Bit(argv[2]);
    const int n = QString::fromLocal8Bit(argv[3]).toInt();
    const bool split = QString::fromLocal8Bit(argv[4]) == QLatin1String("split");
    QTextStream out(stdout);
    try {
        for (int i = 0; i < n; ++i) {
            QString number;
            if (split) {
                TNumbering numbering;
                number = numbering.GetNumber(flag);
                numbering.UpdateNumber();
            } else {
                number = TNumbering::DrawNumber(flag);
            }
            if (number.isEmpty())
                return 1;
            out << number << '\n';
        }
    } catch (const TDbError& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
