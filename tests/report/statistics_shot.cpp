// Picture of a statistics page for the documentation: 客户销售统计 over the
// approved demo documents of January 2026, rendered and painted at 150 dpi.
//   statistics_shot FILE.png [report]
#include "DocumentApproval.h"
#include "IniInfo.h"
#include "ReportRunner.h"
#include "SchemaInstaller.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "TjbbCondition.h"
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

using namespace VnReport;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // argv[1] is the PNG to write and an optional argv[2] picks the report, 客户销售统计 when absent;
    // with no path the program exits with 2.
    if (argc < 2) {
        qWarning("statistics_shot FILE.png [report]");
        return 2;
    }
    const QString report = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("客户销售统计");
    TestHome home;
    home.copyDist();
    TestDatabase database(SqlDialect::SQLite);
    database.install(true);
    // The demo SQL is found through VNDESK_SOURCE_DIR; each approval step taken from it is applied
    // in order so the report sees approved documents.
    QFile demo(qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema/demo.sql");
    if (!demo.open(QIODevice::ReadOnly))
        return 1;
    for (const auto& s : TSchemaInstaller::ApprovalsOf(QString::fromUtf8(demo.readAll())))
        ApplyDemoStep(s.action, s.kind, s.headId);

    // The company header as the program keeps it after a login.
    TVnQuery company;
    // Each PuFlag and PuValue row becomes one key of the same name in the option ini's 帐套用户资料
    // section.
    database.db().Query("select PuFlag, PuValue from APP_PuFlag where Fz_Flag=?",
                        {QStringLiteral("帐套用户资料")}, company);
    for (company.First(); !company.Eof(); company.Next())
        IniInfo::WriteString(IniInfo::OptionListIni(), QStringLiteral("帐套用户资料"),
                             company.FieldByName("PuFlag").AsString(),
                             company.FieldByName("PuValue").AsString());

    const QDate start(2026, 1, 1);
    const QDate end(2026, 1, 31);
    // Fragments cover 1 to 31 January, with an extra QT_TJ fragment whose text is empty.
    auto fragments = TjbbCondition::PeriodFragments(start, end);
    fragments.append({QStringLiteral("QT_TJ"), QString(), {}});
    QList<TReportDataSet> sets;
    QString error;
    const QString folder = home.file(QStringLiteral("HqTjbb/"));
    // Data sets come from Tjbb.ini in the HqTjbb folder; on failure the reason is printed and the
    // exit code is 1.
    if (!ReportRunner::LoadDataSets(&database.db(), folder + "Tjbb.ini", report, fragments, &sets, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    // The company data set also carries TjQx, the printed text of the period.
    sets << ReportRunner::CompanyDataSet(report,
                                         {{QStringLiteral("TjQx"), TjbbCondition::PeriodText(start, end)}});
    TRenderedReport rendered;
    // A failed render or one with no pages exits with 1; only the first page is painted.
    if (!ReportRunner::RenderReport(ReportRunner::TemplatePath(folder, report), sets, &rendered, &error) ||
        rendered.pages.isEmpty()) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    const TRenderedPage& page = rendered.pages.first();
    // 150 dots per inch over 25.4 mm gives about 5.906 dots per mm, so a page 210 wide becomes
    // qRound(1240.2) = 1240 pixels.
    const double dotsPerMm = 150 / 25.4;
    QImage image(qRound(page.size.width() * dotsPerMm), qRound(page.size.height() * dotsPerMm),
                 QImage::Format_RGB32);
    // QImage leaves its pixels uninitialised, so the page is painted onto white.
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportRenderer::PaintPage(painter, page, QRectF(QPointF(0, 0), image.size()));
    // The painter is ended before saving so all painting is finished; the exit code is 0 only when
    // the PNG is saved.
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
