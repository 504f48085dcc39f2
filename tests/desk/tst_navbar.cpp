// The navigation bar built from a sample SYS_HQ.ini, checked through its widgets.
#include "TestHome.h"
#include "VnNavBar.h"
#include "VnWinSkin.h"
#include "frm_Main.h"
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// Four headers. 商品资料=5 gives that group a large image index of 5, and empty values fall back to 1.
// In UseSmallImages only upper-case "Y" counts, so 进销存业务=y stays large. 调拨管理 has an empty value
// and 生产成品信息 a non-numeric one. 空栏目 has an empty section and 无节栏目 has no section at all.
const char SampleIni[] = "[headers]\n"
                         "进销存业务=\n"
                         "商品资料=5\n"
                         "空栏目=\n"
                         "无节栏目=\n"
                         "[UseSmallImages]\n"
                         "商品资料=Y\n"
                         "进销存业务=y\n"
                         "[进销存业务]\n"
                         "原料进货管理=0\n"
                         "销售管理=3\n"
                         "调拨管理=\n"
                         "[商品资料]\n"
                         "原材料信息=7\n"
                         "生产成品信息=abc\n"
                         "[空栏目]\n";

// Both helpers convert to ARGB32 so that two images compare equal by pixels, whatever format their
// pixmaps had.
QImage image(const QIcon& icon, int size) {
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage image(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test fixture for TVnNavBar. init gives every test function a fresh home holding the sample
// file and a link to the shipped icons.
class TestNavBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void groupsAndItemsFollowTheFile();
    void largeAndSmallImagesOfTheLinks();
    void clickingALinkNamesItsGroupAndItem();
    void atMostSixLargeGroupButtons();
    void missingFileGivesAnEmptyBar();

private:
    QScopedPointer<TestHome> m_home;
    QString m_ini;
};

void TestNavBar::init() {
    m_home.reset(new TestHome);
    // The shipped icons, linked rather than copied (copying syncs every file).
    QVERIFY(QFile::link(qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/dist/Sys", m_home->file("Sys")));
    m_ini = m_home->file("Config/SYS_HQ.ini");
    m_home->writeFile("Config/SYS_HQ.ini", SampleIni);
}

void TestNavBar::groupsAndItemsFollowTheFile() {
    TVnNavBar bar;
    LoadNavigationBar(m_ini, &bar);
    // After two loads the counts below must still be those of a single load.
    LoadNavigationBar(m_ini, &bar); // a rebuild replaces, never appends
    QCOMPARE(bar.GroupCount(), 4);
    const QStringList groups = {"进销存业务", "商品资料", "空栏目", "无节栏目"};
    const QList<int> large = {1, 5, 1, 1};
    const QList<bool> small = {false, true, false, false}; // only "Y" switches small images on
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(bar.Group(i).caption, groups[i]);
        // A group's small image index is its position among the headers: 0, 1, 2, 3.
        QCOMPARE(bar.Group(i).smallImageIndex, i);
        QCOMPARE(bar.Group(i).largeImageIndex, large[i]);
        QCOMPARE(bar.Group(i).useSmallImages, small[i]);
    }
    const auto& g0 = bar.Group(0).items;
    QCOMPARE(g0.size(), 3);
    QCOMPARE(g0[0].caption, QString("原料进货管理"));
    QCOMPARE(g0[1].caption, QString("销售管理"));
    QCOMPARE(g0[2].caption, QString("调拨管理"));
    QCOMPARE(g0[0].largeImageIndex, 0);
    // An item's value sets its image index. 原料进货管理=0 gives large image 0, and 销售管理=3 gives small
    // image 3.
    QCOMPARE(g0[1].smallImageIndex, 3);
    QCOMPARE(g0[2].largeImageIndex, 1); // empty value: default 1
    const auto& g1 = bar.Group(1).items;
    QCOMPARE(g1.size(), 2);
    QCOMPARE(g1[0].smallImageIndex, 7);
    QCOMPARE(g1[1].smallImageIndex, 1);    // not a number: default 1
    QVERIFY(bar.Group(2).items.isEmpty()); // empty section
    QVERIFY(bar.Group(3).items.isEmpty()); // no section
    // Five items in all: three in the first group and two in the second. The two empty groups add
    // none.
    QCOMPARE(bar.ItemCount(), 5);
    const auto buttons = bar.GroupButtons();
    QCOMPARE(buttons.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(buttons[i]->text(), groups[i]);
        QCOMPARE(buttons[i]->toolTip(), groups[i]);
    }
    // The second group's button shows large image 5, taken from its header value.
    QCOMPARE(image(buttons[1]->icon(), 32), image(TNavIcons::Large(5)));
}

// The shipped set must reach at least index 87 for both sizes.
void TestNavBar::largeAndSmallImagesOfTheLinks() {
    QVERIFY(!TNavIcons::Large(87).isNull());
    QVERIFY(!TNavIcons::Small(87).isNull());
    TVnNavBar bar;
    LoadNavigationBar(m_ini, &bar);
    bar.show();
    QListWidget* links = bar.LinkList();
    QCOMPARE(bar.ActiveGroup(), 0);
    QCOMPARE(links->count(), 3);
    // The first group uses large images, so the links get 32-pixel icons with the caption set
    // below the icon. The row must be at least the icon height plus one line of text.
    QCOMPARE(links->iconSize(), QSize(32, 32));
    // A large link stands as a picture above its caption.
    QVERIFY(links->visualItemRect(links->item(0)).height() >= 32 + links->fontMetrics().height());
    QCOMPARE(image(links->item(1)->icon(), 32), image(TNavIcons::Large(3)));
    QCOMPARE(image(links->item(0)->icon(), 32), image(TNavIcons::Large(0)));
    // This check makes sure the two large images differ, so the equality checks above can tell
    // items apart.
    QVERIFY(image(links->item(0)->icon(), 32) != image(TNavIcons::Large(3)));

    // 商品资料 has UseSmallImages=Y, so its links switch to 16-pixel icons and rows lower than 32
    // pixels.
    QTest::mouseClick(bar.GroupButtons()[1], Qt::LeftButton);
    QCOMPARE(bar.ActiveGroup(), 1);
    QCOMPARE(links->count(), 2);
    QCOMPARE(links->iconSize(), QSize(16, 16));
    QVERIFY(links->visualItemRect(links->item(0)).height() < 32);
    QCOMPARE(links->item(0)->text(), QString("原材料信息"));
    QCOMPARE(image(links->item(0)->icon(), 16), image(TNavIcons::Small(7)));

    // Selecting the empty-section group clears the list instead of keeping the previous links.
    QTest::mouseClick(bar.GroupButtons()[2], Qt::LeftButton);
    QCOMPARE(links->count(), 0);
}

void TestNavBar::clickingALinkNamesItsGroupAndItem() {
    TVnNavBar bar;
    LoadNavigationBar(m_ini, &bar);
    bar.resize(148, 600);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // LinkClicked carries the group caption first and the item caption second.
    QSignalSpy spy(&bar, &TVnNavBar::LinkClicked);
    QTest::mouseClick(bar.GroupButtons()[1], Qt::LeftButton);
    QListWidget* links = bar.LinkList();
    QTest::mouseClick(links->viewport(), Qt::LeftButton, {}, links->visualItemRect(links->item(1)).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toString(), QString("商品资料"));
    QCOMPARE(spy.first().at(1).toString(), QString("生产成品信息"));
}

// Eight headers with empty values. Buttons before MaxLargeGroups show text beside the icon, the
// rest show only the icon. Every button keeps its caption as a tooltip.
void TestNavBar::atMostSixLargeGroupButtons() {
    QByteArray ini = "[headers]\n";
    for (int i = 1; i <= 8; ++i)
        ini += QString("栏目%1=\n").arg(i).toUtf8();
    m_home->writeFile("Config/SYS_HQ.ini", ini);
    TVnNavBar bar;
    LoadNavigationBar(m_ini, &bar);
    const auto buttons = bar.GroupButtons();
    QCOMPARE(buttons.size(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(buttons[i]->toolButtonStyle(),
                 i < TVnNavBar::MaxLargeGroups ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        QCOMPARE(buttons[i]->toolTip(), QString("栏目%1").arg(i + 1));
    }
    // The overflow buttons show the group's small image, numbered by position.
    QCOMPARE(image(buttons[7]->icon(), 16), image(TNavIcons::Small(7)));
}

// A path that does not exist loads as zero groups and no buttons, without failing.
void TestNavBar::missingFileGivesAnEmptyBar() {
    TVnNavBar bar;
    LoadNavigationBar(m_home->file("Config/none.ini"), &bar);
    QCOMPARE(bar.GroupCount(), 0);
    QCOMPARE(bar.LinkList()->count(), 0);
    QVERIFY(bar.GroupButtons().isEmpty());
}

QTEST_MAIN(TestNavBar)
#include "tst_navbar.moc"
