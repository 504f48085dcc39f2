#pragma once
#include "ReportModel.h"
#include <QPointF>
#include <QRectF>
#include <QString>

// The designer's editing operations on a template, without widgets, so the
// designer's rules are tested without clicks. Only the template's first page
// is designed. Positions are in the template's pixels; band positions on the
// design page are counted from the top left corner of the printable area.
namespace VnReport {

class VNREPORT_EXPORT TReportDesignModel {
public:
    // Space above each band on the design page, where its caption is drawn.
    static constexpr double kBandGap = 20;
    static constexpr double kMinBandHeight = 8;
    static constexpr double kMinObjectSize = 4;

    explicit TReportDesignModel(const TReportTemplate& report = NewTemplate());

    // A page with a page header and a master data band.
    static TReportTemplate NewTemplate();
    // "页眉", "主数据", ... as the designer names a band type.
    static QString BandTypeName(BandType type);
    static QString ObjectTypeName(ObjectType type);

    const TReportTemplate& Template() const { return m_report; }
    const TReportPage& Page() const { return m_report.pages.first(); }
    const TReportBand& Band(int band) const { return Page().bands.at(band); }
    const TReportObject& Object(int band, int object) const { return Band(band).objects.at(object); }
    int BandCount() const { return Page().bands.size(); }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Width of the printable area in pixels (paper less margins, orientation applied).
    double BandWidth() const;
    // Height of the design page: every band with the space above it.
    double DesignHeight() const;
    // The band's box on the design page, and the strip above it with its caption.
    QRectF BandRect(int band) const;
    // "页眉: PageHeader1"; a data band adds its data set.
    QString BandCaption(int band) const;
    // The band whose box or caption strip holds `y`; -1 outside every band.
    int BandAt(double y) const;
    // The topmost object under `point` (design page); false when none.
    bool ObjectAt(const QPointF& point, int* band, int* object) const;

    // A new band placed by its type in page order (after bands of the same
    // kind); its index.
    int AddBand(BandType type);
    bool DeleteBand(int band);
    // Never below the minimum nor above the lowest object's bottom edge.
    void SetBandHeight(int band, double height);
    void SetBandDataSet(int band, const QString& dataSet);
    void SetBandCondition(int band, const QString& condition);
    // A new name is kept only when no other band or object has it.
    void SetBandOptions(int band, const QString& name, bool startNewPage);

    // A new object of its default size at `at` (relative to the band),
    // kept inside the band; a band too low for it grows. Its index.
    int AddObject(int band, ObjectType type, const QPointF& at);
    // The object's top left corner moved to `topLeft`, kept inside its band.
    void MoveObject(int band, int object, const QPointF& topLeft);
    // A new box, at least the minimum size (a line may be flat in one
    // direction), kept inside its band.
    void ResizeObject(int band, int object, const QRectF& rect);
    bool DeleteObject(int band, int object);
    // The property panel's edits; the box is kept inside the band.
    void SetObject(int band, int object, const TReportObject& value);

    // Whether a band or object of the template has this name (letter case ignored).
    bool IsNameUsed(const QString& name) const;

    // Paper in millimetres as a portrait size, orientation and margins.
    void SetPaper(double width, double height, bool landscape);
    void SetMargins(double left, double top, double right, double bottom);

private:
    TReportBand& band(int index) { return m_report.pages.first().bands[index]; }
    QString uniqueName(const QString& base) const;
    QRectF keptInBand(const TReportBand& band, const QRectF& rect) const;
    void layoutBands();

    TReportTemplate m_report;
    bool m_modified = false;
};

} // namespace VnReport
