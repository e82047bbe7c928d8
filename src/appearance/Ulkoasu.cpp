// The saved appearance, applied once while the main window loads: the
// background, the six colour groups, the toolbar border and, when the user
// asked for it, the search field and list chosen at the last exit.
#include "app/Form1.h"
#include "app/Windows.h"
#include "appearance/Palette.h"
#include "cards/Data1.h"
#include "cards/ListPrinting.h"
#include "common/AppError.h"
#include "common/SettingsStore.h"
#include "dialogs/Form3.h"
#include "platform/ModalCalls.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"

#include <QRadioButton>

namespace {

QString setting(const char* key)
{
    return SettingsStore::instance().read(QString::fromUtf8(key));
}

// Colours a group when its key holds a palette index; returns the index or 0.
int applyStored(const Form1& f, ColourGroup g)
{
    const int n = ColourPalette::indexOf(SettingsStore::instance().read(groupKey(g)));
    if (n)
        ApplyGroupColour(f, g, ColourPalette::colour(n));
    return n;
}

} // namespace

void Form1::ulkoasu()
{
    const QString choice = setting("Taustakuva");
    const QString path = setting("Oman Kuvan Polku");
    if (const int n = BackgroundChoice::builtIn(choice))
        Image1->setPicture(Windows::form3().builtIn(n)->picture());
    if (choice == BackgroundChoice::None)
        Image1->setPicture(QPixmap());
    if (choice == BackgroundChoice::Own) {
        try {
            Image1->setPicture(Picture::load(path));
        } catch (const AppError& e) {
            // Reported as the load reports it; the background keeps its picture
            // and the rest of the appearance is still applied.
            if (e.number() == ErrorNumber::FileNotFound)
                modal().msgBox(QStringLiteral("kuvaa ei löydy"), 0, QStringLiteral("Nimivakka"));
        }
    }
    applyStored(*this, ColourGroup::FrameBackground);
    applyStored(*this, ColourGroup::LabelText);
    ulkoasu1();
}

void Form1::ulkoasu1()
{
    if (const int n = applyStored(*this, ColourGroup::FieldBackground))
        Data1->setBackColor(ColourPalette::colour(n));
    applyStored(*this, ColourGroup::FieldText);
    applyStored(*this, ColourGroup::CardFileBackground);
    ulkoasu2();
}

void Form1::ulkoasu2()
{
    applyStored(*this, ColourGroup::FrameText);

    const QString border = setting("Työkalupalkin Kehys");
    if (border == QStringLiteral("0"))
        Toolbar1->setBorderStyle(0);
    if (border == QStringLiteral("1"))
        Toolbar1->setBorderStyle(1);

    if (setting("Tallenna Valinnat") != QStringLiteral("1"))
        return;
    const QString search = setting("Mitä Etsitään");
    for (const SearchChoice& c : SearchChoices)
        if (search == QString::fromUtf8(c.word))
            choose(this->*(c.option));
    const QString list = setting("Lista");
    for (const ListReport& l : ListReports)
        if (list == QString::fromUtf8(l.title))
            choose(this->*(l.option));
}
