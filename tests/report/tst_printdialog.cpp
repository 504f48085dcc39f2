/*
 * Tests the print dialog TfrmExecPrn and PrnWithNoForm against a temporary home that holds
 * Report.ini and a single template, with a SQLite table T of one row. Each test builds its own
 * PrintFixture, so no ini or database state carries from one test to the next. The dialog fills
 * its list from the ini section named at construction. Printing maps names through 打印转换, while
 * designing uses the item's own name. HasRight, Preview and Designer are replaced by lambdas, so
 * the tests can see each call without a real window, and shown messages are checked through the
 * fixture's recorder.
 */
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "ReportRunner.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "frm_ExecPrn.h"
#include "uPrnWithNoForm.h"
#include <QCheckBox>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

using namespace VnReport;

namespace {

// One text band showing the row of data set T picked by the key.
const QByteArray kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.0">
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxMasterData Name="MasterData1" Left="0" Top="20" Width="718" Height="22" DataSet="T" DataSetName="T">
      <TfrxMemoView Name="Memo1" Left="0" Top="0" Width="300" Height="20" Text="名称：[T.&#34;Name&#34;]"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>
)";

// Only 好模板.fr3 is written, so printing 坏 fails while 好 prints through its 打印转换 mapping. [模块] gives
// two Y items and one N item, and [单项] holds one item marked N. The 好模板 section's SQL1 takes @1
// from the key field ID.
const QByteArray kReportIni = "[FLAG]\nShowDesign=Y\n"
                              "[打印转换]\n好=好模板\n"
                              "[模块]\n坏=Y\n好=Y\n不选=N\n"
                              "[单项]\n好=N\n"
                              "[好模板]\nDS_NUM=1\nSQL1=select Name from T where ID=@1\nDS_ALIAS1=T\n"
                              "MKEY_NUM=1\nMKEY1=ID\n"
                              "[坏]\nSQL1=select 1 as a\nMKEY_NUM=0\n";

// Members are built in declaration order, so the home exists before the constructor writes into
// it; messages catches what the code under test shows, and the tests read it there.
struct PrintFixture {
    TestHome home;
    TestDatabase db{SqlDialect::SQLite};
    RecordingMessageService messages;
    TVnQuery row;

    PrintFixture() {
        home.writeFile("Report/Report.ini", kReportIni);
        home.writeFile("Report/好模板.fr3", kTemplate);
        db.db().Exec("create table T(ID integer, Name varchar(20))");
        db.db().Exec("insert into T values(7, '七号')");
        // The key row carries ID 7, which fills @1 in SQL1, so the template's T."Name" resolves to
        // the row inserted above.
        row.SetData({"ID"}, {{7}});
    }
};

// Returns the texts of the items in the given check state in list order, so the comparisons also
// check the order the ini gave.
QStringList itemsOf(const QListWidget* list, Qt::CheckState state) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == state)
            items << list->item(i)->text();
    return items;
}

} // namespace

class TestPrintDialog : public QObject {
    Q_OBJECT
private slots:
    void listFromSection_data();
    void listFromSection();
    void designButtonNeedsFlagAndRight_data();
    void designButtonNeedsFlagAndRight();
    void failingReportDoesNotStopTheNext();
    void previewShowsMappedTemplate();
    void designUsesTheItemItself();
    void designRefusedWithoutRight();
    void printWithoutDialogUsesTheNameAsTemplate();
};

void TestPrintDialog::listFromSection_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("unticked");
    // The tests expect Y entries ticked in file order and N entries left unticked. A section with
    // a single entry is ticked even though the ini says N, and a missing section gives an empty
    // list.
    QTest::newRow("Y ticks, file order") << "模块" << QStringList{"坏", "好"} << QStringList{"不选"};
    QTest::newRow("a single item is ticked") << "单项" << QStringList{"好"} << QStringList{};
    QTest::newRow("no section, no list") << "没有" << QStringList{} << QStringList{};
}

void TestPrintDialog::listFromSection() {
    QFETCH(QString, section);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, unticked);
    PrintFixture f;
    TfrmExecPrn frm(nullptr, &f.db.db(), f.row, section);
    // The expected window title is the section name followed by _打印.
    QCOMPARE(frm.windowTitle(), section + "_打印");
    QCOMPARE(itemsOf(frm.cbPrnList, Qt::Checked), ticked);
    QCOMPARE(itemsOf(frm.cbPrnList, Qt::Unchecked), unticked);
    QVERIFY(frm.cbView->isChecked());
    QVERIFY(frm.cbClose->isChecked());
    if (ticked.isEmpty()) { // 打印 does nothing on an empty list, not even close
        frm.AcPrnExecute();
        QCOMPARE(frm.result(), 0);
        QVERIFY(f.messages.messages.isEmpty());
    }
}

void TestPrintDialog::designButtonNeedsFlagAndRight_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("shown");
    QTest::newRow("flag and right") << "Y" << true << true;
    QTest::newRow("flag without right") << "Y" << false << false;
    QTest::newRow("right without flag") << "N" << true << false;
}

void TestPrintDialog::designButtonNeedsFlagAndRight() {
    QFETCH(QString, flag);
    QFETCH(bool, right);
    QFETCH(bool, shown);
    PrintFixture f;
    // The flag is rewritten in the ini before the dialog is built, so each row starts from its own
    // ShowDesign value.
    IniInfo::WriteString(ReportRunner::ReportIni(), "FLAG", "ShowDesign", flag);
    TfrmExecPrn frm(nullptr, &f.db.db(), f.row, "模块");
    QVERIFY(frm.btnDesign->isHidden()); // nobody is logged in here
    QString asked;
    // The right check is swapped in after construction, so UpdateDesignButton must be called again
    // for the lambda to take effect; asked records which right was requested.
    frm.HasRight = [&](const QString& name) {
        asked = name;
        return right;
    };
    frm.UpdateDesignButton();
    QCOMPARE(!frm.btnDesign->isHidden(), shown);
    // The requested right name is only checked when the flag is on, since the test does not check
    // whether the right is asked for when the flag is N.
    if (flag == "Y")
        QCOMPARE(asked, QString("报表设计"));
}

// Preview off, printing into a PDF: the missing template is named, the next
// ticked report (through 打印转换) still prints, then the dialog closes.
void TestPrintDialog::failingReportDoesNotStopTheNext() {
    // Rendering to a PDF file lets printing run without a printer dialog, and the file's size
    // proves that something was printed.
    PrintFixture f;
    const QString pdf = f.home.file("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    TfrmExecPrn frm(nullptr, &f.db.db(), f.row, "模块");
    frm.SetPrinter(&printer);
    // With preview off, AcPrnExecute sends each ticked report straight to the printer set above.
    frm.cbView->setChecked(false);
    frm.AcPrnExecute();
    // Exactly one message is expected, because only 坏 lacks a template; 不选 is unticked and is
    // never tried.
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.lastText(), QString("对不起，报表模板〖坏〗不存在！"));
    // Printed holds the template names after mapping, so 好 shows up as 好模板.
    QCOMPARE(frm.Printed(), QStringList{"好模板"});
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(frm.result(), int(QDialog::Accepted));
}

void TestPrintDialog::previewShowsMappedTemplate() {
    PrintFixture f;
    TfrmExecPrn frm(nullptr, &f.db.db(), f.row, "模块");
    QStringList previews;
    QStringList texts;
    // The Preview hook collects the title and every rendered text item instead of opening a
    // preview window.
    frm.Preview = [&](QWidget*, const TRenderedReport& report, const QString& title) {
        previews << title;
        for (const TRenderedPage& page : report.pages)
            for (const TRenderedItem& item : page.items)
                texts << item.text;
    };
    frm.cbClose->setChecked(false);
    frm.AcPrnExecute();
    QCOMPARE(previews, QStringList{"好模板"});
    // With ID 7 in the key, 名称：[T."Name"] expands to 名称：七号; the join in the failure message shows
    // the texts that were actually rendered.
    QVERIFY2(texts.contains("名称：七号"), qPrintable(texts.join("|")));
    QCOMPARE(frm.result(), 0); // 自动关闭 off: still open
}

void TestPrintDialog::designUsesTheItemItself() {
    PrintFixture f;
    TfrmExecPrn frm(nullptr, &f.db.db(), f.row, "模块");
    frm.HasRight = [](const QString&) { return true; };
    QString designed;
    QStringList sets;
    // The Designer hook records the template path and the sample set names, and its false return
    // means nothing was saved.
    frm.Designer = [&](QWidget*, const QString& path, const QList<TReportDataSet>& sample) {
        designed = path;
        for (const TReportDataSet& s : sample)
            sets << s.name;
        return false;
    };
    frm.cbPrnList->setCurrentRow(1); // 好, mapped to 好模板 for printing only
    frm.AcDesignExecute();
    QCOMPARE(QFileInfo(designed).fileName(), QString("好.fr3"));
    QCOMPARE(QFileInfo(designed).absolutePath(), QDir(ReportRunner::ReportFolder()).absolutePath());
    // The tests expect the sample handed to the designer to hold the VnCs set only.
    QCOMPARE(sets, QStringList{"VnCs"});
}

void TestPrintDialog::designRefusedWithoutRight() {
    PrintFixture f;
    TfrmExecPrn frm(nullptr, &f.db.db(), f.row, "模块");
    frm.HasRight = [](const QString&) { return false; };
    bool opened = false;
    // The assignment inside the return both marks the call and returns true.
    frm.Designer = [&](QWidget*, const QString&, const QList<TReportDataSet>&) { return opened = true; };
    frm.AcDesignExecute();
    QVERIFY(!opened);
    QCOMPARE(f.messages.lastText(), QString("对不起，您没有该操作权限！"));
}

// The name is the template itself (no 打印转换); a missing one prints nothing.
void TestPrintDialog::printWithoutDialogUsesTheNameAsTemplate() {
    PrintFixture f;
    const QString pdf = f.home.file("noform.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // 好 is taken as the template name as it stands, and no 好.fr3 exists, so the call returns 1 and
    // names the missing template.
    QCOMPARE(PrnWithNoForm::PrintWithNoForm(nullptr, &f.db.db(), f.row, "好", false, &printer), 1);
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.lastText(), QString("对不起，报表模板〖好〗不存在！"));
    // A failed print leaves no PDF behind.
    QVERIFY(!QFile::exists(pdf));
    // 好模板 exists, so this call returns 0 and writes the PDF.
    QCOMPARE(PrnWithNoForm::PrintWithNoForm(nullptr, &f.db.db(), f.row, "好模板", false, &printer), 0);
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The count stays at one, so the successful call showed no message.
    QCOMPARE(f.messages.messages.size(), 1);
}

QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
