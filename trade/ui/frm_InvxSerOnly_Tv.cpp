/*
 * Runs a modal picker for a single goods item. The constructor only builds the type tree, search
 * panel, goods grid and buttons. FormShow must then fill the tree, load the grid layout, hook the
 * search panel to the grid's query and open the starting statement before exec. Clicking a type
 * reopens the list for that subtree. Choose copies the current row into the caller's query and
 * closes with the result that RunJxcSerOnly_Mui returns.
 */
#include "frm_InvxSerOnly_Tv.h"
#include "GoodsPick.h"
#include "ObjTypeTree.h"
#include "Operation.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmInvxSerOnly_Tv::TfrmInvxSerOnly_Tv(TVnQuery* result, const QString& itemFlag, const QString& sqlTmp,
                                       QWidget* parent)
    : TVnForm(parent), FResultQuery(result), FItemFlag(itemFlag) {
    FKind = GoodsPick::KindOfModule(itemFlag);
    // A blank statement from the caller falls back to the kind's goods query.
    FSql = sqlTmp.trimmed().isEmpty() ? GoodsPick::GoodsQuery(FKind) : sqlTmp;
    setWindowTitle(FKind);
    resize(860, 480);
    TvMain = new QTreeWidget;
    TvMain->setHeaderHidden(true);
    gbFl = new QGroupBox(QStringLiteral("分组选择"), this);
    auto* treeBox = new QVBoxLayout(gbFl);
    TvMain->setParent(gbFl);
    treeBox->addWidget(TvMain);
    VnSearchPanel1 = new TVnSearchPanel(this);
    qrMain = new TVnGridQuery(this);
    dbgMain = new TVnDbGrid(this);
    dbgMain->SetQuery(qrMain);
    dbgMain->SetRowSelect(true);
    btnOk = new QPushButton(QStringLiteral("确定[&S]"), this);
    btnCancel = new QPushButton(QStringLiteral("取消[&C]"), this);

    auto* split = new QSplitter(this);
    split->addWidget(gbFl);
    split->addWidget(dbgMain);
    split->setStretchFactor(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(VnSearchPanel1);
    main->addWidget(split, 1);
    main->addLayout(bottom);

    connect(TvMain, &QTreeWidget::itemClicked, this, [this] { TvMainClick(); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmInvxSerOnly_Tv::Choose);
    // A double click on a row chooses it, as the OK button does.
    connect(dbgMain->View(), &QTableView::doubleClicked, this, &TfrmInvxSerOnly_Tv::Choose);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInvxSerOnly_Tv::FormShow() {
    PrepareControls();
    TObjTypeTreeFun localTree;
    // Uses the shared tree helper when the current software has one, otherwise a local one that
    // lives only for this call.
    TObjTypeTreeFun* tree = CurSoft && CurSoft->ObjTypeTree() ? CurSoft->ObjTypeTree() : &localTree;
    tree->GetTreeData(TvMain, FKind, GoodsPick::TreeRootsSql(FKind));
    // The goods grid's layout is stored under the kind plus a fixed suffix, the same hint the
    // multi-pick dialog uses for its goods grid.
    const QString hint = FKind + QStringLiteral("_待选");
    if (CurSoft && CurSoft->Operation())
        CurSoft->Operation()->DbgridLoadFmt(dbgMain, hint);
    else
        dbgMain->LoadLayout(hint, QString());
    VnSearchPanel1->TableName = FKind;
    VnSearchPanel1->Init();
    TVnGridQuery* query = qrMain;
    // The search panel opens its statements through this grid's query, captured by pointer.
    VnSearchPanel1->SetOpenStatement([query](const QString& sql) { return query->Open(sql); });
    if (!FSql.trimmed().isEmpty())
        qrMain->Open(FSql);
}

void TfrmInvxSerOnly_Tv::TvMainClick() {
    const QList<qint64> ids = TObjTypeTreeFun::SubtreeIds(TvMain->currentItem());
    const QString sql = GoodsPick::TreeFilterSql(FItemFlag, FKind);
    // With no tree filter for the kind, or no ids under the clicked item, the list stays as it
    // was.
    if (!sql.isEmpty() && !ids.isEmpty())
        qrMain->Open(TObjTypeTreeFun::ReplaceTvIds(sql, ids));
}

void TfrmInvxSerOnly_Tv::Choose() {
    // An inactive or empty list gives false.
    FResult = qrMain->Active() && !qrMain->IsEmpty();
    if (FResult && FResultQuery)
        qrMain->CurrentRecord(*FResultQuery);
    // The caller's query is moved to its first record whether or not a row was chosen.
    if (FResultQuery)
        FResultQuery->First();
    if (FResult)
        accept();
    else
        reject();
}

bool RunJxcSerOnly_Mui(TVnQuery* QrSer, const QString& ItemFlag, const QString& strSqlTmp) {
    // FormShow has to run before exec, because the constructor only builds widgets.
    TfrmInvxSerOnly_Tv form(QrSer, ItemFlag, strSqlTmp);
    form.FormShow();
    form.exec();
    return form.Result();
}
