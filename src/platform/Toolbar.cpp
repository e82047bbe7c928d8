/*
 * Builds the buttons and keeps actions, widgets and keys in three lists that grow together, so one
 * index fits them all. A click passes from the tool button to its action and on to onButtonClick;
 * enabling works on the action, and the button follows it.
 */
#include "platform/Toolbar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

Toolbar::Toolbar(QWidget* parent) : QFrame(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(3, 2, 3, 2);
    m_layout->setSpacing(0);
    setBorderStyle(1);
}

// Adds after whatever is there already; a second call continues the numbering.
void Toolbar::setButtons(const std::vector<ButtonSpec>& buttons, QSize imageSize)
{
    for (const ButtonSpec& b : buttons) {
        QAction* a = new QAction(this);
        QToolButton* w = nullptr;
        if (b.key.isEmpty()) {
            a->setSeparator(true);
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setContentsMargins(3, 0, 3, 0);
            m_layout->addWidget(line);
        } else {
            a->setIcon(QIcon(b.image));
            a->setText(b.caption);
            a->setToolTip(b.toolTip);
            a->setEnabled(b.enabled);
            // The lambda keeps its own copy of the key, because the caller's specs may be gone by
            // the time of a click.
            const QString key = b.key;
            connect(a, &QAction::triggered, this, [this, key] {
                if (onButtonClick)
                    onButtonClick(key);
            });
            w = new QToolButton(this);
            w->setObjectName(QStringLiteral("Toolbar1_") + key);
            w->setDefaultAction(a);
            w->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            w->setIconSize(imageSize);
            w->setAutoRaise(true);
            // A click leaves the keyboard focus in the field being edited.
            w->setFocusPolicy(Qt::NoFocus);
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            m_layout->addWidget(w);
        }
        // Separators are entered too, with a null widget and an empty key, so they take up an
        // index.
        m_actions.push_back(a);
        m_widgets.push_back(w);
        m_keys.push_back(b.key);
    }
}

// Index 1 reads element 0. Index 0 wraps to a huge size_t, so at() throws for it as for one past
// the end.
QString Toolbar::key(int index) const { return m_keys.at(size_t(index - 1)); }

bool Toolbar::isSeparator(int index) const { return key(index).isEmpty(); }

QAction* Toolbar::action(int index) const { return m_actions.at(size_t(index - 1)); }

bool Toolbar::isButtonEnabled(int index) const { return action(index)->isEnabled(); }

void Toolbar::setButtonEnabled(int index, bool on) { action(index)->setEnabled(on); }

QToolButton* Toolbar::buttonWidget(int index) const { return m_widgets.at(size_t(index - 1)); }

void Toolbar::setBorderStyle(int style)
{
    m_borderStyle = style;
    setFrameShape(style ? QFrame::Panel : QFrame::NoFrame);
    setFrameShadow(QFrame::Raised);
    setLineWidth(style ? 1 : 0);
}
