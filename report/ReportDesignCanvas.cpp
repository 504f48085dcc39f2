/*
 * Paints the design model and turns mouse and key input into model edits. Page coordinates are
 * widget coordinates shifted by kOrigin. Object rectangles are relative to their band's top, so
 * objectOnPage adds that top for hit tests and for drawing the selection. mousePressEvent chooses
 * a drag mode and records the start rectangle or height. Each mouseMoveEvent then applies the
 * whole offset from the press point to that start value, and the model clamps the result. Placing
 * and deleting go out through signals; outside changes come back through ModelChanged.
 */
#include "ReportDesignCanvas.h"
#include "ReportFonts.h"
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace VnReport {

namespace {

// Blank margin on every side of the page; updateSize adds it twice.
constexpr double kOrigin = 20;    // the design page's corner in the widget
constexpr double kHandleSize = 6; // resize handles, pixels
// A press within 4 pixels above or below a band's bottom edge starts a height drag.
constexpr double kEdgeGrip = 4;   // how near a band's lower edge a drag takes it

// Which edges of the box a handle moves: left, top, right, bottom.
struct HandleEdges {
    bool left, top, right, bottom;
};
// Same order as the points in handles(), clockwise from the top left corner. Index 0 moves left
// and top, 1 top only, 4 right and bottom, 7 left only. The two tables must stay in step.
const HandleEdges kHandleEdges[8] = {
    {true, true, false, false},  {false, true, false, false}, {false, true, true, false},
    {false, false, true, false}, {false, false, true, true},  {false, false, false, true},
    {true, false, false, true},  {true, false, false, false},
};

// A text with no text of its own but with a data field shows its binding, e.g. [Orders."Qty"].
// Barcodes and charts get a caption; a chart shows its name when it has no title. Other types show
// nothing.
QString shownText(const TReportObject& object) {
    switch (object.type) {
    case ObjectType::Text:
        if (object.text.isEmpty() && !object.dataField.isEmpty())
            return QStringLiteral("[%1.\"%2\"]").arg(object.dataSet, object.dataField);
        return object.text;
    case ObjectType::Barcode:
        return QStringLiteral("条码 ") + object.barcodeType + QStringLiteral("：") + object.text;
    case ObjectType::Chart:
        return QStringLiteral("图表：") + (object.chartTitle.isEmpty() ? object.name : object.chartTitle);
    case ObjectType::Picture:
        return QStringLiteral("图片");
    default:
        return QString();
    }
}

void paintFrame(QPainter& painter, const TReportObject& object) {
    const TReportFrame& f = object.frame;
    // With no side set, the pen is left unchanged.
    if (!(f.left || f.top || f.right || f.bottom))
        return;
    painter.setPen(QPen(f.color, f.width));
    const QRectF r = object.rect;
    if (f.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (f.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (f.right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (f.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

// Converts the font's point size to pixels, with at least 1. A 10 pt font at 96/72 pixels per
// point is 13.33, which rounds to 13 px.
QFont DesignFont(const TReportFont& font, double pixelsPerPoint) {
    QFont out = ReportFonts::ToQFont(font);
    out.setPixelSize(std::max(1, qRound(out.pointSizeF() * pixelsPerPoint)));
    return out;
}

TReportDesignCanvas::TReportDesignCanvas(TReportDesignModel* model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    // Strong focus so Delete and the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Tracking lets mouseMoveEvent run without a pressed button, so the cursor changes over
    // handles and band edges.
    setMouseTracking(true);
    updateSize();
}

void TReportDesignCanvas::updateSize() {
    // The page plus kOrigin on each side, rounded up. It must run again whenever band heights or
    // the paper change.
    setFixedSize(qCeil(m_model->BandWidth() + 2 * kOrigin), qCeil(m_model->DesignHeight() + 2 * kOrigin));
}

void TReportDesignCanvas::ModelChanged() {
    // A band that no longer exists clears both indices; an object past the end of its band clears
    // only the object. selectionChanged is not emitted here.
    if (m_band >= m_model->BandCount())
        m_band = m_object = -1;
    if (m_band >= 0 && m_object >= m_model->Band(m_band).objects.size())
        m_object = -1;
    updateSize();
    update();
}

void TReportDesignCanvas::Select(int band, int object) {
    m_band = band;
    // Without a band there can be no object. selectionChanged is emitted on every call, even when
    // nothing changed.
    m_object = band >= 0 ? object : -1;
    update();
    emit selectionChanged();
}

void TReportDesignCanvas::SetInsertTool(std::optional<ObjectType> type) {
    m_insertType = type;
    setCursor(type ? Qt::CrossCursor : Qt::ArrowCursor);
}

QPointF TReportDesignCanvas::toPage(const QPointF& widgetPoint) const {
    return widgetPoint - QPointF(kOrigin, kOrigin);
}

QRectF TReportDesignCanvas::objectOnPage(int band, int object) const {
    // Normalized so a line stored with a negative extent still gives a positive box.
    return m_model->Object(band, object).rect.normalized().translated(0, m_model->Band(band).top);
}

QList<QRectF> TReportDesignCanvas::handles(const QRectF& box) const {
    const double h = kHandleSize / 2;
    const QPointF points[8] = {box.topLeft(),     QPointF(box.center().x(), box.top()),
                               box.topRight(),    QPointF(box.right(), box.center().y()),
                               box.bottomRight(), QPointF(box.center().x(), box.bottom()),
                               box.bottomLeft(),  QPointF(box.left(), box.center().y())};
    QList<QRectF> out;
    for (const QPointF& p : points)
        out << QRectF(p.x() - h, p.y() - h, kHandleSize, kHandleSize);
    return out;
}

int TReportDesignCanvas::handleAt(const QPointF& pagePoint) const {
    if (m_band < 0 || m_object < 0)
        return -1;
    const QList<QRectF> boxes = handles(objectOnPage(m_band, m_object));
    // One pixel of slack around each handle. When handles overlap on a small box, the lowest index
    // wins.
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i].adjusted(-1, -1, 1, 1).contains(pagePoint))
            return i;
    return -1;
}

int TReportDesignCanvas::bandEdgeAt(const QPointF& pagePoint) const {
    for (int i = 0; i < m_model->BandCount(); ++i) {
        const QRectF box = m_model->BandRect(i);
        // The first band whose bottom edge is close enough wins.
        if (pagePoint.x() >= 0 && pagePoint.x() <= box.right() &&
            std::abs(pagePoint.y() - box.bottom()) <= kEdgeGrip)
            return i;
    }
    return -1;
}

void TReportDesignCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Dark background, then the white page, then bands, and the selection last so it lies over
    // every object.
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    painter.translate(kOrigin, kOrigin);
    painter.fillRect(QRectF(0, 0, m_model->BandWidth(), m_model->DesignHeight()), Qt::white);
    for (int i = 0; i < m_model->BandCount(); ++i)
        paintBand(painter, i);
    if (m_band >= 0 && m_object >= 0) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(objectOnPage(m_band, m_object));
        painter.setPen(Qt::black);
        painter.setBrush(QColor(0, 90, 200));
        for (const QRectF& h : handles(objectOnPage(m_band, m_object)))
            painter.drawRect(h);
    }
}

void TReportDesignCanvas::paintBand(QPainter& painter, int index) const {
    const TReportBand& band = m_model->Band(index);
    const QRectF box = m_model->BandRect(index);
    // The caption strip fills the kBandGap space above the band. It is highlighted when the band
    // itself, not one of its objects, is selected.
    const QRectF strip(0, box.top() - TReportDesignModel::kBandGap, box.width(), TReportDesignModel::kBandGap);
    const bool selected = index == m_band && m_object < 0;
    painter.fillRect(strip, selected ? QColor(150, 190, 240) : QColor(214, 228, 245));
    painter.setPen(QColor(40, 60, 90));
    painter.setFont(DesignFont(TReportFont{}, 96.0 / 72));
    painter.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     m_model->BandCaption(index));

    // A dot every 5 mm, a darker one every centimetre.
    const double step = 5 * kPixelsPerMm;
    // The grid step is 5 mm; a dot is darker when both its x and y step counts are even. At x = 10
    // mm, x/step = 2, so the dot at (10 mm, band top) is dark.
    for (double y = 0; y < box.height(); y += step)
        for (double x = 0; x < box.width(); x += step) {
            const bool cm = qRound(x / step) % 2 == 0 && qRound(y / step) % 2 == 0;
            painter.setPen(cm ? QColor(170, 170, 170) : QColor(215, 215, 215));
            painter.drawPoint(QPointF(x, box.top() + y));
        }
    painter.setPen(QPen(QColor(120, 140, 170), 1, Qt::DashLine));
    painter.drawLine(box.bottomLeft(), box.bottomRight());

    painter.save();
    painter.translate(0, box.top());
    // Clipped to the band plus one pixel, so a frame on the band's bottom edge still shows while
    // objects cannot spill into the next strip.
    painter.setClipRect(QRectF(0, 0, box.width(), box.height() + 1));
    for (const TReportObject& object : band.objects)
        paintObject(painter, object);
    painter.restore();
}

// Coordinates are band-relative because paintBand translated the painter.
void TReportDesignCanvas::paintObject(QPainter& painter, const TReportObject& object) const {
    const QRectF r = object.rect;
    switch (object.type) {
    case ObjectType::Line:
        painter.setPen(QPen(object.frame.color, std::max(object.lineWidth, 1.0)));
        // A line runs from the top left to the bottom right of its box, with a pen at least 1
        // pixel wide.
        painter.drawLine(r.topLeft(), r.bottomRight());
        return;
    case ObjectType::Rectangle:
        painter.setPen(QPen(object.frame.color, std::max(object.lineWidth, 1.0)));
        painter.setBrush(object.fill.isValid() ? QBrush(object.fill) : Qt::NoBrush);
        painter.drawRect(r);
        // The brush is reset so later rectangles in the band are not filled.
        painter.setBrush(Qt::NoBrush);
        return;
    case ObjectType::Picture: {
        const QImage image = QImage::fromData(object.picture);
        if (!image.isNull()) {
            // The image is drawn at the box's top left; with keepAspect it is fitted inside the
            // box, otherwise stretched to it.
            const QSize size = object.keepAspect
                                   ? image.size().scaled(r.size().toSize(), Qt::KeepAspectRatio)
                                   : r.size().toSize();
            painter.drawImage(QRectF(r.topLeft(), QSizeF(size)), image);
            paintFrame(painter, object);
            return;
        }
        // A picture whose bytes do not decode falls through to the placeholder box below.
        break;
    }
    default:
        break;
    }
    if (object.fill.isValid())
        painter.fillRect(r, object.fill);
    // For non-text objects the grey placeholder is painted over any fill.
    if (object.type != ObjectType::Text) {
        // Pictures without an image, barcodes and charts: a marked box.
        painter.fillRect(r, QColor(240, 240, 240));
        painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
        painter.drawRect(r);
    } else {
        painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        painter.drawRect(r);
    }
    paintFrame(painter, object);
    painter.setPen(object.font.color);
    painter.setFont(DesignFont(object.font, 96.0 / 72));
    // Text uses the object's own alignment; every other type is centred. Word wrap applies to any
    // type.
    int flags = int(object.align);
    if (object.type != ObjectType::Text)
        flags = Qt::AlignCenter;
    if (object.wordWrap)
        flags |= Qt::TextWordWrap;
    // Inset 2 pixels left and right and 1 pixel top and bottom.
    painter.drawText(r.adjusted(2, 1, -2, -1), flags, shownText(object));
}

void TReportDesignCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPointF p = toPage(event->position());
    m_pressPoint = p;
    m_drag = Drag::None;
    // The insert tool comes first. BandAt also counts the caption gap above a band, and y is
    // clamped to 0, so a click on the strip places the object at the band's top. The tool stays
    // set afterwards.
    if (m_insertType) {
        const int band = m_model->BandAt(p.y());
        if (band >= 0) {
            const QPointF at(p.x(), std::max(p.y() - m_model->Band(band).top, 0.0));
            emit placeObject(band, *m_insertType, at);
        }
        return;
    }
    // Handles are checked before objects, so a handle over another object still resizes the
    // selected one.
    m_handle = handleAt(p);
    if (m_handle >= 0) {
        m_drag = Drag::Resize;
        m_startRect = m_model->Object(m_band, m_object).rect;
        return;
    }
    int band = -1;
    int object = -1;
    if (m_model->ObjectAt(p, &band, &object)) {
        Select(band, object);
        m_drag = Drag::Move;
        m_startRect = m_model->Object(band, object).rect;
        return;
    }
    const int edge = bandEdgeAt(p);
    if (edge >= 0) {
        Select(edge, -1);
        m_drag = Drag::BandHeight;
        m_startHeight = m_model->Band(edge).height;
        return;
    }
    // A click on empty space selects the band there, or clears the selection when there is none
    // (-1).
    Select(m_model->BandAt(p.y()), -1);
}

void TReportDesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = toPage(event->position());
    const QPointF delta = p - m_pressPoint;
    switch (m_drag) {
    case Drag::None:
        // When not dragging, only the cursor changes; an active insert tool keeps its cross
        // cursor.
        if (!m_insertType)
            setCursor(handleAt(p) >= 0 || bandEdgeAt(p) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    case Drag::Move:
        // The start position plus the total offset; MoveObject clamps the result into the band.
        m_model->MoveObject(m_band, m_object, m_startRect.topLeft() + delta);
        break;
    case Drag::Resize: {
        // Each edge of the start rectangle that the handle owns moves by the offset. Handle 4
        // dragged by (10, 5) makes the box 10 wider and 5 taller. ResizeObject normalizes a box
        // dragged past its opposite edge.
        const HandleEdges& e = kHandleEdges[m_handle];
        QRectF box = m_startRect;
        if (e.left)
            box.setLeft(box.left() + delta.x());
        if (e.top)
            box.setTop(box.top() + delta.y());
        if (e.right)
            box.setRight(box.right() + delta.x());
        if (e.bottom)
            box.setBottom(box.bottom() + delta.y());
        m_model->ResizeObject(m_band, m_object, box);
        break;
    }
    case Drag::BandHeight:
        // The model keeps the height at least as tall as the lowest object. updateSize follows
        // because the design height changed.
        m_model->SetBandHeight(m_band, m_startHeight + delta.y());
        updateSize();
        break;
    }
    // Repainted and reported on every move while dragging, even when the model left the value
    // unchanged.
    update();
    emit modelEdited();
}

void TReportDesignCanvas::mouseReleaseEvent(QMouseEvent*) {
    // Any button release ends the drag.
    m_drag = Drag::None;
}

void TReportDesignCanvas::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // Emitted whatever is selected; the receiver decides what to delete.
        emit deleteRequested();
        return;
    }
    // Arrow keys act only on a selected object; any other key goes to the base class.
    if (m_band >= 0 && m_object >= 0) {
        // Arrow keys nudge the selected object by a pixel.
        QPointF step;
        switch (event->key()) {
        case Qt::Key_Left:
            step = {-1, 0};
            break;
        case Qt::Key_Right:
            step = {1, 0};
            break;
        case Qt::Key_Up:
            step = {0, -1};
            break;
        case Qt::Key_Down:
            step = {0, 1};
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        // The model clamps the move, so at a band's edge nothing moves, but modelEdited is still
        // emitted.
        m_model->MoveObject(m_band, m_object, m_model->Object(m_band, m_object).rect.topLeft() + step);
        update();
        emit modelEdited();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace VnReport
