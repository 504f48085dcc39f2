/*
 * Exercises TVnForm and its TVnDosMove key navigator under QtTest. Enter and the arrow keys must
 * move focus along the tab order, and Enter in a grid must step to the next cell. A form key
 * handler must run before the navigator, and a second navigator on one form must be refused. When
 * shown, the form must fill combo boxes from Config/OptionList.ini and set its font, cursors and
 * input method. Each test shows its form and waits for it to become active before sending keys,
 * because focus and key routing only work in an active window.
 */
#include "IniInfo.h"
#include "TestHome.h"
#include "VnDosMove.h"
#include "VnForm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

namespace {

// A form with edits in a tab order that differs from their creation order,
// a disabled edit, a label, a check box, a multi-line edit and a button.
struct EditForm {
    // The form parents every widget below, so they are destroyed with it; it is declared first so
    // it already exists when the member initialisers create the children.
    TVnForm form;
    // Created in the order a, c, b while the tab order set in the constructor is a, b, c, so a
    // navigator that followed creation order would fail the data rows.
    QLineEdit* a = new QLineEdit(&form);
    QLineEdit* c = new QLineEdit(&form);
    QLineEdit* b = new QLineEdit(&form);
    // Disabled in the constructor; it sits between b and c in the tab chain, so Down from b must
    // step over it.
    QLineEdit* off = new QLineEdit(&form);
    QCheckBox* check = new QCheckBox(QStringLiteral("选项"), &form);
    QPlainTextEdit* memo = new QPlainTextEdit(&form);
    QPushButton* ok = new QPushButton(QStringLiteral("确定"), &form);
    // Counts clicks of the default button, so tests can check that an Enter used for navigation
    // did not also press it.
    int okClicks = 0;

    EditForm() {
        auto* layout = new QVBoxLayout(&form);
        // Layout order repeats creation order; only the setTabOrder chain below gives a, b, off,
        // c, check, memo, ok.
        const QList<QWidget*> order{a, c, b, off, check, memo, ok};
        for (QWidget* w : order)
            layout->addWidget(w);
        a->setObjectName("a");
        b->setObjectName("b");
        c->setObjectName("c");
        off->setObjectName("off");
        check->setObjectName("check");
        memo->setObjectName("memo");
        ok->setObjectName("ok");
        off->setEnabled(false);
        // The chain ends at ok, which is why Up from a, the first widget, is expected to wrap to
        // ok.
        QWidget::setTabOrder(a, b);
        QWidget::setTabOrder(b, off);
        QWidget::setTabOrder(off, c);
        QWidget::setTabOrder(c, check);
        QWidget::setTabOrder(check, memo);
        QWidget::setTabOrder(memo, ok);
        // As the default button, ok would be the target of a Return that the navigator let
        // through, which the okClicks checks detect.
        ok->setDefault(true);
        // The lambda holds this, so the counter it increments is the one in the EditForm that made
        // the connection.
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    }
    // Returns whether the form became the active window in time; key clicks and focus checks below
    // are only meaningful once it has.
    bool show() {
        form.show();
        QApplication::setActiveWindow(&form);
        return QTest::qWaitForWindowActive(&form);
    }
    // Finds a child by the object names set in the constructor; the data rows refer to widgets
    // only by these names.
    QWidget* named(const QString& name) { return form.findChild<QWidget*>(name); }
};

} // namespace

class TestVnForm : public QObject {
    Q_OBJECT
private slots:
    void enterAndArrowsFollowTabOrder_data();
    void enterAndArrowsFollowTabOrder();
    void enterInGridMovesToNextCell();
    void formHandlerRunsFirst();
    void secondNavigatorIsRefused();
    void optionListCombos_data();
    void optionListCombos();
    void fontCursorsAndInputMethod();
};

// Each row names the focused widget, the key and modifiers sent to it, and the object name that
// must hold focus afterwards; key and modifiers are stored as int and cast back in the test.
void TestVnForm::enterAndArrowsFollowTabOrder_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    const int none = Qt::NoModifier;
    QTest::newRow("Enter follows the tab order") << "a" << int(Qt::Key_Return) << none << "b";
    QTest::newRow("keypad Enter too") << "a" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "b";
    // b's successor in the tab chain is the disabled off, so focus is expected on c.
    QTest::newRow("Down skips a disabled edit") << "b" << int(Qt::Key_Down) << none << "c";
    QTest::newRow("Up goes back") << "c" << int(Qt::Key_Up) << none << "b";
    QTest::newRow("Up from the first wraps") << "a" << int(Qt::Key_Up) << none << "ok";
    QTest::newRow("Enter on a check box") << "check" << int(Qt::Key_Return) << none << "memo";
    // Even a multi-line edit hands Return to the navigator: focus goes to ok and the memo stays
    // empty.
    QTest::newRow("Enter in a multi-line edit") << "memo" << int(Qt::Key_Return) << none << "ok";
    // The Shift and Control rows show that modified keys are not used for navigation, so focus
    // stays where it was.
    QTest::newRow("Shift+Enter stays") << "a" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "a";
    QTest::newRow("Ctrl+Down stays") << "b" << int(Qt::Key_Down) << int(Qt::ControlModifier) << "b";
}

void TestVnForm::enterAndArrowsFollowTabOrder() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    TestHome home;
    EditForm f;
    QVERIFY(f.show());
    f.named(from)->setFocus();
    // Confirms the starting focus took effect, so a failure further down concerns the key and not
    // the setup.
    QCOMPARE(QApplication::focusWidget(), f.named(from));
    QTest::keyClick(f.named(from), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    // The Enter that moved the focus reaches neither the control nor the
    // dialog's default button.
    QCOMPARE(f.memo->toPlainText(), QString());
    // Rows with Shift are exempt from the click check, since that key is not claimed for
    // navigation.
    if (!(modifiers & Qt::ShiftModifier))
        QCOMPARE(f.okClicks, 0);
    QVERIFY(f.form.isVisible());
}

// Uses a 2 by 2 table with an item in every cell. Return on cell (0,0) must move to (0,1), keep
// focus in the grid and make the navigator report a tab grid.
void TestVnForm::enterInGridMovesToNextCell() {
    TestHome home;
    TVnForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new QTableWidget(2, 2, &form);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            grid->setItem(row, column, new QTableWidgetItem);
    auto* after = new QLineEdit(&form);
    auto* ok = new QPushButton(QStringLiteral("确定"), &form);
    ok->setDefault(true);
    int clicks = 0;
    connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
    layout->addWidget(grid);
    layout->addWidget(after);
    layout->addWidget(ok);
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));

    grid->setFocus();
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(QApplication::focusWidget(), grid);
    QVERIFY(form.cVnDosMove()->IsTabGrid());

    // In a cell editor the value is kept and the next cell comes.
    grid->setCurrentCell(0, 1);
    // editItem opens the cell editor, which takes focus; the cast expects a line edit as the
    // default editor for a text item.
    grid->editItem(grid->item(0, 1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "42");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->item(0, 1)->text(), QString("42"));
    // After the typed text is committed, the next cell after (0,1) in a two-column grid wraps to
    // row 1, column 0.
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(clicks, 0);
    QVERIFY(form.isVisible());

    // Other keys are the grid's own.
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    // Down is not taken over in a grid: the table moves its own current row from 0 to 1 and keeps
    // focus.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(QApplication::focusWidget(), grid);
}

void TestVnForm::formHandlerRunsFirst() {
    TestHome home;
    EditForm f;
    QStringList seen;
    bool consume = false;
    // Assigned before the navigator is (re)created: it still runs, and first.
    delete f.form.cVnDosMove();
    // Records sender, focused widget and whether the key is Return, then returns consume; a true
    // result stops the navigator from moving focus.
    f.form.SetOnKeyDown([&](QWidget* sender, QKeyEvent* key) {
        seen << sender->objectName() + ":" + QApplication::focusWidget()->objectName() + ":" +
                    QString::number(key->key() == Qt::Key_Return);
        return consume;
    });
    // Parented to the form in place of the deleted one, so the one-per-form check is not
    // triggered.
    auto* navigator = new TVnDosMove(&f.form);
    QVERIFY(f.show());
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Return);
    // The single entry a:a:1 shows that the handler saw Return from a while a still had focus,
    // before the navigator moved it to b.
    QCOMPARE(seen, QStringList{"a:a:1"});
    QCOMPARE(QApplication::focusWidget(), f.b);

    consume = true;
    // With consume true the handler is still called (second entry) but claims the key, so focus
    // stays on b.
    QTest::keyClick(f.b, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.b);
    QCOMPARE(seen.size(), 2);

    consume = false;
    // With the navigator inactive the handler still runs (third entry), yet nothing moves the
    // focus.
    navigator->SetActive(false);
    QTest::keyClick(f.b, Qt::Key_Return);
    QCOMPARE(seen.size(), 3);
    QCOMPARE(QApplication::focusWidget(), f.b);
}

// Constructing TVnForm already creates a navigator, so a second one on the same form throws
// std::logic_error, and the failed construction leaves exactly one TVnDosMove child.
void TestVnForm::secondNavigatorIsRefused() {
    TVnForm form;
    QVERIFY(form.cVnDosMove());
    try {
        TVnDosMove second(&form);
        QFAIL("a second navigator was accepted");
    } catch (const std::logic_error& e) {
        QCOMPARE(QString(e.what()), QString("TVnDosMove can have only one instance per form"));
    }
    QCOMPARE(form.findChildren<TVnDosMove*>().size(), 1);
}

// Each row writes an INI text, sets the combo's hint and tag, and expects the item list and
// current text once the form is shown. The hint names the section, and an entry carrying the
// marker value becomes current, the last such entry winning. Tag 8 without a marker selects the
// first item, and a missing section empties the list.
void TestVnForm::optionListCombos_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("shown");
    const QString withDefault = "[付款方式]\n现金=\n银行转账=默认\n支票=\n";
    const QString twoDefaults = "[付款方式]\n现金=默认\n银行转账=\n支票=默认\n";
    const QString noDefault = "[付款方式]\n现金=\n银行转账=\n";
    const QStringList three{"现金", "银行转账", "支票"};
    QTest::newRow("tag 8 shows the first")
        << noDefault << "付款方式" << 8 << QStringList{"现金", "银行转账"} << "现金";
    QTest::newRow("without tag nothing is chosen")
        << noDefault << "付款方式" << 0 << QStringList{"现金", "银行转账"} << "";
    QTest::newRow("the default wins over tag 8") << withDefault << "付款方式" << 8 << three << "银行转账";
    QTest::newRow("the default without tag") << withDefault << "付款方式" << 0 << three << "银行转账";
    // Both the first and third entries carry the marker; the later one, the third item, ends up
    // current.
    QTest::newRow("the last default wins") << twoDefaults << "付款方式" << 8 << three << "支票";
    QTest::newRow("a missing section empties the list") << noDefault << "币别" << 8 << QStringList{} << "";
    // Without a hint the combo keeps the item the test added beforehand, which also stays current.
    QTest::newRow("no hint: left alone") << noDefault << "" << 8 << QStringList{"原有"} << "原有";
}

void TestVnForm::optionListCombos() {
    QFETCH(QString, section);
    QFETCH(QString, hint);
    QFETCH(int, tag);
    QFETCH(QStringList, items);
    QFETCH(QString, shown);
    TestHome home;
    home.writeFile("Config/OptionList.ini", section.toUtf8());
    TVnForm form;
    auto* combo = new QComboBox(&form);
    combo->addItem("原有");
    combo->setToolTip(QStringLiteral("付款方式")); // a tool tip alone is help text
    if (!hint.isEmpty())
        combo->setProperty("hint", hint);
    // Tag is set on every row, including 0, so rows cover both the value 8 and its absence.
    combo->setProperty("tag", tag);
    // The combo is filled when the form is shown; its items are read only after this call.
    form.show();
    QStringList actual;
    for (int i = 0; i < combo->count(); ++i)
        actual << combo->itemText(i);
    QCOMPARE(actual, items);
    QCOMPARE(combo->currentText(), shown);
}

// Writes an input-method setting into the user section, then checks after show that the form uses
// the expected font families at 9 points. It also checks that buttons and check boxes get the
// pointing-hand cursor but edits do not, and that the form takes its ImeName from the INI.
void TestVnForm::fontCursorsAndInputMethod() {
    TestHome home;
    home.writeFile("Config/OptionList.ini", "[用户设置]\n输入法=搜狗拼音输入法\n");
    TVnForm form;
    auto* button = new QPushButton("确定", &form);
    auto* check = new QCheckBox("选项", &form);
    auto* edit = new QLineEdit(&form);
    // Gives the edit a per-control input-method value beforehand, so its clearing can be observed.
    edit->setProperty("ImeName", "旧输入法");
    form.show();
    QCOMPARE(form.font().families().value(0), QString("SimSun"));
    QVERIFY(form.font().families().contains("Noto Sans CJK SC"));
    QCOMPARE(form.font().pointSize(), 9);
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(check->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(edit->cursor().shape() != Qt::PointingHandCursor);
    QCOMPARE(form.ImeName(), QString("搜狗拼音输入法"));
    // Not an installed input method here: the controls' setting is cleared.
    QCOMPARE(edit->property("ImeName").toString(), QString());
}

QTEST_MAIN(TestVnForm)
#include "tst_vnform.moc"
