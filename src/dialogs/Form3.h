#pragma once
// The background dialog. It holds the five built-in background pictures that
// the main window takes, the saved choice and the user's own picture.

#include <QWidget>

class DialogWindows;
class ImageBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Form3 : public QWidget {
public:
    explicit Form3(DialogWindows& windows);
    void load();

    // The built-in picture n (1 to 5).
    ImageBox* builtIn(int n) const;
    // The option "n." of built-in picture n (1 to 5).
    QRadioButton* builtInOption(int n) const;

    // "&Ok": saves the choice, gives the main window its picture, closes and
    // shows the settings window again.
    void ok();
    // A double-click on the own-picture box: a bitmap file into the box.
    void valitseOmaKuva();

    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* OptionEimitään;
    QRadioButton* Optionomakuva;
    ImageBox* Image1;
    ImageBox* Image2;
    ImageBox* Image3;
    ImageBox* Image4;
    ImageBox* Image5;
    ImageBox* Image6;
    QLabel* Label1;
    QLabel* Labelomakuva;
    QPushButton* Command1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DialogWindows& m_windows;
};
