#pragma once
// The tip-of-the-day window: a tip drawn at random on a pale panel, the next
// tip, help, and the switch that decides whether it opens at start. It is a
// dialog so that Enter anywhere in it presses its default button "&Sulje"
// (a button with the focus takes Enter itself).

#include <QDialog>

#include <functional>

class ImageBox;
class QCheckBox;
class QLabel;
class QPushButton;

class Päivän_vihje : public QDialog {
public:
    Päivän_vihje();
    void load();
    // Puts a tip drawn at random into labelVihje.
    void vihje();

    static const QStringList& tips();
    // The random value 0 <= r < 1 of a draw; tests replace it.
    static std::function<double()> randomValue;

    ImageBox* Image1;
    QLabel* Label1;
    QLabel* labelVihje;
    QPushButton* Quick_Tip_OK_Button;
    QPushButton* Next_Tip_Button;
    QPushButton* Quick_Tip_;
    QCheckBox* CheckNäytäVihje;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The window has no cancel button, so Esc closes nothing; every way of
    // closing it goes through closeEvent.
    void reject() override {}

private:
    void closing();
    bool m_closed = false;
};
