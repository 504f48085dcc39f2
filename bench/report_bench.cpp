// Report output: 1,000 five-line sales documents rendered from a template
// and written into one PDF, against the floor of drawing the same texts and
// frames with QPainter on a QPdfWriter directly, in the same run.
//
//   build/bin/bench_report [documents] [--keep DIR]
#include "ReportExport.h"
#include "ReportFonts.h"
#include "ReportRenderer.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace VnReport;

namespace {

// Template geometry is written in millimetres and stored in the renderer's pixel units, so every
// size passes through kPixelsPerMm here.
double px(double mm) {
    return mm * kPixelsPerMm;
}

// Builds a text object whose x, y, w and h are millimetres relative to its band. The name comes
// from the position, so the object at (65, 0) is "Memo65_0", and objects at the same spot in
// different bands share a name. One flag sets all four frame edges.
TReportObject text(const QString& content, double x, double y, double w, double h = 6, bool framed = false,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    TReportObject o;
    o.type = ObjectType::Text;
    o.name = QStringLiteral("Memo%1_%2").arg(x).arg(y);
    o.text = content;
    o.rect = QRectF(px(x), px(y), px(w), px(h));
    o.align = align;
    // drawFloor checks only frame.left before drawing a rectangle, so setting the edges together
    // keeps both outputs drawing the same frames.
    o.frame.left = o.frame.top = o.frame.right = o.frame.bottom = framed;
    return o;
}

// A table cell for a number: always at band y 0, 6 mm high, framed and right-aligned, with a
// numeric display format added on top of the plain text object.
TReportObject amount(const QString& content, double x, double w) {
    TReportObject o = text(content, x, 0, w, 6, true, Qt::AlignRight | Qt::AlignVCenter);
    o.formatKind = QStringLiteral("numeric");
    o.displayFormat = QStringLiteral("%2.2n");
    return o;
}

// The band name is derived from top, so distinct tops give distinct names. Only the height is
// converted to pixels; top is stored as passed.
TReportBand band(BandType type, double top, double heightMm, const QList<TReportObject>& objects,
                 const QString& dataSet = {}) {
    TReportBand b;
    b.type = type;
    b.name = QStringLiteral("Band%1").arg(top);
    b.top = top;
    b.height = px(heightMm);
    b.dataSet = dataSet;
    b.objects = objects;
    return b;
}

// A sales document as the shipped templates lay it out: company head,
// document head, five lines in a table, totals with the amount in capitals.
TReportTemplate salesTemplate() {
    // The title spans 190 of the page's 210 mm and is centred in that width.
    TReportObject title =
        text(QStringLiteral("[VnCs.\"Company\"]销售单"), 0, 0, 190, 9, false, Qt::AlignCenter);
    title.font.sizePt = 16;
    title.font.bold = true;
    TReportPage page;
    page.paperWidth = 210;
    page.paperHeight = 148;
    // The bands are listed in page order. Each data band's dataSet names the data set its field
    // references point into.
    page.bands = {
        band(BandType::ReportTitle, 0, 10, {title}),
        band(BandType::MasterData, 20, 14,
             {text(QStringLiteral("单号：[<Head.\"BillCode\">]"), 0, 0, 60),
              text(QStringLiteral("日期：[<Head.\"BillDate\">]"), 65, 0, 60),
              text(QStringLiteral("客户：[<Head.\"Customer\">]"), 0, 7, 125),
              text(QStringLiteral("地址：[VnCs.\"Address\"]"), 130, 7, 60)},
             QStringLiteral("Head")),
        band(BandType::Header, 40, 6,
             {text(QStringLiteral("序号"), 0, 0, 12, 6, true),
              text(QStringLiteral("货品名称"), 12, 0, 78, 6, true),
              text(QStringLiteral("数量"), 90, 0, 25, 6, true),
              text(QStringLiteral("单价"), 115, 0, 35, 6, true),
              text(QStringLiteral("金额"), 150, 0, 40, 6, true)}),
        band(BandType::DetailData, 60, 6,
             {text(QStringLiteral("[Line#]"), 0, 0, 12, 6, true),
              text(QStringLiteral("[<Lines.\"GoodsName\">]"), 12, 0, 78, 6, true),
              amount(QStringLiteral("[<Lines.\"Qty\">]"), 90, 25),
              amount(QStringLiteral("[<Lines.\"Price\">]"), 115, 35),
              amount(QStringLiteral("[<Lines.\"Amount\">]"), 150, 40)},
             QStringLiteral("Lines")),
        band(BandType::Footer, 80, 14,
             {text(QStringLiteral("合计"), 0, 0, 90, 6, true),
              amount(QStringLiteral("[SUM(<Lines.\"Qty\">)]"), 90, 25), text(QString(), 115, 0, 35, 6, true),
              amount(QStringLiteral("[SUM(<Lines.\"Amount\">)]"), 150, 40),
              text(QStringLiteral("大写金额：[Vn_MoneyCn(SUM(<Lines.\"Amount\">))]"), 0, 7, 190)}),
        band(BandType::PageFooter, 100, 8,
             {text(QStringLiteral("制单：管理员"), 0, 0, 60), text(QStringLiteral("客户签收："), 65, 0, 60),
              text(QStringLiteral("第[Page#]页"), 150, 0, 40, 6, false, Qt::AlignRight | Qt::AlignVCenter)}),
    };
    TReportTemplate t;
    t.pages << page;
    return t;
}

// Document n gets its own head and lines, so every document differs; main uses n = 0 only for the
// warm-up. The bill code pads n to five digits, so n = 42 gives the suffix 00042, and the customer
// number cycles through n % 97.
QList<TReportDataSet> documentData(int n) {
    TReportDataSet cs{QStringLiteral("VnCs"),
                      {QStringLiteral("Company"), QStringLiteral("Address")},
                      {{QStringLiteral("好运商贸有限公司"), QStringLiteral("杭州市西湖区文三路 88 号")}}};
    TReportDataSet head{QStringLiteral("Head"),
                        {QStringLiteral("BillCode"), QStringLiteral("BillDate"), QStringLiteral("Customer")},
                        {{QStringLiteral("XS2026%1").arg(n, 5, 10, QLatin1Char('0')),
                          QStringLiteral("2026-12-13"), QStringLiteral("客户%1商行").arg(n % 97)}}};
    TReportDataSet lines{QStringLiteral("Lines"),
                         {QStringLiteral("GoodsName"), QStringLiteral("Qty"), QStringLiteral("Price"),
                          QStringLiteral("Amount")},
                         {}};
    // Five lines per document. For n = 1 and i = 0: qty = 1 + 1 % 17 = 2, price = 12.5 + 7 / 4.0 =
    // 14.25, amount = 28.5.
    for (int i = 0; i < 5; ++i) {
        const double qty = 1 + (n + i) % 17;
        const double price = 12.5 + ((n * 7 + i * 13) % 900) / 4.0;
        lines.rows << QVariantList{QStringLiteral("货品%1 规格%2").arg((n + i) % 500).arg(i), qty, price,
                                   qty * price};
    }
    return {cs, head, lines};
}

// The floor: the same texts and frames drawn straight onto the PDF writer.
void drawFloor(const TRenderedReport& report, const QString& path) {
    // The page size is taken from the first rendered page only, so every page is assumed to share
    // it.
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(report.pages.first().size, QPageSize::Millimeter));
    QPainter painter(&writer);
    // 300 dots per inch is about 11.81 dots per millimetre; rendered rects are in millimetres and
    // are scaled by this.
    const double perMm = 300 / 25.4;
    QFont lastFont;
    TReportFont lastReportFont;
    bool hasFont = false;
    for (int p = 0; p < report.pages.size(); ++p) {
        // QPdfWriter starts with one page open, so a new page is needed only before the second and
        // later pages.
        if (p > 0)
            writer.newPage();
        for (const TRenderedItem& item : report.pages[p].items) {
            const QRectF r(item.rect.topLeft() * perMm, item.rect.size() * perMm);
            if (item.frame.left)
                painter.drawRect(r);
            // Frames are drawn before this check, so blank framed cells, such as the empty footer
            // cell at 115 mm, still get their rectangle.
            if (item.kind != TRenderedItem::Text || item.text.isEmpty())
                continue;
            // setFont is called only when the report font changes, which saves a conversion on
            // every item of a run in the same font.
            if (!hasFont || !(item.font == lastReportFont)) {
                lastFont = ReportFonts::ToQFont(item.font); // the writer works at 300 dpi
                lastReportFont = item.font;
                hasFont = true;
                painter.setFont(lastFont);
            }
            painter.drawText(r, int(item.align), item.text);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Forces the offscreen platform only when the variable is unset, so the benchmark runs without
    // a display but a value the user set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Falls back to 1000 unless the first argument is a positive integer; "--keep" in that place
    // reads as 0 and also gives the default.
    const int documents = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 1000;
    const int keepAt = int(args.indexOf(QStringLiteral("--keep")));
    QTemporaryDir tmp;
    // --keep counts only if a directory follows it; otherwise files go to the temporary directory,
    // which QTemporaryDir removes when main returns.
    const QString dir = keepAt > 0 && keepAt + 1 < args.size() ? args[keepAt + 1] : tmp.path();
    const TReportTemplate t = salesTemplate();

    // Warm up fonts and the PDF engine so neither side pays for the first use.
    {
        // The warm-up result and its error are discarded.
        TRenderedReport warm = ReportRenderer::Render(t, documentData(0));
        QString error;
        ReportExport::ToPdf(warm, dir + QStringLiteral("/warm.pdf"), &error);
        drawFloor(warm, dir + QStringLiteral("/warm-floor.pdf"));
    }

    // floorMs starts huge so that the first qMin takes the first pass's time.
    double renderMs = 0, writeMs = 0, floorMs = 1e18;
    TRenderedReport all;
    // Best of three passes. Render and PDF times are kept as a pair from the pass with the lowest
    // sum, while the floor's minimum is taken on its own.
    for (int pass = 0; pass < 3; ++pass) {
        QElapsedTimer timer;
        timer.start();
        TRenderedReport report;
        for (int n = 1; n <= documents; ++n)
            ReportRenderer::Append(report, ReportRenderer::Render(t, documentData(n)));
        const double r = timer.nsecsElapsed() / 1e6;
        QString error;
        if (!ReportExport::ToPdf(report, dir + QStringLiteral("/report.pdf"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The timer keeps running across the export, so the PDF time is the total minus the render
        // part.
        const double w = timer.nsecsElapsed() / 1e6 - r;
        if (pass == 0 || r + w < renderMs + writeMs) {
            renderMs = r;
            writeMs = w;
        }
        QElapsedTimer floorTimer;
        floorTimer.start();
        drawFloor(report, dir + QStringLiteral("/floor.pdf"));
        floorMs = qMin(floorMs, floorTimer.nsecsElapsed() / 1e6);
        // Only the last pass's report is kept for the counts and warnings printed below.
        all = report;
    }
    int texts = 0;
    for (const TRenderedPage& page : all.pages)
        for (const TRenderedItem& item : page.items)
            texts += item.kind == TRenderedItem::Text ? 1 : 0;
    QTextStream out(stdout);
    out << QStringLiteral("documents %1, pages %2, texts %3, warnings %4\n")
               .arg(documents)
               .arg(all.pages.size())
               .arg(texts)
               .arg(all.warnings.size());
    for (const QString& w : all.warnings)
        out << "  " << w << "\n";
    // The ratio is full pipeline time over floor time; 2.00 means the report path took twice as
    // long as drawing directly.
    out << QStringLiteral("render %1 ms + PDF %2 ms = %3 ms; floor %4 ms; ratio %5x\n")
               .arg(renderMs, 0, 'f', 0)
               .arg(writeMs, 0, 'f', 0)
               .arg(renderMs + writeMs, 0, 'f', 0)
               .arg(floorMs, 0, 'f', 0)
               .arg((renderMs + writeMs) / floorMs, 0, 'f', 2);
    // Both sizes come from the last pass's files and are truncated to whole kilobytes.
    out << QStringLiteral("PDF size %1 KB, floor %2 KB\n")
               .arg(QFile(dir + QStringLiteral("/report.pdf")).size() / 1024)
               .arg(QFile(dir + QStringLiteral("/floor.pdf")).size() / 1024);
    return 0;
}
