#pragma once
#include "frm_ObjPic.h"

namespace Invx_GoodsGL {

// "商品图片": the goods' picture (Jb_OleData, kind "商品信息" + category),
// read and stored from memory. Saving without a new picture writes nothing.
class TfrmGoodsPic : public TfrmObjPic {
    Q_OBJECT
public:
    TfrmGoodsPic(const QString& name, const QString& id, const QString& kind, QWidget* parent = nullptr);

    bool FormShow();
    // Stores a changed picture; true when the form may close.
    bool SaveChanged();

private:
    QByteArray FShown;
};

void ShowGoodsPicForm(const QString& name, const QString& id, const QString& kind);

} // namespace Invx_GoodsGL
