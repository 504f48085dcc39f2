/*
 * Implements the sales document form and its lines model. TfrmSaMain keeps the lines in a cached
 * control, AcDetail, loaded in FormShown. TSaLinesModel shows that control through the visible
 * columns of a role-specific or shipped grid layout. A grid edit goes through setData, which emits
 * LineEdited. The form answers with CalcLine, which refreshes goods names, line total and volume,
 * and with CalcTotals, which turns the footer sums into the receivable, discounted and capital
 * amounts. Ac_SaveExecute checks lines, warehouse, approval right and stock before it submits.
 */
#include "frm_SaMain.h"
#include "ApprovalStamp.h"
#include "DocumentForms.h"
#include "DocumentSave.h"
#include "GoodsPick.h"
#include "IniInfo.h"
#include "InvxAppUi.h"
#include "MessageService.h"
#include "Operation.h"
#include "VnDataSetCheckValue.h"
#include "VnDateEdit.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include "VnVclUnit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace Invx_YwGL {

namespace {

const QString kModule = QStringLiteral("销售管理");
const QString kLinesLayout = QStringLiteral("销售单明细资料");

// Lets the list frame create this form for the sales module.
const bool registered = RegisterDocumentForm(kModule, [] { return new TfrmSaMain; });

QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

// Cents with a tie going to the even neighbour.
double roundCents(double value) {
    // Uses the current rounding mode, which by default sends ties to even. Example: 0.125 becomes
    // 12.5, then 12, then 0.12.
    return std::nearbyint(value * 100.0) / 100.0;
}

// Always two decimals; for example, 3 becomes "3.00".
QString numberText(double value) {
    return QString::number(value, 'f', 2);
}

// Compared case-insensitively, so a layout spelling such as saNum still matches.
bool isEditableField(const QString& field) {
    static const QStringList editable{"SaNum",           "Sa_Price", "Sa_Price_Kd",
                                      "DisCount_Detail", "SaPc",     "ReMark"};
    return editable.contains(field, Qt::CaseInsensitive);
}

// Among the editable fields only the batch and the remark are text; every other editable field is
// checked as a number.
bool isNumberField(const QString& field) {
    return field.compare("SaPc", Qt::CaseInsensitive) != 0 &&
           field.compare("ReMark", Qt::CaseInsensitive) != 0;
}

// The layout for the user's role, else the shipped one.
TGridLayout linesLayout() {
    TGridLayout layout;
    const QString role = CurSoft ? CurSoft->FInfo.CurUserRoleId : QString();
    if (!role.isEmpty() && layout.Load(TGridLayout::FilePath(kLinesLayout, role)))
        return layout;
    layout.Load(TGridLayout::FilePath(kLinesLayout));
    return layout;
}

} // namespace

// Only visible layout columns become model columns, in layout order. With none, the model falls
// back to the base model's columns and field names.
TSaLinesModel::TSaLinesModel(TADOCachedControl* lines, const TGridLayout& layout, QObject* parent)
    : TCachedLinesModel(lines, parent), m_lines(lines) {
    for (const TGridColumn& c : layout.columns)
        if (c.visible)
            m_columns << c;
}

int TSaLinesModel::columnCount(const QModelIndex& parent) const {
    // Child indexes and an empty layout use the base count; otherwise there is one column per
    // visible layout column.
    return parent.isValid() || m_columns.isEmpty() ? TCachedLinesModel::columnCount(parent)
                                                   : int(m_columns.size());
}

// Maps a view column to a field name. A column out of range gives an empty name.
QString TSaLinesModel::Field(int column) const {
    if (m_columns.isEmpty())
        return m_lines->FieldNames().value(column);
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).field : QString();
}

// A linear, case-insensitive search over the shown columns; -1 when the field is not shown.
int TSaLinesModel::ColumnOf(const QString& field) const {
    for (int c = 0; c < columnCount(); ++c)
        if (Field(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Serves only the display, edit and alignment roles. Numbers align right. The edit role returns
// the raw value so the editor gets the unformatted number, while the display role applies the
// column's format.
QVariant TSaLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    const int field = m_lines->FieldIndex(Field(index.column()));
    if (field < 0)
        return {};
    const QVariant value = m_lines->Value(index.row(), field);
    if (role == Qt::TextAlignmentRole)
        return GridFormat::IsNumber(value) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role == Qt::EditRole || m_columns.isEmpty())
        return value;
    return GridFormat::Display(value, m_columns.at(index.column()).format);
}

QVariant TSaLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Layout titles may span several lines. Without a layout, the base model's headers are used.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && !m_columns.isEmpty())
        return GridFormat::TitleLines(m_columns.value(section).title);
    return TCachedLinesModel::headerData(section, orientation, role);
}

Qt::ItemFlags TSaLinesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TCachedLinesModel::flags(index);
    // Read-only mode removes editing from every column; otherwise only the fields in the editable
    // list can be edited.
    if (!m_readOnly && isEditableField(Field(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

// Returns false when nothing is stored: another role, read-only mode, a field that is not editable
// or a rejected number.
bool TSaLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || m_readOnly)
        return false;
    const QString field = Field(index.column());
    if (!isEditableField(field))
        return false;
    const QString text = value.toString().trimmed();
    if (isNumberField(field)) {
        // Typed numbers only; an empty price stays empty for the save's check.
        if (const QString problem = VnValueCheck::Problem(
                text, dtNumber, true, headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
            !problem.isEmpty()) {
            // The warning names the column by its header caption, and the cell keeps its old
            // value.
            Msg::warn(problem);
            return false;
        }
        m_lines->SetValue(index.row(), m_lines->FieldIndex(field),
                          text.isEmpty() ? QVariant() : VnValueCheck::Bound(text, dtNumber));
    } else {
        m_lines->SetValue(index.row(), m_lines->FieldIndex(field), text);
    }
    // Lets the form recompute this line's totals and the document totals.
    emit LineEdited(index.row());
    return true;
}

// Sums a field only when its layout column is marked for a footer sum; otherwise the result is
// null, which CalcTotals treats as no total. The search runs from the last column and stops at the
// first match, so a field listed twice is summed once. Null or text values add 0. Example: TPrice
// values 10.5 and 4 give 14.5.
QVariant TSaLinesModel::FooterSum(const QString& field) const {
    for (int c = int(m_columns.size()) - 1; c >= 0; --c) {
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) != 0 || !m_columns.at(c).footerSum)
            continue;
        const int index = m_lines->FieldIndex(field);
        double sum = 0;
        for (int r = 0; r < m_lines->RecordCount(); ++r)
            sum += m_lines->Value(r, index).toDouble();
        return sum;
    }
    return {};
}

// Makes views reload after rows were added to or deleted from the cached control.
void TSaLinesModel::Reset() {
    beginResetModel();
    endResetModel();
}

// Repaints every column of one row after CalcLine has changed its computed fields.
void TSaLinesModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Builds the head widgets and the line grid. The lines model is only created in FormShown, so
// setReadOnly, selectGoods and deleteLine rely on FormShown having run.
TfrmSaMain::TfrmSaMain(QWidget* parent) : TEntityManagerForm(parent) {
    setWindowTitle(kModule);
    resize(900, 600);
    auto lineEdit = [this](const char* name, bool readOnly = false) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(readOnly);
        return edit;
    };
    auto combo = [this](const char* name, const QString& hint, bool editable) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setEditable(editable);
        if (!hint.isEmpty())
            box->setProperty("hint", hint);
        return box;
    };
    auto dateEdit = [this](const char* name) {
        auto* edit = new TVnDateEdit(this);
        edit->setObjectName(name);
        return edit;
    };
    SaHead_IdW = lineEdit("SaHead_IdW");
    Sa_AutoNumW = lineEdit("Sa_AutoNumW", true);
    Sa_DateW = dateEdit("Sa_DateW");
    OperationW = lineEdit("OperationW", true);
    ClientNameW = combo("ClientNameW", QString(), false);
    ClientIdW = lineEdit("ClientIdW");
    PayTypeW = combo("PayTypeW", QStringLiteral("支付方式"), true);
    edTelNo = lineEdit("edTelNo", true);
    FpNoW = lineEdit("FpNoW");
    Bz_SaHeadW = lineEdit("Bz_SaHeadW");
    Send_DateW = dateEdit("Send_DateW");
    cmbPosinameW = combo("cmbPosinameW", QString(), false);
    PosiId_SaW = lineEdit("PosiId_SaW");
    Currency_CodeW = combo("Currency_CodeW", QStringLiteral("币别"), true);
    Exchange_RateW = lineEdit("Exchange_RateW");
    PayDate_NumW = combo("PayDate_NumW", QStringLiteral("付款期限"), true);
    DisCountW = lineEdit("DisCountW");
    SaFlagW = lineEdit("SaFlagW");
    Yw_TypeW = lineEdit("Yw_TypeW");
    // The keys and flags live in hidden edits.
    for (QWidget* hidden :
         {static_cast<QWidget*>(SaHead_IdW), static_cast<QWidget*>(ClientIdW),
          static_cast<QWidget*>(PosiId_SaW), static_cast<QWidget*>(SaFlagW), static_cast<QWidget*>(Yw_TypeW)})
        hidden->hide();
    // The approve-on-save box stays hidden until FormShown shows it for a new document.
    cbSh = new QCheckBox(QStringLiteral("保存同时审核"), this);
    cbSh->setObjectName("cbSh");
    cbSh->hide();
    edYsJe = lineEdit("edYsJe", true);
    edSsJe = lineEdit("edSsJe", true);
    lbCapital = new QLabel(this);
    lbCapital->setObjectName("lbCapital");
    lbFooter = new QLabel(this);
    lbFooter->setObjectName("lbFooter");
    imgSh = new TApprovalStamp(this);
    imgSh->setObjectName("imgSh");
    imgSh->hide();

    AcDetail = new TADOCachedControl(this);
    DbgDetail = new QTableView(this);
    DbgDetail->setObjectName("DbgDetail");
    DbgDetail->horizontalHeader()->setStretchLastSection(true);
    btSelect = new QPushButton(QStringLiteral("查找资料库"), this);
    btDelLine = new QPushButton(QStringLiteral("删除"), this);
    btSave = new QPushButton(QStringLiteral("保存"), this);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(btSelect, &QPushButton::clicked, this, [this] { selectGoods(); });
    connect(btDelLine, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(btSave, &QPushButton::clicked, this, [this] { Ac_SaveExecute(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ClientNameW, &QComboBox::activated, this, [this](int index) { chooseClient(index); });
    connect(cmbPosinameW, &QComboBox::activated, this, [this](int index) { chooseWarehouse(index); });
    // A changed discount recomputes the discounted total when editing ends.
    connect(DisCountW, &QLineEdit::editingFinished, this, [this] { CalcTotals(); });

    auto* head = new QGridLayout;
    // Each caption takes the even grid column and its widget the odd column after it, so a row
    // holds three fields.
    auto add = [head](int row, int column, const QString& caption, QWidget* w) {
        head->addWidget(new QLabel(caption), row, column * 2);
        head->addWidget(w, row, column * 2 + 1);
    };
    add(0, 0, QStringLiteral("单据编号："), Sa_AutoNumW);
    add(0, 1, QStringLiteral("经办日期："), Sa_DateW);
    add(0, 2, QStringLiteral("经办人："), OperationW);
    add(1, 0, QStringLiteral("客户名称："), ClientNameW);
    add(1, 1, QStringLiteral("联系电话："), edTelNo);
    add(1, 2, QStringLiteral("支付方式："), PayTypeW);
    add(2, 0, QStringLiteral("销售仓库："), cmbPosinameW);
    add(2, 1, QStringLiteral("出货日期："), Send_DateW);
    add(2, 2, QStringLiteral("发票编号："), FpNoW);
    add(3, 0, QStringLiteral("币别："), Currency_CodeW);
    add(3, 1, QStringLiteral("汇率："), Exchange_RateW);
    add(3, 2, QStringLiteral("付款期限(天)："), PayDate_NumW);
    add(4, 0, QStringLiteral("折扣："), DisCountW);
    add(4, 1, QStringLiteral("应收金额："), edYsJe);
    add(4, 2, QStringLiteral("实收金额："), edSsJe);
    head->addWidget(new QLabel(QStringLiteral("附加说明：")), 5, 0);
    head->addWidget(Bz_SaHeadW, 5, 1, 1, 5);
    // The approval stamp spans four head rows to the right of the fields.
    head->addWidget(imgSh, 0, 6, 4, 1);

    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(new QLabel(QStringLiteral("明细列表【数量及单价不能为空；添加保存时自动获取批次信"
                                                     "息，如修改单据内容测需手动修改相应批次信息】")));
    lineButtons->addStretch();
    lineButtons->addWidget(btSelect);
    lineButtons->addWidget(btDelLine);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbCapital);
    buttons->addStretch();
    buttons->addWidget(cbSh);
    buttons->addWidget(btSave);
    buttons->addWidget(btCancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(head);
    box->addLayout(lineButtons);
    box->addWidget(DbgDetail, 1);
    box->addWidget(lbFooter);
    box->addLayout(buttons);
    // Gives the base form the same cached lines through its Lines member.
    Lines = AcDetail;
}

// Customers are ClientType 0, where the stock-in form looks up suppliers as 1. Each item's data
// holds the id that chooseClient and selectByKey use. The same query object is reused for the
// warehouse list.
void TfrmSaMain::fillChoices() {
    ClientNameW->clear();
    TVnQuery rows;
    CurDBAction->Query("select Client_Id, ClientName from " + table("Jb_Client") +
                           " where ClientType=0 order by ClientName, Client_Id",
                       {}, rows);
    for (rows.First(); !rows.Eof(); rows.Next())
        ClientNameW->addItem(rows.FieldByName("ClientName").AsString(),
                             rows.FieldByName("Client_Id").AsString());
    cmbPosinameW->clear();
    CurDBAction->Query("select Posi_Id, PosiName from " + table("Jb_Posi") + " order by Posi_Id", {}, rows);
    for (rows.First(); !rows.Eof(); rows.Next())
        cmbPosinameW->addItem(rows.FieldByName("PosiName").AsString(),
                              rows.FieldByName("Posi_Id").AsString());
}

// findData gives -1 for an unknown key, which clears the combo's selection.
void TfrmSaMain::selectByKey(QComboBox* combo, const QString& key) {
    combo->setCurrentIndex(combo->findData(key));
}

// The order matters: the lists are filled before keys are selected, and the lines are loaded
// before the model that reads them is built. A database error is reported, but the model is still
// built, so the form opens with whatever was loaded.
void TfrmSaMain::FormShown() {
    TEntityManager* m = FEntityManager;
    m->SetNumberEdit(Sa_AutoNumW);
    SaHead_IdW->setText(m->KeyValue);
    try {
        fillChoices();
        if (FAction == faEdit) {
            selectByKey(ClientNameW, ClientIdW->text());
            // The phone comes straight from the client row, and the pay type is left alone, unlike
            // in chooseClient.
            edTelNo->setText(
                CurDBAction
                    ->ScalarQuery("select TelNo from " + table("Jb_Client") + " where Client_Id=?",
                                  {ClientIdW->text().toLongLong()})
                    .AsString());
            selectByKey(cmbPosinameW, PosiId_SaW->text());
        } else {
            cbSh->show();
            const QDateTime today(QDate::currentDate(), QTime(0, 0));
            Sa_DateW->SetDateTime(today);
            Send_DateW->SetDateTime(today);
            OperationW->setText(CurSoft ? CurSoft->FInfo.CurUserName : QString());
            // Client 0 with no selection stands until a customer is chosen.
            ClientIdW->setText(QStringLiteral("0"));
            ClientNameW->setCurrentIndex(-1);
            Currency_CodeW->setCurrentText(QStringLiteral("￡"));
            Exchange_RateW->setText(QStringLiteral("1"));
            PayDate_NumW->setCurrentText(QStringLiteral("0"));
            // A discount of 1 means full price, because CalcTotals multiplies the receivable by
            // it.
            DisCountW->setText(QStringLiteral("1"));
            SaFlagW->setText(QStringLiteral("0"));
            Yw_TypeW->setText(QStringLiteral("0"));
            cmbPosinameW->setCurrentIndex(cmbPosinameW->count() > 0 ? 0 : -1);
            // The hidden key is copied from the default warehouse, because chooseWarehouse runs
            // only on user activation.
            PosiId_SaW->setText(cmbPosinameW->currentData().toString());
        }
        FLinesLayout = linesLayout();
        // Loads the lines joined to goods names, with TPrice computed as quantity × line discount
        // × price and TVolume as unit volume × quantity. The key is bound as a number.
        AcDetail->InitData(m->KeyValue, QStringLiteral("Yw_SaDetail"),
                           "select d.*, g.GoodsNo, g.GoodsName, g.GoodsName_E, "
                           "d.SaNum*d.DisCount_Detail*d.Sa_Price as TPrice, "
                           "g.G_Length*g.G_Width*g.G_Height*d.SaNum as TVolume from " +
                               table("Yw_SaDetail") + " d left join " + table("Jb_Goods") +
                               " g on g.Goods_Id=d.GoodsId_Sa where d.SaMain_Id=? order by d.SaDetail_Id",
                           QStringLiteral("SaDetail_Id"), {m->KeyValue.toLongLong()});
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
    }
    // Any model from an earlier showing is deleted before the new one is bound; deleting null the
    // first time does nothing.
    delete LinesModel;
    LinesModel = new TSaLinesModel(AcDetail, FLinesLayout, this);
    DbgDetail->setModel(LinesModel);
    // Widths are applied by field, because hidden layout columns shift view positions. Widths of 0
    // or less and fields that are not shown are skipped.
    for (int c = 0; c < FLinesLayout.columns.size(); ++c)
        if (FLinesLayout.columns.at(c).width > 0 &&
            LinesModel->ColumnOf(FLinesLayout.columns.at(c).field) >= 0)
            DbgDetail->setColumnWidth(LinesModel->ColumnOf(FLinesLayout.columns.at(c).field),
                                      FLinesLayout.columns.at(c).width);
    connect(LinesModel, &TSaLinesModel::LineEdited, this, [this](int row) { CalcLine(row); });

    // Approved documents (SaFlag 1) show the stamp and open read-only, whatever OpensReadOnly
    // says.
    const bool approved = SaFlagW->text() == QStringLiteral("1");
    imgSh->setVisible(approved);
    setReadOnly(approved || OpensReadOnly(this));
    CalcTotals();
}

// Also stops grid editing through the model, so it must follow model creation.
void TfrmSaMain::setReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    btSave->setEnabled(!readOnly);
    btSelect->setEnabled(!readOnly);
    btDelLine->setEnabled(!readOnly);
    cbSh->setEnabled(!readOnly);
    LinesModel->SetReadOnly(readOnly);
}

// An id with no client row changes nothing. Otherwise the key and phone are filled, and a
// non-empty default pay type replaces the current one while an empty one keeps it.
void TfrmSaMain::chooseClient(int index) {
    const QString id = ClientNameW->itemData(index).toString();
    TVnQuery client;
    CurDBAction->Query("select Client_Id, TelNo, PayType_Default from " + table("Jb_Client") +
                           " where Client_Id=?",
                       {id.toLongLong()}, client);
    if (client.IsEmpty())
        return;
    ClientIdW->setText(id);
    edTelNo->setText(client.FieldByName("TelNo").AsString());
    if (const QString payType = client.FieldByName("PayType_Default").AsString(); !payType.isEmpty())
        PayTypeW->setCurrentText(payType);
}

void TfrmSaMain::chooseWarehouse(int index) {
    PosiId_SaW->setText(cmbPosinameW->itemData(index).toString());
}

// Copies every goods column into a row map for GoodsPick::AppendLine. The model is reset so the
// new row shows before CalcLine fills in the last row.
void TfrmSaMain::AppendGoodsLine(qint64 goodsId, const QString& batch, double quantity) {
    TVnQuery goods;
    CurDBAction->Query("select * from " + table("Jb_Goods") + " where Goods_Id=?", {goodsId}, goods);
    QVariantMap row;
    for (const QString& field : goods.FieldNames())
        row.insert(field, goods.FieldByName(field).Value());
    GoodsPick::AppendLine(AcDetail, GoodsPick::kSales, FEntityManager->KeyValue, row, quantity, batch);
    if (LinesModel)
        LinesModel->Reset();
    CalcLine(AcDetail->RecordCount() - 1);
}

// Goods picked in the selection dialog become lines (price by quantity band).
void TfrmSaMain::selectGoods() {
    if (FReadOnly)
        return;
    // Only rows appended by the dialog get their totals. Example: 3 lines before and 5 after means
    // CalcLine runs for rows 3 and 4.
    const int before = AcDetail->RecordCount();
    ShowJxcSerGen_Mui(AcDetail, FEntityManager->KeyValue, kModule);
    LinesModel->Reset();
    for (int row = before; row < AcDetail->RecordCount(); ++row)
        CalcLine(row);
}

void TfrmSaMain::deleteLine() {
    // Without a current cell the row is -1 and nothing happens. The question comes last, so
    // read-only mode or no selection never asks.
    const int row = DbgDetail->currentIndex().row();
    if (FReadOnly || row < 0 || !Msg::ask(QStringLiteral("您是否确定删除？")))
        return;
    // The cached control deletes its current record, so the row is made current first.
    AcDetail->SetRecNo(row);
    AcDetail->Delete();
    LinesModel->Reset();
    CalcTotals();
}

// Moves the cached control to the row, refreshes the goods texts and computes TPrice and TVolume.
// Example: SaNum 10, DisCount_Detail 0.9 and Sa_Price 20 give TPrice 180, and a unit volume of
// 0.02 gives TVolume 0.2. A null price leaves TPrice null, just as the price is.
void TfrmSaMain::CalcLine(int row) {
    AcDetail->SetRecNo(row);
    const TVnField goods = AcDetail->FieldByName(QStringLiteral("GoodsId_Sa"));
    double volume = 0;
    if (!goods.IsNull()) {
        TVnQuery g;
        CurDBAction->Query(
            "select GoodsNo, GoodsName, GoodsName_E, G_Length*G_Width*G_Height as Volume from " +
                table("Jb_Goods") + " where Goods_Id=?",
            {goods.AsString().toLongLong()}, g);
        if (!g.IsEmpty()) {
            AcDetail->SetFieldValue(QStringLiteral("GoodsNo"), g.FieldByName("GoodsNo").AsString());
            AcDetail->SetFieldValue(QStringLiteral("GoodsName"), g.FieldByName("GoodsName").AsString());
            AcDetail->SetFieldValue(QStringLiteral("GoodsName_E"), g.FieldByName("GoodsName_E").AsString());
            volume = g.FieldByName("Volume").AsFloat();
        }
    }
    const double quantity = AcDetail->FieldByName(QStringLiteral("SaNum")).AsFloat();
    const TVnField price = AcDetail->FieldByName(QStringLiteral("Sa_Price"));
    const TVnField discount = AcDetail->FieldByName(QStringLiteral("DisCount_Detail"));
    AcDetail->SetFieldValue(QStringLiteral("TPrice"),
                            price.IsNull() ? QVariant()
                                           : QVariant(quantity * discount.AsFloat() * price.AsFloat()));
    AcDetail->SetFieldValue(QStringLiteral("TVolume"), volume * quantity);
    if (LinesModel)
        LinesModel->RowChanged(row);
    CalcTotals();
}

void TfrmSaMain::CalcTotals() {
    const QVariant sum = LinesModel ? LinesModel->FooterSum(QStringLiteral("TPrice")) : QVariant();
    const double receivable = sum.isNull() ? 0 : sum.toDouble();
    edYsJe->setText(sum.isNull() ? QStringLiteral("0") : numberText(roundCents(receivable)));
    if (DisCountW->text().trimmed().isEmpty())
        DisCountW->setText(QStringLiteral("1"));
    bool ok = false;
    const double discount = DisCountW->text().trimmed().toDouble(&ok);
    edSsJe->setText(numberText(roundCents((ok ? discount : 1) * receivable)));
    lbCapital->setText(QStringLiteral("大写金额：") + CapitalText());
    QStringList sums;
    // Each visible sum column adds its title, flattened to one line, and its formatted total, with
    // wide spaces between entries.
    for (const TGridColumn& c : FLinesLayout.columns)
        if (c.visible && c.footerSum && LinesModel)
            sums << QStringLiteral("%1：%2").arg(
                GridFormat::TitleLines(c.title).replace(u'\n', u' '),
                GridFormat::Display(LinesModel->FooterSum(c.field), c.format));
    lbFooter->setText(sums.isEmpty() ? QString()
                                     : QStringLiteral("合计　") + sums.join(QStringLiteral("　")));
}

// Converts the received amount text through RMBTOP, so it follows edSsJe as CalcTotals last set
// it.
QString TfrmSaMain::CapitalText() const {
    return VnFunction::RMBTOP(edSsJe->text());
}

// Checks run in order and stop at the first refusal: line problems, an empty warehouse, the
// approval right (needed only when a new document is approved on save), then stock. A stock
// shortage only asks, and answering yes continues the save.
bool TfrmSaMain::Ac_SaveExecute() {
    if (FReadOnly)
        return false;
    if (const QString problem = DocumentLinesProblem(kModule, *AcDetail); !problem.isEmpty()) {
        Msg::warn(problem);
        return false;
    }
    if (PosiId_SaW->text().trimmed().isEmpty()) {
        Msg::warn(QStringLiteral("对不起，【销售仓库】不能为空！"));
        return false;
    }
    const bool isNew = FAction != faEdit;
    const bool approve = isNew && cbSh->isChecked();
    if (approve && !CurSoft->Operation()->CheckHaveRight(kModule + QStringLiteral("_审核"), true))
        return false;
    try {
        const QStringList missing = SalesStockShortage(PosiId_SaW->text().toLongLong(), *AcDetail);
        if (!missing.isEmpty()) {
            QString question = QStringLiteral("以下商品库存不够：\r");
            for (const QString& name : missing)
                question += QStringLiteral("【%1】\r").arg(name);
            if (!Msg::ask(question + QStringLiteral("您是否继续？")))
                return false;
        }
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return false;
    }
    // Invoice number, allocation (also after an edit) and approval, inside the save.
    AfterHead = [isNew, approve](TDBAction* db, const QString& key) {
        // kModule is a namespace-level constant, so the lambda uses it without capturing it.
        CompleteDocumentSave(db, kModule, key, isNew, approve);
    };
    // On failure the dialog stays open for correction; only success closes it with accept.
    if (!Submit())
        return false;
    accept();
    return true;
}

} // namespace Invx_YwGL
