// The main window itself: its controls and menus, the toolbar's dispatch,
// the card count, the settings road, its load and its exit.
#include "app/Form1.h"

#include "app/Windows.h"
#include "appearance/Colours.h"
#include "cards/CardFields.h"
#include "cards/CardTable.h"
#include "cards/Data1.h"
#include "cards/ListReports.h"
#include "cards/NameSearch.h"
#include "common/AppError.h"
#include "common/SettingKeys.h"
#include "common/SettingsStore.h"
#include "common/Twips.h"
#include "dialogs/Form3.h"
#include "dialogs/Form9.h"
#include "platform/Fonts.h"
#include "platform/ModalCalls.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>

#include <cstdio>

namespace {

const QColor kBlack = bgr(0x00000000);
const QColor kGreen = bgr(0x0000FF00);

} // namespace

Form1::Form1()
{
    Fonts::install();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Nimivakka Versio 1.0"));
    setWindowIcon(Fonts::programIcon());
    setFont(Fonts::dialogFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    makeControls();
    makeMenus();
    makeToolbar();
    setState(WindowState::Unopened); // the card file is not open yet

    // The data control opens the card table itself when the window is made.
    const std::array<BoundField*, 15> f = {txtEtunimi,   txt2nimi,      txtSukunimi,    txtSyntymäpäivä, txtKotinumero,
                                           txtTyönumero, txtKello1,     txtKello2,      txtMatkaPuhelin, txtHakulaite,
                                           txtFax,       txtSähköposti, txtSähköposti2, txtKotiosoite,   txttyöosoite};
    for (int c = 0; c < CardTable::ColumnCount; ++c) // table order
        Data1->bind(c, f[size_t(c)]);
    Data1->open();
    Data1->onReopened = [this] { Virhe::guarded([this] { cardsReopened(); }); };

    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(px(10515), px(6375) + menuHeight);
    move(px(735), px(1320) - menuHeight);
}

Form1::~Form1() = default;

void Form1::makeControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(px(10515), px(6375));
    setCentralWidget(client);

    Image1 = new ImageBox(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipRect(0, 0, 10515, 6375));

    Picture1 = new ImageBox(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipRect(8460, 60, 1515, 1335));
    Picture1->setStretch(false);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setPicture(QPixmap(QStringLiteral(":/pictures/cardfile.png")));
    Colours::setBackColor(Picture1, bgr(0x00808000));

    lblKorttejaYhteensä = new QLabel(QStringLiteral("0"), client);
    lblKorttejaYhteensä->setObjectName(QStringLiteral("lblKorttejaYhteensä"));
    lblKorttejaYhteensä->setGeometry(twipRect(8460, 1500, 1515, 255));
    lblKorttejaYhteensä->setAlignment(Qt::AlignCenter);
    lblKorttejaYhteensä->setFont(Fonts::boldLabelFont());

    const auto frame = [&](const char* name, const QString& caption, QRect r) {
        auto* g = new QGroupBox(caption, client);
        g->setObjectName(QString::fromUtf8(name));
        g->setGeometry(r);
        Colours::setBackColor(g, kBlack);
        Colours::setForeColor(g, kGreen);
        return g;
    };
    FrameLista = frame("FrameLista", QStringLiteral("Lista"), twipRect(8340, 1800, 1755, 3435));
    FrameMitäEtsitään = frame("FrameMitäEtsitään", QStringLiteral("Mitä etsitään"), twipRect(5940, 3540, 1755, 1335));

    const auto option = [&](QGroupBox* parent, const char* name, const QString& caption, int top, int width) {
        auto* o = new QRadioButton(caption, parent);
        o->setObjectName(QString::fromUtf8(name));
        o->setGeometry(twipRect(240, top, width, 255));
        Colours::setBackColor(o, kBlack);
        Colours::setForeColor(o, kGreen);
        return o;
    };
    OptionKaikki = option(FrameLista, "OptionKaikki", QStringLiteral("Kaikki"), 300, 915);
    OptionSyntymäpäivä = option(FrameLista, "OptionSyntymäpäivä", QStringLiteral("Syntymäpäivä"), 600, 1395);
    OptionKotinumero = option(FrameLista, "OptionKotinumero", QStringLiteral("Kotinumero"), 900, 1335);
    OptionTyönumero = option(FrameLista, "OptionTyönumero", QStringLiteral("Työnumero"), 1200, 1155);
    OptionMatkapuhelin = option(FrameLista, "OptionMatkapuhelin", QStringLiteral("Matkapuhelin"), 1500, 1395);
    OptionHakulaite = option(FrameLista, "OptionHakulaite", QStringLiteral("Hakulaite"), 1800, 1035);
    OptionFax = option(FrameLista, "OptionFax", QStringLiteral("Fax"), 2100, 735);
    OptionSähköposti = option(FrameLista, "OptionSähköposti", QStringLiteral("Sähköposti"), 2400, 1275);
    OptionKotiosoite = option(FrameLista, "OptionKotiosoite", QStringLiteral("Kotiosoite"), 2700, 1215);
    OptionTyöosoite = option(FrameLista, "OptionTyöosoite", QStringLiteral("Työosoite"), 3000, 1095);
    OptionKaikki->setChecked(true);
    OptionEtunimi = option(FrameMitäEtsitään, "OptionEtunimi", QStringLiteral("Etunimi"), 300, 915);
    Option2nimi = option(FrameMitäEtsitään, "Option2nimi", QStringLiteral("Toinen nimi"), 600, 1155);
    OptionSukunimi = option(FrameMitäEtsitään, "OptionSukunimi", QStringLiteral("Sukunimi"), 900, 1035);
    OptionSukunimi->setChecked(true);
    for (QRadioButton* o : {OptionEtunimi, Option2nimi, OptionSukunimi})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                searchOptionClicked();
        });

    const auto line = [&](const char* name, int column, int left, int top, int width) {
        auto* e = new CardLineEdit(client);
        e->setObjectName(QString::fromUtf8(name));
        e->setGeometry(twipRect(left, top, width, 285));
        e->setMaxLength(CardTable::Columns[size_t(column)].maxLength);
        Colours::setBackColor(e, kBlack);
        Colours::setForeColor(e, kGreen);
        return e;
    };
    using namespace CardTable;
    txtEtunimi = line("txtEtunimi", Etunimi, 1260, 1560, 2475);
    txt2nimi = line("txt2nimi", Toinennnimi, 1260, 1980, 2475);
    txtSukunimi = line("txtSukunimi", Sukunimi, 1260, 2400, 2475);
    txtSyntymäpäivä = line("txtSyntymäpäivä", Syntymäpäivä, 1260, 2820, 2475);
    txtKotinumero = line("txtKotinumero", Kotinumero, 1260, 3240, 2475);
    txtTyönumero = line("txtTyönumero", Työnumero, 1260, 3660, 2475);
    txtKello1 = line("txtKello1", Kello1, 3900, 3660, 615);
    txtKello2 = line("txtKello2", Kello2, 4800, 3660, 615);
    txtMatkaPuhelin = line("txtMatkaPuhelin", Matkapuhelin, 1260, 4080, 2475);
    txtFax = line("txtFax", Fax, 1260, 4500, 2475);
    txtHakulaite = line("txtHakulaite", Hakulaite, 1260, 4920, 2475);
    txtSähköposti = line("txtSähköposti", Sähköposti, 1260, 5400, 4155);
    txtSähköposti2 = line("txtSähköposti2", Sähköposti2, 1260, 5820, 4155);

    const auto multi = [&](const char* name, int column, int top) {
        auto* e = new CardTextEdit(client);
        e->setObjectName(QString::fromUtf8(name));
        e->setGeometry(twipRect(5520, top, 2475, 735));
        e->setMaxLength(CardTable::Columns[size_t(column)].maxLength);
        Colours::setBackColor(e, kBlack);
        Colours::setForeColor(e, kGreen);
        return e;
    };
    txtKotiosoite = multi("txtKotiosoite", Kotiosoite, 1560);
    txttyöosoite = multi("txttyöosoite", Työosoite, 2460);

    const auto label = [&](const char* name, const QString& caption, int left, int top, int width) {
        auto* l = new QLabel(caption, client);
        l->setObjectName(QString::fromUtf8(name));
        // Right-aligned against its field; a caption wider than its place in
        // this font grows to the left rather than being cut.
        QRect r = twipRect(left, top, width, 255);
        const int need = l->fontMetrics().horizontalAdvance(caption) + 2;
        if (need > r.width())
            r.setLeft(std::max(0, r.right() + 1 - need));
        l->setGeometry(r);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LabelEtunimi = label("LabelEtunimi", QStringLiteral("Etunimi:"), 600, 1620, 615);
    Label2nimi = label("Label2nimi", QStringLiteral("Toinen nimi:"), 300, 2040, 915);
    LabelSukunimi = label("LabelSukunimi", QStringLiteral("Sukunimi:"), 480, 2460, 675);
    LabelSyntymäpäivä = label("LabelSyntymäpäivä", QStringLiteral("Syntymäpäivä:"), 120, 2880, 1035);
    LabelKotinumero = label("LabelKotinumero", QStringLiteral("Kotinumero:"), 300, 3300, 915);
    Labeltyönumero = label("Labeltyönumero", QStringLiteral("Työnumero:"), 300, 3720, 855);
    LabelMatkapuhelin = label("LabelMatkapuhelin", QStringLiteral("Matkapuhelin:"), 120, 4140, 1095);
    LabelFax = label("LabelFax", QStringLiteral("Fax:"), 840, 4560, 375);
    LabelHakulaite = label("LabelHakulaite", QStringLiteral("Hakulaite:"), 420, 4980, 795);
    LabelSähköposti = label("LabelSähköposti", QStringLiteral("Sähköposti:"), 300, 5460, 915);
    LabelSähköposti2 = label("LabelSähköposti2", QStringLiteral("Sähköposti 2:"), 180, 5880, 1095);
    LabelKotiosoite = label("LabelKotiosoite", QStringLiteral("Kotiosoite:"), 4680, 1620, 795);
    LabelTyöosoite = label("LabelTyöosoite", QStringLiteral("Työosoite:"), 4680, 2460, 795);
    Colours::setForeColor(LabelTyöosoite, kBlack);
    LabelViiva = label("LabelViiva", QStringLiteral("-"), 4620, 3660, 135);
    LabelViiva->setFont(Fonts::boldLabelFont());
    LabelViiva->setAlignment(Qt::AlignCenter);

    Data1 = new ::Data1(client);
    Data1->setGeometry(twipRect(6300, 5520, 3315, 435));

    MitäEtsitään = new QLabel(QStringLiteral("MitäEtsitään"), client);
    MitäEtsitään->setObjectName(QStringLiteral("MitäEtsitään"));
    MitäEtsitään->setVisible(false);
    MistäEtsitään = new QLabel(QStringLiteral("MistäEtsitään"), client);
    MistäEtsitään->setObjectName(QStringLiteral("MistäEtsitään"));
    MistäEtsitään->setVisible(false);

    Image1->lower();
}

void Form1::makeMenus()
{
    mnuTiedosto = menuBar()->addMenu(QStringLiteral("Tiedosto"));
    mnuTiedosto->setObjectName(QStringLiteral("mnuTiedosto"));
    mnuKirjoittimenAsetukset = mnuTiedosto->addAction(QStringLiteral("Kirjoittimen Asetukset"));
    mnuTiedosto->addSeparator();
    mnuLopetus = mnuTiedosto->addAction(QStringLiteral("Lopetus"));
    mnuLopetus->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    mnuOhje = menuBar()->addMenu(QStringLiteral("Ohje"));
    mnuOhje->setObjectName(QStringLiteral("mnuOhje"));
    mnuOhjetiedosto = mnuOhje->addAction(QStringLiteral("Ohjetiedosto"));
    mnuOhjetiedosto->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    mnuOhje->addSeparator();
    mPäivänVihje = mnuOhje->addAction(QStringLiteral("Päivän Vihje"));
    mnuOhje->addSeparator();
    mnuTietojaOhjelmasta = mnuOhje->addAction(QStringLiteral("Tietoja Ohjelmasta"));

    mnuKirjoittimenAsetukset->setObjectName(QStringLiteral("mnuKirjoittimenAsetukset"));
    mnuLopetus->setObjectName(QStringLiteral("mnuLopetus"));
    mnuOhjetiedosto->setObjectName(QStringLiteral("mnuOhjetiedosto"));
    mPäivänVihje->setObjectName(QStringLiteral("mPäivänVihje"));
    mnuTietojaOhjelmasta->setObjectName(QStringLiteral("mnuTietojaOhjelmasta"));

    // Connects a menu action to a member function. The handler pointer is captured by value
    // because the connected lambda outlives this call.
    const auto on = [this](QAction* a, void (Form1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { Virhe::guarded([&] { (this->*handler)(); }); });
    };
    on(mnuKirjoittimenAsetukset, &Form1::kirjoittimenAsetukset);
    on(mnuLopetus, &Form1::Lopetus);
    on(mnuOhjetiedosto, &Form1::ohjetiedosto);
    on(mPäivänVihje, &Form1::päivänVihje);
    on(mnuTietojaOhjelmasta, &Form1::tietojaOhjelmasta);
}

void Form1::makeToolbar()
{
    Toolbar1 = new Toolbar(centralWidget());
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(twipRect(240, 180, 7935, 1095));
    const auto image = [](int n) { return QStringLiteral(":/pictures/toolbar%1.png").arg(n); };
    // The buttons' availability is the window state's (setState); "Seuraava"
    // starts unavailable, for no search has been made.
    Toolbar1->setButtons(
        {
            {QStringLiteral("uusi"), QStringLiteral("Uusi"), QStringLiteral("Tehdään uusi kortti"), image(9)},
            {QStringLiteral("lisää"), QStringLiteral("Lisää"), QStringLiteral("Lisätään tiedot tietokantaan"),
             image(4)},
            {QStringLiteral("poista"), QStringLiteral("Poista"), QStringLiteral("Poistetaan tiedot tietokannasta"),
             image(7)},
            {QStringLiteral("peruuta"), QStringLiteral("Peruuta"), QStringLiteral("Peruutetaan tietojen lisäys"),
             image(6)},
            {},
            {QStringLiteral("asetukset"), QStringLiteral("Asetukset"), QStringLiteral("Muuta ohjelman asetuksia"),
             image(1)},
            {},
            {QStringLiteral("etsi"), QStringLiteral("Etsi"), QStringLiteral("Etsi henkilö tietokannasta"), image(2)},
            {QStringLiteral("seuraava"), QStringLiteral("Seuraava"),
             QStringLiteral("Etsi seuraava henkilö tietokannasta"), image(8), false},
            {},
            {QStringLiteral("lista"), QStringLiteral("Lista"), QStringLiteral("Tulostetaan haluamasi lista"), image(3)},
            {},
            {QStringLiteral("ohje"), QStringLiteral("Ohje"), QStringLiteral("Käynnistetään ohjetiedosto"), image(5)},
        },
        QSize(48, 38));
    Toolbar1->onButtonClick = [this](const QString& key) { Virhe::guarded([&] { toolbarClick(key); }); };
}

// Each key is tested on its own against every command word, exactly.
void Form1::toolbarClick(const QString& key)
{
    // The words here must match the keys given in makeToolbar, letter case included; a key that
    // matches none of them does nothing.
    if (key == QStringLiteral("uusi"))
        Uusi();
    if (key == QStringLiteral("lisää"))
        Lisää();
    if (key == QStringLiteral("poista"))
        Poista();
    if (key == QStringLiteral("peruuta"))
        Peruuta();
    if (key == QStringLiteral("asetukset"))
        Asetukset();
    if (key == QStringLiteral("etsi"))
        Etsi();
    if (key == QStringLiteral("seuraava"))
        Seuraava();
    if (key == QStringLiteral("lista"))
        lista();
    if (key == QStringLiteral("ohje"))
        ohje();
}

std::array<BoundField*, 15> Form1::fields() const
{
    return {txtEtunimi,     txt2nimi,        txtSukunimi,  txtSyntymäpäivä, txtKotinumero,
            txtTyönumero,   txtMatkaPuhelin, txtHakulaite, txtFax,          txtSähköposti,
            txtSähköposti2, txtKello1,       txtKello2,    txtKotiosoite,   txttyöosoite};
}

void Form1::enableFields(bool on)
{
    for (BoundField* f : fields())
        f->widget()->setEnabled(on);
}

std::array<QRadioButton*, 3> Form1::searchOptions() const { return {OptionEtunimi, Option2nimi, OptionSukunimi}; }

std::array<QRadioButton*, 10> Form1::listOptions() const
{
    return {OptionKaikki,    OptionSyntymäpäivä, OptionKotinumero, OptionTyönumero,  OptionMatkapuhelin,
            OptionHakulaite, OptionFax,          OptionSähköposti, OptionKotiosoite, OptionTyöosoite};
}

int Form1::count() const { return lblKorttejaYhteensä->text().trimmed().toInt(); }

void Form1::setCount(const QString& caption)
{
    // Compared before the label is overwritten, so countChanged runs only for a real change. The
    // label starts as "0", so setting "0" on a new window does not trigger it.
    const bool changed = caption != lblKorttejaYhteensä->text();
    lblKorttejaYhteensä->setText(caption);
    if (changed)
        countChanged();
}

void Form1::setState(WindowState s)
{
    const bool wasAdding = m_state == WindowState::Adding;
    if (s == WindowState::Adding && !wasAdding)
        m_seuraavaBeforeUusi = Toolbar1->isButtonEnabled(Toolbar::Seuraava);
    m_state = s;
    for (Toolbar::Button b : WindowStates::Buttons)
        Toolbar1->setButtonEnabled(b, WindowStates::buttonAvailable(s, b));
    // "Seuraava" is unavailable while a new card is typed, as "Etsi" is: a
    // find from there would store the new card over the card found.
    if (s == WindowState::Adding)
        Toolbar1->setButtonEnabled(Toolbar::Seuraava, false);
    else if (wasAdding)
        Toolbar1->setButtonEnabled(Toolbar::Seuraava, m_seuraavaBeforeUusi);
    enableFields(WindowStates::fieldsEnabled(s));
    Data1->setNavigatorEnabled(WindowStates::navigatorUsable(s));
}

// The count label's change handler. With no card left, "Poista", "Etsi" and
// "Lista" go and the fields are disabled, "Seuraava" and the navigator left as
// they are: from Browsing, that is Empty. (A card being typed when another
// running copy emptied the table keeps Adding but for its fields.)
void Form1::countChanged()
{
    if (count() != 0)
        return;
    if (m_state == WindowState::Browsing) {
        setState(WindowState::Empty);
        return;
    }
    for (Toolbar::Button b : {Toolbar::Poista, Toolbar::Etsi, Toolbar::Lista})
        Toolbar1->setButtonEnabled(b, false);
    enableFields(false);
}

void Form1::searchOptionClicked()
{
    Toolbar1->setButtonEnabled(Toolbar::Seuraava, false);
    m_seuraavaBeforeUusi = false; // also when a new card is being typed
}

void Form1::choose(QRadioButton* option)
{
    // An option that is already checked emits no toggled, so in that case the handler does not
    // run.
    option->setChecked(true); // its toggled handler runs before this returns
}

void Form1::virhe() { Virhe::show(Err.Number); }

void Form1::report(const AppError& e)
{
    Err.Raise(e);
    virhe();
    Err.Clear();
}

// The settings window stands over the main window, which takes no input until
// the settings window's "&Ok" closes it; while one of its dialogs is open, the
// dialog stands over the main window in its place.
void Form1::Asetukset()
{
    Form9& settings = Windows::form9();
    settings.show();
    settings.activateWindow();
}

void Form1::Päivitä()
{
    // Counts the cards through a database opened here, apart from Data1. Going through setCount
    // means a count that has fallen to zero also disables what needs a card.
    auto db = Cards::Database::open(QString::fromUtf8(CardTable::DatabaseFile));
    auto rs = db->openTable(QString::fromUtf8(CardTable::TableName));
    setCount(QString::number(rs->RecordCount()));
}

// ------------------------------------------------------------------ load

void Form1::loadTrap(const AppError& e)
{
    // Only FileNotFound brings up a message; for other numbers this returns silently and load goes
    // on after the failed block.
    if (e.number() == ErrorNumber::FileNotFound)
        modal().msgBox(QStringLiteral("kuvaa ei löydy"), 0, QStringLiteral("Nimivakka"));
}

void Form1::load()
{
    try {
        // The data control met the file first: when it could not open it,
        // neither can the count, and waiting for a lock a second time would
        // only hold the start longer.
        if (!Data1->isOpen())
            throw AppError(Data1->openErrorNumber(), Data1->openError());
        auto db = Cards::Database::open(QString::fromUtf8(CardTable::DatabaseFile));
        auto rs = db->openTable(QString::fromUtf8(CardTable::TableName));
        setCount(QString::number(rs->RecordCount()));
        showOpenedCards();
    } catch (const AppError& e) {
        loadTrap(e);
    }
    try {
        ulkoasu();
    } catch (const AppError& e) {
        loadTrap(e);
    }
}

void Form1::tellUnopenedCardFile()
{
    const int n = Data1->openErrorNumber();
    if (!Data1->isOpen() && n != 0 && n != ErrorNumber::DatabaseNotFound)
        modal().msgBox(Data1->openFailureMessage(), 16, QStringLiteral("Nimivakka"));
}

// What an opened card file gives the window, once counted: picture 4, which
// the saved appearance and the background dialog may replace (so it goes in
// only while neither has chosen), and Browsing or Empty.
void Form1::showOpenedCards()
{
    if (!Image1->pictureGiven())
        Image1->setPicture(Windows::form3().Image4->picture());
    setState(count() > 0 ? WindowState::Browsing : WindowState::Empty);
}

// The card file that could not be opened at the start opened when the user
// acted on the cards: the window takes the state that the load gives.
void Form1::cardsReopened()
{
    setCount(QString::number(Data1->recordset()->RecordCount()));
    showOpenedCards();
}

// ------------------------------------------------------------------ exit

void Form1::saveChoices()
{
    SettingsStore& s = SettingsStore::instance();
    const std::array<QRadioButton*, 3> search = searchOptions();
    for (size_t i = 0; i < search.size(); ++i)
        if (search[i]->isChecked())
            s.write(SettingKey::SearchChoice, QString::fromUtf8(SearchFields[i].choice));
    const std::array<QRadioButton*, 10> lists = listOptions();
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i]->isChecked())
            s.write(SettingKey::ListChoice, QString::fromUtf8(ListReports[i].title));
}

// The card on screen goes back to the table. A new card is kept when it has a
// surname, as the add command would; an empty one is dropped.
void Form1::writeBack()
{
    // A new row goes straight to Update, while an existing card needs Edit first. The count test
    // skips an empty table, which has no card to edit.
    if (Data1->isNewRow()) {
        if (!txtSukunimi->text().isEmpty())
            Data1->Update();
    } else if (count() > 0) {
        Data1->Edit();
        Data1->Update();
    }
    Data1->Close();
}

// ask false: nobody may be there to answer (the session is ending), so a
// failure is written to the standard error instead of a stop box.
void Form1::exitSteps(bool ask)
{
    m_exiting = true;
    const auto tell = [ask](const QString& what, const AppError& e) {
        if (ask)
            modal().msgBox(what + QLatin1Char('\r') + e.message(), 16, QStringLiteral("Nimivakka"));
        else
            std::fprintf(stderr, "Nimivakka: %s %s\n", qUtf8Printable(what), qUtf8Printable(e.message()));
    };
    try {
        saveChoices();
    } catch (const AppError& e) {
        tell(QStringLiteral("Valintoja ei voitu tallentaa."), e);
    }
    try {
        writeBack();
    } catch (const AppError& e) {
        tell(QStringLiteral("Korttia ei voitu tallentaa ennen lopetusta."), e);
    }
}

bool Form1::isBlocked() const { return Windows::windowOver(*this) != nullptr; }

void Form1::closeEvent(QCloseEvent* event)
{
    // While a window stands over this one, this one cannot be closed: ending
    // now would lose the open window's choices. Otherwise closing is never
    // cancelled.
    if (isBlocked()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_exiting)
        return;
    exitSteps();
    Windows::endProgram();
}

void Form1::Lopetus()
{
    // Choosing the command again during the exit does nothing. Otherwise it takes the same steps
    // as closing the window.
    if (m_exiting)
        return;
    exitSteps();
    Windows::endProgram();
}

void Form1::endSession(bool endProgram)
{
    if (!m_exiting)
        exitSteps(false);
    if (endProgram)
        Windows::endProgram();
}

void Form1::commitSession()
{
    if (m_exiting)
        return;
    const auto tell = [](const AppError& e) { std::fprintf(stderr, "Nimivakka: %s\n", qUtf8Printable(e.message())); };
    try {
        saveChoices();
    } catch (const AppError& e) {
        tell(e);
    }
    // A new card stays to be added or cancelled: should the session go on,
    // Peruuta must still be able to drop it. The exit keeps it as ever.
    try {
        if (Data1->isOpen() && !Data1->isNewRow() && count() > 0) {
            Data1->Edit();
            Data1->Update();
        }
    } catch (const AppError& e) {
        tell(e);
    }
}
