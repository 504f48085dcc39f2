#pragma once
#include <QMainWindow>
#include <QPixmap>
#include <QString>

class QLabel;
class QSplitter;
class QTabWidget;
class QTimer;
class QWidget;
class TVnNavBar;
class TupfPluginManager;
class TViewManager;

// Rebuilds the groups and items of the bar from the settings file `ini`
// (Config/SYS_HQ.ini): groups from [headers] in file order, items from the
// section named like each group, small images per [UseSmallImages].
void LoadNavigationBar(const QString& ini, TVnNavBar* NavBar);

// Fills its area with one picture repeated (the right banner part).
class TTiledPicture : public QWidget {
public:
    explicit TTiledPicture(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    QPixmap Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

// The main window: banner, navigation bar, tabbed work area and status bar.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int MaxPages = 39;

    // skinId: the user's MySkinId (out of range: the default skin).
    explicit TfrmMain(int skinId, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Opens ItemCaption's module in a work-area page, or brings its open
    // page to the front. False when refused (page limit) or nothing opened.
    bool OpenModulePage(const QString& GroupCaption, const QString& ItemCaption);

    TVnNavBar* NavBar() const { return nbMain; }
    QTabWidget* Pager() const { return pcMain; }
    TupfPluginManager* PluginManager() const { return upfPluginManager1; }
    TViewManager* ViewManager() const { return FViewManager; }
    QString StatusText(int panel) const;
    QString LastItem() const { return FLastItem; }
    bool PostStartDone() const { return FPostStartDone; }
    QWidget* Banner() const { return pnPic; }

signals:
    // Emitted once the post-start steps have run.
    void PostStartFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowModuleMissing(QWidget* page, const QString& ItemCaption);
    void BuildWindow();
    void FormCreate(int skinId);
    void FormShow();
    void Timer1Timer();
    void nbMainLinkClick(const QString& group, const QString& item);
    void nbMainNavigationPaneCollapsed();
    void nbMainNavigationPaneExpanded();
    void LoadBanner();
    void ClosePage(int index);
    void OpenStartModule();
    void UpdateWelcome();

    QWidget* pnPic = nullptr;
    QLabel* imgTitle = nullptr;
    TTiledPicture* imgTitleL = nullptr;
    QSplitter* Splitter1 = nullptr;
    TVnNavBar* nbMain = nullptr;
    QWidget* pnYw = nullptr;
    QTabWidget* pcMain = nullptr;
    QLabel* AdvSmoothLabel1 = nullptr;
    QLabel* sbPanels[4] = {};
    QTimer* Timer1 = nullptr;
    TupfPluginManager* upfPluginManager1 = nullptr;
    TViewManager* FViewManager = nullptr;

    QString FIniFile;
    QString FLastItem;
    bool FFirstResize = false;
    bool FPostStartStarted = false;
    bool FPostStartDone = false;
};
