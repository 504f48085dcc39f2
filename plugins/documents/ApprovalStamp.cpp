/*
 * Builds the approval stamp label: a mouse-transparent QLabel that starts hidden and shows a
 * pixmap painted at run time, tilted red double rings around the text 已审核.
 */
#include "ApprovalStamp.h"
#include <QPainter>
#include <QPixmap>

namespace Invx_YwGL {

TApprovalStamp::TApprovalStamp(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("imgSh"));
    setPixmap(StampPicture());
    setToolTip(QStringLiteral("已审核"));
    // Clicks pass through the stamp to the head controls beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts hidden; showApprovedState makes it visible only for an approved document.
    hide();
}

// Drawn rather than shipped as a file, so no installation can lose it.
QPixmap TApprovalStamp::StampPicture() {
    const QColor red(200, 20, 20);
    QPixmap pixmap(150, 150);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing happens about the centre of the 150 px square, rotated 18° against the clock. The
    // outer ring of radius 66 and pen 5 reaches 68.5 px, inside the 75 px half-width.
    p.translate(75, 75);
    p.rotate(-18);
    p.setPen(QPen(red, 5));
    p.drawEllipse(QPointF(0, 0), 66, 66);
    p.setPen(QPen(red, 2));
    p.drawEllipse(QPointF(0, 0), 58, 58);
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(-60, -22, 120, 44), Qt::AlignCenter, QStringLiteral("已审核"));
    return pixmap;
}

} // namespace Invx_YwGL
