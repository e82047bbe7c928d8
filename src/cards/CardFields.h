#pragma once
// The card fields: single-line and multi-line text boxes with an input limit
// in characters that holds for typing and pasting alike. A limit counts
// characters, not UTF-16 units, and a cut never splits a character in two.
// A single-line field holds one line: a line break or tab pasted into it
// becomes a blank, and other control characters are dropped.

#include <QLineEdit>
#include <QPlainTextEdit>

class BoundField {
public:
    virtual ~BoundField() = default;
    virtual QString fieldText() const = 0;
    virtual void setFieldText(const QString& text) = 0;
    virtual void setFieldReadOnly(bool on) = 0;
    virtual QWidget* widget() = 0;
};

class CardLineEdit : public QLineEdit, public BoundField {
public:
    explicit CardLineEdit(QWidget* parent = nullptr);
    // The limit in characters (QLineEdit's own would count UTF-16 units).
    void setMaxLength(int n);
    int maxLength() const { return m_max; }
    QString fieldText() const override { return text(); }
    void setFieldText(const QString& t) override { setText(t); }
    void setFieldReadOnly(bool on) override { setReadOnly(on); }
    QWidget* widget() override { return this; }

private:
    int m_max = 32767;
};

class CardTextEdit : public QPlainTextEdit, public BoundField {
public:
    explicit CardTextEdit(QWidget* parent = nullptr);
    void setMaxLength(int n);
    int maxLength() const { return m_max; }
    QString text() const { return toPlainText(); }
    void setText(const QString& t);
    QString fieldText() const override { return text(); }
    void setFieldText(const QString& t) override { setText(t); }
    void setFieldReadOnly(bool on) override { setReadOnly(on); }
    QWidget* widget() override { return this; }

private:
    void enforceLimit();
    int m_max = 32767;
    // Set while enforceLimit cuts text, because the cut raises textChanged, which calls
    // enforceLimit again.
    bool m_limiting = false;
};
