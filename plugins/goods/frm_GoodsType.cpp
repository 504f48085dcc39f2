/*
 * Builds the dialog for one goods type: a visible name, remark and order field, plus hidden key,
 * parent and flag fields, laid out above an OK/cancel row. When shown, it makes the type name
 * required and fills the hidden key from the entity manager. For an add, it also takes the parent
 * id from the manager's Parameter and copies the parent's TypeFlag into the new type. OK saves
 * through the base form and closes only on success.
 */
#include "frm_GoodsType.h"
#include "VnDbAction.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Invx_GoodsGL {

namespace {
// Creates a W owned by parent and sets its object name; each field below passes its own member
// name.
template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

TfrmGoodsType::TfrmGoodsType(QWidget* parent) : TEntityManagerForm(parent) {
    resize(360, 220);
    TypeNameW = named<QLineEdit>(this, "TypeNameW");
    RemarkW = named<QPlainTextEdit>(this, "RemarkW");
    OrdNoW = named<QSpinBox>(this, "OrdNoW");
    // The order starts at 1, which typeForm expects to be stored when the user leaves it alone.
    OrdNoW->setRange(0, 999999);
    OrdNoW->setValue(1);
    // The hidden fields are filled in FormShown, not typed by the user.
    MeIdW = named<QLineEdit>(this, "MeIdW");
    MeIdW->hide();
    ParentIdW = named<QLineEdit>(this, "ParentIdW");
    ParentIdW->hide();
    TypeFlagW = named<QLineEdit>(this, "TypeFlagW");
    TypeFlagW->hide();
    Button1 = named<QPushButton>(this, "Button1");
    Button1->setText(QStringLiteral("确定"));
    Button2 = named<QPushButton>(this, "Button2");
    Button2->setText(QStringLiteral("取消"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类型名称："), TypeNameW);
    form->addRow(QStringLiteral("类型说明："), RemarkW);
    form->addRow(QStringLiteral("类型序号："), OrdNoW);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TfrmGoodsType::Button1Click);
    // Cancel closes without saving anything.
    connect(Button2, &QPushButton::clicked, this, &TfrmGoodsType::CloseForm);
}

void TfrmGoodsType::FormShown() {
    setWindowTitle(QStringLiteral("商品类型设置"));
    // The column is changed only when the generator has one named TypeName; Msg is the label shown
    // in the refusal, e.g. 对不起，【名称】不能为空！ in typeForm.
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("TypeName")) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("名称");
    }
    // The key is set for every action; edits stop here and keep their stored parent and flag.
    MeIdW->setText(FEntityManager->KeyValue);
    if (FAction != faAdd)
        return;
    // A Parameter that is not a number becomes 0 through toLongLong in the lookup below.
    const QString parentId = FEntityManager->Parameter.trimmed();
    ParentIdW->setText(parentId);
    // The type belongs to its parent's category, so trees and lists by flag find it.
    const TVnField flag = CurDBAction->ScalarQuery(
        "select TypeFlag from " + TDBAction::Prefix() + "Jb_GoodsType where MeId=?", {parentId.toLongLong()});
    TypeFlagW->setText(flag.AsString());
}

bool TfrmGoodsType::Button1Click() {
    // On a failed save the dialog stays open so the user can correct the fields.
    if (!Submit())
        return false;
    close();
    return true;
}

} // namespace Invx_GoodsGL
