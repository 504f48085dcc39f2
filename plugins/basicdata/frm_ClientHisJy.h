#pragma once
#include "VnForm.h"

class QLabel;
class QPushButton;
class TVnDbGrid;
class TVnGridQuery;

namespace Invx_JbzlGL {

// The trade history of a customer or supplier: its documents and, below,
// the lines of the current document.
class TfrmClientHisJy : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmClientHisJy(QWidget* parent = nullptr);

    // Reads the client and its documents; false (message shown) when the
    // client is gone.
    bool LoadClient(qint64 clientId);
    // Shows the lines of the current document.
    void ShowCurrentLines();

    QLabel* lbClientName;
    QLabel* lbTelNo;
    TVnDbGrid* DbgMain;
    TVnDbGrid* DbgDetail;
    TVnGridQuery* qrMain;
    TVnGridQuery* qrDetail;
    QPushButton* btnClose;
};

// Shows the trade history dialog of a customer or supplier modally.
void ShowClientHisJyForm(qint64 clientId);

} // namespace Invx_JbzlGL
