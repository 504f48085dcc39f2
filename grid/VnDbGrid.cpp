/*
 * Builds the list widget around a QTableView whose model is a TVnGridQuery, with a filter row
 * above it, a sums footer and a find bar below it, and a context menu. SetQuery wires the query's
 * reset, layout and sum signals to onAboutToReset, onReset and fitSums. Each reset then either
 * restores the user's header or applies layout widths, and rebuilds the filter edits and the
 * find-column list. Layouts reach the query through ApplyLayout and are written back from the
 * view's column order and widths. Copy, find, chart, export and print read rows and formats
 * through the query, and export and print first pass the right check.
 */
#include "VnDbGrid.h"
#include "GridBars.h"
#include "GridChart.h"
#include "GridColEditor.h"
#include "GridExporter.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "VnGridQuery.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");
const QString kLayoutRight = QStringLiteral("表格显示内容设置");
// Copying more than this many rows is left to the export.
const int kMaxCopyRows = 100000;
// At most this many selected rows are charted; with fewer than two selected, the first
// kDefaultChartRows rows are charted instead.
const int kMaxChartRows = 200;
const int kDefaultChartRows = 50;
const QString kExportTypes = QStringLiteral("Excel 文件 (*.xlsx);;CSV 文件 (*.csv);;PDF 文件 (*.pdf)");
const QString kExportFolders = QStringLiteral("导出目录");

// Shared by every grid in the process: the user whose remembered export folder is read and
// written.
QString g_settingsUser;

// The settings key for the export folder: the user id, or a fixed default key while
// SetSettingsUser has not been called.
QString exportFolderKey() {
    return g_settingsUser.isEmpty() ? QStringLiteral("默认") : g_settingsUser;
}

} // namespace

TVnDbGrid::TVnDbGrid(QWidget* parent) : QWidget(parent) {
    m_view = new QTableView(this);
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 8 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    QHeaderView* h = m_view->horizontalHeader();
    h->setSectionsClickable(true);
    h->setSectionsMovable(true);
    h->setSortIndicatorShown(true);
    // Column -1 shows no sort indicator until the user picks a title.
    h->setSortIndicator(-1, Qt::AscendingOrder);
    h->setDefaultAlignment(Qt::AlignCenter);
    h->setHighlightSections(false);
    // Key presses on the view go to eventFilter for copy, find and type-to-find.
    m_view->installEventFilter(this);

    // The filter row hands back one text per column. The texts are paired with the column fields
    // and applied in one call, and the columns of any fields SetFilters refuses are returned to
    // the filter row.
    m_filterRow = new TGridFilterRow(m_view, this, [this](const QStringList& texts) {
        QList<QPair<QString, QString>> filters;
        for (int c = 0; c < texts.size(); ++c)
            filters.append({m_query->Column(c).field, texts[c]});
        const QStringList refused = m_query->SetFilters(filters);
        QList<int> columns;
        for (const QString& field : refused)
            columns << m_query->ColumnOfField(field);
        return columns;
    });
    m_filterRow->setVisible(false);
    m_footer = new TGridFooter(m_view, this);

    m_findBar = new QWidget(this);
    m_findEdit = new QLineEdit(m_findBar);
    m_findColumn = new QComboBox(m_findBar);
    m_findStatus = new QLabel(m_findBar);
    auto* next = new QPushButton(QStringLiteral("下一个"), m_findBar);
    auto* close = new QPushButton(QStringLiteral("关闭"), m_findBar);
    auto* fb = new QHBoxLayout(m_findBar);
    fb->setContentsMargins(2, 2, 2, 2);
    fb->addWidget(new QLabel(QStringLiteral("查找："), m_findBar));
    fb->addWidget(m_findEdit, 1);
    fb->addWidget(m_findColumn);
    fb->addWidget(next);
    fb->addWidget(close);
    fb->addWidget(m_findStatus);
    m_findBar->setVisible(false);
    m_findEdit->installEventFilter(this);
    // Typing searches from the current row itself, so the match stays put while the text grows;
    // Enter and the next button search past it.
    connect(m_findEdit, &QLineEdit::textEdited, this, [this] { findFromBar(true); });
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findFromBar(false); });
    connect(next, &QPushButton::clicked, this, [this] { findFromBar(false); });
    connect(close, &QPushButton::clicked, this, [this] {
        m_findBar->hide();
        m_view->setFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_findBar);

    // Clicking a title changes the sort indicator, which sorts the query. Resizing, moving and
    // scrolling columns re-place the filter edits and repaint the footer.
    connect(h, &QHeaderView::sortIndicatorChanged, this, &TVnDbGrid::onSortIndicator);
    connect(h, &QHeaderView::sectionResized, this, &TVnDbGrid::relayoutBars);
    connect(h, &QHeaderView::sectionMoved, this, &TVnDbGrid::relayoutBars);
    connect(h, &QHeaderView::geometriesChanged, this, &TVnDbGrid::relayoutBars);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TVnDbGrid::relayoutBars);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_view->viewport()->mapToGlobal(pos)); });

    buildMenu();
    // The grid starts on its own query; SetQuery(nullptr) later falls back to it.
    m_ownQuery = new TVnGridQuery(this);
    SetQuery(m_ownQuery);
}

TVnDbGrid::~TVnDbGrid() = default;

void TVnDbGrid::SetQuery(TVnGridQuery* query) {
    // Signals of the previous query are cut from the grid and the footer first, so a query no
    // longer shown cannot trigger resets here.
    if (m_query) {
        disconnect(m_query, nullptr, this, nullptr);
        disconnect(m_query, nullptr, m_footer, nullptr);
    }
    m_query = query ? query : m_ownQuery;
    QItemSelectionModel* oldSelection = m_view->selectionModel();
    m_view->setModel(m_query);
    // setModel gives the view a new selection model; connectQuery below binds to that new one.
    if (oldSelection && oldSelection != m_view->selectionModel())
        oldSelection->deleteLater(); // the view does not free it
    m_footer->setQuery(m_query);
    // The query computes sums only while the footer is on.
    m_query->SetSumsEnabled(m_footerOn);
    connectQuery();
    // Called directly because switching models emits no modelReset from the new query, yet the
    // header, filter row and find list must match its columns.
    onReset();
}

// Must run after setModel, because it connects to the view's current selection model.
void TVnDbGrid::connectQuery() {
    connect(m_query, &QAbstractItemModel::modelAboutToBeReset, this, &TVnDbGrid::onAboutToReset);
    connect(m_query, &QAbstractItemModel::modelReset, this, &TVnDbGrid::onReset);
    connect(m_query, &QAbstractItemModel::layoutChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_query, &TVnGridQuery::SumsChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_query, &TVnGridQuery::SumsChanged, this, &TVnDbGrid::fitSums);
    // A freshly opened query has no sort. The indicator is cleared with the header's signals
    // blocked, so onSortIndicator does not call ClearSort.
    connect(m_query, &TVnGridQuery::Opened, this, [this] {
        QHeaderView* h = m_view->horizontalHeader();
        const QSignalBlocker block(h);
        h->setSortIndicator(-1, Qt::AscendingOrder);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid current index sets record 0 on the query but still emits row -1.
                m_query->SetRecNo(current.isValid() ? current.row() : 0);
                emit CurrentRowChanged(current.row());
            });
}

bool TVnDbGrid::OpenSql(const QString& sql) {
    return m_query->Open(sql);
}

void TVnDbGrid::SetHint(const QString& hint) {
    m_hint = hint;
}

// A refresh keeps what the user did to the columns; new columns get the
// layout's widths.
void TVnDbGrid::onAboutToReset() {
    // The saved state holds section order, sizes, hidden sections and the sort indicator; onReset
    // restores it only if the field list is unchanged.
    m_headerState = m_view->horizontalHeader()->saveState();
}

void TVnDbGrid::onReset() {
    QStringList fields;
    for (int c = 0; c < m_query->columnCount(); ++c)
        fields << m_query->Column(c).field;
    QHeaderView* h = m_view->horizontalHeader();
    // With the same fields and a saved state, the header is restored, so a refresh keeps widths,
    // order and the indicator. Otherwise the layout widths apply and the indicator follows the
    // query's sort field. Both branches block header signals so no new sort starts.
    if (fields == m_shownFields && !m_headerState.isEmpty()) {
        const QSignalBlocker block(h);
        h->restoreState(m_headerState);
    } else {
        m_shownFields = fields;
        applyWidths();
        const QSignalBlocker block(h);
        h->setSortIndicator(m_query->ColumnOfField(m_query->SortField()), m_query->SortOrder());
    }
    // Filter edits are refilled with the query's current filter for each field. The find list gets
    // entry 0 for all columns, then each title on one line, so combo index c+1 means column c.
    QStringList texts;
    for (const QString& f : fields)
        texts << m_query->Filter(f);
    m_filterRow->rebuild(texts);
    m_findColumn->clear();
    m_findColumn->addItem(QStringLiteral("所有列"));
    for (int c = 0; c < m_query->columnCount(); ++c)
        m_findColumn->addItem(m_query->headerData(c, Qt::Horizontal).toString().replace('\n', ' '));
    relayoutBars();
}

// A width from the layout wins. Otherwise the column gets the widest of the title hint and the
// first 50 rows' texts plus 12 pixels, and number columns get at least ten digits' width.
void TVnDbGrid::applyWidths() {
    QHeaderView* h = m_view->horizontalHeader();
    const QFontMetrics fm = m_view->fontMetrics();
    const int sample = qMin(m_query->rowCount(), 50);
    for (int c = 0; c < m_query->columnCount(); ++c) {
        const TGridColumn col = m_query->Column(c);
        if (col.width > 0) {
            h->resizeSection(c, col.width);
            continue;
        }
        int w = h->sectionSizeHint(c);
        for (int r = 0; r < sample; ++r)
            w = qMax(w, fm.horizontalAdvance(m_query->index(r, c).data().toString()) + 12);
        // Later rows of a number column may be longer than the first ones.
        if (m_query->IsNumericField(m_query->ColumnField(c)))
            w = qMax(w, fm.horizontalAdvance(QStringLiteral("0000000000")) + 12);
        // Clamped to 48..320 pixels: texts measuring 20 pixels give 48, and a 400-pixel text gives
        // 320.
        h->resizeSection(c, qBound(48, w, 320));
    }
}

// Sums arrive after the rows; a column sized from its contents grows to show its sum.
void TVnDbGrid::fitSums() {
    // Nothing is fitted while the footer is off or the sums are not ready yet.
    if (!m_footerOn || !m_query->SumsReady())
        return;
    QFont bold = m_footer->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QHeaderView* h = m_view->horizontalHeader();
    for (int c = 0; c < m_query->columnCount(); ++c) {
        if (m_query->Column(c).width > 0)
            continue;
        // Measured in the footer's font made bold. A column only grows, to at most 320 pixels, and
        // columns with a layout width are left alone.
        const int needed = fm.horizontalAdvance(m_query->ColumnSumText(c)) + 12;
        if (needed > h->sectionSize(c))
            h->resizeSection(c, qMin(needed, 320));
    }
}

void TVnDbGrid::relayoutBars() {
    m_filterRow->relayout();
    m_footer->update();
}

void TVnDbGrid::onSortIndicator(int column, Qt::SortOrder order) {
    // Column -1 means the indicator was cleared, which removes the sort instead of sorting.
    if (column < 0) {
        m_query->ClearSort();
        return;
    }
    m_query->sort(column, order);
}

// --- layouts

bool TVnDbGrid::LayoutFileExists(const QString& name, const QString& roleId) {
    const QString path = TGridLayout::FilePath(name, roleId);
    // An empty path counts as a missing file.
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool TVnDbGrid::LoadLayout(const QString& name, const QString& roleId) {
    SetHint(name);
    m_roleId = roleId;
    m_layoutFile.clear();
    // The role file comes first, then the plain file. When neither exists, m_layoutFile stays
    // empty and SaveLayout later picks the path.
    if (!roleId.isEmpty() && LayoutFileExists(name, roleId))
        m_layoutFile = TGridLayout::FilePath(name, roleId);
    else if (LayoutFileExists(name))
        m_layoutFile = TGridLayout::FilePath(name);
    TGridLayout layout;
    if (!m_layoutFile.isEmpty())
        layout.Load(m_layoutFile); // a damaged file leaves the layout empty: default columns
    ApplyLayout(layout);
    return !m_layoutFile.isEmpty();
}

bool TVnDbGrid::LoadLayoutFile(const QString& name) {
    // Unlike LoadLayout, this keeps the role id as it was and changes nothing when the file is
    // missing.
    if (!LayoutFileExists(name))
        return false;
    SetHint(name);
    m_layoutFile = TGridLayout::FilePath(name);
    TGridLayout layout;
    layout.Load(m_layoutFile);
    ApplyLayout(layout);
    return true;
}

void TVnDbGrid::ClearColumns() {
    // Forgetting the file makes the next SaveLayout write to the file of the hint and role.
    m_layoutFile.clear();
    ApplyLayout(TGridLayout());
}

void TVnDbGrid::ApplyLayout(const TGridLayout& layout) {
    m_shownFields.clear(); // widths come from the new layout
    // Without a saved header state, onReset cannot restore the old columns even when the fields
    // happen to match.
    m_headerState.clear();
    m_query->SetLayout(layout);
}

// Logical column indexes in on-screen order, hidden sections left out; copy, export, layouts and
// chart labels all use this order.
QList<int> TVnDbGrid::visualColumns() const {
    const QHeaderView* h = m_view->horizontalHeader();
    QList<int> out;
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            out << logical;
    }
    return out;
}

TGridLayout TVnDbGrid::CurrentLayout() const {
    TGridLayout shown;
    const QHeaderView* h = m_view->horizontalHeader();
    // Shown columns come first, in screen order with their current widths, then the query layout's
    // hidden columns so a save keeps them.
    for (int c : visualColumns()) {
        TGridColumn col = m_query->Column(c);
        col.width = h->sectionSize(c);
        shown.columns << col;
    }
    for (const TGridColumn& c : m_query->Layout().columns)
        if (!c.visible)
            shown.columns << c;
    return shown;
}

bool TVnDbGrid::SaveLayout() {
    // A layout loaded from a file is saved back to that file; otherwise the role's path is used
    // and remembered for later saves.
    QString path = m_layoutFile;
    if (path.isEmpty())
        path = TGridLayout::FilePath(m_hint, m_roleId);
    if (path.isEmpty() || !CurrentLayout().Save(path))
        return false;
    m_layoutFile = path;
    return true;
}

// --- footer and first query

void TVnDbGrid::ApplyFooterSetting(const QString& name) {
    // Any stored value other than Y hides the footer; a missing entry counts as Y.
    SetFooterVisible(IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("DGFOOTER"), name,
                                         QStringLiteral("Y")) == QLatin1String("Y"));
}

void TVnDbGrid::SetFooterVisible(bool on) {
    m_footerOn = on;
    m_footer->setVisible(on);
    m_query->SetSumsEnabled(on);
    if (QAction* a = MenuAction(QStringLiteral("显示合计数")))
        a->setChecked(on);
}

QString TVnDbGrid::FooterSumText(const QString& field) const {
    return m_query->SumText(field);
}

bool TVnDbGrid::OpenFirstQuery(const QString& name) {
    const QString sql = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("OUTLOOKSQL"), name);
    // A blank statement closes the query, so the previous rows do not stay on screen.
    if (sql.trimmed().isEmpty()) {
        m_query->Close();
        return false;
    }
    return m_query->Open(sql);
}

// --- filter, find, copy

void TVnDbGrid::SetFilterRowVisible(bool on) {
    m_filterRow->setVisible(on);
    relayoutBars();
}

bool TVnDbGrid::FilterRowVisible() const {
    // isHidden instead of isVisible, so the answer does not depend on the grid itself being on
    // screen.
    return !m_filterRow->isHidden();
}

bool TVnDbGrid::SetFilterText(const QString& field, const QString& text) {
    const int c = m_query->ColumnOfField(field);
    // The edit is updated only when the field is a shown column; the filter reaches the query
    // either way.
    if (QLineEdit* e = m_filterRow->edit(c))
        e->setText(text);
    return m_query->SetFilter(field, text);
}

QLineEdit* TVnDbGrid::FilterEdit(const QString& field) const {
    return m_filterRow->edit(m_query->ColumnOfField(field));
}

void TVnDbGrid::ClearFilter() {
    m_query->ClearFilter();
}

void TVnDbGrid::moveTo(int row, int column) {
    // Column -1 (any column) moves to column 0.
    const QModelIndex idx = m_query->index(row, qMax(0, column));
    m_view->setCurrentIndex(idx);
    m_view->scrollTo(idx, QAbstractItemView::PositionAtCenter);
}

bool TVnDbGrid::FindNext(const QString& text, int column, bool includeCurrent) {
    // With includeCurrent the start is one row earlier: current row 5 gives 4, so row 5 itself can
    // match. With no current row, both cases give -1.
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    const int after = includeCurrent ? current - 1 : current;
    const int row = m_query->FindRow(text, column, qMax(after, -1), false);
    if (row < 0)
        return false;
    // When any column was searched, the cursor keeps its column and only the row changes.
    moveTo(row, column >= 0 ? column : m_view->currentIndex().column());
    return true;
}

void TVnDbGrid::ShowFindBar(const QString& text) {
    m_findBar->show();
    const int c = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    // Text typed into the view searches the current column at combo index c+1, or all columns when
    // no cell is current; an empty text selects all columns.
    m_findColumn->setCurrentIndex(text.isEmpty() ? 0 : c + 1);
    m_findEdit->setText(text);
    m_findEdit->setFocus();
    m_findStatus->clear();
    if (!text.isEmpty())
        findFromBar(true);
}

void TVnDbGrid::findFromBar(bool includeCurrent) {
    const bool found = FindNext(m_findEdit->text(), m_findColumn->currentIndex() - 1, includeCurrent);
    // An empty search text shows no not-found message.
    m_findStatus->setText(found || m_findEdit->text().isEmpty() ? QString() : QStringLiteral("没有找到"));
}

void TVnDbGrid::SetRowSelect(bool rows) {
    m_view->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TVnDbGrid::SelectAll() {
    m_view->selectAll();
}

void TVnDbGrid::CopySelection() {
    const QItemSelection sel = m_view->selectionModel()->selection();
    if (sel.isEmpty())
        return;
    // Rows are read as one block, from the topmost to the bottommost selected row.
    int top = INT_MAX, bottom = -1;
    for (const QItemSelectionRange& r : sel) {
        top = qMin(top, r.top());
        bottom = qMax(bottom, r.bottom());
    }
    // The limit is checked on that span, not on the number of selected rows.
    if (bottom - top + 1 > kMaxCopyRows) {
        Msg::warn(QStringLiteral("选中的记录太多，请用导出功能。"));
        return;
    }
    // Columns, in screen order, that any selection range touches.
    QList<int> columns;
    for (int c : visualColumns())
        for (const QItemSelectionRange& r : sel)
            if (c >= r.left() && c <= r.right()) {
                columns << c;
                break;
            }
    QStringList lines;
    const QList<QVariantList> rows = m_query->ReadRows(top, bottom - top + 1);
    for (int i = 0; i < rows.size(); ++i) {
        const int row = top + i;
        bool any = false;
        QStringList cells;
        // Cells outside every range stay empty so columns line up, and rows with no selected cell
        // are dropped. For example, selecting B2 and D4 gives row 2 as its B text and an empty D
        // cell, row 4 as an empty B cell and its D text, and row 3 is read but left out.
        for (int c : columns) {
            bool selected = false;
            for (const QItemSelectionRange& r : sel)
                selected = selected || r.contains(m_query->index(row, c));
            any = any || selected;
            cells << (selected ? GridFormat::Display(rows[i].value(m_query->ColumnField(c)),
                                                     m_query->DisplayFormat(c))
                               : QString());
        }
        if (any)
            lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// --- menu

void TVnDbGrid::buildMenu() {
    m_menu = new QMenu(this);
    // Connects each new action to a lambda on this grid and returns it, so the caller can add a
    // shortcut or make it checkable.
    const auto add = [this](const QString& caption, auto slot) {
        QAction* a = m_menu->addAction(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("复制"), [this] { CopySelection(); })->setShortcut(QKeySequence::Copy);
    add(QStringLiteral("全选"), [this] { SelectAll(); })->setShortcut(QKeySequence::SelectAll);
    add(QStringLiteral("查找"), [this] { ShowFindBar(); })->setShortcut(QKeySequence::Find);
    QAction* filter = add(QStringLiteral("过滤"), [this](bool on) { SetFilterRowVisible(on); });
    filter->setCheckable(true);
    m_menu->addSeparator();
    add(QStringLiteral("列设置"), [this] { ShowColumnEditor(); });
    add(QStringLiteral("导出"), [this] { ExportFromMenu(); });
    add(QStringLiteral("打印"), [this] { PrintFromMenu(); });
    add(QStringLiteral("图表"), [this] { ShowChart(); });
    m_menu->addSeparator();
    QAction* sums = add(QStringLiteral("显示合计数"), [this](bool on) { SetFooterVisible(on); });
    sums->setCheckable(true);
    sums->setChecked(m_footerOn);
    // The checks are synced on every opening, because the filter row and the footer can also be
    // switched by calls outside the menu.
    connect(m_menu, &QMenu::aboutToShow, this, [this, filter, sums] {
        filter->setChecked(FilterRowVisible());
        sums->setChecked(m_footerOn);
    });
}

// Matches the caption exactly and returns the first such action; null before the menu exists or
// when no caption matches.
QAction* TVnDbGrid::MenuAction(const QString& caption) const {
    if (!m_menu)
        return nullptr;
    for (QAction* a : m_menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

bool TVnDbGrid::checkRight(const QString& right) const {
    if (!m_rightCheck) {
        Msg::warn(kNoRight); // no right test given: nothing is allowed
        return false;
    }
    return m_rightCheck(right);
}

bool TVnDbGrid::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; Escape in the find edit closes the bar and gives focus
    // back to the view.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_findEdit && key->key() == Qt::Key_Escape) {
        m_findBar->hide();
        m_view->setFocus();
        return true;
    }
    // Other keys in the find edit pass through unchanged.
    if (watched != m_view)
        return QWidget::eventFilter(watched, event);
    if (key->matches(QKeySequence::Copy)) {
        CopySelection();
        return true;
    }
    if (key->matches(QKeySequence::Find)) {
        ShowFindBar();
        return true;
    }
    const QString text = key->text();
    // A printable character typed without Ctrl, Alt or Meta opens the find bar with that
    // character; keys without text, such as arrows, keep their usual meaning.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed) {
        ShowFindBar(text); // incremental find in the current column
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- export, print, chart, column editor

TGridExportData TVnDbGrid::ExportData() const {
    // One entry per shown column in screen order: title, field, numeric flag, format, width, and
    // the sum when the footer is on.
    TGridExportData d;
    d.title = m_hint;
    const QHeaderView* h = m_view->horizontalHeader();
    for (int c : visualColumns()) {
        const int field = m_query->ColumnField(c);
        d.titles << m_query->headerData(c, Qt::Horizontal).toString();
        d.fields << field;
        d.numeric << m_query->IsNumericField(field);
        d.formats << m_query->DisplayFormat(c);
        d.widths << h->sectionSize(c);
        d.sums << (m_footerOn ? m_query->ColumnSum(c) : QVariant());
    }
    d.hasSums = m_footerOn;
    d.rowCount = m_query->RecordCount();
    TVnGridQuery* q = m_query;
    // Rows are not copied here; the exporter pulls them from the query through this function, by
    // first row and count, while it writes.
    d.readRows = [q](int first, int count) { return q->ReadRows(first, count); };
    return d;
}

bool TVnDbGrid::ExportToFile(const QString& path) {
    QString error;
    // The wait cursor is restored before any warning appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = GridExporter::ToFile(ExportData(), path, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Msg::warn(QStringLiteral("导出失败：") + error);
    return ok;
}

QString TVnDbGrid::ExportFilePath(const QString& chosen, const QString& nameFilter) {
    // The extension is the first *.xxx in the filter, lower-cased, and trailing dots are dropped
    // first. "report." with the CSV type gives "report.csv", "a.CSV" stays as it is, and "a" with
    // no type gives "a.xlsx".
    static const QRegularExpression typePattern(QStringLiteral("\\*\\.(\\w+)"));
    const QString ext = typePattern.match(nameFilter).captured(1).toLower();
    QString path = chosen;
    while (path.endsWith(QLatin1Char('.')))
        path.chop(1);
    const QString own = QFileInfo(path).suffix();
    if (ext.isEmpty())
        return own.isEmpty() ? path + QStringLiteral(".xlsx") : path;
    return own.compare(ext, Qt::CaseInsensitive) == 0 ? path : path + QLatin1Char('.') + ext;
}

void TVnDbGrid::SetSettingsUser(const QString& userId) {
    g_settingsUser = userId;
}

QString TVnDbGrid::LastExportFolder() {
    const QString dir = IniInfo::ReadString(IniInfo::OptionListIni(), kExportFolders, exportFolderKey());
    // A remembered folder that no longer exists falls back to the user's documents folder.
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return dir;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TVnDbGrid::askExportFile(const QString& suggested, QString* nameFilter) {
    QFileDialog dlg(this, QStringLiteral("导出"), suggested, kExportTypes);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // A cancelled dialog gives an empty path, which Export treats as a cancel.
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    *nameFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().value(0);
}

bool TVnDbGrid::Export() {
    if (!m_query->Active()) {
        Msg::warn(QStringLiteral("没有可导出的数据！"));
        return false;
    }
    const QString base = m_hint.isEmpty() ? QStringLiteral("导出") : m_hint;
    const QString suggested = QDir(LastExportFolder()).filePath(base + QStringLiteral(".xlsx"));
    QString nameFilter;
    // A module's file chooser returns no file type, so the name's own extension decides the
    // format.
    const QString chosen = m_fileChooser ? m_fileChooser(QStringLiteral("导出"), suggested)
                                         : askExportFile(suggested, &nameFilter);
    if (chosen.isEmpty())
        return false;
    const QString path = ExportFilePath(chosen, nameFilter);
    if (!ExportToFile(path))
        return false;
    // Remembering the folder is a convenience: a settings file that cannot
    // be written does not fail the export.
    IniInfo::WriteString(IniInfo::OptionListIni(), kExportFolders, exportFolderKey(),
                         QFileInfo(path).absolutePath());
    Msg::info(QStringLiteral("已导出到：") + QDir::toNativeSeparators(path));
    return true;
}

void TVnDbGrid::ExportFromMenu() {
    // Rights are named after the module name, which defaults to the hint.
    if (checkRight(ModuleName() + QStringLiteral("_导出")))
        Export();
}

void TVnDbGrid::PrintFromMenu() {
    if (!checkRight(ModuleName() + QStringLiteral("_打印")))
        return;
    if (!m_query->Active()) {
        Msg::warn(QStringLiteral("没有可打印的数据！"));
        return;
    }
    const TGridExportData data = ExportData();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_hint);
    // A wide list starts out landscape; the dialog can still change it.
    printer.setPageOrientation(GridExporter::PreferLandscape(data, &printer) ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int pages = GridExporter::Render(data, &printer, &error);
    QApplication::restoreOverrideCursor();
    // Render returns the number of pages printed; zero means failure, with the reason in error.
    if (pages == 0)
        Msg::warn(QStringLiteral("打印失败：") + error);
}

void TVnDbGrid::ShowColumnEditor() {
    if (!checkRight(kLayoutRight))
        return;
    TGridColEditor dlg(CurrentLayout(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The edited layout stays applied even when saving fails; the user only gets a warning.
    ApplyLayout(dlg.Layout());
    if (!SaveLayout())
        Msg::warn(QStringLiteral("表格格式保存失败！"));
}

void TVnDbGrid::ShowChart() {
    const QModelIndex current = m_view->currentIndex();
    const int column = current.isValid() ? current.column() : -1;
    // The chart needs a current cell in a number column, and it charts that column's values.
    if (column < 0 || !m_query->IsNumericField(m_query->ColumnField(column))) {
        Msg::warn(QStringLiteral("请先选中一个数字列！"));
        return;
    }
    QList<int> rows;
    // Distinct selected rows, at most kMaxChartRows, then sorted. Fewer than two fall back to the
    // first rows, so a 30-row result charts all 30.
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom() && rows.size() < kMaxChartRows; ++r)
            if (!rows.contains(r))
                rows << r;
    std::sort(rows.begin(), rows.end());
    if (rows.size() < 2) {
        rows.clear();
        for (int r = 0; r < qMin(kDefaultChartRows, m_query->rowCount()); ++r)
            rows << r;
    }
    // Bars are labelled by the first shown text column, else by row number.
    int labelColumn = -1;
    for (int c : visualColumns())
        if (!m_query->IsNumericField(m_query->ColumnField(c))) {
            labelColumn = c;
            break;
        }
    QStringList labels;
    QList<double> values;
    const int field = m_query->ColumnField(column);
    for (int r : rows) {
        labels << (labelColumn >= 0 ? m_query->index(r, labelColumn).data().toString()
                                    : QString::number(r + 1));
        // Values are read by field, not from the display text, so formatting does not change them;
        // a value that does not convert gives 0.
        values << m_query->Value(r, field).toDouble();
    }
    const QString title = m_query->headerData(column, Qt::Horizontal).toString().replace('\n', ' ');
    GridChart::Show(this, title, labels, values);
}
