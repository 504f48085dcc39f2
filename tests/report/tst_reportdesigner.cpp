/*
 * Tests the report designer, first through TReportDesignModel alone: band placement by type,
 * clamped object moves and resizes, band height limits, deletion, and loading bands out of order.
 * It then tests the property panel's field picker and mouse handling on the canvas. End-to-end
 * cases open the designer through ShowReportDesigner, edit and save a template, read it back with
 * Fr3File and render it with ReportRenderer. Modal windows are driven by ModalWatcher, which acts
 * from a zero timer that fires inside the dialog's own event loop. A final case logs a user in on
 * each available database engine to check the design right.
 */
#include "Fr3File.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "ReportDesignCanvas.h"
#include "ReportDesignModel.h"
#include "ReportDesignerDialog.h"
#include "ReportPreview.h"
#include "ReportPropertyPanel.h"
#include "ReportRenderer.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnSoft.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace VnReport;

namespace {

// expect must be called before the blocking call. Its zero-delay timer fires once the modal loop
// is running, and shown records whether a QDialog was the active modal widget at that moment. act
// must close the dialog, or the blocking call never returns.
struct ModalWatcher {
    bool shown = false;
    void expect(std::function<void(QDialog*)> act) {
        QTimer::singleShot(0, [this, act] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            shown = dlg != nullptr;
            if (dlg)
                act(dlg);
        });
    }
};

// Band type names are joined with commas in model index order, which is the form the expected
// strings use.
QString bandOrder(const TReportDesignModel& model) {
    QStringList names;
    for (int i = 0; i < model.BandCount(); ++i)
        names << TReportDesignModel::BandTypeName(model.Band(i).type);
    return names.join(',');
}

// A single-row VnCs set; its Company value is what the designed page header text should render.
TReportDataSet companySample() {
    TReportDataSet vnCs;
    vnCs.name = "VnCs";
    vnCs.fields = {"ReportName", "Company", "Address"};
    vnCs.rows = {{"销售单", "华东商贸有限公司", "上海市"}};
    return vnCs;
}

TReportDataSet mainSample() {
    TReportDataSet main;
    main.name = "Main";
    main.fields = {"SaNo", "Amount"};
    main.rows = {{"XS0001", 12.5}};
    return main;
}

// Matches by substring across every rendered page, so a text with a prefix still counts.
bool anyItemText(const TRenderedReport& report, const QString& text) {
    for (const TRenderedPage& page : report.pages)
        for (const TRenderedItem& item : page.items)
            if (item.text.contains(text))
                return true;
    return false;
}

// The first text object of the template whose text is `text`.
bool findText(const TReportTemplate& report, BandType bandType, const QString& text) {
    // Only the first page is searched; with no pages, value(0) yields an empty page and the result
    // is false.
    for (const TReportBand& band : report.pages.value(0).bands)
        if (band.type == bandType)
            for (const TReportObject& o : band.objects)
                if (o.type == ObjectType::Text && o.text == text)
                    return true;
    return false;
}

// A designer as the user leaves it: one text in the page header.
void addCompanyText(TReportDesignerDialog* designer) {
    // A new template's band 0 is the page header. The object is copied, edited and written back
    // with SetObject, so the change goes through the model, which the close and save tests rely
    // on.
    TReportDesignModel& model = designer->Model();
    QCOMPARE(model.Band(0).type, BandType::PageHeader);
    const int object = designer->PlaceObject(0, ObjectType::Text, QPointF(30, 10));
    QCOMPARE(object, 0);
    TReportObject text = model.Object(0, object);
    text.text = "[VnCs.\"Company\"]";
    model.SetObject(0, object, text);
}

} // namespace

class TestReportDesigner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void addBandInPageOrder_data();
    void addBandInPageOrder();
    void moveStaysInBand_data();
    void moveStaysInBand();
    void resizeKeepsMinimum_data();
    void resizeKeepsMinimum();
    void bandHeightKeepsObjects();
    void deleteBandAndObject();
    void bandsReadOutOfOrder();
    void fieldPicker();
    void canvasMouse();
    void designedTemplateRenders();
    void closeAsksToSave_data();
    void closeAsksToSave();
    void unreadableTemplateIsKept();
    void designNeedsRight_data();
    void designNeedsRight();
};

// A new band goes where its type stands on the page, after bands of its kind.
void TestReportDesigner::addBandInPageOrder_data() {
    // A fresh model holds 页眉 and 主数据, as every expected order shows. lastIndex is the index
    // returned by the last AddBand call.
    QTest::addColumn<QList<int>>("added");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("lastIndex");
    // Band types go through int because the data column is a QList<int>.
    auto t = [](BandType b) { return int(b); };
    QTest::newRow("report title above the page header")
        << QList<int>{t(BandType::ReportTitle)} << "报表标题,页眉,主数据" << 0;
    QTest::newRow("header above the data") << QList<int>{t(BandType::Header)} << "页眉,表头,主数据" << 1;
    QTest::newRow("footer below the data") << QList<int>{t(BandType::Footer)} << "页眉,主数据,表尾" << 2;
    // Here PageFooter is added first at index 2, then DetailData goes straight after the master at
    // index 2 and pushes the footer to 3.
    QTest::newRow("detail below the master")
        << QList<int>{t(BandType::PageFooter), t(BandType::DetailData)} << "页眉,主数据,明细数据,页脚" << 2;
    QTest::newRow("group around the data")
        << QList<int>{t(BandType::GroupFooter), t(BandType::GroupHeader)} << "页眉,分组头,主数据,分组尾" << 1;
    // ReportSummary goes in at index 2, above the page footer that was added first.
    QTest::newRow("summary above the page footer")
        << QList<int>{t(BandType::PageFooter), t(BandType::ReportSummary)} << "页眉,主数据,报表汇总,页脚"
        << 2;
    // A second band of an existing kind goes after the first one, at index 2.
    QTest::newRow("second master after the first")
        << QList<int>{t(BandType::MasterData)} << "页眉,主数据,主数据" << 2;
}

void TestReportDesigner::addBandInPageOrder() {
    QFETCH(QList<int>, added);
    QFETCH(QString, order);
    QFETCH(int, lastIndex);
    TReportDesignModel model;
    QVERIFY(!model.IsModified());
    int index = -1;
    // Only the index from the last call is kept for the comparison.
    for (int type : added)
        index = model.AddBand(BandType(type));
    QCOMPARE(bandOrder(model), order);
    QCOMPARE(index, lastIndex);
    QVERIFY(model.IsModified());
    // Stacked without overlap, names unique.
    QStringList names;
    // Each band must start at or below the bottom of the one before it.
    for (int i = 0; i < model.BandCount(); ++i) {
        names << model.Band(i).name;
        if (i > 0)
            QVERIFY(model.Band(i).top >= model.Band(i - 1).top + model.Band(i - 1).height);
    }
    names.removeDuplicates();
    QCOMPARE(names.size(), model.BandCount());
}

// A dragged object never leaves its band (A4, 10 mm margins: 190 mm wide).
void TestReportDesigner::moveStaysInBand_data() {
    // With 190 mm of usable width, an object's x may go no further than the page width in pixels
    // minus the object's 120 px width.
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<QPointF>("kept");
    const double right = 190 * kPixelsPerMm - 120; // text objects are 120 wide
    QTest::newRow("inside") << QPointF(30, 2) << QPointF(30, 2);
    QTest::newRow("past the top left") << QPointF(-50, -40) << QPointF(0, 0);
    QTest::newRow("past the right edge") << QPointF(5000, 1) << QPointF(right, 1);
    QTest::newRow("below the band") << QPointF(10, 300) << QPointF(10, 4); // band 24 high, text 20
}

void TestReportDesigner::moveStaysInBand() {
    QFETCH(QPointF, target);
    QFETCH(QPointF, kept);
    TReportDesignModel model;
    const int band = 1; // the master data band, 24 high
    const int object = model.AddObject(band, ObjectType::Text, QPointF(0, 0));
    QCOMPARE(model.Object(band, object).rect.size(), QSizeF(120, 20));
    model.MoveObject(band, object, target);
    const QRectF rect = model.Object(band, object).rect;
    // A tolerance is used because the right edge comes from a multiplication by kPixelsPerMm,
    // which may not be exact in floating point.
    QVERIFY2(std::abs(rect.x() - kept.x()) < 0.01 && std::abs(rect.y() - kept.y()) < 0.01,
             qPrintable(QString("%1,%2").arg(rect.x()).arg(rect.y())));
    QCOMPARE(rect.size(), QSizeF(120, 20));
}

// Resizing keeps a minimum size (lines may be flat) and stops at the band's edges.
void TestReportDesigner::resizeKeepsMinimum_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QRectF>("asked");
    QTest::addColumn<QRectF>("kept");
    const double m = TReportDesignModel::kMinObjectSize;
    QTest::newRow("text shrunk to nothing")
        << int(ObjectType::Text) << QRectF(10, 5, 0, 0) << QRectF(10, 5, m, m);
    QTest::newRow("text larger") << int(ObjectType::Text) << QRectF(10, 2, 200, 22) << QRectF(10, 2, 200, 22);
    // From top 10 in a 24-high band, the height is cut to 24 - 10 = 14.
    QTest::newRow("text pulled below the band")
        << int(ObjectType::Text) << QRectF(10, 10, 50, 40) << QRectF(10, 10, 50, 14);
    QTest::newRow("line flat") << int(ObjectType::Line) << QRectF(5, 5, 80, 0) << QRectF(5, 5, 80, 0);
    // A line keeps its zero height but gets at least the minimum width.
    QTest::newRow("line to a point") << int(ObjectType::Line) << QRectF(5, 5, 0, 0) << QRectF(5, 5, m, 0);
    // Negative sizes are normalized: x = 60 - 40 = 20, y = 20 - 10 = 10, size 40 x 10.
    QTest::newRow("rectangle flipped")
        << int(ObjectType::Rectangle) << QRectF(60, 20, -40, -10) << QRectF(20, 10, 40, 10);
}

void TestReportDesigner::resizeKeepsMinimum() {
    QFETCH(int, type);
    QFETCH(QRectF, asked);
    QFETCH(QRectF, kept);
    TReportDesignModel model;
    const int band = 1;
    const int object = model.AddObject(band, ObjectType(type), QPointF(0, 0));
    // A rectangle (40 high) made its band grow; bring it back to 24 for the table.
    model.ResizeObject(band, object, QRectF(0, 0, 10, 10));
    // Shrinking the object first lets the band come back to 24, the height the table's clamped
    // values assume.
    model.SetBandHeight(band, 24);
    QCOMPARE(model.Band(band).height, 24.0);
    model.ResizeObject(band, object, asked);
    QCOMPARE(model.Object(band, object).rect, kept);
}

// A band's lower edge cannot be dragged above its objects nor below the minimum.
void TestReportDesigner::bandHeightKeepsObjects() {
    TReportDesignModel model;
    const double dataTop = model.Band(1).top;
    // Asking for 1 gives kMinBandHeight, and the band below moves up by the height that was lost.
    model.SetBandHeight(0, 1);
    QCOMPARE(model.Band(0).height, TReportDesignModel::kMinBandHeight);
    QVERIFY(model.Band(1).top < dataTop); // bands below follow
    const int object = model.AddObject(0, ObjectType::Text, QPointF(0, 0));
    // At height 50 the 20-high text moved to y 25 ends at 45. Asking for 10 then stops at 45, so
    // the text still fits.
    model.SetBandHeight(0, 50);
    model.MoveObject(0, object, QPointF(0, 25));
    model.SetBandHeight(0, 10);
    QCOMPARE(model.Band(0).height, 45.0);
    QCOMPARE(model.Object(0, object).rect.bottom(), 45.0);
}

void TestReportDesigner::deleteBandAndObject() {
    TReportDesignModel model;
    // The footer goes after the master band at index 2, and both objects go into the master band
    // at index 1.
    model.AddBand(BandType::Footer);
    const int first = model.AddObject(1, ObjectType::Text, QPointF(0, 0));
    const int second = model.AddObject(1, ObjectType::Line, QPointF(0, 10));
    QCOMPARE(second, first + 1);
    const QString secondName = model.Object(1, second).name;
    model.SetModified(false);

    // Out-of-range indexes return false and leave the modified flag unset.
    QVERIFY(!model.DeleteObject(1, 5));
    QVERIFY(!model.DeleteBand(9));
    QVERIFY(!model.IsModified());

    QVERIFY(model.DeleteObject(1, first));
    QCOMPARE(model.Band(1).objects.size(), 1);
    QCOMPARE(model.Object(1, 0).name, secondName);
    QVERIFY(model.IsModified());

    const double footerTop = model.Band(2).top;
    // Deleting a band moves every band below it up by the band's height plus kBandGap.
    const double removed = model.Band(1).height + TReportDesignModel::kBandGap;
    QVERIFY(model.DeleteBand(1));
    QCOMPARE(bandOrder(model), QString("页眉,表尾"));
    QCOMPARE(model.Band(1).top, footerTop - removed);
    // BandAt maps a page y to the index of the band that covers it.
    QCOMPARE(model.BandAt(model.Band(1).top + 1), 1);
}

// Templates from elsewhere may list bands in any order; their Top decides.
void TestReportDesigner::bandsReadOutOfOrder() {
    TReportTemplate report;
    TReportPage page;
    TReportBand footer;
    footer.type = BandType::PageFooter;
    footer.name = "PageFooter1";
    footer.top = 400;
    footer.height = 30;
    TReportBand title;
    title.type = BandType::ReportTitle;
    title.name = "ReportTitle1";
    title.top = 10;
    title.height = 50;
    page.bands = {footer, title};
    report.pages << page;
    // Loading sorts bands by their top and does not count as a change.
    TReportDesignModel model(report);
    QCOMPARE(bandOrder(model), QString("报表标题,页脚"));
    QVERIFY(!model.IsModified());
    QCOMPARE(model.BandAt(model.Band(0).top + 5), 0);
    QCOMPARE(model.BandAt(model.Band(1).top + 5), 1);
    // A y below the design height hits no band and gives -1.
    QCOMPARE(model.BandAt(model.DesignHeight() + 5), -1);
}

// The picker lists the sample's fields and VnCs; a function wraps the field.
void TestReportDesigner::fieldPicker() {
    // VnCs appears among the fields even when it is not in the sample, and appears only once when
    // it is.
    const QStringList fields = FieldExpressions({mainSample()});
    QVERIFY(fields.contains("Main.\"SaNo\""));
    QVERIFY(fields.contains("VnCs.\"Company\""));
    QCOMPARE(FieldExpressions({mainSample(), companySample()}).count("VnCs.\"Company\""), 1);

    TReportDesignModel model;
    TReportPropertyPanel panel(&model, {mainSample()});
    const int object = model.AddObject(1, ObjectType::Text, QPointF(0, 0));
    panel.ShowSelection(1, object);
    QComboBox* field = nullptr;
    QComboBox* functions = nullptr;
    // The two combo boxes are found by an entry each one holds.
    for (auto* box : panel.findChildren<QComboBox*>()) {
        if (box->findText("Main.\"Amount\"") >= 0)
            field = box;
        if (box->findText("Vn_MoneyCn") >= 0)
            functions = box;
    }
    QVERIFY(field && functions);
    field->setCurrentIndex(field->findText("Main.\"Amount\""));
    functions->setCurrentIndex(functions->findText("Vn_MoneyCn"));
    // The picked function wraps the field, and the whole expression is put in square brackets.
    QCOMPARE(panel.PickedExpression(), QString("[Vn_MoneyCn(Main.\"Amount\")]"));
    // Clicking 插入 writes the picked expression into the selected object's text.
    for (auto* b : panel.findChildren<QPushButton*>())
        if (b->text() == "插入")
            QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(model.Object(1, object).text, QString("[Vn_MoneyCn(Main.\"Amount\")]"));
}

// The mouse on the design page: an insert tool places on the band under the
// click, a drag moves (kept in the band), a band's lower edge changes its height.
void TestReportDesigner::canvasMouse() {
    RecordingMessageService messages;
    // An empty sample is enough here. The window is shown before any mouse events are sent to its
    // canvas.
    TReportDesignerDialog designer("未保存.fr3", TReportDesignModel::NewTemplate(), {});
    designer.show();
    TReportDesignModel& model = designer.Model();
    TReportDesignCanvas* canvas = designer.Canvas();
    // Converts page coordinates to canvas widget pixels for the synthetic mouse events.
    auto at = [](const QPointF& page) { return TReportDesignCanvas::ToWidget(page).toPoint(); };

    const double dataTop = model.Band(1).top;
    canvas->SetInsertTool(ObjectType::Text);
    // A click at page y dataTop + 2 places the text at band-relative (50, 2) and selects it.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at({50, dataTop + 2}));
    QCOMPARE(model.Band(1).objects.size(), 1);
    QCOMPARE(model.Object(1, 0).rect.topLeft(), QPointF(50, 2));
    QCOMPARE(canvas->SelectedBand(), 1);
    QCOMPARE(canvas->SelectedObject(), 0);

    // The tool is used up: the next click selects.
    QTest::mousePress(canvas, Qt::LeftButton, {}, at({60, dataTop + 10}));
    // The drag moves the text by (30, 198), from (50, 2) to (80, 200). The band clamps y to 24 -
    // 20 = 4.
    QTest::mouseMove(canvas, at({90, dataTop + 200}));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at({90, dataTop + 200}));
    QCOMPARE(model.Band(1).objects.size(), 1);
    QCOMPARE(model.Object(1, 0).rect.topLeft(), QPointF(80, 4)); // 24 high band, 20 high text

    const QRectF header = model.BandRect(0);
    // Pressing exactly on the header's bottom edge grabs the edge, so the 30 px drag grows the
    // band and pushes the master band down by 30.
    QTest::mousePress(canvas, Qt::LeftButton, {}, at({300, header.bottom()}));
    QTest::mouseMove(canvas, at({300, header.bottom() + 30}));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at({300, header.bottom() + 30}));
    QCOMPARE(model.Band(0).height, header.height() + 30);
    QCOMPARE(model.Band(1).top, dataTop + 30);

    // Delete removes the selected band, leaving only the master band.
    QTest::keyClick(canvas, Qt::Key_Delete); // the header band is selected now
    QCOMPARE(bandOrder(model), QString("主数据"));
}

// The whole road: a missing file opens a new template, a text goes into the
// page header, 保存 writes it, the file reads back and prints the company.
void TestReportDesigner::designedTemplateRenders() {
    TestHome home;
    RecordingMessageService messages;
    // The file does not exist yet, so the designer opens a new template, and the Report folder is
    // created so that Save can write into it.
    const QString path = home.file("Report/新报表.fr3");
    QVERIFY(QDir().mkpath(home.file("Report")));
    ModalWatcher watcher;
    QString title;
    bool saved = false;
    // Whatever happens inside, the window closes, so a failure cannot hang the test.
    watcher.expect([&](QDialog* d) {
        if (auto* designer = qobject_cast<TReportDesignerDialog*>(d)) {
            title = designer->windowTitle();
            addCompanyText(designer);
            saved = designer->Save();
        }
        d->reject();
    });
    // This blocks in the designer's modal loop, where the watcher edits, saves and then rejects
    // the dialog.
    QVERIFY(ShowReportDesigner(nullptr, path, {companySample(), mainSample()}));
    QVERIFY(watcher.shown);
    // The title is 报表设计 - followed by the file name.
    QCOMPARE(title, QString("报表设计 - 新报表.fr3"));
    QVERIFY(saved);
    QVERIFY(messages.messages.isEmpty()); // saved, so closing asked nothing

    TReportTemplate read;
    QString error;
    // Reading the saved file back proves that the text survived the round trip through Fr3File.
    QVERIFY2(Fr3File::Read(path, &read, &error), qPrintable(error));
    QVERIFY(findText(read, BandType::PageHeader, "[VnCs.\"Company\"]"));
    // Rendering with the same samples replaces [VnCs."Company"] with the company value in the
    // sample row.
    const TRenderedReport rendered = ReportRenderer::Render(read, {companySample(), mainSample()});
    QVERIFY(!rendered.pages.isEmpty());
    QVERIFY(anyItemText(rendered, "华东商贸有限公司"));
}

// Closing a changed template asks; yes saves, no leaves the file as it was.
void TestReportDesigner::closeAsksToSave_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestReportDesigner::closeAsksToSave() {
    QFETCH(bool, answer);
    TestHome home;
    RecordingMessageService messages;
    // The queued answer is the reply to the save question.
    messages.answers.enqueue(answer);
    const QString path = home.file("报表.fr3");
    TReportDesignerDialog designer(path, TReportDesignModel::NewTemplate(), {companySample()});
    designer.show();
    addCompanyText(&designer);
    // reject asks the question because addCompanyText changed the model.
    designer.reject();
    QVERIFY(messages.contains("报表已修改，是否保存？"));
    QVERIFY(!designer.isVisible());
    // Yes writes the file; no leaves it uncreated.
    QCOMPARE(QFile::exists(path), answer);
    QCOMPARE(designer.Saved(), answer);
}

// A template the reader refuses is not opened (and so never overwritten).
void TestReportDesigner::unreadableTemplateIsKept() {
    TestHome home;
    RecordingMessageService messages;
    home.writeFile("坏.fr3", "not a template");
    ModalWatcher watcher;
    // The watcher would close any dialog that appeared, so an unexpected open could not hang the
    // test.
    watcher.expect([](QDialog* d) { d->reject(); });
    QVERIFY(!ShowReportDesigner(nullptr, home.file("坏.fr3"), {}));
    // Letting the queued timer fire makes watcher.shown reflect whether a modal dialog was ever
    // active.
    QCoreApplication::processEvents();
    QVERIFY(!watcher.shown);
    QVERIFY(messages.lastText().startsWith("报表模板无法打开："));
    QFile file(home.file("坏.fr3"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a template"));
}

// With a session, designing needs the right "报表设计": refused before the window opens.
void TestReportDesigner::designNeedsRight_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("granted");
    // Each engine that TestDatabase offers gets one row with the right and one row without it.
    for (auto engine : TestDatabase::engines()) {
        const QString e = SqlDialect(engine).name() + " ";
        QTest::newRow(qPrintable(e + "granted")) << int(engine) << true;
        QTest::newRow(qPrintable(e + "not granted")) << int(engine) << false;
    }
}

void TestReportDesigner::designNeedsRight() {
    QFETCH(int, engine);
    QFETCH(bool, granted);
    TestHome home;
    RecordingMessageService messages;
    TestDatabase t{SqlDialect::Engine(engine)};
    QVERIFY(t.ok());
    t.install();
    // Role 2 and user op are set up with a hashed password, so CheckLogin can succeed.
    t.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'制单')");
    t.db().Exec(
        "insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) values(2,'op','制单',?,2)",
        {PasswordHash::hash("pw")});
    // The installation's own right 报表设计.
    if (granted)
        t.db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                    "select 990001,2,Right_Id from APP_SysRight where Right_Flag='报表设计'");
    // The global CurSoft points at a local session. Reset clears it when the scope ends, including
    // an early return from a failed QVERIFY, so no dangling pointer is left.
    TMySoft soft;
    CurSoft = &soft;
    struct Reset {
        ~Reset() { CurSoft = nullptr; }
    } reset;
    QVERIFY(soft.CheckLogin("op", "pw"));
    // Clearing the messages here means only messages from the design attempt are checked below.
    messages.clear();

    const QString path = home.file("报表.fr3");
    ModalWatcher watcher;
    watcher.expect([&](QDialog* d) {
        if (auto* designer = qobject_cast<TReportDesignerDialog*>(d)) {
            addCompanyText(designer);
            designer->Save();
        }
        d->reject();
    });
    // Without the right, the call returns false before any window opens, so nothing is saved.
    QCOMPARE(ShowReportDesigner(nullptr, path, {companySample()}), granted);
    // When no modal ran, this lets the timer fire now, so shown is false rather than pending.
    QCoreApplication::processEvents();
    QCOMPARE(watcher.shown, granted);
    QCOMPARE(QFile::exists(path), granted);
    QCOMPARE(messages.contains("对不起，您没有报表设计的权限！"), !granted);
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
