#pragma once
#include "VnEntityManager.h"
#include "VnSoftAppExport.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "分类设置": adds or edits one node of a classification tree through the
// entity manager ("对象分类管理", table Jb_GoodsType). The manager's
// Parameter is the parent id of a new node.
class VNSOFTAPP_EXPORT TfrmObjType : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmObjType(QWidget* parent = nullptr);

    // Checks the values and the parent, then saves; closes on success.
    void Button2Click();

    QLineEdit* TypeNameW;
    QPlainTextEdit* RemarkW;
    QSpinBox* OrdNoW;
    QLineEdit* ParentIdW;
    QLineEdit* MeIdW;
    QLineEdit* ObjNoFlagW;
    QSpinBox* ObjLastNoW;
    QLineEdit* TypeFlagW;
    QPushButton* Button2;
    QPushButton* Button3;

protected:
    void FormShown() override;

private:
    // The refusal for `parentId`, checked inside the save's transaction
    // (empty when the parent may be used).
    QString parentProblem(TDBAction* db, qint64 nodeId, qint64 parentId) const;
    bool hasChildren(const QString& nodeId) const;
};
