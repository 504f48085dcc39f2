/*
 * Builds the reminders dashboard: a scroll area whose content holds two column widgets, each
 * growing downward as InitData adds one titled box per reminder read from TipsData.ini. Each box
 * holds a grid bound to its own query, and Boxes, Grids and Queries keep them in the same build
 * order. The right-click menu runs AutoLayoutExecute, which widens the columns and boxes to the
 * viewport and writes the new sizes back for the next build.
 */
#include "HqModuleFrame.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "TipsSettings.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include <QGroupBox>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Std_TipsGL {

namespace {

// Horizontal space between the left and right columns, also added into the content width.
const int kColumnGap = 8;
// Starting height of both columns, so the first box in a column sits 18 pixels down and the
// second, with 208-pixel boxes, at 18 + 208 = 226.
const int kColumnTop = 18;

// The settings file is read again on each build and on each auto layout.
QString tipsIni() {
    return IniInfo::ConfigPath() + QStringLiteral("TipsData.ini");
}

} // namespace

THqModuleFrame::THqModuleFrame(QWidget* parent) : TModuleFrameBase(parent) {
    resize(1000, 560);
    sbMain = new QScrollArea(this);
    sbMain->setObjectName("sbMain");
    sbMain->setToolTip(QStringLiteral("右键可设置自动布局"));
    sbMain->setProperty("hint", QStringLiteral("右键可设置自动布局"));
    // Content keeps the size InitData gives it, so the scroll bars follow the taller column
    // instead of stretching the content to the viewport.
    sbMain->setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName("sbContent");
    gbLeft = new QWidget(content);
    gbLeft->setObjectName("gbLeft");
    gbRight = new QWidget(content);
    gbRight->setObjectName("gbRight");
    sbMain->setWidget(content);

    pmLayout = new QMenu(this);
    QAction* autoLayout = pmLayout->addAction(QStringLiteral("自动布局"));
    autoLayout->setObjectName("MenuAutoLayout");
    connect(autoLayout, &QAction::triggered, this, &THqModuleFrame::AutoLayoutExecute);
    sbMain->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point arrives in sbMain coordinates, so it is mapped to screen coordinates before
    // the menu pops up.
    connect(sbMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmLayout->popup(sbMain->mapToGlobal(at)); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sbMain);
}

THqModuleFrame::~THqModuleFrame() = default;

// Each module command rebuilds the dashboard, so every opening rereads the settings and reruns the
// statements.
void THqModuleFrame::MSGModuleFrameCommand(TModuleCommandEvent*) {
    InitData();
}

// The grids and queries were created with a box as parent, so deleting the boxes takes them too
// and their lists are only cleared; the column widgets stay for InitData to resize.
void THqModuleFrame::clearBoxes() {
    qDeleteAll(Boxes);
    Boxes.clear();
    Grids.clear();
    Queries.clear();
    LeftCount = 0;
    RightCount = 0;
}

bool THqModuleFrame::InitData() {
    clearBoxes();
    const TTipsSettings settings = ReadTipsSettings(tipsIni());
    // Columns are reset to their starting height; each addBox then grows its column by one box
    // height.
    gbLeft->setGeometry(0, 0, settings.columnWidth, kColumnTop);
    gbRight->setGeometry(settings.columnWidth + kColumnGap, 0, settings.columnWidth, kColumnTop);
    bool allOpened = true;
    for (const TTipsBox& box : settings.boxes) {
        // The first failure stops the loop: the failing box is already in Boxes, and the boxes
        // after it are never built.
        if (!addBox(box.name, box.right, box.sql, settings.columnWidth, settings.boxHeight)) {
            allOpened = false;
            break;
        }
    }
    // Content spans both columns plus the gap and the taller column, e.g. 2 * 488 + 8 = 984 wide
    // with the default width.
    const int height = std::max(gbLeft->height(), gbRight->height());
    sbMain->widget()->resize(2 * settings.columnWidth + kColumnGap, height);
    return allOpened;
}

bool THqModuleFrame::addBox(const QString& name, bool right, const QString& sql, int width, int height) {
    QWidget* column = right ? gbRight : gbLeft;
    (right ? RightCount : LeftCount)++;
    auto* box = new QGroupBox(QStringLiteral("★") + name, column);
    box->setObjectName(QStringLiteral("gb_") + name);
    // The box goes at the column's current bottom, then the column grows by one box height so the
    // next box stacks below it.
    box->setGeometry(0, column->height(), width, height);
    column->resize(width, column->height() + height);
    Boxes.append(box);

    auto* query = new TVnGridQuery(box);
    query->SetDatabase(CurDBAction);
    auto* grid = new TVnDbGrid(box);
    grid->SetRowSelect(true);
    grid->SetModuleName(ModuleName());
    grid->SetQuery(query);
    const QString layout = QStringLiteral("提醒资料_") + name;
    grid->SetHint(layout);
    // A saved grid layout named after the reminder is loaded only when its file exists; otherwise
    // the grid keeps its default columns.
    if (TVnDbGrid::LayoutFileExists(layout))
        grid->LoadLayoutFile(layout);
    // Reminders are short lists: no sums row.
    grid->SetFooterVisible(false);
    auto* fill = new QVBoxLayout(box);
    fill->setContentsMargins(2, 2, 2, 2);
    fill->addWidget(grid);
    Grids.append(grid);
    Queries.append(query);
    box->show();
    // With no statement the box keeps an empty grid and the build goes on.
    if (sql.isEmpty())
        return true;
    // Reminder statements come from a settings file: one SELECT, read only.
    QString reason;
    // Anything but a single SELECT is warned about with the checker's reason and returns false,
    // stopping InitData; the statement is never run.
    if (!TDBAction::IsSingleSelect(sql, &reason)) {
        Msg::warn(QStringLiteral("提醒〖%1〗的查询语句已拒绝执行（%2）").arg(name, reason),
                  QStringLiteral("提示"));
        return false;
    }
    // The result of Open decides whether InitData goes on to the next reminder.
    return query->Open(sql);
}

void THqModuleFrame::AutoLayoutExecute() {
    // The viewport is the visible area inside the scroll bars.
    const QSize area = sbMain->viewport()->size();
    // Only the stored box height is used, as the fallback when neither column has boxes.
    const TTipsSettings stored = ReadTipsSettings(tipsIni());
    const TTipsAutoLayout layout =
        AutoLayout(area.width(), area.height(), LeftCount, RightCount, stored.boxHeight);
    // Column heights stay; only the widths and the right column's x follow the new width.
    gbLeft->setGeometry(0, 0, layout.columnWidth, gbLeft->height());
    gbRight->setGeometry(layout.columnWidth + kColumnGap, 0, layout.columnWidth, gbRight->height());
    for (QGroupBox* box : Boxes)
        box->resize(layout.columnWidth, box->height());
    sbMain->widget()->resize(2 * layout.columnWidth + kColumnGap, sbMain->widget()->height());
    // The new box height shows the next time the dashboard is built.
    SaveAutoLayout(tipsIni(), layout);
}

} // namespace Std_TipsGL
