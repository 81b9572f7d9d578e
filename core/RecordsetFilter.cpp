#include "RecordsetFilter.h"

#include "Decimal.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace {

ZelError badCriteria(const QString &criteria)
{
    return ZelError(3001,
                    QStringLiteral("Los argumentos son incorrectos, están fuera del intervalo "
                                   "permitido o entran en conflicto: '%1'")
                        .arg(criteria),
                    QStringLiteral("Zel"));
}

struct Token
{
    enum Kind { Name, Text, Number, Date, Op, LParen, RParen, And, Or, Not, Like, Is, Null, End };
    Kind kind;
    QString text;
};

QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(') {
            out.append({Token::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == u')') {
            out.append({Token::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == u'\'') {
            QString text;
            ++i;
            for (;;) {
                if (i >= n)
                    throw badCriteria(s);
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            out.append({Token::Text, text});
        } else if (c == u'#') {
            const int end = int(s.indexOf(u'#', i + 1));
            if (end < 0)
                throw badCriteria(s);
            out.append({Token::Date, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == u'[') {
            const int end = int(s.indexOf(u']', i + 1));
            if (end < 0)
                throw badCriteria(s);
            out.append({Token::Name, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == u'<' || c == u'>' || c == u'=') {
            QString op(c);
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>')))
                op += s[++i];
            out.append({Token::Op, op});
            ++i;
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n && s[i + 1].isDigit())) {
            int start = i++;
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            out.append({Token::Number, s.mid(start, i - start)});
        } else if (c.isLetter() || c == u'_') {
            int start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_'))
                ++i;
            const QString word = s.mid(start, i - start);
            const QString upper = word.toUpper();
            if (upper == u"AND")
                out.append({Token::And, word});
            else if (upper == u"OR")
                out.append({Token::Or, word});
            else if (upper == u"NOT")
                out.append({Token::Not, word});
            else if (upper == u"LIKE")
                out.append({Token::Like, word});
            else if (upper == u"IS")
                out.append({Token::Is, word});
            else if (upper == u"NULL")
                out.append({Token::Null, word});
            else
                out.append({Token::Name, word});
        } else {
            throw badCriteria(s);
        }
    }
    out.append({Token::End, QString()});
    return out;
}

struct Node : RecordsetFilter
{
};

struct Binary : Node
{
    bool isAnd;
    std::shared_ptr<RecordsetFilter> left, right;
    bool matches(const Recordset &rs, int row) const override
    {
        return isAnd ? left->matches(rs, row) && right->matches(rs, row)
                     : left->matches(rs, row) || right->matches(rs, row);
    }
};

struct Negation : Node
{
    std::shared_ptr<RecordsetFilter> inner;
    bool matches(const Recordset &rs, int row) const override { return !inner->matches(rs, row); }
};

std::optional<QDateTime> literalDate(const QString &text)
{
    // Every date form has a separator: a plain number or word is not worth four parses (a
    // print filters its rows by sheet number once per sheet).
    if (!text.contains(u'/') && !text.contains(u'-'))
        return std::nullopt;
    for (const char *fmt : {"d/M/yyyy", "yyyy-MM-dd", "d/M/yyyy H:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(text.trimmed(), QString::fromLatin1(fmt));
        if (d.isValid())
            return QDateTime(d.date(), d.time(), Qt::UTC);
    }
    return std::nullopt;
}

QRegularExpression likePattern(const QString &pattern)
{
    QString re;
    for (QChar c : pattern) {
        if (c == u'*' || c == u'%')
            re += QStringLiteral(".*");
        else if (c == u'_' || c == u'?')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

struct Comparison : Node
{
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

    int column = 0;
    Op op = Op::Eq;
    Token literal;
    QRegularExpression like;
    // The literal read once, not once a row: as a date and as a number.
    std::optional<QDateTime> literalAsDate;
    std::optional<Decimal> literalAsNumber;
    std::optional<qint64> literalAsWhole; // a number literal without a fraction

    void setLiteral(Token t)
    {
        literal = std::move(t);
        literalAsDate = literalDate(literal.text);
        literalAsNumber = Decimal::parseDot(literal.text);
        if (!literalAsNumber)
            literalAsNumber = Decimal::parseLocale(literal.text);
        bool whole = false;
        const qint64 n = literal.text.toLongLong(&whole);
        if (whole && literalAsNumber && *literalAsNumber == Decimal(n))
            literalAsWhole = n;
    }

    bool matches(const Recordset &rs, int row) const override
    {
        const Value v = cell(rs, row, column);
        const bool isNull = v.isNull() || v.isEmpty();
        if (literal.kind == Token::Null) {
            if (op == Op::Eq)
                return isNull;
            if (op == Op::Ne)
                return !isNull;
            return false;
        }
        if (isNull)
            return false;
        if (op == Op::Like)
            return like.match(v.toText()).hasMatch();
        const int c = compare(v);
        switch (op) {
        case Op::Eq:
            return c == 0;
        case Op::Ne:
            return c != 0;
        case Op::Lt:
            return c < 0;
        case Op::Gt:
            return c > 0;
        case Op::Le:
            return c <= 0;
        default:
            return c >= 0;
        }
    }

    int compare(const Value &v) const
    {
        const Value::Type t = v.type();
        if (t == Value::Type::Date || literal.kind == Token::Date) {
            if (literalAsDate) {
                try {
                    const QDateTime field = v.toDateTime();
                    return field < *literalAsDate ? -1 : field > *literalAsDate ? 1 : 0;
                } catch (const ZelError &) {
                }
            }
        }
        const bool numericField = t == Value::Type::Int || t == Value::Type::Double ||
                                  t == Value::Type::Decimal || t == Value::Type::Bool;
        // A whole column against a whole literal, as the page numbers of a print image are.
        if (t == Value::Type::Int && literalAsWhole) {
            const qint64 field = v.toInt();
            return field < *literalAsWhole ? -1 : field > *literalAsWhole ? 1 : 0;
        }
        if (numericField || literal.kind == Token::Number) {
            std::optional<Decimal> field;
            if (numericField)
                field = v.toDecimal();
            else
                field = Decimal::parseDot(v.toText());
            if (literalAsNumber && field)
                return *field < *literalAsNumber ? -1 : *field > *literalAsNumber ? 1 : 0;
        }
        return v.toText().compare(literal.text, Qt::CaseInsensitive);
    }
};

class Parser
{
public:
    Parser(const QString &criteria, const Recordset &rs)
        : m_criteria(criteria), m_rs(rs), m_tokens(tokenize(criteria))
    {
    }

    std::shared_ptr<RecordsetFilter> parse()
    {
        auto e = expression();
        if (peek().kind != Token::End)
            throw badCriteria(m_criteria);
        return e;
    }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }

    std::shared_ptr<RecordsetFilter> expression()
    {
        auto left = term();
        while (peek().kind == Token::Or) {
            take();
            auto node = std::make_shared<Binary>();
            node->isAnd = false;
            node->left = left;
            node->right = term();
            left = node;
        }
        return left;
    }

    std::shared_ptr<RecordsetFilter> term()
    {
        auto left = factor();
        while (peek().kind == Token::And) {
            take();
            auto node = std::make_shared<Binary>();
            node->isAnd = true;
            node->left = left;
            node->right = factor();
            left = node;
        }
        return left;
    }

    std::shared_ptr<RecordsetFilter> factor()
    {
        if (peek().kind == Token::Not) {
            take();
            auto node = std::make_shared<Negation>();
            node->inner = factor();
            return node;
        }
        if (peek().kind == Token::LParen) {
            take();
            auto e = expression();
            if (take().kind != Token::RParen)
                throw badCriteria(m_criteria);
            return e;
        }
        return comparison();
    }

    std::shared_ptr<RecordsetFilter> comparison()
    {
        const Token name = take();
        if (name.kind != Token::Name)
            throw badCriteria(m_criteria);
        auto node = std::make_shared<Comparison>();
        node->column = m_rs.fieldIndex(name.text);
        if (node->column < 0)
            throw badCriteria(m_criteria);
        const Token op = take();
        if (op.kind == Token::Is) {
            bool negate = false;
            if (peek().kind == Token::Not) {
                take();
                negate = true;
            }
            if (take().kind != Token::Null)
                throw badCriteria(m_criteria);
            node->op = negate ? Comparison::Op::Ne : Comparison::Op::Eq;
            node->setLiteral({Token::Null, QString()});
            return node;
        }
        if (op.kind == Token::Like) {
            node->op = Comparison::Op::Like;
        } else if (op.kind == Token::Op) {
            node->op = op.text == u"=" ? Comparison::Op::Eq
                     : op.text == u"<>" ? Comparison::Op::Ne
                     : op.text == u"<" ? Comparison::Op::Lt
                     : op.text == u">" ? Comparison::Op::Gt
                     : op.text == u"<=" ? Comparison::Op::Le
                                         : Comparison::Op::Ge; // ">=", and "==" as before
        } else {
            throw badCriteria(m_criteria);
        }
        node->setLiteral(take());
        switch (node->literal.kind) {
        case Token::Text:
        case Token::Number:
        case Token::Date:
        case Token::Null:
            break;
        default:
            throw badCriteria(m_criteria);
        }
        if (node->op == Comparison::Op::Like) {
            if (node->literal.kind == Token::Null)
                throw badCriteria(m_criteria);
            node->like = likePattern(node->literal.text);
        }
        return node;
    }

    QString m_criteria;
    const Recordset &m_rs;
    QList<Token> m_tokens;
    int m_pos = 0;
};

} // namespace

Value RecordsetFilter::cell(const Recordset &rs, int row, int column)
{
    return rs.cell(row, column);
}

std::shared_ptr<RecordsetFilter> RecordsetFilter::parse(const QString &criteria, const Recordset &rs)
{
    return Parser(criteria, rs).parse();
}
