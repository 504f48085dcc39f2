#pragma once
#include "VnDbExport.h"
#include <QImage>
#include <QWidget>

class TADOCachedControl;

enum THqImageFormat { ifBitmap, ifJpeg };

// Shows the JPEG stored in a blob field of the current row of a line set
// and writes pictures into it (pending until the line set is saved).
// Keys: Ctrl+C copies, Ctrl+X cuts, Ctrl+V pastes, Enter loads the picture,
// Escape reads the field again.
class VNDB_EXPORT TVnDBImage : public QWidget {
    Q_OBJECT
public:
    explicit TVnDBImage(QWidget* parent = nullptr);

    THqImageFormat ImageFormat = ifJpeg;
    TADOCachedControl* DataSource = nullptr;
    QString DataField;
    bool ReadOnly = false;
    bool AutoDisplay = true;
    bool Center = true;
    bool Stretch = false;

    // Binds the field; with AutoDisplay the picture is read at once, else
    // on Enter or a double click.
    void SetDataField(TADOCachedControl* dataSource, const QString& field);

    QImage Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);
    bool PictureLoaded() const { return m_loaded; }

    // Reads the field into the picture.
    void LoadPicture();
    // Decodes the field's bytes as JPEG into `picture`; false when they are not one.
    bool LoadJpeg(QImage& picture) const;
    // Writes the file's bytes into the bound field (or the named field of
    // `dataSet`); false when the file is unreadable, not a JPEG, or nothing is bound.
    bool SaveJPEGToDB(const QString& fileName);
    bool SaveJPEGToDB(const QString& fileName, const QString& fieldName, TADOCachedControl* dataSet);

    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool canEdit() const;
    void writeBytes(const QByteArray& bytes);

    QImage m_picture;
    bool m_loaded = false;
};
