#pragma once
#include "Uframeplugin.h"
#include <QList>

class QGroupBox;
class QMenu;
class QScrollArea;
class QWidget;
class TVnDbGrid;
class TVnGridQuery;

namespace Std_TipsGL {

// The reminders dashboard: one small read-only grid per reminder of
// Config/TipsData.ini, stacked in two columns inside a scroll area. The
// module only reads; it writes back nothing but its layout.
class THqModuleFrame : public TModuleFrameBase {
    Q_OBJECT
public:
    explicit THqModuleFrame(QWidget* parent = nullptr);
    ~THqModuleFrame() override;

    QScrollArea* sbMain;
    QWidget* gbLeft;
    QWidget* gbRight;
    QMenu* pmLayout;
    int LeftCount = 0;
    int RightCount = 0;
    QList<QGroupBox*> Boxes;
    QList<TVnDbGrid*> Grids;
    QList<TVnGridQuery*> Queries;

public slots:
    // Builds the boxes again from the settings file; false when a
    // reminder's statement failed (the boxes after it are not built).
    bool InitData();
    // Shares the visible area between the columns and stores the layout.
    void AutoLayoutExecute();

protected:
    void MSGModuleFrameCommand(TModuleCommandEvent* event) override;

private:
    void clearBoxes();
    bool addBox(const QString& name, bool right, const QString& sql, int width, int height);
};

} // namespace Std_TipsGL
