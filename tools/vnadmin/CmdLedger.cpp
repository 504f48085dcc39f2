// vnadmin approve / withdraw / allocate / check-sales / tidy: the stock ledger
// from the shell, through the same services the business module calls.
#include "AdminCommand.h"
#include "DocumentApproval.h"
#include "InvxAppVcl.h"
#include "InvxYwApp.h"
#include "VnDbAction.h"
#include "VnSoft.h"

namespace {

// Module name that prefixes the sales rights: "_批次信息" for allocate, and "_审核" for check-sales and
// tidy.
const QString kSales = QStringLiteral("销售管理");

// Accepts only a whole positive number: "42" gives 42 and true, while "0", "-5" and "4x" give
// false.
bool parseHeadId(const QString& text, qint64* id) {
    bool ok = false;
    *id = text.toLongLong(&ok);
    return ok && *id > 0;
}

// Logs in with the right a user of the module needs and names the approver.
AdminExit loginFor(AdminContext& ctx, const QString& right) {
    const AdminExit login = ctx.login(right);
    // The service's user name is set only after a successful login, taken from the logged-in
    // session.
    if (login == ExitDone)
        CurInvxYwApp->SetCurUserName(CurSoft->FInfo.CurUserName);
    return login;
}

// A database error maps to ExitFailed, and any other refusal from the ledger service maps to
// ExitRefused.
int failureCode(bool dbError) {
    return dbError ? ExitFailed : ExitRefused; // the message is already on stderr
}

int runApproveOrWithdraw(AdminContext& ctx, bool approve) {
    const QString verb = approve ? "approve" : "withdraw";
    qint64 id = 0;
    // Three checks give the usage message: two arguments, a known document kind, and a positive
    // id.
    if (ctx.args.size() != 2 || !IsDocumentKind(ctx.args.at(0)) || !parseHeadId(ctx.args.at(1), &id))
        return ctx.fail(ExitUsage,
                        "用法: vnadmin --user 用户 " + verb + " purchase|production|transfer|sales 单据ID");
    const QString kind = ctx.args.at(0);
    // The database is opened before the caption is derived and before login; on failure only
    // ExitFailed is returned from here.
    if (!ctx.openDatabase())
        return ExitFailed;
    const QString caption = DocumentModuleCaption(kind, id);
    // The right is built from the document's module caption: "_审核" for approve and "_反审核" for
    // withdraw.
    const AdminExit login = loginFor(ctx, caption + (approve ? "_审核" : "_反审核"));
    if (login != ExitDone)
        return login;
    bool dbError = false;
    // Only a sales approval runs the shortage check; a shortage is a warning on stderr, and the
    // approval still goes ahead.
    if (approve && kind == "sales") {
        try {
            const QString shortGoods = CurInvxYwApp->CheckCanSaSh(QString::number(id));
            if (!shortGoods.isEmpty())
                ctx.err << "注意：商品【" << shortGoods << "】当前库存不足够，审核后库存将出现负数。"
                        << Qt::endl;
        } catch (const TDbError& e) {
            return ctx.fail(ExitFailed, "数据库错误: " + e.message());
        }
    }
    // The service reports its outcome through the return value and sets dbError to tell a database
    // failure from a refusal.
    const bool ok = approve ? ApproveDocument(kind, id, nullptr, &dbError)
                            : WithdrawDocument(kind, id, nullptr, &dbError);
    if (!ok)
        return failureCode(dbError);
    ctx.out << caption << " " << id << (approve ? " 已审核。" : " 已反审核。") << Qt::endl;
    return ExitDone;
}

int runApprove(AdminContext& ctx) {
    return runApproveOrWithdraw(ctx, true);
}

int runWithdraw(AdminContext& ctx) {
    return runApproveOrWithdraw(ctx, false);
}

int runAllocate(AdminContext& ctx) {
    qint64 id = 0;
    // allocate takes exactly one positive sales document id.
    if (ctx.args.size() != 1 || !parseHeadId(ctx.args.at(0), &id))
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 allocate 销售单ID");
    const AdminExit login = loginFor(ctx, kSales + "_批次信息");
    if (login != ExitDone)
        return login;
    bool dbError = false;
    // The allocation goes through the same service call as the business module, with nullptr
    // passed for its second argument.
    if (!AllocateSalesDocument(id, nullptr, &dbError))
        return failureCode(dbError);
    ctx.out << kSales << " " << id << " 已分配批次。" << Qt::endl;
    return ExitDone;
}

int runCheckSales(AdminContext& ctx) {
    qint64 id = 0;
    if (ctx.args.size() != 1 || !parseHeadId(ctx.args.at(0), &id))
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 check-sales 销售单ID");
    const AdminExit login = loginFor(ctx, kSales + "_审核");
    if (login != ExitDone)
        return login;
    try {
        // A missing document must not read as "no shortage".
        if (ctx.db()
                ->ScalarQuery("select count(*) from " + TDBAction::Prefix() + "Yw_SaHead where SaHead_Id=?",
                              {id})
                .AsInteger() == 0)
            return ctx.fail(ExitRefused, "对不起，该单据不存在！（销售单ID " + QString::number(id) + "）");
        // Unlike approve, the shortage list is the command's own output on stdout; an empty output
        // means no shortage, which is trusted only because existence was checked first.
        const QString goods = CurInvxYwApp->CheckCanSaSh(QString::number(id));
        if (!goods.isEmpty())
            ctx.out << goods << Qt::endl;
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, "数据库错误: " + e.message());
    }
    return ExitDone;
}

// The tidy runs with every sales approval, so whoever may approve sales may run it.
int runTidy(AdminContext& ctx) {
    if (!ctx.args.isEmpty())
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 tidy");
    const AdminExit login = loginFor(ctx, kSales + "_审核");
    if (login != ExitDone)
        return login;
    // A non-zero result from KcDataZl ends the command with ExitFailed, and no message is printed
    // here.
    if (CurInvxApp->KcDataZl() != 0)
        return ExitFailed;
    ctx.out << "库存整理完成。" << Qt::endl;
    return ExitDone;
}

// Each registrar binds a command name and its help text to its handler.
AdminCommandRegistrar approveCommand("approve",
                                     "--user 用户 approve 类型 单据ID  审核单据（类型: "
                                     "purchase|production|transfer|sales；需要“<模块>_审核”权限）",
                                     runApprove);
AdminCommandRegistrar
    withdrawCommand("withdraw", "--user 用户 withdraw 类型 单据ID  反审核单据（需要“<模块>_反审核”权限）",
                    runWithdraw);
AdminCommandRegistrar
    allocateCommand("allocate",
                    "--user 用户 allocate 销售单ID  按先进先出分配销售单批次（需要“销售管理_批次信息”权限）",
                    runAllocate);
AdminCommandRegistrar
    checkSalesCommand("check-sales",
                      "--user 用户 check-sales 销售单ID  列出库存不足的商品名称（需要“销售管理_审核”权限）",
                      runCheckSales);
AdminCommandRegistrar
    tidyCommand("tidy",
                "--user 用户 tidy  库存整理：负数批次用同一商品同一仓库的正数批次冲抵（需要“销售管理_审核”权限）",
                runTidy);

} // namespace
