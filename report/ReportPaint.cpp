/*
 * Paints one rendered page onto any QPainter device (screen, printer, PDF or image) by mapping
 * each item's millimetre geometry to device pixels through a Scale. PaintPage builds that Scale
 * once from the target rectangle and the device's dpi, then passes every item through paintItem in
 * list order, so later items cover earlier ones. paintItem fills the item's box, draws the item by
 * its kind, then draws its frame on top. Text is inset by a small padding and drawn as plain text
 * or, when flagged, laid out as HTML in a QTextDocument; font sizes are converted so letters keep
 * their size on paper at any resolution.
 */
#include "ReportFonts.h"
#include "ReportRenderer.h"
#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

// Drawing rendered pages on any device: screen, printer, PDF, image.
namespace VnReport {

namespace {

// Inset applied on every side of a text item's box before drawing, in millimetres, so letters
// never touch the frame lines.
const double kTextPaddingMm = 0.5;

// Millimetre-to-device mapping shared by every paint helper; built once per page in PaintPage and
// passed by reference.
struct Scale {
    QPointF origin; // device position of the page's top left corner
    double perMm;   // device pixels per millimetre
    double dpi;     // the device's resolution, for font sizes

    QRectF rect(const QRectF& mm) const { return QRectF(origin + mm.topLeft() * perMm, mm.size() * perMm); }
    QPointF point(const QPointF& mm) const { return origin + mm * perMm; }
    // A width given in pixels at 96 dpi, at least one device pixel.
    double pen(double pixels) const { return qMax(1.0, pixels / kPixelsPerMm * perMm); }
};

// A font whose letters cover as many device pixels as the template's size
// on paper, whatever the device's resolution.
QFont deviceFont(const TReportFont& font, const Scale& s) {
    // A size of zero or less falls back to 9 pt, which is 9 * 25.4 / 72 = 3.175 mm. At 4 px/mm and
    // 96 dpi that is 12.7 device pixels, passed on as 12.7 * 72 / 96 = 9.525 so the letters cover
    // 12.7 pixels.
    const double mmHigh = (font.sizePt > 0 ? font.sizePt : 9) * 25.4 / 72;
    return ReportFonts::ToQFont(font, mmHigh * s.perMm * 72 / s.dpi);
}

void paintFrame(QPainter& painter, const TRenderedItem& item, const QRectF& r, const Scale& s) {
    const TReportFrame& f = item.frame;
    // A frame with no side set draws nothing and leaves the painter's pen untouched.
    if (!f.left && !f.top && !f.right && !f.bottom)
        return;
    // Square caps extend each line by half its width, so two sides meet in a full corner.
    painter.setPen(QPen(f.color, s.pen(f.width), Qt::SolidLine, Qt::SquareCap));
    if (f.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (f.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (f.right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (f.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintHtml(QPainter& painter, const TRenderedItem& item, const QRectF& inner, const Scale& s) {
    // A zero document margin makes HTML text start at the same inset as plain text.
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(deviceFont(item.font, s));
    // The layout width is the padded box width, so HTML wraps inside the item the same way
    // word-wrapped plain text does.
    doc.setTextWidth(inner.width());
    doc.setHtml(item.text);
    painter.save();
    // Both the origin shift and the clip are undone by the restore below, so the next item starts
    // from the caller's painter state.
    painter.translate(inner.topLeft());
    const QRectF clip(0, 0, inner.width(), inner.height());
    // IntersectClip narrows any clip the caller already set instead of replacing it.
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    // The document layout takes its text colour from the palette, not from the painter's pen, so
    // the item's colour is set here.
    context.palette.setColor(QPalette::Text, item.font.color);
    context.clip = clip;
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

void paintText(QPainter& painter, const TRenderedItem& item, const QRectF& r, const Scale& s) {
    if (item.text.isEmpty())
        return;
    const double pad = kTextPaddingMm * s.perMm;
    const QRectF inner = r.adjusted(pad, pad, -pad, -pad);
    if (item.html) {
        paintHtml(painter, item, inner, s);
        return;
    }
    painter.setFont(deviceFont(item.font, s));
    painter.setPen(item.font.color);
    // The item's alignment flags pass straight to drawText; word wrap is added only on request, so
    // unwrapped text may run past the box.
    int flags = int(item.align);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(inner, flags, item.text);
}

void paintItem(QPainter& painter, const TRenderedItem& item, const Scale& s) {
    const QRectF r = s.rect(item.rect);
    // Every kind except Line gets its fill behind the content; an invalid colour means no fill.
    if (item.fill.isValid() && item.kind != TRenderedItem::Line)
        painter.fillRect(r, item.fill);
    switch (item.kind) {
    case TRenderedItem::Text:
        paintText(painter, item, r, s);
        break;
    // Lines and rectangles return early and never draw the item's frame; an invalid frame colour
    // falls back to black.
    case TRenderedItem::Line:
        painter.setPen(
            QPen(item.frame.color.isValid() ? item.frame.color : QColor(Qt::black), s.pen(item.lineWidth)));
        painter.drawLine(s.point(item.line.p1()), s.point(item.line.p2()));
        return;
    case TRenderedItem::Rect:
        painter.setPen(
            QPen(item.frame.color.isValid() ? item.frame.color : QColor(Qt::black), s.pen(item.lineWidth)));
        // No brush keeps the rectangle an outline, so any fill painted above shows through.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        return;
    case TRenderedItem::Image:
        painter.drawImage(r, item.image);
        break;
    }
    // The frame is drawn after the content so its lines lie on top of text and images.
    paintFrame(painter, item, r, s);
}

} // namespace

void ReportRenderer::PaintPage(QPainter& painter, const TRenderedPage& page, const QRectF& target) {
    // An empty page size would divide by zero when computing pixels per millimetre.
    if (page.size.isEmpty() || target.isEmpty())
        return;
    QPaintDevice* device = painter.device();
    // Pixels per millimetre come from the widths alone, so the target is taken to have the page's
    // aspect; e.g. a 210 mm page in a 794 px target gives about 3.78 px/mm. Without a device the
    // dpi is taken as 96.
    const Scale s{target.topLeft(), target.width() / page.size.width(),
                  device ? double(device->logicalDpiY()) : 96.0};
    painter.save();
    // Shape antialiasing is off inside this save/restore, whatever the caller set, so ruled lines
    // stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const TRenderedItem& item : page.items)
        paintItem(painter, item, s);
    painter.restore();
}

} // namespace VnReport
