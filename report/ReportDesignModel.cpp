/*
 * Holds an editable copy of a report template and keeps the bands of its first page stacked in
 * order. layoutBands gives each band a top with a kBandGap strip above it; every change to the
 * band list or a band height runs it again. Object rectangles are band-relative, and each edit
 * passes through keptInBand, so objects stay within their band's width and height. Setters compare
 * with the current value and set m_modified only on a real change. Only DeleteBand and
 * DeleteObject check their indices; the other methods expect valid ones.
 */
#include "ReportDesignModel.h"
#include <QSizeF>
#include <QStringList>
#include <algorithm>

namespace VnReport {

namespace {

// Where a band type stands on the page, top to bottom.
int pageOrder(BandType type) {
    // Ranks used by AddBand to find an insertion point. Values outside the enum rank with the data
    // bands.
    switch (type) {
    case BandType::ReportTitle:
        return 0;
    case BandType::PageHeader:
        return 1;
    case BandType::Header:
        return 2;
    case BandType::GroupHeader:
        return 3;
    case BandType::MasterData:
        return 4;
    case BandType::DetailData:
        return 5;
    case BandType::GroupFooter:
        return 6;
    case BandType::Footer:
        return 7;
    case BandType::ReportSummary:
        return 8;
    case BandType::PageFooter:
        return 9;
    }
    return 4;
}

// Band names as the template files write them.
QString bandNameBase(BandType type) {
    // uniqueName adds a number to this, giving names like "MasterData1".
    switch (type) {
    case BandType::ReportTitle:
        return QStringLiteral("ReportTitle");
    case BandType::PageHeader:
        return QStringLiteral("PageHeader");
    case BandType::Header:
        return QStringLiteral("Header");
    case BandType::MasterData:
        return QStringLiteral("MasterData");
    case BandType::DetailData:
        return QStringLiteral("DetailData");
    case BandType::GroupHeader:
        return QStringLiteral("GroupHeader");
    case BandType::GroupFooter:
        return QStringLiteral("GroupFooter");
    case BandType::Footer:
        return QStringLiteral("Footer");
    case BandType::PageFooter:
        return QStringLiteral("PageFooter");
    case BandType::ReportSummary:
        return QStringLiteral("ReportSummary");
    }
    return QStringLiteral("Band");
}

QString objectNameBase(ObjectType type) {
    switch (type) {
    case ObjectType::Text:
        return QStringLiteral("Memo");
    case ObjectType::Picture:
        return QStringLiteral("Picture");
    case ObjectType::Line:
        return QStringLiteral("Line");
    case ObjectType::Rectangle:
        return QStringLiteral("Shape");
    case ObjectType::Barcode:
        return QStringLiteral("Barcode");
    case ObjectType::Chart:
        return QStringLiteral("Chart");
    }
    return QStringLiteral("Object");
}

// Sizes are in design pixels. A line starts 0 tall, so it is horizontal.
QSizeF defaultObjectSize(ObjectType type) {
    switch (type) {
    case ObjectType::Text:
        return {120, 20};
    case ObjectType::Picture:
        return {80, 80};
    case ObjectType::Line:
        return {120, 0};
    case ObjectType::Rectangle:
        return {120, 40};
    case ObjectType::Barcode:
        return {160, 50};
    case ObjectType::Chart:
        return {320, 200};
    }
    return {120, 20};
}

double defaultBandHeight(BandType type) {
    // Report titles and page headers start at 40, every other band at 24.
    return type == BandType::ReportTitle || type == BandType::PageHeader ? 40 : 24;
}

bool isDataBand(BandType type) {
    return type == BandType::MasterData || type == BandType::DetailData;
}

// A line may be flat in one direction but not a point; other objects keep
// the minimum size both ways.
QSizeF atLeastMinimum(ObjectType type, QSizeF size) {
    // Negative sizes become 0 first. A 0×0 line then becomes kMinObjectSize wide and stays 0 tall;
    // a 120×0 line is kept as it is.
    const double min = TReportDesignModel::kMinObjectSize;
    if (type != ObjectType::Line)
        return {std::max(size.width(), min), std::max(size.height(), min)};
    size = QSizeF(std::max(size.width(), 0.0), std::max(size.height(), 0.0));
    if (size.width() < min && size.height() < min)
        size.setWidth(min);
    return size;
}

} // namespace

TReportDesignModel::TReportDesignModel(const TReportTemplate& report) : m_report(report) {
    // A template with no pages gets the default page. Only the first page is ever edited.
    if (m_report.pages.isEmpty())
        m_report.pages.append(NewTemplate().pages.first());
    // Templates from elsewhere need not list their bands in page order.
    auto& bands = m_report.pages.first().bands;
    // Stable, so bands with equal tops keep their file order. layoutBands then replaces the stored
    // tops.
    std::stable_sort(bands.begin(), bands.end(),
                     [](const TReportBand& a, const TReportBand& b) { return a.top < b.top; });
    layoutBands();
}

// A page header of 60 and a master data band of 24. Passing the template through a model lays out
// their tops; the pages are not empty, so the constructor does not call back here.
TReportTemplate TReportDesignModel::NewTemplate() {
    TReportTemplate report;
    report.version = QStringLiteral("4.0");
    TReportPage page;
    TReportBand header;
    header.type = BandType::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    header.height = 60;
    TReportBand data;
    data.type = BandType::MasterData;
    data.name = QStringLiteral("MasterData1");
    data.height = 24;
    page.bands = {header, data};
    report.pages.append(page);
    TReportDesignModel laidOut(report);
    return laidOut.m_report;
}

QString TReportDesignModel::BandTypeName(BandType type) {
    switch (type) {
    case BandType::ReportTitle:
        return QStringLiteral("报表标题");
    case BandType::PageHeader:
        return QStringLiteral("页眉");
    case BandType::Header:
        return QStringLiteral("表头");
    case BandType::MasterData:
        return QStringLiteral("主数据");
    case BandType::DetailData:
        return QStringLiteral("明细数据");
    case BandType::GroupHeader:
        return QStringLiteral("分组头");
    case BandType::GroupFooter:
        return QStringLiteral("分组尾");
    case BandType::Footer:
        return QStringLiteral("表尾");
    case BandType::PageFooter:
        return QStringLiteral("页脚");
    case BandType::ReportSummary:
        return QStringLiteral("报表汇总");
    }
    return QString();
}

QString TReportDesignModel::ObjectTypeName(ObjectType type) {
    switch (type) {
    case ObjectType::Text:
        return QStringLiteral("文本");
    case ObjectType::Picture:
        return QStringLiteral("图片");
    case ObjectType::Line:
        return QStringLiteral("线条");
    case ObjectType::Rectangle:
        return QStringLiteral("矩形");
    case ObjectType::Barcode:
        return QStringLiteral("条码");
    case ObjectType::Chart:
        return QStringLiteral("图表");
    }
    return QString();
}

double TReportDesignModel::BandWidth() const {
    const TReportPage& page = Page();
    const double paperWidth = page.landscape ? page.paperHeight : page.paperWidth;
    // The printable width: landscape swaps the paper sides, margins are removed, at least 10 mm is
    // kept, and the result is in pixels. A 210 mm sheet with 10 mm margins gives 190 ×
    // kPixelsPerMm.
    return std::max(paperWidth - page.leftMargin - page.rightMargin, 10.0) * kPixelsPerMm;
}

double TReportDesignModel::DesignHeight() const {
    // Relies on layoutBands keeping the last band lowest; an empty page is one gap tall.
    if (Page().bands.isEmpty())
        return kBandGap;
    const TReportBand& last = Page().bands.last();
    return last.top + last.height + kBandGap;
}

QRectF TReportDesignModel::BandRect(int index) const {
    const TReportBand& b = Band(index);
    return QRectF(0, b.top, BandWidth(), b.height);
}

QString TReportDesignModel::BandCaption(int index) const {
    const TReportBand& b = Band(index);
    QString caption = BandTypeName(b.type) + QStringLiteral(": ") + b.name;
    if (isDataBand(b.type) && !b.dataSet.isEmpty())
        caption += QStringLiteral(" [") + b.dataSet + QLatin1Char(']');
    if (b.type == BandType::GroupHeader && !b.condition.isEmpty())
        caption += QStringLiteral(" 条件：") + b.condition;
    return caption;
}

int TReportDesignModel::BandAt(double y) const {
    for (int i = 0; i < BandCount(); ++i) {
        const TReportBand& b = Band(i);
        // Each band's range includes its caption gap above it, so a y on the strip finds the band
        // below. A y below every band gives -1.
        if (y >= b.top - kBandGap && y < b.top + b.height)
            return i;
    }
    return -1;
}

// The output indices are written only when an object is found.
bool TReportDesignModel::ObjectAt(const QPointF& point, int* bandIndex, int* objectIndex) const {
    const int found = BandAt(point.y());
    if (found < 0)
        return false;
    const TReportBand& b = Band(found);
    const QPointF inBand = point - QPointF(0, b.top);
    // Objects drawn last lie on top.
    for (int i = b.objects.size() - 1; i >= 0; --i) {
        // A little slack so that thin lines can be caught.
        const QRectF box = b.objects[i].rect.normalized().adjusted(-2, -2, 2, 2);
        // Slack of 2 on each side, so a 0-tall line can still be clicked.
        if (box.contains(inBand)) {
            *bandIndex = found;
            *objectIndex = i;
            return true;
        }
    }
    return false;
}

// Ignores case and checks bands and objects on every page, so bands and objects share one set of
// names.
bool TReportDesignModel::IsNameUsed(const QString& name) const {
    for (const TReportPage& page : m_report.pages)
        for (const TReportBand& b : page.bands) {
            if (b.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
            for (const TReportObject& o : b.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
        }
    return false;
}

// Returns the lowest free number: if Memo1 is taken, Memo2. The names are finite, so the loop
// ends.
QString TReportDesignModel::uniqueName(const QString& base) const {
    for (int n = 1;; ++n)
        if (!IsNameUsed(base + QString::number(n)))
            return base + QString::number(n);
}

void TReportDesignModel::layoutBands() {
    // The first band starts one gap down, and each next top is the previous top plus height plus
    // gap. With gap g and heights 60 and 24, the tops are g and 60 + 2g.
    double top = kBandGap;
    for (TReportBand& b : m_report.pages.first().bands) {
        b.top = top;
        top += b.height + kBandGap;
    }
}

int TReportDesignModel::AddBand(BandType type) {
    TReportBand added;
    added.type = type;
    added.name = uniqueName(bandNameBase(type));
    added.height = defaultBandHeight(type);
    auto& bands = m_report.pages.first().bands;
    int at = 0;
    // The band goes after the last band of equal or earlier rank. With PageHeader, MasterData and
    // PageFooter, a new GroupHeader (rank 3) lands at index 1. A second MasterData goes after the
    // existing one.
    for (int i = 0; i < bands.size(); ++i)
        if (pageOrder(bands[i].type) <= pageOrder(type))
            at = i + 1;
    bands.insert(at, added);
    layoutBands();
    m_modified = true;
    return at;
}

bool TReportDesignModel::DeleteBand(int index) {
    if (index < 0 || index >= BandCount())
        return false;
    m_report.pages.first().bands.removeAt(index);
    layoutBands();
    m_modified = true;
    return true;
}

void TReportDesignModel::SetBandHeight(int index, double height) {
    // The height cannot drop below kMinBandHeight or the lowest object's bottom. Asking for 10
    // with an object ending at 30 gives 30.
    double lowest = kMinBandHeight;
    for (const TReportObject& o : Band(index).objects)
        lowest = std::max(lowest, o.rect.normalized().bottom());
    const double kept = std::max(height, lowest);
    if (qFuzzyCompare(kept, Band(index).height))
        return;
    band(index).height = kept;
    layoutBands();
    m_modified = true;
}

void TReportDesignModel::SetBandDataSet(int index, const QString& dataSet) {
    if (Band(index).dataSet == dataSet)
        return;
    band(index).dataSet = dataSet;
    // The template declares the data sets its bands repeat.
    if (!dataSet.isEmpty() && !m_report.dataSets.contains(dataSet, Qt::CaseInsensitive))
        m_report.dataSets.append(dataSet);
    m_modified = true;
}

void TReportDesignModel::SetBandCondition(int index, const QString& condition) {
    if (Band(index).condition == condition)
        return;
    band(index).condition = condition;
    m_modified = true;
}

void TReportDesignModel::SetBandOptions(int index, const QString& name, bool startNewPage) {
    if (Band(index).startNewPage != startNewPage) {
        band(index).startNewPage = startNewPage;
        m_modified = true;
    }
    // An empty name, an unchanged name or one used anywhere is ignored without notice. Because
    // IsNameUsed ignores case, changing only the letter case of a band's own name is refused.
    if (!name.isEmpty() && name != Band(index).name && !IsNameUsed(name)) {
        band(index).name = name;
        m_modified = true;
    }
}

// The size is first capped at the band's size, then the position is clamped so the whole box lies
// inside. In a 24-tall band, a box at y = 20 that is 10 tall moves to y = 14.
QRectF TReportDesignModel::keptInBand(const TReportBand& b, const QRectF& rect) const {
    QSizeF size = rect.size();
    size.setWidth(std::min(size.width(), BandWidth()));
    size.setHeight(std::min(size.height(), b.height));
    const double x = std::clamp(rect.x(), 0.0, BandWidth() - size.width());
    const double y = std::clamp(rect.y(), 0.0, b.height - size.height());
    return QRectF(QPointF(x, y), size);
}

int TReportDesignModel::AddObject(int index, ObjectType type, const QPointF& at) {
    TReportObject added;
    added.type = type;
    added.name = uniqueName(objectNameBase(type));
    const QSizeF size = defaultObjectSize(type);
    // The band grows to fit the new object's default height, and the bands are laid out again.
    if (Band(index).height < size.height()) {
        band(index).height = size.height();
        layoutBands();
    }
    added.rect = keptInBand(Band(index), QRectF(at, size));
    if (type == ObjectType::Rectangle)
        added.frame = {true, true, true, true};
    band(index).objects.append(added);
    m_modified = true;
    return Band(index).objects.size() - 1;
}

void TReportDesignModel::MoveObject(int index, int object, const QPointF& topLeft) {
    QRectF rect = Object(index, object).rect;
    rect.moveTopLeft(topLeft);
    const QRectF kept = keptInBand(Band(index), rect);
    // Pushing against a band edge gives the same rectangle, which leaves m_modified unset.
    if (kept == Object(index, object).rect)
        return;
    band(index).objects[object].rect = kept;
    m_modified = true;
}

void TReportDesignModel::ResizeObject(int index, int object, const QRectF& rect) {
    const ObjectType type = Object(index, object).type;
    QRectF box = rect.normalized();
    box.setSize(atLeastMinimum(type, box.size()));
    // A box pulled past the band's edge stops at it, its far edge kept.
    const double right = std::min(box.right(), BandWidth());
    const double bottom = std::min(box.bottom(), Band(index).height);
    box.setLeft(std::max(box.left(), 0.0));
    box.setTop(std::max(box.top(), 0.0));
    box.setRight(std::max(right, box.left()));
    box.setBottom(std::max(bottom, box.top()));
    // Clipping can shrink the box below the minimum, so the minimum is applied again; keptInBand
    // then shifts it back inside.
    box.setSize(atLeastMinimum(type, box.size()));
    const QRectF kept = keptInBand(Band(index), box);
    if (kept == Object(index, object).rect)
        return;
    band(index).objects[object].rect = kept;
    m_modified = true;
}

bool TReportDesignModel::DeleteObject(int index, int object) {
    if (index < 0 || index >= BandCount() || object < 0 || object >= Band(index).objects.size())
        return false;
    band(index).objects.removeAt(object);
    m_modified = true;
    return true;
}

void TReportDesignModel::SetObject(int index, int object, const TReportObject& value) {
    // The whole object is replaced, with its rectangle normalized, given the minimum size and kept
    // in the band. Nothing changes when the result equals the stored object.
    TReportObject kept = value;
    QRectF box = value.rect.normalized();
    box.setSize(atLeastMinimum(value.type, box.size()));
    kept.rect = keptInBand(Band(index), box);
    if (kept == Object(index, object))
        return;
    band(index).objects[object] = kept;
    m_modified = true;
}

void TReportDesignModel::SetPaper(double width, double height, bool landscape) {
    TReportPage& page = m_report.pages.first();
    // Only the page values change. BandWidth reads them directly, so there is no band layout to
    // redo.
    if (qFuzzyCompare(page.paperWidth, width) && qFuzzyCompare(page.paperHeight, height) &&
        page.landscape == landscape)
        return;
    page.paperWidth = width;
    page.paperHeight = height;
    page.landscape = landscape;
    m_modified = true;
}

void TReportDesignModel::SetMargins(double left, double top, double right, double bottom) {
    TReportPage& page = m_report.pages.first();
    // One is added to each side because qFuzzyCompare cannot match a value against 0, and margins
    // are often 0.
    if (qFuzzyCompare(page.leftMargin + 1, left + 1) && qFuzzyCompare(page.topMargin + 1, top + 1) &&
        qFuzzyCompare(page.rightMargin + 1, right + 1) && qFuzzyCompare(page.bottomMargin + 1, bottom + 1))
        return;
    page.leftMargin = left;
    page.topMargin = top;
    page.rightMargin = right;
    page.bottomMargin = bottom;
    m_modified = true;
}

} // namespace VnReport
