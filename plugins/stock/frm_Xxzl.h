#pragma once
#include "VnForm.h"
#include <QPixmap>

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TDBAction;
class TVnDbGrid;
class TVnGridQuery;

namespace Invx_KcGL {

// The detail sheet (详细资料) of one goods: its data, its picture, its
// receipts and either its sales or, for a raw material, its production use;
// and for holders of the right "<module>_库存错误资料" the two problem lists.
class TfrmXxzl : public TVnForm {
    Q_OBJECT
public:
    TfrmXxzl(TDBAction* db, qint64 goodsId, const QString& module, QWidget* parent = nullptr);

    static QString problemRight(const QString& module) { return module + QStringLiteral("_库存错误资料"); }

    QTabWidget* pcMain;
    QWidget* tsBasic;
    QWidget* tsPicture;
    QWidget* tsIn;
    QWidget* tsOut;
    QWidget* tsUse;
    QWidget* tsProblem;
    QLabel* lbPicture;
    TVnDbGrid* dbgIn;
    TVnDbGrid* dbgOut;
    TVnDbGrid* dbgUse;
    TVnGridQuery* qrIn;
    TVnGridQuery* qrOut;
    TVnGridQuery* qrUse;
    QPushButton* btnSumProblem;
    QPushButton* btnBatchProblem;

    bool PageShown(QWidget* page) const;
    bool PictureShown() const { return !m_picture.isNull(); }
    // Basic data as shown: caption -> value.
    QString BasicValue(const QString& field) const;

private:
    void buildBasicPage();
    void loadBasic();
    void loadPicture();
    void openGrid(TVnGridQuery* query, TVnDbGrid* grid, const QString& layout, const QString& sql);
    QWidget* gridPage(TVnDbGrid** grid, TVnGridQuery** query);
    void togglePictureSize();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDBAction* m_db;
    qint64 m_goodsId;
    QString m_module;
    QPixmap m_picture;
    bool m_stretched = true;
    QList<QPair<QString, QLabel*>> m_basic;
};

} // namespace Invx_KcGL
