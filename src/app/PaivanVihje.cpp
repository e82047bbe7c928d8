/*
 * Shows a randomly drawn tip in a fixed-size window and keeps the choice whether it opens at
 * start. The constructor builds the controls, load sets the check box from the stored setting and
 * draws the first tip, and the next-tip button draws again through the same vihje. The close
 * button and closeEvent both end in closing, which saves the check box and unloads the window.
 */
#include "app/PaivanVihje.h"

#include "app/Form1.h"
#include "app/Windows.h"
#include "common/SettingKeys.h"
#include "common/SettingsStore.h"
#include "common/Twips.h"
#include "dialogs/Form9.h"
#include "platform/Fonts.h"
#include "platform/Picture.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTime>

#include <random>

// Two draws within the same millisecond have the same seed and so give the same value.
std::function<double()> Päivän_vihje::randomValue = [] {
    // Seeded from the clock on every draw.
    std::mt19937 gen(unsigned(QTime::currentTime().msecsSinceStartOfDay()));
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
};

const QStringList& Päivän_vihje::tips()
{
    // vihje draws from a fixed 12, not from the length of this list. A thirteenth tip would never
    // be drawn, and a shorter list would be indexed past its end, so change both together.
    static const QStringList t = {
        QStringLiteral("Filmivakka on samanlainen ohjelma kuin Nimivakka. Filmivakkalla pidät kirjaa omista "
                       "elokuvistasi sekä niiden tiedoista."),
        QStringLiteral("Voit muuttaa tekstin, tekstinsyöttökenttien taustojen ym. värejä asetuksista."),
        QStringLiteral("Voit etsiä henkilön tiedot etunimen, toisen nimen tai sukunimen perusteella."),
        QStringLiteral("Saat helposti tulostettua listat ruudulle ja paperille, joista näet henkilöiden nimet ja "
                       "haluamasi tiedot."),
        QStringLiteral("Voit lähettää vinkkejä tuleviin projekteihini (Tietokanta)ohjelmista, joita haluaisit "
                       "tehtävän. En kuitenkaan lupaa mitään ;-)"),
        QStringLiteral("Oikeasta yläkulmasta 'kortiston' alapuolelta, näet monenko henkilön tiedot on "
                       "tietokannassa."),
        QStringLiteral("Voit valita ohjelman taustan muutamista vaihtoehdoista tai käyttää omaa kuvaa taustana."),
        QStringLiteral("Voit muuttaa kirjoittimen asetuksia 'Tiedosto' => 'Kirjoittimen Asetukset' valinnalla."),
        QStringLiteral("Voit lopettaa ohjelman nopeasti, Ctrl+Q yhdistelmällä."),
        QStringLiteral("Voit käynnistää ohjetiedoston nopeasti, Ctrl+H yhdistelmällä."),
        QStringLiteral("Muistat helposti ystäviesi ja sukulaistesi syntymäpäivät, kun käytät Nimivakkaa."),
        QStringLiteral("Voit tulostaa listat myös suoraan paperille, ilman että niitä näytetään ruudulla. Valitse "
                       "asetuksista TULOSTA SUORAAN PAPERILLE."),
    };
    return t;
}

Päivän_vihje::Päivän_vihje()
{
    Fonts::install();
    setObjectName(QStringLiteral("Päivän_vihje"));
    setWindowTitle(QStringLiteral("Tervetuloa"));
    // CustomizeWindowHint turns off the default title bar buttons; only the title and the close
    // button are then asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(6660), px(3315));
    move(px(2475), px(2850));
    QPalette p = palette();
    p.setColor(QPalette::Window, bgr(0x00C0C0C0));
    setPalette(p);
    setAutoFillBackground(true);
    QFont bold = Fonts::dialogFont();
    bold.setBold(true);
    setFont(bold);

    Image1 = new ImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipRect(360, 360, 480, 480));
    Image1->setStretch(false);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPicture(QPixmap(QStringLiteral(":/pictures/tipicon.png")));

    Label1 = new QLabel(QStringLiteral("Tiesitkö, että..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipRect(960, 480, 1575, 255));

    labelVihje = new QLabel(this);
    labelVihje->setObjectName(QStringLiteral("labelVihje"));
    labelVihje->setGeometry(twipRect(420, 960, 3915, 1695));
    labelVihje->setWordWrap(true);
    labelVihje->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const auto button = [this](const char* name, const QString& caption, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(twipRect(4980, top, 1455, 375));
        return b;
    };
    Quick_Tip_OK_Button = button("Quick_Tip_OK_Button", QStringLiteral("&Sulje"), 240);
    Next_Tip_Button = button("Next_Tip_Button", QStringLiteral("S&euraava vihje"), 720);
    Quick_Tip_ = button("Quick_Tip_", QStringLiteral("&Ohje"), 1320);
    Quick_Tip_OK_Button->setDefault(true);
    Quick_Tip_OK_Button->setFocus();

    CheckNäytäVihje = new QCheckBox(QStringLiteral("&Näytä Vihje Ohjelman Käynnistyksessä"), this);
    CheckNäytäVihje->setObjectName(QStringLiteral("CheckNäytäVihje"));
    CheckNäytäVihje->setGeometry(twipRect(240, 3000, 4155, 255));
    // Child widgets inherit the window's bold font, so the check box is given the plain dialog
    // font back.
    CheckNäytäVihje->setFont(Fonts::dialogFont());
    // The state that stays when load finds neither "1" nor "0" in the settings.
    CheckNäytäVihje->setChecked(true);

    // The click calls closing directly, without a close event. The button outlives its own click
    // because unloading only hides the window and defers its deletion.
    connect(Quick_Tip_OK_Button, &QPushButton::clicked, this, [this] { Virhe::guarded([this] { closing(); }); });
    connect(Next_Tip_Button, &QPushButton::clicked, this, [this] { Virhe::guarded([this] { vihje(); }); });
    connect(Quick_Tip_, &QPushButton::clicked, this, [] { Virhe::guarded([] { Windows::form1().ohje(); }); });
}

void Päivän_vihje::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The pale panel that carries the tip, in a sunken frame.
    p.fillRect(twipRect(240, 240, 4335, 2535), bgr(0x00C0FFFF));
    const auto line = [&](unsigned colour, int x1, int y1, int x2, int y2) {
        p.setPen(bgr(colour));
        p.drawLine(px(x1), px(y1), px(x2), px(y2));
    };
    line(0x00808080, 120, 120, 120, 2880);   // left
    line(0x00FFFFFF, 4680, 2880, 120, 2880); // bottom
    line(0x00808080, 4680, 120, 120, 120);   // top
    line(0x00FFFFFF, 4680, 2880, 4680, 120); // right
}

void Päivän_vihje::vihje()
{
    // A draw of 0.5 gives int(7.0) = 7, the tip at index 6; 0.99 gives int(12.88) = 12, the last
    // one. The clamp keeps the index in the list even if a replaced randomValue returns 1.0, which
    // would give 13. Nothing remembers the previous draw, so the same tip can come twice running.
    const int n = int(12 * randomValue() + 1);
    labelVihje->setText(tips().at(std::clamp(n, 1, 12) - 1));
}

void Päivän_vihje::load()
{
    const QString v = SettingsStore::instance().read(SettingKey::ShowTip);
    if (v == QStringLiteral("1"))
        CheckNäytäVihje->setChecked(true);
    if (v == QStringLiteral("0"))
        CheckNäytäVihje->setChecked(false);
    // Shown, the window stands over the main window, which takes no input
    // until it closes (Windows.cpp).
    vihje();
}

void Päivän_vihje::closing()
{
    // A close event can still arrive after the button has run this. By then the slot in Windows
    // may hold a newly made tip window, which a second unload would take away.
    if (m_closed)
        return;
    m_closed = true;
    saveSettings({{SettingKey::ShowTip, CheckNäytäVihje->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}});
    Windows::unloadVihje(); // hidden, it no longer holds off the main window
}

void Päivän_vihje::closeEvent(QCloseEvent* event)
{
    // QDialog's own closeEvent is not called: it would go through reject(), which does nothing
    // here, and the window would stay open.
    event->accept();
    Virhe::guarded([this] { closing(); });
}
