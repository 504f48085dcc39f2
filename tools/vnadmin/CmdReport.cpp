// vnadmin report: one report template for one or many keys into one file,
// one document after the other (a day's invoices at once).
#include "AdminCommand.h"
#include "IniInfo.h"
#include "Operation.h"
#include "ReportExport.h"
#include "ReportRunner.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QFile>

using namespace VnReport;

namespace {

// Shown when parseRequest fails without setting an error, which covers every fault except an
// unreadable keys file.
const QString kUsage =
    QStringLiteral("用法: vnadmin --user 用户 report 模板 [--key 值]... [--keys-file 文件] "
                   "(--pdf|--xlsx|--csv|--html) 输出文件");

// The parsed command line: the template name, the documents' keys, one output format, and the
// output path.
struct ReportRequest {
    QString name;
    QList<QStringList> keys; // one entry per document: the values of @1, @2, ...
    QString format;          // "pdf", "xlsx", "csv" or "html"
    QString out;
};

// Each line of the file is one document; several keys of one document are
// separated by TAB. Blank lines are skipped.
bool readKeysFile(const QString& path, QList<QStringList>* keys, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("对不起，无法读取关键字文件【%1】！").arg(path);
        return false;
    }
    // The file is read as UTF-8 and split on LF, with CR removed so CRLF files work; for example,
    // "A001\t2\r" becomes ["A001","2"]. Lines that are not blank are not trimmed, so spaces stay
    // part of a key.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        QString clean = line;
        clean.remove(u'\r');
        if (!clean.trimmed().isEmpty())
            keys->append(clean.split(u'\t'));
    }
    return true;
}

// The first argument is the template name; the rest are read as option-value pairs, and a trailing
// option with no value is a usage error.
bool parseRequest(const QStringList& args, ReportRequest* request, QString* error) {
    if (args.isEmpty() || args.first().startsWith("--"))
        return false;
    request->name = args.first();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& option = args.at(i);
        if (i + 1 >= args.size())
            return false;
        const QString value = args.at(++i);
        // Each --key adds a document with one key, so "--key 5 --key 7" gives [["5"],["7"]];
        // documents with several keys come only from a keys file.
        if (option == "--key")
            request->keys.append(QStringList{value});
        else if (option == "--keys-file") {
            if (!readKeysFile(value, &request->keys, error))
                return false;
        } else if (option == "--pdf" || option == "--xlsx" || option == "--csv" || option == "--html") {
            // A second format option is rejected, so the format and the output path are set
            // exactly once.
            if (!request->format.isEmpty())
                return false;
            // The format is the option without its dashes: "--pdf" gives "pdf".
            request->format = option.mid(2);
            request->out = value;
        } else
            return false;
    }
    return !request->format.isEmpty() && !request->out.isEmpty();
}

// The modules whose print list offers the template, directly or through 打印转换.
QStringList modulesOffering(const QString& name) {
    // Every section except FLAG, 打印转换 and the template's own section is read as a module. An item
    // names the template either directly or through its mapping in 打印转换, and the module is listed
    // at most once.
    const QString ini = ReportRunner::ReportIni();
    QStringList modules;
    for (const QString& section : IniInfo::ReadSections(ini)) {
        if (section == QStringLiteral("FLAG") || section == QStringLiteral("打印转换") || section == name)
            continue;
        for (const QString& item : IniInfo::ReadSection(ini, section)) {
            const QString mapped = IniInfo::ReadString(ini, QStringLiteral("打印转换"), item).trimmed();
            if ((mapped.isEmpty() ? item : mapped) == name) {
                modules.append(section);
                break;
            }
        }
    }
    return modules;
}

bool holdsPrintRight(const QStringList& modules) {
    // The print right of any one offering module is enough; an empty list grants nothing.
    for (const QString& module : modules)
        if (CurSoft->Operation()->CheckHaveRight(module + QStringLiteral("_打印"), false))
            return true;
    return false;
}

// Returns true when every data set other than VnCs has no rows, which is also true for an empty
// list.
bool onlyCompanyData(const QList<TReportDataSet>& sets) {
    for (const TReportDataSet& set : sets)
        if (set.name != QStringLiteral("VnCs") && !set.rows.isEmpty())
            return false;
    return true;
}

// One document per key (or the report once when it has no keys), appended.
bool renderAll(AdminContext& ctx, const ReportRequest& request, TRenderedReport* all, AdminExit* code) {
    const QString path = ReportRunner::TemplatePath(ReportRunner::ReportFolder(), request.name);
    const int keyCount = ReportRunner::KeyCount(ReportRunner::ReportIni(), request.name);
    // A report with no keys is rendered once with an empty value list; runReport has already
    // rejected keys for such a report.
    QList<QStringList> documents = request.keys;
    if (keyCount == 0)
        documents = {QStringList()};
    for (const QStringList& values : documents) {
        // Each document must carry exactly keyCount values; for example, keyCount 2 with a line
        // "A001" stops the whole run with ExitUsage.
        if (values.size() != keyCount) {
            *code = ExitUsage;
            ctx.fail(ExitUsage, QStringLiteral("对不起，报表〖%1〗每份需要 %2 个关键字，给出的是【%3】！")
                                    .arg(request.name)
                                    .arg(keyCount)
                                    .arg(values.join(QStringLiteral("\t"))));
            return false;
        }
        // The key values are bound as strings, in order, to @1, @2 and so on.
        QVariantList bound;
        for (const QString& v : values)
            bound.append(v);
        QList<TReportDataSet> sets;
        TRenderedReport one;
        QString error;
        if (!ReportRunner::ReportDataSets(ctx.db(), request.name, ReportRunner::KeyFragments(bound), &sets,
                                          &error) ||
            !ReportRunner::RenderReport(path, sets, &one, &error)) {
            *code = ExitFailed;
            ctx.fail(ExitFailed, error);
            return false;
        }
        // A keyed document that matched nothing beyond the company data stops the run with
        // ExitRefused instead of producing an empty page.
        if (keyCount > 0 && onlyCompanyData(sets)) {
            *code = ExitRefused;
            ctx.fail(ExitRefused, QStringLiteral("对不起，关键字【%1】没有对应的资料，报表〖%2〗没有输出！")
                                      .arg(values.join(QStringLiteral("\t")), request.name));
            return false;
        }
        // Each rendered document is appended to the combined report, in the order its keys were
        // given.
        ReportRenderer::Append(*all, one);
    }
    return true;
}

// parseRequest admits only four formats, so html is reached only for "html".
bool exportTo(const TRenderedReport& report, const ReportRequest& request, QString* error) {
    if (request.format == "pdf")
        return ReportExport::ToPdf(report, request.out, error);
    if (request.format == "xlsx")
        return ReportExport::ToXlsx(report, request.out, error);
    if (request.format == "csv")
        return ReportExport::ToCsv(report, request.out, error);
    return ReportExport::ToHtml(report, request.out, error);
}

int runReport(AdminContext& ctx) {
    ReportRequest request;
    QString error;
    if (!parseRequest(ctx.args, &request, &error))
        return ctx.fail(ExitUsage, error.isEmpty() ? kUsage : error);
    const QString ini = ReportRunner::ReportIni();
    // The template's section in the report ini is checked before login, as are the key rules that
    // follow.
    if (!IniInfo::SectionExists(ini, request.name))
        return ctx.fail(ExitUsage,
                        QStringLiteral("对不起，报表〖%1〗在 %2 中没有定义！").arg(request.name, ini));
    const int keyCount = ReportRunner::KeyCount(ini, request.name);
    if (keyCount > 0 && request.keys.isEmpty())
        return ctx.fail(
            ExitUsage,
            QStringLiteral("对不起，报表〖%1〗需要关键字（--key 或 --keys-file）！").arg(request.name));
    if (keyCount == 0 && !request.keys.isEmpty())
        return ctx.fail(
            ExitUsage, QStringLiteral("对不起，报表〖%1〗没有关键字，不能按 --key 输出！").arg(request.name));
    // Login asks for no right here; the template's print right is checked once the offering
    // modules are known.
    const AdminExit login = ctx.login(QString());
    if (login != ExitDone)
        return login;
    const QStringList modules = modulesOffering(request.name);
    TRenderedReport all;
    try {
        // With no offering module there is no right to hold, so the command is refused with a
        // message saying so.
        if (!holdsPrintRight(modules)) {
            const QString rights =
                modules.isEmpty()
                    ? QStringLiteral("没有模块提供该报表")
                    : QStringLiteral("需要“%1_打印”").arg(modules.join(QStringLiteral("_打印”或“")));
            return ctx.fail(
                ExitRefused,
                QStringLiteral("对不起，您没有打印报表〖%1〗的权限（%2）！").arg(request.name, rights));
        }
        AdminExit code = ExitDone;
        // renderAll has already printed its message, and it sets code to the exit status to
        // return.
        if (!renderAll(ctx, request, &all, &code))
            return code;
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, "数据库错误: " + e.message());
    }
    // Nothing is exported until every document has rendered, so a failing document stops the
    // command before export.
    if (!exportTo(all, request, &error))
        return ctx.fail(ExitFailed, error);
    ctx.out << QStringLiteral("已输出 %1 页到 %2").arg(all.pages.size()).arg(request.out) << Qt::endl;
    return ExitDone;
}

AdminCommandRegistrar
    reportCommand("report",
                  "--user 用户 report 模板 [--key 值]... [--keys-file 文件] "
                  "(--pdf|--xlsx|--csv|--html) 输出文件  按关键字输出报表，多份依次输出到一个文件"
                  "（关键字文件每行一份，多个关键字以 TAB 分隔；需要提供该报表的模块的“打印”权限）",
                  runReport, true);

} // namespace
