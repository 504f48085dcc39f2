// Pictures of the sales list, the sales form with lines and the batch form
// for docs/, taken on a demo database:
//   xvfb-run -a build/tests/docshots docs/
#include "DocumentApproval.h"
#include "HqModuleFrame.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "SchemaInstaller.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSoft.h"
#include "frm_SaMain.h"
#include "frm_SaMain_Pc.h"
#include <QApplication>
#include <QTableView>
#include <QTimer>

namespace {

bool save(QWidget* w, const QString& path) {
    w->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return w->grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/");
    TestHome home;
    home.copyDist();
    TestDatabase t(SqlDialect::SQLite);
    t.install(true);
    TSchemaInstaller installer(&t.db(), qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema");
    for (const auto& step : installer.DemoApprovals())
        ApplyDemoStep(step.action, step.kind, step.headId);
    t.db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash("pw")});
    RecordingMessageService messages;
    TMySoft soft;
    CurSoft = &soft;
    if (!soft.CheckLogin("admin", "pw"))
        return 1;

    TModulePlugin module("Invx_YwGLYWPlugin", "业务管理", FrameClass<Invx_YwGL::THqModuleFrame>());
    QWidget page;
    page.resize(1100, 420);
    auto* frame = qobject_cast<Invx_YwGL::THqModuleFrame*>(module.ShowInParent(&page));
    module.ExecuteCommand(QStringLiteral("销售管理"));
    frame->resize(page.size());
    bool ok = save(&page, out + "sales-list.png");

    TEntityManager manager;
    manager.SetCaption(QStringLiteral("销售管理"));
    manager.GetIniParams();
    TVnQuery current;
    t.db().Query("select * from Yw_SaHead where SaHead_Id=3", {}, current);
    manager.DataSet = &current;
    Invx_YwGL::TfrmSaMain form;
    form.FEntityManager = &manager;
    form.FAction = faEdit;
    ok = form.DoShow() && save(&form, out + "sales-form.png") && ok;

    Invx_YwGL::TfrmSaMain_Pc batches;
    ok = batches.LoadDocument("3") && save(&batches, out + "sales-batches.png") && ok;
    return ok ? 0 : 1;
}
