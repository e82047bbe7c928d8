/*
 * Lets the user pick the main window's background from five built-in pictures, none, or a bitmap
 * of their own. The constructor builds the controls with picture 4 chosen, load() brings in the
 * stored choice and own picture, and ok() saves the choice and hands the matching pixmap to the
 * main window before the settings window returns. The own picture lives in two places that must
 * agree: its pixmap in Image6 and its path in the hidden Labelomakuva.
 */
#include "dialogs/Form3.h"

#include "appearance/MainWindowLook.h"
#include "appearance/Palette.h"
#include "common/AppError.h"
#include "common/SettingKeys.h"
#include "common/SettingsStore.h"
#include "common/Twips.h"
#include "dialogs/DialogWindows.h"
#include "dialogs/Form9.h"
#include "platform/Fonts.h"
#include "platform/ModalCalls.h"
#include "platform/Picture.h"
#include "platform/Virhe.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

Form3::Form3(DialogWindows& windows) : m_windows(windows)
{
    Fonts::install();
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral(" "));
    setFont(Fonts::dialogFont());
    // No control box: the window closes through its "&Ok" only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(6225), px(3030));
    setGeometry(twipRect(2175, 2655, 6225, 3030)); // the client area

    Frame1 = new QGroupBox(QStringLiteral("Tausta"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipRect(300, 120, 5595, 2115));

    // Frame1 as the common parent makes the seven options exclusive, so a new choice clears the
    // old one without further code.
    const auto option = [this](const char* name, const QString& caption, QRect r) {
        auto* o = new QRadioButton(caption, Frame1);
        o->setObjectName(QString::fromUtf8(name));
        o->setGeometry(r);
        return o;
    };
    Option1 = option("Option1", QStringLiteral("1."), twipRect(720, 480, 495, 315));
    Option2 = option("Option2", QStringLiteral("2."), twipRect(720, 960, 555, 315));
    Option3 = option("Option3", QStringLiteral("3."), twipRect(720, 1440, 555, 315));
    Option4 = option("Option4", QStringLiteral("4."), twipRect(1860, 480, 495, 315));
    Option5 = option("Option5", QStringLiteral("5."), twipRect(1860, 960, 495, 315));
    OptionEimitään = option("OptionEimitään", QStringLiteral("Ei mitään"), twipRect(1440, 1440, 1095, 315));
    Optionomakuva = option("Optionomakuva", QStringLiteral("Oma kuva"), twipRect(4140, 660, 1095, 315));
    // The choice that stands when load() recognises nothing in the store, and the one a cancelled
    // file dialog returns to.
    Option4->setChecked(true);

    // An empty picture name leaves the box without a pixmap; Image6 starts that way and is filled
    // by load() or valitseOmaKuva().
    const auto image = [this](const char* name, QRect r, const QString& picture) {
        auto* i = new ImageBox(Frame1);
        i->setObjectName(QString::fromUtf8(name));
        i->setGeometry(r);
        if (!picture.isEmpty())
            i->setPicture(QPixmap(picture));
        return i;
    };
    Image1 = image("Image1", twipRect(300, 420, 315, 375), QStringLiteral(":/pictures/bg1.bmp"));
    Image2 = image("Image2", twipRect(300, 900, 315, 375), QStringLiteral(":/pictures/bg2.bmp"));
    Image3 = image("Image3", twipRect(300, 1380, 315, 375), QStringLiteral(":/pictures/bg3.bmp"));
    Image4 = image("Image4", twipRect(1440, 420, 315, 375), QStringLiteral(":/pictures/bg4.bmp"));
    Image5 = image("Image5", twipRect(1440, 900, 315, 375), QStringLiteral(":/pictures/bg5.bmp"));
    Image6 = image("Image6", twipRect(3120, 420, 855, 735), QString());
    Image6->setFrameShape(QFrame::Box);

    Label1 = new QLabel(QStringLiteral("Valitse oma kuva kaksoisnapauttamalla laatikkoa."), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipRect(3120, 1380, 2415, 495));
    Label1->setWordWrap(true);

    // Never shown: it carries the own picture's path from load() or valitseOmaKuva() to ok(),
    // which saves it.
    Labelomakuva = new QLabel(Frame1);
    Labelomakuva->setObjectName(QStringLiteral("Labelomakuva"));
    Labelomakuva->setGeometry(twipRect(4200, 2520, 1275, 255));
    Labelomakuva->setVisible(false);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipRect(2280, 2460, 1575, 375));
    Command1->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, [this] { Virhe::guarded([this] { ok(); }); });
    Image6->onDoubleClick = [this] { Virhe::guarded([this] { valitseOmaKuva(); }); };
}

// There is no range check, so n must be 1 to 5. load() passes a number only when it is not 0, and
// ok() counts within the range.
QRadioButton* Form3::builtInOption(int n) const
{
    QRadioButton* const options[] = {Option1, Option2, Option3, Option4, Option5};
    return options[n - 1];
}

// Takes the same n as builtInOption(), so the option and the picture beside it stay paired; the
// range is the caller's duty here too.
ImageBox* Form3::builtIn(int n) const
{
    ImageBox* const images[] = {Image1, Image2, Image3, Image4, Image5};
    return images[n - 1];
}

// Loading the picture comes last because it can throw: by then the path and the option are set, so
// a missing file costs no more than the preview in Image6.
void Form3::load()
{
    SettingsStore& s = SettingsStore::instance();
    try {
        const QString choice = s.read(SettingKey::Background);
        const QString path = s.read(SettingKey::OwnPicture);
        Labelomakuva->setText(path);
        // 0 means that the stored text names no built-in picture; any other result is used
        // directly as the option's number.
        if (const int n = BackgroundChoice::builtIn(choice))
            builtInOption(n)->setChecked(true);
        if (choice == BackgroundChoice::None)
            OptionEimitään->setChecked(true);
        if (choice == BackgroundChoice::Own)
            Optionomakuva->setChecked(true);
        // Loaded whatever the choice is, so the user's picture is ready in Image6 even while a
        // built-in one is in use.
        Image6->setPicture(Picture::load(path));
    } catch (const AppError& e) {
        // Other AppErrors end the loading without a message.
        if (e.number() == ErrorNumber::FileNotFound)
            modal().msgBox(QStringLiteral("kuvaa ei löydy"), 0, QStringLiteral("Nimivakka"));
    }
}

// A successful pick fills the box and the path but leaves the options alone; ok() uses the picture
// only when Optionomakuva is chosen.
void Form3::valitseOmaKuva()
{
    try {
        const QString file = modal().fileOpen(4, QStringLiteral("Bitmap (*.bmp)|*.bmp|"));
        // Loaded into a local first: if this throws, Image6 and Labelomakuva still hold the
        // previous picture and its path, and so still agree.
        const QPixmap picture = Picture::load(file);
        Image6->setPicture(picture);
        Labelomakuva->setText(file);
    } catch (const AppError& e) {
        // A cancel turns the choice back to picture 4; a file that will not
        // load leaves everything as it was.
        if (e.number() == ErrorNumber::CancelPressed)
            Option4->setChecked(true);
    }
}

void Form3::ok()
{
    MainWindowLook& main = m_windows.mainWindow();
    const QString path = Labelomakuva->text();
    // The first chosen option decides.
    int chosen = 0;
    // Counting down lets a lower number overwrite a higher one; chosen stays 0 when none of the
    // five is checked.
    for (int n = 5; n >= 1; --n)
        if (builtInOption(n)->isChecked())
            chosen = n;
    if (chosen) {
        // Only the choice is written here, so the stored path of the own picture survives a switch
        // to a built-in one and load() can show it again.
        saveSettings({{SettingKey::Background, QString::number(chosen)}});
        main.setBackgroundPicture(builtIn(chosen)->picture());
    } else if (OptionEimitään->isChecked()) {
        saveSettings({{SettingKey::Background, BackgroundChoice::None}});
        // A null pixmap stands for no background.
        main.setBackgroundPicture(QPixmap());
    } else if (Optionomakuva->isChecked()) {
        // The choice is written before the path; if the first write fails, the second is not
        // tried, yet the main window still gets the picture for this run.
        saveSettings({{SettingKey::Background, BackgroundChoice::Own}, {SettingKey::OwnPicture, path}});
        main.setBackgroundPicture(Image6->picture());
    }
    m_windows.unloadBackgroundDialog(); // the main window keeps the picture it was given
    m_windows.settingsWindow().show();
}

// Closes that the window system asks for are refused, while a close() from the program itself is
// accepted.
void Form3::closeEvent(QCloseEvent* event)
{
    // No control box: the window closes through its "&Ok" only.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}
