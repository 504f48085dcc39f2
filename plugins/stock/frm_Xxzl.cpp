/*
 * Builds the detail sheet of one goods as a tab widget and fills everything in the constructor.
 * The basic labels come from the goods row with its type name and the picture from the OLE table.
 * Grid pages show approved receipts plus either sales or production use, chosen by GoodsType. Each
 * grid page pairs a TVnDbGrid with its own TVnGridQuery; gridPage creates them and openGrid opens
 * them, letting the current operation apply a stored grid layout when one exists. The problem tab
 * follows the operation's right check and stays hidden when no operation is logged in.
 */
#include "frm_Xxzl.h"
#include "Operation.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSoft.h"
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Invx_KcGL {

namespace {

// CurSoft may be null, for instance outside a login, so every caller checks the result for null.
TOperation* currentOperation() {
    return CurSoft ? CurSoft->Operation() : nullptr;
}

// Field and caption of the basic page, in display order.
const QList<QPair<QString, QString>> kBasicFields = {
    {"GoodsName", "商品名称："},     {"GoodsNo", "商品编号："},      {"Depart", "规格型号："},
    {"Unit", "单    位："},          {"TypeName", "商品类型："},     {"Bot_Num", "最低报警库存量："},
    {"Top_Num", "最高报警库存量："}, {"Remark_Goods", "备    注："},
};

} // namespace

// pcMain must exist before buildBasicPage adds its tab. The data loads only after all pages and
// grids are built.
TfrmXxzl::TfrmXxzl(TDBAction* db, qint64 goodsId, const QString& module, QWidget* parent)
    : TVnForm(parent), m_db(db), m_goodsId(goodsId), m_module(module) {
    setWindowTitle(QStringLiteral("详细资料"));
    resize(760, 480);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName("pcMain");
    buildBasicPage();

    // Created without a parent; addTab below reparents it into pcMain.
    tsPicture = new QWidget;
    lbPicture = new QLabel(tsPicture);
    lbPicture->setObjectName("lbPicture");
    lbPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The filter lets eventFilter catch double clicks on the picture label.
    lbPicture->installEventFilter(this);
    auto* scroll = new QScrollArea(tsPicture);
    scroll->setWidget(lbPicture);
    scroll->setWidgetResizable(true);
    (new QVBoxLayout(tsPicture))->addWidget(scroll);
    pcMain->addTab(tsPicture, QStringLiteral("图形资料"));

    // gridPage stores the new grid and query into the members through their addresses.
    tsIn = gridPage(&dbgIn, &qrIn);
    pcMain->addTab(tsIn, QStringLiteral("进仓记录"));
    tsOut = gridPage(&dbgOut, &qrOut);
    pcMain->addTab(tsOut, QStringLiteral("出仓记录"));
    tsUse = gridPage(&dbgUse, &qrUse);
    pcMain->addTab(tsUse, QStringLiteral("生产用料"));

    tsProblem = new QWidget;
    btnSumProblem = new QPushButton(QStringLiteral("汇总库存数量有问题资料"), tsProblem);
    btnSumProblem->setObjectName("btnSumProblem");
    btnBatchProblem = new QPushButton(QStringLiteral("分批次库存数量有问题资料"), tsProblem);
    btnBatchProblem->setObjectName("btnBatchProblem");
    auto* problemBox = new QVBoxLayout(tsProblem);
    problemBox->addWidget(btnSumProblem);
    problemBox->addWidget(btnBatchProblem);
    problemBox->addStretch(1);
    pcMain->addTab(tsProblem, QStringLiteral("库存错误资料"));
    // The operation is looked up at click time rather than captured, so a null CurSoft simply
    // makes the button do nothing.
    connect(btnSumProblem, &QPushButton::clicked, this, [] {
        if (TOperation* operation = currentOperation())
            operation->ExectSerOnly(QStringLiteral("汇总库存数量有问题资料"));
    });
    connect(btnBatchProblem, &QPushButton::clicked, this, [] {
        if (TOperation* operation = currentOperation())
            operation->ExectSerOnly(QStringLiteral("分批次库存数量有问题资料"));
    });

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* box = new QVBoxLayout(this);
    box->addWidget(pcMain, 1);
    box->addLayout(buttons);

    loadBasic();
    loadPicture();
    // The goods id is spliced into the grid SQL text because openGrid takes a finished statement,
    // unlike the bound parameters used elsewhere.
    const QString id = SqlValue::Integer(m_goodsId);
    const QString p = TDBAction::Prefix();
    // Only heads with InFlag=1 are listed, newest first. TPrice is computed per line as quantity
    // times price.
    openGrid(qrIn, dbgIn, QStringLiteral("详细资料_进仓记录"),
             "select a.In_AutoNum as YwdNo,a.In_Date as YwDate,b.InPc as Pc,b.InNum as YwNum,b.In_Price as "
             "Dj,b.InNum*b.In_Price as TPrice,b.GoodsId_In as GoodsId from " +
                 p + "Yw_InHead a join " + p +
                 "Yw_InDetail b on a.InHead_ID=b.InMain_Id where a.InFlag=1 and "
                 "b.GoodsId_In=" +
                 id + " order by a.In_Date desc");
    // GoodsType is compared as the text "0"; any other value, null included, counts as not a raw
    // material. The test goods has GoodsType 0, so it shows production use and hides sales.
    const bool rawMaterial =
        m_db->ScalarQuery("select GoodsType from " + p + "Jb_Goods where Goods_Id=?", {m_goodsId})
            .AsString() == QStringLiteral("0");
    // Exactly one of the sales and production grids is opened below; the other query stays closed
    // on its hidden tab.
    pcMain->setTabVisible(pcMain->indexOf(tsOut), !rawMaterial);
    pcMain->setTabVisible(pcMain->indexOf(tsUse), rawMaterial);
    // Production use lists change rows of ObjType 'SC' whose ledger row belongs to this goods.
    // Each row is joined back to its receipt line, head and goods name.
    if (rawMaterial)
        openGrid(qrUse, dbgUse, QStringLiteral("详细资料_生产用料"),
                 "select c.In_AutoNum,c.In_Date,d.GoodsName,b.InPc,e.Pc,a.* from " + p +
                     "Yw_KcData_Change a join " + p + "Yw_InDetail b on a.ObjId=b.InDetail_Id join " + p +
                     "Yw_InHead c on b.InMain_Id=c.InHead_ID join " + p +
                     "Jb_Goods d on b.GoodsId_In=d.Goods_Id join " + p +
                     "Yw_KcData e on a.KcId_Change=e.KcData_Id where a.ObjType='SC' and e.GoodsId_Kc=" + id +
                     " order by c.In_Date desc");
    else
        openGrid(
            qrOut, dbgOut, QStringLiteral("详细资料_出仓记录"),
            "select a.Sa_AutoNum as YwdNo,a.Sa_Date as YwDate,b.SaPc as Pc,b.SaNum as YwNum,b.Sa_Price as "
            "Dj,b.SaNum*b.Sa_Price as TPrice,b.GoodsId_Sa as GoodsId from " +
                p + "Yw_SaHead a join " + p +
                "Yw_SaDetail b on a.SaHead_ID=b.SaMain_Id where a.SaFlag=1 "
                "and b.GoodsId_Sa=" +
                id + " order by a.Sa_Date desc");
    // The problem lists show every goods' ledger: a right, not a role number.
    TOperation* operation = currentOperation();
    // Without a current operation the problem tab is hidden.
    pcMain->setTabVisible(pcMain->indexOf(tsProblem),
                          operation && operation->CheckHaveRight(problemRight(m_module), false));
}

// The query is parented to the form and the grid to the page. The page has no parent until the
// caller's addTab.
QWidget* TfrmXxzl::gridPage(TVnDbGrid** grid, TVnGridQuery** query) {
    auto* page = new QWidget;
    *grid = new TVnDbGrid(page);
    *query = new TVnGridQuery(this);
    (new QVBoxLayout(page))->addWidget(*grid);
    return page;
}

// Each label is named after its field plus "W", e.g. "GoodsNameW". m_basic keeps field and label
// pairs in display order for loadBasic and BasicValue.
void TfrmXxzl::buildBasicPage() {
    tsBasic = new QWidget;
    auto* form = new QFormLayout(tsBasic);
    for (const auto& [field, caption] : kBasicFields) {
        auto* value = new QLabel(tsBasic);
        value->setObjectName(field + "W");
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, value);
        m_basic.append({field, value});
    }
    pcMain->addTab(tsBasic, QStringLiteral("基本资料"));
}

// A goods without a type still shows its data.
void TfrmXxzl::loadBasic() {
    const QString p = TDBAction::Prefix();
    TVnQuery q;
    // The left join lets a goods with no type still load; its TypeName is then empty.
    m_db->Query("select a.*,b.TypeName from " + p + "Jb_Goods a left join " + p +
                    "Jb_GoodsType b on a.TypeId_Goods=b.MeId where a.Goods_Id=?",
                {m_goodsId}, q);
    // A missing goods leaves every label empty; the other pages still load.
    if (q.IsEmpty())
        return;
    q.First();
    // Each field listed in kBasicFields must be a column of a.* or TypeName, since every label is
    // read by field name.
    for (const auto& [field, label] : m_basic)
        label->setText(q.FieldByName(field).AsString());
}

// Linear search by field name. An unknown field returns an empty string, the same as an empty
// value.
QString TfrmXxzl::BasicValue(const QString& field) const {
    for (const auto& [name, label] : m_basic)
        if (name == field)
            return label->text();
    return QString();
}

// Straight from the database into memory: no file in the program folder.
// Only a goods picture (kind "商品信息" + category): a customer or a setting
// file may share the number.
void TfrmXxzl::loadPicture() {
    TVnQuery q;
    // like '商品信息%' matches any category suffix, such as '商品信息0', but not '客户信息' with the same
    // ObjId. Only the first row by ObjType is used.
    m_db->Query("select PicOle from " + TDBAction::Prefix() +
                    "Jb_OleData where ObjId=? and ObjType like ? order by ObjType",
                {m_goodsId, QStringLiteral("商品信息%")}, q);
    if (q.IsEmpty())
        return;
    q.First();
    // loadFromData detects the image format; on failure m_picture stays null and nothing is shown.
    // On success the toggle flips m_stretched from its initial true to false, so the picture first
    // appears at natural size in the scroll area.
    if (m_picture.loadFromData(q.FieldByName("PicOle").Value().toByteArray()))
        togglePictureSize();
}

void TfrmXxzl::togglePictureSize() {
    // With no picture, double clicks do nothing and m_stretched keeps its value.
    if (m_picture.isNull())
        return;
    m_stretched = !m_stretched;
    lbPicture->setScaledContents(m_stretched);
    // The pixmap is set again after the scaling mode changes. A second toggle sets true and
    // stretches the picture to the label.
    lbPicture->setPixmap(m_picture);
}

bool TfrmXxzl::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double click so the label does not handle it too.
    if (watched == lbPicture && event->type() == QEvent::MouseButtonDblClick) {
        togglePictureSize();
        return true;
    }
    return TVnForm::eventFilter(watched, event);
}

void TfrmXxzl::openGrid(TVnGridQuery* query, TVnDbGrid* grid, const QString& layout, const QString& sql) {
    // The query gets its database before InitFmt or SetQuery bind it, and it is opened only after
    // the grid is attached.
    query->SetDatabase(m_db);
    grid->SetHint(layout);
    // With an operation, InitFmt attaches the query and grid under the layout name. Without one,
    // the grid is bound directly and no stored layout applies.
    if (TOperation* operation = currentOperation())
        operation->InitFmt(layout, false, query, grid);
    else
        grid->SetQuery(query);
    query->Open(sql);
}

// True when the page's tab in pcMain is visible.
bool TfrmXxzl::PageShown(QWidget* page) const {
    return pcMain->isTabVisible(pcMain->indexOf(page));
}

} // namespace Invx_KcGL
