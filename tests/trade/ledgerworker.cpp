// Approves documents of one kind in a home's database, one after the other,
// once a start file appears, and prints "ID ok" or "ID refused" per
// document, so a test can run two of these against each other.
#include "DocumentApproval.h"
#include "IniInfo.h"
#include "InvxYwApp.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace {
class QuietMessages : public MessageService {
public:
    void show(const QString&, const QString&, MsgIcon) override {}
    bool ask(const QString&, const QString&) override { return false; }
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2; // ledgerworker HOME STARTFILE KIND ID...
    QuietMessages quiet;
    MessageService::install(&quiet);
    IniInfo::SetHome(QString::fromLocal8Bit(argv[1]));
    TDBAction db;
    if (!db.TestConnect())
        return 3;
    CurDBAction = &db;
    CurInvxYwApp->SetCurUserName(QStringLiteral("并发测试"));
    const QString startFile = QString::fromLocal8Bit(argv[2]);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(startFile) && waited.elapsed() < 30000)
        QThread::msleep(2);
    QTextStream out(stdout);
    const QString kind = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        QString message;
        const bool ok = ApproveDocument(kind, QString::fromLocal8Bit(argv[i]).toLongLong(), &message);
        out << argv[i] << (ok ? " ok" : " refused") << Qt::endl;
        if (!ok)
            QTextStream(stderr) << message << Qt::endl;
    }
    return 0;
}
