#pragma once
// The colour dialogs Form7, Form8, Form10, Form11, Form12 and Form13: the 37
// palette colours as swatches with an option under each. Each dialog serves
// one colour group of the main window; its "&Ok" saves the chosen index,
// colours the group at once and shows the settings window again.

#include "appearance/Palette.h"

#include <QRect>
#include <QWidget>

#include <array>

class DialogWindows;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;

class ColourDialog : public QWidget {
public:
    // What makes one dialog of the family what it is.
    struct Config {
        int form; // 7, 8, 10, 11, 12 or 13
        QString frameCaption;
        ColourGroup group;                 // the group, and so the setting key
        int designOption;                  // the option chosen when the window is made
        QRect window;                      // twips: the client area on the screen
        QRect frame;                       // twips
        QPoint ok;                         // twips
        bool setsData1;                    // Form7: the record navigator takes the colour too
        bool appliesBeforeSaving;          // Form11
        bool unloadsBeforeShowingSettings; // Form13
    };
    // The configuration of Form<form>; form must be one of the six.
    static const Config& config(int form);

    ColourDialog(int form, DialogWindows& windows);
    // Chooses the stored index, when the key holds one.
    void load();
    // "&Ok".
    void ok();

    const Config& configuration() const { return m_config; }
    // The setting key of the dialog's group.
    QString key() const;
    // The palette index of the chosen option.
    int chosen() const;

    // The name of the swatch of palette index n (1 to 37).
    static QString swatchName(int n);

    QGroupBox* Frame2;
    std::array<QFrame*, 37> swatches{};      // by palette index - 1
    std::array<QRadioButton*, 37> options{}; // Option1 .. Option37
    QPushButton* Command1;

    // Option n, 1 to 37.
    QRadioButton* Option(int n) const { return options[size_t(n - 1)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const Config& m_config;
    DialogWindows& m_windows;
};
