/*
 * Browses a stored query named by the window title, with a search bar, an optional classification
 * tree and a toggle for footer totals. RunSerOnly sets the title before FormShow because FormShow
 * uses it as the key for the search bar, the grid format, the first query and the tree flag.
 * Clicking a tree node reopens the query for that node and its subtree.
 */
#include "frm_SerOnly.h"
#include "IniInfo.h"
#include "ObjTypeTree.h"
#include "Operation.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmSerOnly::TfrmSerOnly(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("查找资料"));
    resize(800, 480);
    VnSearchPanel1 = new TVnSearchPanel(this);
    // Hidden label that holds the id string of the selected tree node; it starts at "0".
    lbTvIdS = new QLabel(QStringLiteral("0"), this);
    lbTvIdS->hide();
    adoQmain = new TVnGridQuery(this);
    DbgMain = new TVnDbGrid(this);
    DbgMain->SetQuery(adoQmain);
    gbFl = new QGroupBox(QStringLiteral("分类过滤"), this);
    TvMain = new QTreeWidget(gbFl);
    TvMain->setHeaderHidden(true);
    auto* treeBox = new QVBoxLayout(gbFl);
    treeBox->addWidget(TvMain);
    gbFl->hide();
    // The totals toggle sits in the grid's popup menu, and its checked state follows FShowSum.
    nSum = DbgMain->PopupMenu()->addAction(QStringLiteral("显示合计数"));
    nSum->setCheckable(true);

    auto* split = new QSplitter(this);
    split->addWidget(gbFl);
    split->addWidget(DbgMain);
    split->setStretchFactor(1, 1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(VnSearchPanel1);
    main->addWidget(lbTvIdS);
    main->addWidget(split, 1);

    connect(TvMain, &QTreeWidget::itemClicked, this, [this] { TvMainClick(); });
    connect(nSum, &QAction::triggered, this, &TfrmSerOnly::nSumClick);
}

void TfrmSerOnly::FormShow() {
    PrepareControls();
    const QString caption = windowTitle();
    DbgMain->SetHint(caption);
    VnSearchPanel1->TableName = caption;
    VnSearchPanel1->Init();
    TVnGridQuery* query = adoQmain;
    VnSearchPanel1->SetOpenStatement([query](const QString& sql) { return query->Open(sql); });
    // With the application's operation object, InitFmt sets up the grid format and query;
    // otherwise the grid applies its own footer setting and opens its first query.
    if (CurSoft && CurSoft->Operation()) {
        CurSoft->Operation()->InitFmt(caption, true, adoQmain, DbgMain);
    } else {
        DbgMain->ApplyFooterSetting(caption);
        DbgMain->OpenFirstQuery(caption);
    }
    // FShowSum starts from whether the footer ended up visible, so the first toggle hides a footer
    // that is already shown.
    FShowSum = DbgMain->FooterVisible();
    nSum->setChecked(FShowSum);
    const QString flag =
        IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("通用查询TV分类转换"), caption);
    gbFl->setVisible(!flag.isEmpty());
    if (!flag.isEmpty()) {
        TObjTypeTreeFun localTree;
        TObjTypeTreeFun* tree = CurSoft && CurSoft->ObjTypeTree() ? CurSoft->ObjTypeTree() : &localTree;
        tree->GetTreeData(TvMain, flag, QString());
    }
}

void TfrmSerOnly::TvMainClick() {
    const QList<qint64> ids = TObjTypeTreeFun::SubtreeIds(TvMain->currentItem());
    // The label is updated before the query, even when no tree SQL is configured.
    lbTvIdS->setText(TObjTypeTreeFun::GetTvId_S(TvMain));
    const QString sql = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("LEFT_TV_SQL"),
                                            windowTitle() + QStringLiteral("_TVSQL"));
    if (!sql.trimmed().isEmpty() && !ids.isEmpty())
        adoQmain->Open(TObjTypeTreeFun::ReplaceTvIds(sql, ids));
}

// Flips the flag and keeps the menu check and the footer in step with it.
void TfrmSerOnly::nSumClick() {
    FShowSum = !FShowSum;
    nSum->setChecked(FShowSum);
    DbgMain->SetFooterVisible(FShowSum);
}

void RunSerOnly(const QString& sSerType) {
    TfrmSerOnly form;
    // The title must be set before FormShow, which reads every key from it.
    form.setWindowTitle(sSerType);
    form.FormShow();
    form.exec();
}
