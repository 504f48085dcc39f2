/*
 * Edits a report template in the designer through a side panel whose stacked pages show page
 * setup, the selected band or the selected object. ShowSelection picks the page and runs the
 * matching load method, which fills the widgets from TReportDesignModel; each widget's change
 * signal runs the matching apply method, which writes the values back to the model and emits
 * edited. The m_loading flag is the shared state that keeps the loads, and widgets set by code,
 * from writing half-filled values back. Geometry is held in the model in pixels and shown in
 * millimetres, converted through kPixelsPerMm. Field lists in the pickers come from the sample
 * data sets given at construction.
 */
#include "ReportPropertyPanel.h"
#include "MessageService.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace VnReport {

namespace {

// Fields offered under the data set VnCs whenever the sample data has no set of that name.
const QStringList kCompanyFields = {
    QStringLiteral("ReportName"), QStringLiteral("Company"), QStringLiteral("Address"),
    QStringLiteral("PhoneCode"),  QStringLiteral("Fax"),     QStringLiteral("EMail"),
    QStringLiteral("Web"),        QStringLiteral("ReportTitle"),
};

struct PaperChoice {
    const char* caption;
    double width, height;
};
// Paper sizes in millimetres, portrait; the combo box index one past these entries is the custom
// paper.
const PaperChoice kPapers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"B5", 176, 250}};
const char* const kCustomPaper = "自定义";

struct Choice {
    const char* caption;
    const char* value;
};
// Captions shown in the combo boxes, values stored in the template as the item data.
const Choice kFormatKinds[] = {{"无", ""}, {"数字", "numeric"}, {"日期", "date"}, {"文本", "text"}};
const Choice kChartTypes[] = {{"柱形图", "bar"}, {"折线图", "line"}, {"饼图", "pie"}};
const char* const kFunctions[] = {"Vn_MoneyCn", "Vn_NumCn", "SUM"};

// Each caption becomes an item whose data is the value string, which the apply methods read back
// with currentData.
void fillChoices(QComboBox* box, const Choice* choices, int count) {
    for (int i = 0; i < count; ++i)
        box->addItem(QString::fromUtf8(choices[i].caption), QString::fromUtf8(choices[i].value));
}

// A value not among the items selects the first one, e.g. an unknown chart type shows as the first
// chart type.
void selectData(QComboBox* box, const QVariant& value) {
    const int at = box->findData(value);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

// Used on editable boxes, where text not in the list is kept as typed text instead of being
// dropped.
void setEditText(QComboBox* box, const QString& text) {
    const int at = box->findText(text);
    if (at >= 0)
        box->setCurrentIndex(at);
    else
        box->setEditText(text);
}

double toMm(double pixels) {
    return pixels / kPixelsPerMm;
}

double toPixels(double mm) {
    return mm * kPixelsPerMm;
}

// E.g. data set Main and field Customer give Main."Customer".
QString fieldExpression(const QString& dataSet, const QString& field) {
    return QStringLiteral("%1.\"%2\"").arg(dataSet, field);
}

} // namespace

bool ChoosePicture(QWidget* parent, QByteArray* picture) {
    // A cancelled file dialog returns false without a message.
    const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("选择图片"), QString(),
                                                      QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
    if (file.isEmpty())
        return false;
    QFile in(file);
    const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    // A file that cannot be opened or decoded as an image warns and returns false, leaving
    // *picture unchanged.
    if (QImage::fromData(bytes).isNull()) {
        Msg::warn(QStringLiteral("无法读取图片：") + QDir::toNativeSeparators(file));
        return false;
    }
    *picture = bytes;
    return true;
}

QStringList FieldExpressions(const QList<TReportDataSet>& sample) {
    QStringList out;
    bool companyListed = false;
    for (const TReportDataSet& set : sample) {
        // The VnCs name is matched regardless of case; once found anywhere in the sample, the
        // fixed company fields are not added.
        companyListed = companyListed || set.name.compare(QStringLiteral("VnCs"), Qt::CaseInsensitive) == 0;
        for (const QString& field : set.fields)
            out << fieldExpression(set.name, field);
    }
    if (!companyListed)
        for (const QString& field : kCompanyFields)
            out << fieldExpression(QStringLiteral("VnCs"), field);
    return out;
}

TReportPropertyPanel::TReportPropertyPanel(TReportDesignModel* model, const QList<TReportDataSet>& sample,
                                           QWidget* parent)
    : QWidget(parent), m_model(model), m_sample(sample) {
    // The stack order page, band, object matches the indexes ShowSelection switches to.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildPagePage());
    m_pages->addWidget(buildBandPage());
    // The object page holds four groups and is taller than the panel, so it sits in a scroll area.
    auto* objectScroll = new QScrollArea;
    objectScroll->setWidgetResizable(true);
    objectScroll->setFrameShape(QFrame::NoFrame);
    objectScroll->setWidget(buildObjectPage());
    m_pages->addWidget(objectScroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    setMinimumWidth(300);
    // Starts on page setup, loaded from the model.
    ShowSelection(-1, -1);
}

QDoubleSpinBox* TReportPropertyPanel::mmBox(double max) {
    auto* box = new QDoubleSpinBox;
    box->setDecimals(1);
    box->setRange(0, max);
    box->setSuffix(QStringLiteral(" mm"));
    // Without keyboard tracking, valueChanged fires when the edit is committed, not on each typed
    // digit, so the model is not updated with partial numbers.
    box->setKeyboardTracking(false);
    return box;
}

QWidget* TReportPropertyPanel::buildPagePage() {
    auto* page = new QGroupBox(QStringLiteral("页面设置"));
    auto* form = new QFormLayout(page);
    m_paper = new QComboBox;
    for (const PaperChoice& paper : kPapers)
        m_paper->addItem(QString::fromUtf8(paper.caption));
    m_paper->addItem(QString::fromUtf8(kCustomPaper));
    m_paperWidth = mmBox(2000);
    m_paperHeight = mmBox(2000);
    m_landscape = new QCheckBox(QStringLiteral("横向"));
    form->addRow(QStringLiteral("纸张："), m_paper);
    form->addRow(QStringLiteral("宽度："), m_paperWidth);
    form->addRow(QStringLiteral("高度："), m_paperHeight);
    form->addRow(QString(), m_landscape);
    const char* const marginNames[4] = {"左边距：", "上边距：", "右边距：", "下边距："};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = mmBox(200);
        form->addRow(QString::fromUtf8(marginNames[i]), m_margins[i]);
        connect(m_margins[i], &QDoubleSpinBox::valueChanged, this, [this] { applyPage(); });
    }
    // A listed paper copies its size into the width and height boxes; m_loading keeps those two
    // setValue calls from each applying, then one applyPage writes everything. The custom entry
    // keeps the current numbers, and during loadPage the copy is skipped entirely.
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < int(std::size(kPapers)) && !m_loading) {
            m_loading = true;
            m_paperWidth->setValue(kPapers[index].width);
            m_paperHeight->setValue(kPapers[index].height);
            m_loading = false;
        }
        applyPage();
    });
    connect(m_paperWidth, &QDoubleSpinBox::valueChanged, this, [this] { applyPage(); });
    connect(m_paperHeight, &QDoubleSpinBox::valueChanged, this, [this] { applyPage(); });
    connect(m_landscape, &QCheckBox::toggled, this, [this] { applyPage(); });
    return page;
}

QWidget* TReportPropertyPanel::buildBandPage() {
    auto* page = new QGroupBox(QStringLiteral("带区"));
    auto* form = new QFormLayout(page);
    m_bandType = new QLabel;
    m_bandName = new QLineEdit;
    m_bandHeight = mmBox(1000);
    m_bandDataSet = new QComboBox;
    // Editable so a data set not in the sample can be typed.
    m_bandDataSet->setEditable(true);
    m_bandCondition = new QLineEdit;
    m_bandCondition->setPlaceholderText(QStringLiteral("如 Main.\"Customer\""));
    m_bandNewPage = new QCheckBox(QStringLiteral("另起一页"));
    form->addRow(QStringLiteral("类型："), m_bandType);
    form->addRow(QStringLiteral("名称："), m_bandName);
    form->addRow(QStringLiteral("高度："), m_bandHeight);
    form->addRow(QStringLiteral("数据集："), m_bandDataSet);
    form->addRow(QStringLiteral("分组条件："), m_bandCondition);
    form->addRow(QString(), m_bandNewPage);
    // The name and condition apply only when editing finishes, not on each keystroke.
    connect(m_bandName, &QLineEdit::editingFinished, this, [this] { applyBand(); });
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this] { applyBand(); });
    // currentTextChanged on the editable box fires while typing as well as on selection.
    connect(m_bandDataSet, &QComboBox::currentTextChanged, this, [this] { applyBand(); });
    connect(m_bandCondition, &QLineEdit::editingFinished, this, [this] { applyBand(); });
    connect(m_bandNewPage, &QCheckBox::toggled, this, [this] { applyBand(); });
    return page;
}

QWidget* TReportPropertyPanel::buildObjectPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* place = new QGroupBox(QStringLiteral("对象"));
    auto* form = new QFormLayout(place);
    m_objectType = new QLabel;
    m_objectName = new QLineEdit;
    form->addRow(QStringLiteral("类型："), m_objectType);
    form->addRow(QStringLiteral("名称："), m_objectName);
    const char* const boxNames[4] = {"左：", "上：", "宽：", "高："};
    for (int i = 0; i < 4; ++i) {
        m_box[i] = mmBox(2000);
        form->addRow(QString::fromUtf8(boxNames[i]), m_box[i]);
        connect(m_box[i], &QDoubleSpinBox::valueChanged, this, [this] { applyObject(); });
    }
    connect(m_objectName, &QLineEdit::editingFinished, this, [this] { applyObject(); });
    column->addWidget(place);
    column->addWidget(buildTextGroup());
    column->addWidget(buildLookGroup());
    column->addWidget(buildChartGroup());
    column->addStretch(1);
    return page;
}

QGroupBox* TReportPropertyPanel::buildTextGroup() {
    m_textGroup = new QGroupBox(QStringLiteral("文本"));
    auto* form = new QFormLayout(m_textGroup);
    m_text = new QPlainTextEdit;
    m_text->setFixedHeight(70);
    form->addRow(m_text);

    m_field = new QComboBox;
    // The field list is built once, from the sample given to the constructor.
    m_field->addItems(FieldExpressions(m_sample));
    m_function = new QComboBox;
    // Empty data means the field is inserted as is, without a function around it.
    m_function->addItem(QStringLiteral("（字段本身）"), QString());
    for (const char* function : kFunctions)
        m_function->addItem(QString::fromLatin1(function), QString::fromLatin1(function));
    auto* insert = new QPushButton(QStringLiteral("插入"));
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(m_function);
    pickRow->addWidget(insert);
    form->addRow(QStringLiteral("字段："), m_field);
    form->addRow(QStringLiteral("函数："), pickRow);

    m_fontName = new QComboBox;
    m_fontName->setEditable(true);
    m_fontName->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"),
                          QStringLiteral("仿宋"), QStringLiteral("微软雅黑"), QStringLiteral("Arial")});
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setRange(4, 96);
    m_fontSize->setDecimals(1);
    m_fontSize->setSuffix(QStringLiteral(" 磅"));
    m_bold = new QCheckBox(QStringLiteral("粗体"));
    m_italic = new QCheckBox(QStringLiteral("斜体"));
    m_underline = new QCheckBox(QStringLiteral("下划线"));
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(m_bold);
    styleRow->addWidget(m_italic);
    styleRow->addWidget(m_underline);
    form->addRow(QStringLiteral("字体："), m_fontName);
    form->addRow(QStringLiteral("字号："), m_fontSize);
    form->addRow(styleRow);

    m_hAlign = new QComboBox;
    m_hAlign->addItem(QStringLiteral("左对齐"), int(Qt::AlignLeft));
    m_hAlign->addItem(QStringLiteral("居中"), int(Qt::AlignHCenter));
    m_hAlign->addItem(QStringLiteral("右对齐"), int(Qt::AlignRight));
    m_vAlign = new QComboBox;
    m_vAlign->addItem(QStringLiteral("顶端"), int(Qt::AlignTop));
    m_vAlign->addItem(QStringLiteral("居中"), int(Qt::AlignVCenter));
    m_vAlign->addItem(QStringLiteral("底端"), int(Qt::AlignBottom));
    m_wordWrap = new QCheckBox(QStringLiteral("自动换行"));
    form->addRow(QStringLiteral("水平对齐："), m_hAlign);
    form->addRow(QStringLiteral("垂直对齐："), m_vAlign);
    form->addRow(QString(), m_wordWrap);

    m_formatKind = new QComboBox;
    fillChoices(m_formatKind, kFormatKinds, int(std::size(kFormatKinds)));
    m_format = new QComboBox;
    m_format->setEditable(true);
    // The empty first entry stands for no display format.
    m_format->addItems({QString(), QStringLiteral("%2.2n"), QStringLiteral("#,##0.00"), QStringLiteral("0"),
                        QStringLiteral("yyyy-mm-dd")});
    form->addRow(QStringLiteral("格式类型："), m_formatKind);
    form->addRow(QStringLiteral("显示格式："), m_format);

    m_barcodeType = new QComboBox;
    m_barcodeType->setEditable(true);
    m_barcodeType->addItems({QStringLiteral("Code128"), QStringLiteral("Code39"), QStringLiteral("EAN13"),
                             QStringLiteral("QR")});
    form->addRow(QStringLiteral("条码类型："), m_barcodeType);

    connect(insert, &QPushButton::clicked, this, [this] { insertPickedField(); });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { applyObject(); });
    // Every combo box applies on text change, including the fixed alignment lists, so any change
    // writes the whole object back.
    for (QComboBox* box : {m_fontName, m_hAlign, m_vAlign, m_formatKind, m_format, m_barcodeType})
        connect(box, &QComboBox::currentTextChanged, this, [this] { applyObject(); });
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, [this] { applyObject(); });
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_wordWrap})
        connect(box, &QCheckBox::toggled, this, [this] { applyObject(); });
    return m_textGroup;
}

QGroupBox* TReportPropertyPanel::buildLookGroup() {
    m_lookGroup = new QGroupBox(QStringLiteral("边框与填充"));
    auto* form = new QFormLayout(m_lookGroup);
    const char* const sides[4] = {"左", "上", "右", "下"};
    auto* sideRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = new QCheckBox(QString::fromUtf8(sides[i]));
        sideRow->addWidget(m_frame[i]);
        connect(m_frame[i], &QCheckBox::toggled, this, [this] { applyObject(); });
    }
    form->addRow(QStringLiteral("边框："), sideRow);
    m_lineWidth = new QDoubleSpinBox;
    // setValue clamps to this range, so a stored width outside 0.5–20 shows at the nearest end.
    m_lineWidth->setRange(0.5, 20);
    m_lineWidth->setDecimals(1);
    form->addRow(QStringLiteral("线宽："), m_lineWidth);
    m_filled = new QCheckBox(QStringLiteral("填充"));
    m_fillColor = new QPushButton(QStringLiteral("颜色…"));
    auto* fillRow = new QHBoxLayout;
    fillRow->addWidget(m_filled);
    fillRow->addWidget(m_fillColor);
    form->addRow(QStringLiteral("背景："), fillRow);
    m_loadPicture = new QPushButton(QStringLiteral("载入图片…"));
    m_keepAspect = new QCheckBox(QStringLiteral("保持比例"));
    form->addRow(m_loadPicture, m_keepAspect);

    connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this, [this] { applyObject(); });
    connect(m_filled, &QCheckBox::toggled, this, [this] { applyObject(); });
    connect(m_keepAspect, &QCheckBox::toggled, this, [this] { applyObject(); });
    connect(m_fillColor, &QPushButton::clicked, this, [this] {
        // The color dialog starts from the current fill, or white when there is none; cancelling
        // leaves the fill unchanged.
        const QColor chosen = QColorDialog::getColor(m_fill.isValid() ? m_fill : QColor(Qt::white), this,
                                                     QStringLiteral("填充颜色"));
        if (!chosen.isValid())
            return;
        m_fill = chosen;
        // Checking the box under m_loading stops its toggled signal from applying, so the new
        // colour is written exactly once below.
        m_loading = true;
        m_filled->setChecked(true);
        m_loading = false;
        applyObject();
    });
    connect(m_loadPicture, &QPushButton::clicked, this, [this] {
        QByteArray picture;
        // Needs a selected object; the picture goes straight to the model without passing through
        // applyObject.
        if (m_band < 0 || m_object < 0 || !ChoosePicture(this, &picture))
            return;
        TReportObject value = m_model->Object(m_band, m_object);
        value.picture = picture;
        m_model->SetObject(m_band, m_object, value);
        emit edited();
    });
    return m_lookGroup;
}

QGroupBox* TReportPropertyPanel::buildChartGroup() {
    m_chartGroup = new QGroupBox(QStringLiteral("图表"));
    auto* form = new QFormLayout(m_chartGroup);
    m_chartType = new QComboBox;
    fillChoices(m_chartType, kChartTypes, int(std::size(kChartTypes)));
    m_chartTitle = new QLineEdit;
    m_chartDataSet = new QComboBox;
    m_chartDataSet->setEditable(true);
    for (const TReportDataSet& set : m_sample)
        m_chartDataSet->addItem(set.name);
    m_chartLabel = new QComboBox;
    m_chartLabel->setEditable(true);
    m_chartValue = new QComboBox;
    m_chartValue->setEditable(true);
    form->addRow(QStringLiteral("图表类型："), m_chartType);
    form->addRow(QStringLiteral("标题："), m_chartTitle);
    form->addRow(QStringLiteral("数据集："), m_chartDataSet);
    form->addRow(QStringLiteral("标签字段："), m_chartLabel);
    form->addRow(QStringLiteral("数值字段："), m_chartValue);
    connect(m_chartType, &QComboBox::currentIndexChanged, this, [this] { applyObject(); });
    connect(m_chartTitle, &QLineEdit::editingFinished, this, [this] { applyObject(); });
    connect(m_chartDataSet, &QComboBox::currentTextChanged, this, [this] {
        if (!m_loading)
            fillChartFields();
        applyObject();
    });
    connect(m_chartLabel, &QComboBox::currentTextChanged, this, [this] { applyObject(); });
    connect(m_chartValue, &QComboBox::currentTextChanged, this, [this] { applyObject(); });
    return m_chartGroup;
}

void TReportPropertyPanel::fillChartFields() {
    // The previous m_loading is restored at the end because this runs both from loadObject,
    // already loading, and from the data-set signal.
    const bool wasLoading = m_loading;
    m_loading = true;
    // The typed label and value fields are kept across the refill, even when the new set does not
    // list them.
    const QString label = m_chartLabel->currentText();
    const QString value = m_chartValue->currentText();
    m_chartLabel->clear();
    m_chartValue->clear();
    for (const TReportDataSet& set : m_sample)
        if (set.name.compare(m_chartDataSet->currentText(), Qt::CaseInsensitive) == 0) {
            m_chartLabel->addItems(set.fields);
            m_chartValue->addItems(set.fields);
        }
    setEditText(m_chartLabel, label);
    setEditText(m_chartValue, value);
    m_loading = wasLoading;
}

void TReportPropertyPanel::ShowSelection(int band, int object) {
    m_band = band;
    // An object index only counts when a band is selected; a negative band shows page setup, a
    // band alone shows band settings.
    m_object = band >= 0 ? object : -1;
    if (m_band < 0) {
        loadPage();
        m_pages->setCurrentIndex(0);
    } else if (m_object < 0) {
        loadBand();
        m_pages->setCurrentIndex(1);
    } else {
        loadObject();
        m_pages->setCurrentIndex(2);
    }
}

void TReportPropertyPanel::loadPage() {
    m_loading = true;
    const TReportPage& page = m_model->Page();
    // Starts at the custom index; a listed paper whose width and height both match the model
    // replaces it.
    int paper = int(std::size(kPapers));
    for (int i = 0; i < int(std::size(kPapers)); ++i)
        if (qFuzzyCompare(kPapers[i].width, page.paperWidth) && qFuzzyCompare(kPapers[i].height, page.paperHeight))
            paper = i;
    // This fires the paper signal, but under m_loading neither the size copy nor applyPage runs.
    m_paper->setCurrentIndex(paper);
    m_paperWidth->setValue(page.paperWidth);
    m_paperHeight->setValue(page.paperHeight);
    m_landscape->setChecked(page.landscape);
    const double margins[4] = {page.leftMargin, page.topMargin, page.rightMargin, page.bottomMargin};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
    m_loading = false;
}

void TReportPropertyPanel::applyPage() {
    if (m_loading)
        return;
    // Width and height are editable only for the custom paper.
    const bool custom = m_paper->currentIndex() >= int(std::size(kPapers));
    m_paperWidth->setEnabled(custom);
    m_paperHeight->setEnabled(custom);
    // Paper and margins are all written on any single change.
    m_model->SetPaper(m_paperWidth->value(), m_paperHeight->value(), m_landscape->isChecked());
    m_model->SetMargins(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                        m_margins[3]->value());
    emit edited();
}

void TReportPropertyPanel::loadBand() {
    m_loading = true;
    const TReportBand& band = m_model->Band(m_band);
    m_bandType->setText(TReportDesignModel::BandTypeName(band.type));
    m_bandName->setText(band.name);
    // The model keeps band heights in pixels; the box shows millimetres.
    m_bandHeight->setValue(toMm(band.height));
    // A data set applies only to master and detail data bands, a condition only to group headers;
    // the others show their values disabled.
    const bool data = band.type == BandType::MasterData || band.type == BandType::DetailData;
    m_bandDataSet->clear();
    // The sample's set names come first, then the template's own sets not already listed, compared
    // regardless of case; an empty entry comes first for no data set.
    QStringList names;
    for (const TReportDataSet& set : m_sample)
        names << set.name;
    for (const QString& name : m_model->Template().dataSets)
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    m_bandDataSet->addItem(QString());
    m_bandDataSet->addItems(names);
    // A band's data set not in the list still shows as typed text.
    setEditText(m_bandDataSet, band.dataSet);
    m_bandDataSet->setEnabled(data);
    m_bandCondition->setText(band.condition);
    m_bandCondition->setEnabled(band.type == BandType::GroupHeader);
    m_bandNewPage->setChecked(band.startNewPage);
    m_loading = false;
}

void TReportPropertyPanel::applyBand() {
    if (m_loading || m_band < 0)
        return;
    // Every band field is written on any change, each trimmed, with the height converted back to
    // pixels.
    m_model->SetBandHeight(m_band, toPixels(m_bandHeight->value()));
    m_model->SetBandDataSet(m_band, m_bandDataSet->currentText().trimmed());
    m_model->SetBandCondition(m_band, m_bandCondition->text().trimmed());
    m_model->SetBandOptions(m_band, m_bandName->text().trimmed(), m_bandNewPage->isChecked());
    emit edited();
}

void TReportPropertyPanel::loadObject() {
    m_loading = true;
    // Every group is filled whatever the object's type; hidden groups just keep values that
    // applyObject does not write for that type.
    const TReportObject& o = m_model->Object(m_band, m_object);
    m_objectType->setText(TReportDesignModel::ObjectTypeName(o.type));
    m_objectName->setText(o.name);
    const double box[4] = {o.rect.left(), o.rect.top(), o.rect.width(), o.rect.height()};
    for (int i = 0; i < 4; ++i)
        m_box[i]->setValue(toMm(box[i]));
    // Text and barcode objects share the text group; only barcodes may change the barcode type.
    const bool text = o.type == ObjectType::Text || o.type == ObjectType::Barcode;
    m_textGroup->setVisible(text);
    m_text->setPlainText(o.text);
    setEditText(m_fontName, o.font.name);
    m_fontSize->setValue(o.font.sizePt);
    m_bold->setChecked(o.font.bold);
    m_italic->setChecked(o.font.italic);
    m_underline->setChecked(o.font.underline);
    // The alignment is split into its horizontal and vertical parts, e.g. right|bottom selects
    // right and bottom; a part with no matching entry shows as left or top.
    selectData(m_hAlign, int(o.align & Qt::AlignHorizontal_Mask));
    selectData(m_vAlign, int(o.align & Qt::AlignVertical_Mask));
    m_wordWrap->setChecked(o.wordWrap);
    selectData(m_formatKind, o.formatKind);
    setEditText(m_format, o.displayFormat);
    setEditText(m_barcodeType, o.barcodeType);
    m_barcodeType->setEnabled(o.type == ObjectType::Barcode);
    for (int i = 0; i < 4; ++i)
        m_frame[i]->setChecked(i == 0 ? o.frame.left : i == 1 ? o.frame.top : i == 2 ? o.frame.right : o.frame.bottom);
    const bool shape = o.type == ObjectType::Line || o.type == ObjectType::Rectangle;
    // One spin box serves two fields: the line width of lines and rectangles, the frame width of
    // everything else.
    m_lineWidth->setValue(shape ? o.lineWidth : o.frame.width);
    // The colour is kept even when fill is off, so checking fill again brings it back.
    m_fill = o.fill;
    m_filled->setChecked(o.fill.isValid());
    m_loadPicture->setVisible(o.type == ObjectType::Picture);
    m_keepAspect->setVisible(o.type == ObjectType::Picture);
    m_keepAspect->setChecked(o.keepAspect);
    m_chartGroup->setVisible(o.type == ObjectType::Chart);
    selectData(m_chartType, o.chartType);
    m_chartTitle->setText(o.chartTitle);
    setEditText(m_chartDataSet, o.chartDataSet);
    // The field lists are refilled for the object's data set first, so the label and value below
    // select from them.
    fillChartFields();
    setEditText(m_chartLabel, o.chartLabelField);
    setEditText(m_chartValue, o.chartValueField);
    m_loading = false;
}

void TReportPropertyPanel::applyObject() {
    // Runs on every widget signal but only writes when an object is selected and no load is in
    // progress.
    if (m_loading || m_band < 0 || m_object < 0)
        return;
    // Starts from the model's object, so fields the panel does not show are written back
    // unchanged.
    TReportObject o = m_model->Object(m_band, m_object);
    const QString name = m_objectName->text().trimmed();
    // A new name is taken only when non-empty, different and unused; otherwise the old name stays
    // in the model.
    if (!name.isEmpty() && name != o.name && !m_model->IsNameUsed(name))
        o.name = name;
    // The four boxes give left, top, width and height in millimetres, stored in pixels.
    o.rect = QRectF(toPixels(m_box[0]->value()), toPixels(m_box[1]->value()), toPixels(m_box[2]->value()),
                    toPixels(m_box[3]->value()));
    if (o.type == ObjectType::Text || o.type == ObjectType::Barcode) {
        o.text = m_text->toPlainText();
        o.font.name = m_fontName->currentText().trimmed();
        o.font.sizePt = m_fontSize->value();
        o.font.bold = m_bold->isChecked();
        o.font.italic = m_italic->isChecked();
        o.font.underline = m_underline->isChecked();
        o.align = Qt::Alignment(m_hAlign->currentData().toInt() | m_vAlign->currentData().toInt());
        o.wordWrap = m_wordWrap->isChecked();
        o.formatKind = m_formatKind->currentData().toString();
        o.displayFormat = m_format->currentText().trimmed();
        if (o.type == ObjectType::Barcode)
            o.barcodeType = m_barcodeType->currentText().trimmed();
    }
    o.frame.left = m_frame[0]->isChecked();
    o.frame.top = m_frame[1]->isChecked();
    o.frame.right = m_frame[2]->isChecked();
    o.frame.bottom = m_frame[3]->isChecked();
    if (o.type == ObjectType::Line || o.type == ObjectType::Rectangle)
        o.lineWidth = m_lineWidth->value();
    else
        o.frame.width = m_lineWidth->value();
    // Fill checked without a chosen colour gives light grey; unchecked stores an invalid colour,
    // which painting treats as no fill.
    o.fill = m_filled->isChecked() ? (m_fill.isValid() ? m_fill : QColor(Qt::lightGray)) : QColor();
    o.keepAspect = m_keepAspect->isChecked();
    // Chart settings are written only for charts, text settings only for text and barcodes; frame,
    // width, fill and aspect are written for every type.
    if (o.type == ObjectType::Chart) {
        o.chartType = m_chartType->currentData().toString();
        o.chartTitle = m_chartTitle->text();
        o.chartDataSet = m_chartDataSet->currentText().trimmed();
        o.chartLabelField = m_chartLabel->currentText().trimmed();
        o.chartValueField = m_chartValue->currentText().trimmed();
    }
    m_model->SetObject(m_band, m_object, o);
    emit edited();
}

QString TReportPropertyPanel::PickedExpression() const {
    const QString field = m_field->currentText();
    const QString function = m_function->currentData().toString();
    // E.g. no field with SUM gives [SUM()]; no field and no function gives an empty string.
    if (field.isEmpty())
        return function.isEmpty() ? QString() : QStringLiteral("[%1()]").arg(function);
    // E.g. Main."Customer" alone gives [Main."Customer"]; with SUM it gives
    // [SUM(Main."Customer")].
    return function.isEmpty() ? QStringLiteral("[%1]").arg(field)
                              : QStringLiteral("[%1(%2)]").arg(function, field);
}

void TReportPropertyPanel::insertPickedField() {
    const QString expression = PickedExpression();
    if (expression.isEmpty())
        return;
    // Inserted at the cursor; the text change then writes the object through applyObject, and
    // focus returns to the editor.
    m_text->insertPlainText(expression);
    m_text->setFocus();
}

} // namespace VnReport
