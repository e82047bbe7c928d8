#include "cards/CardFields.h"

#include <QTextCursor>
#include <QValidator>

#include <algorithm>

namespace {

int charCount(const QString& s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!(s[i].isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate()))
            ++n;
    return n;
}

// The position `count` characters back from `pos` (not before 0).
qsizetype backChars(const QString& s, qsizetype pos, int count)
{
    while (count-- > 0 && pos > 0)
        pos -= (pos >= 2 && s[pos - 1].isLowSurrogate() && s[pos - 2].isHighSurrogate()) ? 2 : 1;
    return pos;
}

// The first `count` characters.
QString leftChars(const QString& s, int count)
{
    qsizetype i = 0;
    for (; i < s.size() && count > 0; --count)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(i);
}

// Cuts what lies beyond `max` characters out of `text` just before `cursor`,
// where an insertion ends; what still exceeds goes from the end. Returns the
// cursor afterwards.
qsizetype cutToLimit(QString& text, qsizetype cursor, int max)
{
    const int excess = charCount(text) - max;
    if (excess <= 0)
        return cursor;
    const qsizetype start = backChars(text, cursor, excess);
    text.remove(start, cursor - start);
    if (charCount(text) > max)
        text = leftChars(text, max);
    return std::min(start, text.size());
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// Keeps a single-line field to one line within its limit, whether the text
// was typed, pasted, dropped or set by the program.
class SingleLine : public QValidator {
public:
    SingleLine(CardLineEdit* field) : QValidator(field), m_field(field) {}

    State validate(QString& input, int& pos) const override
    {
        const int max = m_field->maxLength();
        const bool clean = std::none_of(input.cbegin(), input.cend(), [](QChar c) {
            return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator;
        });
        if (clean && (input.size() <= max || charCount(input) <= max))
            return Acceptable; // the usual case: nothing to change
        QString out;
        out.reserve(input.size());
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            const bool crlf = c == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n';
            if (crlf || (c.category() == QChar::Other_Control && !isLineBreak(c) && c != u'\t')) {
                if (i < pos)
                    --cursor;
                continue;
            }
            out += (isLineBreak(c) || c == u'\t') ? QChar(u' ') : c;
        }
        cursor = int(cutToLimit(out, cursor, max));
        input = out;
        pos = cursor;
        return Acceptable;
    }

private:
    CardLineEdit* m_field;
};

} // namespace

CardLineEdit::CardLineEdit(QWidget* parent) : QLineEdit(parent) { setValidator(new SingleLine(this)); }

void CardLineEdit::setMaxLength(int n)
{
    m_max = n;
    setText(text()); // the new limit holds for the text already there
}

CardTextEdit::CardTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { enforceLimit(); });
}

void CardTextEdit::setMaxLength(int n)
{
    m_max = n;
    enforceLimit();
}

void CardTextEdit::setText(const QString& t)
{
    const QString text = leftChars(t, m_max);
    if (text != toPlainText()) // laying out a document again is the costly part of showing a card
        setPlainText(text);
}

// Whatever was just typed or pasted beyond the limit is cut off where it went in.
void CardTextEdit::enforceLimit()
{
    if (m_limiting)
        return;
    const QString text = toPlainText();
    const int excess = charCount(text) - m_max;
    if (excess <= 0)
        return;
    m_limiting = true;
    QTextCursor c = textCursor();
    const int end = c.position();
    c.setPosition(int(backChars(text, end, excess)));
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    const QString rest = toPlainText();
    if (charCount(rest) > m_max) { // the cursor was not after the insertion
        c.setPosition(int(leftChars(rest, m_max).size()));
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    setTextCursor(c);
    m_limiting = false;
}
