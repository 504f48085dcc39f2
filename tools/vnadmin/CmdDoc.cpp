// vnadmin doc save / doc delete: documents from a file, through the same
// save the document forms use (numbers, allocation, approval, one transaction).
#include "AdminCommand.h"
#include "DocumentSave.h"
#include "InvxYwApp.h"
#include "Operation.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Printed for every malformed doc command: a wrong argument count, an unknown kind or action, or a
// bad id.
const QString kUsage =
    QStringLiteral("用法: vnadmin --user 用户 doc save "
                   "sales|purchase-raw|purchase-agency|production|transfer|plan 文件.json\n"
                   "      vnadmin --user 用户 doc delete 类型 单据ID");

// The module caption of a kind named on the command line.
QString captionOfKind(const QString& kind) {
    // The caption is the prefix of every right checked (caption + "_新增", "_删除", "_审核") and the key
    // DocumentKindOfCaption uses; an unknown kind gives an empty string, which runDoc treats as a
    // usage error.
    static const QHash<QString, QString> captions{
        {"sales", QStringLiteral("销售管理")},
        {"purchase-raw", QStringLiteral("原料进货管理")},
        {"purchase-agency", QStringLiteral("代理产品进货管理")},
        {"production", QStringLiteral("生产入库管理")},
        {"transfer", QStringLiteral("调拨管理")},
        {"plan", QStringLiteral("生产计划管理")},
    };
    return captions.value(kind);
}

// The key of the one row whose `column` equals `value`; refuses when there
// is none or several (a name must not pick a record by chance).
QVariant keyOf(const QString& table, const QString& keyColumn, const QString& column, const QString& value,
               const QString& what, const QString& extraWhere = QString()) {
    TVnQuery q;
    // The value is bound as a parameter, and extraWhere is appended as given, for example " and
    // ClientType=1".
    CurDBAction->Query("select " + keyColumn + " from " + TDBAction::Prefix() + table + " where " + column +
                           "=?" + extraWhere,
                       {value}, q);
    // Both refusals throw TEntityRefusal. headOf and linesOf run inside runSave's try, so either
    // one ends as ExitRefused with this text.
    if (q.IsEmpty())
        throw TEntityRefusal{QStringLiteral("对不起，没有找到%1【%2】！").arg(what, value)};
    if (q.RecordCount() > 1)
        throw TEntityRefusal{QStringLiteral("对不起，%1【%2】不止一个，请用编号！").arg(what, value)};
    q.First();
    return q.FieldByName(keyColumn).Value();
}

// Replaces a warehouse given by number or name with its key in `column`.
void resolveWarehouse(QHash<QString, QVariant>& head, const QString& suffix, const QString& column) {
    // Number and name are tried in turn, and take removes each field so it does not reach the
    // save. When both are given, the name is looked up last and its key wins. With suffix "_Out",
    // {"PosiNo_Out":"A1"} sets PosiId_Out to the Posi_Id of the row whose PosiNo is "A1".
    for (const QString& field : {QStringLiteral("PosiNo"), QStringLiteral("PosiName")}) {
        const QString name = field + suffix;
        if (!head.contains(name))
            continue;
        head.insert(column,
                    keyOf("Jb_Posi", "Posi_Id", field, head.take(name).toString(), QStringLiteral("仓库")));
    }
}

void resolveClient(QHash<QString, QVariant>& head, int clientType) {
    const QString what = clientType == 0 ? QStringLiteral("客户") : QStringLiteral("供应商");
    // The ClientType filter keeps a customer's name from matching a supplier of the same name.
    // Type 0 is looked up as a customer and any other type as a supplier.
    const QString where = " and ClientType=" + QString::number(clientType);
    for (const QString& field : {QStringLiteral("ClientNo"), QStringLiteral("ClientName")})
        if (head.contains(field))
            head.insert("ClientId",
                        keyOf("Jb_Client", "Client_Id", field, head.take(field).toString(), what, where));
}

// Fields other than the warehouse and client references pass through unchanged, and a kind with no
// branch here gets the head exactly as it is in the file.
QHash<QString, QVariant> headOf(const QJsonObject& json, const TDocumentKind& kind) {
    QHash<QString, QVariant> head = json.toVariantHash();
    if (kind.kind == "sales") {
        resolveClient(head, 0);
        resolveWarehouse(head, QString(), "PosiId_Sa");
    } else if (kind.kind == "purchase") {
        resolveClient(head, 1);
        resolveWarehouse(head, QString(), "PosiId_In");
    } else if (kind.kind == "production") {
        resolveWarehouse(head, QString(), "PosiId_In");
    } else if (kind.kind == "transfer") {
        resolveWarehouse(head, "_Out", "PosiId_Out");
        resolveWarehouse(head, "_In", "PosiId_In");
    }
    return head;
}

QList<QHash<QString, QVariant>> linesOf(const QJsonArray& json, const TDocumentKind& kind) {
    QList<QHash<QString, QVariant>> lines;
    for (const QJsonValue& v : json) {
        QHash<QString, QVariant> line = v.toObject().toVariantHash();
        // Each line's GoodsNo becomes the goods key under the kind's own goodsColumn. A line
        // without GoodsNo is passed as given, and a non-object entry becomes an empty line.
        if (line.contains("GoodsNo"))
            line.insert(kind.goodsColumn, keyOf("Jb_Goods", "Goods_Id", "GoodsNo",
                                                line.take("GoodsNo").toString(), QStringLiteral("商品")));
        lines << line;
    }
    return lines;
}

int runSave(AdminContext& ctx, const QString& caption, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ctx.fail(ExitUsage, QStringLiteral("无法读取文件：") + fileName);
    QJsonParseError parseError;
    // The file is checked before the database is opened, so a malformed file fails with ExitUsage
    // and no password is asked.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject() || !doc.object().value("head").isObject() || !doc.object().value("lines").isArray())
        return ctx.fail(ExitUsage, QStringLiteral("文件格式不正确：需要 head 对象和 lines 数组。") +
                                       (parseError.error ? " " + parseError.errorString() : QString()));
    // Approval defaults to false; asking for it needs the module's _审核 right on top of _新增.
    const bool approve = doc.object().value("approve").toBool(false);
    if (!ctx.openDatabase())
        return ExitFailed;
    const AdminExit login = ctx.login(caption + "_新增");
    if (login != ExitDone)
        return login;
    if (approve && !CurSoft->Operation()->CheckHaveRight(caption + "_审核", true))
        return ExitRefused;
    // The application object takes the logged-in user's name before the save.
    CurInvxYwApp->SetCurUserName(CurSoft->FInfo.CurUserName);
    const TDocumentKind& kind = *DocumentKindOfCaption(caption);
    TEntityOutcome outcome;
    try {
        outcome = SaveNewDocument(caption, headOf(doc.object().value("head").toObject(), kind),
                                  linesOf(doc.object().value("lines").toArray(), kind), approve);
    } catch (const TEntityRefusal& r) {
        return ctx.fail(ExitRefused, r.text);
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, "数据库错误: " + e.message());
    }
    // dbFailure separates a database error (ExitFailed) from a refusal by the save's own rules
    // (ExitRefused).
    if (!outcome.ok)
        return outcome.dbFailure ? ExitFailed : ExitRefused; // the message is already on stderr
    ctx.out << outcome.keyValue << "\t" << outcome.number << Qt::endl;
    return ExitDone;
}

int runDelete(AdminContext& ctx, const QString& caption, const QString& idText) {
    bool ok = false;
    // The id must be a whole positive number: "12a" and "0" are usage errors, and "007" is passed
    // on as "7".
    const qint64 id = idText.toLongLong(&ok);
    if (!ok || id <= 0)
        return ctx.fail(ExitUsage, kUsage);
    if (!ctx.openDatabase())
        return ExitFailed;
    const AdminExit login = ctx.login(caption + "_删除");
    if (login != ExitDone)
        return login;
    const TEntityOutcome outcome = DeleteDocument(caption, QString::number(id));
    if (!outcome.ok)
        return outcome.dbFailure ? ExitFailed : ExitRefused;
    ctx.out << caption << " " << id << " 已删除。" << Qt::endl;
    return ExitDone;
}

// The arguments are the action, the kind and then the file or id. The kind is checked before the
// action, so a bad kind is a usage error whichever action is named.
int runDoc(AdminContext& ctx) {
    if (ctx.args.size() != 3)
        return ctx.fail(ExitUsage, kUsage);
    const QString caption = captionOfKind(ctx.args.at(1));
    if (caption.isEmpty())
        return ctx.fail(ExitUsage, kUsage);
    if (ctx.args.at(0) == "save")
        return runSave(ctx, caption, ctx.args.at(2));
    if (ctx.args.at(0) == "delete")
        return runDelete(ctx, caption, ctx.args.at(2));
    return ctx.fail(ExitUsage, kUsage);
}

const AdminCommandRegistrar
    doc("doc",
        "--user 用户 doc save 类型 文件.json  从文件保存新单据（类型: sales, purchase-raw, purchase-agency, "
        "production, "
        "transfer, plan；文件含 head、lines，可选 \"approve\": "
        "true；需要“<模块>_新增”权限，审核另需“<模块>_审核”）\n"
        "  --user 用户 doc delete 类型 单据ID  删除未审核的单据（需要“<模块>_删除”权限）",
        runDoc);

} // namespace
