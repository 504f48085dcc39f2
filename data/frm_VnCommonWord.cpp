/*
 * Lists, adds and removes the stock phrases stored in APP_CommonWord for one word type, and
 * returns the phrases the user checks. LoadWords fills a checkable list ordered by the stored
 * order and then by ID. The add and delete handlers write inside SaveInTransaction and then reload
 * the list. ShowCommonWord prepares the form, loads it and runs it modally.
 */
#include "frm_VnCommonWord.h"
#include "DbError.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The table name with the connection's prefix, rebuilt on each call.
QString wordTable() {
    return TDBAction::Prefix() + QStringLiteral("APP_CommonWord");
}

} // namespace

TfrmVnCommonWord::TfrmVnCommonWord(const QString& wordType, QWidget* parent)
    : TVnForm(parent), FType(wordType) {
    setWindowTitle(QStringLiteral("常用语"));
    resize(360, 320);
    cbCommonWord = new QListWidget(this);
    cbSet = new QCheckBox(QStringLiteral("设置常用语"), this);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    gbEdit = new QGroupBox(this);
    CommonWord_OrderW = new QSpinBox(gbEdit);
    CommonWord_OrderW->setRange(1, 1000);
    CommonWordW = new QComboBox(gbEdit);
    CommonWordW->setEditable(true);
    btnAdd = new QPushButton(QStringLiteral("新增"), gbEdit);
    btnDel = new QPushButton(QStringLiteral("删除"), gbEdit);
    auto* edit = new QFormLayout(gbEdit);
    edit->addRow(QStringLiteral("序："), CommonWord_OrderW);
    edit->addRow(QStringLiteral("常用语："), CommonWordW);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(btnAdd);
    editButtons->addWidget(btnDel);
    edit->addRow(editButtons);
    // The edit group stays hidden until cbSet is checked; the toggled connection below shows and
    // hides it.
    gbEdit->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbSet);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(cbCommonWord, 1);
    main->addWidget(gbEdit);
    main->addLayout(bottom);

    connect(cbSet, &QCheckBox::toggled, gbEdit, &QWidget::setVisible);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmVnCommonWord::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmVnCommonWord::btnDelClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmVnCommonWord::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmVnCommonWord::LoadWords() {
    cbCommonWord->clear();
    TVnQuery q;
    try {
        // On a read error the list has already been cleared, so it stays empty after the warning.
        CurDBAction->Query("select CommonWord from " + wordTable() +
                               " where CommonWord_Type=? order by CommonWord_Order, CommonWord_ID",
                           {FType}, q);
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，常用语读取失败！\n") + e.message());
        return;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        auto* item = new QListWidgetItem(q.FieldByName("CommonWord").AsString(), cbCommonWord);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Suggests the next order number: with 3 phrases the spin box moves to 4. With none it keeps
    // its value, which is 1 at start, the minimum of its range.
    if (q.RecordCount() > 0)
        CommonWord_OrderW->setValue(q.RecordCount() + 1);
}

void TfrmVnCommonWord::btnAddClick() {
    const QString word = CommonWordW->currentText().trimmed();
    // A blank or space-only entry is ignored without a message.
    if (word.isEmpty())
        return;
    bool known = false;
    // A phrase is kept once, whatever its type and letter case.
    const bool saved = SaveInTransaction([&](TDBAction* db) {
        known = db->CheckSameValue(wordTable(), "CommonWord", word);
        // Returning early skips the insert; the flag is read after the transaction to show the
        // warning.
        if (known)
            return;
        const QString id = db->GetTbId(wordTable(), "CommonWord_ID");
        db->Exec("insert into " + wordTable() +
                     "(CommonWord_ID,CommonWord_Type,CommonWord,CommonWord_Order) values(?,?,?,?)",
                 {id.toLongLong(), FType, word, CommonWord_OrderW->value()});
    });
    if (known)
        Msg::warn(QStringLiteral("该常用语已存在！"));
    // The entry is cleared and the list reloaded only after a new phrase was written.
    if (!saved || known)
        return;
    CommonWordW->setEditText(QString());
    LoadWords();
}

void TfrmVnCommonWord::btnDelClick() {
    if (!Msg::ask(QStringLiteral("您是否确定删除？")))
        return;
    // Each checked phrase is deleted by type and text, so every row of that type with the same
    // text goes. The list reloads afterwards whatever the transaction returned.
    SaveInTransaction([&](TDBAction* db) {
        for (int i = 0; i < cbCommonWord->count(); ++i) {
            QListWidgetItem* item = cbCommonWord->item(i);
            if (item->checkState() == Qt::Checked)
                db->Exec("delete from " + wordTable() + " where CommonWord_Type=? and CommonWord=?",
                         {FType, item->text()});
        }
    });
    LoadWords();
}

void TfrmVnCommonWord::btnOkClick() {
    QStringList picked;
    for (int i = 0; i < cbCommonWord->count(); ++i)
        if (cbCommonWord->item(i)->checkState() == Qt::Checked)
            picked << cbCommonWord->item(i)->text();
    // Checked phrases are joined by a backslash in list order: checking "A" and "B" gives "A\B".
    // With none checked the result is empty text and the dialog still accepts.
    FResult = picked.join('\\');
    accept();
}

QString ShowCommonWord(const QString& wordType) {
    TfrmVnCommonWord form(wordType);
    // Runs PrepareControls, then LoadWords, then exec. An accepted dialog with nothing checked and
    // a cancelled one both return empty text.
    form.PrepareControls();
    form.LoadWords();
    if (form.exec() != QDialog::Accepted)
        return {};
    return form.Result();
}
