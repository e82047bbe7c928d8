// The main window's look: the saved appearance, applied once while the window
// loads (the background, the six colour groups, the toolbar border and, when
// the user asked for it, the search field and list chosen at the last exit),
// and the controls that the appearance and the settings dialogs change.
#include "app/Form1.h"

#include "app/Windows.h"
#include "appearance/Palette.h"
#include "cards/CardFields.h"
#include "cards/Data1.h"
#include "cards/ListReports.h"
#include "cards/NameSearch.h"
#include "common/AppError.h"
#include "common/SettingKeys.h"
#include "common/SettingsStore.h"
#include "dialogs/Form3.h"
#include "platform/ModalCalls.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

QString setting(const QString& key) { return SettingsStore::instance().read(key); }

// Colours a group when its key holds a palette index; returns the index or 0.
int applyStored(const MainWindowLook& f, ColourGroup g)
{
    const int n = ColourPalette::indexOf(SettingsStore::instance().read(groupKey(g)));
    if (n)
        ApplyGroupColour(f, g, ColourPalette::colour(n));
    return n;
}

} // namespace

void Form1::ulkoasu()
{
    const QString choice = setting(SettingKey::Background);
    const QString path = setting(SettingKey::OwnPicture);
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

    const QString border = setting(SettingKey::ToolbarBorder);
    if (border == QStringLiteral("0"))
        Toolbar1->setBorderStyle(0);
    if (border == QStringLiteral("1"))
        Toolbar1->setBorderStyle(1);

    if (setting(SettingKey::SaveChoices) != QStringLiteral("1"))
        return;
    if (const int i = NameSearch::optionNamed(setting(SettingKey::SearchChoice)); i >= 0)
        choose(searchOptions()[size_t(i)]);
    if (const int i = Lists::optionNamed(setting(SettingKey::ListChoice)); i >= 0)
        choose(listOptions()[size_t(i)]);
}

// ------------------------------------------------------------------ the look

QList<QWidget*> Form1::groupMembers(ColourGroup g) const
{
    switch (g) {
    case ColourGroup::FrameBackground:
    case ColourGroup::FrameText:
        return {OptionEtunimi,    Option2nimi,        OptionSukunimi, OptionSyntymäpäivä, OptionKotinumero,
                OptionTyönumero,  OptionMatkapuhelin, OptionFax,      OptionHakulaite,    OptionSähköposti,
                OptionKotiosoite, OptionTyöosoite,    OptionKaikki,   FrameMitäEtsitään,  FrameLista};
    case ColourGroup::FieldBackground:
    case ColourGroup::FieldText:
        return {txtEtunimi,     txt2nimi,        txtSukunimi,  txtSyntymäpäivä, txtKotinumero,
                txtTyönumero,   txtMatkaPuhelin, txtFax,       txtHakulaite,    txtSähköposti,
                txtSähköposti2, txtKotiosoite,   txttyöosoite, txtKello1,       txtKello2};
    case ColourGroup::LabelText:
        return {LabelEtunimi,     Label2nimi,        LabelSukunimi,  LabelSyntymäpäivä, LabelKotinumero,
                Labeltyönumero,   LabelMatkapuhelin, LabelFax,       LabelHakulaite,    LabelSähköposti,
                LabelSähköposti2, LabelKotiosoite,   LabelTyöosoite, LabelViiva,        lblKorttejaYhteensä};
    case ColourGroup::CardFileBackground: return {Picture1};
    }
    return {};
}

void Form1::setNavigatorColour(const QColor& c) { Data1->setBackColor(c); }

void Form1::setBackgroundPicture(const QPixmap& picture) { Image1->setPicture(picture); }

void Form1::setToolbarBorder(int style) { Toolbar1->setBorderStyle(style); }
