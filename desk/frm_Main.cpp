/*
 * Builds the main window: BuildWindow creates the banner, navigation bar, tab pages and status
 * bar, then FormCreate applies the skin, fills the bar from the main ini, loads the module
 * packages and creates the view manager. A navigation link opens a tab page named after its item,
 * or selects that page if it is already open, and the view manager puts the module into it. After
 * the first show and the resize events that follow it, a zero-delay single-shot timer runs the
 * post-start steps once: update check, start module, window title and the grid-format right. The
 * welcome label covers the tab widget while no page is open.
 */
#include "frm_Main.h"
#include "DeskSession.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "Upfmanager.h"
#include "VnNavBar.h"
#include "VnVclUnit.h"
#include "VnWinSkin.h"
#include "uViewManager.h"
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// Dynamic property holding each page's item caption; OpenModulePage matches on it to find an
// already-open page.
constexpr char PageCaption[] = "pageCaption";
constexpr int BannerHeight = 58;
constexpr int BannerLeftWidth = 508;
constexpr int NavBarWidth = 148;

} // namespace

// Groups are added first so that every item's group exists. The "headers" section lists them in
// order as caption=large image number; the small image is the group's position. For example, a
// third entry with value 3 gives small image 2 and large image 3, and a value that is not a number
// gives 1.
void LoadNavigationBar(const QString& ini, TVnNavBar* NavBar) {
    NavBar->Clear();
    const auto headers = IniInfo::ReadSectionValues(ini, "headers");
    for (int i = 0; i < headers.size(); ++i) {
        const QString caption = headers[i].first;
        bool ok = false;
        int large = headers[i].second.trimmed().toInt(&ok);
        if (!ok)
            large = 1;
        // Small link images are used only when the group's caption maps to exactly "Y" in
        // UseSmallImages.
        const bool small = IniInfo::ReadString(ini, "UseSmallImages", caption, "N") == "Y";
        NavBar->AddGroup(caption, i, large, small);
    }
    for (int g = 0; g < NavBar->GroupCount(); ++g) {
        // Each group's items come from the section named after its caption; an image value that is
        // not a number becomes 1.
        const auto items = IniInfo::ReadSectionValues(ini, NavBar->Group(g).caption);
        for (const auto& item : items) {
            bool ok = false;
            int image = item.second.trimmed().toInt(&ok);
            NavBar->AddItem(g, item.first, ok ? image : 1);
        }
    }
    // Leaves group 0 active after loading, with its links shown.
    if (NavBar->GroupCount() > 0)
        NavBar->SetActiveGroup(0);
}

TTiledPicture::TTiledPicture(QWidget* parent) : QWidget(parent) {}

void TTiledPicture::SetPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

// With no picture nothing is drawn and the background shows through; otherwise the pixmap repeats
// across the whole widget.
void TTiledPicture::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), m_picture);
}

// The order matters: BuildWindow creates every widget that FormCreate fills or connects.
TfrmMain::TfrmMain(int skinId, QWidget* parent) : QMainWindow(parent) {
    BuildWindow();
    FormCreate(skinId);
}

// Deleting a page also removes its tab, so the count drops by one on each pass.
TfrmMain::~TfrmMain() {
    // Frames belong to their module packages: free them before the manager
    // unregisters the modules.
    while (pcMain->count() > 0)
        delete pcMain->widget(0);
}

void TfrmMain::BuildWindow() {
    setObjectName("frmMain");
    setWindowTitle("启衡行业管理系统");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnPic = new QWidget(central);
    pnPic->setObjectName("pnPic");
    pnPic->setAttribute(Qt::WA_StyledBackground);
    pnPic->setFixedHeight(BannerHeight);
    auto* banner = new QHBoxLayout(pnPic);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->setSpacing(0);
    imgTitle = new QLabel(pnPic);
    imgTitle->setObjectName("imgTitle");
    imgTitle->setFixedWidth(BannerLeftWidth);
    imgTitleL = new TTiledPicture(pnPic);
    imgTitleL->setObjectName("imgTitleL");
    banner->addWidget(imgTitle);
    banner->addWidget(imgTitleL, 1);
    layout->addWidget(pnPic);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(1);
    Splitter1->setChildrenCollapsible(false);
    nbMain = new TVnNavBar(Splitter1);
    pnYw = new QWidget(Splitter1);
    pnYw->setObjectName("pnYw");
    auto* work = new QVBoxLayout(pnYw);
    work->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(pnYw);
    pcMain->setObjectName("pcMain");
    // Close buttons raise tabCloseRequested, which ClosePage handles.
    pcMain->setTabsClosable(true);
    pcMain->setDocumentMode(false);
    pcMain->setIconSize(QSize(16, 16));
    // The filter keeps the welcome label the size of pcMain on every resize.
    pcMain->installEventFilter(this);
    work->addWidget(pcMain);
    // A child of pcMain rather than a tab; UpdateWelcome raises it over the pages and hides it
    // once a page is open.
    AdvSmoothLabel1 = new QLabel("欢迎使用本系统", pcMain);
    AdvSmoothLabel1->setObjectName("lbWelcome");
    AdvSmoothLabel1->setAlignment(Qt::AlignCenter);
    Splitter1->addWidget(nbMain);
    Splitter1->addWidget(pnYw);
    Splitter1->setStretchFactor(1, 1);
    // The bar starts at NavBarWidth, and stretch factor 1 gives the rest of the width to the work
    // area.
    Splitter1->setSizes({NavBarWidth, 1000});
    layout->addWidget(Splitter1, 1);
    setCentralWidget(central);

    auto* sbMain = new QStatusBar(this);
    sbMain->setObjectName("sbMain");
    sbMain->setSizeGripEnabled(false);
    // Panel 3 stretches to fill the bar; FormCreate later fixes panel 0, which shows the current
    // item, to NavBarWidth, and panel 1 shows the login line.
    const int widths[4] = {80, 368, 98, 600};
    for (int i = 0; i < 4; ++i) {
        sbPanels[i] = new QLabel(sbMain);
        sbPanels[i]->setObjectName(QString("sbPanel%1").arg(i));
        sbPanels[i]->setMinimumWidth(widths[i]);
        sbMain->addWidget(sbPanels[i], i == 3 ? 1 : 0);
    }
    setStatusBar(sbMain);

    // The post-start steps run once the events of showing and resizing the
    // window have been handled (a resize restarts the timer); a fixed delay
    // would only keep the start page back.
    Timer1 = new QTimer(this);
    // A single shot with a zero interval runs once, after the events already queued.
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    connect(pcMain, &QTabWidget::tabCloseRequested, this, &TfrmMain::ClosePage);
    connect(nbMain, &TVnNavBar::LinkClicked, this, &TfrmMain::nbMainLinkClick);
}

void TfrmMain::FormCreate(int skinId) {
    // The skin is applied before anything reads the palette, such as the link background copied in
    // Timer1Timer.
    TSkinData::Apply(skinId);
    FIniFile = IniInfo::MainIni();
    LoadNavigationBar(FIniFile, nbMain);
    sbPanels[0]->setMinimumWidth(NavBarWidth);
    sbPanels[0]->setMaximumWidth(NavBarWidth);

    upfPluginManager1 = new TupfPluginManager(this);
    // Module packages are program code: beside the executable, not in the home.
    upfPluginManager1->SetPluginFolder(IniInfo::ProgramPath() + "Plugin");
    upfPluginManager1->LoadAllPlugins();
    // The view manager places module views into pnYw's pages through the loaded plugin manager.
    FViewManager = new TViewManager(upfPluginManager1, pnYw, this);

    // "N" in OL_VIEW/VIEW means collapsed. The state is restored before the signals are connected,
    // so restoring it neither writes the ini back nor resizes the splitter.
    nbMain->SetCollapsed(IniInfo::ReadString(FIniFile, "OL_VIEW", "VIEW", "Y") == "N");
    connect(nbMain, &TVnNavBar::PaneCollapsed, this, &TfrmMain::nbMainNavigationPaneCollapsed);
    connect(nbMain, &TVnNavBar::PaneExpanded, this, &TfrmMain::nbMainNavigationPaneExpanded);

    LoadBanner();
    UpdateWelcome();
    // Armed last, so only the show and resize events that come after construction start the timer.
    FFirstResize = true;
}

void TfrmMain::LoadBanner() {
    // The banner stays hidden unless VnTop.jpg exists in the system folder.
    pnPic->hide();
    const QString top = IniInfo::SysPath() + "VnTop.jpg";
    if (!QFileInfo::exists(top))
        return;
    pnPic->show();
    imgTitle->setPixmap(QPixmap(top));
    const QString right = IniInfo::SysPath() + "VnTopL.jpg";
    if (QFileInfo::exists(right)) {
        imgTitleL->SetPicture(QPixmap(right));
    } else {
        // The left picture fills the whole banner.
        imgTitleL->hide();
        imgTitle->setMinimumWidth(0);
        imgTitle->setMaximumWidth(QWIDGETSIZE_MAX);
        imgTitle->setScaledContents(true);
    }
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Not again when the window comes back from being minimised.
    if (!event->spontaneous())
        FormShow();
    // Both this and resizeEvent start the timer until the steps have begun.
    if (FFirstResize && !FPostStartStarted)
        Timer1->start();
}

void TfrmMain::FormShow() {
    const QDateTime now = QDateTime::currentDateTime();
    // Shows the user name in brackets, then the login date, time and weekday.
    sbPanels[1]->setText("〖" + DeskSession::UserName() + "〗" + "登录时间：" + now.toString("yyyy-MM-dd") +
                         "  " + now.toString("HH:mm:ss") + "(" + VnFunction::GetCurWeek(now.date()) + ")");
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Each resize while visible restarts the zero-delay timer, so the steps run after the last
    // resize already queued.
    if (FFirstResize && !FPostStartStarted && isVisible())
        Timer1->start();
}

void TfrmMain::Timer1Timer() {
    // A resize during the update question must not run the steps again.
    if (FPostStartStarted)
        return;
    FPostStartStarted = true;
    Timer1->stop();
    // Copies the work area's window colour to the links once the skin and the window are up.
    nbMain->SetLinkBackground(pnYw->palette().color(QPalette::Window));

    // A database error must not cross the event loop: it is shown, and the
    // remaining steps still run.
    try {
        // The update check is skipped only when LoginFlag/CheckHaveUpdate is exactly "N".
        if (IniInfo::ReadString(IniInfo::OptionListIni(), "LoginFlag", "CheckHaveUpdate", "Y") != "N" &&
            DeskSession::CheckHaveUpdate()) {
            if (Msg::ask("系统检测到需要更新文件,您是否确定更新?"))
                DeskSession::ExecSoftUpdate();
        }
    } catch (const std::exception& e) {
        Msg::error(QString::fromUtf8(e.what()));
    }
    // Runs even when the update check failed.
    OpenStartModule();
    setWindowTitle(DeskSession::SoftName());
    bool gridFormat = false;
    try {
        gridFormat = DeskSession::HasRight("表格显示内容设置");
    } catch (const std::exception& e) {
        Msg::error(QString::fromUtf8(e.what()));
    }
    // Stored as Y/N in DBG_FMT/FMT; a right check that threw counts as no right.
    IniInfo::WriteString(IniInfo::OptionListIni(), "DBG_FMT", "FMT", gridFormat ? "Y" : "N");
    FFirstResize = false;
    FPostStartDone = true;
    emit PostStartFinished();
}

void TfrmMain::OpenStartModule() {
    // With no groups or no items there is nothing to open.
    if (nbMain->GroupCount() == 0 || nbMain->ItemCount() == 0)
        return;
    // The "开始启动"/Item entry names the start item; without it, the first item of the first group
    // that has any is used. For example, with groups A (empty) and B (x, y) the start item is x.
    QString item = IniInfo::ReadString(FIniFile, "开始启动", "Item");
    if (item.isEmpty()) {
        for (int g = 0; g < nbMain->GroupCount() && item.isEmpty(); ++g)
            if (!nbMain->Group(g).items.isEmpty())
                item = nbMain->Group(g).items.first().caption;
    }
    try {
        // Always opened under group 0's caption, even when the item came from a later group.
        OpenModulePage(nbMain->Group(0).caption, item);
    } catch (...) {
        // A start module that fails leaves the work area empty.
    }
}

void TfrmMain::nbMainLinkClick(const QString& group, const QString& item) {
    try {
        OpenModulePage(group, item);
    } catch (const std::exception& e) {
        // An exception must not cross the event loop: show it as the
        // application's error display would.
        Msg::error(QString::fromUtf8(e.what()));
    }
}

void TfrmMain::nbMainNavigationPaneCollapsed() {
    IniInfo::WriteString(FIniFile, "OL_VIEW", "VIEW", "N");
    // The bar gets its capped width, and the splitter gives the work area the rest.
    Splitter1->setSizes({nbMain->maximumWidth(), Splitter1->width()});
}

void TfrmMain::nbMainNavigationPaneExpanded() {
    IniInfo::WriteString(FIniFile, "OL_VIEW", "VIEW", "Y");
    Splitter1->setSizes({NavBarWidth, Splitter1->width() - NavBarWidth});
}

// An item whose module is not installed says so instead of an empty page.
void TfrmMain::ShowModuleMissing(QWidget* page, const QString& ItemCaption) {
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("“%1”模块尚未安装。").arg(ItemCaption), page);
    label->setObjectName("lbModuleMissing");
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

bool TfrmMain::OpenModulePage(const QString& GroupCaption, const QString& ItemCaption) {
    // The limit is checked first, so once MaxPages pages are open even an item whose page is
    // already open gets the warning.
    if (pcMain->count() >= MaxPages) {
        Msg::warn("您当前打开的页面太多，请先关闭部分页面！");
        return false;
    }
    for (int i = 0; i < pcMain->count(); ++i) {
        // Matches on the item caption alone; the group caption plays no part.
        if (pcMain->widget(i)->property(PageCaption).toString() == ItemCaption) {
            pcMain->setCurrentIndex(i);
            return true;
        }
    }
    auto* page = new QWidget;
    page->setObjectName("ywPage");
    page->setProperty(PageCaption, ItemCaption);
    // The tab icon is numbered by how many pages were open when this one opened.
    const int index = pcMain->addTab(page, TNavIcons::Icon(pcMain->count()), ItemCaption);
    if (QWidget* close = pcMain->tabBar()->tabButton(index, QTabBar::RightSide))
        close->setToolTip("关闭");
    UpdateWelcome();
    sbPanels[0]->setText(ItemCaption);
    // The working directory is set to the application path before module code runs.
    QDir::setCurrent(IniInfo::AppPath());
    // Plugin name from the "插件名称" section keyed by the item caption; empty when there is none.
    const QString pluginName = IniInfo::ReadString(FIniFile, "插件名称", ItemCaption);
    FLastItem = ItemCaption;
    // Make the page current even when the module throws.
    struct Activate {
        QTabWidget* pager;
        QWidget* page;
        ~Activate() {
            // The check covers a module that removed or deleted the page while it was loading.
            if (pager->indexOf(page) >= 0)
                pager->setCurrentWidget(page);
        }
    } activate{pcMain, page};
    // When the view manager reports failure, the page shows the not-installed label instead of
    // staying blank.
    if (!FViewManager->OutLookClick(GroupCaption, ItemCaption, page, pluginName))
        ShowModuleMissing(page, ItemCaption);
    return true;
}

void TfrmMain::ClosePage(int index) {
    // The tab is removed before the page is deleted, then the welcome label is updated.
    QWidget* page = pcMain->widget(index);
    pcMain->removeTab(index);
    delete page;
    UpdateWelcome();
}

void TfrmMain::UpdateWelcome() {
    AdvSmoothLabel1->setVisible(pcMain->count() == 0);
    // Keeps the label covering the whole tab widget even while it is hidden.
    AdvSmoothLabel1->setGeometry(pcMain->rect());
    AdvSmoothLabel1->raise();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pcMain && event->type() == QEvent::Resize)
        AdvSmoothLabel1->setGeometry(pcMain->rect());
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
}

QString TfrmMain::StatusText(int panel) const {
    // A panel number outside 0 to 3 returns an empty string.
    return (panel >= 0 && panel < 4) ? sbPanels[panel]->text() : QString();
}
