#pragma once
#include "ReportDesignModel.h"
#include <QFont>
#include <QWidget>
#include <optional>

namespace VnReport {

// A report font sized in pixels for the design page (the template's
// pixels are screen pixels there).
VNREPORT_EXPORT QFont DesignFont(const TReportFont& font, double pixelsPerPoint);

// The design page: bands as strips with their captions, objects in place,
// a millimetre grid. Clicks select, drags move and resize; with an insert
// tool chosen a click asks for a new object on the band under the mouse.
class VNREPORT_EXPORT TReportDesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TReportDesignCanvas(TReportDesignModel* model, QWidget* parent = nullptr);

    int SelectedBand() const { return m_band; }
    int SelectedObject() const { return m_object; }
    void Select(int band, int object);
    // The object type the next click places; none for selecting.
    void SetInsertTool(std::optional<ObjectType> type);
    // After the model changed from outside (panel, menus).
    void ModelChanged();

signals:
    void selectionChanged();
    void modelEdited();
    void placeObject(int band, VnReport::ObjectType type, const QPointF& atInBand);
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    // Handle positions: 0..7 clockwise from the top left corner.
    QList<QRectF> handles(const QRectF& box) const;
    int handleAt(const QPointF& pagePoint) const;
    int bandEdgeAt(const QPointF& pagePoint) const;
    QPointF toPage(const QPointF& widgetPoint) const;
    QRectF objectOnPage(int band, int object) const;
    void paintBand(QPainter& painter, int band) const;
    void paintObject(QPainter& painter, const TReportObject& object) const;
    void updateSize();

    TReportDesignModel* m_model;
    int m_band = -1;
    int m_object = -1;
    std::optional<ObjectType> m_insertType;
    Drag m_drag = Drag::None;
    int m_handle = -1;
    QPointF m_pressPoint;
    QRectF m_startRect;
    double m_startHeight = 0;
};

} // namespace VnReport
