/*
 * Draws two strips that line up with the columns of a QTableView: a footer with the sums of a
 * TVnGridQuery, and a filter row of line edits. TGridColumnStrip turns a column's header section
 * into a rectangle in the strip's own coordinates, so both strips follow scrolling, resizing and
 * moved sections. The footer paints only while the query is active and asks for the sums on a
 * later event-loop pass. The filter row sends every edit's text to the Apply callback and marks
 * the columns it refuses.
 */
#include "GridBars.h"
#include "VnGridQuery.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

TGridColumnStrip::TGridColumnStrip(QTableView* view, QWidget* parent) : QWidget(parent), m_view(view) {}

int TGridColumnStrip::viewportLeft() const {
    // The viewport origin is mapped through global coordinates, so the strip need not share a
    // parent with the view.
    return mapFromGlobal(m_view->viewport()->mapToGlobal(QPoint(0, 0))).x();
}

int TGridColumnStrip::viewportRight() const {
    return viewportLeft() + m_view->viewport()->width();
}

QRect TGridColumnStrip::cellRect(int column) const {
    const QHeaderView* h = m_view->horizontalHeader();
    if (column < 0 || column >= h->count() || h->isSectionHidden(column))
        return QRect();
    // sectionViewportPosition takes the logical index, so a section the user moved is found at its
    // visual place; when scrolled, the rectangle can lie outside the viewport, and callers clip
    // it.
    return QRect(viewportLeft() + h->sectionViewportPosition(column), 0, h->sectionSize(column), height());
}

TGridFooter::TGridFooter(QTableView* view, QWidget* parent) : TGridColumnStrip(view, parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

QSize TGridFooter::sizeHint() const {
    return QSize(100, fontMetrics().height() + 8);
}

void TGridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!m_query || !m_query->Active())
        return;
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::red);
    const int left = viewportLeft();
    // The area left of the viewport holds the 合计 label.
    p.drawText(QRect(0, 0, left, height()), Qt::AlignCenter, QStringLiteral("合计"));
    // The rows are shown first; the sums statement runs right after.
    if (!m_query->SumsReady()) {
        // m_scheduled keeps repeated paints from queuing more than one UpdateSums before the first
        // has run; the lambda checks m_query again because the QPointer is null once the query is
        // gone.
        if (!m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] {
                m_scheduled = false;
                if (m_query)
                    m_query->UpdateSums();
            });
        }
        return;
    }
    // Clipping keeps the sums of partly scrolled columns out of the label area.
    p.setClipRect(QRect(left, 0, viewportRight() - left, height()));
    p.setPen(palette().color(QPalette::Mid));
    for (int c = 0; c < m_query->columnCount(); ++c) {
        const QRect r = cellRect(c);
        if (r.width() <= 0)
            continue;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.right(), 0, r.right(), height());
        const QString text = m_query->ColumnSumText(c);
        if (text.isEmpty())
            continue;
        p.setPen(Qt::red);
        p.drawText(r.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

TGridFilterRow::TGridFilterRow(QTableView* view, QWidget* parent, Apply apply)
    : TGridColumnStrip(view, parent), m_apply(std::move(apply)) {}

QSize TGridFilterRow::sizeHint() const {
    QLineEdit probe;
    return QSize(100, probe.sizeHint().height());
}

QLineEdit* TGridFilterRow::edit(int column) const {
    return column >= 0 && column < m_edits.size() ? m_edits[column] : nullptr;
}

// Edits are kept across refreshes: applying a filter reopens the query
// while the edit that asked for it is still handling its Enter key.
void TGridFilterRow::rebuild(const QStringList& texts) {
    const int n = m_view->model() ? m_view->model()->columnCount() : 0;
    while (m_edits.size() > n)
        m_edits.takeLast()->deleteLater();
    while (m_edits.size() < n) {
        auto* e = new QLineEdit(this);
        e->setToolTip(QStringLiteral("文字：包含即可；数字：可加 =、<>、>、<、>=、<="));
        connect(e, &QLineEdit::returnPressed, this, &TGridFilterRow::applyAll);
        m_edits << e;
    }
    for (int c = 0; c < n; ++c)
        if (!m_edits[c]->hasFocus()) {
            m_edits[c]->setText(texts.value(c));
            m_edits[c]->setStyleSheet(QString());
        }
    relayout();
}

void TGridFilterRow::applyAll() {
    QStringList texts;
    for (QLineEdit* e : m_edits)
        texts << e->text();
    const QList<int> refused = m_apply(texts);
    // The reopening refilled the boxes from the filters in use: a refused
    // text stays in its box, in red, for the user to correct.
    for (int c = 0; c < m_edits.size(); ++c) {
        const bool bad = refused.contains(c);
        if (bad)
            m_edits[c]->setText(texts.value(c));
        m_edits[c]->setStyleSheet(bad ? QStringLiteral("QLineEdit{color:red}") : QString());
    }
}

void TGridFilterRow::relayout() {
    const int left = viewportLeft();
    const int right = viewportRight();
    for (int c = 0; c < m_edits.size(); ++c) {
        QRect r = cellRect(c);
        r.setHeight(height());
        // Columns scrolled out of sight are hidden rather than drawn over
        // the row-number column.
        const bool shown = r.width() > 0 && r.right() > left && r.left() < right;
        m_edits[c]->setVisible(shown);
        if (shown)
            m_edits[c]->setGeometry(r.intersected(QRect(left, 0, right - left, height())));
    }
}

void TGridFilterRow::resizeEvent(QResizeEvent*) {
    relayout();
}
