// The program's start, run exactly as VnDesk runs it, with a driver that
// plays the user: it types VNDESK_TEST_USER / VNDESK_TEST_PASSWORD into the
// login dialog through its widgets, answers message boxes (printing them),
// and once the main window has run its post-start steps prints what it
// shows and closes it. Built only for the tests; the program has no such
// driver.
#include "InvxYwApp.h"
#include "Upfmanager.h"
#include "VnDeskStart.h"
#include "VnNavBar.h"
#include "frm_Login.h"
#include "frm_Main.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

void print(const QString& line) {
    out() << line << Qt::endl;
}

class Driver : public QObject {
public:
    Driver() {
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start(50);
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, this, [] {
            print("TIMEOUT");
            std::exit(3);
        });
        m_timeout.start(60000);
    }

private:
    void step() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            print("MESSAGE: " + box->text());
            box->done(QMessageBox::No);
            return;
        }
        if (auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget())) {
            if (login->isVisible())
                typeLogin(login);
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* main = qobject_cast<TfrmMain*>(w);
            if (main && main->isVisible() && main->PostStartDone()) {
                report(main);
                m_timer.stop();
                m_timeout.stop();
                showQtDialog(main, qEnvironmentVariable("VNDESK_TEST_SHOW"));
                // VNDESK_TEST_HOLD_MS keeps the window up, e.g. for a screenshot.
                QTimer::singleShot(qEnvironmentVariableIntValue("VNDESK_TEST_HOLD_MS"), main,
                                   [main] { main->close(); });
                return;
            }
        }
    }

    // VNDESK_TEST_SHOW=file|calendar opens one of Qt's own dialogs over the
    // main window, to look at its language in a screenshot.
    static void showQtDialog(TfrmMain* main, const QString& which) {
        if (which == "file") {
            auto* dialog = new QFileDialog(main, "导出", QDir::homePath());
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->show();
        } else if (which == "calendar") {
            auto* edit = new QDateEdit(QDate::currentDate(), main->Pager());
            edit->setCalendarPopup(true);
            edit->move(20, 40);
            edit->show();
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
        }
    }

    void typeLogin(TfrmLogin* login) {
        if (m_attempts > 0) {
            // The dialog stayed open after a try: the login was refused.
            print("LOGIN STILL OPEN");
            QTest::mouseClick(login->abtnCancel, Qt::LeftButton);
            return;
        }
        ++m_attempts;
        print("LOGIN DIALOG: " + login->windowTitle());
        login->edUser->lineEdit()->clear();
        type(login->edUser->lineEdit(), qEnvironmentVariable("VNDESK_TEST_USER"));
        login->edMm->clear();
        type(login->edMm, qEnvironmentVariable("VNDESK_TEST_PASSWORD"));
        // Clicked from its own timer: a refusal opens a modal box, and this
        // driver's timer must keep running inside it.
        QTimer::singleShot(0, login->abtnLogin,
                           [button = login->abtnLogin] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    // Keys for plain letters; other characters arrive as an input method
    // commits them.
    static void type(QWidget* edit, const QString& text) {
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClick(edit, ch.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(edit, &commit);
            }
        }
    }

    void report(TfrmMain* main) {
        print("MAINWINDOW");
        print("TITLE: " + main->windowTitle());
        QStringList groups;
        for (int i = 0; i < main->NavBar()->GroupCount(); ++i)
            groups.append(main->NavBar()->Group(i).caption);
        print("GROUPS: " + groups.join('|'));
        print("ITEMS: " + QString::number(main->NavBar()->ItemCount()));
        QStringList pages;
        for (int i = 0; i < main->Pager()->count(); ++i)
            pages.append(main->Pager()->tabText(i));
        print("PAGES: " + pages.join('|'));
        const auto frames = main->Pager()->findChildren<QWidget*>("TestFrame");
        print("FRAME: " +
              (frames.isEmpty() ? QString() : frames.first()->property("hintAtCommand").toString()));
        print("STATUS: " + main->StatusText(1));
        print("MODULES: " + main->PluginManager()->LoadedNames().join('|'));
        print("APPROVER: " + CurInvxYwApp->CurUserName());
        // Qt's own texts as its dialogs and the calendar show them.
        print("QT TEXTS: " + QCoreApplication::translate("QFileDialog", "Look in:") + "|" +
              QCoreApplication::translate("QPlatformTheme", "Cancel") + "|" +
              QLocale().standaloneMonthName(1));
    }

    QTimer m_timer;
    QTimer m_timeout;
    int m_attempts = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TupfPluginManager::AddKnownModuleName("Test_DemoGLYWPlugin");
    Driver driver;
    const int code = RunVnDesk(app);
    print("APPROVER AFTER EXIT: " + CurInvxYwApp->CurUserName());
    print(QString("EXIT: %1").arg(code));
    return code;
}
