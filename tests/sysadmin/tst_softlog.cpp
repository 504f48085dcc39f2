#include "ParameterFixture.h"
#include "SoftLogService.h"
#include "VnDateEdit.h"
#include "VnQuery.h"
#include "frm_SoftLog.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

namespace {

// Entries on 3 and 4 March and one today.
void addEntries(ParameterFixture& f) {
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QList<QVariantList> rows{
        {1, "O'Brien 王", "2026-03-03 09:00:00", "登录", "从 A'1 登录"},
        {2, "张三", "2026-03-04 00:00:00", "删除", "删除 100% 的资料"},
        {3, "O'Brien 王", "2026-03-04 23:59:59", "删除", "删除 100 条"},
        {4, "张三", today + " 08:30:00", "登录", "今天"},
    };
    for (const QVariantList& r : rows)
        f.db().Exec(
            "insert into APP_SysLog(Log_Id,LogUser,LogTime,LogType,LogRemark) values(?,?," +
                f.db().FormatDateTime(QDateTime::fromString(r.at(2).toString(), "yyyy-MM-dd HH:mm:ss")) +
                ",?,?)",
            {r.at(0), r.at(1), r.at(3), r.at(4)});
}

QList<int> ids(const SoftLog::Filter& filter) {
    TVnQuery q;
    if (!SoftLog::Search(filter, q))
        return {-1};
    QList<int> out;
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByName("Log_Id").AsInteger();
    return out;
}

} // namespace

class TestSoftLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void filters_data();
    void filters();
    void dialog_data() { TestDatabase::addEngineRows(); }
    void dialog();
    void needsTheRight_data() { TestDatabase::addEngineRows(); }
    void needsTheRight();
};

void TestSoftLog::filters_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("expected");
    const QDate none;
    for (auto engine : TestDatabase::engines()) {
        const QString e = SqlDialect(engine).name() + ": ";
        const int g = int(engine);
        QTest::newRow(qPrintable(e + "everything")) << g << ""
                                                    << ""
                                                    << "" << none << none << QList<int>{4, 3, 2, 1};
        QTest::newRow(qPrintable(e + "operator with a quote")) << g << "O'Brien 王"
                                                               << ""
                                                               << "" << none << none << QList<int>{3, 1};
        QTest::newRow(qPrintable(e + "remark with a quote")) << g << ""
                                                             << ""
                                                             << "A'1" << none << none << QList<int>{1};
        QTest::newRow(qPrintable(e + "percent matches itself")) << g << ""
                                                                << ""
                                                                << "100%" << none << none << QList<int>{2};
        QTest::newRow(qPrintable(e + "remark anywhere, type")) << g << ""
                                                               << "删除"
                                                               << "100" << none << none << QList<int>{3, 2};
        QTest::newRow(qPrintable(e + "end day counts whole"))
            << g << ""
            << ""
            << "" << QDate(2026, 3, 4) << QDate(2026, 3, 4) << QList<int>{3, 2};
        QTest::newRow(qPrintable(e + "end before start"))
            << g << ""
            << ""
            << "" << QDate(2026, 3, 4) << QDate(2026, 3, 3) << QList<int>{};
        QTest::newRow(qPrintable(e + "injection text")) << g << "x' or '1'='1"
                                                        << ""
                                                        << "" << none << none << QList<int>{};
    }
}

// Typed values are bound, never pasted: quotes and % find themselves.
void TestSoftLog::filters() {
    QFETCH(int, engine);
    QFETCH(QString, user);
    QFETCH(QString, type);
    QFETCH(QString, remark);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, expected);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    f.db().Exec("delete from APP_SysLog");
    addEntries(f);
    QCOMPARE(ids({user, type, remark, from, to}), expected);
}

// Opened, the dialog shows today's entries (time shown, midnight left out);
// an end before the start warns and lists nothing.
void TestSoftLog::dialog() {
    QFETCH(int, engine);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    f.db().Exec("delete from APP_SysLog");
    addEntries(f);
    TfrmSoftLog form;
    form.FormShown();
    QCOMPARE(form.dgLog->rowCount(), 1);
    QCOMPARE(form.gbList->title(), QString("日志列表：【1】"));
    QVERIFY(form.cbCzy->findText("O'Brien 王") >= 0);
    QVERIFY(form.cbType->findText("删除") >= 0);

    form.dtpB->SetDateTime(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    form.dtpE->SetDateTime(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    form.btnSearchClick();
    QCOMPARE(form.dgLog->rowCount(), 2);
    QCOMPARE(form.dgLog->item(1, 1)->text(), QString("2026-03-04"));
    QCOMPARE(form.dgLog->item(0, 1)->text(), QString("2026-03-04 23:59:59"));

    form.dtpE->SetDateTime(QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
    form.btnSearchClick();
    QVERIFY(f.messages.contains("日期止不能少于起始日期！"));
    QCOMPARE(form.gbList->title(), QString("日志列表：【0】"));
}

void TestSoftLog::needsTheRight() {
    QFETCH(int, engine);
    ParameterFixture f(engine, ParameterFixture::Who::Clerk);
    QVERIFY(f.ok());
    addEntries(f);
    QCOMPARE(ids({}), QList<int>{-1});
    QCOMPARE(f.messages.lastText(), QString("对不起，您没有该操作权限！"));
}

QTEST_MAIN(TestSoftLog)
#include "tst_softlog.moc"
