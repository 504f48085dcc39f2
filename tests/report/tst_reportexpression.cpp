/*
 * Tests the report expression engine through its entry points: MoneyCn and NumCn for capital
 * numerals, Evaluate for single expressions, ExpandText for texts with bracketed parts,
 * FormatValue for display formats and AggregatesIn for finding aggregate calls. Field, variable
 * and aggregate lookups come from fakeContext, whose three callbacks answer from a fixed map, from
 * two page variables, and with an echo of each aggregate request. Each data function feeds table
 * rows to its test, where an expected error is matched as a substring of the reason. The last two
 * tests feed deep, long and random input and require every call to end with a value or a reason.
 */
#include "ReportExpression.h"
#include "ReportFormat.h"
#include "uPrnReportFunction.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace VnReport;

namespace {

// Fields are "DataSet.Field" keys; variables Page# and TotalPages#; every
// aggregate answers with what it was asked, COUNT with 7, band "Nowhere" is unknown.
TExpressionContext fakeContext(const QVariantMap& fields) {
    TExpressionContext context;
    // Looks up dataSet and field joined by a dot. Returning false leaves value untouched and tells
    // the engine the field is missing, which shows up as the 没有字段 reason.
    context.field = [fields](const QString& dataSet, const QString& field, QVariant* value) {
        const QString key = dataSet + u'.' + field;
        if (!fields.contains(key))
            return false;
        *value = fields.value(key);
        return true;
    };
    // Only Page# (2) and TotalPages# (5) exist; any other name returns false.
    context.variable = [](const QString& name, QVariant* value) {
        if (name == QStringLiteral("Page#"))
            *value = 2;
        else if (name == QStringLiteral("TotalPages#"))
            *value = 5;
        else
            return false;
        return true;
    };
    // The function|argument|band echo shows how the engine split the call, with band empty when
    // none is given. COUNT returns the number 7 so that it can take part in arithmetic.
    context.aggregate = [](const QString& function, const QString& argument, const QString& band,
                           QVariant* value) {
        if (band == QStringLiteral("Nowhere"))
            return false;
        if (function == QStringLiteral("COUNT"))
            *value = 7;
        else
            *value = QStringLiteral("%1|%2|%3").arg(function, argument, band);
        return true;
    };
    return context;
}

// The values mix types: a number held as text (数量文本), a date-time stored as text, a field name
// with a space, a text containing a quote, and a second data set, VnCs.
QVariantMap salesFields() {
    return {{QStringLiteral("销售单.单号"), QStringLiteral("XS-0001")},
            {QStringLiteral("销售单.金额"), 1234.5},
            {QStringLiteral("销售单.数量"), 3},
            {QStringLiteral("销售单.数量文本"), QStringLiteral("4")},
            {QStringLiteral("销售单.日期"), QStringLiteral("2024-03-05 00:00:00")},
            {QStringLiteral("销售单.客户 名称"), QStringLiteral("O'Brien")},
            {QStringLiteral("VnCs.Company"), QStringLiteral("演示公司")}};
}

} // namespace

class TestReportExpression : public QObject {
    Q_OBJECT
private slots:
    void moneyCn_data();
    void moneyCn();
    void numCn_data();
    void numCn();
    void evaluate_data();
    void evaluate();
    void expandText_data();
    void expandText();
    void formatValue_data();
    void formatValue();
    void aggregatesIn();
    void hostileInputEndsWithAReason_data();
    void hostileInputEndsWithAReason();
    void randomInputNeverCrashes();
};

void TestReportExpression::moneyCn_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("capitals");
    const auto row = [](const char* amount, bool ok, const char* capitals) {
        QTest::newRow(amount) << QString::fromUtf8(amount) << ok << QString::fromUtf8(capitals);
    };
    // 整 is added only when the fen digit is zero, as 0.5 and 0.05 show.
    row("0", true, "零元整");
    row("0.5", true, "伍角整");
    row("0.05", true, "伍分");
    row("1.05", true, "壹元零伍分");
    row("10.5", true, "壹拾元伍角整");
    // A run of zeros inside a group prints a single 零: 1005 gives 壹仟零伍 and 1010 gives 壹仟零壹拾.
    row("1005", true, "壹仟零伍元整");
    row("1010", true, "壹仟零壹拾元整");
    // Zeros across a 万 or 亿 boundary also print one 零, while trailing zero groups print nothing
    // (1000000 gives 壹佰万).
    row("10005", true, "壹万零伍元整");
    row("100001", true, "壹拾万零壹元整");
    row("1000000", true, "壹佰万元整");
    row("100000000", true, "壹亿元整");
    row("100001000", true, "壹亿零壹仟元整");
    row("120000000", true, "壹亿贰仟万元整");
    // Amounts round to the fen, so 3.456 becomes 3.46.
    row("3.456", true, "叁元肆角陆分");
    row("3.455", true, "叁元肆角陆分"); // half away from zero on the decimal text
    row("-12.5", true, "负壹拾贰元伍角整");
    // The Unicode minus sign is accepted like the ASCII hyphen.
    row("−12.5", true, "负壹拾贰元伍角整");
    // An amount that rounds to zero loses its sign.
    row("-0.001", true, "零元整");
    // Rounding can carry into the yuan: 0.995 becomes 1.00.
    row("0.995", true, "壹元整");
    // Grouping commas and exponent notation are both accepted.
    row("1,234.00", true, "壹仟贰佰叁拾肆元整");
    row("1e3", true, "壹仟元整");
    row("2030405060708.09", true, "贰万零叁佰零肆亿零伍佰零陆万零柒佰零捌元零玖分");
    // 10^12 is written 壹万亿: amounts past 亿 count in 万亿 rather than a larger unit.
    row("1000000000000", true, "壹万亿元整");
    row("9999999999999.99", true, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
    // Rounding 9999999999999.995 carries to 10000000000000, a fourteen-digit integer part, which
    // is refused just like 12345678901234. Thirteen integer digits is therefore the limit.
    row("9999999999999.995", false, "");
    row("12345678901234", false, "");
    // Non-numbers, the empty string and two decimal points all fail and return an empty string.
    row("abc", false, "");
    row("", false, "");
    row("1.2.3", false, "");
}

void TestReportExpression::moneyCn() {
    QFETCH(QString, amount);
    QFETCH(bool, ok);
    QFETCH(QString, capitals);
    // The flag starts as the opposite of the expected value, which proves MoneyCn writes it on
    // success and on failure alike.
    bool converted = !ok;
    QCOMPARE(MoneyCn(amount, &converted), capitals);
    QCOMPARE(converted, ok);
}

void TestReportExpression::numCn_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("capitals");
    // NumCn reads digit by digit with no place units. It keeps the sign and the point and drops
    // every other character.
    QTest::newRow("negative decimal") << QStringLiteral("-3.05") << QStringLiteral("负叁点零伍");
    QTest::newRow("grouping dropped") << QStringLiteral("1,234") << QStringLiteral("壹贰叁肆");
    QTest::newRow("letters dropped") << QStringLiteral("a0b9") << QStringLiteral("零玖");
}

void TestReportExpression::numCn() {
    QFETCH(QString, number);
    QFETCH(QString, capitals);
    QCOMPARE(NumCn(number), capitals);
}

void TestReportExpression::evaluate_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<QString>("expected"); // the value as printed without a format
    QTest::addColumn<QString>("error");    // part of the reason; empty when it must succeed
    const QVariantMap sales = salesFields();
    const auto row = [&](const char* name, const char* expression, const char* expected,
                         const char* error = "") {
        QTest::newRow(name) << QString::fromUtf8(expression) << sales << QString::fromUtf8(expected)
                            << QString::fromUtf8(error);
    };
    row("precedence", "1 + 2 * 3", "7");
    row("parentheses", "(1 + 2) * 3", "9");
    row("unary minus", "-2 * -3", "6");
    row("left to right", "10 - 4 - 3", "3");
    row("division", "7 / 2", "3.5");
    // div and mod bind like *: 17 div 5 = 3, 3 * 10 = 30, and 17 mod 5 = 2, giving 32.
    row("div and mod", "17 div 5 * 10 + 17 mod 5", "32");
    // The unformatted sum must print as 0.3, with no trailing binary noise.
    row("decimal sum printed short", "0.1 + 0.2", "0.3");
    // + joins when a side is text. A field is written as the data set, a dot and a quoted field
    // name, all inside angle brackets.
    row("text joins text", "'单号：' + <销售单.\"单号\">", "单号：XS-0001");
    row("quote doubled", "'It''s'", "It's");
    row("number field adds", "<销售单.\"金额\"> + <销售单.\"数量\">", "1237.5");
    // Text that holds a number is converted for arithmetic: '4' * 2 = 8.
    row("numeric text adds to number", "<销售单.\"数量文本\"> * 2", "8");
    // The angle brackets and the quotes around the field name are each optional.
    row("field without angle brackets", "销售单.\"数量\" * 2", "6");
    row("field without quotes", "<销售单.数量> + 1", "4");
    row("field name with space", "<销售单.\"客户 名称\">", "O'Brien");
    row("date field prints date only", "<销售单.\"日期\">", "2024-03-05");
    row("comparison", "<销售单.\"数量\"> >= 3", "True");
    row("less than a field", "2 < <销售单.\"数量\">", "True");
    row("text comparison", "'abc' <> 'abd'", "True");
    row("and or not", "(1 < 2) and not (2 < 1) or False", "True");
    row("iif true", "IIF(<销售单.\"数量\"> > 2, '多', '少')", "多");
    // Only the chosen branch is evaluated, so the 1 / 0 never raises division by zero.
    row("iif skips the other branch", "iif(1 = 1, 'ok', 1 / 0)", "ok");
    row("page text", "'第' + IntToStr(<Page#>) + '/' + IntToStr(<TotalPages#>) + '页'", "第2/5页");
    row("variables in angles", "<Page#> * 10 + <TotalPages#>", "25");
    // A variable can also be used bare, outside angle brackets.
    row("bare variable", "Page# + 1", "3");
    row("money capitals", "Vn_MoneyCn(<销售单.\"金额\">)", "壹仟贰佰叁拾肆元伍角整");
    row("money capitals any case", "VN_MONEYCN('100000000')", "壹亿元整");
    row("money capitals of text", "Vn_MoneyCn('abc')", "", "无法写成大写");
    row("number capitals", "Vn_NumCn(-3.05)", "负叁点零伍");
    row("FormatFloat", "FormatFloat('#,##0.00', 1234567.891)", "1,234,567.89");
    row("FormatDateTime", "FormatDateTime('yyyy年mm月dd日', <销售单.\"日期\">)", "2024年03月05日");
    // Copy is 1-based, so Copy('abcdef', 2, 3) = 'bcd'. Length counts characters, so 中文 gives 2.
    row("Copy Length Trim", "Copy(Trim('  abcdef '), 2, 3) + IntToStr(Length('中文'))", "bcd2");
    row("upper lower", "UpperCase('ab') + LowerCase('CD')", "ABcd");
    // Rounding is half away from zero: 3 + (-3) + 1.01 = 1.01.
    row("Round half away", "Round(2.5) + Round(-2.5) + Round(1.005, 2)", "1.01");
    row("Abs StrToFloat FloatToStr", "FloatToStr(Abs(StrToFloat('-1.25')))", "1.25");
    row("company data set", "<VnCs.\"Company\">", "演示公司");
    // The aggregate receives its argument as source text and the band as its second argument. With
    // no band the band part is empty, and the function name arrives upper-cased.
    row("sum through context", "SUM(<销售单.\"金额\">, MasterData1)", "SUM|<销售单.\"金额\">|MasterData1");
    row("sum without band", "Sum(<销售单.\"金额\"> * 2)", "SUM|<销售单.\"金额\"> * 2|");
    // COUNT answers 7 from the fake context, so 7 * 2 = 14.
    row("count in arithmetic", "COUNT(1) * 2", "14");
    // The context's false for band Nowhere becomes a reason that names the function.
    row("aggregate unknown band", "MAX(<销售单.\"金额\">, Nowhere)", "", "无法计算 MAX");
    row("missing field", "<销售单.\"折扣\">", "", "没有字段 销售单.\"折扣\"");
    row("missing data set", "其他.\"单号\"", "", "没有字段");
    row("unknown variable", "<Unknown>", "", "没有变量");
    row("division by zero", "<销售单.\"金额\"> / (<销售单.\"数量\"> - 3)", "", "除数为零");
    row("mod by zero", "5 mod 0", "", "除数为零");
    row("text is no number", "'abc' * 2", "", "不是数字");
    // An unknown function is refused, not run, and is reported in upper case.
    row("unknown function", "Shell('rm')", "", "不支持的函数 SHELL");
    row("wrong argument count", "IIF(1, 2)", "", "参数个数");
    row("unclosed paren", "(1 + 2", "", "缺少右括号");
    row("unclosed quote", "'abc", "", "引号没有结束");
    row("trailing operator", "1 +", "", "表达式不完整");
    row("two values", "1 2", "", "多余的内容");
    // An empty expression counts as incomplete.
    row("empty", "", "", "表达式不完整");
}

void TestReportExpression::evaluate() {
    QFETCH(QString, expression);
    QFETCH(QVariantMap, fields);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    QString reason;
    const QVariant value = ReportExpression::Evaluate(expression, fakeContext(fields), &reason);
    if (error.isEmpty()) {
        // Success means an empty reason and a value that, printed with no kind or format, matches
        // the expected text.
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        QCOMPARE(ReportExpression::FormatValue(value, QString(), QString()), expected);
    } else {
        // Failure means an invalid value together with a reason containing the expected part.
        QVERIFY(!value.isValid());
        QVERIFY2(reason.contains(error), qPrintable(reason));
    }
}

void TestReportExpression::expandText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("formatKind");
    QTest::addColumn<QString>("displayFormat");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");
    QTest::newRow("literal only") << "合计："
                                  << ""
                                  << ""
                                  << "合计："
                                  << "";
    // Each bracketed part is evaluated and replaced by its printed value; the text outside the
    // brackets is kept.
    QTest::newRow("expressions among text") << "单号 [<销售单.\"单号\">]，第 [Page#] 页"
                                            << ""
                                            << ""
                                            << "单号 XS-0001，第 2 页"
                                            << "";
    // A ] inside quotes does not end the expression.
    QTest::newRow("bracket inside quotes") << "[IIF(1 > 0, '[是]', '否')]"
                                           << ""
                                           << ""
                                           << "[是]"
                                           << "";
    // The format kind and display format are applied to every bracketed value.
    QTest::newRow("display format on each value") << "金额 [<销售单.\"金额\">] 元"
                                                  << "numeric"
                                                  << "%2.2n"
                                                  << "金额 1,234.50 元"
                                                  << "";
    // Without a closing bracket the text is printed as it stands, and no error is reported.
    QTest::newRow("unclosed bracket stays text") << "a [1 + 1"
                                                 << ""
                                                 << ""
                                                 << "a [1 + 1"
                                                 << "";
    // A failing part prints nothing and records its reason, but the parts after it still expand.
    QTest::newRow("failed expression prints empty") << "x[1/0]y[2]"
                                                    << ""
                                                    << ""
                                                    << "xy2"
                                                    << "除数为零";
}

void TestReportExpression::expandText() {
    QFETCH(QString, text);
    QFETCH(QString, formatKind);
    QFETCH(QString, displayFormat);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    QString reason;
    QCOMPARE(
        ReportExpression::ExpandText(text, fakeContext(salesFields()), formatKind, displayFormat, &reason),
        expected);
    if (error.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.contains(error), qPrintable(reason));
}

void TestReportExpression::formatValue_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    const QVariant amount = 1234567.456;
    // %2.2n gives two decimals with thousands grouping; the next row's %2.2f gives two decimals
    // without grouping.
    QTest::newRow("%2.2n groups") << amount << "numeric"
                                  << "%2.2n"
                                  << "1,234,567.46";
    QTest::newRow("%2.2f") << amount << "numeric"
                           << "%2.2f"
                           << "1234567.46";
    // 2.675 rounds up to 2.68, half away from zero.
    QTest::newRow("%2.2f half away") << QVariant(2.675) << "numeric"
                                     << "%2.2f"
                                     << "2.68";
    QTest::newRow("%g") << QVariant(0.5) << "numeric"
                        << "%g"
                        << "0.5";
    // %d rounds rather than truncates, so 41.6 becomes 42.
    QTest::newRow("%d") << QVariant(41.6) << "numeric"
                        << "%d"
                        << "42";
    // %m puts the minus sign before the currency symbol and groups the digits.
    QTest::newRow("%m") << QVariant(-1234.5) << "numeric"
                        << "%m"
                        << "-¥1,234.50";
    QTest::newRow("text around specifier") << QVariant(3) << "numeric"
                                           << "共%d件"
                                           << "共3件";
    QTest::newRow("#,##0.00") << amount << "numeric"
                              << "#,##0.00"
                              << "1,234,567.46";
    QTest::newRow("#,##0.00 negative") << QVariant(-0.5) << "numeric"
                                       << "#,##0.00"
                                       << "-0.50";
    QTest::newRow("0.00") << QVariant(7) << "numeric"
                          << "0.00"
                          << "7.00";
    QTest::newRow("0") << QVariant(7.5) << "numeric"
                       << "0"
                       << "8";
    // A # digit prints nothing for zero, so 0.5 loses its leading zero.
    QTest::newRow("#.## drops zeros") << QVariant(0.5) << "numeric"
                                      << "#.##"
                                      << ".5";
    // Sections are positive;negative;zero. The negative section brings its own parentheses, so -3
    // prints (3.0) with no minus sign, and 0 takes the zero section literally.
    QTest::newRow("sections") << QVariant(-3) << "numeric"
                              << "0.0;(0.0);零"
                              << "(3.0)";
    QTest::newRow("zero section") << QVariant(0) << "numeric"
                                  << "0.0;(0.0);零"
                                  << "零";
    // Text in single quotes is copied as it stands.
    QTest::newRow("quoted literal") << QVariant(12) << "numeric"
                                    << "'¥'#,##0.00"
                                    << "¥12.00";
    // Numeric text is formatted as a number; text that is not a number is printed unchanged, and a
    // format applies even when the kind is empty.
    QTest::newRow("numeric text") << QVariant(QStringLiteral("12.5")) << "numeric"
                                  << "0.00"
                                  << "12.50";
    QTest::newRow("non-numeric text as is") << QVariant(QStringLiteral("无")) << "numeric"
                                            << "0.00"
                                            << "无";
    QTest::newRow("format without kind") << QVariant(2.5) << ""
                                         << "#,##0.00"
                                         << "2.50";
    const QVariant stamp = QStringLiteral("2024-03-05 14:07:09");
    QTest::newRow("yyyy-mm-dd") << stamp << "date"
                                << "yyyy-mm-dd"
                                << "2024-03-05";
    QTest::newRow("Chinese date") << stamp << "date"
                                  << "yyyy年mm月dd日"
                                  << "2024年03月05日";
    QTest::newRow("hh:nn") << stamp << "date"
                           << "hh:nn"
                           << "14:07";
    // mm after hh reads as minutes, the same as nn.
    QTest::newRow("hh:mm is minutes") << stamp << "date"
                                      << "hh:mm:ss"
                                      << "14:07:09";
    // A single m or d prints no leading zero.
    QTest::newRow("date value") << QVariant(QDate(2024, 1, 2)) << "date"
                                << "yyyy/m/d"
                                << "2024/1/2";
    // With no format, a date-time at midnight prints only the date, and any other time keeps the
    // time part.
    QTest::newRow("midnight text without format") << QVariant(QStringLiteral("2024-03-05 00:00:00")) << ""
                                                  << ""
                                                  << "2024-03-05";
    QTest::newRow("time kept without format") << stamp << ""
                                              << ""
                                              << "2024-03-05 14:07:09";
    QTest::newRow("midnight date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << ""
                                        << ""
                                        << "2024-03-05";
    QTest::newRow("number shortest") << QVariant(12.0) << ""
                                     << ""
                                     << "12";
    // Large numbers print in full, without an exponent.
    QTest::newRow("large number no exponent") << QVariant(123456789012.5) << ""
                                              << ""
                                              << "123456789012.5";
    // The boolean format lists the false text first and the true text second.
    QTest::newRow("boolean") << QVariant(true) << "boolean"
                             << "否,是"
                             << "是";
    // An invalid value prints empty, even when a format is given.
    QTest::newRow("null prints empty") << QVariant() << "numeric"
                                       << "0.00"
                                       << "";
}

void TestReportExpression::formatValue() {
    QFETCH(QVariant, value);
    QFETCH(QString, kind);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(ReportExpression::FormatValue(value, kind, format), expected);
}

// AggregatesIn finds aggregate calls both inside brackets and in a bare expression. It keeps their
// original spelling (Count) and leaves plain arithmetic such as 1 + 2 out.
void TestReportExpression::aggregatesIn() {
    const QString text =
        QStringLiteral("合计 [SUM(<销售单.\"金额\">, MasterData1)] 共 [Count(1)] 行 [1 + 2]");
    QCOMPARE(
        ReportExpression::AggregatesIn(text),
        QStringList({QStringLiteral("SUM(<销售单.\"金额\">, MasterData1)"), QStringLiteral("Count(1)")}));
    QCOMPARE(ReportExpression::AggregatesIn(QStringLiteral("MAX(<a.\"b\">) - MIN(<a.\"b\">)")),
             QStringList({QStringLiteral("MAX(<a.\"b\">)"), QStringLiteral("MIN(<a.\"b\">)")}));
}

void TestReportExpression::hostileInputEndsWithAReason_data() {
    QTest::addColumn<QString>("expression");
    // Deep enough to exhaust the stack if nesting were not limited.
    const int n = 20000;
    QTest::newRow("deep parentheses") << QString(n, u'(') + u'1' + QString(n, u')');
    QTest::newRow("long sum") << QStringLiteral("1") + QStringLiteral("+1").repeated(n);
    QTest::newRow("many minus signs") << QString(n, u'-') + u'1';
    QTest::newRow("many nots") << QStringLiteral("not ").repeated(n) + u'1';
    QTest::newRow("deep calls") << QStringLiteral("Abs(").repeated(n) + u'1' + QString(n, u')');
    // These rows are all openings with nothing to close them: 20000 angle brackets, or 20000
    // unclosed SUM calls.
    QTest::newRow("open angles") << QString(n, u'<');
    QTest::newRow("unclosed aggregates") << QStringLiteral("SUM(").repeated(n);
}

void TestReportExpression::hostileInputEndsWithAReason() {
    QFETCH(QString, expression);
    QString reason;
    // Every row must end invalid with a reason, including the flat sum of 20001 ones.
    QVERIFY(!ReportExpression::Evaluate(expression, fakeContext({}), &reason).isValid());
    QVERIFY(!reason.isEmpty());
    QString textReason;
    // The same input, wrapped in brackets, goes through ExpandText, which must report a reason as
    // well.
    ReportExpression::ExpandText(u'[' + expression + u']', fakeContext({}), QString(), QString(),
                                 &textReason);
    QVERIFY(!textReason.isEmpty());
    // Even 20000 nested SUM( openings yield at most one aggregate.
    QVERIFY(ReportExpression::AggregatesIn(expression).size() <= 1);
}

void TestReportExpression::randomInputNeverCrashes() {
    const QString alphabet = QStringLiteral(
        "01.9+-*/=<>()[],'\" aZ_#销售单金额divmodandornotIIFSUMCOUNTVn_MoneyCn<销售单.\"金额\">");
    // The fixed seed produces the same 20000 inputs on every run, so a failing text, printed by
    // QVERIFY2, can be reproduced.
    QRandomGenerator random(20240305);
    const TExpressionContext context = fakeContext(salesFields());
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // bounded(1, 40) excludes 40, so lengths run from 1 to 39 characters. The alphabet mixes
        // operators, keywords, quotes and a full field reference.
        const int length = random.bounded(1, 40);
        for (int k = 0; k < length; ++k)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        QString reason;
        const QVariant value = ReportExpression::Evaluate(text, context, &reason);
        // Every answer is either a value or a reason, never both or neither.
        QVERIFY2(value.isValid() == reason.isEmpty(), qPrintable(text));
        // The results of ExpandText and AggregatesIn are not checked; these calls only have to
        // return.
        ReportExpression::ExpandText(text, context, QStringLiteral("numeric"), QStringLiteral("%2.2n"),
                                     &reason);
        ReportExpression::AggregatesIn(text);
    }
}

QTEST_GUILESS_MAIN(TestReportExpression)
#include "tst_reportexpression.moc"
