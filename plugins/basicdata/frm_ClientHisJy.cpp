/*
 * Shows a client's trade history modally. The top row holds the name and phone, the upper grid
 * lists the client's documents newest first, and the lower grid shows the lines of the document
 * under the cursor. LoadClient must run first: it reads the client, points both queries at the
 * current database and opens the document list. After that, each row change in the main grid calls
 * ShowCurrentLines to reopen the detail query. ShowClientHisJyForm runs the dialog only when the
 * client still exists.
 */
#include "frm_ClientHisJy.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Invx_JbzlGL {

namespace {

// Each grid is bound to its query and loads the saved layout of the given name, so the document
// and line grids keep separate column layouts.
TVnDbGrid* historyGrid(QWidget* parent, TVnGridQuery* query, const QString& layoutName) {
    auto* grid = new TVnDbGrid(parent);
    grid->SetRowSelect(true);
    grid->SetQuery(query);
    grid->LoadLayout(layoutName, QString());
    return grid;
}

QGroupBox* titled(QWidget* parent, const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(content);
    return box;
}

} // namespace

TfrmClientHisJy::TfrmClientHisJy(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("历史往来资料"));
    resize(860, 560);
    lbClientName = new QLabel(this);
    lbClientName->setObjectName("lbClientName");
    lbTelNo = new QLabel(this);
    lbTelNo->setObjectName("lbTelNo");
    qrMain = new TVnGridQuery(this);
    qrMain->setObjectName("qrMain");
    qrDetail = new TVnGridQuery(this);
    qrDetail->setObjectName("qrDetail");
    DbgMain = historyGrid(this, qrMain, QStringLiteral("历史交易资料_主"));
    DbgMain->setObjectName("DbgMain");
    DbgDetail = historyGrid(this, qrDetail, QStringLiteral("历史交易资料_明细"));
    DbgDetail->setObjectName("DbgDetail");
    btnClose = new QPushButton(QStringLiteral("关闭[&C]"), this);
    btnClose->setObjectName("btnClose");

    auto* head = new QHBoxLayout;
    head->addWidget(lbClientName);
    head->addSpacing(40);
    head->addWidget(lbTelNo);
    head->addStretch();
    head->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addLayout(head);
    main->addWidget(titled(this, QStringLiteral("交易单列表"), DbgMain), 3);
    main->addWidget(titled(this, QStringLiteral("交易单明细"), DbgDetail), 2);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(DbgMain, &TVnDbGrid::CurrentRowChanged, this, &TfrmClientHisJy::ShowCurrentLines);
}

bool TfrmClientHisJy::LoadClient(qint64 clientId) {
    TVnQuery client;
    // The id is bound as a parameter here; an empty result means the client row no longer exists.
    CurDBAction->Query("select ClientName, TelNo from " + TDBAction::Prefix() + "Jb_Client where Client_Id=?",
                       {clientId}, client);
    if (client.IsEmpty()) {
        Msg::warn(QStringLiteral("对不起，该资料不存在或已被其他用户删除！"));
        return false;
    }
    lbClientName->setText(QStringLiteral("客户名称：") + client.FieldByName("ClientName").AsString());
    lbTelNo->setText(QStringLiteral("联系电话：") + client.FieldByName("TelNo").AsString());
    qrMain->SetDatabase(CurDBAction);
    qrDetail->SetDatabase(CurDBAction);
    // The grid opens its statement as text: the id goes in as a checked integer.
    qrMain->Open("select * from " + TDBAction::Prefix() + "V_Client_HisData_Main where Client_Id=" +
                 SqlValue::Integer(clientId) + " order by YwDate desc, MainId desc");
    // Fills the detail grid for the first document right away instead of waiting for a row change.
    ShowCurrentLines();
    return true;
}

void TfrmClientHisJy::ShowCurrentLines() {
    // With no documents, or past the last one, the detail query is closed so no lines from an
    // earlier document remain.
    if (qrMain->IsEmpty() || qrMain->Eof()) {
        qrDetail->Close();
        return;
    }
    // MainId is read as an integer (0 when its text is not numeric). The lines are selected by
    // both MainId and YwFlag, and YwFlag is quoted through SqlValue.
    const qint64 mainId = qrMain->FieldByName("MainId").AsString().toLongLong();
    const QString ywFlag = qrMain->FieldByName("YwFlag").AsString();
    qrDetail->Open("select * from " + TDBAction::Prefix() +
                   "V_Client_HisData_Detail where MainId=" + SqlValue::Integer(mainId) +
                   " and YwFlag=" + SqlValue::Quoted(ywFlag) + " order by DetailId");
}

void ShowClientHisJyForm(qint64 clientId) {
    // The form lives on the stack only for this call; when LoadClient fails it is destroyed
    // without ever being shown.
    TfrmClientHisJy form;
    if (form.LoadClient(clientId))
        form.exec();
}

} // namespace Invx_JbzlGL
