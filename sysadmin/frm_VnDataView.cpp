/*
 * Data browser and SQL console behind the ViewData right. FormShow lists tables and views and
 * loads the saved SQL samples, or falls back to the reference text for the current dialect. Every
 * SELECT goes through openResult, which runs under TDbReadOnly, stores the rows in FResult and
 * rebuilds dbgResult. Column 0 of each grid row keeps its FResult index, so the generated insert
 * and delete statements still match the right record after the grid is sorted. Statements that
 * change data run only from btnRunScriptClick, as one transaction.
 */
#include "frm_VnDataView.h"
#include "AdminRights.h"
#include "DataScript.h"
#include "DbCatalog.h"
#include "DbError.h"
#include "MessageService.h"
#include "OleDataText.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// Object name under which the samples text is loaded and saved through OleDataText.
const QString TfrmVnDataView::SamplesObjType = QStringLiteral("SQL范例配置文件");

namespace {

const QString kSqliteReference = QStringLiteral(
    "【SQLite】\n"
    "-- 增加字段\n"
    "alter table #tablename# add column #columnname# text;\n"
    "alter table #tablename# add column #columnname# integer default 0;\n"
    "alter table #tablename# add column #columnname# real default 0;\n"
    "-- 字段改名、删除字段\n"
    "alter table #tablename# rename column #columnname# to #newname#;\n"
    "alter table #tablename# drop column #columnname#;\n"
    "-- 字段类型：整数 integer，小数 real，文字 text，日期 text（yyyy-MM-dd HH:mm:ss），图片 blob\n"
    "create table #tablename# (\n"
    "    Id integer not null primary key,\n"
    "    Name text not null default '',\n"
    "    Price real default 0,\n"
    "    AddDate text\n"
    ");\n"
    "create index #indexname# on #tablename#(#columnname#);\n"
    "create unique index #indexname# on #tablename#(#columnname#);\n");

const QString kPostgresReference = QStringLiteral(
    "【PostgreSQL】\n"
    "-- 增加字段\n"
    "alter table #tablename# add column #columnname# varchar(50);\n"
    "alter table #tablename# add column #columnname# integer default 0;\n"
    "alter table #tablename# add column #columnname# double precision default 0;\n"
    "-- 修改字段类型、字段改名、删除字段\n"
    "alter table #tablename# alter column #columnname# type text;\n"
    "alter table #tablename# rename column #columnname# to #newname#;\n"
    "alter table #tablename# drop column #columnname#;\n"
    "-- 字段类型：整数 integer，小数 double precision / numeric(12,2)，文字 varchar(n) / text，\n"
    "-- 日期 timestamp(0)，是否 boolean，图片 bytea\n"
    "create table #tablename# (\n"
    "    Id integer not null primary key,\n"
    "    Name varchar(50) not null default '',\n"
    "    Price double precision default 0,\n"
    "    AddDate timestamp(0) default localtimestamp(0)\n"
    ");\n"
    "create index #indexname# on #tablename#(#columnname#);\n"
    "create unique index #indexname# on #tablename#(#columnname#);\n"
    "-- 视图的定义\n"
    "select pg_get_viewdef('#viewname#', true);\n");

// Null values give an empty cell; byte arrays show a fixed placeholder instead of raw bytes.
QTableWidgetItem* resultItem(const QVariant& value) {
    auto* item = new QTableWidgetItem;
    if (!value.isNull())
        item->setData(Qt::DisplayRole, value.typeId() == QMetaType::QByteArray
                                           ? QVariant(QStringLiteral("(二进制数据)"))
                                           : value);
    return item;
}

} // namespace

TfrmVnDataView::TfrmVnDataView(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("数据查看"));
    resize(1100, 720);
    auto* top = new QSplitter(Qt::Horizontal);
    top->addWidget(buildLeft());
    top->addWidget(buildColumns());
    top->addWidget(buildPages());
    // The SQL pages take the spare width, and in the vertical splitter below the result grid takes
    // the spare height.
    top->setStretchFactor(2, 1);
    buildResultGrid();
    auto* vertical = new QSplitter(Qt::Vertical);
    vertical->addWidget(top);
    vertical->addWidget(dbgResult);
    vertical->setStretchFactor(1, 1);
    (new QVBoxLayout(this))->addWidget(vertical);
}

QWidget* TfrmVnDataView::buildLeft() {
    auto* box = new QGroupBox(QStringLiteral("表列表："));
    lbTb = new QListWidget(box);
    lbTb->setContextMenuPolicy(Qt::CustomContextMenu);
    // The table list's context menu offers only the clear-statement generator.
    connect(lbTb, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("获取清空语句"), this, &TfrmVnDataView::GetClearStatements);
        menu.exec(lbTb->mapToGlobal(pos));
    });
    connect(lbTb, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lbTbClick(item->text()); });
    tbName = new QLineEdit(box);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(lbTb, 1);
    layout->addWidget(tbName);
    return box;
}

QWidget* TfrmVnDataView::buildColumns() {
    gbColumns = new QGroupBox(QStringLiteral("字段列表"));
    sgColumns = new QTableWidget(0, 3, gbColumns);
    sgColumns->setHorizontalHeaderLabels(
        {QStringLiteral("名称"), QStringLiteral("类型"), QStringLiteral("长度")});
    sgColumns->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgColumns->verticalHeader()->setVisible(false);
    // Clicking a column fills the search field and guesses whether it is numeric.
    connect(sgColumns, &QTableWidget::cellClicked, this, [this](int row, int) { ColumnGridClick(row); });
    edFile = new QLineEdit(gbColumns);
    edFile->setReadOnly(true);
    edFile->setPlaceholderText(QStringLiteral("查询字段"));
    edNr = new QLineEdit(gbColumns);
    edNr->setPlaceholderText(QStringLiteral("请输入查询内容"));
    btnQuery = new QPushButton(QStringLiteral("查询"), gbColumns);
    cbLike = new QCheckBox(QStringLiteral("模"), gbColumns);
    cbLike->setToolTip(QStringLiteral("模糊查询"));
    cbNumeric = new QCheckBox(QStringLiteral("数值型"), gbColumns);
    connect(btnQuery, &QPushButton::clicked, this, &TfrmVnDataView::btnQueryClick);
    auto* search = new QHBoxLayout;
    search->addWidget(btnQuery);
    search->addWidget(cbLike);
    search->addWidget(cbNumeric);
    auto* layout = new QVBoxLayout(gbColumns);
    layout->addWidget(sgColumns, 1);
    layout->addWidget(edFile);
    layout->addWidget(edNr);
    layout->addLayout(search);
    return gbColumns;
}

QWidget* TfrmVnDataView::buildPages() {
    PageControl = new QTabWidget;
    TabSheet1 = new QWidget(PageControl);
    btnRunQuery = new QPushButton(QStringLiteral("执行查询语句"), TabSheet1);
    btnStructure = new QPushButton(QStringLiteral("获取查询结构"), TabSheet1);
    btnClear = new QPushButton(QStringLiteral("清空SQL"), TabSheet1);
    btnAllColumns = new QPushButton(QStringLiteral("获取所有表字段"), TabSheet1);
    btnRunScript = new QPushButton(QStringLiteral("执行修改语句"), TabSheet1);
    mmSql = new QPlainTextEdit(TabSheet1);
    mmSql->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnRunQuery, btnStructure, btnClear, btnAllColumns})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnRunScript);
    auto* sheet = new QVBoxLayout(TabSheet1);
    sheet->addLayout(buttons);
    sheet->addWidget(mmSql, 1);
    connect(btnRunQuery, &QPushButton::clicked, this, &TfrmVnDataView::btnRunQueryClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmVnDataView::btnClearClick);
    connect(btnAllColumns, &QPushButton::clicked, this, &TfrmVnDataView::btnAllColumnsClick);
    connect(btnRunScript, &QPushButton::clicked, this, &TfrmVnDataView::btnRunScriptClick);

    tsSamples = new QWidget(PageControl);
    mmIni = new QPlainTextEdit(tsSamples);
    mmIni->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmIni->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mmIni, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("保存设置"), this, &TfrmVnDataView::SaveSamples);
        menu.exec(mmIni->mapToGlobal(pos));
    });
    (new QVBoxLayout(tsSamples))->addWidget(mmIni);

    tsView = new QWidget(PageControl);
    mmView = new QPlainTextEdit(tsView);
    mmView->setReadOnly(true);
    (new QVBoxLayout(tsView))->addWidget(mmView);

    // The tab title is set in FormShow, once the DBMS name is known.
    PageControl->addTab(TabSheet1, QString());
    PageControl->addTab(tsSamples, QStringLiteral("SQL范例列表"));
    PageControl->addTab(tsView, QStringLiteral("视图脚本"));
    // The view-script tab stays hidden until a view is clicked.
    PageControl->setTabVisible(2, false);
    return PageControl;
}

void TfrmVnDataView::buildResultGrid() {
    dbgResult = new QTableWidget(0, 0);
    dbgResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgResult->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgResult, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("获取添加SQL"), this, &TfrmVnDataView::GetInsertSql);
        menu.addAction(QStringLiteral("获取所有数据添加SQL"), this, &TfrmVnDataView::GetAllInsertSql);
        menu.addSeparator();
        menu.addAction(QStringLiteral("获取删除SQL"), this, &TfrmVnDataView::GetDeleteSql);
        menu.exec(dbgResult->viewport()->mapToGlobal(pos));
    });
    // Header clicks sort through SortByColumn, which keeps its own ascending or descending state.
    connect(dbgResult->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmVnDataView::SortByColumn);
}

bool TfrmVnDataView::allowed() const {
    return AdminRights::Granted(AdminRights::ViewData);
}

QString TfrmVnDataView::ReferenceText() const {
    // PostgreSQL gets its own reference; every other engine gets the SQLite text.
    return CurDBAction->Dialect().engine() == SqlDialect::PostgreSQL ? kPostgresReference : kSqliteReference;
}

void TfrmVnDataView::FormShow() {
    PrepareControls();
    lbTb->clear();
    FViews.clear();
    try {
        // View names are collected so that isView and GetClearStatements can tell views from
        // tables.
        for (const DbObjectInfo& o : DbCatalog::TablesAndViews(CurDBAction)) {
            lbTb->addItem(o.name);
            if (o.isView)
                FViews << o.name;
        }
        PageControl->setTabText(0, QStringLiteral("【%1】SQL查询分析管理").arg(CurDBAction->DbmsName()));
        PageControl->setCurrentIndex(0);
        QString samples;
        if (OleDataText::Load(CurDBAction, SamplesObjType, &samples))
            mmIni->setPlainText(samples);
    } catch (const TDbError& e) {
        // A catalog error is reported, but the form still opens with whatever loaded.
        Msg::errorDetail(QStringLiteral("读取数据库内容失败。"), e.message());
    }
    // Runs after the try block, so the reference text also appears when loading failed or no
    // samples were stored.
    if (mmIni->toPlainText().isEmpty())
        mmIni->setPlainText(ReferenceText());
}

bool TfrmVnDataView::isView(const QString& table) const {
    // Case-insensitive, so "User" matches a view listed as "USER".
    for (const QString& v : FViews)
        if (v.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TfrmVnDataView::openResult(const QString& sql, const QVariantList& params) {
    TVnQuery rows;
    try {
        TDbReadOnly readOnly(CurDBAction);
        // Without parameters the text runs through ExecuteTyped; with parameters it runs through
        // Query and binds them.
        if (params.isEmpty())
            CurDBAction->ExecuteTyped(sql, rows);
        else
            CurDBAction->Query(sql, params, rows);
    } catch (const TDbError& e) {
        // On error FResult and the grid keep the previous result.
        Msg::errorDetail(QStringLiteral("查询数据出错."), e.message());
        return false;
    }
    FResult = rows;
    // Cleared so the next header click sorts ascending.
    FSortText.clear();
    showResult();
    return true;
}

void TfrmVnDataView::showResult() {
    dbgResult->clear();
    // Sorting is off while filling, so rows cannot move between setItem calls and break the index
    // stored in column 0.
    dbgResult->setSortingEnabled(false);
    dbgResult->setColumnCount(FResult.FieldCount());
    dbgResult->setHorizontalHeaderLabels(FResult.FieldNames());
    dbgResult->setRowCount(FResult.RecordCount());
    for (int r = 0; r < FResult.RecordCount(); ++r) {
        for (int c = 0; c < FResult.FieldCount(); ++c) {
            QTableWidgetItem* item = resultItem(FResult.Value(r, c));
            if (c == 0)
                item->setData(Qt::UserRole, r);
            dbgResult->setItem(r, c, item);
        }
    }
    if (FResult.RecordCount() > 0)
        dbgResult->selectRow(0);
}

int TfrmVnDataView::ResultRow(int gridRow) const {
    QTableWidgetItem* item = dbgResult->item(gridRow, 0);
    // -1 when that grid row has no item.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int TfrmVnDataView::currentResultRow() const {
    // With no current row, grid row 0 is used.
    return ResultRow(dbgResult->currentRow() < 0 ? 0 : dbgResult->currentRow());
}

void TfrmVnDataView::lbTbClick(const QString& table) {
    if (!allowed())
        return;
    // The name is put straight into SQL text, so it must be a plain identifier.
    if (!TDBAction::IsPlainIdentifier(table)) {
        Msg::warn(QStringLiteral("表名“%1”不是有效的名称。").arg(table));
        return;
    }
    tbName->setText(table);
    // A failed select does not stop the column list from loading.
    openResult("select * from " + table);
    QList<DbColumnInfo> columns;
    try {
        // On error the list stays empty, the grid has 0 rows and the title shows 【0】.
        columns = DbCatalog::Columns(CurDBAction, table);
    } catch (const TDbError& e) {
        Msg::errorDetail(QStringLiteral("读取字段列表失败。"), e.message());
    }
    sgColumns->setRowCount(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        sgColumns->setItem(i, 0, new QTableWidgetItem(columns[i].name));
        sgColumns->setItem(i, 1, new QTableWidgetItem(DbCatalog::FieldTypeName(columns[i].declaredType)));
        sgColumns->setItem(i, 2, new QTableWidgetItem(QString::number(columns[i].size)));
    }
    gbColumns->setTitle(QStringLiteral("字段列表【%1】").arg(columns.size()));
    // Hidden first, and shown again only when a view's definition was read.
    PageControl->setTabVisible(2, false);
    if (isView(table)) {
        try {
            mmView->setPlainText(DbCatalog::ViewDefinition(CurDBAction, table));
            PageControl->setTabVisible(2, true);
            PageControl->setCurrentIndex(2);
        } catch (const TDbError& e) {
            Msg::errorDetail(QStringLiteral("读取视图脚本失败。"), e.message());
        }
    }
}

void TfrmVnDataView::ColumnGridClick(int row) {
    if (row < 0 || row >= sgColumns->rowCount())
        return;
    edFile->setText(sgColumns->item(row, 0)->text());
    // Decided from the type name shown in column 1, so the user can still change it.
    cbNumeric->setChecked(DbCatalog::IsNumericFieldType(sgColumns->item(row, 1)->text()));
}

void TfrmVnDataView::btnQueryClick() {
    if (!allowed())
        return;
    // The selected list item wins; the typed name is used only when nothing is selected.
    const QString table = lbTb->currentItem() ? lbTb->currentItem()->text() : tbName->text().trimmed();
    const QString column = edFile->text().trimmed();
    if (!TDBAction::IsPlainIdentifier(table) || !TDBAction::IsPlainIdentifier(column)) {
        Msg::warn(QStringLiteral("请先选择数据表和查询字段！"));
        return;
    }
    const QString value = edNr->text();
    const SqlDialect& dialect = CurDBAction->Dialect();
    if (cbLike->isChecked()) {
        // The column is cast to text and the value is escaped and wrapped in % on both sides, with
        // backslash declared as the escape character.
        openResult("select * from " + table + " where " + dialect.castText(column) + " like ? escape '\\'",
                   {"%" + SqlValue::LikeEscaped(value) + "%"});
    } else if (cbNumeric->isChecked()) {
        // An empty result means the text is not a number.
        const QString number = SqlValue::NumberFromText(value.trimmed());
        if (number.isEmpty()) {
            Msg::warn(QStringLiteral("“%1”不是数值，请重新输入！").arg(value));
            return;
        }
        // Numeric search compares the column itself, without a cast, against a double.
        openResult("select * from " + table + " where " + column + "=?", {number.toDouble()});
    } else {
        openResult("select * from " + table + " where " + dialect.castText(column) + "=?", {value});
    }
}

void TfrmVnDataView::btnRunQueryClick() {
    if (mmSql->toPlainText().trimmed().isEmpty() || !allowed())
        return;
    openResult(mmSql->toPlainText().trimmed());
}

bool TfrmVnDataView::btnRunScriptClick() {
    if (mmSql->toPlainText().trimmed().isEmpty() || !allowed())
        return false;
    if (!Msg::ask(QStringLiteral("您是否确定执行？")))
        return false;
    QString error;
    // The untrimmed text is passed as one script; on any error the reason comes back in error.
    if (!DataScript::RunInOneTransaction(CurDBAction, mmSql->toPlainText(), &error)) {
        Msg::error(error);
        return false;
    }
    Msg::info(QStringLiteral("SQL脚本执行完成！"));
    return true;
}

void TfrmVnDataView::btnClearClick() {
    mmSql->clear();
    mmSql->setFocus();
}

void TfrmVnDataView::btnAllColumnsClick() {
    if (!allowed())
        return;
    QStringList lines;
    try {
        for (int i = 0; i < lbTb->count(); ++i) {
            // Output is a "[table]" line followed by one line per column name, table after table.
            lines << "[" + lbTb->item(i)->text() + "]";
            for (const DbColumnInfo& c : DbCatalog::Columns(CurDBAction, lbTb->item(i)->text()))
                lines << c.name;
        }
    } catch (const TDbError& e) {
        // Any failure throws away what was gathered and leaves mmSql unchanged.
        Msg::errorDetail(QStringLiteral("读取字段列表失败。"), e.message());
        return;
    }
    mmSql->setPlainText(lines.join('\n'));
    Msg::info(QStringLiteral("读取完成！"), QStringLiteral("完成"));
}

void TfrmVnDataView::GetClearStatements() {
    if (!allowed())
        return;
    int n = 0;
    // n counts tables only: tables A and B with view V between them give "1=delete from A" and
    // "2=delete from B".
    for (int i = 0; i < lbTb->count(); ++i)
        if (!isView(lbTb->item(i)->text())) // a view has no rows of its own
            mmSql->appendPlainText(QString::number(++n) + "=delete from " + lbTb->item(i)->text());
}

void TfrmVnDataView::appendStatement(const QString& statement) {
    // An empty statement means the generator could not build one from the row.
    if (statement.isEmpty()) {
        Msg::info(QStringLiteral("查询数据出错."));
        return;
    }
    mmSql->appendPlainText(QString());
    mmSql->appendPlainText(statement + ";");
}

void TfrmVnDataView::GetInsertSql() {
    if (FResult.IsEmpty() || !allowed())
        return;
    // The table name comes from tbName, the name last clicked or typed, which may differ from the
    // table FResult came from.
    appendStatement(DataScript::InsertStatement(CurDBAction->Dialect(), tbName->text().trimmed(), FResult,
                                                currentResultRow()));
}

void TfrmVnDataView::GetAllInsertSql() {
    if (FResult.IsEmpty() || !allowed())
        return;
    if (!Msg::ask(QStringLiteral("您是否确定获取所有数据的添加SQL？")))
        return;
    // Walks grid rows so the statements follow the current sort order, mapping each one to its
    // FResult row.
    for (int gridRow = 0; gridRow < dbgResult->rowCount(); ++gridRow) {
        const QString statement = DataScript::InsertStatement(
            CurDBAction->Dialect(), tbName->text().trimmed(), FResult, ResultRow(gridRow));
        if (statement.isEmpty()) {
            // Stops at the first failure; statements already appended stay in mmSql.
            Msg::info(QStringLiteral("查询数据出错."));
            return;
        }
        mmSql->appendPlainText(statement + ";");
    }
}

void TfrmVnDataView::GetDeleteSql() {
    if (FResult.IsEmpty() || !allowed())
        return;
    appendStatement(DataScript::DeleteStatement(CurDBAction->Dialect(), tbName->text().trimmed(), FResult,
                                                currentResultRow()));
}

void TfrmVnDataView::SortByColumn(int column) {
    if (FResult.IsEmpty() || column < 0 || column >= FResult.FieldCount())
        return;
    // The direction depends only on FSortText, not on which column is clicked: empty gives ASC,
    // "Name ASC" gives DESC, and "Name DESC" gives ASC again.
    const bool descending = !FSortText.isEmpty() && !FSortText.endsWith(QLatin1String("DESC"));
    FSortText = FResult.FieldNames().at(column) + (descending ? " DESC" : " ASC");
    dbgResult->sortItems(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool TfrmVnDataView::SaveSamples() {
    if (!allowed())
        return false;
    try {
        // Stores the editor text as it is, overwriting the samples saved under SamplesObjType.
        OleDataText::Save(CurDBAction, SamplesObjType, mmIni->toPlainText());
    } catch (const TDbError& e) {
        Msg::errorDetail(QStringLiteral("对不起,数据保存失败!"), e.message());
        return false;
    }
    Msg::info(QStringLiteral("保存成功！"));
    return true;
}

void ShowVnDbViewForm() {
    if (!AdminRights::Granted(AdminRights::ViewData))
        return;
    TfrmVnDataView form(MessageService::parentWindow());
    // FormShow fills the table list and samples, so it must run before exec.
    form.FormShow();
    form.exec();
}
