#pragma once
#include "VnForm.h"
#include "VnSoftAppExport.h"
#include <QByteArray>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// "图片管理": one JPEG picture per object (Jb_OleData, unique per ObjType
// and ObjId).
class VNSOFTAPP_EXPORT TfrmObjPic : public TVnForm {
    Q_OBJECT
public:
    TfrmObjPic(const QString& objId, const QString& objType, const QString& objName,
               QWidget* parent = nullptr);

    // Reads the object's picture; false when the object id is not a number.
    bool FormShow();
    // Loads a JPEG file into the picture; false (with a message) when the
    // file is not a readable JPEG.
    bool LoadFile(const QString& fileName);
    bool SaveAs(const QString& fileName) const;
    // Stores the picture in one transaction (row created when missing).
    bool Save();
    void ToggleStretch();
    QByteArray PictureBytes() const { return FJpeg; }

    QScrollArea* scrollBox;
    QLabel* imgGoods;
    QLabel* lbName;
    QLineEdit* sMIdW;
    QLineEdit* sTypeW;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicture();

    QByteArray FJpeg;
    bool FStretch = false;
    bool FPanning = false;
    QPoint FPanFrom;
};

VNSOFTAPP_EXPORT void ShowObjPicForm(const QString& sMId, const QString& sType, const QString& sName);
