/*
 * Builds a one-line quick-search bar and turns its input into a query. Init fills the field box
 * from the search definition of TableName and IniFileName. Picking a field refills the operators
 * and value suggestions and shows either the value box or the date pickers, which share one
 * position. A search checks the input in PreSearch and builds the statement with TSearchStatement.
 * ExecuteSearch then hands it to the m_open callback or runs it into SearchResult, and OnSearch
 * follows a successful quick search. TableName must be set before Init, which reads the field list
 * through it.
 */
#include "VnSearchPanel.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "frm_VnMSearch.h"
#include "frm_VnSearchSet.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

const QString kAskSearchAll =
    QStringLiteral("您还没有输入检索条件。输入“%”表示检索所有资料！您是否确定查询所有资料？");
const QString kNoResultSet = QStringLiteral("没有指定要返回的数据集。请先指定SearchResult属性。");
const QString kSearchError = QStringLiteral("查询条件错误!");
const QString kDateHint = QStringLiteral("右键可以设置期限");

// Places a widget at fixed pixel coordinates under an object name and returns the same typed
// pointer, so the constructor can assign in one step.
template <typename W> W* place(W* w, const QString& name, int left, int top, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(left, top, width, height);
    return w;
}

// A flat button on the panel's top edge, 23 pixels high.
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption, int left, int width) {
    auto* b = place(new QToolButton(parent), name, left, 0, width, 23);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

bool isDateType(const QString& type) {
    // Expects an upper-cased type; SearchParamVisible upper-cases it before calling.
    return type == QLatin1String("DATE") || type == QLatin1String("DATETIME");
}

SqlDialect currentDialect() {
    // Without a connection, the default dialect is used.
    return CurDBAction ? CurDBAction->Dialect() : SqlDialect();
}

} // namespace

TVnSearchPanel::TVnSearchPanel(QWidget* parent) : QWidget(parent), IniFileName(IniInfo::SearchIni()) {
    resize(533, 26);
    setMinimumSize(533, 26);

    CBFieldName = place(new QComboBox(this), "CBFieldName", 0, 1, 100, 23);
    CBFieldName->setCursor(Qt::PointingHandCursor);
    CBFieldName->setToolTip(QStringLiteral("右键可以设置查询项顺序"));
    FieldSetMenu = new QMenu(this);
    FieldSetMenu->setObjectName("FieldSetMenu");
    connect(FieldSetMenu->addAction(QStringLiteral("查询项顺序设置")), &QAction::triggered, this,
            &TVnSearchPanel::FieldSetClick);
    CBFieldName->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CBFieldName, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FieldSetMenu->popup(CBFieldName->mapToGlobal(at)); });

    CBExpresstion = place(new QComboBox(this), "CBExpresstion", 100, 1, 80, 23);
    CBExpresstion->setCursor(Qt::PointingHandCursor);

    DateSetMenu = new QMenu(this);
    DateSetMenu->setObjectName("DateSetMenu");
    connect(DateSetMenu->addAction(QStringLiteral("今日")), &QAction::triggered, this,
            &TVnSearchPanel::DateSet_TodayClick);
    connect(DateSetMenu->addAction(QStringLiteral("昨日")), &QAction::triggered, this,
            &TVnSearchPanel::DateSet_YesterdayClick);
    connect(DateSetMenu->addAction(QStringLiteral("本月")), &QAction::triggered, this,
            &TVnSearchPanel::DateSet_CurMonClick);
    connect(DateSetMenu->addAction(QStringLiteral("上月")), &QAction::triggered, this,
            &TVnSearchPanel::DateSet_OldMonClick);

    // The date pickers sit at the same x as SearchParam; SearchParamVisible shows either the
    // pickers or the value box.
    DateStart = place(new QDateTimeEdit(QDateTime::currentDateTime(), this), "DateStart", 180, 1, 88, 21);
    attachDateMenu(DateStart);
    DateLabel = place(new QLabel(QStringLiteral("至"), this), "DateLabel", 273, 5, 16, 20);
    DateEnd = place(new QDateTimeEdit(QDateTime::currentDateTime(), this), "DateEnd", 291, 1, 88, 21);
    attachDateMenu(DateEnd);

    SearchParam = place(new QComboBox(this), "SearchParam", 180, 1, 200, 23);
    SearchParam->setEditable(true);
    SearchParam->setInsertPolicy(QComboBox::NoInsert);
    // Enter in the value box searches. The filter sits on the application so
    // it sees the key before a form's Enter navigation (TVnDosMove) does.
    qApp->installEventFilter(this);

    SearchButton = speedButton(this, "SearchButton", QStringLiteral("查找"), 382, 48);
    connect(SearchButton, &QToolButton::clicked, this, &TVnSearchPanel::SearchButtonClick);
    FSearchMBtn = speedButton(this, "FSearchMBtn", QStringLiteral("高级"), 433, 38);
    FSearchMBtn->setToolTip(QStringLiteral("高级查询"));
    connect(FSearchMBtn, &QToolButton::clicked, this, &TVnSearchPanel::OnMSearchClick);

    Mistiness = place(new QCheckBox(QStringLiteral("模糊"), this), "Mistiness", 475, 1, 48, 23);
    Mistiness->setChecked(true);
    Mistiness->setToolTip(QStringLiteral("模糊条件查询"));
    Mistiness->setCursor(Qt::PointingHandCursor);

    // Tab order starts at the value box and ends at the search button.
    setTabOrder(SearchParam, CBFieldName);
    setTabOrder(CBFieldName, CBExpresstion);
    setTabOrder(CBExpresstion, DateStart);
    setTabOrder(DateStart, DateEnd);
    setTabOrder(DateEnd, SearchButton);

    connect(CBFieldName, &QComboBox::currentIndexChanged, this, &TVnSearchPanel::CBFieldNameChange);
    connect(CBExpresstion, &QComboBox::currentIndexChanged, this, &TVnSearchPanel::CBExpresstionChange);
    // The panel starts with the value box shown and the pickers hidden.
    SearchParamVisible(true, QString());
}

void TVnSearchPanel::attachDateMenu(QDateTimeEdit* picker) {
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    picker->setToolTip(kDateHint);
    // The menu opens at the cursor, so the position argument is not used.
    const auto popup = [this, picker](const QPoint&) { DateSetMenu->popup(QCursor::pos()); };
    picker->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(picker, &QWidget::customContextMenuRequested, this, popup);
    // The inner line edit gets the same menu, since a right-click on the text lands there rather
    // than on the picker.
    if (auto* edit = picker->findChild<QLineEdit*>()) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, popup);
    }
}

TSearchDefinition TVnSearchPanel::definition() const {
    return TSearchDefinition(TableName, IniFileName);
}

TSearchField TVnSearchPanel::selectedField() const {
    // The field whose name matches the field box's current text.
    return definition().Field(CBFieldName->currentText());
}

void TVnSearchPanel::Init() {
    const TSearchDefinition def = definition();
    // sTbTmp keeps the alias for FieldSetClick.
    sTbTmp = def.Alias();
    {
        // Signals are blocked so the refill does not call CBFieldNameChange at each step; it is
        // called once below, also when the list is empty.
        const QSignalBlocker block(CBFieldName);
        CBFieldName->clear();
        CBFieldName->addItems(def.FieldNames());
        CBFieldName->setCurrentIndex(CBFieldName->count() > 0 ? 0 : -1);
    }
    CBFieldNameChange();
}

void TVnSearchPanel::CBFieldNameChange() {
    // The old value is cleared first, so it never carries over to a field of another type.
    SearchParam->clear();
    SearchParam->setEditText(QString());
    const TSearchField field = selectedField();
    {
        const QSignalBlocker block(CBExpresstion);
        CBExpresstion->clear();
        if (CBFieldName->currentIndex() >= 0) {
            CBExpresstion->addItems(TSearchStatement::Operators(field));
            // Date fields start on the second operator and others on the first; with no field
            // selected, the operator box stays empty.
            CBExpresstion->setCurrentIndex(field.IsDate() ? 1 : 0);
        }
    }
    if (!field.IsNumber() && !field.IsDate()) {
        // Text fields get suggestions from the definition; number and date fields get none.
        SearchParam->addItems(TSearchDefinition::Suggestions(field.name));
        SearchParam->setCurrentIndex(-1); // suggestions only; the value stays empty
        SearchParam->setEditText(QString());
    }
    showValueEditorForField(field);
    if (!SearchParam->isHidden())
        SearchParam->setFocus();
}

void TVnSearchPanel::CBExpresstionChange() {
    // An operator change can switch the end date picker on or off.
    showValueEditorForField(selectedField());
}

void TVnSearchPanel::showValueEditorForField(const TSearchField& field) {
    if (field.IsDate())
        SearchParamVisible(false, field.type);
    else
        SearchParamVisible(true, QString());
}

void TVnSearchPanel::SearchParamVisible(bool showValueEditor, const QString& fieldType) {
    // Everything is hidden first, so only one editor set remains visible.
    SearchParam->hide();
    DateStart->hide();
    DateLabel->hide();
    DateEnd->hide();
    if (showValueEditor) {
        SearchParam->show();
        return;
    }
    const QString op = CBExpresstion->currentText();
    DateStart->show();
    // The label and end picker appear only for DATE or DATETIME fields with Within or NotWithin;
    // otherwise DateStart is shown alone.
    if (isDateType(fieldType.toUpper()) && (op == SearchOp::Within || op == SearchOp::NotWithin)) {
        DateLabel->show();
        DateEnd->show();
    }
}

void TVnSearchPanel::ApplyDatePreset(TDatePreset preset, const QDateTime& now) {
    // SearchDatePreset gives the start and end of the preset relative to now.
    const auto range = SearchDatePreset(preset, now);
    DateStart->setDateTime(range.first);
    DateEnd->setDateTime(range.second);
}

void TVnSearchPanel::DateSet_TodayClick() {
    ApplyDatePreset(TDatePreset::Today, QDateTime::currentDateTime());
}

void TVnSearchPanel::DateSet_YesterdayClick() {
    ApplyDatePreset(TDatePreset::Yesterday, QDateTime::currentDateTime());
}

void TVnSearchPanel::DateSet_CurMonClick() {
    ApplyDatePreset(TDatePreset::CurMonth, QDateTime::currentDateTime());
}

void TVnSearchPanel::DateSet_OldMonClick() {
    ApplyDatePreset(TDatePreset::LastMonth, QDateTime::currentDateTime());
}

QString TVnSearchPanel::PreSearch() {
    // An empty value counts only while the value box is shown; a date search always has a value.
    if (DateStart->isHidden() && SearchParam->currentText().trimmed().isEmpty()) {
        if (!Msg::ask(kAskSearchAll, QStringLiteral("检索")))
            return QString();
        // Confirming fills in the all-rows marker, which then becomes the condition's value.
        SearchParam->setEditText(SearchOp::AllRows);
    }
    const TSearchDefinition def = definition();
    // The condition is taken before the pickers are changed below.
    const TSearchCondition c{def.Field(CBFieldName->currentText()), CBExpresstion->currentText(),
                             SearchParam->currentText(), Mistiness->isChecked()};
    // The pickers keep the times the statement uses.
    const QDate startDay = DateStart->date();
    DateStart->setDateTime(QDateTime(startDay, TSearchStatement::DayEnd()));
    DateEnd->setDateTime(QDateTime(DateEnd->date(), TSearchStatement::DayEnd()));
    // The range runs from midnight of the start day to DayEnd of the end day, so both whole days
    // are included.
    const TSearchText s =
        TSearchStatement(currentDialect())
            .QuickSearch(def.From(), c, QDateTime(startDay, QTime(0, 0)), DateEnd->dateTime());
    // A refused condition shows its reason and yields empty, which SearchButtonClick takes as no
    // search.
    if (s.Refused()) {
        Msg::warn(s.error, QStringLiteral("查询"));
        return QString();
    }
    return s.text;
}

bool TVnSearchPanel::ExecuteSearch(const QString& statement) {
    // A search needs either the m_open callback or SearchResult.
    if (!m_open && !SearchResult) {
        Msg::error(kNoResultSet, QStringLiteral("查询"));
        return false;
    }
    try {
        // When the callback is set, it takes over the whole run, including the result.
        if (m_open)
            return m_open(statement);
        if (!CurDBAction)
            throw TDbError(kSearchError, statement);
        // The source comes from a settings file: one query, run read-only,
        // as the module frames run theirs.
        QString reason;
        // IsSingleSelect must pass before anything runs; a refusal shows the reason together with
        // the statement.
        if (!TDBAction::IsSingleSelect(statement, &reason)) {
            Msg::warn(QStringLiteral("查询语句已拒绝执行（%1）：\n%2").arg(reason, statement),
                      QStringLiteral("查询"));
            return false;
        }
        // The read-only guard lasts until the function returns, so it covers SelectTable.
        TDbReadOnly readOnly(CurDBAction);
        return CurDBAction->SelectTable(statement, SearchResult);
    } catch (const std::exception&) {
        Msg::info(kSearchError, QStringLiteral("查询"));
        return false;
    }
}

void TVnSearchPanel::SearchButtonClick() {
    const QString s = PreSearch();
    // Empty means cancelled or refused; OnSearch follows only a run that reported success.
    if (!s.isEmpty() && ExecuteSearch(s))
        emit OnSearch(this);
}

void TVnSearchPanel::OnMSearchClick() {
    const QString s = MSearch(TableName, IniFileName);
    // The advanced dialog returns the statement, which goes to the same ExecuteSearch; no OnSearch
    // signal is emitted here.
    if (!s.isEmpty())
        ExecuteSearch(s);
}

void TVnSearchPanel::FieldSetClick() {
    // The alias is preferred when Init found one; the dialog works on CBFieldName with the same
    // ini file.
    RunSearchSet(sTbTmp.isEmpty() ? TableName : sTbTmp, CBFieldName, IniFileName);
}

bool TVnSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees every event in the application, so it checks the watched object first; while
    // typing, the combo's line edit receives the keys.
    if (event->type() == QEvent::KeyPress && (watched == SearchParam || watched == SearchParam->lineEdit())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SearchButtonClick();
            // Consuming the key keeps it from reaching the form's own Enter handling.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
