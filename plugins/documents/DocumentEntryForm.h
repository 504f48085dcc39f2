#pragma once
#include "VnEntityManager.h"
#include <QHash>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TADOCachedControl;
class TLinesGrid;
class TVnDateEdit;

namespace Invx_YwGL {

class TApprovalStamp;

// What the stock-in, transfer and plan forms share: a head over the line
// grid, goods picked through the selection dialog, names and amounts
// calculated beside the lines, and one save of head and lines (and the
// approval when "保存同时审核" is ticked) in one transaction.
class TDocumentEntryForm : public TEntityManagerForm {
    Q_OBJECT
public:
    // How a form's lines are kept.
    struct TLineSpec {
        QString table;     // Yw_InDetail
        QString idField;   // InDetail_Id
        QString linkField; // InMain_Id
        QString goodsField;
        QString qtyField;
        QString priceField;   // empty: no amount
        QStringList shown;    // calculated fields: GoodsNo, GoodsName, ...
        QString layoutHint;   // Sys/<hint>.vn
        QString stateField;   // head column that is 1 once approved; empty: none
        QStringList editable; // line columns typed in the grid
    };

    TDocumentEntryForm(const TLineSpec& spec, QWidget* parent = nullptr);

    // The module the form was opened for (the manager's parameter, else
    // the form's caption).
    QString ModuleCaption() const;
    // Saves head and lines; true when saved (the form then closes).
    bool Save();
    // Appends the shortage lines of the form's kind (only forms that have one).
    virtual void FetchShortage() {}
    bool IsApproved() const { return FApproved; }

    TADOCachedControl* AcDetail;
    TLinesGrid* DbgDetail;
    QGroupBox* gbDetail;
    QPushButton* btnFind;
    QPushButton* btnDelLine;
    QPushButton* btnShortage;
    QCheckBox* cbSh;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    TApprovalStamp* imgSh;

protected:
    void FormShown() override;
    // The form's own opening steps, after the lines are open.
    virtual void DocumentShown() {}
    // Head checks before the line checks; false stops the save (message shown).
    virtual bool CheckHead() { return true; }
    // Appends one line with the goods and quantity (shortage lists).
    void appendLine(const QVariantMap& values);

    template <class W> W* named(const char* name) {
        auto* w = new W(this);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    // Head rows; the forms add their controls to this grid.
    QGridLayout* HeadGrid;
    void addHeadRow(int row, int column, const QString& caption, QWidget* control);

    // Warehouse and supplier lists: the name shown, the key as item data.
    static void fillWarehouses(QComboBox* combo);
    static void fillSuppliers(QComboBox* combo);
    // Selects the item whose key is `key`; none when no item has it.
    static void selectByKey(QComboBox* combo, const QString& key);
    // The item the user chooses gives its key to `keyEdit`.
    void bindKeyEdit(QComboBox* combo, QLineEdit* keyEdit);
    static void chooseKey(QComboBox* combo, QLineEdit* keyEdit, int index);
    static QString currentUserName();
    static bool hasRight(const QString& right);

private:
    void openLines();
    void recalcLines();
    QVariantMap goodsRow(qint64 goodsId);
    void findGoods();
    void deleteLine();
    void cancel();
    void showApprovedState();

    TLineSpec FSpec;
    QHash<qint64, QVariantMap> FGoods;
    bool FRecalculating = false;
    bool FApproved = false;
};

} // namespace Invx_YwGL
