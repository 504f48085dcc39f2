/*
 * Runs the report designer window over one template. ShowReportDesigner checks the design right,
 * then reads the template file, or starts a new template when no file exists. It shows the dialog
 * modally and returns whether the template was saved. The dialog owns a TReportDesignModel and
 * passes its address to both the canvas and the property panel, so all three work on one template.
 * Canvas signals come back to the dialog, which edits the model and calls the canvas's
 * ModelChanged before Select, so the canvas knows about new or removed bands and objects before it
 * selects one. Closing asks to save a modified template.
 */
#include "DbError.h"
#include "Fr3File.h"
#include "MessageService.h"
#include "Operation.h"
#include "ReportDesignCanvas.h"
#include "ReportDesignerDialog.h"
#include "ReportPreview.h"
#include "ReportPropertyPanel.h"
#include "ReportRenderer.h"
#include "VnSoft.h"
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace VnReport {

namespace {

// Right name given to CheckHaveRight. It is checked when the designer opens and again before every
// save.
const QString kDesignRight = QStringLiteral("报表设计");

// Order of the entries in the band menu. Each entry passes its type to AddBand.
const BandType kBandTypes[] = {BandType::ReportTitle, BandType::PageHeader,    BandType::Header,
                               BandType::MasterData,  BandType::DetailData,    BandType::GroupHeader,
                               BandType::GroupFooter, BandType::Footer,        BandType::PageFooter,
                               BandType::ReportSummary};
// Insert tools in menu and toolbar order. Each tool's action stores int(type) as its data, and
// insertToolChosen casts that value back.
const ObjectType kObjectTypes[] = {ObjectType::Text,      ObjectType::Picture, ObjectType::Line,
                                   ObjectType::Rectangle, ObjectType::Barcode, ObjectType::Chart};

} // namespace

// Without a current session or its operation, nobody is stopped. Otherwise the right decides, and
// a missing right is reported to the user before returning false.
bool TReportDesignerDialog::MayDesign() {
    if (!CurSoft || !CurSoft->Operation())
        return true;
    // A database error while checking counts as no right; its message is shown and designing is
    // refused.
    try {
        if (CurSoft->Operation()->CheckHaveRight(kDesignRight, false))
            return true;
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("无法检查报表设计的权限：") + e.message());
        return false;
    }
    Msg::warn(QStringLiteral("对不起，您没有报表设计的权限！"));
    return false;
}

// The model is built from a copy of the given template. Members are initialised in declaration
// order, so m_model exists before the canvas and panel receive its address.
TReportDesignerDialog::TReportDesignerDialog(const QString& path, const TReportTemplate& report,
                                             const QList<TReportDataSet>& sample, QWidget* parent)
    : QDialog(parent), m_path(path), m_sample(sample), m_model(report) {
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);

    // Canvas and panel share the dialog's model; an edit made through either one is seen by the
    // other.
    m_canvas = new TReportDesignCanvas(&m_model);
    auto* scroll = new QScrollArea;
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setWidget(m_canvas);
    m_panel = new TReportPropertyPanel(&m_model, sample);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(scroll);
    splitter->addWidget(m_panel);
    // Only the canvas side stretches when the window is resized; the property panel keeps its
    // width.
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter, 1);
    buildMenus(menuBar, toolBar);

    // Selection changes and drags on the canvas refresh the panel. Panel edits repaint the canvas
    // through ModelChanged.
    connect(m_canvas, &TReportDesignCanvas::selectionChanged, this, [this] { selectionChanged(); });
    connect(m_canvas, &TReportDesignCanvas::modelEdited, this, [this] { modelEdited(); });
    connect(m_canvas, &TReportDesignCanvas::deleteRequested, this, [this] { DeleteSelection(); });
    connect(m_canvas, &TReportDesignCanvas::placeObject, this,
            [this](int band, ObjectType type, const QPointF& at) { PlaceObject(band, type, at); });
    connect(m_panel, &TReportPropertyPanel::edited, this, [this] { m_canvas->ModelChanged(); });
    resize(1180, 780);
    updateCaption();
}

void TReportDesignerDialog::buildMenus(QMenuBar* menuBar, QToolBar* toolBar) {
    QMenu* reportMenu = menuBar->addMenu(QStringLiteral("报表"));
    QAction* save = reportMenu->addAction(QStringLiteral("保存"), this, [this] { Save(); });
    save->setShortcut(QKeySequence::Save);
    QAction* preview = reportMenu->addAction(QStringLiteral("预览"), this, [this] { Preview(); });
    // Page setup only clears the canvas selection, to band -1 and object -1.
    QAction* pageSetup = reportMenu->addAction(QStringLiteral("页面设置"), this,
                                               [this] { m_canvas->Select(-1, -1); });
    reportMenu->addSeparator();
    reportMenu->addAction(QStringLiteral("关闭"), this, [this] { reject(); });

    QMenu* bandMenu = menuBar->addMenu(QStringLiteral("带区"));
    for (BandType type : kBandTypes)
        bandMenu->addAction(TReportDesignModel::BandTypeName(type), this, [this, type] { AddBand(type); });
    bandMenu->addSeparator();
    // The selection is narrowed to the band itself (object -1), so DeleteSelection removes the
    // band and not an object selected inside it.
    QAction* deleteBand = bandMenu->addAction(QStringLiteral("删除带区"), this, [this] {
        if (m_canvas->SelectedBand() >= 0) {
            m_canvas->Select(m_canvas->SelectedBand(), -1);
            DeleteSelection();
        }
    });

    QMenu* objectMenu = menuBar->addMenu(QStringLiteral("对象"));
    // A QActionGroup is exclusive by default, so one tool is checked at a time. The pointer has no
    // data, which insertToolChosen turns into "no insert tool".
    m_insertTools = new QActionGroup(this);
    QAction* pointer = new QAction(QStringLiteral("选择"), m_insertTools);
    pointer->setCheckable(true);
    pointer->setChecked(true);
    objectMenu->addAction(pointer);
    for (ObjectType type : kObjectTypes) {
        QAction* tool = new QAction(TReportDesignModel::ObjectTypeName(type), m_insertTools);
        tool->setCheckable(true);
        tool->setData(int(type));
        tool->setToolTip(QStringLiteral("在带区上单击放置") + tool->text());
        objectMenu->addAction(tool);
    }
    objectMenu->addSeparator();
    QAction* deleteObject = objectMenu->addAction(QStringLiteral("删除"), this, [this] { DeleteSelection(); });
    // The same action objects are put in the object menu and the toolbar, so a choice made in
    // either place arrives here and the check marks stay in step.
    connect(m_insertTools, &QActionGroup::triggered, this, [this](QAction* a) { insertToolChosen(a); });

    toolBar->addAction(save);
    toolBar->addAction(preview);
    toolBar->addAction(pageSetup);
    toolBar->addSeparator();
    auto* addBand = new QToolButton(toolBar);
    addBand->setText(QStringLiteral("添加带区"));
    addBand->setMenu(bandMenu);
    addBand->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(addBand);
    toolBar->addAction(deleteBand);
    toolBar->addSeparator();
    toolBar->addActions(m_insertTools->actions());
    toolBar->addSeparator();
    toolBar->addAction(deleteObject);
}

void TReportDesignerDialog::insertToolChosen(QAction* action) {
    // An action without data is the pointer; any other action carries an ObjectType.
    if (action->data().isValid())
        m_canvas->SetInsertTool(ObjectType(action->data().toInt()));
    else
        m_canvas->SetInsertTool(std::nullopt);
}

void TReportDesignerDialog::updateCaption() {
    setWindowTitle(QStringLiteral("报表设计 - ") + QFileInfo(m_path).fileName());
}

void TReportDesignerDialog::selectionChanged() {
    m_panel->ShowSelection(m_canvas->SelectedBand(), m_canvas->SelectedObject());
}

void TReportDesignerDialog::modelEdited() {
    // The panel follows drags on the canvas (position, size, band height).
    m_panel->ShowSelection(m_canvas->SelectedBand(), m_canvas->SelectedObject());
}

// ModelChanged runs before Select so the canvas accepts the index of the band just added.
int TReportDesignerDialog::AddBand(BandType type) {
    const int band = m_model.AddBand(type);
    m_canvas->ModelChanged();
    m_canvas->Select(band, -1);
    return band;
}

// Band indices outside the model add nothing and return -1.
int TReportDesignerDialog::PlaceObject(int band, ObjectType type, const QPointF& atInBand) {
    if (band < 0 || band >= m_model.BandCount())
        return -1;
    QByteArray picture;
    // The picture file is chosen before anything is added, so a cancelled choice leaves the
    // template unchanged.
    if (type == ObjectType::Picture && !ChoosePicture(this, &picture))
        return -1;
    const int object = m_model.AddObject(band, type, atInBand);
    // AddObject takes only a type and a position, so the picture bytes are stored afterwards
    // through SetObject.
    if (!picture.isEmpty()) {
        TReportObject value = m_model.Object(band, object);
        value.picture = picture;
        m_model.SetObject(band, object, value);
    }
    // Back to selecting, so the next click does not place another one.
    m_insertTools->actions().first()->setChecked(true);
    m_canvas->SetInsertTool(std::nullopt);
    m_canvas->ModelChanged();
    m_canvas->Select(band, object);
    return object;
}

// A selected object is deleted in preference to its band; with nothing selected nothing is deleted
// and false is returned.
bool TReportDesignerDialog::DeleteSelection() {
    const int band = m_canvas->SelectedBand();
    const int object = m_canvas->SelectedObject();
    bool deleted = false;
    if (band >= 0 && object >= 0)
        deleted = m_model.DeleteObject(band, object);
    else if (band >= 0)
        deleted = m_model.DeleteBand(band);
    if (!deleted)
        return false;
    m_canvas->ModelChanged();
    // The selection is moved because the old indices no longer match. For example, after deleting
    // object 2 of band 1 the canvas selects band 1 with object -1. After deleting band 1 nothing
    // is selected, since later bands shift down by one.
    m_canvas->Select(object >= 0 ? band : -1, -1);
    return true;
}

// The right is checked again on every save. A successful write clears the modified flag and sets
// m_saved, which stays true for the rest of the dialog's life and is what ShowReportDesigner
// returns.
bool TReportDesignerDialog::Save() {
    if (!MayDesign())
        return false;
    QString error;
    if (!Fr3File::Write(m_model.Template(), m_path, &error)) {
        Msg::warn(QStringLiteral("报表保存失败：") + error);
        return false;
    }
    m_model.SetModified(false);
    m_saved = true;
    return true;
}

// Renders the current template, saved or not, over the sample data sets. The wait cursor is
// restored before the preview window opens.
void TReportDesignerDialog::Preview() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TRenderedReport rendered = ReportRenderer::Render(m_model.Template(), m_sample);
    QApplication::restoreOverrideCursor();
    ShowReportPreview(this, rendered, QFileInfo(m_path).completeBaseName());
}

// An unchanged template closes at once. Answering no closes and drops the edits. Answering yes
// closes only when Save succeeds.
bool TReportDesignerDialog::confirmClose() {
    if (!m_model.IsModified())
        return true;
    if (!Msg::ask(QStringLiteral("报表已修改，是否保存？")))
        return true;
    return Save();
}

void TReportDesignerDialog::reject() {
    // Esc, the window's close button and 关闭 all come here.
    if (confirmClose())
        QDialog::reject();
}

// Refused without the design right before any file is read.
bool ShowReportDesigner(QWidget* parent, const QString& path, const QList<TReportDataSet>& sample) {
    if (!TReportDesignerDialog::MayDesign())
        return false;
    // A path with no file starts from the default template; the first save creates the file.
    TReportTemplate report = TReportDesignModel::NewTemplate();
    if (QFileInfo::exists(path)) {
        QString error;
        // A template that cannot be read is not replaced by an empty one.
        if (!Fr3File::Read(path, &report, &error)) {
            Msg::warn(QStringLiteral("报表模板无法打开：") + QDir::toNativeSeparators(path) +
                      QLatin1Char('\n') + error);
            return false;
        }
    }
    // The dialog lives on the stack. exec blocks until it is closed through reject.
    TReportDesignerDialog dialog(path, report, sample, parent);
    dialog.exec();
    return dialog.Saved();
}

} // namespace VnReport
