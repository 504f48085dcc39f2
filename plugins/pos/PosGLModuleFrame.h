#pragma once
#include "Uframeplugin.h"
#include <QList>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TVnDbGrid;
class TVnGridQuery;

namespace Invx_PosGL {

// The till: goods entry, the sale's lines, the sale head and the function
// keys. Only print, export and refresh act; the till keys are captions.
class THqModuleFrame : public TModuleFrameBase {
    Q_OBJECT
public:
    explicit THqModuleFrame(QWidget* parent = nullptr);

    QGroupBox* gbEntry;
    QLineEdit* GoodsTmW;
    QLineEdit* SaNumW;
    QRadioButton* rbScanner;
    QRadioButton* rbManual;
    QPushButton* btnFind;
    TVnDbGrid* DbgMain;
    TVnGridQuery* adoQmain;
    QGroupBox* gbKeys;
    QList<QPushButton*> FunctionKeys;
    QGroupBox* gbHead;
    QLineEdit* Pos_AutoNumW;
    QLineEdit* OperationW;
    QComboBox* PayTypeW;
    QComboBox* SaUserW;
    QLineEdit* FpNoW;
    QLineEdit* PosHead_IdW;
    QAction* AcPRN;
    QAction* AcExp;
    QAction* AcReflash;

public slots:
    // Each returns whether the action ran (false: refused, with a message).
    bool AcPRNExecute();
    bool AcExpExecute();
    bool AcReflashExecute();

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override;

private:
    void buildEntry();
    void buildHead();
    void buildKeys();
    bool holdsRight(const QString& action) const;
};

} // namespace Invx_PosGL
