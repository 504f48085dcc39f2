/*
 * Drives the report preview dialog the way a user would: page buttons, export to files, the save
 * dialog, the warnings line and zoom. Each test builds a two-page report with twoPages and finds
 * controls by their visible captions through button and counterText, so changing a caption breaks
 * these tests. Exports are written under a TestHome folder, and the message text they produce is
 * read back from a RecordingMessageService. A ModalWatcher answers a modal dialog from a
 * zero-delay timer, because the dialog's own event loop blocks the test until the dialog closes.
 */
#include "RecordingMessageService.h"
#include "ReportPreview.h"
#include "ReportPreviewDialog.h"
#include "TestHome.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace VnReport;

namespace {

// Runs `act` on the modal dialog that opens next (after the event loop starts).
struct ModalWatcher {
    // This is set only when the timer fires, and it stays false if no modal dialog was active at
    // that moment.
    bool shown = false;
    // Must be called before the call that opens the dialog, and the watcher must outlive that call
    // because the timer captures this.
    void expect(std::function<void(QDialog*)> act) {
        // A zero-delay timer fires when an event loop next runs, which for a modal exec is the
        // dialog's own loop.
        QTimer::singleShot(0, [this, act] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            shown = dlg != nullptr;
            if (dlg)
                act(dlg);
        });
    }
};

TRenderedPage textPage(const QString& text) {
    TRenderedPage page;
    // An A4 portrait page, in millimetres, with one text item, so each page's text can be found in
    // an exported PDF.
    page.size = QSizeF(210, 297);
    TRenderedItem item;
    item.rect = QRectF(20, 20, 120, 10);
    item.text = text;
    page.items << item;
    return page;
}

TRenderedReport twoPages() {
    TRenderedReport report;
    report.pages << textPage(QStringLiteral("第一页内容")) << textPage(QStringLiteral("第二页内容"));
    return report;
}

// Returns the first tool button whose caption matches exactly, or null.
QToolButton* button(QWidget* dialog, const QString& text) {
    for (auto* b : dialog->findChildren<QToolButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The page counter is the label that begins with 第 followed by a space.
QString counterText(QWidget* dialog) {
    for (auto* label : dialog->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("第 ")))
            return label->text();
    return QString();
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // Waits with Qt's default limit of 30 seconds; whatever output exists is returned either way.
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void pageButtons_data();
    void pageButtons();
    void exportFiles_data();
    void exportFiles();
    void exportThroughFileDialog();
    void emptyReportShowsNoWindow();
    void warningsLine();
    void zoom();
};

// The counter follows the page buttons and stops at both ends.
void TestReportPreview::pageButtons_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("nextEnabled");
    // With two pages, next and last are enabled only on page 1, and first only on page 2. Extra
    // clicks past the end leave the counter on page 2.
    QTest::newRow("opened") << QStringList{} << "第 1 页 / 共 2 页" << true;
    QTest::newRow("next") << QStringList{"下一页"} << "第 2 页 / 共 2 页" << false;
    QTest::newRow("next past the end") << QStringList{"下一页", "末页", "下一页"} << "第 2 页 / 共 2 页" << false;
    QTest::newRow("last then prior") << QStringList{"末页", "上一页"} << "第 1 页 / 共 2 页" << true;
    QTest::newRow("last then first") << QStringList{"末页", "首页"} << "第 1 页 / 共 2 页" << true;
}

void TestReportPreview::pageButtons() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, counter);
    QFETCH(bool, nextEnabled);
    TReportPreviewDialog dialog(twoPages(), "销售单");
    QCOMPARE(dialog.windowTitle(), QString("销售单 - 预览"));
    dialog.show();
    for (const QString& caption : clicks) {
        QToolButton* b = button(&dialog, caption);
        QVERIFY2(b, qPrintable(caption));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QCOMPARE(counterText(&dialog), counter);
    // Next and last share one enabled state, and first has the opposite one.
    QCOMPARE(button(&dialog, "下一页")->isEnabled(), nextEnabled);
    QCOMPARE(button(&dialog, "末页")->isEnabled(), nextEnabled);
    QCOMPARE(button(&dialog, "首页")->isEnabled(), !nextEnabled);
}

// What 导出 writes once a file is chosen; a failure is told and leaves no file.
void TestReportPreview::exportFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("pdf") << "销售单.pdf" << true << "已导出到：";
    QTest::newRow("csv") << "销售单.csv" << true << "已导出到：";
    // A missing folder makes the export fail, leaves no file and reports 导出失败：.
    QTest::newRow("missing folder") << "没有此目录/销售单.pdf" << false << "导出失败：";
}

void TestReportPreview::exportFiles() {
    QFETCH(QString, name);
    QFETCH(bool, written);
    QFETCH(QString, message);
    TestHome home;
    RecordingMessageService messages;
    const QString path = home.file(name);
    TReportPreviewDialog dialog(twoPages(), "销售单");
    // ExportToFile writes straight to the path with no dialog; its result, the file's presence and
    // the message must all agree.
    QCOMPARE(dialog.ExportToFile(path), written);
    QCOMPARE(QFile::exists(path), written);
    QVERIFY2(messages.lastText().startsWith(message), qPrintable(messages.lastText()));
    // The PDF's text must contain the text of both pages.
    if (written && path.endsWith(".pdf")) {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        const QString text = pdfText(path);
        QVERIFY2(text.contains("第一页内容") && text.contains("第二页内容"), qPrintable(text));
    }
}

// The save dialog as a user fills it: the PDF type and a bare name.
void TestReportPreview::exportThroughFileDialog() {
    TestHome home;
    RecordingMessageService messages;
    TReportPreviewDialog dialog(twoPages(), "销售单");
    ModalWatcher watcher;
    watcher.expect([&](QDialog* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        QVERIFY(files);
        // Fills in the dialog as a user would: the folder, the PDF filter and a name without an
        // extension, then accepts.
        files->setDirectory(home.path());
        files->selectNameFilter("PDF 文件 (*.pdf)");
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText("今日单据");
        d->accept();
    });
    // Export opens the save dialog modally, and the watcher answers it from inside that loop.
    QVERIFY(dialog.Export());
    QVERIFY(watcher.shown);
    // The .pdf extension comes from the chosen filter.
    QFile pdf(home.file("今日单据.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with the %PDF- header.
    QVERIFY(pdf.read(5) == "%PDF-");
}

// A report without pages says so and opens no window.
void TestReportPreview::emptyReportShowsNoWindow() {
    RecordingMessageService messages;
    TRenderedReport empty;
    empty.warnings << "数据集“Main”不存在。";
    ModalWatcher watcher;
    // Any dialog that does appear is rejected, so the test cannot hang.
    watcher.expect([](QDialog* d) { d->reject(); });
    ShowReportPreview(nullptr, empty, "销售单");
    // Lets the watcher's timer fire; shown must stay false because no modal dialog opened.
    QCoreApplication::processEvents();
    QVERIFY(!watcher.shown);
    // Exactly one message is shown, and it names the report, the lack of content and the warning.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.lastText().contains("销售单"));
    QVERIFY(messages.lastText().contains("没有可预览的内容"));
    QVERIFY(messages.lastText().contains("数据集“Main”不存在。"));
}

// The template's ignored script is named under the tool bar; the full list opens on demand.
void TestReportPreview::warningsLine() {
    TRenderedReport plain = twoPages();
    TReportPreviewDialog quiet(plain, "销售单");
    // A report with no warnings gets no warnings line.
    QVERIFY(!quiet.WarningsVisible());

    TRenderedReport report = twoPages();
    report.warnings << "脚本未执行：PascalScript" << "表达式无法计算：[Main.\"X\"]";
    TReportPreviewDialog dialog(report, "销售单");
    dialog.show();
    QVERIFY(dialog.WarningsVisible());
    bool named = false;
    for (auto* label : dialog.findChildren<QLabel*>())
        named = named || (label->isVisible() && label->text().startsWith("报表提示：脚本未执行：PascalScript") &&
                          label->text().contains("共 2 条"));
    QVERIFY(named);
    // The full list starts collapsed; clicking 展开 expands it, and the button then reads 收起.
    QVERIFY(!dialog.WarningsExpanded());
    QTest::mouseClick(button(&dialog, "展开"), Qt::LeftButton);
    QVERIFY(dialog.WarningsExpanded());
    QVERIFY(button(&dialog, "收起"));
}

// Percentages scale the page; whole page fits the window; Ctrl+wheel steps by 10%.
void TestReportPreview::zoom() {
    TReportPreviewDialog dialog(twoPages(), "销售单");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<TReportPageView*>();
    QVERIFY(view);
    dialog.SetZoom(100);
    const int paperMargins = 24; // grey space around the paper, both sides
    // The view's width minus those margins is the paper width in pixels.
    const int paper100 = view->width() - paperMargins;
    QVERIFY(paper100 > 700);
    dialog.SetZoom(200);
    const int paper200 = view->width() - paperMargins;
    // At 200% the paper width must double, within 2 pixels of rounding.
    QVERIFY2(std::abs(paper200 - 2 * paper100) <= 2, qPrintable(QString::number(paper200)));
    // Values above the maximum are clamped to 200.
    dialog.SetZoom(500);
    QCOMPARE(dialog.Zoom(), 200);

    // kWholePage shrinks the page until it fits inside the scroll area's viewport.
    dialog.SetZoom(TReportPreviewDialog::kWholePage);
    auto* scroll = dialog.findChild<QScrollArea*>();
    QVERIFY(view->height() <= scroll->viewport()->height());
    QVERIFY(view->width() <= scroll->viewport()->width());

    dialog.SetZoom(100);
    // An angle delta of 120 is one wheel notch; with Ctrl held it raises the zoom by one step,
    // from 100 to 110.
    QWheelEvent wheel(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &wheel);
    QCOMPARE(dialog.Zoom(), 110);
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
