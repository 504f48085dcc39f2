#pragma once
#include "VnReportExport.h"
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>

// A report template as our engine understands it. Positions and sizes of
// bands and objects are in the template file's own unit (pixels at 96 dpi,
// 3.77953 per millimetre); paper sizes and margins are in millimetres.
namespace VnReport {

inline constexpr double kPixelsPerMm = 96.0 / 25.4;

struct VNREPORT_EXPORT TReportFont {
    QString name = QStringLiteral("宋体");
    double sizePt = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const TReportFont&) const = default;
};

// Which sides of an object's box are drawn.
struct VNREPORT_EXPORT TReportFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 1; // pixels
    QColor color = Qt::black;
    bool operator==(const TReportFrame&) const = default;
};

enum class ObjectType { Text, Picture, Line, Rectangle, Barcode, Chart };

struct VNREPORT_EXPORT TReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    QRectF rect; // relative to the band's top left corner

    // Text: literal text with [expressions]. Barcode: the text (or [expression]) to encode.
    QString text;
    // A text bound to one field shows that field when `text` is empty.
    QString dataSet;
    QString dataField;
    TReportFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool allowHtml = false; // simple tags (b, i, u, br, font color) in the text
    TReportFrame frame;
    QColor fill; // invalid: transparent
    // How values of [expressions] are written: kind "" (as is), "numeric",
    // "date" or "text"; the format in the template's own notation
    // ("%2.2n", "#,##0.00", "yyyy-mm-dd").
    QString formatKind;
    QString displayFormat;

    // Picture: the encoded image (PNG, JPEG or BMP) and whether it keeps its
    // aspect ratio inside the box.
    QByteArray picture;
    bool keepAspect = true;

    // Line: from the box's top left to its bottom right corner (a zero width
    // or height gives a vertical or horizontal line). Rectangle: the box.
    double lineWidth = 1; // pixels

    QString barcodeType = QStringLiteral("Code128");

    // Chart: one series read from a data set: a label and a value per row.
    QString chartType = QStringLiteral("bar"); // "bar", "line" or "pie"
    QString chartTitle;
    QString chartDataSet;
    QString chartLabelField;
    QString chartValueField;

    // Attributes the reader did not interpret, written back unchanged.
    QList<QPair<QString, QString>> otherAttributes;

    bool operator==(const TReportObject&) const = default;
};

enum class BandType {
    ReportTitle,   // once, at the start
    PageHeader,    // top of every page
    Header,        // above the rows of a data band (repeated on each page)
    MasterData,    // once per row of its data set
    DetailData,    // once per row of its data set, inside each master row
    GroupHeader,   // when its condition's value changes
    GroupFooter,   // after the rows of a group
    Footer,        // after the rows of a data band (sums)
    PageFooter,    // bottom of every page
    ReportSummary, // once, at the end
};

struct VNREPORT_EXPORT TReportBand {
    BandType type = BandType::MasterData;
    QString name;
    double top = 0; // order on the design page; bands are kept sorted by it
    double height = 0;
    QString dataSet;   // data bands: the data set whose rows they repeat
    QString condition; // group header: the expression that starts a new group
    bool startNewPage = false;
    QList<TReportObject> objects;
    QList<QPair<QString, QString>> otherAttributes;
    bool operator==(const TReportBand&) const = default;
};

struct VNREPORT_EXPORT TReportPage {
    QString name = QStringLiteral("Page1");
    double paperWidth = 210; // millimetres, portrait
    double paperHeight = 297;
    double leftMargin = 10;
    double topMargin = 10;
    double rightMargin = 10;
    double bottomMargin = 10;
    bool landscape = false;
    QList<TReportBand> bands;
    bool operator==(const TReportPage&) const = default;
};

struct VNREPORT_EXPORT TReportTemplate {
    QString version;
    QList<TReportPage> pages;
    QStringList dataSets; // names of the data sets the template declares
    // What the reader met but does not run or draw (scripts, dialog pages,
    // database components, unknown objects), one Chinese line each.
    QStringList skipped;
    bool operator==(const TReportTemplate&) const = default;
};

} // namespace VnReport
