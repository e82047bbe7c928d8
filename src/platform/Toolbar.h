#pragma once
// The main window's toolbar: buttons addressed by their 1-based index, each
// with a key, a caption under its image and a tooltip; separators have none.
// A click on an available button reports the button's key; unavailable buttons
// raise no click. Border style 0 shows no border, 1 a single border. The main
// window's command buttons are named by caption (Toolbar::Uusi is index 1).

#include <QFrame>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QHBoxLayout;
class QToolButton;

class Toolbar : public QFrame {
public:
    struct ButtonSpec {
        QString key; // empty for a separator
        QString caption;
        QString toolTip;
        QString image; // resource path
        bool enabled = true;
    };

    // The main window's command buttons by their index; 5, 7, 10 and 12 are separators.
    enum Button {
        Uusi = 1,
        Lisää = 2,
        Poista = 3,
        Peruuta = 4,
        Asetukset = 6,
        Etsi = 8,
        Seuraava = 9,
        Lista = 11,
        Ohje = 13
    };

    explicit Toolbar(QWidget* parent = nullptr);
    void setButtons(const std::vector<ButtonSpec>& buttons, QSize imageSize);

    int count() const { return int(m_actions.size()); }
    QString key(int index) const;
    bool isSeparator(int index) const;
    bool isButtonEnabled(int index) const;
    void setButtonEnabled(int index, bool on);
    QAction* action(int index) const;
    QToolButton* buttonWidget(int index) const;

    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    std::function<void(const QString& key)> onButtonClick;

private:
    QHBoxLayout* m_layout;
    std::vector<QAction*> m_actions;
    std::vector<QToolButton*> m_widgets;
    std::vector<QString> m_keys;
    int m_borderStyle = 1;
};
