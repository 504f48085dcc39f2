#pragma once
#include "DbConnectionInfo.h"
#include "VnDbExport.h"
#include "VnForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

// 数据库设置: the connection of this workstation, either an SQLite file
// (single workstation) or a PostgreSQL server (several workstations). The
// connection is tested on a connection of its own and written, engine and
// all, only when it opens a complete installation.
class VNDB_EXPORT TfrmConnetDbUdl : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmConnetDbUdl(QWidget* parent = nullptr);

    QRadioButton* rbSqlite;
    QRadioButton* rbServer;
    QStackedWidget* pages;
    QLineEdit* edFile;
    QPushButton* btnFile;
    QComboBox* cbServerName;
    QSpinBox* sePort;
    QComboBox* cbDbName;
    QLineEdit* edUser;
    QLineEdit* edPwd;
    QPushButton* Button1;
    QPushButton* Button2;
    bool bResult = false;

    // The connection as typed (fields trimmed, the password as it is).
    DbConnectionInfo TypedConnection() const;
    // Opens `info` on a temporary connection; false with the reason.
    static bool ConnectDB(const DbConnectionInfo& info, QString* error);
    // Writes the tested connection with its engine (Config.ini [VNCONSET]).
    static bool WriteConIni(const DbConnectionInfo& info);
    // This computer's first IPv4 address other than the loopback one.
    static QString GetMacthIp();

public slots:
    // 确定: checks the fields, tests, writes, closes; false when it stayed open.
    bool Button1Click();

private:
    void showCurrentSetting();
    void chooseFile();
};

// Shows the dialog; true when a tested connection was written.
VNDB_EXPORT bool ShowConnetUdl(QWidget* parent = nullptr);
