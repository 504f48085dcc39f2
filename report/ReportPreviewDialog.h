#pragma once
#include "ReportRenderer.h"
#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QWheelEvent;

namespace VnReport {

// One rendered page drawn at a scale, white paper with a shadow.
class VNREPORT_EXPORT TReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit TReportPageView(QWidget* parent = nullptr);
    void SetPage(const TRenderedPage* page, double pixelsPerMm);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TRenderedPage* m_page = nullptr;
    double m_pixelsPerMm = kPixelsPerMm;
};

// The preview window: one page at a time with its number, zoom, print and
// export. Modal through ShowReportPreview.
class VNREPORT_EXPORT TReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Zoom choices besides the percentages.
    static constexpr int kWholePage = -1;
    static constexpr int kPageWidth = -2;

    TReportPreviewDialog(const TRenderedReport& report, const QString& title, QWidget* parent = nullptr);

    int CurrentPage() const { return m_current; }
    int PageCount() const { return m_report.pages.size(); }
    // "第 n 页 / 共 m 页"
    QString PageCounterText() const;
    void ShowPage(int index);
    void FirstPage() { ShowPage(0); }
    void PriorPage() { ShowPage(m_current - 1); }
    void NextPage() { ShowPage(m_current + 1); }
    void LastPage() { ShowPage(PageCount() - 1); }

    // A percentage (50–200) or kWholePage / kPageWidth.
    void SetZoom(int zoom);
    int Zoom() const { return m_zoom; }
    // Pixels per millimetre the current page is drawn at.
    double Scale() const;

    // What 导出 does once the file is chosen: the file written by its
    // extension; a failure is told in Chinese. True when written.
    bool ExportToFile(const QString& path);
    // The export file chooser, then ExportToFile.
    bool Export();
    // The printer dialog, then every page printed.
    bool Print();

    // The "报表提示" line, its full list shown or hidden.
    bool WarningsVisible() const;
    bool WarningsExpanded() const;
    void SetWarningsExpanded(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildWarnings();
    void updatePage();
    void zoomChosen(int index);
    void zoomByWheel(const QWheelEvent* event);

    TRenderedReport m_report;
    int m_current = 0;
    int m_zoom = 100;
    QLabel* m_counter = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prior = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QScrollArea* m_scroll = nullptr;
    TReportPageView* m_view = nullptr;
    QWidget* m_warningLine = nullptr;
    QToolButton* m_warningToggle = nullptr;
    QLabel* m_warningList = nullptr;
};

} // namespace VnReport
