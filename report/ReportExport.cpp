/*
 * Turns a rendered report, made of pages of items placed in millimetres, into a PDF, a print job,
 * or a CSV, XLSX or HTML file; ToFile chooses the writer by file suffix. PDF and printing paint
 * each page through ReportRenderer::PaintPage onto a device-pixel rectangle. CSV and XLSX first
 * rebuild a grid from the positions of the text items with layoutCells, then turn printed numbers
 * back into numbers with parseNumber. HTML places every item as an absolutely positioned block
 * sized in millimetres. All file writers go through QSaveFile, so the target is replaced only on
 * commit, and failures come back as a message in *error.
 */
#include "ReportExport.h"
#include "GridExporter.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocumentFragment>
#include <algorithm>
#include <xlsxwriter.h>

namespace VnReport::ReportExport {

namespace {

// PDF dots per inch. ToPdf derives 300 / 25.4 ≈ 11.81 pixels per millimetre from it.
const int kPdfResolution = 300;
// Texts whose tops lie closer than this share a row; lefts, a column.
const double kCellToleranceMm = 2.0;

// Message naming the target in native separators, followed by the reason.
QString fileError(const QString& path, const QString& reason) {
    return QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

// ---- PDF and printer ----

void setPdfPage(QPdfWriter& writer, const TRenderedPage& page) {
    // Each page sets its own size in millimetres, so one PDF may mix paper sizes.
    writer.setPageSize(QPageSize(page.size, QPageSize::Millimeter));
    writer.setPageOrientation(QPageLayout::Portrait); // page.size already has its orientation
}

// ---- cells for the spreadsheet and CSV writers ----

struct Cell {
    // Zero-based row and column of a spreadsheet cell. numeric starts from the rendered item's
    // flag and is cleared when a second text joins the cell.
    int row = 0;
    int column = 0;
    QString text;
    bool numeric = false;
};

// rows grows across all pages in turn. columns comes from column starts shared by every page.
struct Cells {
    QList<Cell> cells;
    int rows = 0;
    int columns = 0;
};

// Lefts closer than the tolerance become one column.
QList<double> columnStarts(const TRenderedReport& report) {
    // Collects the left edges of all non-empty texts on every page and sorts them. A new start
    // opens only when a left edge lies more than the tolerance past the last start, not past its
    // neighbour. For example, 10, 11.5, 13 and 40 give starts 10, 13 and 40, because 11.5 − 10 =
    // 1.5 stays within the tolerance but 13 − 10 = 3 does not.
    QList<double> lefts;
    for (const TRenderedPage& page : report.pages)
        for (const TRenderedItem& item : page.items)
            if (item.kind == TRenderedItem::Text && !item.text.isEmpty())
                lefts << item.rect.left();
    std::sort(lefts.begin(), lefts.end());
    QList<double> starts;
    for (const double x : lefts)
        if (starts.isEmpty() || x - starts.last() > kCellToleranceMm)
            starts << x;
    return starts;
}

// Picks the last start that is not beyond x plus the tolerance. With starts 10, 13 and 40, x =
// 11.5 gives column 1 (13 ≤ 13.5). An x below every start gives column 0.
int columnOf(const QList<double>& starts, double x) {
    int column = 0;
    for (int i = 0; i < starts.size(); ++i)
        if (starts[i] <= x + kCellToleranceMm)
            column = i;
    return column;
}

// Texts of every page in rows (tops clustered) and columns (lefts
// clustered); texts meeting in one cell are joined by a space.
Cells layoutCells(const TRenderedReport& report) {
    Cells out;
    const QList<double> starts = columnStarts(report);
    out.columns = int(starts.size());
    for (const TRenderedPage& page : report.pages) {
        // Only non-empty text items take part; lines, rectangles and images are left out of the
        // grid.
        QList<const TRenderedItem*> texts;
        for (const TRenderedItem& item : page.items)
            if (item.kind == TRenderedItem::Text && !item.text.isEmpty())
                texts << &item;
        // Sorted by top, then by left. stable_sort keeps page order when both are equal, so joined
        // texts keep their printed order.
        std::stable_sort(texts.begin(), texts.end(), [](const TRenderedItem* a, const TRenderedItem* b) {
            return a->rect.top() < b->rect.top() ||
                   (a->rect.top() == b->rect.top() && a->rect.left() < b->rect.left());
        });
        // The very low start value makes the first text open a row. After that, a text opens a new
        // row only when its top is more than the tolerance below the top of the text that opened
        // the current row.
        double rowTop = -1e9;
        QHash<int, int> cellAt; // column -> index in out.cells, in the current row
        for (const TRenderedItem* item : texts) {
            if (item->rect.top() - rowTop > kCellToleranceMm) {
                rowTop = item->rect.top();
                ++out.rows;
                cellAt.clear();
            }
            const int column = columnOf(starts, item->rect.left());
            // Rich text is reduced to plain text, and line breaks become spaces, so each cell
            // holds one line.
            QString text =
                item->html ? QTextDocumentFragment::fromHtml(item->text).toPlainText() : item->text;
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // A second text in the same row and column is appended after a space. The joined text
            // is no longer one number, so it is written as text.
            if (cellAt.contains(column)) {
                Cell& cell = out.cells[cellAt.value(column)];
                cell.text += QLatin1Char(' ') + text;
                cell.numeric = false;
                continue;
            }
            cellAt.insert(column, int(out.cells.size()));
            out.cells << Cell{out.rows - 1, column, text, item->numeric};
        }
    }
    return out;
}

// A printed number back as a number: grouping commas and a currency sign dropped.
bool parseNumber(const QString& text, double* value) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QChar(0xA5)); // ¥
    // Full-width yen sign as well.
    t.remove(QChar(0xFFE5));
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

// A spreadsheet number format that shows the number as printed ("#,##0.00").
QString numberFormat(const QString& text) {
    // Decimals are counted from the first dot to the end of the text. So "1,234.50" gives
    // "#,##0.00", and "12" gives "0".
    const int dot = int(text.indexOf(QLatin1Char('.')));
    const int decimals = dot < 0 ? 0 : int(text.size()) - dot - 1;
    QString format = text.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return format;
}

// Writes through a temporary file: a failure leaves nothing behind.
bool writeWhole(const QString& path, const QByteArray& data, QString* error) {
    // QSaveFile writes to a temporary file and renames it over the target on commit. A failed
    // write makes commit fail, and the old file stays untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = fileError(path, file.errorString());
        return false;
    }
    file.write(data);
    if (!file.commit()) {
        *error = fileError(path, file.errorString());
        return false;
    }
    return true;
}

// ---- HTML ----

QString cssColor(const QColor& c) {
    // HexRgb drops alpha, so a translucent colour is written opaque.
    return c.name(QColor::HexRgb);
}

// Two decimals with the unit, e.g. 12.5 → "12.50mm".
QString mm(double v) {
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

// Right is tested first, so it wins when several horizontal flags are set. No horizontal flag
// gives left.
QString htmlAlign(Qt::Alignment a) {
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

// All four sides share one width in CSS pixels and one colour; only the sides the frame enables
// are written.
QString htmlBorders(const TReportFrame& f) {
    const QString side = QStringLiteral("%1px solid %2").arg(QString::number(f.width), cssColor(f.color));
    QString css;
    if (f.left)
        css += QStringLiteral("border-left:%1;").arg(side);
    if (f.top)
        css += QStringLiteral("border-top:%1;").arg(side);
    if (f.right)
        css += QStringLiteral("border-right:%1;").arg(side);
    if (f.bottom)
        css += QStringLiteral("border-bottom:%1;").arg(side);
    return css;
}

// The image is embedded as base64 PNG, so the HTML file needs no side files.
QString imageDataUri(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Every kind starts from a box built from the item's rectangle in millimetres, plus its fill when
// valid. Text falls through the switch and gets font and frame styling below.
QString htmlItem(const TRenderedItem& item) {
    const QRectF& r = item.rect;
    QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                      .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
    if (item.fill.isValid())
        box += QStringLiteral("background:%1;").arg(cssColor(item.fill));
    switch (item.kind) {
    case TRenderedItem::Line: {
        const QLineF& l = item.line;
        // A line gets its own box from its end points. A line taller than wide is drawn as a left
        // border, otherwise as a top border. For example, (0,0)–(0,30) has width 0 < height 30, so
        // it is drawn as a left border.
        const QRectF span = QRectF(l.p1(), l.p2()).normalized();
        return QStringLiteral(
                   "<div style=\"left:%1;top:%2;width:%3;height:%4;border-%5:%6px solid #000\"></div>\n")
            .arg(mm(span.left()), mm(span.top()), mm(span.width()), mm(span.height()),
                 span.width() < span.height() ? QStringLiteral("left") : QStringLiteral("top"),
                 QString::number(item.lineWidth));
    }
    case TRenderedItem::Rect:
        return QStringLiteral("<div style=\"%1border:%2px solid #000\"></div>\n")
            .arg(box, QString::number(item.lineWidth));
    case TRenderedItem::Image:
        return QStringLiteral("<img style=\"%1\" src=\"%2\">\n").arg(box, imageDataUri(item.image));
    case TRenderedItem::Text:
        break;
    }
    // Single quotes are removed from the font name so it cannot end the quoted font-family value
    // early.
    const TReportFont& f = item.font;
    QString style = box + htmlBorders(item.frame);
    style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;text-align:%4;")
                 .arg(QString(f.name).remove(QLatin1Char('\'')).toHtmlEscaped(), QString::number(f.sizePt),
                      cssColor(f.color), htmlAlign(item.align));
    if (f.bold)
        style += QStringLiteral("font-weight:bold;");
    if (f.italic)
        style += QStringLiteral("font-style:italic;");
    if (f.underline)
        style += QStringLiteral("text-decoration:underline;");
    if (!item.wordWrap)
        style += QStringLiteral("white-space:nowrap;");
    // Rich text is re-serialised through QTextDocumentFragment. Plain text is escaped, with its
    // line breaks turned into <br>.
    const QString body = item.html
                             ? QTextDocumentFragment::fromHtml(item.text).toHtml()
                             : item.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, body);
}

} // namespace

// An empty report is refused before any file is opened.
bool ToPdf(const TRenderedReport& report, const QString& path, QString* error) {
    if (report.pages.isEmpty()) {
        *error = QStringLiteral("报表没有页面，未写入文件“%1”").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = fileError(path, file.errorString());
        return false;
    }
    {
        // The writer is scoped so the PDF is finished and flushed into the QSaveFile before
        // commit. Zero margins make the painting rectangle match the paper.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("VnDesk"));
        // The first page's size is set before the painter begins, since beginning opens the first
        // page.
        setPdfPage(writer, report.pages.first());
        QPainter painter(&writer);
        if (!painter.isActive()) {
            // cancelWriting keeps the half-written file from replacing the target.
            file.cancelWriting();
            *error = fileError(path, QStringLiteral("无法开始绘制"));
            return false;
        }
        // Page rectangle in device pixels: an A4 width of 210 mm becomes about 210 × 11.81 ≈ 2480
        // pixels.
        const double perMm = kPdfResolution / 25.4;
        for (int i = 0; i < report.pages.size(); ++i) {
            const TRenderedPage& page = report.pages[i];
            if (i > 0) {
                // The size must be set before newPage for the new page to use it.
                setPdfPage(writer, page);
                writer.newPage();
            }
            ReportRenderer::PaintPage(painter, page,
                                      QRectF(0, 0, page.size.width() * perMm, page.size.height() * perMm));
        }
        painter.end();
    }
    if (!file.commit()) {
        *error = fileError(path, file.errorString());
        return false;
    }
    return true;
}

// A null printer, or one the painter cannot begin on, is reported as unavailable.
bool Print(const TRenderedReport& report, QPrinter* printer, QString* error) {
    if (report.pages.isEmpty()) {
        *error = QStringLiteral("报表没有页面，未打印");
        return false;
    }
    QPainter painter;
    if (!printer || !painter.begin(printer)) {
        *error = QStringLiteral("无法开始打印：打印机不可用");
        return false;
    }
    const double perMm = printer->resolution() / 25.4;
    // Painting starts at the printable area's corner; the page's own
    // millimetres count from the paper's corner.
    const QRectF printable = printer->pageRect(QPrinter::DevicePixel);
    // Both rectangles are in device pixels. If the printable area starts at (50, 50) and the paper
    // at (0, 0), the page is drawn at (−50, −50), so its millimetres count from the paper corner.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !printer->newPage()) {
            *error = QStringLiteral("打印第%1页时出错").arg(i + 1);
            return false;
        }
        const TRenderedPage& page = report.pages[i];
        QSizeF size = page.size * perMm;
        // A page larger than the paper shrinks to fit while keeping its aspect ratio; smaller
        // pages keep their size.
        if (size.width() > paper.width() || size.height() > paper.height())
            size.scale(paper.size(), Qt::KeepAspectRatio);
        ReportRenderer::PaintPage(painter, page, QRectF(paper.topLeft() - printable.topLeft(), size));
    }
    if (!painter.end()) {
        *error = QStringLiteral("打印未完成");
        return false;
    }
    return true;
}

// Builds a rows × columns table of empty fields, so gaps stay as empty fields between semicolons.
// The bytes start with the UTF-8 byte order mark, and each row ends in CRLF.
bool ToCsv(const TRenderedReport& report, const QString& path, QString* error) {
    const Cells cells = layoutCells(report);
    QList<QStringList> table(cells.rows, QStringList(cells.columns));
    for (const Cell& cell : cells.cells) {
        double number = 0;
        const bool asNumber = cell.numeric && parseNumber(cell.text, &number);
        // Numbers without grouping, so a spreadsheet reads them as numbers.
        QString field = GridExporter::CsvField(
            asNumber ? QString(cell.text).remove(QLatin1Char(',')) : cell.text, asNumber);
        // The separator is a semicolon, so a field holding one is quoted with its quotes doubled
        // unless it already starts with a quote. For example, a;b is written as "a;b".
        if (field.contains(QLatin1Char(';')) && !field.startsWith(QLatin1Char('"')))
            field =
                QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        table[cell.row][cell.column] = field;
    }
    QByteArray data("\xEF\xBB\xBF");
    for (const QStringList& row : table)
        data += (row.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
    return writeWhole(path, data, error);
}

bool ToXlsx(const TRenderedReport& report, const QString& path, QString* error) {
    const Cells cells = layoutCells(report);
    // libxlsxwriter writes to path plus ".part". Its bytes are then copied into this QSaveFile, so
    // the target is replaced only when the whole workbook was written.
    QSaveFile target(path); // claims the name and checks the folder before the workbook is built
    if (!target.open(QIODevice::WriteOnly)) {
        *error = fileError(path, target.errorString());
        return false;
    }
    const QString tmp = path + QStringLiteral(".part");
    const QByteArray tmpName = QFile::encodeName(tmp);
    lxw_workbook* book = workbook_new(tmpName.constData());
    if (!book) {
        target.cancelWriting();
        *error = fileError(path, QStringLiteral("无法创建工作簿"));
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    QHash<QString, lxw_format*> formats;
    for (const Cell& cell : cells.cells) {
        double number = 0;
        if (cell.numeric && parseNumber(cell.text, &number)) {
            const QString f = numberFormat(cell.text.trimmed());
            // One format per distinct format string, cached so the workbook gets a new format only
            // for a string not seen before.
            lxw_format*& format = formats[f];
            if (!format) {
                format = workbook_add_format(book);
                format_set_num_format(format, f.toUtf8().constData());
            }
            worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), number, format);
        } else {
            worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column),
                                   cell.text.toUtf8().constData(), nullptr);
        }
    }
    const lxw_error closed = workbook_close(book);
    // The ".part" file is removed on every path after the workbook is closed, whether the write
    // succeeded or failed.
    QFile part(tmp);
    if (closed != LXW_NO_ERROR || !part.open(QIODevice::ReadOnly)) {
        part.remove();
        target.cancelWriting();
        *error = fileError(path, QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    target.write(part.readAll());
    part.close();
    part.remove();
    if (!target.commit()) {
        *error = fileError(path, target.errorString());
        return false;
    }
    return true;
}

bool ToHtml(const TRenderedReport& report, const QString& path, QString* error) {
    // The title is the file's base name. Items are positioned absolutely inside each relatively
    // positioned page box. border-box sizing with 0.5 mm padding keeps text inside its rectangle,
    // and images get no padding.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                  "<style>.page{position:relative;margin:0 auto 8mm;background:#fff;"
                                  "box-shadow:0 0 3px #888;overflow:hidden}"
                                  ".page div,.page img{position:absolute;box-sizing:border-box;"
                                  "overflow:hidden;padding:0.5mm}.page img{padding:0}"
                                  "body{background:#eee}</style></head><body>\n")
                       .arg(QFileInfo(path).completeBaseName().toHtmlEscaped());
    for (const TRenderedPage& page : report.pages) {
        html += QStringLiteral("<div class=\"page\" style=\"position:relative;width:%1;height:%2\">\n")
                    .arg(mm(page.size.width()), mm(page.size.height()));
        for (const TRenderedItem& item : page.items)
            html += htmlItem(item);
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body></html>\n");
    return writeWhole(path, html.toUtf8(), error);
}

// The suffix is compared in lower case, so "report.PDF" is written as PDF. Any other suffix writes
// nothing and reports the supported types.
bool ToFile(const TRenderedReport& report, const QString& path, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return ToPdf(report, path, error);
    if (suffix == QLatin1String("xlsx"))
        return ToXlsx(report, path, error);
    if (suffix == QLatin1String("csv"))
        return ToCsv(report, path, error);
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return ToHtml(report, path, error);
    *error = QStringLiteral("不支持的文件类型“%1”：请用 .pdf、.xlsx、.csv 或 .html")
                 .arg(QDir::toNativeSeparators(path));
    return false;
}

} // namespace VnReport::ReportExport
