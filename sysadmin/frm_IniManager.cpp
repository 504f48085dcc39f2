/*
 * Lets a user with the advanced-settings right view and edit the settings files that IniFileList
 * lists. The dialog shows a drop-down of file names, the section list of the chosen file, and its
 * text in an editor. FormShow fills the drop-down with nothing selected. Choosing an entry reads
 * that file through IniFileList::Read, shows the text and lists the section names parsed from it.
 * Clicking a section selects its [header] in the text, and saving writes the whole editor text
 * back through IniFileList::Write to the file loaded last. FFile holds that file's relative path
 * and is empty whenever no file is loaded.
 */
#include "frm_IniManager.h"
#include "AdminRights.h"
#include "IniFile.h"
#include "IniFileList.h"
#include "MessageService.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TfrmIniManager::TfrmIniManager(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("配置文件管理"));
    resize(900, 600);
    auto* listBox = new QGroupBox(QStringLiteral("配件文件列表"), this);
    cbFiles = new QComboBox(listBox);
    lbSections = new QListWidget(listBox);
    auto* left = new QVBoxLayout(listBox);
    left->addWidget(cbFiles);
    left->addWidget(lbSections, 1);

    auto* textBox = new QGroupBox(QStringLiteral("配置文件内容"), this);
    mmText = new QPlainTextEdit(textBox);
    cbWrap = new QCheckBox(QStringLiteral("自动换行"), textBox);
    cbWrap->setChecked(true);
    btnSave = new QPushButton(QStringLiteral("保存"), textBox);
    lbSaved = new QLabel(QStringLiteral("保存成功！"), textBox);
    lbSaved->setVisible(false);
    auto* tools = new QHBoxLayout;
    tools->addWidget(cbWrap);
    tools->addStretch(1);
    tools->addWidget(lbSaved);
    tools->addWidget(btnSave);
    auto* right = new QVBoxLayout(textBox);
    right->addWidget(mmText, 1);
    right->addLayout(tools);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(listBox);
    splitter->addWidget(textBox);
    splitter->setStretchFactor(1, 1);
    (new QVBoxLayout(this))->addWidget(splitter);

    // activated fires only on a user choice, not on setCurrentIndex, so FormShow's reset to -1
    // loads nothing.
    connect(cbFiles, qOverload<int>(&QComboBox::activated), this, &TfrmIniManager::ChooseFile);
    connect(lbSections, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SectionClick(item->text()); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmIniManager::btnSaveClick);
    connect(cbWrap, &QCheckBox::toggled, this, &TfrmIniManager::cbWrapClick);
    // Any edit hides the 保存成功！ note until the next save.
    connect(mmText, &QPlainTextEdit::textChanged, this, [this] { lbSaved->setVisible(false); });
    // The initial checked state was set before this connect, so the wrap mode is applied once by
    // hand.
    cbWrapClick();
}

void TfrmIniManager::FormShow() {
    PrepareControls();
    cbFiles->clear();
    for (const auto& [name, path] : IniFileList::Listed())
        cbFiles->addItem(name, path);
    cbFiles->setCurrentIndex(-1);
}

bool TfrmIniManager::ChooseFile(int index) {
    // Cleared first, so after a failed read no file is chosen and btnSaveClick refuses to write.
    FFile.clear();
    lbSections->clear();
    mmText->clear();
    if (index < 0 || index >= cbFiles->count())
        return false;
    const QString relative = cbFiles->itemData(index).toString();
    QString text, error;
    if (!IniFileList::Read(relative, &text, &error)) {
        Msg::warn(error);
        return false;
    }
    FFile = relative;
    mmText->setPlainText(text);
    // The section names come from parsing the UTF-8 bytes of the text just read.
    lbSections->addItems(IniFile::parse(text.toUtf8()).sectionNames());
    lbSaved->setVisible(false);
    return true;
}

void TfrmIniManager::SectionClick(const QString& section) {
    const QString text = mmText->toPlainText();
    // Finds the first [section] in any case: section Main matches [main], and the selection covers
    // its length plus two brackets, 6 characters.
    const int at = text.indexOf("[" + section + "]", 0, Qt::CaseInsensitive);
    if (at < 0) {
        Msg::info(QStringLiteral("找不到该内容！"));
        return;
    }
    QTextCursor cursor = mmText->textCursor();
    cursor.setPosition(at);
    cursor.setPosition(at + int(section.size()) + 2, QTextCursor::KeepAnchor);
    mmText->setTextCursor(cursor);
    mmText->setFocus();
}

bool TfrmIniManager::btnSaveClick() {
    // Nothing is written when no file is loaded or the editor is empty.
    if (FFile.isEmpty() || mmText->toPlainText().isEmpty())
        return false;
    if (!AdminRights::Granted(AdminRights::AdvancedSettings))
        return false;
    QString error;
    if (!IniFileList::Write(FFile, mmText->toPlainText(), &error)) {
        Msg::error(error);
        return false;
    }
    lbSaved->setVisible(true);
    return true;
}

void TfrmIniManager::cbWrapClick() {
    const bool wrap = cbWrap->isChecked();
    mmText->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // The horizontal scroll bar is hidden while lines wrap to the widget width.
    mmText->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void ShowInifileManager() {
    // The right is checked before the dialog is built; btnSaveClick checks it again before
    // writing.
    if (!AdminRights::Granted(AdminRights::AdvancedSettings))
        return;
    TfrmIniManager form(MessageService::parentWindow());
    form.FormShow();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}
