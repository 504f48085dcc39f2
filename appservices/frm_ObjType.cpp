/*
 * Adds or edits one classification node on top of the entity-manager form. The constructor builds
 * named editors and installs AfterHead, which checks the parent again during the save. FormShown
 * sets the column rules in FSQLGenerator, shows the node id and, for a new node, takes the parent
 * from the manager's Parameter. Button2Click checks the values and the parent, fills in a default
 * number prefix and submits. parentProblem is shared by the early check and the check made during
 * the save.
 */
#include "frm_ObjType.h"
#include "MessageService.h"
#include "ObjTypeTree.h"
#include "VnDbAction.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kNoParent = QStringLiteral("对不起，不存在该父级ID资料！");
const QString kParentInside = QStringLiteral("对不起，父级不能是本分类或其下级分类！");

// Each editor gets an object name equal to its member name.
template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TfrmObjType::TfrmObjType(QWidget* parent) : TEntityManagerForm(parent) {
    setWindowTitle(QStringLiteral("分类设置"));
    resize(402, 230);
    TypeNameW = named<QLineEdit>(this, "TypeNameW");
    RemarkW = named<QPlainTextEdit>(this, "RemarkW");
    OrdNoW = named<QSpinBox>(this, "OrdNoW");
    OrdNoW->setRange(0, 999999);
    OrdNoW->setValue(1);
    ParentIdW = named<QLineEdit>(this, "ParentIdW");
    // A parent id of "0" means a top node; parentProblem accepts it without a query.
    ParentIdW->setText(QStringLiteral("0"));
    MeIdW = named<QLineEdit>(this, "MeIdW");
    MeIdW->setReadOnly(true);
    MeIdW->setText(QStringLiteral("0"));
    ObjNoFlagW = named<QLineEdit>(this, "ObjNoFlagW");
    ObjLastNoW = named<QSpinBox>(this, "ObjLastNoW");
    ObjLastNoW->setRange(0, 999999999);
    TypeFlagW = named<QLineEdit>(this, "TypeFlagW");
    TypeFlagW->hide();
    Button2 = named<QPushButton>(this, "Button2");
    Button2->setText(QStringLiteral("确定"));
    Button3 = named<QPushButton>(this, "Button3");
    Button3->setText(QStringLiteral("取消"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类型名称："), TypeNameW);
    form->addRow(QStringLiteral("类型说明："), RemarkW);
    form->addRow(QStringLiteral("类型序号："), OrdNoW);
    form->addRow(QStringLiteral("父级ID："), ParentIdW);
    form->addRow(QStringLiteral("本分类ID："), MeIdW);
    form->addRow(QStringLiteral("编号前缀："), ObjNoFlagW);
    form->addRow(QStringLiteral("最后编号数："), ObjLastNoW);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(TypeFlagW);
    main->addLayout(buttons);

    connect(Button2, &QPushButton::clicked, this, &TfrmObjType::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmObjType::CloseForm);
    // The parent is checked again inside the save, where no other
    // workstation can change the tree between the check and the write.
    AfterHead = [this](TDBAction* db, const QString& key) {
        // Text that is not a number converts to 0 here and passes as a top node. A refusal is
        // thrown as TEntityRefusal carrying the message.
        const QString problem = parentProblem(db, key.toLongLong(), ParentIdW->text().trimmed().toLongLong());
        if (!problem.isEmpty())
            throw TEntityRefusal{problem};
    };
}

void TfrmObjType::FormShown() {
    // Columns that ColumnByName does not find are skipped. ParentId becomes a required number and
    // TypeName becomes required, each with the label that CheckValue reports.
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("ParentId")) {
        c->DataType = dtNumber;
        c->AllowNull = false;
        c->Msg = QStringLiteral("父级ID");
    }
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("TypeName")) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("名称");
    }
    MeIdW->setText(FEntityManager->KeyValue);
    if (FAction == faAdd) {
        // A Parameter that is empty or not an integer, such as "abc", becomes "0". Otherwise the
        // parent's TypeFlag is copied into the hidden TypeFlagW.
        const QString parentId = FEntityManager->Parameter.trimmed();
        bool integer = false;
        parentId.toLongLong(&integer);
        ParentIdW->setText(integer ? parentId : QStringLiteral("0"));
        if (ParentIdW->text() != QLatin1String("0")) {
            const TVnField flag = CurDBAction->ScalarQuery("select TypeFlag from " + TDBAction::Prefix() +
                                                               "Jb_ObjTreeType where MeId=?",
                                                           {ParentIdW->text().toLongLong()});
            TypeFlagW->setText(flag.AsString());
        }
        // For a new node, the parent can be changed only when a non-zero parent was given, so a
        // new top node stays a top node.
        ParentIdW->setEnabled(ParentIdW->text() != QLatin1String("0"));
    } else {
        // A node with children keeps its place; a top node stays a top node.
        ParentIdW->setEnabled(ParentIdW->text() != QLatin1String("0") &&
                              !hasChildren(FEntityManager->KeyValue));
    }
}

bool TfrmObjType::hasChildren(const QString& nodeId) const {
    return CurDBAction
               ->ScalarQuery("select count(*) from " + TDBAction::Prefix() +
                                 "Jb_ObjTreeType where ParentId=?",
                             {nodeId.toLongLong()})
               .AsInteger() > 0;
}

// A parent of 0 is always allowed. A missing parent and the node itself or one of its descendants
// are refused. For example, for node 5 with child 8, both 5 and 8 are refused as parents.
QString TfrmObjType::parentProblem(TDBAction* db, qint64 nodeId, qint64 parentId) const {
    if (parentId == 0)
        return {};
    const TVnField found = db->ScalarQuery(
        "select count(*) from " + TDBAction::Prefix() + "Jb_ObjTreeType where MeId=?", {parentId});
    if (found.AsInteger() == 0)
        return kNoParent;
    if (TObjTypeTreeFun::IsSelfOrDescendant(db, nodeId, parentId))
        return kParentInside;
    return {};
}

void TfrmObjType::Button2Click() {
    if (!FSQLGenerator->CheckValue())
        return;
    // This first check runs before Submit so the message appears at once; AfterHead repeats it
    // during the save.
    const QString problem = parentProblem(CurDBAction, FEntityManager->KeyValue.toLongLong(),
                                          ParentIdW->text().trimmed().toLongLong());
    if (!problem.isEmpty()) {
        Msg::warn(problem);
        return;
    }
    // An empty number prefix defaults to the node's key value.
    if (ObjNoFlagW->text().trimmed().isEmpty())
        ObjNoFlagW->setText(FEntityManager->KeyValue);
    if (Submit())
        close();
}
