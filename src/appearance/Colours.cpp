#include "appearance/Colours.h"

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

bool isTextBox(const QWidget* w) { return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w); }

} // namespace

namespace Colours {

void setBackColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    if (isTextBox(w)) {
        p.setColor(QPalette::Base, c); // all groups: a disabled field keeps its background
    } else {
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

void setForeColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    const QPalette::ColorRole role = isTextBox(w)                      ? QPalette::Text
                                   : qobject_cast<QAbstractButton*>(w) ? QPalette::ButtonText
                                                                       : QPalette::WindowText;
    // Every state alike: the colour shows also while the window is disabled
    // behind the settings window.
    p.setColor(role, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QColor backColor(const QWidget* w) { return w->palette().color(isTextBox(w) ? QPalette::Base : QPalette::Window); }

QColor foreColor(const QWidget* w)
{
    return w->palette().color(QPalette::Active, isTextBox(w) ? QPalette::Text : QPalette::WindowText);
}

} // namespace Colours
