/*
 * Builds the 数据处理 dialog with three tabs: one deletes data by running the chosen options of an
 * init script read from the database, one edits and saves that script, and one exports the
 * database structure or compares it with a .str file. ShowDbManager calls FormShow before exec;
 * FormShow hides the last two tabs and loads the script, which fills the option list and the
 * script editor. Nine left clicks on the 设置 label reveal the hidden tabs. Running options needs a
 * loaded script, the typed code matching the script's code, and the RunInitScript right. Script
 * editing and structure work each check a right of their own.
 */
#include "frm_DbManager.h"
#include "AdminRights.h"
#include "DbError.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "frm_VnDataView.h"
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A label that reports clicks (the hidden "设置" switch).
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {}

protected:
    // Fires on press, not release, and only for the left button; the base class handler is not
    // called.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Reads the whole file as UTF-8 and splits on '\n' only, so CRLF lines keep their '\r' and a final
// newline adds an empty last entry; when the file cannot be opened, *ok is false and the list is
// empty.
QStringList readLines(const QString& fileName, bool* ok) {
    QFile f(fileName);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()).split('\n') : QStringList();
}

} // namespace

TfrmDbManager::TfrmDbManager(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("数据处理"));
    resize(560, 420);
    PageControl = new QTabWidget(this);
    tsInit = buildInitPage();
    tsSetting = buildSettingPage();
    tsStructure = buildStructurePage();
    PageControl->addTab(tsInit, QStringLiteral("数据初始化"));
    PageControl->addTab(tsSetting, QStringLiteral("设置管理"));
    PageControl->addTab(tsStructure, QStringLiteral("数据结构管理"));

    // Each click counts toward the nine that lbSetClick needs before it shows the hidden tabs.
    lbSet = new ClickLabel(QStringLiteral("设置"), this, [this] { lbSetClick(); });
    QFont underlined = lbSet->font();
    underlined.setUnderline(true);
    underlined.setPointSizeF(underlined.pointSizeF() * 0.85);
    lbSet->setFont(underlined);
    edCode = new QLineEdit(this);
    edCode->setEchoMode(QLineEdit::Password);
    edCode->setMaximumWidth(120);
    // The code field stays hidden until FormShow or SaveScript finds a script, and 执行 stays hidden
    // until edCodeEnter sees the matching code.
    edCode->setVisible(false);
    btnExec = new QPushButton(QStringLiteral("执行"), this);
    btnExec->setVisible(false);
    btnClose = new QPushButton(QStringLiteral("退出[&C]"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbSet);
    bottom->addStretch(1);
    bottom->addWidget(edCode);
    bottom->addWidget(btnExec);
    bottom->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addLayout(bottom);

    connect(edCode, &QLineEdit::returnPressed, this, &TfrmDbManager::edCodeEnter);
    connect(btnExec, &QPushButton::clicked, this, &TfrmDbManager::btnExecClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // btnExport, btnCompare and btnViewData are created by buildStructurePage above, so these
    // connects must stay after the page builders.
    connect(btnExport, &QPushButton::clicked, this, &TfrmDbManager::btnExportClick);
    connect(btnCompare, &QPushButton::clicked, this, &TfrmDbManager::btnCompareClick);
    connect(btnViewData, &QPushButton::clicked, this, &TfrmDbManager::btnViewDataClick);
}

QWidget* TfrmDbManager::buildInitPage() {
    auto* page = new QWidget(this);
    lbOptions = new QListWidget(page);
    ProgressBar = new QProgressBar(page);
    // The bar shows percent of the ticked options handled by btnExecClick.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("请选择要删除的数据类型："), page));
    layout->addWidget(lbOptions, 1);
    layout->addWidget(ProgressBar);
    return page;
}

QWidget* TfrmDbManager::buildSettingPage() {
    auto* page = new QWidget(this);
    mmScript = new QPlainTextEdit(page);
    mmScript->setContextMenuPolicy(Qt::CustomContextMenu);
    // This custom menu replaces the editor's default context menu; each action checks the
    // RunInitScript right itself.
    connect(mmScript, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("自动获取"), this, &TfrmDbManager::AutoGetScript);
        menu.addAction(QStringLiteral("保存设置"), this, &TfrmDbManager::SaveScript);
        menu.exec(mmScript->mapToGlobal(pos));
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(mmScript);
    return page;
}

QWidget* TfrmDbManager::buildStructurePage() {
    auto* page = new QWidget(this);
    btnExport = new QPushButton(QStringLiteral("导出当前结构文件"), page);
    btnCompare = new QPushButton(QStringLiteral("导入结构文件并开始比较"), page);
    btnViewData = new QPushButton(QStringLiteral("查看当前数据库数据"), page);
    tsResult = new QTabWidget(page);
    auto* resultPage = new QWidget(tsResult);
    gbCurrent = new QGroupBox(QStringLiteral("当前使用结构"), resultPage);
    gbFile = new QGroupBox(QStringLiteral("比较结构文件"), resultPage);
    mmCurrent = new QPlainTextEdit(gbCurrent);
    mmFile = new QPlainTextEdit(gbFile);
    // Both panes are read-only and unwrapped, so each structure line stays on one visual line.
    for (QPlainTextEdit* m : {mmCurrent, mmFile}) {
        m->setReadOnly(true);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    (new QVBoxLayout(gbCurrent))->addWidget(mmCurrent);
    (new QVBoxLayout(gbFile))->addWidget(mmFile);
    auto* results = new QHBoxLayout(resultPage);
    results->addWidget(gbCurrent);
    results->addWidget(gbFile);
    tsResult->addTab(resultPage, QStringLiteral("比较结果"));
    // The results stay hidden until CompareWithFile succeeds.
    tsResult->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnExport);
    buttons->addWidget(btnCompare);
    buttons->addWidget(btnViewData);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(tsResult, 1);
    return page;
}

void TfrmDbManager::FormShow() {
    PrepareControls();
    // Tabs 1 and 2 are 设置管理 and 数据结构管理, in the order they were added.
    PageControl->setTabVisible(1, false);
    PageControl->setTabVisible(2, false);
    PageControl->setCurrentIndex(0);
    try {
        // A load error is shown and treated as having no script, so the dialog still opens and the
        // code field stays hidden.
        FHasScript = TDbInitScript::LoadFrom(CurDBAction, &FScript);
    } catch (const TDbError& e) {
        FHasScript = false;
        Msg::errorDetail(QStringLiteral("读取数据初始化设置失败。"), e.message());
    }
    // Without a script there is nothing to run, so the code is never asked.
    edCode->setVisible(FHasScript);
    fillOptions();
    mmScript->setPlainText(FHasScript ? FScript.Text() : QString());
}

void TfrmDbManager::fillOptions() {
    lbOptions->clear();
    // Each option becomes a checkable, unchecked item; the clear above keeps a refill after
    // SaveScript from duplicating items and drops earlier ticks.
    for (const QString& option : FScript.Options()) {
        auto* item = new QListWidgetItem(option, lbOptions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TfrmDbManager::lbSetClick() {
    // Pre-increment: clicks one to eight return early, and the ninth and every later click show
    // the tabs and lift the size limits again.
    if (++FSetClicks < 9)
        return;
    PageControl->setTabVisible(1, true);
    PageControl->setTabVisible(2, true);
    setSizeGripEnabled(true);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TfrmDbManager::edCodeEnter() {
    // The trimmed text is compared, so spaces around the code are accepted; a later mismatch hides
    // the button again.
    btnExec->setVisible(FHasScript && edCode->text().trimmed() == FScript.Code());
}

QStringList TfrmDbManager::tickedOptions() const {
    QStringList out;
    for (int i = 0; i < lbOptions->count(); ++i)
        if (lbOptions->item(i)->checkState() == Qt::Checked)
            out << lbOptions->item(i)->text();
    return out;
}

void TfrmDbManager::btnExecClick() {
    // The code and right are checked again because this slot is public and the button's visibility
    // alone does not guard it.
    if (!FHasScript || edCode->text().trimmed() != FScript.Code() ||
        !AdminRights::Granted(AdminRights::RunInitScript))
        return;
    const QStringList options = tickedOptions();
    if (options.isEmpty()) {
        Msg::info(QStringLiteral("请选择要删除数据的类型！"));
        lbOptions->setFocus();
        return;
    }
    if (!Msg::ask(QStringLiteral("该操作将要删除您所选择的数据资料，您是否继续？")))
        return;
    QStringList done, failures;
    ProgressBar->setValue(0);
    // Options run one by one; a failure is recorded and the loop carries on, so options that
    // already succeeded stay done.
    for (int i = 0; i < options.size(); ++i) {
        QString error;
        if (FScript.RunOption(CurDBAction, options[i], &error))
            done << options[i];
        else
            failures << error;
        // Progress is the rounded share handled so far: with 3 options it shows 33, 67, then 100.
        ProgressBar->setValue(int(std::lround(100.0 * (i + 1) / options.size())));
    }
    if (failures.isEmpty()) {
        Msg::info(QStringLiteral("成功删除您所选择的类型数据！"));
        // The dialog closes only when every ticked option succeeded.
        accept();
        return;
    }
    // Errors are separated by blank lines, with the completed options joined by 、 put in front
    // when any succeeded.
    QString text = failures.join("\n\n");
    if (!done.isEmpty())
        text = QStringLiteral("已完成：%1\n\n").arg(done.join(QStringLiteral("、"))) + text;
    Msg::error(text);
}

void TfrmDbManager::AutoGetScript() {
    if (!AdminRights::Granted(AdminRights::RunInitScript))
        return;
    try {
        // The current script's code is passed along for the generated text; the editor text is
        // only replaced, and nothing is stored until 保存设置.
        mmScript->setPlainText(TDbInitScript::Generate(CurDBAction, FScript.Code()));
    } catch (const TDbError& e) {
        Msg::errorDetail(QStringLiteral("读取数据表列表失败。"), e.message());
    }
}

void TfrmDbManager::SaveScript() {
    if (!AdminRights::Granted(AdminRights::RunInitScript))
        return;
    try {
        TDbInitScript::SaveTo(CurDBAction, mmScript->toPlainText());
    } catch (const TDbError& e) {
        Msg::errorDetail(QStringLiteral("对不起,数据保存失败!"), e.message());
        return;
    }
    // The in-memory script is rebuilt from the same text that was saved, and the code check is
    // rerun so 执行 follows the code the new script carries.
    FScript = TDbInitScript(mmScript->toPlainText());
    FHasScript = true;
    edCode->setVisible(true);
    edCodeEnter();
    fillOptions();
    Msg::info(QStringLiteral("保存成功！"));
}

bool TfrmDbManager::ExportStructureTo(const QString& fileName) {
    if (!AdminRights::Granted(AdminRights::SystemSettings))
        return false;
    QStringList lines;
    try {
        lines = DbStructure::Current(CurDBAction);
    } catch (const TDbError& e) {
        Msg::errorDetail(QStringLiteral("读取数据库结构失败。"), e.message());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was; every line, the last included, ends with '\n'.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write((lines.join('\n') + '\n').toUtf8()) < 0 ||
        !out.commit()) {
        Msg::error(QStringLiteral("无法写入文件 %1。").arg(fileName));
        return false;
    }
    Msg::info(QStringLiteral("导出当前结构文件成功！"));
    return true;
}

bool TfrmDbManager::CompareWithFile(const QString& fileName) {
    if (!AdminRights::Granted(AdminRights::SystemSettings))
        return false;
    bool ok = false;
    // Fails early when the file can't be read, before the database structure is queried.
    const QStringList fileLines = readLines(fileName, &ok);
    if (!ok) {
        Msg::error(QStringLiteral("无法读取文件 %1。").arg(fileName));
        return false;
    }
    DbStructure::Difference d;
    try {
        // The difference holds the lines found only in the database structure and those found only
        // in the file.
        d = DbStructure::Compare(DbStructure::Current(CurDBAction), fileLines);
    } catch (const TDbError& e) {
        Msg::errorDetail(QStringLiteral("读取数据库结构失败。"), e.message());
        return false;
    }
    mmCurrent->setPlainText(d.onlyCurrent.join('\n'));
    mmFile->setPlainText(d.onlyFile.join('\n'));
    // Titles carry the counts: two lines found only in the database give 当前使用结构【2】.
    gbCurrent->setTitle(QStringLiteral("当前使用结构【%1】").arg(d.onlyCurrent.size()));
    gbFile->setTitle(QStringLiteral("比较结构文件【%1】").arg(d.onlyFile.size()));
    tsResult->setVisible(true);
    return true;
}

void TfrmDbManager::btnExportClick() {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("导出当前结构文件"), QString(),
                                                      QStringLiteral("结构文件 (*.str)"));
    if (!file.isEmpty())
        ExportStructureTo(file.endsWith(".str", Qt::CaseInsensitive) ? file : file + ".str");
}

void TfrmDbManager::btnCompareClick() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("导入结构文件"), QString(),
                                                      QStringLiteral("结构文件 (*.str)"));
    if (!file.isEmpty())
        CompareWithFile(file);
}

void TfrmDbManager::btnViewDataClick() {
    ShowVnDbViewForm();
}

void ShowDbManager() {
    // FormShow must run before exec, because it hides the two tabs and loads the script.
    TfrmDbManager form(MessageService::parentWindow());
    form.FormShow();
    form.exec();
}
