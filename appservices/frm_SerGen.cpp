/*
 * Shows a search dialog over a TVnGridQuery owned by the caller. A search panel sits above a grid
 * of the same query, and a row is chosen with OK, a double-click or Enter in the grid. FormShow
 * must run before exec: it binds the grid to the query, names the panel after the window title,
 * lets the panel reopen the query with its SQL and applies the column layout. Choose records
 * whether the query stands on a row and accepts. Only the pointer to the dataset is kept, so the
 * chosen row is wherever the caller's query stands.
 */
#include "frm_SerGen.h"
#include "IniInfo.h"
#include "Operation.h"
#include "VnDbGrid.h"
#include "VnDosMove.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

TfrmSerGen::TfrmSerGen(TVnGridQuery* dataSet, QWidget* parent) : TVnForm(parent), FDataSet(dataSet) {
    setWindowTitle(QStringLiteral("查找资料"));
    resize(762, 438);
    VnSearchPanel1 = new TVnSearchPanel(this);
    DbgMain = new TVnDbGrid(this);
    DbgMain->setObjectName(QStringLiteral("DbgMain"));
    Label2 = new QLabel(QStringLiteral("F5 键返回查询"), this);
    btnOk = new QPushButton(QStringLiteral("确定[&S]"), this);
    btnCancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(VnSearchPanel1);
    main->addWidget(DbgMain, 1);
    main->addLayout(bottom);

    connect(btnOk, &QPushButton::clicked, this, &TfrmSerGen::Choose);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgMain->View(), &QTableView::doubleClicked, this, &TfrmSerGen::Choose);
    DbgMain->View()->installEventFilter(this);
    auto* backToSearch = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 puts the focus back in the search field.
    connect(backToSearch, &QShortcut::activated, this, [this] { VnSearchPanel1->SearchParam->setFocus(); });
}

void TfrmSerGen::FormShow() {
    PrepareControls();
    // Enter in the grid chooses the row, it does not move the focus on.
    if (cVnDosMove())
        cVnDosMove()->SetActive(false);
    DbgMain->SetQuery(FDataSet);
    const QString caption = windowTitle();
    VnSearchPanel1->TableName = caption + QStringLiteral("_查");
    VnSearchPanel1->Init();
    TVnGridQuery* query = FDataSet;
    VnSearchPanel1->SetOpenStatement([query](const QString& sql) { return query->Open(sql); });
    // The layout name is looked up in the search settings under "查询转换", falling back to the key
    // itself. For example, the title "客户" gives the key "客户_查".
    QString layout = IniInfo::ReadString(IniInfo::SearchIni(), QStringLiteral("查询转换"), caption + "_查");
    if (layout.isEmpty())
        layout = caption + QStringLiteral("_查");
    // Without a session operation object, the grid only gets the layout name as its hint.
    if (CurSoft && CurSoft->Operation())
        CurSoft->Operation()->InitFmt(layout, false, FDataSet, DbgMain);
    else
        DbgMain->SetHint(layout);
    if (FDataSet->Active() && !FDataSet->IsEmpty())
        DbgMain->View()->setFocus();
}

void TfrmSerGen::Choose() {
    // The dialog accepts even when no row is chosen, so Result tells the caller whether the query
    // is open, non-empty and on a record.
    FResult = FDataSet->Active() && !FDataSet->IsEmpty() && !FDataSet->Eof();
    accept();
}

bool TfrmSerGen::eventFilter(QObject* watched, QEvent* event) {
    // Enter is caught at the grid view so that it chooses the row instead of reaching the grid.
    if (watched == DbgMain->View() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
    }
    return TVnForm::eventFilter(watched, event);
}

bool RunSerGen(TVnGridQuery* DataSet, const QString& sCaption, const QString&, const QString&) {
    TfrmSerGen form(DataSet);
    // The title must be set before FormShow, which derives the panel name and the layout key from
    // it.
    form.setWindowTitle(sCaption);
    form.FormShow();
    form.exec();
    return form.Result();
}
