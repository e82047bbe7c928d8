/*
 * Turns one window class into six colour pickers, with a table row supplying what differs between
 * them. The constructor looks up its row by form number and lays out the swatches and options;
 * load() then moves the choice to the stored index, and ok() reads it back, saves it, colours the
 * main window and brings the settings window back. One palette index n, 1 to 37, ties these steps
 * together: it is the text in the store, the number in the option's name and, less one, the slot
 * in both arrays.
 */
#include "dialogs/ColourDialog.h"

#include "appearance/Colours.h"
#include "appearance/MainWindowLook.h"
#include "common/SettingsStore.h"
#include "common/Twips.h"
#include "dialogs/DialogWindows.h"
#include "dialogs/Form9.h"
#include "platform/Fonts.h"
#include "platform/Virhe.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

namespace {

// A dialog keeps a reference to its row in m_config, so the rows must live as long as the dialogs
// do. The three closing flags follow the order in Config: setsData1, appliesBeforeSaving,
// unloadsBeforeShowingSettings.
const ColourDialog::Config kConfigs[] = {
    {7, QStringLiteral("Kehysten tausta"), ColourGroup::FrameBackground, 37, QRect(2145, 2670, 7260, 3750),
     QRect(240, 180, 6735, 2775), QPoint(2820, 3180), true, false, false},
    {8, QStringLiteral("Teksti"), ColourGroup::LabelText, 37, QRect(2115, 2655, 7185, 3630),
     QRect(240, 180, 6675, 2775), QPoint(2760, 3120), false, false, false},
    {10, QStringLiteral("Kenttien teksti"), ColourGroup::FieldText, 15, QRect(2190, 2670, 7200, 3645),
     QRect(240, 180, 6735, 2775), QPoint(2820, 3120), false, false, false},
    {11, QStringLiteral("Kortiston tausta"), ColourGroup::CardFileBackground, 33, QRect(2205, 2670, 7230, 3630),
     QRect(240, 180, 6735, 2775), QPoint(2820, 3120), false, true, false},
    {12, QStringLiteral("Kenttien tausta"), ColourGroup::FieldBackground, 37, QRect(2175, 2685, 7125, 3660),
     QRect(240, 180, 6675, 2775), QPoint(2820, 3120), false, false, false},
    {13, QStringLiteral("Kehysten teksti"), ColourGroup::FrameText, 15, QRect(2190, 2700, 7170, 3585),
     QRect(240, 120, 6675, 2775), QPoint(2820, 3060), false, false, true},
};

// The table's rectangles hold twips; position and size are converted separately, so 7260 by 3750
// becomes 484 by 250 pixels.
QRect twips(const QRect& r) { return twipRect(r.x(), r.y(), r.width(), r.height()); }

} // namespace

const ColourDialog::Config& ColourDialog::config(int form)
{
    for (const Config& c : kConfigs)
        if (c.form == form)
            return c;
    // m_config is a reference and needs a row to bind to, so an unknown number ends the
    // construction before a widget is made.
    throw std::invalid_argument("no such colour dialog");
}

QString ColourDialog::swatchName(int n)
{
    // The swatches of the first two rows carry their own index but 13 and 15,
    // which trade names; from 25 on the names run down from 48, black last.
    int number = n;
    // Traced: 13 gives Picture15, 15 gives Picture13, 25 gives Picture48, 36 gives Picture37 and
    // 37 gives Picture25. No two indexes share a name.
    if (n == 13)
        number = 15;
    else if (n == 15)
        number = 13;
    else if (n >= 25 && n <= 36)
        number = 48 - (n - 25);
    else if (n == 37)
        number = 25;
    return QStringLiteral("Picture%1").arg(number);
}

ColourDialog::ColourDialog(int form, DialogWindows& windows) : m_config(config(form)), m_windows(windows)
{
    Fonts::install();
    setObjectName(QStringLiteral("Form%1").arg(form));
    setWindowTitle(QStringLiteral(" "));
    setFont(Fonts::dialogFont());
    // No control box: the window closes through its "&Ok" only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    const QRect window = twips(m_config.window);
    setFixedSize(window.size());
    setGeometry(window);

    Frame2 = new QGroupBox(m_config.frameCaption, this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twips(m_config.frame));

    // Three rows of the palette: 1 to 13, 14 to 26, 27 to 37.
    for (int n = 1; n <= ColourPalette::Count; ++n) {
        // Index 14 starts the second row at column 0; index 37 lands in row 2, column 10, with its
        // swatch at 5100, 1860 twips.
        const int row = (n - 1) / 13;
        const int column = (n - 1) % 13;
        auto* swatch = new QFrame(Frame2);
        swatch->setObjectName(swatchName(n));
        swatch->setGeometry(twipRect(300 + 480 * column, 300 + 780 * row, 315, 375));
        swatch->setFrameShape(QFrame::Panel);
        swatch->setFrameShadow(QFrame::Sunken);
        Colours::setBackColor(swatch, ColourPalette::colour(n));
        swatches[size_t(n - 1)] = swatch;

        // The options share the parent Frame2, which makes them exclusive: checking one clears the
        // one before.
        auto* option = new QRadioButton(Frame2);
        option->setObjectName(QStringLiteral("Option%1").arg(n));
        option->setGeometry(twipRect(360 + 480 * column, 720 + 780 * row, 315, 315));
        options[size_t(n - 1)] = option;
    }
    // From here on one option is checked, which chosen() relies on. It stays checked when load()
    // finds no usable index.
    Option(m_config.designOption)->setChecked(true);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipRect(m_config.ok.x(), m_config.ok.y(), 1575, 375));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Virhe::guarded([this] { ok(); }); });
}

QString ColourDialog::key() const { return groupKey(m_config.group); }

int ColourDialog::chosen() const
{
    for (int n = 1; n <= ColourPalette::Count; ++n)
        if (Option(n)->isChecked())
            return n;
    return m_config.designOption; // not reached: one option is always chosen
}

void ColourDialog::load()
{
    // Compared as text, so "7" picks option 7, while "07" or "38" matches nothing and leaves the
    // choice as it was.
    const QString stored = SettingsStore::instance().read(key());
    for (int n = 1; n <= ColourPalette::Count; ++n)
        if (stored == QString::number(n))
            Option(n)->setChecked(true);
}

void ColourDialog::ok()
{
    const int n = chosen();
    const QColor colour = ColourPalette::colour(n);
    MainWindowLook& main = m_windows.mainWindow();
    // saveSettings() reports a failed write itself instead of passing the AppError on, so the
    // colour is still applied when saving comes first.
    const auto save = [&] { saveSettings({{key(), QString::number(n)}}); };
    if (m_config.appliesBeforeSaving) {
        ApplyGroupColour(main, m_config.group, colour);
        save();
    } else {
        save();
        if (m_config.setsData1)
            main.setNavigatorColour(colour);
        ApplyGroupColour(main, m_config.group, colour);
    }
    const int form = m_config.form;
    // Form13 unloads before the settings window is shown; the other five show it first.
    if (m_config.unloadsBeforeShowingSettings) {
        m_windows.unloadColourDialog(form);
        m_windows.settingsWindow().show();
    } else {
        m_windows.settingsWindow().show();
        m_windows.unloadColourDialog(form);
    }
}

// Qt calls a close spontaneous when it comes from the window system, such as a system shortcut;
// the program's own close() is not and goes through.
void ColourDialog::closeEvent(QCloseEvent* event)
{
    // No control box: the window closes through its "&Ok" only.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}
