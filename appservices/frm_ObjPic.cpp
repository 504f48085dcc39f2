/*
 * Shows and replaces the single JPEG picture of one object, stored in Jb_OleData. FormShow checks
 * the object id and reads the stored bytes into FJpeg. LoadFile replaces FJpeg only after a JPEG
 * reader accepts the bytes. Save writes FJpeg back, inserting the row first when it is missing.
 * FJpeg is the only picture state: showPicture draws it, and SaveAs writes it to disk unchanged.
 * An event filter on the picture label switches stretching on double-click and pans the scroll
 * area by dragging.
 */
#include "frm_ObjPic.h"
#include "DbError.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The dialog filter only narrows the file list; the bytes of the chosen file are still checked by
// isJpeg.
const QString kFilter = QStringLiteral("图片(jpg)(*.jpg *.jpeg)");

QString oleTable() {
    return TDBAction::Prefix() + QStringLiteral("Jb_OleData");
}

// canRead inspects the data with the jpeg format forced, without decoding the whole image. Bytes
// of another format are refused even when the file is named .jpg.
bool isJpeg(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    return reader.canRead();
}

} // namespace

TfrmObjPic::TfrmObjPic(const QString& objId, const QString& objType, const QString& objName, QWidget* parent)
    : TVnForm(parent) {
    setWindowTitle(QStringLiteral("图片管理"));
    resize(520, 460);
    imgGoods = new QLabel;
    imgGoods->setToolTip(QStringLiteral("双击改变图片实现模式"));
    imgGoods->setAlignment(Qt::AlignCenter);
    scrollBox = new QScrollArea(this);
    scrollBox->setWidget(imgGoods);
    scrollBox->setAlignment(Qt::AlignCenter);
    lbName = new QLabel(objName, this);
    // The id and type live in hidden line edits; FormShow and Save read them back as text.
    sMIdW = new QLineEdit(objId, this);
    sMIdW->hide();
    sTypeW = new QLineEdit(objType, this);
    sTypeW->hide();
    BitBtn3 = new QPushButton(QStringLiteral("加载图片"), this);
    BitBtn4 = new QPushButton(QStringLiteral("图片另存为"), this);
    BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbName, 1);
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn1, BitBtn2})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addWidget(scrollBox, 1);
    main->addLayout(buttons);
    imgGoods->installEventFilter(this);

    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QStringLiteral("加载图片"), QString(), kFilter);
        if (!file.isEmpty())
            LoadFile(file);
    });
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        if (FJpeg.isEmpty())
            return;
        const QString file =
            QFileDialog::getSaveFileName(this, QStringLiteral("图片另存为"), QString(), kFilter);
        if (!file.isEmpty() && !SaveAs(file))
            Msg::warn(QStringLiteral("对不起，图片保存失败！"));
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The id must parse as an integer, so a value such as "A12" is refused before any query. A
// database error also ends with false and a message.
bool TfrmObjPic::FormShow() {
    PrepareControls();
    bool number = false;
    sMIdW->text().toLongLong(&number);
    if (!number) {
        Msg::warn(QStringLiteral("对不起，对象编号不正确！"));
        return false;
    }
    TVnQuery q;
    try {
        CurDBAction->Query("select PicOle from " + oleTable() + " where ObjId=? and ObjType=?",
                           {sMIdW->text().toLongLong(), sTypeW->text()}, q);
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，图片读取失败！\n") + e.message());
        return false;
    }
    q.First();
    // An object with no row gets an empty FJpeg, so the label shows no picture and "Save As" does
    // nothing.
    FJpeg = q.IsEmpty() ? QByteArray() : q.FieldByName("PicOle").AsBytes();
    showPicture();
    return true;
}

bool TfrmObjPic::LoadFile(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened gives empty bytes and gets the same message as one that is not
    // a JPEG.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (bytes.isEmpty() || !isJpeg(bytes)) {
        Msg::warn(QStringLiteral("对不起，该文件不是可读取的JPG图片！"));
        return false;
    }
    FJpeg = bytes;
    showPicture();
    return true;
}

bool TfrmObjPic::SaveAs(const QString& fileName) const {
    QFile file(fileName);
    // An empty picture returns false without creating the file. A short write also counts as a
    // failure.
    return !FJpeg.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(FJpeg) == FJpeg.size();
}

bool TfrmObjPic::Save() {
    const qint64 objId = sMIdW->text().toLongLong();
    const QString type = sTypeW->text();
    // The row is looked up by ObjId and ObjType. If it is missing, a new OleData_Id comes from
    // GetTbId and only the key columns are inserted. One update then sets the bytes and the ".jpg"
    // extension on that row id.
    return SaveInTransaction([&](TDBAction* db) {
        const TVnField id = db->ScalarQuery(
            "select OleData_Id from " + oleTable() + " where ObjId=? and ObjType=?", {objId, type});
        qint64 rowId = id.IsNull() ? 0 : id.AsLargeInt();
        if (id.IsNull()) {
            rowId = db->GetTbId(oleTable(), "OleData_Id").toLongLong();
            db->Exec("insert into " + oleTable() + "(OleData_Id,ObjType,ObjId) values(?,?,?)",
                     {rowId, type, objId});
        }
        db->Exec("update " + oleTable() + " set PicOle=?, Extension=? where OleData_Id=?",
                 {FJpeg.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(FJpeg),
                  QStringLiteral(".jpg"), rowId});
    });
}

// Empty or undecodable bytes give a null pixmap, which blanks the label. In stretch mode the label
// fills the viewport; otherwise it keeps the picture's natural size, and the scroll bars cover the
// overflow.
void TfrmObjPic::showPicture() {
    QPixmap pixmap;
    pixmap.loadFromData(FJpeg, "JPEG");
    imgGoods->setPixmap(pixmap);
    imgGoods->setScaledContents(FStretch);
    scrollBox->setWidgetResizable(FStretch);
    if (!FStretch)
        imgGoods->adjustSize();
}

void TfrmObjPic::ToggleStretch() {
    FStretch = !FStretch;
    showPicture();
}

// Only events on imgGoods are handled here. The mouse cast is used only in the mouse cases, and
// every other event goes to the base filter.
bool TfrmObjPic::eventFilter(QObject* watched, QEvent* event) {
    if (watched != imgGoods)
        return TVnForm::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        ToggleStretch();
        return true;
    case QEvent::MouseButtonPress:
        FPanning = true;
        // Global positions are used because the label moves under the cursor as the area scrolls,
        // which would shift label-local coordinates.
        FPanFrom = mouse->globalPosition().toPoint();
        return true;
    case QEvent::MouseMove:
        if (FPanning) {
            const QPoint now = mouse->globalPosition().toPoint();
            const QPoint delta = now - FPanFrom;
            FPanFrom = now;
            // Scrolling by the opposite of the drag makes the picture follow the cursor. For
            // example, dragging 10 pixels to the right lowers the horizontal value by 10.
            scrollBox->horizontalScrollBar()->setValue(scrollBox->horizontalScrollBar()->value() - delta.x());
            scrollBox->verticalScrollBar()->setValue(scrollBox->verticalScrollBar()->value() - delta.y());
        }
        return true;
    case QEvent::MouseButtonRelease:
        FPanning = false;
        return true;
    default:
        return TVnForm::eventFilter(watched, event);
    }
}

void ShowObjPicForm(const QString& sMId, const QString& sType, const QString& sName) {
    TfrmObjPic form(sMId, sType, sName);
    // The dialog opens only when FormShow succeeds, so a bad id or a read error shows just the
    // warning.
    if (form.FormShow())
        form.exec();
}
