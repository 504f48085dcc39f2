/*
 * Qt Test suite for the SysParameter services, run once per database engine row. It covers
 * navigation and statistics catalogue groups and items in APP_SysParameter, parameter grid rows in
 * APP_PuFlag, and the TfrmSysCz dialog that opens with a code. A catalogue entry is addressed by
 * type, group name and item name, so same-named groups of the two types stay apart. The tests
 * check renames, reorders, refusals of duplicates and reserved names, rights checks, and that a
 * failing batch changes nothing.
 */
#include "IniInfo.h"
#include "ParameterFixture.h"
#include "SysParameterService.h"
#include "VnQuery.h"
#include "frmSysParameter.h"
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace SysParameter;

namespace {

// Message the fixture records when a service refuses a user without the needed right.
const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");

// Keeps only the names of the catalogue entries, in the order the service returned them.
QStringList names(const QList<CatalogueEntry>& entries) {
    QStringList out;
    for (const CatalogueEntry& e : entries)
        out << e.name;
    return out;
}

// Groups "甲组" (items 一, 二, 三) and "乙组" of a type, and a statistics group
// "甲组" with an item of its own.
void addCatalogue(ParameterFixture& f) {
    QVERIFY(AddCatalogueGroup(Navigation, "甲组", true));
    QVERIFY(AddCatalogueGroup(Navigation, "乙组", true));
    for (const QString& item : {"一", "二", "三"})
        QVERIFY(AddCatalogueItem(Navigation, "甲组", item, "5", true));
    QVERIFY(AddCatalogueGroup(Statistics, "甲组", true));
    QVERIFY(AddCatalogueItem(Statistics, "甲组", "统计项", QString(), true));
    // Clears the setup's messages so a test's lastText checks see only what the test itself
    // caused.
    f.messages.clear();
}

} // namespace

class TestParameters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void groupRenameMovesItsOwnItems_data() { TestDatabase::addEngineRows(); }
    void groupRenameMovesItsOwnItems();
    void failedRenameAndReorderChangeNothing_data() { TestDatabase::addEngineRows(); }
    void failedRenameAndReorderChangeNothing();
    void groupNamesOfSettingsSectionsRefused_data();
    void groupNamesOfSettingsSectionsRefused();
    void moduleWithRightsKeepsItsName_data() { TestDatabase::addEngineRows(); }
    void moduleWithRightsKeepsItsName();
    void catalogueNeedsRightAndCode_data();
    void catalogueNeedsRightAndCode();
    void parameterValuesAllOrNothing_data() { TestDatabase::addEngineRows(); }
    void parameterValuesAllOrNothing();
};

// The group's items follow it, the other type's same-named group keeps its
// items; new entries go after the last; a reorder numbers 1, 2, 3.
void TestParameters::groupRenameMovesItsOwnItems() {
    QFETCH(int, engine);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    addCatalogue(f);
    // Only the Navigation group is renamed; the Statistics group also called "甲组" is checked below
    // to keep its item.
    QVERIFY(EditCatalogueGroup(Navigation, "甲组", "丙组", false));
    QCOMPARE(names(CatalogueItems(Navigation, "丙组")), QStringList({"一", "二", "三"}));
    QVERIFY(CatalogueItems(Navigation, "甲组").isEmpty());
    QCOMPARE(names(CatalogueItems(Statistics, "甲组")), QStringList({"统计项"}));
    // Navigation still has groups after the rename: "乙组" and the renamed "丙组".
    QVERIFY(!CatalogueGroups(Navigation).isEmpty());

    // The reorder stores order numbers 1, 2, 3 for 三, 一, 二, so the new item 四 gets 4 and is listed
    // last.
    QVERIFY(SaveCatalogueOrder(Navigation, "丙组", {"三", "一", "二"}));
    QVERIFY(AddCatalogueItem(Navigation, "丙组", "四", "1", true));
    QCOMPARE(names(CatalogueItems(Navigation, "丙组")), QStringList({"三", "一", "二", "四"}));
    // f.count returns the single value its query yields, here the stored order number iXh rather
    // than a row count.
    QCOMPARE(f.count("select iXh from APP_SysParameter where ItemSection='丙组' and ItemName='四'"), 4);

    // An item name already present in the group is refused.
    QVERIFY(!AddCatalogueItem(Navigation, "丙组", "一", "1", true));
    QCOMPARE(f.messages.lastText(), QString("已有相同的项."));
    // A group that still holds items cannot be deleted.
    QVERIFY(!DeleteCatalogueGroup(Navigation, "丙组"));
    QCOMPARE(f.messages.lastText(), QString("存在项目列表，不能删除！"));
}

// A rename whose second statement fails and a reorder that meets a vanished
// entry leave every row as it was and say why; neither reports success.
void TestParameters::failedRenameAndReorderChangeNothing() {
    QFETCH(int, engine);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    addCatalogue(f);
    // Any write that sets ItemSection to "坏组" fails. The items' move therefore fails, and no row
    // named "坏组" may remain afterwards.
    f.failWritesOf("APP_SysParameter", "ItemSection", "坏组");

    QVERIFY(!EditCatalogueGroup(Navigation, "甲组", "坏组", true));
    QVERIFY(f.messages.lastText().startsWith("对不起,数据保存失败!"));
    QCOMPARE(names(CatalogueItems(Navigation, "甲组")), QStringList({"一", "二", "三"}));
    QCOMPARE(f.count("select count(*) from APP_SysParameter where ItemName='坏组'"), 0);

    // Reads the order numbers of the group's items (ItemType=0) in row-id order; all three must
    // still be 1, 2, 3.
    const QString orders =
        "select iXh from APP_SysParameter where ItemSection='甲组' and ItemType=0 order by pId";
    // "已删除" is not an item of the group, so the whole reorder is refused and the three valid names
    // keep their old numbers.
    QVERIFY(!SaveCatalogueOrder(Navigation, "甲组", {"三", "二", "已删除", "一"}));
    QCOMPARE(f.messages.lastText(), QString("该项目已被其他用户修改或删除，请重新打开后再试！"));
    TVnQuery q;
    f.db().Query(orders, {}, q);
    QList<int> stored;
    for (q.First(); !q.Eof(); q.Next())
        stored << q.Field(0).AsInteger();
    QCOMPARE(stored, QList<int>({1, 2, 3}));
}

// Each row gives a catalogue type, a proposed group name and whether it must be refused. The rows
// show letter case and surrounding blanks are ignored in the comparison, and a type-1 group may
// take a name that type 0 may not.
void TestParameters::groupNamesOfSettingsSectionsRefused_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    for (auto engine : TestDatabase::engines()) {
        const QString e = SqlDialect(engine).name() + ": ";
        QTest::newRow(qPrintable(e + "module names")) << int(engine) << 0 << "插件名称" << true;
        QTest::newRow(qPrintable(e + "list queries, other letter case"))
            << int(engine) << 0 << "outlooksql" << true;
        QTest::newRow(qPrintable(e + "group list")) << int(engine) << 0 << "HEADERS" << true;
        QTest::newRow(qPrintable(e + "blanks around")) << int(engine) << 0 << " DGFOOTER " << true;
        QTest::newRow(qPrintable(e + "new name")) << int(engine) << 0 << "新栏目" << false;
        QTest::newRow(qPrintable(e + "statistics are not downloaded"))
            << int(engine) << 1 << "OUTLOOKSQL" << false;
    }
}

// The login download erases the section of every navigation group, so a
// group may not be named after another section of the settings file, by
// adding or by renaming.
void TestParameters::groupNamesOfSettingsSectionsRefused() {
    QFETCH(int, engine);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    // Precondition: the settings file really has a "插件名称" section, so the refusal is tested
    // against an existing one.
    QVERIFY(IniInfo::SectionExists(IniInfo::MainIni(), "插件名称"));
    QVERIFY(AddCatalogueGroup(type, "旧栏目", true));
    const int before = f.count("select count(*) from APP_SysParameter");
    // The rename succeeds exactly when the row expects no refusal; accepted rows end here.
    QCOMPARE(EditCatalogueGroup(type, "旧栏目", name, true), !refused);
    if (!refused)
        return;
    QVERIFY(f.messages.lastText().contains("不能作为栏目名称"));
    // Adding a group with the refused name fails too. The row count then shows neither attempt
    // stored anything, and "旧栏目" still has its single row.
    QVERIFY(!AddCatalogueGroup(type, name, true));
    QVERIFY(f.messages.lastText().contains("不能作为栏目名称"));
    QCOMPARE(f.count("select count(*) from APP_SysParameter"), before);
    QCOMPARE(f.count("select count(*) from APP_SysParameter where ItemName='旧栏目'"), 1);
}

// Rights and settings know a module by its caption: a module with rights
// keeps its name (its icon and use flag still change); one without may be renamed.
void TestParameters::moduleWithRightsKeepsItsName() {
    QFETCH(int, engine);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    addCatalogue(f);
    // This right names item "一" as its RightType, which gives that item a right.
    f.db().Exec("insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) "
                "values(2290,'VnSoft','一','添加','一_添加')");
    // Renaming "一" to "壹" is refused; its row keeps the old name.
    QVERIFY(!EditCatalogueItem(Navigation, "甲组", "一", "甲组", "壹", "5", true));
    QVERIFY(f.messages.lastText().contains("不能改名"));
    QCOMPARE(f.count("select count(*) from APP_SysParameter where ItemName='一' and ItemType=0"), 1);
    // Keeping the name but changing the value to "9" is accepted.
    QVERIFY(EditCatalogueItem(Navigation, "甲组", "一", "甲组", "一", "9", false));
    QCOMPARE(f.scalar("select ItemValue from APP_SysParameter where ItemName='一' and ItemType=0").toString(),
             QString("9"));
    // Item "二" has no right, so it may move to "乙组" under the new name "贰".
    QVERIFY(EditCatalogueItem(Navigation, "甲组", "二", "乙组", "贰", "5", true));
    QCOMPARE(names(CatalogueItems(Navigation, "乙组")), QStringList({"贰"}));
}

// Rows cover the default code typed with surrounding blanks, a near miss, and a code set in the
// settings file that replaces the default (the old code then fails). The last row shows that even
// the default code opens nothing without the administrator right.
void TestParameters::catalogueNeedsRightAndCode_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("unlocked");
    for (auto engine : TestDatabase::engines()) {
        const QString e = SqlDialect(engine).name() + ": ";
        QTest::newRow(qPrintable(e + "default code with blanks")) << int(engine) << true << ""
                                                                  << " kenmar7391 " << true;
        QTest::newRow(qPrintable(e + "wrong code")) << int(engine) << true << ""
                                                    << "kenmar739" << false;
        QTest::newRow(qPrintable(e + "code from the settings")) << int(engine) << true << "本店"
                                                                << "本店" << true;
        QTest::newRow(qPrintable(e + "old code after a change")) << int(engine) << true << "本店"
                                                                 << "kenmar7391" << false;
        QTest::newRow(qPrintable(e + "code without the right")) << int(engine) << false << ""
                                                                << "kenmar7391" << false;
    }
}

// The code opens the dialog only for a holder of "高级设置"; the services
// refuse the others even when called directly.
void TestParameters::catalogueNeedsRightAndCode() {
    QFETCH(int, engine);
    QFETCH(bool, administrator);
    QFETCH(QString, setting);
    QFETCH(QString, typed);
    QFETCH(bool, unlocked);
    ParameterFixture f(engine,
                       administrator ? ParameterFixture::Who::Administrator : ParameterFixture::Who::Clerk);
    QVERIFY(f.ok());
    // An empty setting leaves Security/CatalogueCode as the fixture created it.
    if (!setting.isEmpty())
        IniInfo::WriteString(IniInfo::ConfigIni(), "Security", "CatalogueCode", setting);
    TfrmSysCz form;
    form.edPassword->setText(typed);
    // Acts as pressing Return in the code field, which decides whether the dialog unlocks.
    form.edPasswordReturn();
    QCOMPARE(form.Unlocked(), unlocked);
    // An unlocked dialog has filled its list of groups.
    if (unlocked)
        QVERIFY(form.clbGroups->count() > 0);
    // For a clerk the dialog reported the missing right. The services called directly are refused
    // as well: no group is added and APP_SysRight keeps its rows.
    if (!administrator) {
        QCOMPARE(f.messages.lastText(), kNoRight);
        QVERIFY(!AddCatalogueGroup(Navigation, "新栏目", true));
        QVERIFY(!DeleteRightsWithoutModule());
        QCOMPARE(f.count("select count(*) from APP_SysParameter where ItemName='新栏目'"), 0);
        QVERIFY(f.count("select count(*) from APP_SysRight") > 0);
    }
}

// The grids and switches are stored together: one value too long refuses
// all of them; deleting a switch removes that row only.
void TestParameters::parameterValuesAllOrNothing() {
    QFETCH(int, engine);
    ParameterFixture f(engine);
    QVERIFY(f.ok());
    // The same item name may exist in different groups ("允许负库存" twice), but a second "公司名称" in the
    // company group is refused.
    QVERIFY(SavePuFlag(CompanyGroup, 0, "公司名称", "甲公司"));
    QVERIFY(SavePuFlag(CompanyGroup, 0, "公司电话", "123"));
    QVERIFY(SavePuFlag(OptionGroup, 0, "允许负库存", "1"));
    QVERIFY(SavePuFlag(OtherGroup, 0, "允许负库存", "x"));
    QVERIFY(!SavePuFlag(CompanyGroup, 0, "公司名称", "乙"));
    QCOMPARE(f.messages.lastText(), QString("已有相同的项."));
    const QList<PuFlagRow> company = PuFlagRows(CompanyGroup);
    // Takes the name row as second to last and the phone row as last, relying on PuFlagRows
    // listing the two rows just added at the end of the company group.
    const qint64 nameId = company.at(company.size() - 2).id, phoneId = company.last().id;
    const qint64 switchId = PuFlagRows(OptionGroup).last().id;

    QVERIFY(
        !SaveParameterValues({{nameId, "O'Brien 公司"}, {phoneId, QString(51, 'x')}}, {{switchId, false}}));
    QVERIFY(f.messages.lastText().startsWith("项目值不能超过50个字"));
    QCOMPARE(f.scalar("select PuValue from APP_PuFlag where Sys_PuFlag_Id=?", {nameId}).toString(),
             QString("甲公司"));
    QCOMPARE(f.scalar("select PuValue from APP_PuFlag where Sys_PuFlag_Id=?", {switchId}).toString(),
             QString("1"));

    // A valid batch stores the switch's false as "0" and also writes the company name into the
    // option-list settings file under CompanyGroup.
    QVERIFY(SaveParameterValues({{nameId, "O'Brien 公司"}, {phoneId, "456"}}, {{switchId, false}}));
    QCOMPARE(f.scalar("select PuValue from APP_PuFlag where Sys_PuFlag_Id=?", {nameId}).toString(),
             QString("O'Brien 公司"));
    QCOMPARE(f.scalar("select PuValue from APP_PuFlag where Sys_PuFlag_Id=?", {switchId}).toString(),
             QString("0"));
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), CompanyGroup, "公司名称"),
             QString("O'Brien 公司"));

    // Only the switch row is deleted; the OtherGroup row with the same name remains, so the count
    // is 1.
    QVERIFY(DeletePuFlag(switchId));
    QCOMPARE(f.count("select count(*) from APP_PuFlag where PuFlag='允许负库存'"), 1);
}

QTEST_MAIN(TestParameters)
#include "tst_parameters.moc"
