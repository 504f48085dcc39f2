/*
 * Tests drive TVnDbGrid end to end against a real database, once for each engine TestDatabase
 * provides. They cover layout files chosen by role, the column editor, footer sums, and sorting,
 * filtering, searching and block-wise reading done in the database. They also cover export to
 * xlsx, csv and pdf, and the rights each menu item asks for. Most slots make a fresh TestHome and
 * TestDatabase, fill GridT with createItems or GridBig with createBig, open a grid, and check the
 * view, the query model, files on disk and a RecordingMessageService. Modal dialogs are answered
 * through ModalWatcher, which must be armed before the action that opens the dialog. GridFormat,
 * GridExporter and TOperation are also called directly.
 */
#include "GridChart.h"
#include "GridColEditor.h"
#include "GridExporter.h"
#include "GridLayout.h"
#include "IniInfo.h"
#include "Operation.h"
#include "RecordingMessageService.h"
#include "SafeFileName.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "ZipEntry.h"
#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// The field order fixes the column positions used below: Item_Id is model column 0, and Qty and
// Price land in sheet columns C and D. Tests that need a row order append their own order by
// clause.
const QString kItems = QStringLiteral("select Item_Id, ItemName, Qty, Price, Note from GridT");

// Five rows with Chinese text, quotes, commas, a "%" and a formula-like text.
void createItems(TDBAction& db) {
    db.Exec("create table GridT(Item_Id integer, ItemName varchar(40), Qty integer, Price float, Note "
            "varchar(60))");
    // The expected sums come from these rows. Qty gives 5+12+7+20+1 = 45 and Price gives
    // 1.5+2.25+0.1+3.0+10.5 = 17.35. Qty >= 7 keeps ids 2, 3 and 4, whose Qty adds up to 39. The
    // Note values cover a comma, doubled quotes, a literal percent sign, formula-like text and
    // null.
    const QList<QVariantList> rows{{1, "张三", 5, 1.5, "a,b"},
                                   {2, "李四", 12, 2.25, "say \"hi\""},
                                   {3, "O'Brien", 7, 0.1, "100%"},
                                   {4, "王五", 20, 3.0, "=1+1"},
                                   {5, "zhang", 1, 10.5, QVariant()}};
    for (const QVariantList& r : rows)
        db.Exec("insert into GridT(Item_Id,ItemName,Qty,Price,Note) values(?,?,?,?,?)", r);
}

// n rows: Row_Id 1..n, Label "row <id>", Amount = id % 97.
void createBig(TDBAction& db, int n) {
    db.Exec("create table GridBig(Row_Id integer, Label varchar(30), Amount integer)");
    // A recursive common table expression generates every row inside one insert statement, so even
    // 20000 rows take a single call. Amount runs from 0 to 96: ids 97, 194 and 291 give 0, and ids
    // 96, 193 and 290 give 96.
    db.Exec("insert into GridBig(Row_Id,Label,Amount) with recursive c(x) as (select 1 union all select x+1 "
            "from c where x<" +
            QString::number(n) + ") select x, 'row ' || x, x % 97 from c");
}

// Walks the header in visual order, maps each section to its logical column, and skips hidden
// ones, so moved and hidden columns show up as the user sees them. The titles come from the query
// model's header data.
QStringList columnTitles(const TVnDbGrid& grid) {
    QStringList out;
    const QHeaderView* h = grid.View()->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            out << grid.Query()->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

// Builds a layout body with one column per field. Each title is titlePrefix plus the field, so a
// test can tell which file was used, and only Qty and Price get a footer sum.
QByteArray layoutJson(const QStringList& fields, const QString& titlePrefix) {
    TGridLayout l;
    for (const QString& f : fields) {
        TGridColumn c;
        c.field = f;
        c.title = titlePrefix + f;
        c.footerSum = f == "Qty" || f == "Price";
        l.columns << c;
    }
    return l.ToJson();
}

// Answers the next modal dialog: runs `act` on it, or rejects it and notes
// that one was shown.
struct ModalWatcher {
    // Set when the timer fires: true if a modal QDialog was active at that moment.
    bool shown = false;
    void expect(std::function<void(QDialog*)> act) {
        // A zero-delay single shot fires on the next event loop pass, and while a modal dialog is
        // open that pass is inside the dialog's own loop. So expect must be called before the
        // action that opens the dialog. If no dialog is active when the timer fires, shown stays
        // false and act never runs.
        QTimer::singleShot(0, [this, act] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            shown = dlg != nullptr;
            if (dlg)
                act(dlg);
        });
    }
};

// Splits one line on commas outside quotes, drops the quotes, and turns a doubled quote inside
// them into one: "say ""hi""" gives say "hi". It reads a single line, so callers split the file on
// CRLF first.
QStringList parseCsvLine(const QString& line) {
    QStringList out;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    out << cell;
    return out;
}

} // namespace

// A slot whose _data slot only calls TestDatabase::addEngineRows runs once per engine and fetches
// that engine as an int column named engine.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }

    void safeLayoutFileNames_data();
    void safeLayoutFileNames();
    void displayFormats_data();
    void displayFormats();

    void roleLayoutWins_data() { TestDatabase::addEngineRows(); }
    void roleLayoutWins();
    void damagedLayoutGivesDefaultColumns_data();
    void damagedLayoutGivesDefaultColumns();
    void columnEditorRoundTrip_data() { TestDatabase::addEngineRows(); }
    void columnEditorRoundTrip();
    void columnEditorNeedsRight();

    void footerSums_data() { TestDatabase::addEngineRows(); }
    void footerSums();
    void sortByTitleInDatabase_data() { TestDatabase::addEngineRows(); }
    void sortByTitleInDatabase();
    void filterRowInDatabase_data();
    void filterRowInDatabase();
    void fetchesOnDemand_data() { TestDatabase::addEngineRows(); }
    void fetchesOnDemand();
    void findAndCopy_data() { TestDatabase::addEngineRows(); }
    void findAndCopy();

    void exportXlsx_data() { TestDatabase::addEngineRows(); }
    void exportXlsx();
    void exportCsvRoundTrip_data() { TestDatabase::addEngineRows(); }
    void exportCsvRoundTrip();
    void exportPdfPages();
    void menuExportAndPrintNeedRight_data();
    void menuExportAndPrintNeedRight();
    void chartOfSelectedColumn();
    void autoFormats_data();
    void autoFormats();
    void columnsShownByKind();
    void filterEnterAppliesWholeRow();
    void exportFileTypeDecides_data();
    void exportFileTypeDecides();
    void exportDialogTypeAndFolder();
    void printColumnsFitPage_data();
    void printColumnsFitPage();
    void readsCannotWrite_data() { TestDatabase::addEngineRows(); }
    void readsCannotWrite();
    void operationGridFormat_data() { TestDatabase::addEngineRows(); }
    void operationGridFormat();
};

// Names that could climb out of the folder, contain separators or a drive, start with a dot, or
// hold characters not allowed in file names, plus one plain Chinese name.
void TestGrid::safeLayoutFileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain Chinese") << "销售管理";
    QTest::newRow("parent") << "..";
    QTest::newRow("climbs out") << "../../etc/passwd";
    QTest::newRow("separators") << "a/b\\c";
    QTest::newRow("drive") << "C:\\Windows\\x";
    QTest::newRow("hidden") << ".vn";
    QTest::newRow("percent") << "100%";
    QTest::newRow("wildcards") << "a*?<>|\"b";
}

// Whatever the name, FilePath must land directly in the home's Sys folder, with a file name that
// ends in -1.vn and does not start with a dot. The loop builds near-misses of the name: a slash,
// dot or percent sign turned into _, or a trailing blank. Each near-miss that differs from the
// name must map to a different result, so two layouts can never share a file.
void TestGrid::safeLayoutFileNames() {
    QFETCH(QString, name);
    TestHome home;
    const QString path = TGridLayout::FilePath(name, "-1");
    const QFileInfo info(path);
    QCOMPARE(info.absoluteDir().absolutePath(), QDir(home.file("Sys")).absolutePath());
    QVERIFY(info.fileName().endsWith("-1.vn"));
    QVERIFY(!info.fileName().startsWith('.'));
    // One to one: names that differ never share a file.
    for (const QString& other : {QString(name).replace('/', '_'), QString(name).replace('.', '_'),
                                 QString(name).replace('%', '_'), name + " "})
        if (other != name)
            QVERIFY(SafeFileName::Map(other) != SafeFileName::Map(name));
    // Saving to the mapped path shows that the escaped name is also a usable file name.
    TGridLayout l;
    l.columns << TGridColumn{"A", "a", true, 10, QString(), false};
    QVERIFY(l.Save(path));
    QVERIFY(QFileInfo::exists(path));
    // A name with nothing to escape keeps its text: 销售管理 with role -1 becomes 销售管理-1.vn.
    if (name == "销售管理")
        QCOMPARE(info.fileName(), QString("销售管理-1.vn"));
}

void TestGrid::displayFormats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two decimals") << QVariant(2.5) << "0.00"
                                  << "2.50";
    QTest::newRow("thousands") << QVariant(1234567.891) << "#,##0.00"
                               << "1,234,567.89";
    QTest::newRow("no format double") << QVariant(0.1 + 0.2) << ""
                                      << "0.3";
    QTest::newRow("integer") << QVariant(qlonglong(42)) << ""
                             << "42";
    QTest::newRow("prefix") << QVariant(3) << "￥0.0"
                            << "￥3.0";
    QTest::newRow("percent") << QVariant(0.256) << "0.0%"
                             << "25.6%";
    QTest::newRow("text untouched") << QVariant("张三") << "0.00"
                                    << "张三";
    QTest::newRow("null") << QVariant() << "0.00"
                          << "";
    QTest::newRow("amount") << QVariant(42.3409090909091) << "#,##0.00"
                            << "42.34";
    QTest::newRow("up to four decimals") << QVariant(16.93636363636364) << "0.####"
                                         << "16.9364";
    QTest::newRow("optional zeros dropped") << QVariant(2.5) << "0.####"
                                            << "2.5";
    QTest::newRow("whole quantity") << QVariant(5.0) << "0.###"
                                    << "5";
    QTest::newRow("fixed and optional") << QVariant(3.0) << "0.0#"
                                        << "3.0";
    QTest::newRow("date") << QVariant("2026-01-15 00:00:00") << "yyyy-MM-dd"
                          << "2026-01-15";
    QTest::newRow("date and time") << QVariant("2026-01-15 13:05:09") << "yyyy-MM-dd HH:mm"
                                   << "2026-01-15 13:05";
    QTest::newRow("text under a date format") << QVariant("张三") << "yyyy-MM-dd"
                                              << "张三";
}

void TestGrid::displayFormats() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(GridFormat::Display(value, format), shown);
}

void TestGrid::roleLayoutWins() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createItems(t.db());
    home.writeFile("Sys/物品-1.vn", layoutJson({"ItemName", "Qty"}, "角色"));
    home.writeFile("Sys/物品.vn", layoutJson({"Qty", "ItemName", "Price"}, "公共"));
    RecordingMessageService messages;

    TVnDbGrid grid;
    QVERIFY(grid.LoadLayout("物品", "-1"));
    QCOMPARE(grid.Hint(), QString("物品"));
    QVERIFY(grid.OpenSql(kItems));
    QCOMPARE(columnTitles(grid), QStringList({"角色ItemName", "角色Qty"}));
    QCOMPARE(grid.LayoutFile(), TGridLayout::FilePath("物品", "-1"));

    // Another role has no file of its own: the plain file.
    TVnDbGrid other;
    QVERIFY(other.LoadLayout("物品", "7"));
    QVERIFY(other.OpenSql(kItems));
    QCOMPARE(columnTitles(other), QStringList({"公共Qty", "公共ItemName", "公共Price"}));

    // No file at all: every field as it comes.
    TVnDbGrid none;
    QVERIFY(!none.LoadLayout("别的", "-1"));
    QVERIFY(none.OpenSql(kItems));
    QCOMPARE(columnTitles(none).join(',').toLower(), QString("item_id,itemname,qty,price,note"));
    QVERIFY(messages.messages.isEmpty());
}

// Every body here must be rejected as a layout: stray bytes, nothing at all, JSON whose kind is
// not VnGridLayout, columns that is not a list, a column without a field, and a valid layout cut
// off after 40 bytes.
void TestGrid::damagedLayoutGivesDefaultColumns_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a layout \xff");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other json") << QByteArray("{\"columns\":[{\"field\":\"Qty\"}]}");
    QTest::newRow("columns not a list") << QByteArray("{\"kind\":\"VnGridLayout\",\"columns\":7}");
    QTest::newRow("column without field")
        << QByteArray("{\"kind\":\"VnGridLayout\",\"columns\":[{\"title\":\"x\"}]}");
    QTest::newRow("cut short") << layoutJson({"Qty", "Price"}, "T").left(40);
}

// The file exists, so LoadLayout still returns true. But the grid falls back to all five fields
// under their own names, and the user sees no message.
void TestGrid::damagedLayoutGivesDefaultColumns() {
    QFETCH(QByteArray, content);
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    createItems(t.db());
    home.writeFile("Sys/物品.vn", content);
    RecordingMessageService messages;
    TVnDbGrid grid;
    QVERIFY(grid.LoadLayout("物品", "-1"));
    QVERIFY(grid.OpenSql(kItems));
    QCOMPARE(columnTitles(grid), QStringList({"Item_Id", "ItemName", "Qty", "Price", "Note"}));
    QVERIFY(messages.messages.isEmpty()); // silently
}

// Changes made in the column editor must be written to the role's file and come back in a new
// grid. The right check records each right it is asked for and grants it, so the test can see that
// opening the editor asks for exactly one right.
void TestGrid::columnEditorRoundTrip() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createItems(t.db());
    RecordingMessageService messages;
    QStringList asked;
    TVnDbGrid grid;
    grid.SetRightCheck([&](const QString& r) {
        asked << r;
        return true;
    });
    grid.LoadLayout("物品", "-1");
    QVERIFY(grid.OpenSql(kItems + " order by Item_Id"));

    ModalWatcher watcher;
    // The editor table has one row per field in query order: row 0 is Item_Id, row 2 Qty and row 3
    // Price. The edits hide Item_Id, give Price the two-line title 单价|元 with format 0.00 and width
    // 133, and switch off the Qty sum.
    watcher.expect([](QDialog* d) {
        auto* editor = qobject_cast<TGridColEditor*>(d);
        QVERIFY(editor);
        QTableWidget* tw = editor->Table();
        QCOMPARE(tw->rowCount(), 5);
        tw->item(0, TGridColEditor::ColVisible)->setCheckState(Qt::Unchecked); // hide Item_Id
        tw->item(3, TGridColEditor::ColTitle)->setText("单价|元");             // two title lines
        tw->item(3, TGridColEditor::ColFormat)->setText("0.00");
        tw->item(3, TGridColEditor::ColWidth)->setData(Qt::EditRole, 133);
        tw->item(2, TGridColEditor::ColSum)->setCheckState(Qt::Unchecked); // no sum on Qty
        // Row 3 (Price) moves up two places, ahead of ItemName in row 1. Moving row 0 up would go
        // above the first row, so it is refused.
        QVERIFY(editor->MoveRow(3, -2));                                   // Price before ItemName
        QVERIFY(!editor->MoveRow(0, -1));
        editor->accept();
    });
    // trigger opens the modal editor, and the watcher's timer answers it inside the dialog's event
    // loop; trigger returns only once the editor is accepted.
    grid.MenuAction("列设置")->trigger();
    QVERIFY(watcher.shown);
    QCOMPARE(asked, QStringList({"表格显示内容设置"}));

    // Written to the role's file and read back by a new grid.
    const QString file = TGridLayout::FilePath("物品", "-1");
    QVERIFY(QFileInfo::exists(file));
    TVnDbGrid again;
    QVERIFY(again.LoadLayout("物品", "-1"));
    QVERIFY(again.OpenSql(kItems + " order by Item_Id"));
    // There are four titles because Item_Id is hidden. Price comes first, its | turned into a line
    // break, then ItemName. Price keeps width 133 and the 0.00 format, so 1.5 shows as 1.50, and
    // its sum stays 17.35.
    const QStringList titles = columnTitles(again);
    QCOMPARE(titles.size(), 4);
    QCOMPARE(titles[0], QString("单价\n元"));
    QCOMPARE(titles[1].toLower(), QString("itemname"));
    QCOMPARE(again.View()->horizontalHeader()->sectionSize(0), 133);
    QCOMPARE(again.Query()->index(0, 0).data().toString(), QString("1.50"));
    QCOMPARE(again.FooterSumText("Price"), QString("17.35"));
    QCOMPARE(again.FooterSumText("Qty"), QString("0")); // sum switched off in the editor
    // The saved file still lists all five fields: a hidden column is marked invisible, not
    // dropped.
    TGridLayout saved;
    QVERIFY(saved.Load(file));
    QCOMPARE(saved.columns.size(), 5);
    QVERIFY(!saved.columns[saved.indexOf("Item_Id")].visible);
    QVERIFY(messages.messages.isEmpty());
}

// When the check refuses 表格显示内容设置, the editor must not open and the layout file must stay byte for
// byte as written. Here the refusal message comes from the check itself. processEvents lets the
// watcher's timer fire, so shown tells whether any dialog came up.
void TestGrid::columnEditorNeedsRight() {
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    createItems(t.db());
    const QByteArray before = layoutJson({"Qty"}, "原");
    home.writeFile("Sys/物品.vn", before);
    RecordingMessageService messages;
    TVnDbGrid grid;
    grid.SetRightCheck([&](const QString& r) {
        if (r == "表格显示内容设置")
            messages.show("对不起，您没有该操作权限！", "提示", MsgIcon::Warning);
        return false;
    });
    grid.LoadLayout("物品", "");
    QVERIFY(grid.OpenSql(kItems));
    ModalWatcher watcher;
    watcher.expect([](QDialog* d) { d->reject(); });
    grid.MenuAction("列设置")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!watcher.shown);
    QVERIFY(messages.contains("对不起，您没有该操作权限！"));
    QFile f(home.file("Sys/物品.vn"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// OpenFirstQuery reads the module's statement from [OUTLOOKSQL] in the main ini.
// ApplyFooterSetting reads [DGFOOTER] and turns the footer on when the entry is unset. No layout
// file exists here, so the numeric columns sum by default, except Item_Id. Text columns are not
// summed, and a column without a sum reads 0.
void TestGrid::footerSums() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createItems(t.db());
    IniInfo::WriteString(IniInfo::MainIni(), "OUTLOOKSQL", "物品", kItems);
    RecordingMessageService messages;

    TVnDbGrid grid;
    grid.LoadLayout("物品", "-1");
    grid.ApplyFooterSetting("物品"); // not set: "Y"
    QVERIFY(grid.OpenFirstQuery("物品"));
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.FooterVisible());
    QCOMPARE(grid.FooterSumText("Qty"), QString("45"));
    QCOMPARE(grid.FooterSumText("Price"), QString("17.35"));
    QCOMPARE(grid.FooterSumText("Item_Id"), QString("0")); // a key: no default sum
    QCOMPARE(grid.FooterSumText("ItemName"), QString("0"));
    // The footer paints after the rows; then its sums are there.
    QTRY_VERIFY(grid.Query()->SumsReady());
    // ColumnSum and ColumnSumText take a model column, so the field name is mapped with
    // ColumnOfField first.
    QCOMPARE(grid.Query()->ColumnSumText(grid.Query()->ColumnOfField("Qty")), QString("45"));

    // Sums follow the filter.
    QVERIFY(grid.SetFilterText("Qty", ">=7"));
    // The filter runs in the database. Ids 2, 3 and 4 remain, and the Qty sum drops to 12+7+20 =
    // 39.
    QCOMPARE(grid.Query()->RecordCount(), 3);
    QCOMPARE(grid.FooterSumText("Qty"), QString("39"));

    // "显示合计数" switches them off and on.
    QAction* toggle = grid.MenuAction("显示合计数");
    QVERIFY(toggle && toggle->isCheckable() && toggle->isChecked());
    // While the footer is hidden, FooterSumText gives 0. Turning it back on gives 39, because the
    // filter is still in force.
    toggle->trigger();
    QVERIFY(!grid.FooterVisible());
    QCOMPARE(grid.FooterSumText("Qty"), QString("0"));
    toggle->trigger();
    QCOMPARE(grid.FooterSumText("Qty"), QString("39"));

    // [DGFOOTER] "N": no footer row and no sums.
    IniInfo::WriteString(IniInfo::MainIni(), "DGFOOTER", "物品", "N");
    TVnDbGrid off;
    off.ApplyFooterSetting("物品");
    QVERIFY(off.OpenSql(kItems));
    QVERIFY(!off.FooterVisible());
    // With the footer off, the query does not compute the sum at all, so ColumnSum is a null
    // QVariant rather than 0.
    QVERIFY(off.Query()->ColumnSum(off.Query()->ColumnOfField("Qty")).isNull());
    QCOMPARE(off.FooterSumText("Qty"), QString("0"));

    // Empty [OUTLOOKSQL]: the grid stays empty and closed.
    TVnDbGrid empty;
    // No [OUTLOOKSQL] entry exists under this name, so OpenFirstQuery returns false and shows no
    // message.
    QVERIFY(!empty.OpenFirstQuery("没有"));
    QVERIFY(!empty.Query()->Active());
    QVERIFY(messages.messages.isEmpty());
}

// A click on the middle of the Amount title sorts by that field in the database: ascending on the
// first click, descending on the second. Reading is limited to blocks of 20 rows, yet row 0 holds
// 0 and row 299 holds 96 across all 300 rows.
void TestGrid::sortByTitleInDatabase() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createBig(t.db(), 300);
    TVnDbGrid grid;
    grid.Query()->SetBlockSize(20);
    QVERIFY(grid.OpenSql("select Row_Id, Label, Amount from GridBig"));
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView* h = grid.View()->horizontalHeader();
    const int amount = grid.Query()->ColumnOfField("Amount");
    // The click point is in header viewport coordinates: the section's viewport position plus half
    // its width, at half the header's height.
    const QPoint title(h->sectionViewportPosition(amount) + h->sectionSize(amount) / 2, h->height() / 2);

    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(grid.Query()->SortField().toLower(), QString("amount"));
    QCOMPARE(grid.Query()->SortOrder(), Qt::AscendingOrder);
    // Sorted over all rows, not over the rows read so far: the last row of
    // the list holds the largest value.
    QCOMPARE(grid.Query()->Value(0, grid.Query()->FieldIndex("Amount")).toInt(), 0);
    QCOMPARE(grid.Query()->Value(299, grid.Query()->FieldIndex("Amount")).toInt(), 96);
    const qint64 read = grid.Query()->RowsRead();

    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(grid.Query()->SortOrder(), Qt::DescendingOrder);
    QCOMPARE(grid.Query()->index(0, amount).data().toInt(), 96);
    // Reversing the order rereads only what the view needs, at most three more blocks of 20, and
    // the count stays 300.
    QVERIFY(grid.Query()->RowsRead() - read <= 3 * 20); // a block or so, never all rows
    QCOMPARE(grid.Query()->RecordCount(), 300);
}

// For every engine, a text filter matches part of the value, ignoring letter case: ZHANG finds
// zhang. A quote and a % are taken literally; as a wildcard, % would match ids 1 to 4, not only 3.
// -- is just text and matches nothing. A number filter takes a bare value or a comparison such as
// >= 3 or <>5. Text such as 5 or 1=1 is refused, and every row stays.
void TestGrid::filterRowInDatabase_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QList<int>>("ids");
    for (auto e : TestDatabase::engines()) {
        const QString n = SqlDialect(e).name() + " ";
        QTest::newRow(qPrintable(n + "Chinese")) << int(e) << "ItemName"
                                                 << "张" << true << QList<int>{1};
        QTest::newRow(qPrintable(n + "letter case")) << int(e) << "ItemName"
                                                     << "ZHANG" << true << QList<int>{5};
        QTest::newRow(qPrintable(n + "quote")) << int(e) << "ItemName"
                                               << "o'b" << true << QList<int>{3};
        QTest::newRow(qPrintable(n + "percent literal")) << int(e) << "Note"
                                                         << "%" << true << QList<int>{3};
        QTest::newRow(qPrintable(n + "comment dashes")) << int(e) << "Note"
                                                        << "--" << true << QList<int>{};
        QTest::newRow(qPrintable(n + "number equal")) << int(e) << "Qty"
                                                      << "12" << true << QList<int>{2};
        QTest::newRow(qPrintable(n + "number at least")) << int(e) << "Price"
                                                         << ">= 3" << true << QList<int>{4, 5};
        QTest::newRow(qPrintable(n + "number not equal")) << int(e) << "Qty"
                                                          << "<>5" << true << QList<int>{2, 3, 4, 5};
        QTest::newRow(qPrintable(n + "not a number")) << int(e) << "Qty"
                                                      << "5 or 1=1" << false << QList<int>{1, 2, 3, 4, 5};
    }
}

// Opens the filter row from the 过滤 item. For each row of the table, the filter is stored on the
// query only when the text is usable, a refused text turns its edit red, and walking the query
// with First, Eof and Next must give exactly the expected ids, in step with RecordCount. No
// message is shown either way, and ClearFilter brings back all five rows.
void TestGrid::filterRowInDatabase() {
    QFETCH(int, engine);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, usable);
    QFETCH(QList<int>, ids);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createItems(t.db());
    RecordingMessageService messages;
    TVnDbGrid grid;
    QVERIFY(grid.OpenSql(kItems + " order by Item_Id"));
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.MenuAction("过滤")->trigger();
    QVERIFY(grid.FilterRowVisible());
    // Typed into the column's filter edit and applied with Enter.
    QPointer<QLineEdit> edit = grid.FilterEdit(field);
    QVERIFY(edit && edit->isVisible());
    edit->setFocus();
    edit->insert(text); // keyClicks cannot type Chinese
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(edit); // the edit outlives the reopening it caused
    QCOMPARE(edit->text(), text);
    QCOMPARE(grid.Query()->Filter(field).isEmpty(), !usable);
    QCOMPARE(edit->styleSheet().contains("red"), !usable);
    QList<int> got;
    TVnGridQuery* q = grid.Query();
    for (q->First(); !q->Eof(); q->Next())
        got << q->FieldByName("Item_Id").AsInteger();
    QCOMPARE(got, ids);
    QCOMPARE(q->RecordCount(), ids.size());
    QVERIFY(messages.messages.isEmpty());
    grid.ClearFilter();
    QCOMPARE(q->RecordCount(), 5);
}

// After opening, RecordCount already gives all 20000 rows, though only the first block of 100 has
// been read. Scrolling to the end, and then a walk over every row, must each read only a bounded
// part of the result.
void TestGrid::fetchesOnDemand() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createBig(t.db(), 20000);
    TVnDbGrid grid;
    TVnGridQuery* q = grid.Query();
    q->SetBlockSize(100);
    QVERIFY(grid.OpenSql("select Row_Id, Label, Amount from GridBig order by Row_Id"));
    QCOMPARE(q->RecordCount(), 20000);
    QCOMPARE(q->RowsRead(), qint64(100)); // one block, not the result
    QCOMPARE(q->CachedBlockCount(), 1);

    grid.resize(600, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    QCOMPARE(q->RowsRead(), qint64(100)); // the first screen lies in the first block

    grid.View()->scrollToBottom();
    QCoreApplication::processEvents();
    // QTRY_COMPARE retries until the scroll bar sits at its maximum, which may take more than one
    // event pass.
    QTRY_COMPARE(grid.View()->verticalScrollBar()->value(), grid.View()->verticalScrollBar()->maximum());
    const QModelIndex last = q->index(19999, q->ColumnOfField("Label"));
    QCOMPARE(last.data().toString(), QString("row 20000"));
    QVERIFY(q->RowsRead() <= 400); // the blocks shown, never the rows in between

    // A walk over every row keeps a bounded number of blocks.
    qint64 total = 0;
    for (q->First(); !q->Eof(); q->Next())
        total += q->FieldByName("Row_Id").AsLargeInt();
    // 1 + 2 + … + 20000 = 20000 × 20001 / 2 = 200010000. A skipped or repeated row would change
    // this total.
    QCOMPARE(total, qint64(20000) * 20001 / 2);
    QVERIFY(q->CachedBlockCount() <= 40);
}

// FindNext searches the given column in the database, ignores letter case, and starts after the
// current row. ROW 1777 finds model row 1776, far past the blocks read so far. From there, row 1
// next finds row 1777, whose label is row 1778. A search that matches nothing returns false.
void TestGrid::findAndCopy() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createBig(t.db(), 2000);
    RecordingMessageService messages;
    TVnDbGrid grid;
    grid.Query()->SetBlockSize(50);
    QVERIFY(grid.OpenSql("select Row_Id, Label, Amount from GridBig order by Row_Id"));
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int label = grid.Query()->ColumnOfField("Label");

    // Found in the database, far beyond the rows read.
    QVERIFY(grid.FindNext("ROW 1777", label));
    QCOMPARE(grid.View()->currentIndex().row(), 1776);
    QCOMPARE(grid.Query()->FieldByName("Row_Id").AsInteger(), 1777);
    QVERIFY(grid.FindNext("row 1", label)); // next after the current row
    QCOMPARE(grid.View()->currentIndex().row(), 1777);
    QVERIFY(!grid.FindNext("nowhere", -1));

    // Typing in the grid finds incrementally in the current column.
    grid.View()->setCurrentIndex(grid.Query()->index(0, label));
    grid.View()->setFocus();
    // The first key goes to the view. The remaining keys go to whichever widget has focus after
    // it, and the typed text row 5 first matches model row 4.
    QTest::keyClicks(grid.View(), "r");
    QTest::keyClicks(QApplication::focusWidget(), "ow 5");
    QCOMPARE(grid.View()->currentIndex().row(), 4);

    // Copy: the selected cells as tab-separated lines.
    grid.SetRowSelect(false);
    const QModelIndex a = grid.Query()->index(9, 0), b = grid.Query()->index(11, label);
    grid.View()->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    grid.MenuAction("复制")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("10\trow 10\n11\trow 11\n12\trow 12"));

    // 全选 selects every row, including rows never read: row 1999 is the last of 2000.
    grid.MenuAction("全选")->trigger();
    QVERIFY(grid.View()->selectionModel()->isSelected(grid.Query()->index(1999, 2)));
    QVERIFY(messages.messages.isEmpty());
}

// The xlsx export is a zip, and its first sheet and shared strings are read back with zipEntry.
// Text may sit in either part, and escaped or not, so each value is looked for in both spellings.
// Row 1 holds the titles, rows 2 to 6 the data, and row 7 the sums, so C7 carries 45. No file with
// a .part suffix may be left beside the export.
void TestGrid::exportXlsx() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createItems(t.db());
    RecordingMessageService messages;
    TVnDbGrid grid;
    QVERIFY(grid.OpenSql(kItems + " order by Item_Id"));
    const QString file = home.file("物品.xlsx");
    QVERIFY(grid.ExportToFile(file));
    const QByteArray sheet = zipEntry(file, "xl/worksheets/sheet1.xml");
    QVERIFY2(!sheet.isEmpty(), "sheet1.xml missing");
    const QByteArray strings = zipEntry(file, "xl/sharedStrings.xml");
    const QByteArray text = sheet + strings;
    for (const char* s : {"张三", "李四", "O&apos;Brien", "王五", "=1+1", "100%"})
        QVERIFY2(text.contains(s) || text.contains(QByteArray(s).replace("&apos;", "'")), s);
    // Numbers are numbers: row 2 (张三) has Qty 5 in column C and Price 1.5 in D.
    QVERIFY(sheet.contains("<c r=\"C2\"") && sheet.contains("<v>5</v>"));
    QVERIFY(sheet.contains("<c r=\"D2\"") && sheet.contains("<v>1.5</v>"));
    // The sums row under the data.
    QVERIFY(sheet.contains("<c r=\"C7\"") && sheet.contains("<v>45</v>"));
    QVERIFY(!QFileInfo::exists(file + ".part"));
    QVERIFY(messages.messages.isEmpty());
}

// The CSV starts with a UTF-8 byte order mark and uses CRLF line ends. It has a title line with
// the field names, compared in lower case, and one line per row. Cells with a comma or quote are
// quoted, with quotes doubled. Numbers are written plainly, so 3.0 becomes 3, and null becomes an
// empty cell.
void TestGrid::exportCsvRoundTrip() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createItems(t.db());
    TVnDbGrid grid;
    QVERIFY(grid.OpenSql(kItems + " order by Item_Id"));
    const QString file = home.file("导出/物品.csv");
    QDir().mkpath(home.file("导出"));
    QVERIFY(grid.ExportToFile(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6); // titles and five rows, no sums
    QCOMPARE(parseCsvLine(lines[0]).join('|').toLower(), QString("item_id|itemname|qty|price|note"));
    QCOMPARE(parseCsvLine(lines[1]), QStringList({"1", "张三", "5", "1.5", "a,b"}));
    QCOMPARE(parseCsvLine(lines[2]), QStringList({"2", "李四", "12", "2.25", "say \"hi\""}));
    QCOMPARE(parseCsvLine(lines[3]), QStringList({"3", "O'Brien", "7", "0.1", "100%"}));
    // A text that a spreadsheet would run as a formula is kept as text.
    QCOMPARE(parseCsvLine(lines[4]), QStringList({"4", "王五", "20", "3", "'=1+1"}));
    QCOMPARE(parseCsvLine(lines[5]), QStringList({"5", "zhang", "1", "10.5", ""}));
}

// 400 rows are rendered to PDF and the page objects are counted. Requiring a newline, carriage
// return or blank after /Type /Page keeps /Type /Pages out of the count.
void TestGrid::exportPdfPages() {
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    createBig(t.db(), 400);
    TVnDbGrid grid;
    QVERIFY(grid.OpenSql("select Row_Id, Label, Amount from GridBig"));
    const QString file = home.file("big.pdf");
    QVERIFY(grid.ExportToFile(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    const qsizetype pages =
        pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ");
    QVERIFY2(pages > 1, qPrintable(QString::number(pages))); // 400 rows do not fit one page
}

// The right asked for is the grid's hint plus _导出 or _打印. check selects no check at all (0), a
// check that refuses (1), or one that grants (2). With no check set, nothing is asked, and the
// item is still refused with the same message.
void TestGrid::menuExportAndPrintNeedRight_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("check"); // 0 none given, 1 refused, 2 held
    QTest::addColumn<QString>("right");
    QTest::newRow("export, no right test") << "导出" << 0 << "";
    QTest::newRow("export refused") << "导出" << 1 << "库存查询_导出";
    QTest::newRow("export held") << "导出" << 2 << "库存查询_导出";
    QTest::newRow("print, no right test") << "打印" << 0 << "";
    QTest::newRow("print refused") << "打印" << 1 << "库存查询_打印";
}

// SetFileChooser replaces the save dialog with a callback that counts its calls and returns file.
// The callback is called, and the file written, only when the right is held, and then the grid
// reports the path in native separators. The watcher rejects any dialog that appears, and the test
// fails if one did, so a refused print must stop before a print dialog opens.
void TestGrid::menuExportAndPrintNeedRight() {
    QFETCH(QString, item);
    QFETCH(int, check);
    QFETCH(QString, right);
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    createItems(t.db());
    RecordingMessageService messages;
    TVnDbGrid grid;
    grid.SetHint("库存查询");
    QStringList asked;
    if (check > 0)
        grid.SetRightCheck([&](const QString& r) {
            asked << r;
            if (check == 1)
                messages.show("对不起，您没有该操作权限！", "提示", MsgIcon::Warning);
            return check == 2;
        });
    int chooserCalls = 0;
    const QString file = home.file("out.csv");
    grid.SetFileChooser([&](const QString&, const QString&) {
        ++chooserCalls;
        return file;
    });
    QVERIFY(grid.OpenSql(kItems));
    ModalWatcher watcher; // a print dialog must never come up without the right
    watcher.expect([](QDialog* d) { d->reject(); });
    grid.MenuAction(item)->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!watcher.shown);
    QCOMPARE(asked, right.isEmpty() ? QStringList() : QStringList{right});
    QCOMPARE(chooserCalls, check == 2 ? 1 : 0);
    QCOMPARE(QFileInfo::exists(file), check == 2);
    QVERIFY(messages.contains(check == 2 ? "已导出到：" + QDir::toNativeSeparators(file)
                                         : "对不起，您没有该操作权限！"));
}

void TestGrid::chartOfSelectedColumn() {
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    createItems(t.db());
    RecordingMessageService messages;
    TVnDbGrid grid;
    QVERIFY(grid.OpenSql(kItems + " order by Item_Id"));
    // The chart uses the current index's column. On the text column ItemName it shows a message
    // and builds no chart.
    grid.View()->setCurrentIndex(grid.Query()->index(0, grid.Query()->ColumnOfField("ItemName")));
    grid.MenuAction("图表")->trigger();
    QVERIFY(messages.contains("请先选中一个数字列！"));

    grid.View()->setCurrentIndex(grid.Query()->index(0, grid.Query()->ColumnOfField("Qty")));
    // On Qty it builds a bar series with one value per row in query order, so bar 3 is 王五's 20.
    // The chart view is found among the grid's children, and its window is closed at the end.
    grid.MenuAction("图表")->trigger();
    QChartView* view = grid.findChild<QChartView*>();
    QVERIFY(view);
    auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    QVERIFY(series);
    QBarSet* set = series->barSets().value(0);
    QCOMPARE(set->count(), 5);
    QCOMPARE(set->at(3), 20.0);
    view->window()->close();
}

// A column of fractions gets an amount, price or quantity format from words in its field name, and
// from the title when the field name says nothing. SaNum stays a quantity under the title 金额,
// because the field is read first. TYsPrice counts as an amount, while Sa_Price is a price. Whole
// numbers, other fractions and NumberLength get no format. Dates get yyyy-MM-dd only if every
// non-null value is a real dash-separated date at midnight at most. Any other time, date,
// separator, text, or a column of nulls gives no format.
void TestGrid::autoFormats_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("format");
    const QString amount = "#,##0.00", price = "0.####", quantity = "0.###";
    const QVariantList fraction{1.5, QVariant(), 2.0};
    QTest::newRow("amount caption") << "销售金额"
                                    << "" << fraction << amount;
    QTest::newRow("amount pinyin") << "YsJe"
                                   << "" << fraction << amount;
    QTest::newRow("total price") << "TYsPrice"
                                 << "" << fraction << amount;
    QTest::newRow("total buying price") << "TIn_Price"
                                        << "" << fraction << amount;
    QTest::newRow("wages") << "Jbgz"
                           << "" << fraction << amount;
    QTest::newRow("money") << "Money"
                           << "" << fraction << amount;
    QTest::newRow("unit price caption") << "平均单价"
                                        << "" << fraction << price;
    QTest::newRow("buying price caption") << "最近进价"
                                          << "" << fraction << price;
    QTest::newRow("unit price field") << "Sa_Price"
                                      << "" << fraction << price;
    QTest::newRow("unit cost field") << "KcInPrice"
                                     << "" << fraction << price;
    QTest::newRow("quantity caption") << "库存数量"
                                      << "" << fraction << quantity;
    QTest::newRow("stock limit caption") << "最高库存"
                                         << "" << fraction << quantity;
    QTest::newRow("quantity field") << "KcNum"
                                    << "" << fraction << quantity;
    QTest::newRow("qty") << "Qty"
                         << "" << fraction << quantity;
    QTest::newRow("sl") << "GoodsSl"
                        << "" << fraction << quantity;
    QTest::newRow("title tells") << "f1"
                                 << "金额|应收金额" << fraction << amount;
    QTest::newRow("field before title") << "SaNum"
                                        << "金额" << fraction << quantity;
    QTest::newRow("whole numbers as they are") << "数量"
                                               << "" << QVariantList{qlonglong(5), 7} << "";
    QTest::newRow("other fraction") << "DisCount"
                                    << "" << fraction << "";
    QTest::newRow("numbering is no quantity") << "NumberLength"
                                              << "" << fraction << "";
    QTest::newRow("dates") << "单据日期"
                           << "" << QVariantList{"2026-01-15 00:00:00", QVariant(), "2026-02-01"}
                           << "yyyy-MM-dd";
    QTest::newRow("dates with times")
        << "审核时间"
        << "" << QVariantList{"2026-01-15 00:00:00", "2026-01-15 13:05:00"} << "";
    QTest::newRow("no such day") << "单据日期"
                                 << "" << QVariantList{"2026-01-15", "2026-02-30"} << "";
    QTest::newRow("no such time") << "审核时间"
                                  << "" << QVariantList{"2026-01-15 24:00:00"} << "";
    QTest::newRow("other separators") << "单据日期"
                                      << "" << QVariantList{"2026/01/15", "2026-01-15T08:00:00"} << "";
    QTest::newRow("text") << "客户名称"
                          << "" << QVariantList{"张三", "2026-01-15"} << "";
    QTest::newRow("nothing seen") << "销售金额"
                                  << "" << QVariantList{QVariant()} << "";
}

// KindOfValues first sums up the sample values as one kind, so AutoFormat needs only that kind and
// the two names.
void TestGrid::autoFormats() {
    QFETCH(QString, field);
    QFETCH(QString, title);
    QFETCH(QVariantList, values);
    QFETCH(QString, format);
    QCOMPARE(GridFormat::AutoFormat(GridFormat::KindOfValues(values), field, title), format);
}

// The grid shows amounts, prices, quantities and dates by their kind; the
// values, the sums and the export keep every digit; a layout format wins.
void TestGrid::columnsShownByKind() {
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    t.db().Exec("create table GridSa(Sa_Id integer, Sa_Date text, SaNum real, Sa_Price real, YsJe real)");
    t.db().Exec(
        "insert into GridSa values(1, '2026-01-15 00:00:00', 2.5, 16.93636363636364, 42.3409090909091)");
    t.db().Exec("insert into GridSa values(2, '2026-01-16 00:00:00', 1, 3.1, 3.1)");
    RecordingMessageService messages;
    TVnDbGrid grid;
    QVERIFY(grid.OpenSql("select Sa_Id, Sa_Date, SaNum, Sa_Price, YsJe from GridSa order by Sa_Id"));
    TVnGridQuery* q = grid.Query();
    const auto shown = [q](int row, const QString& field) {
        return q->index(row, q->ColumnOfField(field)).data().toString();
    };
    // Shown text follows each column's kind. Midnight times show as dates, SaNum shows 2.5 and 1,
    // Sa_Price shows 16.9364 to four places, YsJe shows 42.34 and 3.10, and Sa_Id shows a plain 1.
    QCOMPARE(shown(0, "Sa_Date"), QString("2026-01-15"));
    QCOMPARE(shown(0, "SaNum"), QString("2.5"));
    QCOMPARE(shown(1, "SaNum"), QString("1"));
    QCOMPARE(shown(0, "Sa_Price"), QString("16.9364"));
    QCOMPARE(shown(0, "YsJe"), QString("42.34"));
    QCOMPARE(shown(1, "YsJe"), QString("3.10"));
    QCOMPARE(shown(0, "Sa_Id"), QString("1"));
    // Value returns the stored double. The sum 42.3409090909091 + 3.1 = 45.4409090909091 keeps
    // every digit, while its text rounds to 45.44.
    QCOMPARE(q->Value(0, q->FieldIndex("YsJe")).toDouble(), 42.3409090909091);
    const int amount = q->ColumnOfField("YsJe");
    QCOMPARE(q->ColumnSumText(amount), QString("45.44"));
    QVERIFY(qAbs(q->ColumnSum(amount).toDouble() - 45.4409090909091) < 1e-9);

    const QString file = home.file("sa.csv");
    QVERIFY(grid.ExportToFile(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The CSV writes stored values rather than shown text: the date keeps its time, and Sa_Price
    // is written to 15 significant digits as 16.9363636363636.
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(parseCsvLine(lines.value(1)),
             QStringList({"1", "2026-01-15 00:00:00", "2.5", "16.9363636363636", "42.3409090909091"}));

    // A format set in the layout replaces the automatic one: with 0.0, YsJe shows 42.3.
    TGridLayout layout = grid.CurrentLayout();
    layout.columns[amount].format = "0.0";
    grid.ApplyLayout(layout);
    QCOMPARE(shown(0, "YsJe"), QString("42.3"));
    QVERIFY(messages.messages.isEmpty());
}

// Enter in any filter box applies what the whole row shows: a box cleared
// (or typed into) without its own Enter counts too.
void TestGrid::filterEnterAppliesWholeRow() {
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    createItems(t.db());
    RecordingMessageService messages;
    TVnDbGrid grid;
    QVERIFY(grid.OpenSql(kItems + " order by Item_Id"));
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.SetFilterRowVisible(true);
    QPointer<QLineEdit> name = grid.FilterEdit("ItemName");
    QPointer<QLineEdit> qty = grid.FilterEdit("Qty");
    QVERIFY(name && qty);
    TVnGridQuery* q = grid.Query();
    const auto ids = [q] {
        QList<int> got;
        for (q->First(); !q->Eof(); q->Next())
            got << q->FieldByName("Item_Id").AsInteger();
        return got;
    };
    // Ctrl+A then Backspace empties a box by keys without pressing Enter there, so only another
    // box's Enter can apply the change.
    const auto clearBox = [](QLineEdit* e) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
    };

    name->setFocus();
    QTest::keyClicks(name, "o");
    QTest::keyClick(name, Qt::Key_Return);
    // Ignoring case, only O'Brien contains an o, so id 3 remains.
    QCOMPARE(ids(), QList<int>({3}));

    clearBox(name);
    qty->setFocus();
    // Enter in the empty Qty box also applies the cleared name box, so all five rows come back.
    QTest::keyClick(qty, Qt::Key_Return);
    QVERIFY(name && qty);
    QCOMPARE(name->text(), QString());
    QVERIFY(q->Filter("ItemName").isEmpty());
    QCOMPARE(ids(), QList<int>({1, 2, 3, 4, 5}));

    name->setFocus();
    QTest::keyClicks(name, "n");
    qty->setFocus();
    QTest::keyClicks(qty, ">5");
    QTest::keyClick(qty, Qt::Key_Return);
    QCOMPARE(ids(), QList<int>({3})); // O'Brien: an "n" and more than 5

    // A refused text stays, in red, while the other box still applies.
    clearBox(qty);
    // x1 is not a number, so the Qty text is refused and turns red, while the name filter n still
    // applies. That gives O'Brien and zhang, ids 3 and 5.
    QTest::keyClicks(qty, "x1");
    QTest::keyClick(qty, Qt::Key_Return);
    QCOMPARE(qty->text(), QString("x1"));
    QVERIFY(qty->styleSheet().contains("red"));
    QVERIFY(!name->styleSheet().contains("red"));
    QCOMPARE(ids(), QList<int>({3, 5}));
    QVERIFY(messages.messages.isEmpty());
}

// ExportFilePath lets the chosen type decide the extension. The type's extension is added unless
// the name already ends in it, ignoring case. Another extension, or a dot inside the name, stays
// and gets the type's extension after it. A trailing dot is replaced, not doubled. With no type,
// the name's own extension is kept, and a bare name gets .xlsx.
void TestGrid::exportFileTypeDecides_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("written");
    const QString csv = "CSV 文件 (*.csv)", pdf = "PDF 文件 (*.pdf)";
    QTest::newRow("csv added") << "/d/物品" << csv << "/d/物品.csv";
    QTest::newRow("csv kept") << "/d/物品.csv" << csv << "/d/物品.csv";
    QTest::newRow("letter case") << "/d/物品.CSV" << csv << "/d/物品.CSV";
    QTest::newRow("pdf added") << "/d/物品" << pdf << "/d/物品.pdf";
    QTest::newRow("type wins over another extension") << "/d/物品.xlsx" << csv << "/d/物品.xlsx.csv";
    QTest::newRow("dot in the name") << "/d/报表.2026" << csv << "/d/报表.2026.csv";
    QTest::newRow("trailing dot") << "/d/物品." << csv << "/d/物品.csv";
    QTest::newRow("no type, no extension") << "/d/物品"
                                           << ""
                                           << "/d/物品.xlsx";
    QTest::newRow("no type, own extension") << "/d/物品.pdf"
                                            << ""
                                            << "/d/物品.pdf";
}

void TestGrid::exportFileTypeDecides() {
    QFETCH(QString, chosen);
    QFETCH(QString, type);
    QFETCH(QString, written);
    QCOMPARE(TVnDbGrid::ExportFilePath(chosen, type), written);
}

// The save dialog as a user fills it: the CSV type and a bare name write a
// CSV file; the next export starts in that folder, for that user only.
void TestGrid::exportDialogTypeAndFolder() {
    TestHome home;
    TestDatabase t(SqlDialect::SQLite);
    createItems(t.db());
    RecordingMessageService messages;
    TVnDbGrid grid;
    grid.SetHint("物品");
    QVERIFY(grid.OpenSql(kItems + " order by Item_Id"));
    const QString folder = home.file("导出");
    QVERIFY(QDir().mkpath(folder));
    // SetSettingsUser chooses whose last export folder is read and written. It is reset to an
    // empty user at the end, so later tests start without a user.
    TVnDbGrid::SetSettingsUser("7");
    QVERIFY(TVnDbGrid::LastExportFolder() != folder);

    ModalWatcher watcher;
    watcher.expect([&](QDialog* d) {
        auto* dlg = qobject_cast<QFileDialog*>(d);
        QVERIFY(dlg);
        dlg->setDirectory(folder);
        // The CSV filter is chosen and the name typed without an extension, so .csv has to come
        // from the chosen type.
        dlg->selectNameFilter("CSV 文件 (*.csv)");
        auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText("清单");
        d->accept(); // as the dialog's save button does
    });
    QVERIFY(grid.Export());
    QVERIFY(watcher.shown);
    const QString file = folder + "/清单.csv";
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!QFileInfo::exists(folder + "/清单") && !QFileInfo::exists(folder + "/清单.xlsx"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("\xEF\xBB\xBFItem_Id,"));
    QVERIFY(messages.contains("已导出到：" + QDir::toNativeSeparators(file)));

    QCOMPARE(TVnDbGrid::LastExportFolder(), folder);
    QString startedIn;
    // The second export notes the folder its dialog starts in and then rejects the dialog, so
    // Export returns false.
    watcher.expect([&](QDialog* d) {
        startedIn = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
        d->reject();
    });
    QVERIFY(!grid.Export());
    QCOMPARE(startedIn, folder);
    // Another user gets another folder: the remembered folder belongs to one user.
    TVnDbGrid::SetSettingsUser("8");
    QVERIFY(TVnDbGrid::LastExportFolder() != folder);
    TVnDbGrid::SetSettingsUser(QString());
}

void TestGrid::printColumnsFitPage_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("wrapped");
    // Three columns fit in portrait, the twelve sample columns need landscape, and forty columns
    // need landscape plus wrapped cells.
    QTest::newRow("short list") << 3 << false << false;
    QTest::newRow("sales list") << 12 << true << false;
    QTest::newRow("very wide") << 40 << true << true;
}

// Printed columns fit the page width and show their whole texts: a smaller
// font, landscape, and for very wide lists wrapped cells, never "…".
void TestGrid::printColumnsFitPage() {
    QFETCH(int, columns);
    QFETCH(bool, landscape);
    QFETCH(bool, wrapped);
    const QStringList titles{"单据编号",       "单据日期", "客户名称", "仓库",       "经办人", "数量",
                             "金额\n应收金额", "备注",     "状态",     "联系人电话", "地址",   "收款状态"};
    const QStringList texts{
        "XS202601120001", "2026-01-12",    "鲜味餐饮管理有限公司",   "门市仓",
        "王小明",         "1,250.5",       "12,345,678.90",          "节前补货，周五前送到",
        "已审核",         "0755-88886666", "深圳市南山区科技园北区", "未收款"};
    // TGridExportData names the columns and supplies rows through readRows(first, count). Each row
    // repeats the same texts, cycling through the twelve when there are more columns.
    TGridExportData data;
    data.title = "销售单列表";
    for (int c = 0; c < columns; ++c) {
        data.titles << titles[c % titles.size()];
        data.fields << c;
        data.numeric << false;
        data.formats << QString();
        data.widths << 40; // the grid's own widths do not matter on paper
    }
    data.rowCount = 30;
    data.readRows = [&](int first, int count) {
        QList<QVariantList> rows;
        for (int r = first; r < first + count; ++r) {
            QVariantList row;
            for (int c = 0; c < columns; ++c)
                row << texts[c % texts.size()];
            rows << row;
        }
        return rows;
    };
    TestHome home;
    QPdfWriter writer(home.file("print.pdf"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QCOMPARE(GridExporter::PreferLandscape(data, &writer), landscape);
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The width is the A4 paint area in 300-dpi pixels, less 100 pixels.
    const int width = writer.pageLayout().paintRectPixels(300).width() - 100;

    const QList<QStringList> sample = GridExporter::SampleCells(data);
    const TPageColumns fit = GridExporter::FitColumns(data, sample, &writer, width);
    QCOMPARE(fit.widths.size(), columns);
    int total = 0;
    for (int w : fit.widths)
        total += w;
    // The widths must add up to no more than width and to more than 95% of it, so the columns fill
    // the page without running over.
    QVERIFY2(total <= width, qPrintable(QString("%1 > %2").arg(total).arg(width)));
    QVERIFY(total > width * 0.95); // the page width is used
    QCOMPARE(fit.wrapped, wrapped);
    QVERIFY(fit.pointSize >= 6.5);
    // Without wrapping, the first sample cell of each column must fit inside its width at the
    // chosen point size, measured at the writer's resolution.
    if (!wrapped) {
        QFont font("Noto Sans CJK SC");
        font.setPointSizeF(fit.pointSize);
        const QFontMetricsF fm(font, &writer);
        for (int c = 0; c < columns; ++c)
            QVERIFY2(fm.horizontalAdvance(sample[0][c]) < fit.widths[c], qPrintable(sample[0][c]));
    }
    QVERIFY(GridExporter::Render(data, &writer) >= 1);
}

// Statements from settings files run read-only, also the reads after opening.
void TestGrid::readsCannotWrite() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    createItems(t.db());
    RecordingMessageService messages;
    TVnDbGrid grid;
    // Stacked statements never run: the statement is read as a subquery.
    QVERIFY(!grid.OpenSql("select * from GridT; delete from GridT"));
    // The stacked statement is refused with the SQL语句错误 caption, and the table keeps all five
    // rows.
    QVERIFY(messages.lastCaption() == "SQL语句错误");
    QCOMPARE(t.db().ScalarQuery("select count(*) from GridT").AsInteger(), 5);
    // Only PostgreSQL checks side effects here: nextval advances a sequence, so a read-only run
    // must refuse it.
    if (engine == SqlDialect::PostgreSQL) {
        // A query with a side effect is refused in read-only mode ...
        t.db().Exec("create sequence vn_grid_seq");
        QVERIFY(!grid.OpenSql("select nextval('vn_grid_seq') as n"));
        // ... and runs when the module turns it off.
        grid.Query()->SetReadOnly(false);
        // With read-only off, the same statement runs, and the new sequence gives 1.
        QVERIFY(grid.OpenSql("select nextval('vn_grid_seq') as n"));
        QCOMPARE(grid.Query()->FieldByName("n").AsInteger(), 1);
    }
    // The connection is writable again afterwards.
    t.db().Exec("insert into GridT(Item_Id) values(6)");
    QCOMPARE(t.db().ScalarQuery("select count(*) from GridT").AsInteger(), 6);
}

// The operations service's InitFmt, DbgridLoadFmt and GetDbgSumValue on a
// logged-in user: the role's layout, the first query, sums and the rights
// the grid's menu asks for.
void TestGrid::operationGridFormat() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(false);
    createItems(t.db());
    t.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'操作员')");
    t.db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                "values(2,'op','操作员','',2)");
    t.db().Exec("insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) "
                "values(9001,'VnSoft','物品','物品_导出','物品_导出')");
    // Right 9001 is granted to role -1 only, so the administrator may export and the operator in
    // role 2 may not.
    t.db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) values(9001,-1,9001)");
    home.writeFile("Sys/物品-1.vn", layoutJson({"ItemName", "Qty"}, "管理"));
    home.writeFile("Sys/物品.vn", layoutJson({"Qty"}, "公共"));
    IniInfo::WriteString(IniInfo::MainIni(), "OUTLOOKSQL", "物品", kItems);
    RecordingMessageService messages;
    const QString file = home.file("物品.csv");

    TOperation admin("-1", "系统管理员", "-1");
    TVnDbGrid grid;
    int chooserCalls = 0;
    grid.SetFileChooser([&](const QString&, const QString&) {
        ++chooserCalls;
        return file;
    });
    // With the flag true, InitFmt opens the module's first query itself and returns the module
    // name. Role -1 reads 物品-1.vn, so the columns carry the 管理 titles.
    QCOMPARE(admin.InitFmt("物品", true, nullptr, &grid), QString("物品"));
    QCOMPARE(grid.Hint(), QString("物品"));
    QVERIFY(grid.Query()->Active());
    QCOMPARE(columnTitles(grid), QStringList({"管理ItemName", "管理Qty"}));
    // 45 is the Qty total over all five rows.
    QCOMPARE(admin.GetDbgSumValue(&grid, "Qty"), QString("45"));
    QCOMPARE(admin.GetDbgSumValue(&grid, "Price"), QString("0")); // not in the layout
    grid.MenuAction("导出")->trigger();
    QCOMPARE(chooserCalls, 1);
    QVERIFY(QFileInfo::exists(file));

    TOperation op("2", "操作员", "2");
    TVnDbGrid other;
    TVnGridQuery own;
    other.SetFileChooser([&](const QString&, const QString&) {
        ++chooserCalls;
        return file;
    });
    // Given its own query, InitFmt puts that query under the grid. The flag is false, so the query
    // is left closed. Role 2 has no file of its own, so the plain 物品.vn applies.
    op.InitFmt("物品", false, &own, &other);
    QCOMPARE(other.Query(), &own);
    QVERIFY(!own.Active()); // without OutFlag the module opens it
    QVERIFY(own.Open(kItems));
    QCOMPARE(columnTitles(other), QStringList({"公共Qty"}));
    messages.clear();
    other.MenuAction("导出")->trigger();
    // The count stays 1: the refused export never asks for a file.
    QCOMPARE(chooserCalls, 1);
    QVERIFY(messages.contains("对不起，您没有该操作权限！"));
    messages.clear();
    other.MenuAction("列设置")->trigger(); // "表格显示内容设置" not held
    QVERIFY(messages.contains("对不起，您没有该操作权限！"));

    IniInfo::WriteString(IniInfo::MainIni(), "DGFOOTER", "物品", "N");
    // With [DGFOOTER] set to N, InitFmt leaves the footer hidden and the sum reads 0.
    op.InitFmt("物品", true, nullptr, &other);
    QVERIFY(!other.FooterVisible());
    QCOMPARE(op.GetDbgSumValue(&other, "Qty"), QString("0"));
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
