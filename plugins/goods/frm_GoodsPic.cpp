/*
 * Shows a goods picture through TfrmObjPic and replaces its save. FormShow remembers the loaded
 * bytes, and the save button writes only when the picture is non-empty and differs from them, then
 * closes the dialog.
 */
#include "frm_GoodsPic.h"
#include <QPushButton>

namespace Invx_GoodsGL {

TfrmGoodsPic::TfrmGoodsPic(const QString& name, const QString& id, const QString& kind, QWidget* parent)
    : TfrmObjPic(id, kind, name, parent) {
    setWindowTitle(QStringLiteral("商品图片"));
    // Our save replaces the base one: nothing loaded, nothing written.
    disconnect(BitBtn1, &QPushButton::clicked, nullptr, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (SaveChanged())
            accept();
    });
}

bool TfrmGoodsPic::FormShow() {
    if (!TfrmObjPic::FormShow())
        return false;
    FShown = PictureBytes();
    return true;
}

bool TfrmGoodsPic::SaveChanged() {
    if (PictureBytes().isEmpty() || PictureBytes() == FShown)
        return true;
    if (!Save())
        return false;
    FShown = PictureBytes();
    return true;
}

void ShowGoodsPicForm(const QString& name, const QString& id, const QString& kind) {
    TfrmGoodsPic form(name, id, kind);
    if (form.FormShow())
        form.exec();
}

} // namespace Invx_GoodsGL
