#pragma once
#include "frm_InMain_Yl.h"

namespace Invx_YwGL {

// Production receipts (Yw_Type 1, no supplier: ClientId -1). Lines need no
// price: the approval costs them from the materials they consumed.
class TfrmInMain_Sc : public TfrmInMain_Yl {
    Q_OBJECT
public:
    explicit TfrmInMain_Sc(QWidget* parent = nullptr) : TfrmInMain_Yl(true, parent) {}
    void FetchShortage() override {}
};

} // namespace Invx_YwGL
