#pragma once
#include "ReportData.h"
#include "ReportDesignModel.h"
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace VnReport {

// An image file chosen by the user, read and checked; false when the user
// cancelled or the file is no image (told in Chinese).
VNREPORT_EXPORT bool ChoosePicture(QWidget* parent, QByteArray* picture);

// What the field picker offers: "[DataSet."Field"]" of every sample data
// set and of VnCs, then the functions around the chosen field.
VNREPORT_EXPORT QStringList FieldExpressions(const QList<TReportDataSet>& sample);

// The designer's property panel: the page settings when nothing is
// selected, a band's settings, or an object's. Every edit goes to the model
// at once and is announced by edited().
class VNREPORT_EXPORT TReportPropertyPanel : public QWidget {
    Q_OBJECT
public:
    TReportPropertyPanel(TReportDesignModel* model, const QList<TReportDataSet>& sample,
                         QWidget* parent = nullptr);
    // Shows what is selected (band -1: the page).
    void ShowSelection(int band, int object);
    // The text that the field picker inserts for the current choice.
    QString PickedExpression() const;

signals:
    void edited();

private:
    QWidget* buildPagePage();
    QWidget* buildBandPage();
    QWidget* buildObjectPage();
    QGroupBox* buildTextGroup();
    QGroupBox* buildLookGroup();
    QGroupBox* buildChartGroup();
    void loadPage();
    void loadBand();
    void loadObject();
    void applyPage();
    void applyBand();
    void applyObject();
    void insertPickedField();
    void fillChartFields();
    QDoubleSpinBox* mmBox(double max);

    TReportDesignModel* m_model;
    QList<TReportDataSet> m_sample;
    int m_band = -1;
    int m_object = -1;
    bool m_loading = false;
    QStackedWidget* m_pages = nullptr;

    // page
    QComboBox* m_paper = nullptr;
    QDoubleSpinBox* m_paperWidth = nullptr;
    QDoubleSpinBox* m_paperHeight = nullptr;
    QCheckBox* m_landscape = nullptr;
    QDoubleSpinBox* m_margins[4] = {};

    // band
    QLabel* m_bandType = nullptr;
    QLineEdit* m_bandName = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QComboBox* m_bandDataSet = nullptr;
    QLineEdit* m_bandCondition = nullptr;
    QCheckBox* m_bandNewPage = nullptr;

    // object
    QLabel* m_objectType = nullptr;
    QLineEdit* m_objectName = nullptr;
    QDoubleSpinBox* m_box[4] = {}; // left, top, width, height in mm
    QGroupBox* m_textGroup = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_field = nullptr;
    QComboBox* m_function = nullptr;
    QComboBox* m_fontName = nullptr;
    QDoubleSpinBox* m_fontSize = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QComboBox* m_hAlign = nullptr;
    QComboBox* m_vAlign = nullptr;
    QCheckBox* m_wordWrap = nullptr;
    QComboBox* m_formatKind = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_barcodeType = nullptr;
    QGroupBox* m_lookGroup = nullptr;
    QCheckBox* m_frame[4] = {}; // left, top, right, bottom
    QDoubleSpinBox* m_lineWidth = nullptr;
    QCheckBox* m_filled = nullptr;
    QPushButton* m_fillColor = nullptr;
    QColor m_fill;
    QPushButton* m_loadPicture = nullptr;
    QCheckBox* m_keepAspect = nullptr;
    QGroupBox* m_chartGroup = nullptr;
    QComboBox* m_chartType = nullptr;
    QLineEdit* m_chartTitle = nullptr;
    QComboBox* m_chartDataSet = nullptr;
    QComboBox* m_chartLabel = nullptr;
    QComboBox* m_chartValue = nullptr;
};

} // namespace VnReport
