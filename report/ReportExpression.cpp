/*
 * Parses and evaluates the report template expression language. A Lexer turns text into Tokens,
 * and a Parser builds a tree of Nodes by recursive descent. An Evaluator then walks that tree,
 * asking the callbacks of a TExpressionContext for fields, variables and aggregates. Evaluate runs
 * all three and prefixes any error with the expression; ExpandText finds each "[…]" span of a
 * template text, evaluates it and formats its value through FormatValue. AggregatesIn only lexes,
 * returning each SUM, COUNT, AVG, MIN or MAX call as written so a caller can learn which
 * aggregates a text needs. Parsing and evaluation each keep only their first error.
 */
#include "ReportExpression.h"

#include "ReportFormat.h"
#include "uPrnReportFunction.h"

#include <QDateTime>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace VnReport {
namespace {

using namespace ReportFormat;

// Deeper trees are refused: evaluation recurses once per level, and a
// template must never exhaust the stack.
constexpr int kMaxDepth = 200;
// Longest stretch, counting the opening "<", that the lexer scans for the ">" closing a reference.
// When the ">" lies further away, the "<" is lexed as a comparison operator instead.
constexpr qsizetype kMaxReferenceLength = 256;

// Function names, compared upper-cased, that become Aggregate nodes. Their first argument is kept
// as written text for the context's aggregate callback and is not evaluated here.
const QStringList kAggregates = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                 QStringLiteral("MIN"), QStringLiteral("MAX")};

// End is always the last token that Tokenize emits, and the parser never advances past it, so
// current() stays in range.
enum class TokenKind {
    End,
    Number,
    String,
    Identifier,
    Reference,
    Operator,
    LeftParen,
    RightParen,
    Comma,
    Dot
};

// start and end are character offsets into the source text, with end exclusive. They let parseCall
// recover an aggregate's argument as written and let collectAggregates cut out whole calls.
struct Token {
    TokenKind kind = TokenKind::End;
    QString text;  // operator, identifier, string value; reference: data set (empty for a variable)
    QString field; // reference: field or variable name
    double number = 0;
    qsizetype start = 0;
    qsizetype end = 0;
};

// Word operators are lexed as Identifiers. This case-insensitive check lets the lexer expect an
// operand after them, and lets the parser refuse them where a variable name would stand.
bool isKeywordOperator(const QString& word) {
    static const QStringList words = {QStringLiteral("and"), QStringLiteral("or"),  QStringLiteral("not"),
                                      QStringLiteral("xor"), QStringLiteral("div"), QStringLiteral("mod")};
    return words.contains(word, Qt::CaseInsensitive);
}

bool isIdentifierStart(QChar c) {
    return c.isLetter() || c == u'_';
}

// "#" may follow the first character but never start a name, so "a#1" is one identifier.
bool isIdentifierPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

// Trims, then strips one pair of surrounding double quotes only. A lone quote character, single
// quotes and doubled quotes inside the text stay as they are.
QString unquoted(QString text) {
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

// Splits the inside of <…> into data set and field at the first dot outside
// quotes; without a dot it names a variable.
void splitReference(const QString& inside, Token* token) {
    // Example: <"Main"."Qty"> gives data set Main and field Qty, while <Total> fills only the
    // field and leaves text empty, which the parser turns into a Variable. In <"a.b".c> the first
    // dot lies inside quotes, so the split happens at the second dot.
    bool inQuote = false;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] == u'"')
            inQuote = !inQuote;
        else if (inside[i] == u'.' && !inQuote) {
            token->text = unquoted(inside.left(i));
            token->field = unquoted(inside.mid(i + 1));
            return;
        }
    }
    token->field = unquoted(inside);
}

// Index of the character closing what opens at `from` (quote or bracket),
// skipping quoted text, looking at most `limit` characters far; -1 when it
// does not close.
qsizetype closingIndex(const QString& text, qsizetype from, QChar open, QChar close,
                       qsizetype limit = std::numeric_limits<qsizetype>::max()) {
    // quote holds the quote character currently open and is null outside quotes. Brackets inside
    // quoted text are ignored, so "[a']'b]" closes at its last character.
    QChar quote;
    int level = 0;
    // The scan stops at the text's end or after limit characters, whichever comes first. For
    // example, from 10 with limit 256 in a 100-character text, the scan stops after index 99.
    const qsizetype end = from + qMin(limit, text.size() - from);
    for (qsizetype i = from; i < end; ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if ((c == u'\'' || c == u'"') && c != open) {
            quote = c;
        } else if (c == open && open != close) {
            // Nested pairs count levels. In "[a[b]c]" from 0 the level goes to 1, then 2, drops
            // back to 1 at the inner "]", and the "]" at index 6 brings it to 0, so 6 is returned.
            ++level;
        } else if (c == close) {
            if (open == close || --level == 0)
                return i;
        }
    }
    return -1;
}

// Keeps a reference to the text, so the text must outlive the Lexer. Tokenize appends to the
// caller's vector; on failure it returns false, and the tokens read up to that point stay
// appended.
class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    bool Tokenize(std::vector<Token>* tokens, QString* error) {
        qsizetype i = 0;
        while (true) {
            while (i < m_text.size() && m_text[i].isSpace())
                ++i;
            Token token;
            token.start = i;
            // The End token starts and ends at the text's size, after any trailing spaces. Parsing
            // relies on this token being present.
            if (i >= m_text.size()) {
                token.end = i;
                tokens->push_back(token);
                return true;
            }
            // Whether an operand is expected decides between a number and a dot, and between a
            // reference and the "<" operator. In "a<b>c", for instance, an operator is expected
            // after "a", so "<" stays a comparison.
            if (!next(&i, &token, operandExpected(*tokens), error))
                return false;
            token.end = i;
            tokens->push_back(token);
        }
    }

private:
    // An operand is expected at the start and after any operator, "(", comma, dot or word
    // operator. After a number, string, reference, ")" or plain identifier, an operator is
    // expected.
    static bool operandExpected(const std::vector<Token>& tokens) {
        if (tokens.empty())
            return true;
        const Token& last = tokens.back();
        switch (last.kind) {
        case TokenKind::Number:
        case TokenKind::String:
        case TokenKind::Reference:
        case TokenKind::RightParen:
            return false;
        case TokenKind::Identifier:
            return isKeywordOperator(last.text);
        default:
            return true;
        }
    }

    bool next(qsizetype* pos, Token* token, bool operand, QString* error) {
        qsizetype i = *pos;
        const QChar c = m_text[i];
        const QChar next = i + 1 < m_text.size() ? m_text[i + 1] : QChar();
        if (c.isDigit() || (c == u'.' && next.isDigit() && operand)) {
            qsizetype end = i;
            while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == u'.'))
                ++end;
            bool ok = false;
            token->kind = TokenKind::Number;
            token->number = m_text.mid(i, end - i).toDouble(&ok);
            if (!ok) {
                *error = QStringLiteral("数字写法有误：%1").arg(m_text.mid(i, end - i));
                return false;
            }
            *pos = end;
            return true;
        }
        if (c == u'\'' || c == u'"') {
            // Pascal strings double the quote to write it once.
            QString value;
            // j scans from just after the opening quote; for example, 'it''s' yields it's, and
            // *pos ends just past the closing quote. Either quote kind opens a string, and only
            // the same kind closes it.
            qsizetype j = i + 1;
            while (true) {
                if (j >= m_text.size()) {
                    *error = QStringLiteral("引号没有结束");
                    return false;
                }
                if (m_text[j] == c) {
                    if (j + 1 < m_text.size() && m_text[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += m_text[j++];
            }
            token->kind = TokenKind::String;
            token->text = value;
            *pos = j + 1;
            return true;
        }
        if (c == u'<' && operand) {
            // A reference is short; looking no further keeps "<<<<…" linear.
            const qsizetype close = closingIndex(m_text, i, u'<', u'>', kMaxReferenceLength);
            // close > i + 1 refuses the empty "<>", which then lexes below as the not-equal
            // operator. A ">" that is missing or too far away gives -1, so that "<" also falls
            // through and becomes an operator.
            if (close > i + 1) {
                token->kind = TokenKind::Reference;
                splitReference(m_text.mid(i + 1, close - i - 1), token);
                *pos = close + 1;
                return true;
            }
        }
        // True, False and the word operators all arrive here as plain identifiers; the parser
        // tells them apart.
        if (isIdentifierStart(c)) {
            qsizetype end = i + 1;
            while (end < m_text.size() && isIdentifierPart(m_text[end]))
                ++end;
            token->kind = TokenKind::Identifier;
            token->text = m_text.mid(i, end - i);
            *pos = end;
            return true;
        }
        static const QStringList twoCharOperators = {QStringLiteral("<="), QStringLiteral(">="),
                                                     QStringLiteral("<>")};
        // The two-character operators are tried before single characters so that "<=" is never
        // split. At the text's last character, mid returns a single character, which matches none
        // of the pairs.
        const QString pair = m_text.mid(i, 2);
        if (twoCharOperators.contains(pair)) {
            token->kind = TokenKind::Operator;
            token->text = pair;
            *pos = i + 2;
            return true;
        }
        *pos = i + 1;
        token->text = c;
        switch (c.unicode()) {
        case '(':
            token->kind = TokenKind::LeftParen;
            return true;
        case ')':
            token->kind = TokenKind::RightParen;
            return true;
        case ',':
            token->kind = TokenKind::Comma;
            return true;
        case '.':
            token->kind = TokenKind::Dot;
            return true;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
        case '<':
        case '>':
            token->kind = TokenKind::Operator;
            return true;
        // Any unknown character fails the whole tokenization.
        default:
            *error = QStringLiteral("不认识的字符“%1”").arg(c);
            return false;
        }
    }

    const QString& m_text;
};

enum class NodeKind { Constant, Field, Variable, Unary, Binary, Call, Aggregate };

// A tree whose children are owned through unique_ptr. depth is the height of the subtree, 1 for a
// leaf, and combine fills it in. Aggregate nodes keep no children after parsing, only name,
// argumentText and band.
struct Node {
    NodeKind kind = NodeKind::Constant;
    QVariant value;
    QString name;         // operator, function, variable or field
    QString dataSet;      // field
    QString argumentText; // aggregate: the first argument as written
    QString band;         // aggregate
    std::vector<std::unique_ptr<Node>> children;
    int depth = 1;
};

using NodePtr = std::unique_ptr<Node>;

NodePtr makeNode(NodeKind kind) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    return node;
}

// Recursive descent over a token vector that ends with End, as Tokenize produces it. Precedence
// from loosest to tightest is or/xor, and, not, comparisons, + and -, then * / div mod, unary
// signs, and primaries. Each binary level loops, so equal operators group to the left: 8-3-2 is
// (8-3)-2. Like the Lexer, the Parser keeps a reference to the text.
class Parser {
public:
    Parser(const QString& text, std::vector<Token> tokens) : m_text(text), m_tokens(std::move(tokens)) {}

    // Tokens left over after a complete expression are an error that quotes up to 20 characters
    // from where they start. m_error is checked last, so any recorded failure makes the result
    // null.
    NodePtr ParseAll(QString* error) {
        NodePtr node = parseOr();
        if (node && current().kind != TokenKind::End)
            fail(QStringLiteral("多余的内容“%1”").arg(m_text.mid(current().start, 20)));
        if (!m_error.isEmpty()) {
            *error = m_error;
            return nullptr;
        }
        return node;
    }

private:
    const Token& current() const { return m_tokens[m_pos]; }
    void advance() {
        if (current().kind != TokenKind::End)
            ++m_pos;
    }
    // Matches Operator and Identifier tokens case-insensitively, so "AND", "And" and "and" are the
    // same operator.
    bool isOperator(const QString& op) const {
        const Token& t = current();
        return (t.kind == TokenKind::Operator || t.kind == TokenKind::Identifier) &&
               t.text.compare(op, Qt::CaseInsensitive) == 0;
    }
    // Keeps only the first reason and returns null, so a caller can write return fail(...) and the
    // null propagates upward.
    NodePtr fail(const QString& reason) {
        if (m_error.isEmpty())
            m_error = reason;
        return nullptr;
    }

    // Each level of the tree counts; a long chain of "1+1+…" is as deep as
    // its length and refused like deep parentheses.
    NodePtr combine(NodePtr node) {
        // Example: in 1+2+3 the inner + has depth 2 and the outer + has depth 3. A chain of n
        // additions therefore has depth n+1, so 200 additions reach 201 and are refused.
        if (!node)
            return nullptr;
        for (const NodePtr& child : node->children)
            node->depth = qMax(node->depth, child->depth + 1);
        if (node->depth > kMaxDepth)
            return fail(QStringLiteral("表达式嵌套过深或过长"));
        return node;
    }

    // A null operand means an error has already been recorded, so none is added here. Names are
    // lower-cased so the Evaluator sees "and" however the operator was written.
    NodePtr binary(const QString& op, NodePtr left, NodePtr right) {
        if (!left || !right)
            return nullptr;
        NodePtr node = makeNode(NodeKind::Binary);
        node->name = op.toLower();
        node->children.push_back(std::move(left));
        node->children.push_back(std::move(right));
        return combine(std::move(node));
    }

    NodePtr parseOr() {
        NodePtr left = parseAnd();
        // A failed right side makes left null, which ends the loop and passes the failure up.
        while (left && (isOperator(QStringLiteral("or")) || isOperator(QStringLiteral("xor")))) {
            const QString op = current().text;
            advance();
            left = binary(op, std::move(left), parseAnd());
        }
        return left;
    }

    NodePtr parseAnd() {
        NodePtr left = parseNot();
        while (left && isOperator(QStringLiteral("and"))) {
            advance();
            left = binary(QStringLiteral("and"), std::move(left), parseNot());
        }
        return left;
    }

    // At this level, not binds looser than comparisons, so "not a = b" means not (a = b). A not
    // that appears after an operator, as in "a + not b", is handled in parseUnary and applies only
    // to b.
    NodePtr parseNot() {
        if (isOperator(QStringLiteral("not")))
            return unary(QStringLiteral("not"), [this] { return parseNot(); });
        return parseComparison();
    }

    NodePtr parseComparison() {
        NodePtr left = parseAdditive();
        static const QStringList comparisons = {QStringLiteral("="),  QStringLiteral("<>"),
                                                QStringLiteral("<"),  QStringLiteral(">"),
                                                QStringLiteral("<="), QStringLiteral(">=")};
        // Only Operator tokens compare here. "a < b < c" compares the result of a < b with c.
        while (left && current().kind == TokenKind::Operator && comparisons.contains(current().text)) {
            const QString op = current().text;
            advance();
            left = binary(op, std::move(left), parseAdditive());
        }
        return left;
    }

    NodePtr parseAdditive() {
        NodePtr left = parseMultiplicative();
        while (left && (isOperator(QStringLiteral("+")) || isOperator(QStringLiteral("-")))) {
            const QString op = current().text;
            advance();
            left = binary(op, std::move(left), parseMultiplicative());
        }
        return left;
    }

    NodePtr parseMultiplicative() {
        NodePtr left = parseUnary();
        while (left && (isOperator(QStringLiteral("*")) || isOperator(QStringLiteral("/")) ||
                        isOperator(QStringLiteral("div")) || isOperator(QStringLiteral("mod")))) {
            const QString op = current().text;
            advance();
            left = binary(op, std::move(left), parseUnary());
        }
        return left;
    }

    // m_nesting bounds the recursion while descending, because combine can check depth only after
    // the children return. For example, with 300 leading minus signs the parser stops at the
    // 201st.
    NodePtr unary(const QString& op, const std::function<NodePtr()>& operand) {
        advance();
        if (++m_nesting > kMaxDepth)
            return fail(QStringLiteral("表达式嵌套过深或过长"));
        NodePtr child = operand();
        --m_nesting;
        if (!child)
            return nullptr;
        NodePtr node = makeNode(NodeKind::Unary);
        node->name = op;
        node->children.push_back(std::move(child));
        return combine(std::move(node));
    }

    NodePtr parseUnary() {
        if (isOperator(QStringLiteral("-")))
            return unary(QStringLiteral("-"), [this] { return parseUnary(); });
        if (isOperator(QStringLiteral("+")))
            return unary(QStringLiteral("+"), [this] { return parseUnary(); });
        if (isOperator(QStringLiteral("not")))
            return unary(QStringLiteral("not"), [this] { return parseUnary(); });
        return parsePrimary();
    }

    NodePtr parsePrimary() {
        const Token token = current();
        switch (token.kind) {
        case TokenKind::Number: {
            advance();
            NodePtr node = makeNode(NodeKind::Constant);
            node->value = token.number;
            return node;
        }
        case TokenKind::String: {
            advance();
            NodePtr node = makeNode(NodeKind::Constant);
            node->value = token.text;
            return node;
        }
        case TokenKind::Reference: {
            advance();
            // A reference without a data set is a variable: <Total> gives a Variable, and
            // <Main.Qty> gives a Field.
            NodePtr node = makeNode(token.text.isEmpty() ? NodeKind::Variable : NodeKind::Field);
            node->dataSet = token.text;
            node->name = token.field;
            return node;
        }
        // The inner node is returned without a wrapper. Parentheses therefore count toward
        // m_nesting but add no tree depth.
        case TokenKind::LeftParen: {
            advance();
            if (++m_nesting > kMaxDepth)
                return fail(QStringLiteral("表达式嵌套过深或过长"));
            NodePtr inner = parseOr();
            --m_nesting;
            if (!inner)
                return nullptr;
            if (current().kind != TokenKind::RightParen)
                return fail(QStringLiteral("缺少右括号"));
            advance();
            return inner;
        }
        case TokenKind::Identifier:
            return parseIdentifier();
        case TokenKind::End:
            return fail(QStringLiteral("表达式不完整"));
        default:
            return fail(QStringLiteral("表达式语法错误：“%1”").arg(token.text));
        }
    }

    // Name.Field and Name."Field" make a field, and a name followed by "(" makes a call. True and
    // False become boolean constants in any case, and word operators are refused where a value
    // should stand. Any other name is a variable, so Main.5 fails because a number cannot be a
    // field name.
    NodePtr parseIdentifier() {
        const Token token = current();
        advance();
        if (current().kind == TokenKind::Dot) {
            advance();
            const Token field = current();
            if (field.kind != TokenKind::String && field.kind != TokenKind::Identifier)
                return fail(QStringLiteral("字段名写法有误：%1.").arg(token.text));
            advance();
            NodePtr node = makeNode(NodeKind::Field);
            node->dataSet = token.text;
            node->name = field.text;
            return node;
        }
        if (current().kind == TokenKind::LeftParen)
            return parseCall(token);
        if (token.text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
            token.text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
            NodePtr node = makeNode(NodeKind::Constant);
            node->value = token.text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
            return node;
        }
        if (isKeywordOperator(token.text))
            return fail(QStringLiteral("表达式语法错误：“%1”").arg(token.text));
        NodePtr node = makeNode(NodeKind::Variable);
        node->name = token.text;
        return node;
    }

    NodePtr parseCall(const Token& name) {
        advance(); // (
        if (++m_nesting > kMaxDepth)
            return fail(QStringLiteral("表达式嵌套过深或过长"));
        const bool aggregate = kAggregates.contains(name.text.toUpper());
        NodePtr node = makeNode(aggregate ? NodeKind::Aggregate : NodeKind::Call);
        node->name = name.text.toUpper();
        std::vector<qsizetype> argumentStarts;
        std::vector<qsizetype> argumentEnds;
        if (current().kind != TokenKind::RightParen) {
            while (true) {
                argumentStarts.push_back(current().start);
                NodePtr argument = parseOr();
                if (!argument)
                    return nullptr;
                // The token just before m_pos is the last one this argument consumed, so its end
                // is where the argument ends in the text.
                argumentEnds.push_back(m_tokens[m_pos - 1].end);
                node->children.push_back(std::move(argument));
                if (current().kind != TokenKind::Comma)
                    break;
                advance();
            }
        }
        --m_nesting;
        if (current().kind != TokenKind::RightParen)
            return fail(QStringLiteral("函数 %1 缺少右括号").arg(name.text));
        advance();
        if (aggregate) {
            if (node->children.empty())
                return fail(QStringLiteral("%1 缺少要合计的表达式").arg(name.text));
            // Example: "SUM( <Qty> * 2 , Detail)" gives the argumentText "<Qty> * 2", because
            // start offsets are taken after the skipped spaces. The band is the name Detail, or
            // the text of a constant such as 'Detail'. Arguments after the second are dropped, and
            // the parsed arguments only serve to check the syntax.
            node->argumentText = m_text.mid(argumentStarts[0], argumentEnds[0] - argumentStarts[0]).trimmed();
            if (node->children.size() > 1) {
                const Node& band = *node->children[1];
                node->band = band.kind == NodeKind::Constant ? band.value.toString() : band.name;
            }
            node->children.clear();
        }
        return combine(std::move(node));
    }

    const QString& m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    // Counts the parentheses, calls and unary operators open on the current descent path.
    int m_nesting = 0;
    QString m_error;
};

// Evaluation of a parsed tree; the first error stops it.
class Evaluator {
public:
    // Every step checks failed() after evaluating a child, so the first error stops evaluation and
    // an invalid QVariant is returned.
    Evaluator(const TExpressionContext& context, QString* error) : m_context(context), m_error(error) {}

    QVariant Value(const Node& node) {
        switch (node.kind) {
        case NodeKind::Constant:
            return node.value;
        case NodeKind::Field:
            return field(node);
        case NodeKind::Variable:
            return variable(node.name);
        case NodeKind::Unary:
            return unary(node);
        case NodeKind::Binary:
            return binary(node);
        case NodeKind::Call:
            return call(node);
        case NodeKind::Aggregate:
            return aggregate(node);
        }
        return QVariant();
    }

private:
    QVariant fail(const QString& reason) {
        if (m_error->isEmpty())
            *m_error = reason;
        return QVariant();
    }
    bool failed() const { return !m_error->isEmpty(); }

    // The error message quotes at most 40 characters of the rejected value.
    bool number(const QVariant& value, double* result) {
        if (ToNumber(value, result))
            return true;
        fail(QStringLiteral("“%1”不是数字").arg(value.toString().left(40)));
        return false;
    }

    // A missing callback and a callback that returns false both give the same missing-field error.
    QVariant field(const Node& node) {
        QVariant value;
        if (m_context.field && m_context.field(node.dataSet, node.name, &value))
            return value;
        return fail(QStringLiteral("没有字段 %1.\"%2\"").arg(node.dataSet, node.name));
    }

    // The context is asked first, so a context variable named Date overrides the built-in one.
    // Time gives the text "HH:mm:ss", while Date and Now give date values.
    QVariant variable(const QString& name) {
        QVariant value;
        if (m_context.variable && m_context.variable(name, &value))
            return value;
        if (name.compare(QStringLiteral("Date"), Qt::CaseInsensitive) == 0)
            return QDate::currentDate();
        if (name.compare(QStringLiteral("Time"), Qt::CaseInsensitive) == 0)
            return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        if (name.compare(QStringLiteral("Now"), Qt::CaseInsensitive) == 0)
            return QDateTime::currentDateTime();
        return fail(QStringLiteral("没有变量 %1").arg(name));
    }

    QVariant unary(const Node& node) {
        const QVariant operand = Value(*node.children[0]);
        if (failed())
            return QVariant();
        if (node.name == QStringLiteral("not"))
            return !truth(operand);
        double value = 0;
        if (!number(operand, &value))
            return QVariant();
        // A unary + still requires a number, so +'abc' fails even though its value would be
        // unchanged.
        return node.name == QStringLiteral("-") ? -value : value;
    }

    // A bool counts as it is, a value ToNumber accepts counts when it is non-zero, and anything
    // else counts when its text is not empty.
    static bool truth(const QVariant& value) {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        double number = 0;
        if (ToNumber(value, &number))
            return number != 0;
        return !value.toString().isEmpty();
    }

    static bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

    QVariant binary(const Node& node) {
        const QString& op = node.name;
        const QVariant left = Value(*node.children[0]);
        if (failed())
            return QVariant();
        // and/or read their right side only when it decides the result.
        if (op == QStringLiteral("and") && !truth(left))
            return false;
        if (op == QStringLiteral("or") && truth(left))
            return true;
        const QVariant right = Value(*node.children[1]);
        if (failed())
            return QVariant();
        if (op == QStringLiteral("and") || op == QStringLiteral("or"))
            return truth(right);
        if (op == QStringLiteral("xor"))
            return truth(left) != truth(right);
        // When neither side is a number and either is text, + joins the two sides as text.
        if (op == QStringLiteral("+") && (isText(left) || isText(right)) && !IsNumber(left) &&
            !IsNumber(right))
            return ValueText(left) + ValueText(right);
        // Comparison operators are recognized by a first character of =, < or >, which also covers
        // "<>", "<=" and ">=".
        if (op.size() <= 2 && QStringLiteral("=<>").contains(op[0]))
            return compare(op, left, right);
        double a = 0;
        double b = 0;
        // Text that is no number joins the other side as text ('No.' + 5).
        if (op == QStringLiteral("+") && (isText(left) || isText(right)) &&
            (!ToNumber(left, &a) || !ToNumber(right, &b)))
            return ValueText(left) + ValueText(right);
        // Every other operator needs both sides to be numbers; the first side that is not one
        // names the error.
        if (!number(left, &a) || !number(right, &b))
            return QVariant();
        return arithmetic(op, a, b);
    }

    // div and mod truncate both operands to 64-bit integers, and the divisor is checked after
    // truncation, so 5 div 0.5 fails as a division by zero. C++ truncates toward zero: -7 div 2 is
    // -3 and -7 mod 2 is -1.
    QVariant arithmetic(const QString& op, double a, double b) {
        if (op == QStringLiteral("+"))
            return a + b;
        if (op == QStringLiteral("-"))
            return a - b;
        if (op == QStringLiteral("*"))
            return a * b;
        if ((op == QStringLiteral("/") && b == 0) ||
            ((op == QStringLiteral("div") || op == QStringLiteral("mod")) && qint64(b) == 0))
            return fail(QStringLiteral("除数为零"));
        if (op == QStringLiteral("/"))
            return a / b;
        // Magnitudes of 9e18 or more stay below the qint64 limit of about 9.22e18 only if refused
        // here, before conversion. NaN fails this test too.
        if (!(std::abs(a) < 9e18 && std::abs(b) < 9e18))
            return fail(QStringLiteral("数值太大，无法整除"));
        if (op == QStringLiteral("div"))
            return double(qint64(a) / qint64(b));
        return double(qint64(a) % qint64(b));
    }

    // The comparison is numeric when either side is a number, or the left side is a bool, and both
    // sides convert. Otherwise it compares dates when the two sides are not both text and both
    // convert. Failing both, it compares the value texts as QString::compare does,
    // case-sensitively. The resulting sign of order then answers the operator, with >= as the last
    // remaining case.
    static QVariant compare(const QString& op, const QVariant& left, const QVariant& right) {
        int order = 0;
        double a = 0;
        double b = 0;
        QDateTime da;
        QDateTime db;
        const bool numeric = (IsNumber(left) || IsNumber(right) || left.typeId() == QMetaType::Bool) &&
                             ToNumber(left, &a) && ToNumber(right, &b);
        if (numeric)
            order = a < b ? -1 : (a > b ? 1 : 0);
        else if ((!isText(left) || !isText(right)) && ToDateTime(left, &da) && ToDateTime(right, &db))
            order = da < db ? -1 : (da > db ? 1 : 0);
        else
            order = ValueText(left).compare(ValueText(right));
        if (op == QStringLiteral("="))
            return order == 0;
        if (op == QStringLiteral("<>"))
            return order != 0;
        if (op == QStringLiteral("<"))
            return order < 0;
        if (op == QStringLiteral(">"))
            return order > 0;
        if (op == QStringLiteral("<="))
            return order <= 0;
        return order >= 0;
    }

    // The name arrives upper-cased, along with the argument text and the band, which may be empty.
    QVariant aggregate(const Node& node) {
        QVariant value;
        if (m_context.aggregate && m_context.aggregate(node.name, node.argumentText, node.band, &value))
            return value;
        return fail(QStringLiteral("无法计算 %1(%2)").arg(node.name, node.argumentText));
    }

    bool argumentCount(const Node& node, int least, int most) {
        const int count = int(node.children.size());
        if (count >= least && count <= most)
            return true;
        fail(QStringLiteral("函数 %1 的参数个数不对").arg(node.name));
        return false;
    }

    // IIF evaluates only the branch it chooses, so IIF(<n> = 0, 0, 10 / <n>) never divides by
    // zero. Every other function evaluates all its arguments from left to right before running.
    QVariant call(const Node& node) {
        const QString& name = node.name;
        if (name == QStringLiteral("IIF")) {
            if (!argumentCount(node, 3, 3))
                return QVariant();
            const QVariant condition = Value(*node.children[0]);
            if (failed())
                return QVariant();
            return Value(*node.children[truth(condition) ? 1 : 2]);
        }
        QVariantList arguments;
        for (const NodePtr& child : node.children) {
            arguments << Value(*child);
            if (failed())
                return QVariant();
        }
        return function(node, arguments);
    }

    // Names were upper-cased by the parser, so function names are case-insensitive. Each branch
    // checks the argument count before it reads args, which keeps every index in range.
    QVariant function(const Node& node, const QVariantList& args) {
        const QString& name = node.name;
        double x = 0;
        if (name == QStringLiteral("VN_MONEYCN")) {
            if (!argumentCount(node, 1, 1))
                return QVariant();
            bool ok = false;
            const QString text = MoneyCn(ValueText(args[0]), &ok);
            return ok ? QVariant(text) : fail(QStringLiteral("金额“%1”无法写成大写").arg(ValueText(args[0])));
        }
        if (name == QStringLiteral("VN_NUMCN"))
            return argumentCount(node, 1, 1) ? QVariant(NumCn(ValueText(args[0]))) : QVariant();
        if (name == QStringLiteral("FORMATFLOAT"))
            return argumentCount(node, 2, 2) && number(args[1], &x)
                       ? QVariant(FormatFloat(ValueText(args[0]), x))
                       : QVariant();
        if (name == QStringLiteral("FORMATDATETIME")) {
            if (!argumentCount(node, 2, 2))
                return QVariant();
            QDateTime dateTime;
            if (!ToDateTime(args[1], &dateTime))
                return fail(QStringLiteral("“%1”不是日期").arg(ValueText(args[1])));
            return FormatDateTime(ValueText(args[0]), dateTime);
        }
        if (name == QStringLiteral("COPY")) {
            double index = 0;
            double count = 0;
            if (!argumentCount(node, 3, 3) || !number(args[1], &index) || !number(args[2], &count))
                return QVariant();
            // COPY counts from 1 and clamps the index to at least 1 and the count to at least 0.
            // For example, Copy('abcdef', 2, 3) gives 'bcd', and an index of 0 acts like 1.
            const qsizetype from = qsizetype(qBound(1.0, index, 1e9)) - 1;
            return ValueText(args[0]).mid(from, qsizetype(qBound(0.0, count, 1e9)));
        }
        if (name == QStringLiteral("LENGTH"))
            return argumentCount(node, 1, 1) ? QVariant(double(ValueText(args[0]).size())) : QVariant();
        if (name == QStringLiteral("TRIM"))
            return argumentCount(node, 1, 1) ? QVariant(ValueText(args[0]).trimmed()) : QVariant();
        if (name == QStringLiteral("UPPERCASE"))
            return argumentCount(node, 1, 1) ? QVariant(ValueText(args[0]).toUpper()) : QVariant();
        if (name == QStringLiteral("LOWERCASE"))
            return argumentCount(node, 1, 1) ? QVariant(ValueText(args[0]).toLower()) : QVariant();
        // std::trunc rounds toward zero, so 2.7 gives 2 and -2.7 gives -2.
        if (name == QStringLiteral("INTTOSTR"))
            return argumentCount(node, 1, 1) && number(args[0], &x) ? QVariant(NumberText(std::trunc(x)))
                                                                    : QVariant();
        if (name == QStringLiteral("FLOATTOSTR"))
            return argumentCount(node, 1, 1) && number(args[0], &x) ? QVariant(NumberText(x)) : QVariant();
        if (name == QStringLiteral("STRTOFLOAT"))
            return argumentCount(node, 1, 1) && number(args[0], &x) ? QVariant(x) : QVariant();
        if (name == QStringLiteral("ROUND")) {
            double decimals = 0;
            if (!argumentCount(node, 1, 2) || !number(args[0], &x) ||
                (args.size() > 1 && !number(args[1], &decimals)))
                return QVariant();
            // The number of decimals is truncated to an int before rounding.
            return RoundHalfAway(x, int(decimals));
        }
        if (name == QStringLiteral("ABS"))
            return argumentCount(node, 1, 1) && number(args[0], &x) ? QVariant(std::fabs(x)) : QVariant();
        if (name == QStringLiteral("DATE"))
            return argumentCount(node, 0, 0) ? QVariant(QDate::currentDate()) : QVariant();
        if (name == QStringLiteral("NOW"))
            return argumentCount(node, 0, 0) ? QVariant(QDateTime::currentDateTime()) : QVariant();
        return fail(QStringLiteral("不支持的函数 %1").arg(name));
    }

    const TExpressionContext& m_context;
    // Doubles as the failure flag: failed() is true once it holds text, so it must be empty when
    // evaluation starts.
    QString* m_error;
};

NodePtr parse(const QString& expression, QString* error) {
    std::vector<Token> tokens;
    Lexer lexer(expression);
    if (!lexer.Tokenize(&tokens, error))
        return nullptr;
    Parser parser(expression, std::move(tokens));
    return parser.ParseAll(error);
}

// The spans "[…]" of a text: start of "[" and index of its "]".
QList<QPair<qsizetype, qsizetype>> expressionSpans(const QString& text) {
    QList<QPair<qsizetype, qsizetype>> spans;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'[')
            continue;
        const qsizetype close = closingIndex(text, i, u'[', u']');
        if (close < 0)
            break;
        if (close > i + 1)
            spans.append({i, close});
        i = close;
    }
    return spans;
}

// A text that fails to lex yields nothing, because the lexer's error is ignored.
void collectAggregates(const QString& expression, QStringList* found) {
    std::vector<Token> tokens;
    QString ignored;
    Lexer lexer(expression);
    if (!lexer.Tokenize(&tokens, &ignored))
        return;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Identifier || tokens[i + 1].kind != TokenKind::LeftParen ||
            !kAggregates.contains(tokens[i].text.toUpper()))
            continue;
        int level = 0;
        size_t j = i + 1;
        for (; j < tokens.size(); ++j) {
            if (tokens[j].kind == TokenKind::LeftParen)
                ++level;
            else if (tokens[j].kind == TokenKind::RightParen && --level == 0)
                break;
        }
        if (level != 0)
            return; // never closed: nothing after it closes either
        found->append(expression.mid(tokens[i].start, tokens[j].end - tokens[i].start));
        // Jumping past the closing parenthesis means aggregates nested inside an aggregate are not
        // listed separately. For example, "Sum(<Qty>) + Count(<Id>, Detail)" yields both calls,
        // with their case kept as written.
        i = j;
    }
}

} // namespace

namespace ReportExpression {

// Each call lexes and parses anew. A parse failure skips evaluation, and any error comes back
// prefixed with up to 80 characters of the expression, with an invalid QVariant. error may be
// null.
QVariant Evaluate(const QString& expression, const TExpressionContext& context, QString* error) {
    QString reason;
    QVariant value;
    if (NodePtr tree = parse(expression, &reason)) {
        Evaluator evaluator(context, &reason);
        value = evaluator.Value(*tree);
    }
    if (!reason.isEmpty()) {
        if (error)
            *error = QStringLiteral("表达式 %1：%2").arg(expression.left(80), reason);
        return QVariant();
    }
    return value;
}

// Text outside the spans is copied unchanged. A span that fails adds nothing to the result, and
// only the first error reaches *error, while expansion goes on. With Qty equal to 3, for example,
// "Total: [<Qty>*2] pcs" becomes "Total: " + FormatValue(6) + " pcs".
QString ExpandText(const QString& text, const TExpressionContext& context, const QString& formatKind,
                   const QString& displayFormat, QString* error) {
    QString result;
    qsizetype from = 0;
    for (const auto& span : expressionSpans(text)) {
        result += text.mid(from, span.first - from);
        QString reason;
        const QVariant value =
            Evaluate(text.mid(span.first + 1, span.second - span.first - 1), context, &reason);
        if (!reason.isEmpty()) {
            if (error && error->isEmpty())
                *error = reason;
        } else {
            result += FormatValue(value, formatKind, displayFormat);
        }
        from = span.second + 1;
    }
    result += text.mid(from);
    return result;
}

// Invalid and null values format as empty text. An empty display format, or the kind text, gives
// the plain value text.
QString FormatValue(const QVariant& value, const QString& formatKind, const QString& displayFormat) {
    if (!value.isValid() || value.isNull())
        return QString();
    QString kind = formatKind.toLower();
    if (displayFormat.isEmpty() || kind == QStringLiteral("text"))
        return ValueText(value);
    // Example: "0.00" and "#,##0" are read as numeric, while "yyyy-MM-dd" is read as a date.
    if (kind.isEmpty()) {
        // A format without its kind: the pattern tells which it is.
        if (displayFormat.contains(u'%') || displayFormat.contains(u'#') || displayFormat.contains(u'0'))
            kind = QStringLiteral("numeric");
        else
            kind = QStringLiteral("date");
    }
    // A format like "No,Yes" gives the first name for false and the second for true. Any other
    // number of names falls back to the value text.
    if (kind == QStringLiteral("boolean")) {
        const QStringList names = displayFormat.split(u',');
        double number = 0;
        const bool truth =
            value.typeId() == QMetaType::Bool ? value.toBool() : (ToNumber(value, &number) && number != 0);
        return names.size() == 2 ? names[truth ? 1 : 0] : ValueText(value);
    }
    if (kind == QStringLiteral("date")) {
        QDateTime dateTime;
        return ToDateTime(value, &dateTime) ? FormatDateTime(displayFormat, dateTime) : ValueText(value);
    }
    // Every kind not handled above, including any unknown one, ends here as a number. Values that
    // do not convert, and blank strings, keep their text. A "%" in the pattern selects
    // FormatNumber; any other pattern goes to FormatFloat.
    double number = 0;
    if (!ToNumber(value, &number) ||
        (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return ValueText(value);
    return displayFormat.contains(u'%') ? FormatNumber(displayFormat, number)
                                        : FormatFloat(displayFormat, number);
}

// A text with no "[" is taken as one whole expression. A text with a "[" but no complete span
// yields nothing.
QStringList AggregatesIn(const QString& text) {
    QStringList found;
    const auto spans = expressionSpans(text);
    if (spans.isEmpty() && !text.contains(u'['))
        collectAggregates(text, &found);
    for (const auto& span : spans)
        collectAggregates(text.mid(span.first + 1, span.second - span.first - 1), &found);
    return found;
}

} // namespace ReportExpression
} // namespace VnReport
