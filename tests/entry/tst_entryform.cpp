/*
 * Drives entry forms end to end on each engine. SaleForm is a sales head form whose controls are
 * named after their columns plus a trailing W. A TEntityManager shows it for adding and then for
 * editing; each Submit is checked against the stored head row and its lines, and a delete is
 * confirmed through the manager. The second test fills a line cache through TADOCachedForm in add
 * and then edit mode, and applies the cache inside a transaction. Messages and the delete question
 * go to the fixture's recording service, whose queued answers reply to the question.
 */
#include "ADOCachedControl.h"
#include "EntryFixture.h"
#include "IniInfo.h"
#include "VnDateEdit.h"
#include "VnDbAction.h"
#include "VnEntityManager.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>
#include <memory>

namespace {

// A sales head form with one control of every kind the builder knows.
class SaleForm : public TEntityManagerForm {
public:
    // Each control is named after its column plus W, which is how the builder binds a control to a
    // column. Each is parented to the form, so the form deletes it.
    SaleForm() {
        number = make<QLabel>("Sa_AutoNumW");
        date = make<TVnDateEdit>("Sa_DateW");
        sendDate = make<TVnDateEdit>("Send_DateW");
        invoice = make<QLineEdit>("FpNoW");
        remark = make<QPlainTextEdit>("Bz_SaHeadW");
        operation = make<QTextEdit>("OperationW");
        payType = make<QComboBox>("PayTypeW");
        // The hint names the option-list section that the add test fills, and that section
        // supplies this combo's entries and its default.
        payType->setProperty("hint", "支付方式");
        currency = make<QComboBox>("Currency_CodeW");
        // The combo is editable, so the test can store a currency that is not in its item list.
        currency->setEditable(true);
        currency->addItems({"￡", "￥"});
        days = make<QSpinBox>("PayDate_NumW");
        days->setRange(0, 365);
        paid = make<QCheckBox>("SkFlagW");
        rate = make<QLineEdit>("Exchange_RateW");
        // The warehouse text is set in advance so the head is saved with a warehouse key of 1.
        warehouse = make<QLineEdit>("PosiId_SaW"); // the hidden key behind the warehouse list
        warehouse->setText("1");
        // The save writes the head and this cache of lines together.
        Lines = &lines;
    }
    // Creates a widget owned by the form and named so that it can be bound.
    template <class W> W* make(const char* name) {
        auto* w = new W(this);
        w->setObjectName(name);
        return w;
    }
    QLabel* number;
    TVnDateEdit* date;
    TVnDateEdit* sendDate;
    QLineEdit* invoice;
    QPlainTextEdit* remark;
    QTextEdit* operation;
    QComboBox* payType;
    QComboBox* currency;
    QSpinBox* days;
    QCheckBox* paid;
    QLineEdit* rate;
    QLineEdit* warehouse;
    TADOCachedControl lines;

protected:
    // Binds the label that shows the drawn number and loads the lines of the manager's current
    // key. An empty key converts to 0 through toInt.
    void FormShown() override {
        FEntityManager->SetNumberEdit(number);
        lines.InitData(FEntityManager->KeyValue, "Yw_SaDetail", "select * from Yw_SaDetail where SaMain_Id=?",
                       "SaDetail_Id", {FEntityManager->KeyValue.toInt()});
    }
};

// Appends one line with the given goods and quantity. The price is given as the text "1.5".
void addLine(TADOCachedControl& lines, int goods, double num) {
    lines.Append();
    lines.SetFieldValue("GoodsId_Sa", goods);
    lines.SetFieldValue("SaNum", num);
    lines.SetFieldValue("Sa_Price", "1.5");
}

} // namespace

// An entry form adds, edits and deletes a sales document with its lines.
class TestEntryForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void addEditDeleteWithLines_data() { TestDatabase::addEngineRows(); }
    void addEditDeleteWithLines();
    void lineFormWritesTheCachedLines_data() { TestDatabase::addEngineRows(); }
    void lineFormWritesTheCachedLines();
};

void TestEntryForm::addEditDeleteWithLines() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    // The section is erased first, so the list holds exactly these two options, with 转账 marked as
    // the default.
    IniInfo::EraseSection(IniInfo::OptionListIni(), "支付方式");
    IniInfo::WriteString(IniInfo::OptionListIni(), "支付方式", "现金", "");
    IniInfo::WriteString(IniInfo::OptionListIni(), "支付方式", "转账", "默认");

    // Add.
    TEntityManager manager;
    // The caption selects the entity whose parameters GetIniParams reads.
    manager.SetCaption("销售管理");
    manager.GetIniParams();
    SaleForm add;
    add.FEntityManager = &manager;
    add.FAction = faAdd;
    QVERIFY(add.DoShow());
    QCOMPARE(add.payType->currentText(), QString("转账")); // the list's default for a new record
    add.date->SetDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    // With its check box shown and cleared, the picker reads as null, so Send_Date is stored as
    // null.
    add.sendDate->SetShowCheckBox(true);
    add.sendDate->SetChecked(false);
    add.invoice->setText("O'Brien");
    // The percent sign, line break, SQL comment marker and quote must all be stored verbatim.
    add.remark->setPlainText("100%\n-- ' end");
    add.operation->setPlainText("张三");
    add.payType->setCurrentIndex(add.payType->findText("现金"));
    add.currency->setEditText("'");
    add.days->setValue(30);
    add.paid->setChecked(true);
    add.rate->setText("6.5");
    addLine(add.lines, 1, 2);
    addLine(add.lines, 2, 3);
    // A refused save keeps the input and writes nothing.
    add.AfterHead = [](TDBAction*, const QString&) { throw TEntityRefusal{"对不起，库存不足！"}; };
    QVERIFY(!add.Submit());
    QVERIFY(!add.bSubmit());
    QCOMPARE(f.messages.lastText(), QString("对不起，库存不足！"));
    QCOMPARE(add.invoice->text(), QString("O'Brien"));
    // The number label stays empty, because the number drawn inside the refused save was rolled
    // back.
    QVERIFY(add.number->text().isEmpty());
    QCOMPARE(f.scalar("select count(*) from Yw_SaHead").toInt(), 0);
    add.AfterHead = nullptr;
    QVERIFY(add.Submit());
    QVERIFY(add.bSubmit());
    // After a successful Submit, the manager's KeyValue holds the new head's key.
    const int key = manager.KeyValue.toInt();
    QVERIFY(add.number->text().startsWith("XS"));

    TVnQuery row;
    f.db().Query("select * from Yw_SaHead where SaHead_Id=?", {key}, row);
    QCOMPARE(row.RecordCount(), 1);
    QCOMPARE(row.FieldByName("Sa_AutoNum").AsString(), add.number->text());
    // The date is stored with 00:00:00 although 10:00 was set, because the picker has no tag of 8
    // and so gives only the date.
    QCOMPARE(row.FieldByName("Sa_Date").AsString(), QString("2024-03-05 00:00:00"));
    QVERIFY(row.FieldByName("Send_Date").IsNull());
    QCOMPARE(row.FieldByName("FpNo").AsString(), QString("O'Brien"));
    QCOMPARE(row.FieldByName("Bz_SaHead").AsString(), QString("100%\n-- ' end"));
    QCOMPARE(row.FieldByName("Operation").AsString(), QString("张三"));
    QCOMPARE(row.FieldByName("PayType").AsString(), QString("现金"));
    QCOMPARE(row.FieldByName("Currency_Code").AsString(), QString("'"));
    QCOMPARE(row.FieldByName("PayDate_Num").AsFloat(), 30.0);
    // The checked box is stored as 1.
    QCOMPARE(row.FieldByName("SkFlag").AsInteger(), 1);
    QCOMPARE(row.FieldByName("Exchange_Rate").AsFloat(), 6.5);
    QCOMPARE(f.scalar("select count(*) from Yw_SaDetail where SaMain_Id=?", {key}).toInt(), 2);

    // Reload into a new form: every control shows what was saved, and the
    // option list filled before loading keeps the loaded choice.
    TVnQuery list;
    f.db().Query("select * from Yw_SaHead", {}, list);
    // The edit form loads from this query of the single saved head.
    manager.DataSet = &list;
    SaleForm edit;
    edit.FEntityManager = &manager;
    edit.FAction = faEdit;
    QVERIFY(edit.DoShow());
    edit.show();
    QCOMPARE(edit.payType->currentText(), QString("现金"));
    QCOMPARE(edit.number->text(), add.number->text());
    QCOMPARE(edit.date->DateTime().date(), QDate(2024, 3, 5));
    QVERIFY(edit.date->Checked());
    QVERIFY(!edit.sendDate->Checked());
    QCOMPARE(edit.invoice->text(), QString("O'Brien"));
    QCOMPARE(edit.remark->toPlainText(), QString("100%\n-- ' end"));
    QCOMPARE(edit.operation->toPlainText(), QString("张三"));
    QCOMPARE(edit.currency->currentText(), QString("'"));
    QCOMPARE(edit.days->value(), 30);
    QVERIFY(edit.paid->isChecked());
    QCOMPARE(edit.rate->text(), QString("6.5"));
    QCOMPARE(edit.lines.RecordCount(), 2);

    // Edit: one column and the lines.
    edit.invoice->setText("D'Arcy");
    edit.lines.First();
    edit.lines.DelData();
    // Line goods 1 (quantity 2) is deleted and goods 3 (quantity 4) is added, so the remaining
    // lines total 3 + 4 = 7.
    addLine(edit.lines, 3, 4);
    QVERIFY(edit.Submit());
    f.db().Query("select * from Yw_SaHead where SaHead_Id=?", {key}, row);
    QCOMPARE(row.FieldByName("FpNo").AsString(), QString("D'Arcy"));
    QCOMPARE(row.FieldByName("PayType").AsString(), QString("现金"));
    QVERIFY(row.FieldByName("Send_Date").IsNull());
    QCOMPARE(f.scalar("select sum(SaNum) from Yw_SaDetail where SaMain_Id=?", {key}).toDouble(), 7.0);
    QCOMPARE(f.scalar("select count(*) from Yw_SaDetail where GoodsId_Sa=1").toInt(), 0);

    // Approved on another workstation: the open form may no longer save.
    f.db().Exec("update Yw_SaHead set SaFlag=1 where SaHead_Id=?", {key});
    edit.invoice->setText("Late");
    QVERIFY(!edit.Submit());
    QCOMPARE(f.messages.lastText(),
             QString("对不起，该资料已被其他用户修改或删除，请关闭后重新打开再保存！"));
    QCOMPARE(f.scalar("select FpNo from Yw_SaHead").toString(), QString("D'Arcy"));

    // Delete after the question, with the lines.
    f.db().Query("select * from Yw_SaHead", {}, list);
    // The dependents callback deletes the lines as part of the head's delete.
    manager.Dependents = [](TDBAction* db, const QString& k) {
        db->Exec("delete from Yw_SaDetail where SaMain_Id=?", {k.toInt()});
    };
    // The first queued answer declines the question, so nothing is deleted. The second accepts it.
    f.messages.answers.enqueue(false);
    QVERIFY(!manager.Delete());
    QCOMPARE(f.scalar("select count(*) from Yw_SaHead").toInt(), 1);
    f.messages.answers.enqueue(true);
    QVERIFY(manager.Delete());
    QCOMPARE(f.messages.lastText(), QString("您是否确定删除该销售单？"));
    QCOMPARE(f.scalar("select count(*) from Yw_SaHead").toInt(), 0);
    QCOMPARE(f.scalar("select count(*) from Yw_SaDetail").toInt(), 0);
}

void TestEntryForm::lineFormWritesTheCachedLines() {
    QFETCH(int, engine);
    EntryFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    TADOCachedControl lines;
    // The cache is keyed "5", and that key fills SaMain_Id on each appended line.
    lines.InitData("5", "Yw_SaDetail", "select * from Yw_SaDetail where SaMain_Id=?", "SaDetail_Id", {5});
    TCachedLinesModel model(&lines);
    // Builds a line form with two fields named after their columns. The hint on SaNumW supplies
    // the caption used in its numeric message.
    auto makeForm = [] {
        auto* form = new TADOCachedForm;
        auto* goods = new QLineEdit(form);
        goods->setObjectName("GoodsId_SaW");
        auto* num = new QLineEdit(form);
        num->setObjectName("SaNumW");
        num->setProperty("hint", "数量");
        return form;
    };
    // Driven without exec(): the steps ShowForm runs around the dialog.
    std::unique_ptr<TADOCachedForm> form(makeForm());
    form->FCachedControl = &lines;
    form->FCachedAction = caAdd;
    form->InitForm();
    QVERIFY(form->windowTitle().endsWith("[添加]"));
    form->findChild<QLineEdit*>("GoodsId_SaW")->setText("7");
    // A comma as the decimal mark fails the numeric check, and nothing is appended to the cache.
    form->findChild<QLineEdit*>("SaNumW")->setText("2,5");
    QVERIFY(!form->SubmitForm());
    QCOMPARE(f.messages.lastText(), QString("对不起，【数量】为数值！"));
    QCOMPARE(lines.RecordCount(), 0);
    form->findChild<QLineEdit*>("SaNumW")->setText("2.5");
    QVERIFY(form->SubmitForm());
    QCOMPARE(model.rowCount(), 1);
    // The model shows the line just appended, and its SaNum column displays 2.5.
    QCOMPARE(model.data(model.index(0, lines.FieldIndex("SaNum")), Qt::DisplayRole).toString(),
             QString("2.5"));
    QCOMPARE(lines.FieldByName("SaMain_Id").AsString(), QString("5"));

    // A fresh form in edit mode loads the current line, so the goods field shows 7.
    form.reset(makeForm());
    form->FCachedControl = &lines;
    form->FCachedAction = caEdit;
    form->InitForm();
    QCOMPARE(form->findChild<QLineEdit*>("GoodsId_SaW")->text(), QString("7"));
    form->findChild<QLineEdit*>("SaNumW")->setText("4");
    QVERIFY(form->SubmitForm());
    // The edit changes the existing line instead of appending a new one.
    QCOMPARE(lines.RecordCount(), 1);
    QCOMPARE(lines.GetFileAllValue("SaNum"), QString("4"));

    // The lines are applied inside the transaction, and the cache's pending state is cleared only
    // after commit. If the apply failed, the updates would stay pending.
    TDbTransaction tx(&f.db());
    lines.ApplyUpdates(&f.db(), "5");
    tx.commit();
    lines.CommitUpdates();
    QCOMPARE(f.scalar("select SaNum from Yw_SaDetail where SaMain_Id=5").toDouble(), 4.0);
}

QTEST_MAIN(TestEntryForm)
#include "tst_entryform.moc"
