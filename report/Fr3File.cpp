/*
 * Reads and writes report templates stored as XML whose elements are named after Delphi-style
 * classes, converting them to and from the TReportTemplate model. Reading goes from bytes through
 * parseXml to a generic Element tree, depth-limited and refusing DTDs and entities, and then
 * readReport maps pages, bands and objects, recording every dropped part as a message in skipped.
 * AttributeReader notes which attributes were understood so the rest ride along in
 * otherAttributes. On writing, ElementWriter emits the known attributes first and then those
 * others under names not yet written. Write saves through QSaveFile.
 */
#include "Fr3File.h"

#include "Fr3Legacy.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace VnReport::Fr3File {
namespace {

// Both Read and FromBytes enforce this limit; Read fetches at most one byte more so FromBytes
// still refuses a file that grew after its size was checked.
constexpr qint64 kMaxFileSize = 20 * 1024 * 1024;
// The root element is depth 1; any element nested deeper fails the whole read.
constexpr int kMaxDepth = 32;
// Written for a colour that is not valid, and read back as an invalid QColor.
constexpr int kColorNone = 536870911; // clNone

// One element of the file, kept whole before it is interpreted.
struct Element {
    QString name;
    // Attributes keep file order and original spelling, so unrecognised ones are written back as
    // they came.
    QList<QPair<QString, QString>> attributes;
    QList<Element> children;

    // Names match case-insensitively and the first match wins; an attribute present but empty
    // returns empty, not the fallback.
    QString Attribute(const QString& key, const QString& fallback = QString()) const {
        for (const auto& attribute : attributes)
            if (attribute.first.compare(key, Qt::CaseInsensitive) == 0)
                return attribute.second;
        return fallback;
    }
    bool Has(const QString& key) const {
        return std::any_of(attributes.cbegin(), attributes.cend(), [&](const auto& attribute) {
            return attribute.first.compare(key, Qt::CaseInsensitive) == 0;
        });
    }
};

// ---- reading the XML ----

bool readElement(QXmlStreamReader& xml, Element* element, int depth, QString* error) {
    // Called with the reader on this element's StartElement; it consumes up to and including the
    // matching EndElement, so the caller continues after it.
    if (depth > kMaxDepth) {
        *error = QStringLiteral("模板的层次过深（超过 %1 层），不予读取").arg(kMaxDepth);
        return false;
    }
    element->name = xml.name().toString();
    for (const QXmlStreamAttribute& attribute : xml.attributes())
        element->attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
    // Text, comments and processing instructions are passed over; only child elements, the end tag
    // and the refused tokens matter.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return true;
        // A DTD or entity reference anywhere inside aborts the read with this message.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            *error = QStringLiteral("模板含有文档类型定义或实体，不予读取");
            return false;
        }
        if (token == QXmlStreamReader::StartElement) {
            Element child;
            if (!readElement(xml, &child, depth + 1, error))
                return false;
            element->children.append(child);
        }
    }
    return !xml.hasError();
}

bool parseXml(const QByteArray& bytes, Element* root, QString* error) {
    QString text = Fr3Legacy::DecodeText(bytes);
    // The text is decoded already; its declaration must not decode it again.
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    text.remove(declaration);
    QXmlStreamReader xml(text);
    // Only the first top-level element is read; anything after it is ignored.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            *error = QStringLiteral("模板含有文档类型定义，不予读取");
            return false;
        }
        if (token == QXmlStreamReader::StartElement) {
            // On failure readElement has already set the error, which the check below leaves
            // alone.
            if (!readElement(xml, root, 1, error))
                break;
            return true;
        }
    }
    // Without a message yet, a parser error reports its line and column; otherwise the text held
    // no element at all.
    if (error->isEmpty())
        *error = xml.hasError() ? QStringLiteral("模板文件已损坏或不完整（第 %1 行第 %2 列）")
                                      .arg(xml.lineNumber())
                                      .arg(xml.columnNumber())
                                : QStringLiteral("模板文件是空的");
    return false;
}

// ---- values as the format writes them ----

double number(const QString& text, double fallback) {
    // Commas become points, so "12,5" reads as 12.5; "1,000.5" then becomes "1.000.5" and gives
    // the fallback, as do empty text and non-finite values.
    QString cleaned = text.trimmed();
    cleaned.replace(u',', u'.'); // saved on a machine with a decimal comma
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    return ok && qIsFinite(value) ? value : fallback;
}

QString numberText(double value) {
    // Shortest text that reads back to the same double: 9.5 gives "9.5", 10.0 gives "10".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Case-insensitive; any other text, empty included, gives the fallback.
bool boolean(const QString& text, bool fallback) {
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Delphi TColor: 0x00BBGGRR; clNone is no colour; system colours as their
// usual look.
QColor color(const QString& text, const QColor& fallback) {
    static const QList<QPair<QString, QColor>> names = {{QStringLiteral("clBlack"), Qt::black},
                                                        {QStringLiteral("clWhite"), Qt::white},
                                                        {QStringLiteral("clRed"), QColor(255, 0, 0)},
                                                        {QStringLiteral("clGreen"), QColor(0, 128, 0)},
                                                        {QStringLiteral("clBlue"), QColor(0, 0, 255)},
                                                        {QStringLiteral("clGray"), QColor(128, 128, 128)},
                                                        {QStringLiteral("clSilver"), QColor(192, 192, 192)},
                                                        {QStringLiteral("clNone"), QColor()}};
    // Colour names are tried first, case-insensitively; clNone maps to an invalid QColor.
    for (const auto& [name, value] : names)
        if (text.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    if (value == kColorNone)
        return QColor();
    // Values outside 0..0xFFFFFF are system colours and only their low byte picks the look: 5
    // gives white, 15 light grey, anything else black.
    if (value < 0 || value > 0xFFFFFF) {
        switch (value & 0xFF) { // system colours: window, text and face
        case 5:
            return Qt::white;
        case 15:
            return QColor(240, 240, 240);
        default:
            return Qt::black;
        }
    }
    // Red sits in the low byte: 255 is pure red, 16711680 (0xFF0000) pure blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString colorText(const QColor& value) {
    if (!value.isValid())
        return QString::number(kColorNone);
    // Inverse of color for ordinary colours; a system colour read earlier comes back as its RGB
    // look, not its code.
    return QString::number(value.red() | value.green() << 8 | value.blue() << 16);
}

const QList<QPair<QString, Qt::Alignment>> kHorizontal = {{QStringLiteral("haLeft"), Qt::AlignLeft},
                                                          {QStringLiteral("haCenter"), Qt::AlignHCenter},
                                                          {QStringLiteral("haRight"), Qt::AlignRight},
                                                          {QStringLiteral("haBlock"), Qt::AlignJustify}};
const QList<QPair<QString, Qt::Alignment>> kVertical = {{QStringLiteral("vaTop"), Qt::AlignTop},
                                                        {QStringLiteral("vaCenter"), Qt::AlignVCenter},
                                                        {QStringLiteral("vaBottom"), Qt::AlignBottom}};

// Unknown or empty text gives the table's first entry: left for horizontal, top for vertical.
Qt::Alignment alignmentFrom(const QList<QPair<QString, Qt::Alignment>>& table, const QString& text) {
    for (const auto& [name, flag] : table)
        if (text.compare(name, Qt::CaseInsensitive) == 0)
            return flag;
    return table.first().second;
}

QString alignmentText(const QList<QPair<QString, Qt::Alignment>>& table, Qt::Alignment align) {
    // Returns the first name whose flag is set in align, falling back to the first entry, so each
    // table picks its own part out of one combined alignment.
    for (const auto& [name, flag] : table)
        if (align & flag)
            return name;
    return table.first().first;
}

const QList<QPair<QString, QString>> kFormatKinds = {
    {QStringLiteral("fkText"), QStringLiteral("text")},
    {QStringLiteral("fkNumeric"), QStringLiteral("numeric")},
    {QStringLiteral("fkDateTime"), QStringLiteral("date")},
    {QStringLiteral("fkBoolean"), QStringLiteral("boolean")}};

// forward maps a file name to the model name, otherwise the reverse; no match gives an empty
// string.
QString lookup(const QList<QPair<QString, QString>>& table, const QString& key, bool forward) {
    for (const auto& [file, model] : table)
        if ((forward ? file : model).compare(key, Qt::CaseInsensitive) == 0)
            return forward ? model : file;
    return QString();
}

const QList<QPair<BandType, QString>> kBandClasses = {
    {BandType::ReportTitle, QStringLiteral("TfrxReportTitle")},
    {BandType::PageHeader, QStringLiteral("TfrxPageHeader")},
    {BandType::Header, QStringLiteral("TfrxHeader")},
    {BandType::MasterData, QStringLiteral("TfrxMasterData")},
    {BandType::DetailData, QStringLiteral("TfrxDetailData")},
    {BandType::GroupHeader, QStringLiteral("TfrxGroupHeader")},
    {BandType::GroupFooter, QStringLiteral("TfrxGroupFooter")},
    {BandType::Footer, QStringLiteral("TfrxFooter")},
    {BandType::PageFooter, QStringLiteral("TfrxPageFooter")},
    {BandType::ReportSummary, QStringLiteral("TfrxReportSummary")},
};

bool bandTypeOf(const QString& className, BandType* type) {
    // Sub-detail bands are read as detail bands and bandClass writes them back under the detail
    // class name.
    if (className.compare(QStringLiteral("TfrxSubdetailData"), Qt::CaseInsensitive) == 0) {
        *type = BandType::DetailData;
        return true;
    }
    for (const auto& [bandType, name] : kBandClasses)
        if (className.compare(name, Qt::CaseInsensitive) == 0) {
            *type = bandType;
            return true;
        }
    return false;
}

QString bandClass(BandType type) {
    for (const auto& [bandType, name] : kBandClasses)
        if (bandType == type)
            return name;
    // Types missing from the table are written as master data.
    return QStringLiteral("TfrxMasterData");
}

const QList<QPair<ObjectType, QString>> kObjectClasses = {
    {ObjectType::Text, QStringLiteral("TfrxMemoView")},
    {ObjectType::Picture, QStringLiteral("TfrxPictureView")},
    {ObjectType::Line, QStringLiteral("TfrxLineView")},
    {ObjectType::Rectangle, QStringLiteral("TfrxShapeView")},
    {ObjectType::Barcode, QStringLiteral("TfrxBarCodeView")},
    {ObjectType::Chart, QStringLiteral("TfrxChartView")},
};

bool objectTypeOf(const QString& className, ObjectType* type) {
    // The system memo class is read as text and written back as a plain memo.
    if (className.compare(QStringLiteral("TfrxSysMemoView"), Qt::CaseInsensitive) == 0) {
        *type = ObjectType::Text;
        return true;
    }
    for (const auto& [objectType, name] : kObjectClasses)
        if (className.compare(name, Qt::CaseInsensitive) == 0) {
            *type = objectType;
            return true;
        }
    return false;
}

QString objectClass(ObjectType type) {
    for (const auto& [objectType, name] : kObjectClasses)
        if (objectType == type)
            return name;
    return QStringLiteral("TfrxMemoView");
}

// ---- interpreting elements ----

// Reads attributes by name and remembers which were understood; the rest
// are kept for writing back.
class AttributeReader {
public:
    // Holds a reference, so the Element must outlive the reader.
    explicit AttributeReader(const Element& element) : m_element(element) {}

    // Marks the key used before reading it, lowercased to match the case-insensitive lookup.
    QString Text(const QString& key, const QString& fallback = QString()) {
        m_used << key.toLower();
        return m_element.Attribute(key, fallback);
    }
    // Does not mark the key used: an attribute only tested with Has stays among Others unless Text
    // is also called for it.
    bool Has(const QString& key) const { return m_element.Has(key); }
    double Number(const QString& key, double fallback) { return number(Text(key), fallback); }
    bool Boolean(const QString& key, bool fallback) { return boolean(Text(key), fallback); }
    QColor Color(const QString& key, const QColor& fallback) {
        const QString text = Text(key);
        // Empty text counts as absent and gives the fallback without reaching color.
        return text.isEmpty() ? fallback : color(text, fallback);
    }
    // Every attribute never read through Text, in file order, compared by lowercased name.
    QList<QPair<QString, QString>> Others() const {
        QList<QPair<QString, QString>> others;
        for (const auto& attribute : m_element.attributes)
            if (!m_used.contains(attribute.first.toLower()))
                others.append(attribute);
        return others;
    }

private:
    const Element& m_element;
    QStringList m_used;
};

// Font height is negative pixels at 96 dpi.
TReportFont readFont(AttributeReader& in) {
    // Example: Font.Height −16 becomes 16 × 72 / 96 = 12 pt and writeFont turns 12 pt back into
    // −16; fabs makes a positive height give the same size.
    TReportFont font;
    font.name = in.Text(QStringLiteral("Font.Name"), QStringLiteral("宋体"));
    // Without a height the text has the format's default size, 10 pt.
    font.sizePt = -in.Number(QStringLiteral("Font.Height"), -10.0 * 96.0 / 72.0) * 72.0 / 96.0;
    // Two decimals are all a point size needs; they also undo the division's noise.
    font.sizePt = std::round(std::fabs(font.sizePt) * 100) / 100;
    // Style bits: 1 bold, 2 italic, 4 underline, so 5 is bold and underlined.
    const int style = int(in.Number(QStringLiteral("Font.Style"), 0));
    font.bold = style & 1;
    font.italic = style & 2;
    font.underline = style & 4;
    font.color = in.Color(QStringLiteral("Font.Color"), Qt::black);
    return font;
}

// Frame.Typ is a bit set (ftLeft 1, ftRight 2, ftTop 4, ftBottom 8), older
// files may spell the set out.
void readFrameSides(AttributeReader& in, TReportFrame* frame) {
    // A number is read as bits, so "15" sets all four sides; otherwise names are searched, so
    // "ftLeft,ftTop" sets left and top; empty or missing text sets none.
    const QString sides = in.Text(QStringLiteral("Frame.Typ"));
    bool isNumber = false;
    const int bits = sides.toInt(&isNumber);
    const auto has = [&](int bit, const char* name) {
        return isNumber ? (bits & bit) != 0 : sides.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    frame->left = has(1, "ftLeft");
    frame->right = has(2, "ftRight");
    frame->top = has(4, "ftTop");
    frame->bottom = has(8, "ftBottom");
}

void readGeometry(AttributeReader& in, TReportObject* object) {
    object->name = in.Text(QStringLiteral("Name"));
    // Missing coordinates default to 0.
    object->rect = QRectF(in.Number(QStringLiteral("Left"), 0), in.Number(QStringLiteral("Top"), 0),
                          in.Number(QStringLiteral("Width"), 0), in.Number(QStringLiteral("Height"), 0));
}

void readDataBinding(AttributeReader& in, TReportObject* object) {
    // DataSetName wins; DataSet is read, and so consumed, only when the name is empty, otherwise
    // it stays among the other attributes.
    object->dataSet = in.Text(QStringLiteral("DataSetName"));
    if (object->dataSet.isEmpty() && in.Has(QStringLiteral("DataSet")))
        object->dataSet = in.Text(QStringLiteral("DataSet"));
    object->dataField = in.Text(QStringLiteral("DataField"));
}

// Memo text: "Text", or the older UTF-8 forms; line breaks as "\n".
QString readMemoText(AttributeReader& in) {
    QString text;
    // First present form wins: Text, then Memo.UTF8W, then Memo.UTF8; forms not chosen were only
    // tested with Has and stay among the other attributes. Memo.UTF8 is taken as UTF-8 bytes held
    // one per character, which toLatin1 turns back into bytes.
    if (in.Has(QStringLiteral("Text")))
        text = in.Text(QStringLiteral("Text"));
    else if (in.Has(QStringLiteral("Memo.UTF8W")))
        text = in.Text(QStringLiteral("Memo.UTF8W"));
    else if (in.Has(QStringLiteral("Memo.UTF8")))
        text = QString::fromUtf8(in.Text(QStringLiteral("Memo.UTF8")).toLatin1());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

void readText(AttributeReader& in, TReportObject* object) {
    readDataBinding(in, object);
    object->text = readMemoText(in);
    object->font = readFont(in);
    readFrameSides(in, &object->frame);
    // Defaults: a 1-wide black frame, no fill (invalid colour), word wrap on and HTML tags off.
    object->frame.width = in.Number(QStringLiteral("Frame.Width"), 1);
    object->frame.color = in.Color(QStringLiteral("Frame.Color"), Qt::black);
    object->fill = in.Color(QStringLiteral("Color"), QColor());
    object->align = alignmentFrom(kHorizontal, in.Text(QStringLiteral("HAlign"))) |
                    alignmentFrom(kVertical, in.Text(QStringLiteral("VAlign")));
    object->wordWrap = in.Boolean(QStringLiteral("WordWrap"), true);
    object->allowHtml = in.Boolean(QStringLiteral("AllowHTMLTags"), false);
    // An unknown kind gives an empty formatKind, which writeText then leaves out.
    object->formatKind = lookup(kFormatKinds, in.Text(QStringLiteral("DisplayFormat.Kind")), true);
    object->displayFormat = in.Text(QStringLiteral("DisplayFormat.FormatStr"));
}

void readBoxLook(AttributeReader& in, TReportObject* object) {
    readFrameSides(in, &object->frame);
    object->frame.width = in.Number(QStringLiteral("Frame.Width"), 1);
    object->frame.color = in.Color(QStringLiteral("Frame.Color"), Qt::black);
    object->fill = in.Color(QStringLiteral("Color"), QColor());
}

void readPicture(AttributeReader& in, TReportObject* object, QStringList* skipped) {
    readBoxLook(in, object);
    object->keepAspect = in.Boolean(QStringLiteral("KeepAspectRatio"), true);
    // Base64 Picture is preferred; PropData is only tried without it and, once read, is not
    // written back, because writeObject always writes Picture.
    if (in.Has(QStringLiteral("Picture"))) {
        object->picture = QByteArray::fromBase64(in.Text(QStringLiteral("Picture")).toLatin1());
        return;
    }
    if (!in.Has(QStringLiteral("Picture.PropData")))
        return;
    const QByteArray image =
        Fr3Legacy::ImageInPictureData(Fr3Legacy::FromHex(in.Text(QStringLiteral("Picture.PropData"))));
    // An image that cannot be extracted leaves picture empty and is reported, so the box draws
    // blank.
    if (!image.isEmpty())
        object->picture = image;
    else
        skipped->append(QStringLiteral("图片 %1 的图像格式无法识别，按空白绘制").arg(object->name));
}

// Lines and shapes: the frame width is the line width.
void readLineLook(AttributeReader& in, TReportObject* object) {
    // Lines and rectangles take their width from Frame.Width into lineWidth; their frame sides are
    // not read.
    object->lineWidth = in.Number(QStringLiteral("Frame.Width"), 1);
    object->frame.color = in.Color(QStringLiteral("Frame.Color"), Qt::black);
}

void readBarcode(AttributeReader& in, TReportObject* object) {
    readDataBinding(in, object);
    readBoxLook(in, object);
    object->font = readFont(in);
    // The bc prefix is stripped, so "bcCode128" becomes "Code128", and writeBarcode puts it back.
    QString type = in.Text(QStringLiteral("BarType"), QStringLiteral("bcCode128"));
    if (type.startsWith(QStringLiteral("bc")))
        type = type.mid(2);
    object->barcodeType = type;
    const QString expression = in.Text(QStringLiteral("Expression"));
    // An Expression is kept as one bracketed expression, e.g. "Orders.No" becomes "[Orders.No]",
    // which isSingleExpression recognises on writing.
    object->text = expression.isEmpty() ? in.Text(QStringLiteral("Text")) : u'[' + expression + u']';
    // Reading it also marks Text used, so the sample is not written back among the other
    // attributes.
    in.Text(QStringLiteral("Text")); // a cached sample when the expression decides
}

void readChart(AttributeReader& in, TReportObject* object, QStringList* skipped) {
    readBoxLook(in, object);
    object->chartType = in.Text(QStringLiteral("ChartType"), QStringLiteral("bar"));
    object->chartTitle = in.Text(QStringLiteral("ChartTitle"));
    object->chartDataSet = in.Text(QStringLiteral("ChartDataSet"));
    object->chartLabelField = in.Text(QStringLiteral("LabelField"));
    object->chartValueField = in.Text(QStringLiteral("ValueField"));
    // Without a data set the chart cannot be drawn, so all frame sides are switched on to leave a
    // visible empty box, and the loss is reported.
    if (object->chartDataSet.isEmpty()) {
        skipped->append(QStringLiteral("图表 %1 的数据系列无法读取，按空框绘制").arg(object->name));
        object->frame.left = object->frame.right = object->frame.top = object->frame.bottom = true;
    }
}

bool readObject(const Element& element, TReportObject* object, QStringList* skipped) {
    // An unknown class returns false; the caller reports it by componentName.
    if (!objectTypeOf(element.name, &object->type))
        return false;
    AttributeReader in(element);
    readGeometry(in, object);
    switch (object->type) {
    case ObjectType::Text:
        readText(in, object);
        break;
    case ObjectType::Picture:
        readPicture(in, object, skipped);
        break;
    case ObjectType::Line:
        readLineLook(in, object);
        in.Text(QStringLiteral("Diagonal")); // a diagonal is the box's own diagonal
        break;
    case ObjectType::Rectangle:
        readLineLook(in, object);
        object->fill = in.Color(QStringLiteral("Color"), QColor());
        break;
    case ObjectType::Barcode:
        readBarcode(in, object);
        break;
    case ObjectType::Chart:
        readChart(in, object, skipped);
        break;
    }
    // Collected last, after every reader above has marked its keys.
    object->otherAttributes = in.Others();
    return true;
}

QString componentName(const Element& element) {
    const QString name = element.Attribute(QStringLiteral("Name"));
    // The class name with the component name in full-width brackets, or the class name alone when
    // unnamed.
    return name.isEmpty() ? element.name : QStringLiteral("%1（%2）").arg(element.name, name);
}

bool readBand(const Element& element, TReportBand* band, QStringList* skipped) {
    // Unknown band classes return false and are reported by readPage.
    if (!bandTypeOf(element.name, &band->type))
        return false;
    AttributeReader in(element);
    band->name = in.Text(QStringLiteral("Name"));
    band->top = in.Number(QStringLiteral("Top"), 0);
    band->height = in.Number(QStringLiteral("Height"), 0);
    band->dataSet = in.Text(QStringLiteral("DataSetName"));
    if (band->dataSet.isEmpty() && in.Has(QStringLiteral("DataSet")))
        band->dataSet = in.Text(QStringLiteral("DataSet"));
    band->condition = in.Text(QStringLiteral("Condition"));
    band->startNewPage = in.Boolean(QStringLiteral("StartNewPage"), false);
    // Band attributes not read above are kept; child objects follow in file order, unknown ones
    // reported.
    band->otherAttributes = in.Others();
    for (const Element& child : element.children) {
        TReportObject object;
        if (readObject(child, &object, skipped))
            band->objects.append(object);
        else
            skipped->append(QStringLiteral("已忽略不支持的对象：%1").arg(componentName(child)));
    }
    return true;
}

void readPage(const Element& element, TReportPage* page, QStringList* skipped) {
    // Missing attributes keep the page's current values, so a default TReportPage supplies the
    // fallbacks; unrecognised page attributes are not collected.
    page->name = element.Attribute(QStringLiteral("Name"), page->name);
    // Exact, case-sensitive comparison: any other value means portrait.
    page->landscape = element.Attribute(QStringLiteral("Orientation")) == QStringLiteral("poLandscape");
    const double width = number(element.Attribute(QStringLiteral("PaperWidth")), page->paperWidth);
    const double height = number(element.Attribute(QStringLiteral("PaperHeight")), page->paperHeight);
    // The file holds the paper as it lies; the model holds it upright.
    page->paperWidth = page->landscape ? height : width;
    // Example: a landscape file with PaperWidth 297 and PaperHeight 210 gives a model width of 210
    // and height of 297; writePage swaps them back.
    page->paperHeight = page->landscape ? width : height;
    page->leftMargin = number(element.Attribute(QStringLiteral("LeftMargin")), page->leftMargin);
    page->topMargin = number(element.Attribute(QStringLiteral("TopMargin")), page->topMargin);
    page->rightMargin = number(element.Attribute(QStringLiteral("RightMargin")), page->rightMargin);
    page->bottomMargin = number(element.Attribute(QStringLiteral("BottomMargin")), page->bottomMargin);
    for (const Element& child : element.children) {
        TReportBand band;
        if (readBand(child, &band, skipped))
            page->bands.append(band);
        else
            skipped->append(QStringLiteral("已忽略不支持的栏目或对象：%1").arg(componentName(child)));
    }
    // Bands are ordered by Top; the stable sort keeps file order among equal tops.
    std::stable_sort(page->bands.begin(), page->bands.end(),
                     [](const TReportBand& a, const TReportBand& b) { return a.top < b.top; });
}

bool isEmptyScript(const QString& script) {
    // Lowercased with all whitespace removed, so "Begin\n  End." counts as empty and is not
    // reported.
    QString compact = script.toLower();
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    return compact.isEmpty() || compact == QStringLiteral("beginend.");
}

QString firstLine(const QString& text) {
    // First non-blank line, trimmed and cut to 60 characters, as a short label for the ignored
    // script.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            return line.trimmed().left(60);
    return QString();
}

// Data sets listed as <Datasets><item DataSet=".." DataSetName=".."/></Datasets>.
void readDatasetItems(const Element& element, QStringList* names) {
    // Each item gives DataSetName, or DataSet when the name is empty; blanks and repeats are
    // dropped and first-seen order kept.
    for (const Element& item : element.children) {
        QString name = item.Attribute(QStringLiteral("DataSetName"));
        if (name.isEmpty())
            name = item.Attribute(QStringLiteral("DataSet"));
        if (!name.isEmpty() && !names->contains(name))
            names->append(name);
    }
}

// The 4.x hex stream lists each data set as its component and its name.
void readDatasetStream(const QString& hex, QStringList* names) {
    const QStringList strings =
        Fr3Legacy::PropertyStrings(Fr3Legacy::FromHex(hex), QStringLiteral("Datasets"));
    // An even count is read as component and name pairs and only the names at odd indexes are
    // taken; an odd count takes every string. Example: c1, Orders, c2, Lines gives Orders and
    // Lines.
    const bool paired = strings.size() % 2 == 0;
    for (int i = paired ? 1 : 0; i < strings.size(); i += paired ? 2 : 1)
        if (!strings[i].isEmpty() && !names->contains(strings[i]))
            names->append(strings[i]);
}

void readRootChild(const Element& child, TReportTemplate* out) {
    // Exact, case-sensitive element names; Styles is dropped without a message and every other
    // unknown child is reported.
    if (child.name == QStringLiteral("TfrxReportPage")) {
        TReportPage page;
        readPage(child, &page, &out->skipped);
        out->pages.append(page);
    } else if (child.name == QStringLiteral("Datasets")) {
        readDatasetItems(child, &out->dataSets);
    } else if (child.name == QStringLiteral("TfrxDialogPage")) {
        out->skipped.append(QStringLiteral("已忽略对话框页：%1").arg(componentName(child)));
    } else if (child.name == QStringLiteral("TfrxDataPage")) {
        for (const Element& component : child.children)
            out->skipped.append(QStringLiteral("已忽略数据组件：%1").arg(componentName(component)));
    } else if (child.name == QStringLiteral("Variables")) {
        // Variables with a blank Name are skipped without a message.
        for (const Element& item : child.children)
            if (!item.Attribute(QStringLiteral("Name")).trimmed().isEmpty())
                out->skipped.append(QStringLiteral("已忽略报表变量：%1")
                                        .arg(item.Attribute(QStringLiteral("Name")).trimmed()));
    } else if (child.name != QStringLiteral("Styles")) {
        out->skipped.append(QStringLiteral("已忽略不支持的内容：%1").arg(componentName(child)));
    }
}

void readReport(const Element& root, TReportTemplate* out) {
    // Only Version is carried from the root into the model; the script and PropData are only
    // inspected.
    out->version = root.Attribute(QStringLiteral("Version"));
    const QString script = root.Attribute(QStringLiteral("ScriptText.Text"));
    if (!isEmptyScript(script))
        out->skipped.append(QStringLiteral("已忽略脚本：%1").arg(firstLine(script)));
    // Names from the hex stream come first, then those of a Datasets element, without repeats.
    if (root.Has(QStringLiteral("PropData")))
        readDatasetStream(root.Attribute(QStringLiteral("PropData")), &out->dataSets);
    for (const Element& child : root.children)
        readRootChild(child, out);
    // Declared data sets take precedence; the band fallback below runs only when none were found.
    if (!out->dataSets.isEmpty())
        return;
    // Nothing declared: the bands name the data sets they repeat.
    for (const TReportPage& page : out->pages)
        for (const TReportBand& band : page.bands)
            if (!band.dataSet.isEmpty() && !out->dataSets.contains(band.dataSet))
                out->dataSets.append(band.dataSet);
}

// ---- writing ----

// Characters XML 1.0 cannot hold are left out rather than making the file unreadable.
QString xmlSafe(const QString& text) {
    // Keeps tab, line feed, carriage return and everything from U+0020 up; other control
    // characters are dropped.
    QString safe;
    safe.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\n' || c == u'\r' || c == u'\t')
            safe += c;
    return safe;
}

// Opens an element on construction and closes it on destruction, so C++ scope gives the XML
// nesting. Attributes must be written before the first child element is opened, which is why
// writeBand calls Others before writing objects and ToBytes writes Version before Datasets.
class ElementWriter {
public:
    ElementWriter(QXmlStreamWriter& xml, const QString& name) : m_xml(xml) { m_xml.writeStartElement(name); }
    ~ElementWriter() { m_xml.writeEndElement(); }
    void Text(const QString& key, const QString& value) {
        // Remembers each written key, lowercased, so Others does not write a second copy.
        m_keys << key.toLower();
        m_xml.writeAttribute(key, xmlSafe(value));
    }
    void Number(const QString& key, double value) { Text(key, numberText(value)); }
    // Saved attributes go out only under names not yet written, so values from the model win over
    // ones kept from the file.
    void Others(const QList<QPair<QString, QString>>& attributes) {
        for (const auto& [key, value] : attributes)
            if (!m_keys.contains(key.toLower()))
                Text(key, value);
    }

private:
    QXmlStreamWriter& m_xml;
    QStringList m_keys;
};

void writeFont(ElementWriter& out, const TReportFont& font) {
    out.Text(QStringLiteral("Font.Name"), font.name);
    // Inverse of readFont: 12 pt becomes −12 × 96 / 72 = −16.
    out.Number(QStringLiteral("Font.Height"), -font.sizePt * 96.0 / 72.0);
    out.Number(QStringLiteral("Font.Style"),
               (font.bold ? 1 : 0) | (font.italic ? 2 : 0) | (font.underline ? 4 : 0));
    out.Text(QStringLiteral("Font.Color"), colorText(font.color));
}

void writeBoxLook(ElementWriter& out, const TReportObject& object) {
    const TReportFrame& frame = object.frame;
    // Sides packed into the bits readFrameSides decodes: left and bottom give 1 + 8 = 9.
    out.Number(QStringLiteral("Frame.Typ"),
               (frame.left ? 1 : 0) | (frame.right ? 2 : 0) | (frame.top ? 4 : 0) | (frame.bottom ? 8 : 0));
    out.Number(QStringLiteral("Frame.Width"), frame.width);
    out.Text(QStringLiteral("Frame.Color"), colorText(frame.color));
    // A fill that is not a valid colour is written as the no-colour value.
    out.Text(QStringLiteral("Color"), colorText(object.fill));
}

void writeDataBinding(ElementWriter& out, const TReportObject& object) {
    // Empty bindings are left out, so an unbound object gets no data attributes.
    if (!object.dataSet.isEmpty())
        out.Text(QStringLiteral("DataSetName"), object.dataSet);
    if (!object.dataField.isEmpty())
        out.Text(QStringLiteral("DataField"), object.dataField);
}

void writeText(ElementWriter& out, const TReportObject& object) {
    writeDataBinding(out, object);
    writeFont(out, object.font);
    writeBoxLook(out, object);
    out.Text(QStringLiteral("HAlign"), alignmentText(kHorizontal, object.align));
    out.Text(QStringLiteral("VAlign"), alignmentText(kVertical, object.align));
    // WordWrap is always written; AllowHTMLTags only when on, matching readText's default of off.
    out.Text(QStringLiteral("WordWrap"), booleanText(object.wordWrap));
    if (object.allowHtml)
        out.Text(QStringLiteral("AllowHTMLTags"), booleanText(true));
    if (!object.formatKind.isEmpty())
        out.Text(QStringLiteral("DisplayFormat.Kind"), lookup(kFormatKinds, object.formatKind, false));
    if (!object.displayFormat.isEmpty())
        out.Text(QStringLiteral("DisplayFormat.FormatStr"), object.displayFormat);
    out.Text(QStringLiteral("Text"), object.text);
}

// A barcode of one whole [expression] keeps it as the expression.
bool isSingleExpression(const QString& text) {
    // True only for one bracket pair around the whole text: "[a]" passes, "[a][b]" and "x[a]" do
    // not.
    return text.startsWith(u'[') && text.endsWith(u']') && text.indexOf(u'[', 1) < 0 &&
           text.indexOf(u']') == text.size() - 1;
}

void writeBarcode(ElementWriter& out, const TReportObject& object) {
    writeDataBinding(out, object);
    writeFont(out, object.font);
    writeBoxLook(out, object);
    out.Text(QStringLiteral("BarType"), QStringLiteral("bc") + object.barcodeType);
    // A single expression goes back to Expression without its brackets; anything else is written
    // as fixed Text.
    if (isSingleExpression(object.text))
        out.Text(QStringLiteral("Expression"), object.text.mid(1, object.text.size() - 2));
    else
        out.Text(QStringLiteral("Text"), object.text);
}

void writeObject(QXmlStreamWriter& xml, const TReportObject& object) {
    // Name and rectangle are written first, then the type's own attributes, then the saved others.
    ElementWriter out(xml, objectClass(object.type));
    out.Text(QStringLiteral("Name"), object.name);
    out.Number(QStringLiteral("Left"), object.rect.left());
    out.Number(QStringLiteral("Top"), object.rect.top());
    out.Number(QStringLiteral("Width"), object.rect.width());
    out.Number(QStringLiteral("Height"), object.rect.height());
    switch (object.type) {
    case ObjectType::Text:
        writeText(out, object);
        break;
    case ObjectType::Picture:
        writeBoxLook(out, object);
        out.Text(QStringLiteral("KeepAspectRatio"), booleanText(object.keepAspect));
        out.Text(QStringLiteral("Picture"), QString::fromLatin1(object.picture.toBase64()));
        break;
    case ObjectType::Line:
        out.Number(QStringLiteral("Frame.Width"), object.lineWidth);
        out.Text(QStringLiteral("Frame.Color"), colorText(object.frame.color));
        // Both width and height non-zero means a diagonal; a zero width or height is a vertical or
        // horizontal line, which is why readObject only consumes Diagonal.
        if (object.rect.width() != 0 && object.rect.height() != 0)
            out.Text(QStringLiteral("Diagonal"), booleanText(true));
        break;
    case ObjectType::Rectangle:
        out.Number(QStringLiteral("Frame.Width"), object.lineWidth);
        out.Text(QStringLiteral("Frame.Color"), colorText(object.frame.color));
        out.Text(QStringLiteral("Color"), colorText(object.fill));
        break;
    case ObjectType::Barcode:
        writeBarcode(out, object);
        break;
    case ObjectType::Chart:
        writeBoxLook(out, object);
        out.Text(QStringLiteral("ChartType"), object.chartType);
        out.Text(QStringLiteral("ChartTitle"), object.chartTitle);
        out.Text(QStringLiteral("ChartDataSet"), object.chartDataSet);
        out.Text(QStringLiteral("LabelField"), object.chartLabelField);
        out.Text(QStringLiteral("ValueField"), object.chartValueField);
        break;
    }
    out.Others(object.otherAttributes);
}

void writeBand(QXmlStreamWriter& xml, const TReportBand& band) {
    ElementWriter out(xml, bandClass(band.type));
    out.Text(QStringLiteral("Name"), band.name);
    out.Number(QStringLiteral("Top"), band.top);
    out.Number(QStringLiteral("Height"), band.height);
    if (!band.dataSet.isEmpty())
        out.Text(QStringLiteral("DataSetName"), band.dataSet);
    if (!band.condition.isEmpty())
        out.Text(QStringLiteral("Condition"), band.condition);
    if (band.startNewPage)
        out.Text(QStringLiteral("StartNewPage"), booleanText(true));
    // Others must precede the objects: once a child element starts, no more attributes can be
    // added to the band.
    out.Others(band.otherAttributes);
    for (const TReportObject& object : band.objects)
        writeObject(xml, object);
}

void writePage(QXmlStreamWriter& xml, const TReportPage& page) {
    ElementWriter out(xml, QStringLiteral("TfrxReportPage"));
    out.Text(QStringLiteral("Name"), page.name);
    // Paper size goes back to the orientation it lies in, undoing readPage's swap.
    out.Number(QStringLiteral("PaperWidth"), page.landscape ? page.paperHeight : page.paperWidth);
    out.Number(QStringLiteral("PaperHeight"), page.landscape ? page.paperWidth : page.paperHeight);
    out.Number(QStringLiteral("LeftMargin"), page.leftMargin);
    out.Number(QStringLiteral("TopMargin"), page.topMargin);
    out.Number(QStringLiteral("RightMargin"), page.rightMargin);
    out.Number(QStringLiteral("BottomMargin"), page.bottomMargin);
    out.Text(QStringLiteral("Orientation"),
             page.landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait"));
    // Sorts a copy since the page is const, so bands edited in the model are still written top to
    // bottom.
    QList<TReportBand> bands = page.bands;
    std::stable_sort(bands.begin(), bands.end(),
                     [](const TReportBand& a, const TReportBand& b) { return a.top < b.top; });
    for (const TReportBand& band : bands)
        writeBand(xml, band);
}

} // namespace

bool FromBytes(const QByteArray& data, TReportTemplate* out, QString* error) {
    QString reason;
    *out = TReportTemplate();
    // *out is reset first so a refused file leaves an empty template; oversized and blank input
    // are refused before parsing.
    if (data.size() > kMaxFileSize)
        reason = QStringLiteral("模板文件过大（超过 20 MB），不予读取");
    else if (data.trimmed().isEmpty())
        reason = QStringLiteral("模板文件是空的");
    Element root;
    // The root must be TfrxReport; its name is cut to 40 characters in the message.
    if (reason.isEmpty() && parseXml(data, &root, &reason) && root.name != QStringLiteral("TfrxReport"))
        reason = QStringLiteral("文件不是报表模板（根元素是 %1）").arg(root.name.left(40));
    if (!reason.isEmpty()) {
        // error may be null; the failure then shows only in the false return.
        if (error)
            *error = reason;
        return false;
    }
    readReport(root, out);
    return true;
}

bool Read(const QString& path, TReportTemplate* out, QString* error) {
    const QFileInfo info(path);
    QString reason;
    QFile file(path);
    // Missing, oversized and unopenable files are refused in that order, each with the path in the
    // message.
    if (!info.exists())
        reason = QStringLiteral("报表模板 %1 不存在").arg(path);
    else if (info.size() > kMaxFileSize)
        reason = QStringLiteral("报表模板 %1 过大（超过 20 MB），不予读取").arg(path);
    else if (!file.open(QIODevice::ReadOnly))
        reason = QStringLiteral("报表模板 %1 无法打开：%2").arg(path, file.errorString());
    if (!reason.isEmpty()) {
        *out = TReportTemplate();
        if (error)
            *error = reason;
        return false;
    }
    // Reading one byte past the limit lets FromBytes refuse a file that grew after the size check;
    // its reason is prefixed with the path.
    if (FromBytes(file.read(kMaxFileSize + 1), out, &reason))
        return true;
    if (error)
        *error = QStringLiteral("报表模板 %1：%2").arg(path, reason);
    return false;
}

QByteArray ToBytes(const TReportTemplate& report) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    {
        // The inner scope ends the root element before writeEndDocument; Version must come before
        // the Datasets child.
        ElementWriter root(xml, QStringLiteral("TfrxReport"));
        if (!report.version.isEmpty())
            root.Text(QStringLiteral("Version"), report.version);
        if (!report.dataSets.isEmpty()) {
            // Written as items carrying DataSetName only; the element is omitted when there are no
            // data sets.
            ElementWriter list(xml, QStringLiteral("Datasets"));
            for (const QString& name : report.dataSets) {
                ElementWriter item(xml, QStringLiteral("item"));
                item.Text(QStringLiteral("DataSetName"), name);
            }
        }
        for (const TReportPage& page : report.pages)
            writePage(xml, page);
    }
    xml.writeEndDocument();
    return bytes;
}

bool Write(const TReportTemplate& report, const QString& path, QString* error) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failure at any
    // step leaves the existing template in place; the steps short-circuit in order.
    if (file.open(QIODevice::WriteOnly) && file.write(ToBytes(report)) >= 0 && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("报表模板 %1 无法保存：%2").arg(path, file.errorString());
    return false;
}

} // namespace VnReport::Fr3File
