/*
 * Turns a report template and its data sets into rendered pages of positioned items in
 * millimetres. Each design page's bands are sorted by their top edge, arranged into blocks (a data
 * band with its headers, groups, footers and nested detail blocks), then drawn top to bottom,
 * breaking to a new page when a body band does not fit. Expressions are evaluated through a
 * context whose callbacks read the current row of each data set, page variables, and aggregates
 * over the rows in m_scope. Render first runs with the page count unknown, leaving a marker that
 * run() replaces at the end; if an expression failed on that marker, a second pass runs with the
 * real count.
 */
#include "ReportRenderer.h"
#include "Barcode128.h"
#include "ReportChart.h"
#include "ReportExpression.h"
#include "ReportFonts.h"
#include <QDate>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QTime>
#include <algorithm>

namespace VnReport {

namespace {

// Design coordinates and band heights are in pixels; everything rendered, including margins and
// paper size, is in millimetres.
double toMm(double pixels) {
    return pixels / kPixelsPerMm;
}

// Room between a text's box and its letters, as the designer leaves it.
const double kTextPaddingMm = 0.5;
// Stands in for the page count until the last page is known.
const QString kTotalPagesMarker = QStringLiteral("\uE000TotalPages\uE001");

// Only these two band types iterate rows, grow with wrapped text and have their rows recorded per
// page.
bool isDataBand(BandType type) {
    return type == BandType::MasterData || type == BandType::DetailData;
}

// Strings holding digits are not numbers here, so they compare as text in lessThan and are not
// flagged numeric.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The expression inside "[...]" when the whole text is one expression.
bool singleExpression(const QString& text, QString* inner) {
    // "[SUM([x])]" yields true with inner "SUM([x])", while "[A] and [B]" yields false because
    // depth returns to zero at the first ']' before the end. A single quote toggles quoting before
    // the skip, so brackets inside quoted literals are ignored.
    const QString t = text.trimmed();
    if (t.size() < 2 || t.front() != QLatin1Char('[') || t.back() != QLatin1Char(']'))
        return false;
    int depth = 0;
    bool quoted = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && --depth == 0 && i != t.size() - 1)
            return false;
    }
    *inner = t.mid(1, t.size() - 2);
    return true;
}

// A data band with the bands that belong to it.
struct Block {
    // Indices refer to the page's band list after sorting by top; groupFooters runs parallel to
    // groupHeaders.
    int band = -1;
    QList<int> headers;
    QList<int> groupHeaders; // outermost first
    QList<int> groupFooters; // per group header, -1 when none
    QList<int> footers;
    QList<Block> details; // detail bands printed inside each row
};

// Indices into the sorted band list; page footers are drawn at the page bottom, the rest in the
// listed order.
struct PageBands {
    QList<int> titles, pageHeaders, pageFooters, summaries;
    QList<Block> blocks;
};

// The rows an aggregate runs over.
struct RowRange {
    // finishPage also uses set -2 to mean "rows printed on this page", which aggregateValue
    // resolves through m_pageRows.
    int set = -1; // -1: a band without data set (one row)
    QList<int> rows;
};

class Renderer {
public:
    // Data set names are looked up case-insensitively; with duplicate names the later set wins.
    // The callbacks capture this, so the context only works while this Renderer is alive.
    Renderer(const TReportTemplate& report, const QList<TReportDataSet>& dataSets, int totalPages)
        : m_report(report), m_sets(dataSets), m_totalPages(totalPages) {
        for (int i = 0; i < m_sets.size(); ++i)
            m_setIndex.insert(m_sets[i].name.toLower(), i);
        m_context.field = [this](const QString& set, const QString& field, QVariant* value) {
            return fieldValue(set, field, value);
        };
        m_context.variable = [this](const QString& name, QVariant* value) {
            return variableValue(name, value);
        };
        m_context.aggregate = [this](const QString& function, const QString& argument, const QString& band,
                                     QVariant* value) {
            return aggregateValue(function, argument, band, value);
        };
    }

    // Skipped template entries become the first warnings. With the count unknown, every item's
    // marker becomes the final number of pages, including pages of earlier design pages.
    TRenderedReport run() {
        for (const QString& skipped : m_report.skipped)
            warn(skipped);
        for (const TReportPage& page : m_report.pages)
            renderPage(page);
        if (m_totalPages < 0)
            for (TRenderedPage& page : m_out.pages)
                for (TRenderedItem& item : page.items)
                    item.text.replace(kTotalPagesMarker, QString::number(m_out.pages.size()));
        return m_out;
    }

    // A page-count expression failed on the stand-in text: run again with the count.
    bool needsPageCount() const { return m_needsPageCount; }

private:
    const TReportTemplate& m_report;
    const QList<TReportDataSet>& m_sets;
    const int m_totalPages; // -1 while unknown
    QHash<QString, int> m_setIndex;
    QHash<int, int> m_currentRow; // data set -> row being drawn (default the first)
    TExpressionContext m_context;
    TRenderedReport m_out;
    QSet<QString> m_warned;
    bool m_needsPageCount = false;

    // The design page being laid out.
    const TReportPage* m_page = nullptr;
    // A sorted copy of the current design page's bands; m_layout indices point into it.
    QList<TReportBand> m_bands;
    PageBands m_layout;
    // Running top of the next band and the lowest point it may reach, both in mm from the paper's
    // top edge.
    double m_y = 0;
    double m_bottom = 0;
    // Page breaks and startNewPage only act once a body band is on the page, so a band taller than
    // the page is still drawn once instead of breaking forever.
    bool m_pageHasBody = false;
    QList<int> m_repeatHeaders;          // headers of the data bands still running
    QHash<QString, RowRange> m_pageRows; // band name (lower case) -> rows on the current page
    // Key of the first data band recorded on this page; page-footer aggregates without a band name
    // use its rows.
    QString m_firstBandOnPage;
    RowRange m_scope;  // rows the band being drawn sums over
    int m_line = 0;    // Line#: row number in the running data band
    QString m_drawing; // name of the object being drawn, for warnings

    // Identical texts are reported once per run, in first-seen order.
    void warn(const QString& text) {
        if (!m_warned.contains(text)) {
            m_warned.insert(text);
            m_out.warnings << text;
        }
    }

    // ---- data access ----

    int setIndex(const QString& name) const { return m_setIndex.value(name.toLower(), -1); }

    // An unknown set or field returns false so the expression fails; an existing field past the
    // last row gives an invalid value but succeeds. A set not being iterated reads row 0.
    bool fieldValue(const QString& set, const QString& field, QVariant* value) {
        const int s = setIndex(set);
        if (s < 0)
            return false;
        const int column = m_sets[s].FieldIndex(field);
        if (column < 0)
            return false;
        const int row = m_currentRow.value(s, 0);
        *value = row < m_sets[s].rows.size() ? m_sets[s].rows[row].value(column) : QVariant();
        return true;
    }

    // Names are case-insensitive with or without '#'. Page is the number of pages appended so far,
    // i.e. the 1-based current page since startPage appends before drawing; TotalPages is the
    // marker string on the first pass.
    bool variableValue(const QString& name, QVariant* value) {
        const QString n = name.toLower();
        if (n == QLatin1String("page") || n == QLatin1String("page#"))
            *value = m_out.pages.size();
        else if (n == QLatin1String("totalpages") || n == QLatin1String("totalpages#"))
            *value = m_totalPages >= 0 ? QVariant(m_totalPages) : QVariant(kTotalPagesMarker);
        else if (n == QLatin1String("line") || n == QLatin1String("line#"))
            *value = m_line;
        else if (n == QLatin1String("date"))
            *value = QDate::currentDate();
        else if (n == QLatin1String("time"))
            *value = QTime::currentTime();
        else
            return false;
        return true;
    }

    // All rows of the data band named `band` on this design page.
    bool rowsOfBand(const QString& band, RowRange* range) const {
        // The first data band with a case-insensitive name match wins; other band types with that
        // name are ignored.
        for (const TReportBand& b : m_bands) {
            if (!isDataBand(b.type) || b.name.compare(band, Qt::CaseInsensitive) != 0)
                continue;
            *range = allRows(b);
            return true;
        }
        return false;
    }

    // A set with 5 rows gives rows 0..4; a band without a data set gives one row 0 in set -1; a
    // named set that does not exist gives no rows.
    RowRange allRows(const TReportBand& band) const {
        RowRange range;
        range.set = setIndex(band.dataSet);
        const int n = range.set >= 0 ? int(m_sets[range.set].rows.size()) : (band.dataSet.isEmpty() ? 1 : 0);
        for (int i = 0; i < n; ++i)
            range.rows << i;
        return range;
    }

    bool aggregateValue(const QString& function, const QString& argument, const QString& band,
                        QVariant* value) {
        // The default range is the band being drawn. In a page footer (set -2) a named band uses
        // its rows printed on this page, falling back to all its rows if none were; unnamed uses
        // the first band on the page, an empty range when none.
        RowRange range = m_scope;
        if (!band.isEmpty()) {
            const QString key = band.toLower();
            if (m_scope.set == -2 && m_pageRows.contains(key))
                range = m_pageRows.value(key);
            else if (!rowsOfBand(band, &range))
                return false;
        } else if (m_scope.set == -2) {
            range = m_pageRows.value(m_firstBandOnPage);
        }
        return combine(function, argument, range, value);
    }

    bool combine(const QString& function, const QString& argument, const RowRange& range, QVariant* value) {
        if (function == QLatin1String("COUNT")) {
            *value = qlonglong(range.rows.size());
            return true;
        }
        const int savedRow = m_currentRow.value(range.set, 0);
        double sum = 0;
        int counted = 0;
        QVariant best;
        bool failed = false;
        for (const int row : range.rows) {
            m_currentRow[range.set] = row;
            QString error;
            const QVariant v = ReportExpression::Evaluate(argument, m_context, &error);
            if (!error.isEmpty()) {
                failed = true;
                break;
            }
            if (v.isNull() || !v.isValid())
                continue;
            ++counted;
            sum += v.toDouble();
            if (!best.isValid() || (function == QLatin1String("MIN") ? lessThan(v, best) : lessThan(best, v)))
                best = v;
        }
        m_currentRow[range.set] = savedRow;
        if (failed)
            return false;
        if (function == QLatin1String("SUM"))
            *value = sum;
        else if (function == QLatin1String("AVG"))
            *value = counted > 0 ? QVariant(sum / counted) : QVariant(0.0);
        else if (function == QLatin1String("MIN") || function == QLatin1String("MAX"))
            *value = best;
        else
            return false;
        return true;
    }

    // Mixed number and string pairs compare as strings, where "10" sorts before "9".
    static bool lessThan(const QVariant& a, const QVariant& b) {
        if (isNumber(a) && isNumber(b))
            return a.toDouble() < b.toDouble();
        return a.toString() < b.toString();
    }

    // ---- band arrangement ----

    static PageBands arrange(const QList<TReportBand>& bands, QStringList* problems) {
        // Bands must arrive in top-to-bottom order. Header and GroupHeader bands wait until the
        // next data band claims them; a DetailData after a MasterData nests inside that master,
        // otherwise it becomes a top-level block. Footers attach to the most recent data band.
        PageBands out;
        QList<int> pendingHeaders, pendingGroups;
        int lastMaster = -1; // index in out.blocks
        Block* lastData = nullptr;
        int footersSeen = 0;
        for (int i = 0; i < bands.size(); ++i) {
            const TReportBand& band = bands[i];
            switch (band.type) {
            case BandType::ReportTitle:
                out.titles << i;
                break;
            case BandType::PageHeader:
                out.pageHeaders << i;
                break;
            case BandType::PageFooter:
                out.pageFooters << i;
                break;
            case BandType::ReportSummary:
                out.summaries << i;
                break;
            case BandType::Header:
                pendingHeaders << i;
                break;
            case BandType::GroupHeader:
                pendingGroups << i;
                break;
            case BandType::MasterData:
            case BandType::DetailData: {
                Block block;
                block.band = i;
                block.headers = pendingHeaders;
                block.groupHeaders = pendingGroups;
                block.groupFooters = QList<int>(pendingGroups.size(), -1);
                pendingHeaders.clear();
                pendingGroups.clear();
                footersSeen = 0;
                if (band.type == BandType::DetailData && lastMaster >= 0) {
                    out.blocks[lastMaster].details << block;
                    lastData = &out.blocks[lastMaster].details.last();
                } else {
                    out.blocks << block;
                    if (band.type == BandType::MasterData)
                        lastMaster = int(out.blocks.size()) - 1;
                    lastData = &out.blocks.last();
                }
                break;
            }
            case BandType::GroupFooter: {
                // With groups [G0, G1], the first GroupFooter below the data band closes G1, the
                // second G0, a third finds no group and is reported.
                const int group = lastData ? int(lastData->groupHeaders.size()) - 1 - footersSeen : -1;
                if (group >= 0) {
                    lastData->groupFooters[group] = i;
                    ++footersSeen;
                } else {
                    *problems << QStringLiteral("分组尾“%1”没有对应的分组头，未打印").arg(band.name);
                }
                break;
            }
            case BandType::Footer:
                if (lastData)
                    lastData->footers << i;
                else
                    *problems << QStringLiteral("数据尾“%1”上方没有数据区，未打印").arg(band.name);
                break;
            }
        }
        // Headers and group headers with no data band below them are never printed.
        for (const int i : pendingHeaders + pendingGroups)
            *problems << QStringLiteral("“%1”下方没有数据区，未打印").arg(bands[i].name);
        return out;
    }

    // ---- pages ----

    void renderPage(const TReportPage& page) {
        // m_page keeps a pointer to the template's page for the whole page's rendering. The stable
        // sort keeps template order among bands with the same top.
        m_page = &page;
        m_bands = page.bands;
        std::stable_sort(m_bands.begin(), m_bands.end(),
                         [](const TReportBand& a, const TReportBand& b) { return a.top < b.top; });
        QStringList problems;
        m_layout = arrange(m_bands, &problems);
        for (const QString& p : problems)
            warn(p);
        m_repeatHeaders.clear();
        // The first page skips the automatic page headers so titles print above them; they are
        // drawn explicitly next.
        startPage(true);
        for (const int i : m_layout.titles)
            drawBand(m_bands[i]);
        for (const int i : m_layout.pageHeaders)
            drawBand(m_bands[i]);
        for (const Block& block : m_layout.blocks)
            drawBlock(block);
        for (const int i : m_layout.summaries) {
            // Summaries aggregate over every row of the first data band and count as body, so one
            // that does not fit moves to a new page.
            m_scope = firstDataBandRows();
            m_pageHasBody = true;
            drawBand(m_bands[i]);
        }
        finishPage();
    }

    // An empty range with set -1 when the page has no data band.
    RowRange firstDataBandRows() const {
        for (const TReportBand& b : m_bands)
            if (isDataBand(b.type))
                return allRows(b);
        return {};
    }

    // Landscape swaps the sides, e.g. 210 × 297 becomes 297 × 210.
    QSizeF paperSize() const {
        const QSizeF portrait(m_page->paperWidth, m_page->paperHeight);
        return m_page->landscape ? portrait.transposed() : portrait;
    }

    // Room kept free at the bottom of every page for all page footers together.
    double pageFooterHeight() const {
        double h = 0;
        for (const int i : m_layout.pageFooters)
            h += toMm(m_bands[i].height);
        return h;
    }

    // m_pageRows and m_firstBandOnPage restart so page-footer aggregates cover only this page. On
    // later pages the page headers and the headers of data bands still running are reprinted, with
    // m_scope and m_line saved around them so the interrupted band keeps its own values.
    void startPage(bool first) {
        TRenderedPage page;
        page.size = paperSize();
        m_out.pages << page;
        m_y = m_page->topMargin;
        m_bottom = page.size.height() - m_page->bottomMargin - pageFooterHeight();
        m_pageHasBody = false;
        m_pageRows.clear();
        m_firstBandOnPage.clear();
        if (first)
            return;
        const RowRange scope = m_scope;
        const int line = m_line;
        for (const int i : m_layout.pageHeaders)
            drawBand(m_bands[i]);
        for (const int i : m_repeatHeaders)
            drawBand(m_bands[i]);
        m_scope = scope;
        m_line = line;
    }

    // Page footers are placed at fixed positions above the bottom margin rather than flowed, so
    // they never trigger a page break.
    void finishPage() {
        const RowRange scope = m_scope;
        m_scope = RowRange{-2, {}}; // page footers sum the rows of this page
        double y = paperSize().height() - m_page->bottomMargin - pageFooterHeight();
        for (const int i : m_layout.pageFooters) {
            placeBand(m_bands[i], y);
            y += toMm(m_bands[i].height);
        }
        m_scope = scope;
    }

    void newPage() {
        finishPage();
        startPage(false);
    }

    // ---- data bands ----

    void drawBlock(const Block& block) {
        // A named but unknown data set is warned about and skipped; a block with no rows prints
        // nothing, not even headers or footers.
        const TReportBand& band = m_bands[block.band];
        const int set = setIndex(band.dataSet);
        if (!band.dataSet.isEmpty() && set < 0) {
            warn(QStringLiteral("数据集“%1”不存在，数据区“%2”未打印").arg(band.dataSet, band.name));
            return;
        }
        const RowRange all = allRows(band);
        if (all.rows.isEmpty())
            return;
        const int savedLine = m_line;
        const int savedRow = m_currentRow.value(set, 0);
        for (const int h : block.headers) {
            m_scope = all;
            m_currentRow[set] = 0;
            drawBand(m_bands[h]);
        }
        // Headers stay on the repeat list until this block's footers, so page breaks inside the
        // rows reprint them.
        m_repeatHeaders << block.headers;

        // For each row, changed becomes the outermost group whose condition value differs (all
        // groups on row 0). With groups Country, City and rows (CN,A), (CN,B), (US,B): row 1
        // closes and reopens City only; row 2 closes City then Country and reopens both.
        const int groups = int(block.groupHeaders.size());
        QList<QVariant> groupValues(groups);
        QList<int> groupStart(groups, 0);
        for (int r = 0; r < all.rows.size(); ++r) {
            m_currentRow[set] = r;
            int changed = groups;
            for (int g = 0; g < groups; ++g) {
                const QVariant v = groupValue(m_bands[block.groupHeaders[g]]);
                if (r == 0 || (changed == groups && v != groupValues[g]))
                    changed = qMin(changed, g);
                groupValues[g] = v;
            }
            if (r > 0 && changed < groups)
                closeGroups(block, set, changed, groupStart, r - 1);
            for (int g = changed; g < groups; ++g) {
                groupStart[g] = r;
                m_scope = RowRange{set, {r}};
                m_currentRow[set] = r;
                drawBand(m_bands[block.groupHeaders[g]]);
            }
            m_currentRow[set] = r;
            // Line# is 1-based within this data band.
            m_line = r + 1;
            m_scope = RowRange{set, {r}};
            drawBand(band);
            // Recorded after drawing, so the row counts for the page it actually landed on.
            recordRowOnPage(band.name, set, r);
            for (const Block& detail : block.details) {
                // Detail blocks print after each master row; the master's current row is set back
                // to r afterwards.
                drawBlock(detail);
                m_currentRow[set] = r;
            }
        }
        // Group footers and data footers see the last row as current; footers aggregate over all
        // rows.
        const int last = int(all.rows.size()) - 1;
        closeGroups(block, set, 0, groupStart, last);
        // Nested blocks push and pop their headers within this block, so removing this block's
        // count from the end keeps the stack consistent.
        m_repeatHeaders.resize(m_repeatHeaders.size() - block.headers.size());
        for (const int f : block.footers) {
            m_scope = all;
            m_currentRow[set] = last;
            drawBand(m_bands[f]);
        }
        // Restored so an enclosing master's row and Line# continue unchanged.
        m_currentRow[set] = savedRow;
        m_line = savedLine;
    }

    // The condition may be bare or wrapped as one "[...]" expression. An empty condition gives an
    // invalid value every row, so that group never changes after row 0; an evaluation error is
    // warned and its value still used.
    QVariant groupValue(const TReportBand& groupHeader) {
        QString expression = groupHeader.condition.trimmed();
        QString inner;
        if (singleExpression(expression, &inner))
            expression = inner;
        if (expression.isEmpty())
            return {};
        QString error;
        const QVariant v = ReportExpression::Evaluate(expression, m_context, &error);
        if (!error.isEmpty())
            warn(QStringLiteral("分组“%1”的条件无法计算：%2").arg(groupHeader.name, error));
        return v;
    }

    // Group footers from the innermost group up to group `from`, for rows up to `lastRow`.
    void closeGroups(const Block& block, int set, int from, const QList<int>& groupStart, int lastRow) {
        // Innermost group first so footers nest; group start 3 and last row 5 give the footer rows
        // 3, 4 and 5.
        for (int g = int(block.groupHeaders.size()) - 1; g >= from; --g) {
            const int footer = block.groupFooters.value(g, -1);
            if (footer < 0)
                continue;
            RowRange range{set, {}};
            for (int r = groupStart[g]; r <= lastRow; ++r)
                range.rows << r;
            m_scope = range;
            m_currentRow[set] = lastRow;
            drawBand(m_bands[footer]);
        }
    }

    // The first band recorded after startPage becomes the page's default for unnamed page-footer
    // aggregates.
    void recordRowOnPage(const QString& band, int set, int row) {
        const QString key = band.toLower();
        if (m_firstBandOnPage.isEmpty())
            m_firstBandOnPage = key;
        RowRange& range = m_pageRows[key];
        range.set = set;
        range.rows << row;
    }

    // ---- placing bands ----

    // Draws a band at the running position, starting a new page when it does not fit.
    void drawBand(const TReportBand& band) {
        // Titles, page headers and data headers are not body: they neither obey startNewPage nor
        // let a page break happen.
        const bool body = band.type != BandType::PageHeader && band.type != BandType::Header &&
                          band.type != BandType::ReportTitle;
        if (band.startNewPage && m_pageHasBody && body)
            newPage();
        QList<TRenderedItem> items;
        const double height = layoutBand(band, &items);
        // The 0.01 mm tolerance absorbs rounding when a band exactly fills the page.
        if (m_y + height > m_bottom + 0.01 && m_pageHasBody) {
            newPage();
            items.clear();
            // Page-dependent values such as Page and page-scope aggregates differ on the new page,
            // so the band is laid out again.
            layoutBand(band, &items); // page numbers differ on the new page
        }
        appendItems(items, m_page->leftMargin, m_y);
        m_y += height;
        if (body)
            m_pageHasBody = true;
    }

    // Used for page footers: no fit check and m_y does not move.
    void placeBand(const TReportBand& band, double y) {
        QList<TRenderedItem> items;
        layoutBand(band, &items);
        appendItems(items, m_page->leftMargin, y);
    }

    // Items are relative to the band's top left; both rect and line are shifted because line items
    // draw from line.
    void appendItems(QList<TRenderedItem>& items, double x, double y) {
        TRenderedPage& page = m_out.pages.last();
        for (TRenderedItem& item : items) {
            item.rect.translate(x, y);
            item.line.translate(x, y);
            page.items << item;
        }
    }

    // The band's items relative to its top left corner; returns its height in
    // millimetres (data bands grow to their tallest wrapped text).
    double layoutBand(const TReportBand& band, QList<TRenderedItem>* items) {
        // Object boxes are converted from design pixels; only data bands can grow beyond the
        // design height.
        const double designHeight = toMm(band.height);
        double height = designHeight;
        for (const TReportObject& object : band.objects) {
            m_drawing = object.name;
            layoutObject(object, items);
        }
        if (!isDataBand(band.type))
            return height;
        // A text at top 2 mm that needs 12 mm makes the band at least 14 mm high.
        for (const TRenderedItem& item : *items)
            if (item.kind == TRenderedItem::Text)
                height = qMax(height, item.rect.top() + neededTextHeight(item));
        if (height > designHeight + 0.01) {
            // Cells that reach the band's bottom grow with it, so table frames stay closed.
            for (TRenderedItem& item : *items)
                if (item.kind != TRenderedItem::Line && qAbs(item.rect.bottom() - designHeight) < 0.3)
                    item.rect.setBottom(height);
        }
        return height;
    }

    // Returns 0 when the text fits or cannot be measured: no wrap, HTML, empty text or no GUI
    // application for font metrics. One line that fits the padded width returns 0 without
    // measuring wrapped height.
    static double neededTextHeight(const TRenderedItem& item) {
        if (!item.wordWrap || item.html || item.text.isEmpty() || !qGuiApp)
            return 0;
        const QFont font = ReportFonts::ToQFont(item.font);
        const QFontMetricsF fm(font);
        // Font metrics are in pixels of the screen at its logical resolution.
        const double pxPerMm = fm.fontDpi() / 25.4;
        const double width = (item.rect.width() - 2 * kTextPaddingMm) * pxPerMm;
        if (width <= 0)
            return 0;
        if (!item.text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(item.text) <= width)
            return 0;
        const QRectF needed = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, item.text);
        // Padding is added above and below; a result no taller than the item's own box returns 0.
        const double mm = needed.height() / pxPerMm + 2 * kTextPaddingMm;
        return mm > item.rect.height() ? mm : 0;
    }

    // Copies the shared properties with the box in mm relative to the band's top left.
    TRenderedItem baseItem(const TReportObject& object) const {
        TRenderedItem item;
        item.rect = QRectF(toMm(object.rect.x()), toMm(object.rect.y()), toMm(object.rect.width()),
                           toMm(object.rect.height()));
        item.font = object.font;
        item.align = object.align;
        item.wordWrap = object.wordWrap;
        item.html = object.allowHtml;
        item.frame = object.frame;
        item.fill = object.fill;
        item.lineWidth = object.lineWidth;
        return item;
    }

    // Pictures, barcodes and charts that cannot be produced leave no item; texts, lines and
    // rectangles always do.
    void layoutObject(const TReportObject& object, QList<TRenderedItem>* items) {
        TRenderedItem item = baseItem(object);
        switch (object.type) {
        case ObjectType::Text:
            item.kind = TRenderedItem::Text;
            item.text = expandText(object, &item.numeric);
            break;
        case ObjectType::Line:
            item.kind = TRenderedItem::Line;
            // A line runs diagonally from its box's top-left to bottom-right; horizontal or
            // vertical lines come from zero-height or zero-width boxes.
            item.line = QLineF(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case ObjectType::Rectangle:
            item.kind = TRenderedItem::Rect;
            break;
        case ObjectType::Picture:
            if (!pictureItem(object, &item))
                return;
            break;
        case ObjectType::Barcode:
            if (!barcodeItem(object, &item))
                return;
            break;
        case ObjectType::Chart:
            if (!chartItem(object, &item))
                return;
            break;
        }
        *items << item;
    }

    // A text with no content but a data field becomes one expression naming the set and field.
    // Text without '[' is returned unchanged. A whole single expression is evaluated and
    // formatted, and flagged numeric for numbers unless the format kind is "text"; mixed text goes
    // through ExpandText.
    QString expandText(const TReportObject& object, bool* numeric) {
        QString text = object.text;
        if (text.isEmpty() && !object.dataField.isEmpty())
            text = QStringLiteral("[<%1.\"%2\">]").arg(object.dataSet, object.dataField);
        if (!text.contains(QLatin1Char('[')))
            return text;
        QString error;
        QString out;
        QString inner;
        if (singleExpression(text, &inner)) {
            const QVariant v = ReportExpression::Evaluate(inner, m_context, &error);
            if (error.isEmpty()) {
                out = ReportExpression::FormatValue(v, object.formatKind, object.displayFormat);
                *numeric = isNumber(v) && object.formatKind != QLatin1String("text");
            }
        } else {
            out = ReportExpression::ExpandText(text, m_context, object.formatKind, object.displayFormat,
                                               &error);
        }
        if (!error.isEmpty()) {
            // On the first pass TotalPages evaluates to the marker string, so an error in a text
            // mentioning it asks Render for a second pass with the real count. A failed text
            // renders empty.
            if (m_totalPages < 0 && text.contains(QLatin1String("TotalPages"), Qt::CaseInsensitive))
                m_needsPageCount = true;
            warn(QStringLiteral("“%1”中的表达式无法计算：%2").arg(object.name, error));
            return {};
        }
        return out;
    }

    // Empty picture data draws nothing without a warning. keepAspect fits the image into the box
    // anchored at its top left, e.g. a 200 × 100 image in a 50 × 50 mm box becomes 50 × 25 mm.
    bool pictureItem(const TReportObject& object, TRenderedItem* item) {
        if (object.picture.isEmpty())
            return false;
        const QImage image = QImage::fromData(object.picture);
        if (image.isNull()) {
            warn(QStringLiteral("图片“%1”无法读取，未打印").arg(object.name));
            return false;
        }
        item->kind = TRenderedItem::Image;
        item->image = image;
        if (object.keepAspect && image.width() > 0 && image.height() > 0) {
            const QSizeF fitted = QSizeF(image.size()).scaled(item->rect.size(), Qt::KeepAspectRatio);
            item->rect = QRectF(item->rect.topLeft(), fitted);
        }
        return true;
    }

    // The type is compared lower-cased without spaces; empty or Code 128 names pass silently,
    // anything else is warned about but still encoded as Code 128. The format kind is cleared
    // before expansion, and an empty result prints nothing.
    bool barcodeItem(const TReportObject& object, TRenderedItem* item) {
        const QString type = object.barcodeType.toLower().remove(QLatin1Char(' '));
        if (!type.isEmpty() && !type.startsWith(QLatin1String("code128")) &&
            type != QLatin1String("bccode128"))
            warn(QStringLiteral("条码“%1”的类型 %2 不支持，按 Code 128 打印")
                     .arg(object.name, object.barcodeType));
        bool numeric = false;
        TReportObject asText = object;
        asText.formatKind.clear();
        const QString text = expandText(asText, &numeric);
        if (text.isEmpty())
            return false;
        const QImage image = Barcode128::Image(text);
        if (image.isNull()) {
            warn(QStringLiteral("条码“%1”含有 Code 128 不能表示的字符，未打印").arg(object.name));
            return false;
        }
        item->kind = TRenderedItem::Image;
        item->image = image;
        item->text = text;
        return true;
    }

    // The chart's data set is looked up by name and drawn at the item's size in mm; a null image
    // leaves no item.
    bool chartItem(const TReportObject& object, TRenderedItem* item) {
        const int set = setIndex(object.chartDataSet);
        if (set < 0) {
            warn(QStringLiteral("图表“%1”的数据集“%2”不存在，未打印").arg(object.name, object.chartDataSet));
            return false;
        }
        item->kind = TRenderedItem::Image;
        item->image = ReportChart::Draw(object, m_sets[set], item->rect.size());
        return !item->image.isNull();
    }
};

} // namespace

// At most two passes: the second only when the first needed the page count, using the first pass's
// page total.
TRenderedReport ReportRenderer::Render(const TReportTemplate& report, const QList<TReportDataSet>& dataSets) {
    Renderer first(report, dataSets, -1);
    TRenderedReport out = first.run();
    if (!first.needsPageCount())
        return out;
    Renderer second(report, dataSets, int(out.pages.size()));
    return second.run();
}

// Pages are concatenated in order; warnings already present are not added again.
void ReportRenderer::Append(TRenderedReport& into, const TRenderedReport& more) {
    into.pages << more.pages;
    for (const QString& w : more.warnings)
        if (!into.warnings.contains(w))
            into.warnings << w;
}

} // namespace VnReport
