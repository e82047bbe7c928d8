#pragma once
// The settings window: seven rows, each a label and a "Vaihda" button that
// opens the background dialog or one of the colour dialogs, and four switches
// that its "&Ok" saves. While a dialog is open the window is only hidden, so
// the switches keep what the user gave them until "&Ok".

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class DialogWindows;
class QCheckBox;
class QLabel;
class QPushButton;

class Form9 : public QWidget {
public:
    explicit Form9(DialogWindows& windows);
    // Sets the four switches from the settings store.
    void load();

    // "Vaihda" of a row: hides this window and shows the row's dialog.
    void vaihda(QPushButton* button);
    // "&Ok": the toolbar border, the four switches saved, the window closed.
    void ok();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* Command1; // "Ohjelman tausta": the background dialog
    QPushButton* Command2; // "Kehysten tausta": Form7
    QPushButton* Command3; // "Teksti": Form8
    QPushButton* Command4; // "Kenttien tausta": Form12
    QPushButton* Command5; // "Kenttien teksti": Form10
    QPushButton* Command7; // "Kortiston tausta": Form11
    QPushButton* Command8; // "Kehysten teksti": Form13
    QCheckBox* CheckTyökalupalkinKehys;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QPushButton* Command6; // "&Ok"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DialogWindows& m_windows;
};

// Saves, in order, the choices that a window confirms: the settings window,
// one of its dialogs, or the tip window's switch as it closes. A store that
// cannot be written is reported ("Ohjelmassa tapahtui virhe 75") and the rest
// is not tried; the caller goes on as after a good save, so that its window
// still closes and what it applied stays for this run.
void saveSettings(std::initializer_list<std::pair<QString, QString>> values);
