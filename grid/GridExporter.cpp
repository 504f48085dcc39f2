/*
 * Writes the rows of a TGridExportData to a CSV, XLSX or PDF file. Every format reads its rows
 * through forEachRow in chunks from data.readRows, so a large result never sits in memory whole,
 * and a TDbError raised while reading becomes the error text. CSV goes through QSaveFile; XLSX and
 * PDF are written to a ".part" file and renamed onto the target only when complete. For PDF,
 * SampleCells, FitColumns and Render choose a font size and column widths that fit the page, and
 * the title and header are repeated on each page.
 */
#include "GridExporter.h"
#include "DbError.h"
#include "GridLayout.h"
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>
#include <xlsxwriter.h>

namespace {

// Rows are read in chunks: small enough to keep memory low, few enough that
// the offsets of the later chunks stay cheap on a large result.
int chunkFor(int rows) {
    // For example, 100000 rows give 5000 per chunk (the floor), 1000000 give 25000, and 10000000
    // are capped at 50000.
    return qBound(5000, rows / 40, 50000);
}
// Rows of one worksheet, below the row limit of spreadsheet programs.
const int kRowsPerSheet = 1000000;

QString plainText(const QVariant& v) {
    // Null and invalid values both export as an empty cell.
    if (v.isNull() || !v.isValid())
        return QString();
    // No format is passed, so the value is written without the column's display format.
    return GridFormat::Display(v, QString());
}

// Calls `each(row)` for every row, reading in chunks.
bool forEachRow(const TGridExportData& data, const std::function<bool(const QVariantList&)>& each,
                QString* error) {
    try {
        const int chunk = chunkFor(data.rowCount);
        for (int first = 0; first < data.rowCount; first += chunk) {
            const QList<QVariantList> rows = data.readRows(first, qMin(chunk, data.rowCount - first));
            for (const QVariantList& row : rows)
                if (!each(row))
                    return false;
            // A chunk shorter than asked ends the loop, since readRows has no more rows to give.
            if (rows.size() < qMin(chunk, data.rowCount - first))
                break;
        }
    } catch (const TDbError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

const qreal kNormalPointSize = 9;
const qreal kSmallestPointSize = 6.5;
// Rows looked at for the column widths.
const int kSampleRows = 200;

QFont tableFont(qreal pointSize = kNormalPointSize) {
    QFont f;
    f.setFamilies(
        {QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")});
    f.setPointSizeF(pointSize);
    return f;
}

// Room left and right of a cell's text.
qreal cellPadding(const QFontMetricsF& fm) {
    // Half a line height, which Render splits between the two sides of a cell.
    return fm.height() * 0.5;
}

// Width of the longest line of a text.
qreal textWidth(const QFontMetricsF& fm, const QString& text) {
    qreal w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

QList<qreal> naturalWidths(const TGridExportData& data, const QList<QStringList>& sample, const QFont& font,
                           QPaintDevice* device) {
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF fm(font, device);
    const QFontMetricsF fmBold(bold, device);
    QList<qreal> widths;
    for (int c = 0; c < data.fields.size(); ++c) {
        // The title is measured in bold, because the header draws it in bold.
        qreal w = textWidth(fmBold, data.titles.value(c));
        for (const QStringList& row : sample)
            w = qMax(w, textWidth(fm, row.value(c)));
        widths << w + cellPadding(fm) + 1;
    }
    return widths;
}

// Columns narrower than an equal share keep their width; the others share
// what is left equally.
QList<int> shareWidth(const QList<qreal>& natural, int width) {
    QList<int> out(natural.size(), 0);
    QList<int> open;
    for (int c = 0; c < natural.size(); ++c)
        open << c;
    qreal remaining = width;
    // Each pass fixes the columns that fit within an equal share of what remains, then recomputes
    // the share for the rest. For widths 50, 300 and 400 in 600, the share is 200 and column 0
    // keeps 50; 550 is left for two columns, a share of 275, which neither fits, so both get 275.
    while (!open.isEmpty()) {
        const qreal share = remaining / open.size();
        QList<int> fitting;
        for (int c : open)
            if (natural[c] <= share)
                fitting << c;
        if (fitting.isEmpty()) {
            for (int c : open)
                out[c] = int(share);
            break;
        }
        for (int c : fitting) {
            out[c] = int(natural[c]);
            remaining -= natural[c];
            open.removeOne(c);
        }
    }
    return out;
}

QTextOption cellOption(Qt::Alignment alignment) {
    QTextOption o(alignment | Qt::AlignVCenter);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// Lines a text takes in a column of this width.
int lineCount(const QString& text, const QFont& font, QPaintDevice* device, qreal width) {
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, device);
        layout.setTextOption(cellOption(Qt::AlignLeft));
        layout.beginLayout();
        int n = 0;
        // Lines are created until the paragraph's text is used up; each line gets the column width
        // before the next one is made.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++n;
        }
        layout.endLayout();
        // An empty paragraph still takes one line.
        lines += qMax(1, n);
    }
    return lines;
}

} // namespace

QString GridExporter::CsvField(const QString& text, bool numeric) {
    QString t = text;
    // A text cell starting with =, +, -, @, tab or carriage return could be read as a formula by a
    // spreadsheet, so a quote is put in front of it. Number texts such as "-5" are kept as they
    // are.
    if (!numeric && !t.isEmpty() && QStringLiteral("=+-@\t\r").contains(t.at(0))) {
        bool isNumber = false;
        t.toDouble(&isNumber);
        if (!isNumber)
            t.prepend(QLatin1Char('\''));
    }
    // A field with a comma, quote, line break, or leading or trailing blank is put in double
    // quotes, with its inner quotes doubled.
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')) ||
        t.contains(QLatin1Char('\r')) || t.startsWith(QLatin1Char(' ')) || t.endsWith(QLatin1Char(' ')))
        t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return t;
}

bool GridExporter::ToCsv(const TGridExportData& data, const QString& path, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = f.errorString();
        return false;
    }
    // The UTF-8 byte order mark lets spreadsheets recognise the encoding of the Chinese text.
    f.write("\xEF\xBB\xBF");
    QStringList head;
    for (const QString& t : data.titles)
        head << CsvField(QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')), false);
    f.write((head.join(QLatin1Char(',')) + "\r\n").toUtf8());
    const bool ok = forEachRow(
        data,
        [&](const QVariantList& row) {
            QStringList cells;
            for (int c = 0; c < data.fields.size(); ++c)
                cells << CsvField(plainText(row.value(data.fields[c])), data.numeric.value(c));
            return f.write((cells.join(QLatin1Char(',')) + "\r\n").toUtf8()) >= 0;
        },
        error);
    if (!ok) {
        // cancelWriting discards the temporary file, so the target is left as it was.
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        *error = f.errorString();
        return false;
    }
    return true;
}

namespace {

// The grid's display format is already in spreadsheet notation ("0.00",
// "#,##0.00"); other formats are left to the spreadsheet, also optional
// decimals ("0.###"), which a spreadsheet shows as "5." for whole numbers.
bool spreadsheetFormat(const QString& format) {
    // For example, "#,##0.00" and "0%" pass; "0.###" and "0.00#" fail because a # follows the
    // point, and "yyyy-MM-dd" fails on its letters.
    return !format.isEmpty() && !format.contains(QRegularExpression(QStringLiteral("[^#0,.%]"))) &&
           !format.contains(QRegularExpression(QStringLiteral("\\.[0]*#")));
}

} // namespace

bool GridExporter::ToXlsx(const TGridExportData& data, const QString& path, QString* error) {
    const QString tmp = path + QStringLiteral(".part");
    const QByteArray file = QFile::encodeName(tmp);
    lxw_workbook_options options{};
    // In constant-memory mode, rows must be written in order, which the forEachRow loop does.
    options.constant_memory = LXW_TRUE; // rows go straight to the file
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) {
        *error = QStringLiteral("无法创建文件");
        return false;
    }
    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    format_set_text_wrap(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    QList<lxw_format*> cellFormats, sumFormats;
    // Each column gets its own bold red sum format. A number format is added to both formats only
    // for numeric columns whose format a spreadsheet understands; otherwise the cell format stays
    // null, which means the default.
    for (int c = 0; c < data.fields.size(); ++c) {
        lxw_format* cf = nullptr;
        lxw_format* sf = workbook_add_format(book);
        format_set_bold(sf);
        format_set_font_color(sf, LXW_COLOR_RED);
        const QString fmt = data.formats.value(c);
        if (data.numeric.value(c) && spreadsheetFormat(fmt)) {
            cf = workbook_add_format(book);
            format_set_num_format(cf, fmt.toUtf8().constData());
            format_set_num_format(sf, fmt.toUtf8().constData());
        }
        cellFormats << cf;
        sumFormats << sf;
    }
    lxw_worksheet* sheet = nullptr;
    lxw_row_t row = 0;
    int sheetNo = 0;
    const auto startSheet = [&] {
        ++sheetNo;
        const QByteArray name = QStringLiteral("Sheet%1").arg(sheetNo).toUtf8();
        sheet = workbook_add_worksheet(book, name.constData());
        for (int c = 0; c < data.titles.size(); ++c) {
            worksheet_write_string(sheet, 0, lxw_col_t(c), data.titles[c].toUtf8().constData(), head);
            const int w = data.widths.value(c);
            // Grid widths divided by 7 give the spreadsheet width, so 84 becomes 12; columns
            // without a width get 12.
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), w > 0 ? w / 7.0 : 12, nullptr);
        }
        row = 1;
    };
    startSheet();
    int written = 0;
    bool ok = forEachRow(
        data,
        [&](const QVariantList& values) {
            // A new sheet with its own header starts every 1000000 data rows, so data row 1000001
            // goes to row 1 of Sheet2.
            if (written > 0 && written % kRowsPerSheet == 0)
                startSheet();
            for (int c = 0; c < data.fields.size(); ++c) {
                const QVariant v = values.value(data.fields[c]);
                if (v.isNull() || !v.isValid())
                    continue;
                // Numbers become number cells with the column's format; any other value is written
                // as its string, unformatted.
                if (GridFormat::IsNumber(v))
                    worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), cellFormats[c]);
                else
                    worksheet_write_string(sheet, row, lxw_col_t(c), v.toString().toUtf8().constData(),
                                           nullptr);
            }
            ++row;
            ++written;
            return true;
        },
        error);
    // Sums go below the last data row of the last sheet, and only for columns whose sum is not
    // null.
    if (ok && data.hasSums) {
        for (int c = 0; c < data.sums.size(); ++c)
            if (!data.sums[c].isNull())
                worksheet_write_number(sheet, row, lxw_col_t(c), data.sums[c].toDouble(), sumFormats[c]);
    }
    // workbook_close runs even after a read error, so the workbook is finished and freed before ok
    // decides what happens to the file.
    const lxw_error closed = workbook_close(book);
    if (ok && closed != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(closed));
        ok = false;
    }
    if (!ok) {
        QFile::remove(tmp);
        return false;
    }
    // The old file is removed first, because QFile::rename does not replace an existing file.
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        *error = QStringLiteral("无法写入文件");
        return false;
    }
    return true;
}

QList<QStringList> GridExporter::SampleCells(const TGridExportData& data) {
    QList<QStringList> sample;
    const int n = qMin(data.rowCount, kSampleRows);
    // Without readRows there is no sample, and column widths come from the titles alone.
    if (n <= 0 || !data.readRows)
        return sample;
    for (const QVariantList& row : data.readRows(0, n)) {
        QStringList cells;
        for (int c = 0; c < data.fields.size(); ++c)
            cells << GridFormat::Display(row.value(data.fields[c]), data.formats.value(c));
        sample << cells;
    }
    return sample;
}

TPageColumns GridExporter::FitColumns(const TGridExportData& data, const QList<QStringList>& sample,
                                      QPaintDevice* device, int width) {
    TPageColumns fit;
    QList<qreal> natural;
    qreal total = 0;
    // The font shrinks in 0.5-point steps from 9 to 6.5, so at most six sizes are tried, until the
    // natural widths fit.
    for (qreal size = kNormalPointSize; size >= kSmallestPointSize; size -= 0.5) {
        fit.pointSize = size;
        natural = naturalWidths(data, sample, tableFont(size), device);
        total = 0;
        for (qreal w : natural)
            total += w;
        if (total <= width)
            break;
    }
    // When even 6.5 points is too wide, shareWidth fixes the widths and the cell texts wrap.
    if (total > width) {
        fit.widths = shareWidth(natural, width);
        fit.wrapped = true;
        return fit;
    }
    // Room to spare goes to every column alike.
    const qreal extra = natural.isEmpty() ? 0 : (width - total) / natural.size();
    for (qreal w : natural)
        fit.widths << int(w + extra);
    return fit;
}

bool GridExporter::PreferLandscape(const TGridExportData& data, QPagedPaintDevice* device) {
    QList<QStringList> sample;
    try {
        sample = SampleCells(data);
    } catch (const TDbError&) {
        return false; // the printing itself reports it
    }
    // The check uses a portrait page of the same size and margins, whatever orientation the device
    // has now.
    const QPageLayout portrait(device->pageLayout().pageSize(), QPageLayout::Portrait,
                               device->pageLayout().margins());
    const int width = portrait.paintRectPixels(device->logicalDpiX()).width();
    qreal total = 0;
    for (qreal w : naturalWidths(data, sample, tableFont(), device))
        total += w;
    // Landscape is preferred only when the texts at 9 points would not fit across a portrait page.
    return total > width;
}

int GridExporter::Render(const TGridExportData& data, QPagedPaintDevice* device, QString* error) {
    QList<QStringList> sample;
    try {
        sample = SampleCells(data);
    } catch (const TDbError& e) {
        if (error)
            *error = e.message();
        return 0;
    }
    QPainter p(device);
    // A painter that could not start on the device gives 0 pages, which callers treat as failure.
    if (!p.isActive())
        return 0;
    const QRect page = p.viewport();
    // One line height of the normal font is used as the margin on every side.
    const int margin = QFontMetrics(tableFont(), device).height();
    const QRect area = page.adjusted(margin, margin, -margin, -margin);
    const TPageColumns fit = FitColumns(data, sample, device, area.width());
    const QFont font = tableFont(fit.pointSize);
    QFont bold = font;
    bold.setBold(true);
    p.setFont(font);
    const QFontMetricsF fm(font, device);
    // Half of cellPadding goes on each side of the text inside a cell.
    const qreal pad = cellPadding(fm) / 2;
    const int lineH = int(fm.lineSpacing());
    const int rowPad = lineH / 2;
    QList<int> xs{area.left()};
    for (int w : fit.widths)
        xs << xs.last() + w;
    const auto heightOf = [&](const QStringList& cells, const QFont& f) {
        int lines = 1;
        for (int c = 0; c < data.fields.size(); ++c)
            lines = qMax(lines, lineCount(cells.value(c), f, device, xs[c + 1] - xs[c] - 2 * pad));
        return lines * lineH + rowPad;
    };
    const int titleH = lineH + rowPad;
    const int headH = heightOf(data.titles, bold);
    int pages = 1;
    int y = area.top();
    const auto drawHeader = [&] {
        p.setFont(bold);
        p.drawText(QRect(area.left(), y, area.width(), titleH), Qt::AlignCenter, data.title);
        y += titleH;
        for (int c = 0; c < data.fields.size(); ++c) {
            const QRect r(xs[c], y, xs[c + 1] - xs[c], headH);
            p.fillRect(r, QColor(235, 235, 235));
            p.drawRect(r);
            p.drawText(QRectF(r).adjusted(pad, 0, -pad, 0), data.titles.value(c),
                       cellOption(Qt::AlignHCenter));
        }
        y += headH;
        p.setFont(font);
    };
    const auto drawRow = [&](const QStringList& cells, bool sums) {
        const int rowH = heightOf(cells, sums ? bold : font);
        // A row that does not fit on the page starts a new page, which gets the title and header
        // again.
        if (y + rowH > area.bottom()) {
            device->newPage();
            ++pages;
            y = area.top();
            drawHeader();
        }
        if (sums) {
            p.setFont(bold);
            p.setPen(Qt::red);
        }
        for (int c = 0; c < data.fields.size(); ++c) {
            const QRect r(xs[c], y, xs[c + 1] - xs[c], rowH);
            p.drawRect(r);
            const Qt::Alignment a = data.numeric.value(c) ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(QRectF(r).adjusted(pad, 0, -pad, 0), cells.value(c), cellOption(a));
        }
        if (sums) {
            p.setFont(font);
            p.setPen(Qt::black);
        }
        y += rowH;
    };
    drawHeader();
    QString readError;
    const bool read = forEachRow(
        data,
        [&](const QVariantList& row) {
            QStringList cells;
            for (int c = 0; c < data.fields.size(); ++c)
                cells << GridFormat::Display(row.value(data.fields[c]), data.formats.value(c));
            drawRow(cells, false);
            return true;
        },
        &readError);
    // A read error returns 0 even when some pages have already been drawn.
    if (!read) {
        if (error)
            *error = readError;
        return 0;
    }
    if (data.hasSums) {
        QStringList cells;
        for (int c = 0; c < data.fields.size(); ++c)
            cells << GridFormat::Display(data.sums.value(c), data.formats.value(c));
        drawRow(cells, true);
    }
    return pages;
}

bool GridExporter::ToPdf(const TGridExportData& data, const QString& path, QString* error) {
    const QString tmp = path + QStringLiteral(".part");
    {
        QPdfWriter writer(tmp);
        writer.setTitle(data.title);
        writer.setCreator(QStringLiteral("VnDesk"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        // The orientation is set before Render, so FitColumns works with the final page width.
        writer.setPageOrientation(PreferLandscape(data, &writer) ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
        if (Render(data, &writer, error) == 0) {
            // Render leaves the error empty when the painter could not start, so a general message
            // is used instead.
            if (error->isEmpty())
                *error = QStringLiteral("无法创建文件");
            QFile::remove(tmp);
            return false;
        }
    }
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        *error = QStringLiteral("无法写入文件");
        return false;
    }
    return true;
}

bool GridExporter::ToFile(const TGridExportData& data, const QString& path, QString* error) {
    // The suffix is compared in lower case, so "Report.XLSX" is exported as XLSX.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        return ToXlsx(data, path, error);
    if (ext == QLatin1String("csv"))
        return ToCsv(data, path, error);
    if (ext == QLatin1String("pdf"))
        return ToPdf(data, path, error);
    *error = QStringLiteral("不支持的文件类型：") + ext;
    return false;
}
