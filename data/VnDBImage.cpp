/*
 * Binds the widget to a blob field of the current row of a TADOCachedControl, decodes that field
 * into a QImage and paints it, and writes clipboard pictures or JPEG files back into the same
 * field. SetDataField resets the loaded flag, LoadPicture reads the field and passes the result to
 * SetPicture, which marks the picture loaded and repaints. Edits go through canEdit and
 * writeBytes, so they touch the bound field only while a row is current, the field exists and
 * ReadOnly is off.
 */
#include "VnDBImage.h"
#include "ADOCachedControl.h"
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Encodes the picture as JPEG in memory; a pasted picture is stored in this form whatever format
// the clipboard gave.
QByteArray jpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

TVnDBImage::TVnDBImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

void TVnDBImage::SetDataField(TADOCachedControl* dataSource, const QString& field) {
    DataSource = dataSource;
    DataField = field;
    m_loaded = false;
    if (AutoDisplay)
        LoadPicture();
    update();
}

void TVnDBImage::SetPicture(const QImage& picture) {
    m_picture = picture;
    m_loaded = true;
    update();
}

bool TVnDBImage::LoadJpeg(QImage& picture) const {
    if (!DataSource || DataSource->Eof())
        return false;
    const QByteArray bytes = DataSource->FieldByName(DataField).AsBytes();
    return !bytes.isEmpty() && picture.loadFromData(bytes, "JPEG");
}

// With ifBitmap a picture already loaded is kept, so Enter does nothing until Escape clears
// m_loaded; with ifJpeg the field is read again each time. A failed read still reaches SetPicture
// with a null image, which counts as loaded and paints only the frame.
void TVnDBImage::LoadPicture() {
    if (ImageFormat == ifBitmap && m_loaded)
        return;
    QImage picture;
    if (ImageFormat == ifJpeg)
        LoadJpeg(picture);
    else if (DataSource && !DataSource->Eof())
        picture.loadFromData(DataSource->FieldByName(DataField).AsBytes());
    SetPicture(picture);
}

bool TVnDBImage::canEdit() const {
    return !ReadOnly && DataSource && !DataSource->Eof() && DataSource->FieldIndex(DataField) >= 0;
}

void TVnDBImage::writeBytes(const QByteArray& bytes) {
    // An empty byte array goes in as a null QVariant, so a cut sets the field to NULL.
    DataSource->SetFieldValue(DataField, bytes.isEmpty() ? QVariant() : QVariant(bytes));
}

bool TVnDBImage::SaveJPEGToDB(const QString& fileName) {
    return SaveJPEGToDB(fileName, DataField, DataSource);
}

bool TVnDBImage::SaveJPEGToDB(const QString& fileName, const QString& fieldName, TADOCachedControl* dataSet) {
    if (!dataSet || dataSet->Eof() || dataSet->FieldIndex(fieldName) < 0)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QImage check;
    // The bytes are decoded before writing so that a file that is not a JPEG never reaches the
    // field; the decoded image is then reused for the display.
    if (!check.loadFromData(bytes, "JPEG"))
        return false;
    dataSet->SetFieldValue(fieldName, bytes);
    // The shown picture is refreshed only when the written field is the bound one; field names
    // match ignoring letter case.
    if (dataSet == DataSource && fieldName.compare(DataField, Qt::CaseInsensitive) == 0)
        SetPicture(check);
    return true;
}

void TVnDBImage::CopyToClipboard() const {
    if (!m_picture.isNull())
        QGuiApplication::clipboard()->setImage(m_picture);
}

void TVnDBImage::CutToClipboard() {
    if (m_picture.isNull() || !canEdit())
        return;
    CopyToClipboard();
    // The field is cleared only after the copy, so the clipboard still holds the picture.
    writeBytes({});
    SetPicture(QImage());
}

void TVnDBImage::PasteFromClipboard() {
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull() || !canEdit())
        return;
    writeBytes(jpegBytes(image));
    SetPicture(image);
}

void TVnDBImage::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy))
        CopyToClipboard();
    else if (event->matches(QKeySequence::Cut))
        CutToClipboard();
    else if (event->matches(QKeySequence::Paste))
        PasteFromClipboard();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        LoadPicture();
    else if (event->key() == Qt::Key_Escape) {
        // Clearing the flag forces a fresh read even with ifBitmap, which otherwise keeps a loaded
        // picture.
        m_loaded = false;
        LoadPicture();
    } else
        QWidget::keyPressEvent(event);
}

void TVnDBImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!AutoDisplay)
        LoadPicture();
    QWidget::mouseDoubleClickEvent(event);
}

void TVnDBImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Until a picture is loaded only the field name in brackets is drawn.
    if (!m_loaded) {
        painter.setPen(palette().text().color());
        painter.drawText(rect(), Qt::AlignCenter, "(" + DataField + ")");
        return;
    }
    if (m_picture.isNull())
        return;
    // Without Stretch or Center the picture is drawn at its own size from the top-left corner;
    // Stretch fills the whole widget and takes precedence over Center.
    QRect target(QPoint(0, 0), m_picture.size());
    if (Stretch)
        target = rect();
    else if (Center)
        target.moveCenter(rect().center());
    painter.drawImage(target, m_picture);
}
