/*
 * Saves new documents and deletes existing ones for five modules chosen by caption, driven by a
 * static table of TDocumentKind entries that name each module's head and line tables and columns.
 * SaveNewDocument merges the head defaults with the given values, refuses any name that is not a
 * column, fills a TADOCachedControl with the lines, checks them with DocumentLinesProblem and then
 * runs TEntitySave. TEntitySave calls CompleteDocumentSave after the head is written. For sales,
 * that step draws an invoice number and allocates batches, and when asked it approves. Steps
 * refuse by throwing TEntityRefusal. QuietMessages holds the ledger service's own messages back so
 * only the save's refusal is shown. DeleteDocument refuses approved documents and removes lines,
 * and any sales allocations, through DeleteEntity.
 */
#include "DocumentSave.h"
#include "ADOCachedControl.h"
#include "DocumentApproval.h"
#include "InvxYwApp.h"
#include "MessageService.h"
#include "SqlBuilder.h"
#include "VnDbAction.h"
#include "VnNumbering.h"
#include <QDate>
#include <QLocale>
#include <cmath>

namespace {

// Margin for comparing doubles: a quantity below it counts as zero, and a shortage must exceed it.
const double kTolerance = 1e-9;

const QList<QPair<QStringList, TDocumentKind>>& documentKinds() {
    // Built once on first use. Each entry maps one or more captions to a kind; both purchase
    // captions share one kind. Per kind the fields are the kind name, head table, head key, state
    // column, line table, line key, link from line to head, goods, quantity and price columns, and
    // the empty-price message. An empty price column skips the price checks.
    static const QList<QPair<QStringList, TDocumentKind>> kinds{
        {{QStringLiteral("销售管理")},
         {"sales", "Yw_SaHead", "SaHead_Id", "SaFlag", "Yw_SaDetail", "SaDetail_Id", "SaMain_Id",
          "GoodsId_Sa", "SaNum", "Sa_Price", QStringLiteral("对不起，销售单价不能为空！")}},
        {{QStringLiteral("原料进货管理"), QStringLiteral("代理产品进货管理")},
         {"purchase", "Yw_InHead", "InHead_ID", "InFlag", "Yw_InDetail", "InDetail_Id", "InMain_Id",
          "GoodsId_In", "InNum", "In_Price", QStringLiteral("对不起，进货单价不能为空！")}},
        // The cost of a production receipt comes from the consumed materials.
        {{QStringLiteral("生产入库管理")},
         {"production", "Yw_InHead", "InHead_ID", "InFlag", "Yw_InDetail", "InDetail_Id", "InMain_Id",
          "GoodsId_In", "InNum", QString(), QString()}},
        {{QStringLiteral("调拨管理")},
         {"transfer", "Yw_DbMain", "DbMain_ID", "DbState", "Yw_DbDetail", "DbDetail_Id", "DbMainId_Detail",
          "GoodsId_Db", "DbNum", QString(), QString()}},
        {{QStringLiteral("生产计划管理")},
         {"plan", "Yw_ScPlanHead", "ScHead_ID", "ScFlag", "Yw_ScPlanDetail", "ScDetail_Id", "ScMain_Id",
          "GoodsId_Sc", "ScNum", QString(), QString()}},
    };
    return kinds;
}

QString cellText(const TADOCachedControl& lines, int row, const QString& column) {
    // A column the lines lack reads as empty text, which readNumber rejects, so a missing goods
    // column fails like an unchosen goods.
    const int col = lines.FieldIndex(column);
    return col < 0 ? QString() : lines.Value(row, col).toString().trimmed();
}

// Uses the C locale, so "1.5" reads but "1,5" and empty text do not. Infinity and NaN are also
// rejected, e.g. "inf" gives false.
bool readNumber(const QString& text, double* value) {
    bool ok = false;
    *value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(*value);
}

// The ledger service shows its own messages; inside a save the save shows
// the refusal once, so they are held back while it runs.
class QuietMessages : public MessageService {
public:
    // Remembers the service in place and installs itself; the destructor puts the old one back.
    // Instances must therefore be scoped so they end in reverse order of creation.
    QuietMessages() : m_previous(&MessageService::current()) { MessageService::install(this); }
    ~QuietMessages() override { MessageService::install(m_previous); }
    void show(const QString&, const QString&, MsgIcon) override {}
    // Any confirmation asked during a quiet run is declined.
    bool ask(const QString&, const QString&) override { return false; }

private:
    MessageService* m_previous;
};

[[noreturn]] void refuse(const QString& text) {
    // Every refusal below unwinds to the catch in SaveNewDocument or to the entity layer that runs
    // the callback.
    throw TEntityRefusal{text};
}

const TDocumentKind& kindOf(const QString& caption) {
    // Same lookup as DocumentKindOfCaption, but refuses instead of returning null.
    const TDocumentKind* kind = DocumentKindOfCaption(caption);
    if (!kind)
        refuse(QStringLiteral("未知的单据模块：") + caption);
    return *kind;
}

void fillInvoiceNumber(TDBAction* db, qint64 id) {
    const QString p = TDBAction::Prefix();
    const TVnField fpNo = db->ScalarQuery("select FpNo from " + p + "Yw_SaHead where SaHead_Id=?", {id});
    // A document that already carries an invoice number keeps it; only a blank one draws a number.
    if (!fpNo.AsString().trimmed().isEmpty())
        return;
    const QString number = TNumbering::DrawNumber(QStringLiteral("IMVNO")); // joins this transaction
    // An empty draw means no IMVNO numbering is set up, and the whole save is refused.
    if (number.isEmpty())
        refuse(QStringLiteral("没有指定标识为“IMVNO”编号"));
    db->Exec("update " + p + "Yw_SaHead set FpNo=? where SaHead_Id=?", {number, id});
}

void allocateIfAwaitingApproval(TDBAction* db, qint64 id) {
    // State 1 is approved, and its allocation is left alone. Any other state is allocated again
    // from the current lines, and a failure refuses with the service's last message.
    const TVnField state =
        db->ScalarQuery("select SaFlag from " + TDBAction::Prefix() + "Yw_SaHead where SaHead_Id=?", {id});
    if (state.AsInteger() == 1)
        return;
    QuietMessages quiet;
    if (!CurInvxYwApp->Sa_SetDetail(QString::number(id)))
        refuse(CurInvxYwApp->LastMessage());
}

void approve(const TDocumentKind& kind, qint64 id) {
    // Kinds that are not approvable, the plan among them, refuse before any ledger call.
    if (!kind.approvable())
        refuse(QStringLiteral("对不起，生产计划单不需要审核！"));
    QString message;
    // ApproveDocument shows its own refusal; the quiet service keeps the save's refusal as the
    // only one shown.
    QuietMessages quiet;
    if (!ApproveDocument(kind.kind, id, &message))
        refuse(message);
}

QString inUseBecauseApproved(const TDocumentKind& kind, TDBAction* db, const QString& key) {
    // Documents without approval can always be deleted. Otherwise the empty text allows the delete
    // and state 1 refuses it.
    if (!kind.approvable())
        return QString();
    const TVnField state = db->ScalarQuery("select " + kind.stateColumn + " from " + TDBAction::Prefix() +
                                               kind.headTable + " where " + kind.keyColumn + "=?",
                                           {key.toLongLong()});
    return state.AsInteger() == 1 ? QStringLiteral("该单已审核，不能删除！") : QString();
}

void deleteLines(const TDocumentKind& kind, TDBAction* db, const QString& key) {
    const QString p = TDBAction::Prefix();
    const qint64 id = key.toLongLong();
    if (kind.kind == QLatin1String("sales"))
        DropSaleAllocations(db, id);
    db->Exec("delete from " + p + kind.lineTable + " where " + kind.lineLink + "=?", {id});
}

// Head defaults of a new document of the caption, by column.
QHash<QString, QVariant> headDefaults(const QString& caption, const TDocumentKind& kind) {
    // Dates are stored as the date pickers store them.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    // Keys are upper case so values given by the caller, which upperKeys also raises, replace
    // these defaults. The state column starts at 0 for every kind.
    QHash<QString, QVariant> d{{kind.stateColumn.toUpper(), 0}};
    const QString user = CurInvxYwApp->CurUserName();
    if (kind.kind == QLatin1String("sales"))
        d.insert({{"SA_DATE", today},
                  {"SEND_DATE", today},
                  {"OPERATION", user},
                  {"CLIENTID", 0},
                  {"DISCOUNT", 1},
                  {"EXCHANGE_RATE", 1},
                  {"PAYDATE_NUM", 0},
                  {"YW_TYPE", 0}});
    else if (kind.kind == QLatin1String("purchase"))
        d.insert({{"IN_DATE", today},
                  {"OPERATION", user},
                  {"YW_TYPE", caption == QStringLiteral("代理产品进货管理") ? 2 : 0}});
    else if (kind.kind == QLatin1String("production"))
        d.insert({{"IN_DATE", today}, {"OPERATION", user}, {"YW_TYPE", 1}, {"CLIENTID", -1}});
    else if (kind.kind == QLatin1String("transfer"))
        d.insert({{"DB_DATE", today}, {"OPERATION", user}, {"YW_TYPE", 0}});
    else
        d.insert({{"SC_DATE", today}, {"OPERATION", user}});
    return d;
}

QHash<QString, QVariant> upperKeys(const QHash<QString, QVariant>& values) {
    // Lets given names match the defaults and column names whatever their case.
    QHash<QString, QVariant> out;
    for (auto it = values.begin(); it != values.end(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

// Every given name must be a column of the table: a typo must not be dropped silently.
void checkColumns(const QHash<QString, QVariant>& values, const QList<TSQLColumnItem>& columns,
                  const QString& table) {
    QSet<QString> known;
    // Names are compared upper case; the first name that matches no column refuses the whole save,
    // naming the table and the key.
    for (const TSQLColumnItem& c : columns)
        known.insert(c.Name.toUpper());
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!known.contains(it.key()))
            refuse(QStringLiteral("对不起，表【%1】没有字段【%2】！").arg(table, it.key()));
}

TEntityOutcome refusedOutcome(const QString& text, bool showMessage) {
    // The message is stored in the outcome whether or not it is shown.
    if (showMessage)
        Msg::warn(text);
    TEntityOutcome outcome;
    outcome.message = text;
    return outcome;
}

} // namespace

const TDocumentKind* DocumentKindOfCaption(const QString& caption) {
    // Exact caption match. The pointer refers to the static table, so it stays valid for the rest
    // of the run.
    for (const auto& entry : documentKinds())
        if (entry.first.contains(caption))
            return &entry.second;
    return nullptr;
}

// Returns the first problem found, scanning rows in order, or empty text when all rows pass. Row
// numbers in messages start at 1.
QString DocumentLinesProblem(const QString& caption, const TADOCachedControl& lines) {
    const TDocumentKind* kind = DocumentKindOfCaption(caption);
    if (!kind)
        return QStringLiteral("未知的单据模块：") + caption;
    if (lines.IsEmpty())
        return QStringLiteral("没有明细资料！");
    for (int row = 0; row < lines.RecordCount(); ++row) {
        double value = 0;
        const QString line = QString::number(row + 1);
        // The goods cell must read as a number above 0, so an unset or 0 goods id fails.
        if (!readNumber(cellText(lines, row, kind->goodsColumn), &value) || value <= 0)
            return QStringLiteral("对不起，第%1行没有选择商品！").arg(line);
        // A plan may carry 0 (a product without a conversion value); stock never moves by 0.
        const bool zeroAllowed = !kind->approvable();
        // Negative quantities always fail, and zero fails for approvable kinds. For example, a
        // sales row 2 with quantity "0" gives the row-2 quantity message, while a plan row with 0
        // passes.
        if (!readNumber(cellText(lines, row, kind->quantityColumn), &value) || value < 0 ||
            (!zeroAllowed && std::fabs(value) < kTolerance))
            return QStringLiteral("对不起，第%1行的数量必须是大于零的数值！").arg(line);
        if (kind->priceColumn.isEmpty())
            continue;
        const QString price = cellText(lines, row, kind->priceColumn);
        // An empty price gets the kind's own message. A price of 0 passes, but text or a negative
        // value fails.
        if (price.isEmpty())
            return kind->priceMessage;
        if (!readNumber(price, &value) || value < 0)
            return QStringLiteral("对不起，第%1行的单价不是有效的数值！").arg(line);
    }
    return QString();
}

QStringList SalesStockShortage(qint64 posiId, const TADOCachedControl& lines) {
    // The sales entry always exists in the table, so the pointer is not checked.
    const TDocumentKind& kind = *DocumentKindOfCaption(QStringLiteral("销售管理"));
    QList<qint64> order;
    QHash<qint64, double> wanted;
    // Quantities are summed per goods, keeping the order in which each goods first appears. Rows
    // with goods 0 or an unreadable quantity are skipped.
    for (int row = 0; row < lines.RecordCount(); ++row) {
        const qint64 goods = cellText(lines, row, kind.goodsColumn).toLongLong();
        double num = 0;
        if (goods == 0 || !readNumber(cellText(lines, row, kind.quantityColumn), &num))
            continue;
        if (!wanted.contains(goods))
            order.append(goods);
        wanted[goods] += num;
    }
    const QString p = TDBAction::Prefix();
    QStringList shortOf;
    for (qint64 goods : order) {
        // Stock held is the sum of KcNum for the goods in this warehouse, and 0 when it has no
        // rows.
        const double held = CurDBAction
                                ->ScalarQuery("select coalesce(sum(KcNum),0) from " + p +
                                                  "Yw_KcData where GoodsId_Kc=? and PosiId_Kc=?",
                                              {goods, posiId})
                                .AsFloat();
        // For example, two lines of one goods asking 3 and 4 against 6.5 held give 7 − 6.5 = 0.5,
        // so its name is listed once.
        if (wanted.value(goods) - held > kTolerance)
            shortOf << CurDBAction
                           ->ScalarQuery("select GoodsName from " + p + "Jb_Goods where Goods_Id=?", {goods})
                           .AsString();
    }
    // Goods names in line order; empty when the warehouse holds enough of everything.
    return shortOf;
}

void CompleteDocumentSave(TDBAction* db, const QString& caption, const QString& key, bool isNew,
                          bool approveNow) {
    // Runs inside the save, after the head is written. Refusals throw, so the caller's save fails
    // as a whole.
    const TDocumentKind& kind = kindOf(caption);
    const qint64 id = key.toLongLong();
    // The invoice number and allocation come before approval, since a sales approval needs the
    // allocation in place.
    if (kind.kind == QLatin1String("sales")) {
        if (isNew)
            fillInvoiceNumber(db, id);
        // An edited document awaiting approval is allocated again, so the
        // approval takes the batches of its current lines.
        allocateIfAwaitingApproval(db, id);
    }
    if (approveNow)
        approve(kind, id);
}

TEntityOutcome DeleteDocument(const QString& caption, const QString& key, bool showMessage) {
    // An unknown caption is refused before anything touches the database. The callbacks capture a
    // pointer into the static table, which outlives them.
    const TDocumentKind* kind = DocumentKindOfCaption(caption);
    if (!kind)
        return refusedOutcome(QStringLiteral("未知的单据模块：") + caption, showMessage);
    const TEntityParams params = TEntityParams::Read(caption);
    return DeleteEntity(
        params, key, [kind](TDBAction* db, const QString& k) { return inUseBecauseApproved(*kind, db, k); },
        [kind](TDBAction* db, const QString& k) { deleteLines(*kind, db, k); }, showMessage);
}

TEntityOutcome SaveNewDocument(const QString& caption, const QHash<QString, QVariant>& head,
                               const QList<QHash<QString, QVariant>>& lines, bool approveNow,
                               bool showMessage) {
    // Returns a refused outcome without saving on an unknown caption, no connection, a refusal or
    // database error while preparing, or a line problem; otherwise TEntitySave decides the
    // outcome.
    const TDocumentKind* kind = DocumentKindOfCaption(caption);
    if (!kind)
        return refusedOutcome(QStringLiteral("未知的单据模块：") + caption, showMessage);
    if (!CurDBAction || !CurDBAction->IsOpen())
        return refusedOutcome(QStringLiteral("数据库连接失败，请检查网络设置！"), showMessage);
    TEntitySave save;
    save.ShowMessage = showMessage;
    save.Params = TEntityParams::Read(caption);
    TADOCachedControl cached;
    try {
        QHash<QString, QVariant> values = headDefaults(caption, *kind);
        const QHash<QString, QVariant> given = upperKeys(head);
        for (auto it = given.begin(); it != given.end(); ++it)
            values.insert(it.key(), it.value());
        // The key is never taken from the caller, so a new head cannot choose its own key.
        values.remove(kind->keyColumn.toUpper());
        save.Columns = TSqlBuilder::TableColumns(CurDBAction, kind->headTable);
        // Checked after merging, so a wrong name among the given values refuses the save.
        checkColumns(values, save.Columns, kind->headTable);
        for (TSQLColumnItem& c : save.Columns) {
            // Every column gets a value; a column absent from the values becomes empty text.
            c.Value = values.value(c.Name.toUpper()).toString();
            // SQLite does not tell date columns; these are checked and stored as dates.
            if (c.Name.endsWith(QLatin1String("_DATE")))
                c.DataType = dtDate;
        }

        // Opened with link -1 to get the line table's fields; the given lines are then appended to
        // it.
        cached.InitData(QString(), kind->lineTable,
                        "select * from " + TDBAction::Prefix() + kind->lineTable + " where " +
                            kind->lineLink + "=?",
                        kind->lineKey, {-1});
        const QList<TSQLColumnItem> lineColumns = TSqlBuilder::TableColumns(CurDBAction, kind->lineTable);
        for (const QHash<QString, QVariant>& line : lines) {
            QHash<QString, QVariant> lineValues = upperKeys(line);
            // Line key and head link are dropped from each line, so callers cannot set either.
            lineValues.remove(kind->lineKey.toUpper());
            lineValues.remove(kind->lineLink.toUpper());
            checkColumns(lineValues, lineColumns, kind->lineTable);
            if (kind->kind == QLatin1String("sales")) {
                // Sales lines without their own values get a discount of 1 and a TIN_PRICE of 0.
                lineValues.insert("DISCOUNT_DETAIL", lineValues.value("DISCOUNT_DETAIL", 1));
                lineValues.insert("TIN_PRICE", lineValues.value("TIN_PRICE", 0));
            }
            cached.Append();
            for (auto it = lineValues.begin(); it != lineValues.end(); ++it)
                cached.SetFieldValue(it.key(), it.value());
        }
    } catch (const TEntityRefusal& r) {
        return refusedOutcome(r.text, showMessage);
    } catch (const TDbError& e) {
        TEntityOutcome outcome = refusedOutcome(e.message(), showMessage);
        outcome.dbFailure = true;
        return outcome;
    }
    // Checks the filled lines, the same values that will be saved.
    const QString problem = DocumentLinesProblem(caption, cached);
    if (!problem.isEmpty())
        return refusedOutcome(problem, showMessage);
    save.Lines = &cached;
    // Captures by value because Run calls it later, once the head has a key; isNew is true so a
    // sales head draws its invoice number.
    save.AfterHead = [caption, approveNow](TDBAction* db, const QString& key) {
        CompleteDocumentSave(db, caption, key, true, approveNow);
    };
    return save.Run();
}
