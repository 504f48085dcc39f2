/*
 * Exercises four small dialogs against a freshly installed database: the common-phrase picker, the
 * combo-box item editor, the object picture form and the bound picture control. Each test builds a
 * DialogFixture and drives the form through its public slots as a user would. It then checks the
 * widgets, the recorded messages and the database rows. Modal dialogs opened by helper functions
 * are answered by OnNextModal callbacks registered before the call, and confirmations are answered
 * in advance by queueing replies on the fixture's message recorder. Test strings carry quotes,
 * dashes and percent signs so that quoting in SQL and in settings files is exercised.
 */
#include "ADOCachedControl.h"
#include "DialogFixture.h"
#include "IniInfo.h"
#include "VnDBImage.h"
#include "VnQuery.h"
#include "frm_ObjPic.h"
#include "frm_SetComboxItems.h"
#include "frm_VnCommonWord.h"
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// Each word is typed into the editable combo and committed with Add, so it passes the same checks
// as a user entry; the list then holds only the words the form accepted.
void addWords(TfrmVnCommonWord& form, const QStringList& words) {
    for (const QString& w : words) {
        form.CommonWordW->setEditText(w);
        form.btnAddClick();
    }
}

// Collects the item texts in row order so they can be compared with a QStringList.
QStringList listed(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Matches on the second column (index 1) and returns -1 when no row holds the name; every row is
// expected to have an item in that column.
int rowOf(QTableWidget* grid, const QString& name) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1)->text() == name)
            return r;
    return -1;
}

} // namespace

// The _data slots add one row per database engine, so those tests run once per engine;
// pictureControl has no _data slot and runs on SQLite only.
class TestSmallDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void commonWords_data() { TestDatabase::addEngineRows(); }
    void commonWords();
    void comboItems_data() { TestDatabase::addEngineRows(); }
    void comboItems();
    void objectPicture_data() { TestDatabase::addEngineRows(); }
    void objectPicture();
    void pictureControl();
};

// Picking the first and third phrase gives them joined by "\"; a phrase of
// another type is refused; cancel and "nothing checked" give empty text.
void TestSmallDialogs::commonWords() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    {
        // 备注 is the phrase type; the list shows only phrases of the type the form was opened with.
        TfrmVnCommonWord form("备注");
        form.LoadWords();
        // The blank entry is refused, so three phrases are listed, and the order field then stands
        // at 4, one past the count.
        addWords(form, {"甲 O'Brien", "乙 --", "丙 100%", "  "});
        QCOMPARE(listed(form.cbCommonWord), QStringList({"甲 O'Brien", "乙 --", "丙 100%"}));
        QCOMPARE(form.CommonWord_OrderW->value(), 4);
        form.cbCommonWord->item(0)->setCheckState(Qt::Checked);
        form.cbCommonWord->item(2)->setCheckState(Qt::Checked);
        // Checked items are joined with a backslash in list order, so items 0 and 2 give the first
        // and third phrase.
        form.btnOkClick();
        QCOMPARE(form.Result(), QString("甲 O'Brien\\丙 100%"));
    }
    {
        TfrmVnCommonWord other("说明");
        other.LoadWords();
        // A new type starts empty, but the duplicate check below spans all types: both additions
        // are refused and the table still holds three rows.
        QCOMPARE(other.cbCommonWord->count(), 0);
        addWords(other, {"乙 --"});
        QCOMPARE(f.messages.lastText(), QString("该常用语已存在！"));
        // Cleared so the next lastText comes from the second refusal and not from the first.
        f.messages.messages.clear();
        addWords(other, {"甲 o'brien"}); // duplicate tests ignore letter case
        QCOMPARE(f.messages.lastText(), QString("该常用语已存在！"));
        QCOMPARE(f.scalar("select count(*) from APP_CommonWord").toInt(), 3);
        // With nothing checked, OK gives an empty result.
        other.btnOkClick();
        QCOMPARE(other.Result(), QString());
    }
    QObject watch;
    // The callback is registered before the call that opens the modal form and acts on it once it
    // is shown; cancelling discards the checked item, so GetCommonWord returns empty.
    OnNextModal(&watch, [](QWidget* w) {
        auto* form = qobject_cast<TfrmVnCommonWord*>(w);
        QVERIFY(form);
        form->cbCommonWord->item(1)->setCheckState(Qt::Checked);
        form->btnCancel->click();
    });
    QCOMPARE(f.db().GetCommonWord("备注"), QString());
    QObject watch2;
    // Checking item 1 and pressing OK makes ShowCommonWord return that single phrase.
    OnNextModal(&watch2, [](QWidget* w) {
        auto* form = qobject_cast<TfrmVnCommonWord*>(w);
        form->cbCommonWord->item(1)->setCheckState(Qt::Checked);
        form->btnOk->click();
    });
    QCOMPARE(ShowCommonWord("备注"), QString("乙 --"));

    // Deleting removes the checked phrases of this type only.
    f.messages.answers.enqueue(true);
    // The true queued just above answers the confirmation that btnDelClick asks for.
    TfrmVnCommonWord form("备注");
    form.LoadWords();
    form.cbCommonWord->item(0)->setCheckState(Qt::Checked);
    form.btnDelClick();
    QCOMPARE(listed(form.cbCommonWord), QStringList({"乙 --", "丙 100%"}));
}

// Adding, moving and marking the default end up in the database and, on
// close, in the list's section of OptionList.ini and in the combo box.
void TestSmallDialogs::comboItems() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    QComboBox combo;
    // The combo's hint property names the option list; it holds a quote to test quoting in SQL and
    // in the ini section name.
    combo.setProperty("hint", "测试'列表");
    TfrmSetComboxItems form(&combo);
    QVERIFY(form.FormShow());
    // FormShow creates the list when none exists; the query below expects it under the 基本设置 group.
    QVERIFY(form.ListId() > 0);
    QCOMPARE(f.scalar("select OptionList_Group from APP_OptionList where OptionList_Name=?", {"测试'列表"})
                 .toString(),
             QString("基本设置"));
    // Each name is typed and committed with OK, adding one row per item.
    for (const char* item : {"现金", "O'Brien", "100%"}) {
        form.OptionItem_NameW->setText(item);
        form.btnOkClick();
    }
    QCOMPARE(form.DbgMain->rowCount(), 3);
    // Rows are looked up by name each time because moving them changes their positions.
    form.DbgMain->selectRow(rowOf(form.DbgMain, "100%"));
    form.btUpClick(); // 现金, 100%, O'Brien
    form.DbgMain->selectRow(rowOf(form.DbgMain, "现金"));
    form.btDownClick(); // 100%, 现金, O'Brien
    form.DbgMain->selectRow(rowOf(form.DbgMain, "O'Brien"));
    // Button1 marks the selected row as default; marking a second row moves the default rather
    // than adding one.
    form.Button1Click();
    form.DbgMain->selectRow(rowOf(form.DbgMain, "现金"));
    form.Button1Click(); // only one default
    QCOMPARE(f.scalar("select count(*) from APP_OptionItem where OptionList_ID=? and OptionItem_Value='默认'",
                      {form.ListId()})
                 .toInt(),
             1);
    // Closing writes the list, in its current order, to the section named by the hint and refills
    // the combo, selecting the default.
    form.FormClose();

    // Each item maps to its value, 默认 for the default and empty otherwise, in the order left by
    // the two moves.
    const QList<QPair<QString, QString>> expected{{"100%", ""}, {"现金", "默认"}, {"O'Brien", ""}};
    QCOMPARE(IniInfo::ReadSectionValues(IniInfo::OptionListIni(), "测试'列表"), expected);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemText(2), QString("O'Brien"));
    QCOMPARE(combo.currentText(), QString("现金"));

    TfrmSetComboxItems again(&combo);
    QVERIFY(again.FormShow());
    QCOMPARE(again.ListId(), form.ListId()); // the list is found, not created twice
    again.DbgMain->selectRow(rowOf(again.DbgMain, "现金"));
    // Button2 clears the default on the selected row, so after closing the ini value is empty
    // rather than absent (the fallback x is not returned) and the combo has no current item.
    again.Button2Click();
    again.FormClose();
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "测试'列表", "现金", "x"), QString(""));
    QCOMPARE(combo.currentIndex(), -1);
}

// A JPEG saved for an object reads back byte for byte; saving again keeps
// one row; a file that is no JPEG is refused.
void TestSmallDialogs::objectPicture() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    // A 40x30 image saved as JPEG gives a real file, while note.jpg has the right extension but
    // text content, so LoadFile has to judge by content.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString jpeg = f.home.file("pic.jpg");
    QVERIFY(image.save(jpeg, "JPEG"));
    f.home.writeFile("note.jpg", "not a picture");

    // The arguments are the object id, an object type holding a quote, and a name; the id and type
    // are matched in the count query below.
    TfrmObjPic form("5", "商品'", "黄油");
    QVERIFY(form.FormShow());
    QVERIFY(form.PictureBytes().isEmpty());
    QVERIFY(!form.LoadFile(f.home.file("note.jpg")));
    QCOMPARE(f.messages.lastText(), QString("对不起，该文件不是可读取的JPG图片！"));
    QVERIFY(form.LoadFile(jpeg));
    // Saving twice must update the one Jb_OleData row for this id and type rather than insert a
    // second.
    QVERIFY(form.Save());
    QVERIFY(form.Save());
    QCOMPARE(f.scalar("select count(*) from Jb_OleData where ObjId=5 and ObjType=?", {"商品'"}).toInt(), 1);

    TfrmObjPic reread("5", "商品'", "黄油");
    QVERIFY(reread.FormShow());
    QFile file(jpeg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The stored bytes equal the file's bytes, so the JPEG is kept as loaded, not re-encoded.
    QCOMPARE(reread.PictureBytes(), file.readAll());
    QVERIFY(reread.SaveAs(f.home.file("copy.jpg")));
    QVERIFY(QImage(f.home.file("copy.jpg")).size() == QSize(40, 30));

    // Another id with the same type has no picture.
    TfrmObjPic other("6", "商品'", "");
    QVERIFY(other.FormShow());
    QVERIFY(other.PictureBytes().isEmpty());
    // An id that is not a plain number makes FormShow fail rather than match every row.
    TfrmObjPic bad("5 or 1=1", "商品'", "");
    QVERIFY(!bad.FormShow());
}

// The picture control writes a JPEG file into the bound field of the
// current line, shows it, and cuts and pastes it through the clipboard.
void TestSmallDialogs::pictureControl() {
    DialogFixture f{SqlDialect::SQLite};
    QVERIFY(f.ok());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString jpeg = f.home.file("pic.jpg");
    QVERIFY(image.save(jpeg, "JPEG"));
    f.home.writeFile("note.jpg", "not a picture");
    TADOCachedControl lines;
    // The parameter -1 binds the cached lines to Jb_OleData rows with ObjId -1, and Append gives
    // one current line for the control to write into.
    lines.InitData("0", "Jb_OleData", "select * from Jb_OleData where ObjId=?", "OleData_Id", {-1});
    lines.Append();

    TVnDBImage view;
    view.SetDataField(&lines, "PicOle");
    QVERIFY(view.Picture().isNull());
    // Content that is not JPEG is refused and leaves the field unset.
    QVERIFY(!view.SaveJPEGToDB(f.home.file("note.jpg")));
    QVERIFY(view.SaveJPEGToDB(jpeg));
    QFile file(jpeg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The field holds the file's bytes unchanged.
    QCOMPARE(lines.FieldByName("PicOle").AsBytes(), file.readAll());
    QCOMPARE(view.Picture().size(), QSize(40, 30));

    // A second control bound to the same field reads the picture from the line, not from the first
    // control.
    TVnDBImage other;
    other.SetDataField(&lines, "PicOle");
    QCOMPARE(other.Picture().size(), QSize(40, 30));
    // Cut empties both the field and the view and puts the image on the clipboard.
    other.CutToClipboard();
    QVERIFY(lines.FieldByName("PicOle").IsNull());
    QVERIFY(other.Picture().isNull());
    // Where the clipboard holds no image after the cut, the paste half cannot be checked and is
    // skipped.
    if (QGuiApplication::clipboard()->image().isNull())
        QSKIP("no clipboard on this platform");
    QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(other.Picture().size(), QSize(40, 30));
    QImage stored;
    // The pasted image is stored as JPEG bytes, so it decodes with the JPEG format at 40x30.
    QVERIFY(stored.loadFromData(lines.FieldByName("PicOle").AsBytes(), "JPEG"));
    QCOMPARE(stored.size(), QSize(40, 30));
    other.ReadOnly = true;
    other.CutToClipboard();
    QVERIFY(!lines.FieldByName("PicOle").IsNull()); // read-only keeps the picture
}

QTEST_MAIN(TestSmallDialogs)
#include "tst_smalldialogs.moc"
