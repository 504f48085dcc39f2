/*
 * Shows a rendered report one page at a time in a modal dialog with page navigation, zoom,
 * printing and export. TReportPreviewDialog keeps its own copy of the report; updatePage hands the
 * current page and the scale from Scale() to a TReportPageView inside a scroll area, which draws
 * it through ReportRenderer::PaintPage. Every page change, zoom change (combo box or Ctrl+wheel)
 * and, in fit modes, every resize runs through updatePage. A warnings strip above the page lists
 * what the render left out. ShowReportPreview is the entry point and shows a message instead of
 * the dialog when there are no pages.
 */
#include "ReportPreview.h"
#include "MessageService.h"
#include "ReportExport.h"
#include "ReportPreviewDialog.h"
#include "SafeFileName.h"
#include "VnDbGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace VnReport {

namespace {

// The margin appears on every side of the paper, both in the page view's size and in where the
// paper is drawn.
constexpr int kPaperMargin = 12; // grey space around the paper, pixels
// Percentages from the combo box or the wheel are clamped to this range; the fit modes are not.
constexpr int kMinZoom = 50;
constexpr int kMaxZoom = 200;
constexpr int kWheelStep = 10;

// The filter chosen here is passed to TVnDbGrid::ExportFilePath together with the typed file name.
const QString kExportTypes = QStringLiteral(
    "PDF 文件 (*.pdf);;Excel 文件 (*.xlsx);;CSV 文件 (*.csv);;HTML 文件 (*.html)");

struct ZoomChoice {
    const char* caption;
    int zoom;
};
// Each entry's zoom is stored as the combo box item's data; the two negative values select the fit
// modes instead of a percentage.
const ZoomChoice kZoomChoices[] = {
    {"整页", TReportPreviewDialog::kWholePage},
    {"页宽", TReportPreviewDialog::kPageWidth},
    {"50%", 50},
    {"75%", 75},
    {"100%", 100},
    {"125%", 125},
    {"150%", 150},
    {"200%", 200},
};

QToolButton* toolButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TReportPageView::TReportPageView(QWidget* parent) : QWidget(parent) {}

// The fixed size is the paper at the given scale plus the margin on both sides, which is what
// makes the scroll area scroll; e.g. 210 mm at 3.78 px/mm gives 794 + 24 = 818 px wide.
void TReportPageView::SetPage(const TRenderedPage* page, double pixelsPerMm) {
    m_page = page;
    m_pixelsPerMm = pixelsPerMm;
    const QSizeF mm = page ? page->size : QSizeF();
    setFixedSize(qRound(mm.width() * pixelsPerMm) + 2 * kPaperMargin,
                 qRound(mm.height() * pixelsPerMm) + 2 * kPaperMargin);
    update();
}

void TReportPageView::paintEvent(QPaintEvent*) {
    if (!m_page)
        return;
    QPainter painter(this);
    const QRectF paper(kPaperMargin, kPaperMargin, m_page->size.width() * m_pixelsPerMm,
                       m_page->size.height() * m_pixelsPerMm);
    // A translucent copy of the paper offset by 3 px is painted first as a shadow, then the white
    // sheet over it.
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 70));
    painter.fillRect(paper, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // PaintPage switches shape antialiasing off again for the page items, so the hint set here
    // only stays in effect for the paper.
    ReportRenderer::PaintPage(painter, *m_page, paper);
}

TReportPreviewDialog::TReportPreviewDialog(const TRenderedReport& report, const QString& title,
                                           QWidget* parent)
    : QDialog(parent), m_report(report) {
    setWindowTitle(title + QStringLiteral(" - 预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolBar creates m_zoomBox and the navigation buttons, and the scroll area and view are
    // created below; all must exist before updatePage, which reads them, runs at the end.
    layout->addWidget(buildToolBar());
    layout->addWidget(buildWarnings());

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new TReportPageView;
    m_scroll->setWidget(m_view);
    // The viewport, not the scroll area, receives wheel events, so the filter goes there to catch
    // Ctrl+wheel.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    resize(900, 760);
    // Selecting 100% here matches the initial m_zoom; setCurrentIndex does not emit activated, so
    // SetZoom does not run.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(100));
    updatePage();
}

QWidget* TReportPreviewDialog::buildToolBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    auto* print = toolButton(QStringLiteral("打印"), bar);
    auto* exportButton = toolButton(QStringLiteral("导出"), bar);
    m_first = toolButton(QStringLiteral("首页"), bar);
    m_prior = toolButton(QStringLiteral("上一页"), bar);
    m_next = toolButton(QStringLiteral("下一页"), bar);
    m_last = toolButton(QStringLiteral("末页"), bar);
    m_counter = new QLabel(bar);
    m_zoomBox = new QComboBox(bar);
    for (const ZoomChoice& choice : kZoomChoices)
        m_zoomBox->addItem(QString::fromUtf8(choice.caption), choice.zoom);
    auto* close = toolButton(QStringLiteral("关闭"), bar);

    row->addWidget(print);
    row->addWidget(exportButton);
    row->addSpacing(12);
    row->addWidget(m_first);
    row->addWidget(m_prior);
    row->addWidget(m_counter);
    row->addWidget(m_next);
    row->addWidget(m_last);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("缩放："), bar));
    row->addWidget(m_zoomBox);
    row->addStretch(1);
    row->addWidget(close);

    connect(print, &QToolButton::clicked, this, [this] { Print(); });
    connect(exportButton, &QToolButton::clicked, this, [this] { Export(); });
    connect(m_first, &QToolButton::clicked, this, [this] { FirstPage(); });
    connect(m_prior, &QToolButton::clicked, this, [this] { PriorPage(); });
    connect(m_next, &QToolButton::clicked, this, [this] { NextPage(); });
    connect(m_last, &QToolButton::clicked, this, [this] { LastPage(); });
    // activated fires only on user choice, so the setCurrentIndex calls in SetZoom do not loop
    // back into zoomChosen.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) { zoomChosen(index); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    return bar;
}

// A template with an ignored script, a failed expression or a missing data
// set still previews; this line says what was left out.
QWidget* TReportPreviewDialog::buildWarnings() {
    m_warningLine = new QWidget(this);
    m_warningLine->setObjectName(QStringLiteral("warningLine"));
    m_warningLine->setStyleSheet(QStringLiteral("#warningLine { background: #fff6d5; }"));
    auto* column = new QVBoxLayout(m_warningLine);
    column->setContentsMargins(6, 2, 6, 2);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    const QStringList& warnings = m_report.warnings;
    // value(0) gives an empty string when there are no warnings; the whole strip is hidden at the
    // end in that case.
    QString summary = QStringLiteral("报表提示：") + warnings.value(0);
    if (warnings.size() > 1)
        summary += QStringLiteral("（共 %1 条）").arg(warnings.size());
    auto* first = new QLabel(summary, m_warningLine);
    // Plain text keeps any markup inside a warning from being interpreted.
    first->setTextFormat(Qt::PlainText);
    m_warningToggle = toolButton(QStringLiteral("展开"), m_warningLine);
    row->addWidget(first, 1);
    row->addWidget(m_warningToggle);
    column->addLayout(row);
    m_warningList = new QLabel(warnings.join(QLatin1Char('\n')), m_warningLine);
    m_warningList->setTextFormat(Qt::PlainText);
    m_warningList->setWordWrap(true);
    m_warningList->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_warningList->hide();
    column->addWidget(m_warningList);
    // The toggle flips between the one-line summary and the full list and changes its own caption
    // to match.
    connect(m_warningToggle, &QToolButton::clicked, this,
            [this] { SetWarningsExpanded(!WarningsExpanded()); });
    m_warningLine->setVisible(!warnings.isEmpty());
    return m_warningLine;
}

bool TReportPreviewDialog::WarningsVisible() const {
    // isHidden reflects the explicit hide/show state even before the dialog itself is shown,
    // unlike isVisible.
    return !m_warningLine->isHidden();
}

bool TReportPreviewDialog::WarningsExpanded() const {
    return !m_warningList->isHidden();
}

void TReportPreviewDialog::SetWarningsExpanded(bool expanded) {
    m_warningList->setVisible(expanded);
    m_warningToggle->setText(expanded ? QStringLiteral("收起") : QStringLiteral("展开"));
}

QString TReportPreviewDialog::PageCounterText() const {
    return QStringLiteral("第 %1 页 / 共 %2 页").arg(m_current + 1).arg(PageCount());
}

// With no pages nothing changes. Out-of-range indexes are clamped, so NextPage on the last page
// stays on it; each shown page starts scrolled to its top.
void TReportPreviewDialog::ShowPage(int index) {
    if (PageCount() == 0)
        return;
    m_current = std::clamp(index, 0, PageCount() - 1);
    updatePage();
    m_scroll->verticalScrollBar()->setValue(0);
}

void TReportPreviewDialog::updatePage() {
    m_counter->setText(PageCounterText());
    // First and prior are enabled only past page one, next and last only before the final page.
    m_first->setEnabled(m_current > 0);
    m_prior->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < PageCount());
    m_last->setEnabled(m_current + 1 < PageCount());
    m_view->SetPage(PageCount() > 0 ? &m_report.pages[m_current] : nullptr, Scale());
}

double TReportPreviewDialog::Scale() const {
    // The 100% scale: the view's logical dpi in pixels per millimetre, e.g. 96 / 25.4 ≈ 3.78.
    const double actualSize = m_view->logicalDpiX() / 25.4;
    // A percentage zoom multiplies that, e.g. 150% gives about 5.67 px/mm. The max guards the case
    // of no pages while a fit mode is set.
    if (m_zoom > 0 || PageCount() == 0)
        return actualSize * std::max(m_zoom, 1) / 100.0;
    const QSizeF page = m_report.pages[m_current].size;
    if (page.width() <= 0 || page.height() <= 0)
        return actualSize;
    // The room left for the paper is the viewport minus the grey margin on both sides.
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kPaperMargin, 2 * kPaperMargin);
    // Fitting the width usually makes the page taller than the viewport, so the vertical scroll
    // bar's width is reserved up front.
    const double byWidth = (room.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / page.width();
    if (m_zoom == kPageWidth)
        return std::max(byWidth, 0.5);
    // Whole page takes the tighter of the two ratios, e.g. 800×700 px of room for 210×297 mm gives
    // min(3.81, 2.36) = 2.36 px/mm. Both fit modes keep at least 0.5 px/mm.
    return std::max(std::min(room.width() / page.width(), room.height() / page.height()), 0.5);
}

void TReportPreviewDialog::SetZoom(int zoom) {
    // Percentages are clamped to 50–200; fit-mode values pass through unchanged.
    m_zoom = zoom > 0 ? std::clamp(zoom, kMinZoom, kMaxZoom) : zoom;
    const int listed = m_zoomBox->findData(m_zoom);
    if (listed >= 0) {
        m_zoomBox->setCurrentIndex(listed);
    } else {
        // A wheel step between the listed percentages shows as text.
        m_zoomBox->setCurrentIndex(-1);
        m_zoomBox->setPlaceholderText(QString::number(m_zoom) + QLatin1Char('%'));
    }
    updatePage();
}

void TReportPreviewDialog::zoomChosen(int index) {
    SetZoom(m_zoomBox->itemData(index).toInt());
}

void TReportPreviewDialog::zoomByWheel(const QWheelEvent* event) {
    // In a fit mode the current percentage is derived from the scale in use, e.g. 2.36 px/mm at
    // 3.78 px/mm for 100% gives 62.
    const int current = m_zoom > 0 ? m_zoom : qRound(Scale() * 100 / (m_view->logicalDpiX() / 25.4));
    const int step = event->angleDelta().y() > 0 ? kWheelStep : -kWheelStep;
    // The step result is rounded down to a multiple of 10 before clamping, e.g. 62 + 10 = 72 → 70
    // and 62 − 10 = 52 → 50, so wheel zoom always lands on a tenth.
    SetZoom(std::clamp((current + step) / kWheelStep * kWheelStep, kMinZoom, kMaxZoom));
}

bool TReportPreviewDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Only Ctrl+wheel is consumed; a plain wheel falls through to the scroll area and scrolls
        // the page.
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomByWheel(wheel);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TReportPreviewDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only the fit modes depend on the viewport size, so a fixed percentage needs no
    // recomputation.
    if (m_zoom < 0)
        updatePage();
}

bool TReportPreviewDialog::ExportToFile(const QString& path) {
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ReportExport::ToFile(m_report, path, &error);
    // The wait cursor is restored before any message box, so the message never shows a busy
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        Msg::warn(QStringLiteral("导出失败：") + error);
        return false;
    }
    Msg::info(QStringLiteral("已导出到：") + QDir::toNativeSeparators(path));
    return true;
}

bool TReportPreviewDialog::Export() {
    // The file name suggestion is the window title up to its first " - ", i.e. the title passed to
    // the constructor without the preview suffix.
    const QString name = SafeFileName::Map(windowTitle().section(QStringLiteral(" - "), 0, 0));
    const QString suggested = QDir(TVnDbGrid::LastExportFolder()).filePath(name + QStringLiteral(".pdf"));
    QFileDialog dlg(this, QStringLiteral("导出"), suggested, kExportTypes);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // A cancelled dialog or an empty selection returns false without any message.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    return ExportToFile(TVnDbGrid::ExportFilePath(dlg.selectedFiles().first(), dlg.selectedNameFilter()));
}

bool TReportPreviewDialog::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    // value(0) yields a default page when the report is empty, whose size fails the check below
    // and leaves the printer's own page setup.
    const QSizeF first = m_report.pages.value(0).size;
    if (first.width() > 0 && first.height() > 0) {
        const bool landscape = first.width() > first.height();
        // The page size is given in portrait dimensions and landscape set as an orientation, e.g.
        // a 297×210 mm first page becomes 210×297 in landscape.
        const QSizeF portrait = landscape ? first.transposed() : first;
        printer.setPageSize(QPageSize(portrait, QPageSize::Millimeter));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    QPrintDialog dlg(&printer, this);
    // The export prints every page; a range the dialog offered would be ignored.
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every page of the report is sent to the printer chosen in the dialog.
    const bool ok = ReportExport::Print(m_report, &printer, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Msg::warn(QStringLiteral("打印失败：") + error);
    return ok;
}

void ShowReportPreview(QWidget* parent, const TRenderedReport& report, const QString& title) {
    // A report without pages never opens the dialog; the message names the report and appends
    // every warning, one per line.
    if (report.pages.isEmpty()) {
        QString text = QStringLiteral("报表“%1”没有可预览的内容。").arg(title);
        if (!report.warnings.isEmpty())
            text += QLatin1Char('\n') + report.warnings.join(QLatin1Char('\n'));
        Msg::warn(text);
        return;
    }
    TReportPreviewDialog dialog(report, title, parent);
    dialog.exec();
}

} // namespace VnReport
