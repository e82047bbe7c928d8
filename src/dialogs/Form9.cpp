/*
 * Runs the settings window, from which the dialogs are opened and to which they return. The
 * constructor lays out the rows and switches, load() sets the switches from the store, vaihda()
 * swaps the window for a row's dialog, and ok() applies the toolbar border, saves the four
 * switches and unloads the window. Switch changes stay in the check boxes until ok(), whereas a
 * dialog saves its own choice at once. saveSettings() at the end is the shared way to the store
 * for this window and its dialogs.
 */
#include "dialogs/Form9.h"

#include "appearance/MainWindowLook.h"
#include "common/AppError.h"
#include "common/SettingKeys.h"
#include "common/SettingsStore.h"
#include "common/Twips.h"
#include "dialogs/ColourDialog.h"
#include "dialogs/DialogWindows.h"
#include "dialogs/Form3.h"
#include "platform/Fonts.h"
#include "platform/Virhe.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// Writes the same two texts that load() compares with; a change here needs the same change there.
QString switchText(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

Form9::Form9(DialogWindows& windows) : m_windows(windows)
{
    Fonts::install();
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Asetukset"));
    setFont(Fonts::dialogFont());
    // No control box: no close button and no system menu.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(4365), px(6345));
    setGeometry(twipRect(3525, 1380, 4365, 6345)); // the client area

    // Labels start at 480 twips and buttons at 2220. Rows are 480 apart, with the taller button
    // set 60 above its label, as in 480 and 420 for the first row.
    const auto label = [this](const char* name, const QString& caption, int top, int width) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(twipRect(480, top, width, 315));
        return l;
    };
    const auto button = [this](const char* name, const QString& caption, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(twipRect(2220, top, 1575, 375));
        b->setAutoDefault(false);
        return b;
    };
    // Qt's tab order follows the order of creation, so the rows are made from top to bottom
    // although their names are not in number order.
    Label1 = label("Label1", QStringLiteral("Ohjelman tausta"), 480, 1275);
    Command1 = button("Command1", QStringLiteral("Vaihda"), 420);
    Label2 = label("Label2", QStringLiteral("Kehysten tausta"), 960, 1275);
    Command2 = button("Command2", QStringLiteral("Vaihda"), 900);
    Label7 = label("Label7", QStringLiteral("Kehysten teksti"), 1440, 1575);
    Command8 = button("Command8", QStringLiteral("Vaihda"), 1380);
    Label4 = label("Label4", QStringLiteral("Kenttien tausta"), 1920, 1575);
    Command4 = button("Command4", QStringLiteral("Vaihda"), 1860);
    Label5 = label("Label5", QStringLiteral("Kenttien teksti"), 2400, 1575);
    Command5 = button("Command5", QStringLiteral("Vaihda"), 2340);
    Label3 = label("Label3", QStringLiteral("Teksti"), 2880, 1575);
    Command3 = button("Command3", QStringLiteral("Vaihda"), 2820);
    Label6 = label("Label6", QStringLiteral("Kortiston tausta"), 3360, 1575);
    Command7 = button("Command7", QStringLiteral("Vaihda"), 3300);

    // The width is the larger of the laid-out width and the size hint, but at most 291 - 32 - 4 =
    // 255 pixels, which keeps a 4-pixel margin at the window's right edge. Check1, laid out at 237
    // pixels, can therefore grow by 18.
    const auto check = [this](const char* name, const QString& caption, int top, int width, bool ticked) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromUtf8(name));
        c->setGeometry(twipRect(480, top, width, 315));
        // The captions are drawn in a wider font than the one the window was
        // measured for: a box grows to its caption, within the window.
        c->resize(std::min(std::max(c->width(), c->sizeHint().width()), px(4365) - c->x() - 4), c->height());
        c->setChecked(ticked);
        return c;
    };
    CheckTyökalupalkinKehys
        = check("CheckTyökalupalkinKehys", QStringLiteral("&Näytä työkalupalkin kehys"), 4020, 2235, true);
    Check1 = check("Check1", QStringLiteral("N&äytä päivän vihje ohjelmaa käynnistettäessä"), 4380, 3555, true);
    Check2 = check("Check2", QStringLiteral("&Tulostus suoraan paperille"), 4740, 2175, false);
    Check3 = check("Check3", QStringLiteral("T&allenna valinnat lopetettaessa"), 5100, 2655, false);

    Command6 = button("Command6", QStringLiteral("&Ok"), 5700);

    // The row buttons share one handler. Each connection copies its own b, since the pointer is
    // how vaihda() tells the rows apart.
    for (QPushButton* b : {Command1, Command2, Command8, Command4, Command5, Command3, Command7})
        connect(b, &QPushButton::clicked, this, [this, b] { Virhe::guarded([this, b] { vaihda(b); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { Virhe::guarded([this] { ok(); }); });
}

// The switches differ in what they make of unexpected text: with "2" in the store, the toolbar
// border and tip boxes are ticked, while the other two, which need exactly "1", are not.
void Form9::load()
{
    const SettingsStore& s = SettingsStore::instance();
    CheckTyökalupalkinKehys->setChecked(s.read(SettingKey::ToolbarBorder) != QStringLiteral("0"));
    // The tip window opens at start unless the text is exactly "0"; the box
    // says the same, so that "&Ok" keeps what the start does.
    Check1->setChecked(s.read(SettingKey::ShowTip) != QStringLiteral("0"));
    Check3->setChecked(s.read(SettingKey::SaveChoices) == QStringLiteral("1"));
    Check2->setChecked(s.read(SettingKey::PrintOnPaper) == QStringLiteral("1"));
}

void Form9::vaihda(QPushButton* button)
{
    // Pairs a button with the form number that ColourDialog::config() looks up. A number without a
    // row there makes it throw, so both tables must change together.
    const std::pair<QPushButton*, int> colourRows[] = {
        {Command2, 7}, {Command8, 13}, {Command4, 12}, {Command5, 10}, {Command3, 8}, {Command7, 11},
    };
    // Hiding keeps the check boxes as they are; the dialog's ok() shows the window again without a
    // new load().
    hide();
    QWidget* dialog = nullptr;
    // The background dialog is a class of its own and is not reached by a form number, so its
    // button is tested apart from the table.
    if (button == Command1)
        dialog = &m_windows.backgroundDialog();
    // The dialog is asked for only on a match, because a reference to one makes and loads it.
    for (const auto& [b, form] : colourRows)
        if (button == b)
            dialog = &m_windows.colourDialog(form);
    if (dialog) {
        dialog->show();
        dialog->activateWindow();
    }
}

void Form9::ok()
{
    // Applied before saving, so the border changes in this run even when the store cannot be
    // written.
    m_windows.mainWindow().setToolbarBorder(CheckTyökalupalkinKehys->isChecked() ? 1 : 0);
    // Written in the order listed: if ShowTip fails, ToolbarBorder is already stored and the last
    // two keep their old values.
    saveSettings({
        {SettingKey::ToolbarBorder, switchText(CheckTyökalupalkinKehys)},
        {SettingKey::ShowTip, switchText(Check1)},
        {SettingKey::SaveChoices, switchText(Check3)},
        {SettingKey::PrintOnPaper, switchText(Check2)},
    });
    m_windows.unloadSettingsWindow(); // the main window takes input again
}

// Only a close requested by the window system is spontaneous and refused; one made in code is
// accepted.
void Form9::closeEvent(QCloseEvent* event)
{
    // No control box: the window closes through its "&Ok" only.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

// The try block encloses the whole loop, so the first AppError ends it and earlier writes remain.
// The error is shown here and not passed on, so callers cannot tell that saving failed; exceptions
// of other types still reach them.
void saveSettings(std::initializer_list<std::pair<QString, QString>> values)
{
    try {
        for (const auto& [key, value] : values)
            SettingsStore::instance().write(key, value);
    } catch (const AppError& e) {
        Virhe::show(e.number());
    }
}
