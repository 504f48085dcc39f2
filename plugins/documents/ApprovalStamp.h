#pragma once
#include <QLabel>

namespace Invx_YwGL {

// The red "已审核" stamp an approved document shows over its head.
class TApprovalStamp : public QLabel {
    Q_OBJECT
public:
    explicit TApprovalStamp(QWidget* parent = nullptr);
    static QPixmap StampPicture();
};

} // namespace Invx_YwGL
