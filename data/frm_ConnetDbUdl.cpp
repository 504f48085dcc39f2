/*
 * Builds the database settings dialog, where a radio pair switches a stacked page between an
 * SQLite file path and PostgreSQL server fields, filled in first from the stored setting. On 确定
 * the typed fields become a DbConnectionInfo and are checked for required values. They are then
 * opened on a separate TDBAction and probed for an installed administrator row, and only after
 * that is the setting saved and the dialog accepted. ShowConnetUdl runs the dialog modally and
 * returns bResult, which is set true only on that path.
 */
#include "frm_ConnetDbUdl.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Caption used by every message box that the OK handler shows.
const QString kCaption = QStringLiteral("信息提示");

} // namespace

TfrmConnetDbUdl::TfrmConnetDbUdl(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("数据库设置"));
    auto* tip = new QGroupBox(QStringLiteral("温煦提示"), this);
    auto* tipText =
        new QLabel(QStringLiteral("    该设置用于网络版。使用前请确保局域网络连通，如果没有检测到服务器，"
                                  "请手工输入数据库服务器的IP地址或计算机名称！"),
                   tip);
    tipText->setWordWrap(true);
    auto* tipBox = new QVBoxLayout(tip);
    tipBox->addWidget(tipText);

    rbSqlite = new QRadioButton(QStringLiteral("单机版（本机数据库文件）"), this);
    rbSqlite->setObjectName("rbSqlite");
    rbServer = new QRadioButton(QStringLiteral("网络版（PostgreSQL 数据库服务器）"), this);
    rbServer->setObjectName("rbServer");

    auto* filePage = new QWidget(this);
    edFile = new QLineEdit(filePage);
    edFile->setObjectName("edFile");
    btnFile = new QPushButton(QStringLiteral("浏览..."), filePage);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(btnFile);
    auto* fileForm = new QFormLayout(filePage);
    fileForm->addRow(QStringLiteral("请选择数据库文件："), fileRow);

    auto* serverPage = new QWidget(this);
    cbServerName = new QComboBox(serverPage);
    cbServerName->setObjectName("cbServerName");
    cbServerName->setEditable(true);
    sePort = new QSpinBox(serverPage);
    sePort->setObjectName("sePort");
    // The range covers every TCP port; 5432 is the usual PostgreSQL default and stays unless a
    // stored server setting replaces it.
    sePort->setRange(1, 65535);
    sePort->setValue(5432);
    cbDbName = new QComboBox(serverPage);
    cbDbName->setObjectName("cbDbName");
    cbDbName->setEditable(true);
    edUser = new QLineEdit(serverPage);
    edUser->setObjectName("edUser");
    edPwd = new QLineEdit(serverPage);
    edPwd->setObjectName("edPwd");
    edPwd->setEchoMode(QLineEdit::Password);
    auto* serverForm = new QFormLayout(serverPage);
    serverForm->addRow(QStringLiteral("请选择数据库服务器："), cbServerName);
    serverForm->addRow(QStringLiteral("端口："), sePort);
    serverForm->addRow(QStringLiteral("请设置数据库名称："), cbDbName);
    serverForm->addRow(QStringLiteral("用户名："), edUser);
    serverForm->addRow(QStringLiteral("请设置数据库密码："), edPwd);

    pages = new QStackedWidget(this);
    pages->addWidget(filePage);
    pages->addWidget(serverPage);

    Button1 = new QPushButton(QStringLiteral("确定[&M]"), this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(QStringLiteral("取消[&C]"), this);
    Button2->setObjectName("Button2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* main = new QVBoxLayout(this);
    main->addWidget(tip);
    main->addWidget(rbSqlite);
    main->addWidget(rbServer);
    main->addWidget(pages);
    main->addLayout(buttons);
    setMinimumWidth(460);

    // The page index follows the order the pages were added above: 0 is the file page and 1 is the
    // server page.
    connect(rbServer, &QRadioButton::toggled, pages, [this](bool on) { pages->setCurrentIndex(on ? 1 : 0); });
    connect(btnFile, &QPushButton::clicked, this, &TfrmConnetDbUdl::chooseFile);
    connect(Button1, &QPushButton::clicked, this, &TfrmConnetDbUdl::Button1Click);
    // Cancel leaves bResult false, and ShowConnetUdl reads that value after exec returns.
    connect(Button2, &QPushButton::clicked, this, [this] {
        bResult = false;
        reject();
    });
    // The prefill runs last because it fills widgets and checks radios that are created above.
    showCurrentSetting();
}

// The stored setting, when there is one, else a file in the home and this
// computer's address for a server.
void TfrmConnetDbUdl::showCurrentSetting() {
    DbConnectionInfo info;
    const bool stored = DbConnectionInfo::loadFromConfig(&info);
    // The detected address stays as a drop-down item even when a stored host later replaces the
    // edit text, so it can still be picked.
    cbServerName->addItem(GetMacthIp());
    edUser->setText(QStringLiteral("postgres"));
    edFile->setText(QStringLiteral("vndesk.db"));
    // A stored setting of any other engine is shown as SQLite, with its database field used as the
    // file path. The stored password is never put back, so edPwd always starts empty.
    if (stored && info.engine == SqlDialect::PostgreSQL) {
        cbServerName->setEditText(info.host);
        sePort->setValue(info.port);
        cbDbName->setEditText(info.database);
        edUser->setText(info.user);
        rbServer->setChecked(true);
    } else {
        if (stored)
            edFile->setText(info.database);
        rbSqlite->setChecked(true);
    }
    // The page is set directly because checking rbSqlite while rbServer is already unchecked
    // raises no toggled signal, so the connection above would not switch the page.
    pages->setCurrentIndex(rbServer->isChecked() ? 1 : 0);
}

void TfrmConnetDbUdl::chooseFile() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("选择数据库文件"), IniInfo::AppPath(),
                                     QStringLiteral("数据库文件 (*.db *.sqlite);;所有文件 (*)"));
    // A cancelled file dialog returns an empty name and leaves the field unchanged.
    if (!file.isEmpty())
        edFile->setText(QDir::toNativeSeparators(file));
}

DbConnectionInfo TfrmConnetDbUdl::TypedConnection() const {
    DbConnectionInfo info;
    if (rbServer->isChecked()) {
        info.engine = SqlDialect::PostgreSQL;
        info.host = cbServerName->currentText().trimmed();
        info.port = sePort->value();
        info.database = cbDbName->currentText().trimmed();
        info.user = edUser->text().trimmed();
        // The password is the one field taken untrimmed.
        info.password = edPwd->text();
    } else {
        info.engine = SqlDialect::SQLite;
        // The path is stored with forward slashes, while chooseFile shows native separators, so
        // the two conversions round-trip the same path.
        info.database = QDir::fromNativeSeparators(edFile->text().trimmed());
    }
    return info;
}

// error must point to a string, because it is written on every false return.
bool TfrmConnetDbUdl::ConnectDB(const DbConnectionInfo& info, QString* error) {
    // Opening a missing SQLite file would create an empty database.
    if (info.engine == SqlDialect::SQLite && !QFileInfo::exists(info.sqliteFile())) {
        *error = QStringLiteral("数据库文件不存在：") + info.sqliteFile();
        return false;
    }
    // The test opens a local TDBAction that is destroyed on return, separate from CurDBAction.
    TDBAction probe;
    if (!probe.Open(info, error))
        return false;
    // An installation has its built-in administrator; anything else (an
    // empty database, tables of another program) would only fail at start.
    bool installed = false;
    // Any TDbError, such as a missing APP_User table, leaves installed false and ends in the same
    // message as a count of zero; a count of 1 counts as installed.
    try {
        installed =
            probe.ScalarQuery("select count(*) from " + TDBAction::Prefix() + "APP_User where User_Id<0")
                .AsInteger() > 0;
    } catch (const TDbError&) {
    }
    if (!installed) {
        *error = QStringLiteral("该数据库中没有完整的安装。新建安装请用 vnadmin init。");
        return false;
    }
    return true;
}

bool TfrmConnetDbUdl::WriteConIni(const DbConnectionInfo& info) {
    return info.saveToConfig();
}

QString TfrmConnetDbUdl::GetMacthIp() {
    // Returns the first qualifying address in the order allAddresses lists them; with only
    // loopback or IPv6 addresses the result is 127.0.0.1.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

bool TfrmConnetDbUdl::Button1Click() {
    const DbConnectionInfo info = TypedConnection();
    // Checks run in field order: the host first (server mode only), then the database name or
    // file. Each failure focuses the field to fill and keeps the dialog open.
    if (info.engine == SqlDialect::PostgreSQL && info.host.isEmpty()) {
        Msg::info(QStringLiteral("请输入数据库服务器IP或名称！"), kCaption);
        cbServerName->setFocus();
        return false;
    }
    if (info.database.isEmpty()) {
        if (info.engine == SqlDialect::PostgreSQL) {
            Msg::info(QStringLiteral("请输入数据库名称！"), kCaption);
            cbDbName->setFocus();
        } else {
            Msg::info(QStringLiteral("请选择数据库文件！"), kCaption);
            edFile->setFocus();
        }
        return false;
    }
    // The wait cursor is restored before any message box appears, whether or not the test
    // succeeded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool connected = ConnectDB(info, &error);
    QApplication::restoreOverrideCursor();
    if (!connected) {
        Msg::info(QStringLiteral("测试连接失败,请重新测试或选用其他的服务器") + QStringLiteral("\n\n") +
                      error,
                  kCaption);
        return false;
    }
    // Success is reported only once the setting is written.
    if (!WriteConIni(info)) {
        // When the write fails, the dialog stays open and names the config file that could not be
        // written.
        Msg::warn(QStringLiteral("测试连接成功，但无法写入连接设置：") + IniInfo::ConfigIni(), kCaption);
        return false;
    }
    Msg::info(QStringLiteral("测试连接成功"), kCaption);
    // bResult is set before accept, so it is already true when exec returns.
    bResult = true;
    accept();
    return true;
}

bool ShowConnetUdl(QWidget* parent) {
    // The dialog lives on the stack, and exec blocks until it is accepted or rejected.
    TfrmConnetDbUdl form(parent);
    form.exec();
    return form.bResult;
}
