/*
 * Builds the borderless splash window and passes control from it to the main window. The
 * constructor lays out the panel and sets up the timer without starting it; load makes the main
 * window and starts the timer; tick stops it, unloads the splash and shows the main window, with
 * the tip window over it unless the setting says "0".
 */
#include "app/Form4.h"

#include "app/Form1.h"
#include "app/PaivanVihje.h"
#include "app/Windows.h"
#include "common/SettingKeys.h"
#include "common/SettingsStore.h"
#include "common/Twips.h"
#include "platform/Fonts.h"
#include "platform/Picture.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

Form4::Form4()
{
    Fonts::install();
    setObjectName(QStringLiteral("Form4"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(px(5655), px(3210));
    move(px(3180), px(2400));

    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    SSPanel1->setLineWidth(3);
    // The panel overlaps the window on every side (-60 + 5775 = 5715 against a width of 5655), so
    // its outermost edge is cut off.
    SSPanel1->setGeometry(twipRect(-60, -60, 5775, 3315));

    Image1 = new ImageBox(SSPanel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipRect(120, 120, 5535, 3075));
    Image1->setPicture(QPixmap(QStringLiteral(":/pictures/splash.bmp")));

    const auto label = [this](const char* name, const QString& text, QRect r, bool bold) {
        auto* l = new QLabel(text, SSPanel1);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(r);
        QFont f(QStringLiteral("Times New Roman"));
        f.setPointSize(24);
        f.setItalic(true);
        f.setBold(bold);
        l->setFont(f);
        return l;
    };
    // Made after Image1 under the same parent, the labels stack above the picture.
    Label1 = label("Label1", QStringLiteral("Nimivakka"), twipRect(1200, 720, 3375, 615), true);
    Label2 = label("Label2", QStringLiteral("Versio 1.0"), twipRect(1740, 1260, 2235, 615), false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, [this] { Virhe::guarded([this] { tick(); }); });
}

void Form4::load()
{
    Windows::form1(); // made and loaded now, not shown
    // Started after the main window has loaded, so a slow load does not shorten the 5000 ms.
    Timer1->start();
}

void Form4::tick()
{
    const QString show = SettingsStore::instance().read(SettingKey::ShowTip);
    Timer1->stop();
    Form1& main = Windows::form1();
    Windows::unloadForm4(); // this window goes once the tick has returned
    // Any stored value other than "0" shows the tip.
    if (show != QStringLiteral("0")) {
        main.show();
        Windows::vihje().show(); // over the main window, which takes no input until it closes
    } else {
        main.show();
    }
    main.tellUnopenedCardFile();
}
