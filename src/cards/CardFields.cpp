#include "cards/CardFields.h"

#include <QTextCursor>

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
    const QString text = t.left(m_max);
    if (text != toPlainText()) // laying out a document again is the costly part of showing a card
        setPlainText(text);
}

// Whatever was just typed or pasted beyond the limit is cut off where it went in.
void CardTextEdit::enforceLimit()
{
    if (m_limiting)
        return;
    const int excess = int(toPlainText().size()) - m_max;
    if (excess <= 0)
        return;
    m_limiting = true;
    QTextCursor c = textCursor();
    const int end = c.position();
    const int start = std::max(0, end - excess);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    if (int(toPlainText().size()) > m_max) { // cursor was not after the insertion
        c.movePosition(QTextCursor::End);
        c.setPosition(m_max, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    setTextCursor(c);
    m_limiting = false;
}
