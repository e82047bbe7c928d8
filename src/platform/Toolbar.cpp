#include "platform/Toolbar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

Toolbar::Toolbar(QWidget* parent) : QFrame(parent), m_bar(new QToolBar(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_bar);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    setBorderStyle(1);
}

void Toolbar::setButtons(const std::vector<ButtonSpec>& buttons, QSize imageSize)
{
    m_bar->setIconSize(imageSize);
    for (const ButtonSpec& b : buttons) {
        QAction* a = nullptr;
        if (b.key.isEmpty()) {
            a = m_bar->addSeparator();
        } else {
            a = m_bar->addAction(QIcon(b.image), b.caption);
            a->setToolTip(b.toolTip);
            a->setEnabled(b.enabled);
            const QString key = b.key;
            connect(a, &QAction::triggered, this, [this, key] {
                if (onButtonClick)
                    onButtonClick(key);
            });
            if (QToolButton* w = qobject_cast<QToolButton*>(m_bar->widgetForAction(a)))
                w->setObjectName(QStringLiteral("Toolbar1_") + key);
        }
        m_actions.push_back(a);
        m_keys.push_back(b.key);
    }
}

QString Toolbar::key(int index) const
{
    return m_keys.at(size_t(index - 1));
}

bool Toolbar::isSeparator(int index) const
{
    return key(index).isEmpty();
}

QAction* Toolbar::action(int index) const
{
    return m_actions.at(size_t(index - 1));
}

bool Toolbar::isButtonEnabled(int index) const
{
    return action(index)->isEnabled();
}

void Toolbar::setButtonEnabled(int index, bool on)
{
    action(index)->setEnabled(on);
}

QToolButton* Toolbar::buttonWidget(int index) const
{
    return qobject_cast<QToolButton*>(m_bar->widgetForAction(action(index)));
}

void Toolbar::setBorderStyle(int style)
{
    m_borderStyle = style;
    setFrameShape(style ? QFrame::Panel : QFrame::NoFrame);
    setFrameShadow(QFrame::Raised);
    setLineWidth(style ? 1 : 0);
}
