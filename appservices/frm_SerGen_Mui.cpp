/*
 * Runs a multi-selection dialog that copies records from a candidate query into the lines held by
 * a TADOCachedControl. RunSerGen_Mui builds the form, and FormShow then reads the settings stored
 * under CurItemFlag in DetailData_Mui.ini, wires the search bar and opens the candidate SQL before
 * the dialog runs modally. Double-clicking a candidate stores a snapshot of its field values in
 * FChosen, and double-clicking a chosen row removes that row. On confirm, BitBtn1Click appends one
 * line to CurAc for each chosen record through the section's field map, and can skip records whose
 * filter value the lines already hold.
 */
#include "frm_SerGen_Mui.h"
#include "ADOCachedControl.h"
#include "IniInfo.h"
#include "ObjTypeTree.h"
#include "Operation.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString muiIni() {
    return IniInfo::ConfigPath() + QStringLiteral("DetailData_Mui.ini");
}

// Puts a widget in a titled group box with a vertical layout; reparenting the content makes the
// box own it.
QGroupBox* boxed(const QString& title, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

} // namespace

TfrmSerGen_Mui::TfrmSerGen_Mui(TADOCachedControl* ac, const QString& mKeyField, const QString& mKeyValue,
                               const QString& itemFlag, const QString& sqlTmp, const QString& filter,
                               QWidget* parent)
    : TVnForm(parent), CurAc(ac), CurMKeyFile(mKeyField), CurMKeyValue(mKeyValue), CurItemFlag(itemFlag),
      CurSql(sqlTmp), CurFilter(filter) {
    setWindowTitle(QStringLiteral("查找资料"));
    resize(900, 520);
    TvMain = new QTreeWidget;
    TvMain->setHeaderHidden(true);
    gbFl = boxed(QStringLiteral("分类过滤"), TvMain, this);
    // Hidden by default; FormShow shows it only when a tree flag is configured for the item.
    gbFl->hide();
    VnSearchPanel1 = new TVnSearchPanel(this);
    qrMain = new TVnGridQuery(this);
    dbgMain = new TVnDbGrid;
    dbgMain->SetQuery(qrMain);
    dbgDetail = new QTableWidget;
    dbgDetail->setToolTip(QStringLiteral("双击记录可以将已选择资料删除"));
    dbgDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    BitBtn1 = new QPushButton(QStringLiteral("确定[&S]"), this);

    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(boxed(QStringLiteral("双击记录可以将资料添加到选择列表"), dbgMain, this));
    right->addWidget(boxed(QStringLiteral("已选择列表(双击记录删除)"), dbgDetail, this));
    auto* split = new QSplitter(this);
    split->addWidget(gbFl);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(VnSearchPanel1);
    main->addWidget(split, 1);
    main->addLayout(bottom);

    // Double-clicking a candidate adds it and double-clicking a chosen row removes it; the tree
    // click reloads the candidates.
    connect(dbgMain->View(), &QTableView::doubleClicked, this, &TfrmSerGen_Mui::AddCurrentCandidate);
    connect(dbgDetail, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { RemoveSelected(row); });
    connect(TvMain, &QTreeWidget::itemClicked, this, [this] { TvMainClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSerGen_Mui::BitBtn1Click);
}

// Each ini section maps item flags to values, so every setting is the key CurItemFlag read from
// the given section.
QString TfrmSerGen_Mui::setting(const QString& section) const {
    return IniInfo::ReadString(muiIni(), section, CurItemFlag);
}

void TfrmSerGen_Mui::FormShow() {
    PrepareControls();
    // The grid format name falls back to the item flag: CurItemFlag "X" with no format entry loads
    // the format "TV分类_X_待选".
    QString layout = setting(QStringLiteral("FMT格式转换"));
    if (layout.isEmpty())
        layout = CurItemFlag;
    sTreeFlag = setting(QStringLiteral("TV获取数据标识"));
    QString searchKey = setting(QStringLiteral("查询转换"));
    VnSearchPanel1->TableName = searchKey.isEmpty() ? CurItemFlag : searchKey;
    VnSearchPanel1->Init();
    TVnGridQuery* query = qrMain;
    // The search bar opens its statements on qrMain; the lambda copies the pointer, and qrMain is
    // a child of this form.
    VnSearchPanel1->SetOpenStatement([query](const QString& sql) { return query->Open(sql); });
    if (CurSoft && CurSoft->Operation())
        CurSoft->Operation()->DbgridLoadFmt(dbgMain,
                                            QStringLiteral("TV分类_") + layout + QStringLiteral("_待选"));
    gbFl->setVisible(!sTreeFlag.isEmpty());
    if (!sTreeFlag.isEmpty()) {
        TObjTypeTreeFun localTree;
        // Uses the application's tree helper when there is one, and otherwise a local one that
        // lives only for this block.
        TObjTypeTreeFun* tree = CurSoft && CurSoft->ObjTypeTree() ? CurSoft->ObjTypeTree() : &localTree;
        tree->GetTreeData(TvMain, sTreeFlag, QString());
    }
    // SQL passed by the caller wins, and only an empty or blank CurSql falls back to the ini's
    // initial SQL. With sql "select a from b" and filter "a>1" the query becomes "select * from
    // (select a from b) t where a>1".
    QString sql = CurSql.trimmed().isEmpty() ? setting(QStringLiteral("查询待选资料初始化SQL")) : CurSql;
    // The filter is a condition written by the calling code, never typed text.
    if (!sql.trimmed().isEmpty() && !CurFilter.trimmed().isEmpty())
        sql = "select * from (" + sql + ") t where " + CurFilter;
    // With no SQL from either source the grid stays closed, and AddCurrentCandidate then returns
    // early on the inactive query.
    if (!sql.trimmed().isEmpty())
        qrMain->Open(sql);
}

void TfrmSerGen_Mui::AddCurrentCandidate() {
    if (!qrMain->Active() || qrMain->IsEmpty() || qrMain->Eof())
        return;
    // The current row is copied into a standalone query, so the stored values stay the same when
    // the grid moves.
    TVnQuery record;
    qrMain->CurrentRecord(record);
    record.First();
    if (record.IsEmpty())
        return;
    // The first added record fixes the column list, and later records are read by those names, so
    // every candidate query must supply the same fields.
    if (FFields.isEmpty())
        FFields = record.FieldNames();
    QVariantList values;
    for (const QString& f : FFields)
        values << record.FieldByName(f).Value();
    // Whole value lists are compared, so double-clicking a record twice adds it once; two records
    // with identical values also count as one.
    if (FChosen.contains(values))
        return;
    FChosen << values;
    showChosen();
}

void TfrmSerGen_Mui::RemoveSelected(int row) {
    if (row < 0 || row >= FChosen.size())
        return;
    FChosen.removeAt(row);
    showChosen();
}

// Rebuilds the whole table from FChosen, which keeps table row r equal to FChosen[r];
// RemoveSelected depends on that.
void TfrmSerGen_Mui::showChosen() {
    dbgDetail->clear();
    dbgDetail->setColumnCount(int(FFields.size()));
    dbgDetail->setHorizontalHeaderLabels(FFields);
    dbgDetail->setRowCount(int(FChosen.size()));
    for (int r = 0; r < FChosen.size(); ++r)
        for (int c = 0; c < FFields.size(); ++c)
            dbgDetail->setItem(r, c, new QTableWidgetItem(FChosen[r].value(c).toString()));
}

void TfrmSerGen_Mui::TvMainClick() {
    // The ids of the clicked node and its subtree go into the [LEFT_TV_SQL] <flag>_TVSQL
    // statement; when there is no statement or no ids, the candidates stay as they are.
    const QList<qint64> ids = TObjTypeTreeFun::SubtreeIds(TvMain->currentItem());
    const QString sql = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("LEFT_TV_SQL"),
                                            CurItemFlag + QStringLiteral("_TVSQL"));
    if (!sql.trimmed().isEmpty() && !ids.isEmpty())
        qrMain->Open(TObjTypeTreeFun::ReplaceTvIds(sql, ids));
}

void TfrmSerGen_Mui::BitBtn1Click() {
    // Map keys are target fields and values are sources: "@X" gives the constant "X", otherwise
    // the FFields column that matches case-insensitively. An unknown source gives an invalid
    // QVariant.
    const auto map = IniInfo::ReadSectionValues(muiIni(), CurItemFlag);
    // Skipping applies only when 过滤标识 is exactly "Y" and a filter field is named.
    const bool skipPresent =
        IniInfo::ReadString(muiIni(), CurItemFlag, QStringLiteral("过滤标识")) == QLatin1String("Y");
    const QString filterField =
        IniInfo::ReadString(muiIni(), CurItemFlag, CurItemFlag + QStringLiteral("_过滤字段"));
    auto sourceValue = [this](const QVariantList& row, const QString& source) -> QVariant {
        if (source.startsWith('@'))
            return source.mid(1);
        for (int i = 0; i < FFields.size(); ++i)
            if (FFields[i].compare(source, Qt::CaseInsensitive) == 0)
                return row.value(i);
        return {};
    };
    // Scans every cached line and compares values as strings; a field missing from CurAc never
    // counts as present.
    auto present = [this](const QString& field, const QVariant& value) {
        const int column = CurAc->FieldIndex(field);
        if (column < 0)
            return false;
        for (int r = 0; r < CurAc->RecordCount(); ++r)
            if (CurAc->Value(r, column).toString() == value.toString())
                return true;
        return false;
    };
    for (const QVariantList& row : FChosen) {
        if (skipPresent && !filterField.isEmpty()) {
            // The filter field's source is the map entry whose target matches it, and the last
            // match wins; with no entry, the field name itself is used as the source column.
            QString source = filterField;
            for (const auto& kv : map)
                if (kv.first.compare(filterField, Qt::CaseInsensitive) == 0)
                    source = kv.second;
            if (present(filterField, sourceValue(row, source)))
                continue;
        }
        // Only mapped fields that exist in CurAc are set. The master key is written after the map,
        // so it overrides any mapped value for the same field.
        CurAc->Append();
        for (const auto& kv : map)
            if (CurAc->FieldIndex(kv.first) >= 0)
                CurAc->SetFieldValue(kv.first, sourceValue(row, kv.second));
        if (!CurMKeyFile.isEmpty() && CurAc->FieldIndex(CurMKeyFile) >= 0)
            CurAc->SetFieldValue(CurMKeyFile, CurMKeyValue);
    }
    // The result is true even when FChosen is empty or every record was skipped.
    FResult = true;
    accept();
}

bool RunSerGen_Mui(TADOCachedControl* Ac, const QString& fMKeyFile, const QString& sMKeyValue,
                   const QString& ItemFlag, const QString& strSqlTmp, const QString& sFilter) {
    // Without a target control the dialog is never shown.
    if (!Ac)
        return false;
    TfrmSerGen_Mui form(Ac, fMKeyFile, sMKeyValue, ItemFlag, strSqlTmp, sFilter);
    // FormShow must come before exec so that the settings and candidates are loaded.
    form.FormShow();
    form.exec();
    return form.Result();
}
