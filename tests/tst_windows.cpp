// The windows that stand over the main window (the tip of the day, the
// settings window, the background and colour dialogs): while one is open the
// main window takes no input, cannot be closed and keeps its look, and the
// open window is its child so that it stays above it. Default buttons answer
// Enter anywhere in their window, and no other window has one.
#include "app/Form1.h"
#include "app/Form4.h"
#include "app/PaivanVihje.h"
#include "app/Windows.h"
#include "cards/CardFields.h"
#include "dialogs/ColourDialog.h"
#include "dialogs/Form3.h"
#include "dialogs/Form9.h"
#include "platform/MessageBoxTitle.h"
#include "platform/Toolbar.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using Settings = std::vector<std::pair<QString, QString>>;

namespace {

// Opens the window that the row names, as the user opens it.
QWidget* openOver(Form1& f, const QString& which)
{
    if (which == "tip") {
        f.mPäivänVihje->trigger();
        return Windows::loadedVihje();
    }
    f.Toolbar1->action(6)->trigger(); // "Asetukset"
    Form9* settings = Windows::loadedForm9();
    if (!settings || which == "settings")
        return settings;
    if (which == "background") {
        settings->Command1->click();
        return Windows::loadedForm3();
    }
    settings->Command3->click(); // the label colours
    return Windows::loadedColourDialog(8);
}

// Closes it again through its own buttons.
void closeOver(const QString& which)
{
    if (which == "tip") {
        Windows::loadedVihje()->Quick_Tip_OK_Button->click();
        return;
    }
    if (which == "background")
        Windows::loadedForm3()->Command1->click();
    if (which == "colours")
        Windows::loadedColourDialog(8)->Command1->click();
    Windows::loadedForm9()->Command6->click();
}

void addOverWindows()
{
    QTest::addColumn<QString>("which");
    for (const char* w : {"tip", "settings", "background", "colours"})
        QTest::newRow(w) << w;
}

Form1& shownMainWindow(MainWindowFixture& fx)
{
    Form1& f = fx.form();
    f.show();
    if (!QTest::qWaitForWindowExposed(&f))
        qWarning("main window not exposed");
    return f;
}

QImage look(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// How many pixels of two pictures of one size differ.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A click where the user clicks: through the window system, not into a widget.
void clickToolbarButton(Form1& f, Toolbar::Button index)
{
    QToolButton* b = f.Toolbar1->buttonWidget(index);
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, b->mapTo(&f, b->rect().center()));
}

} // namespace

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void overWindowIsAChildThatBlocksTheMainWindow_data() { addOverWindows(); }

    void overWindowIsAChildThatBlocksTheMainWindow()
    {
        QFETCH(QString, which);
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = shownMainWindow(fx);
        QVERIFY(!f.isBlocked());
        QWidget* over = openOver(f, which);
        QVERIFY(over && over->isVisible());
        QVERIFY(f.isBlocked());

        // The window manager keeps a transient child above its parent and
        // raises the two together.
        QVERIFY(over->isWindow());
        QCOMPARE(over->parentWidget(), &f);
        QCOMPARE(over->windowModality(), Qt::WindowModal);
        QVERIFY(over->windowHandle());
        QCOMPARE(over->windowHandle()->transientParent(), f.windowHandle());

        // Activating the main window (a click on it, or from the task bar)
        // activates the open window; clicks and keys for the main window do
        // nothing.
        f.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), over);
        clickToolbarButton(f, Toolbar::Uusi);
        QVERIFY(!f.Toolbar1->isButtonEnabled(Toolbar::Lisää));
        QCOMPARE(f.txtEtunimi->text(), QString("Anna"));
        QTest::keyClick(f.windowHandle(), Qt::Key_Q, Qt::ControlModifier); // "Lopetus"
        QTest::keyClick(f.windowHandle(), Qt::Key_H, Qt::ControlModifier); // "Ohjetiedosto"
        QCOMPARE(fx.programEnded, 0);
        QCOMPARE(fx.calls.calls.size(), 0);

        // Its close, from the close box or from code, is ignored: ending now
        // would lose the open window's unsaved choices.
        QCloseEvent spontaneous;
        QSpontaneKeyEvent::setSpontaneous(&spontaneous);
        QCoreApplication::sendEvent(f.windowHandle(), &spontaneous);
        QVERIFY(!f.close());
        QCOMPARE(fx.programEnded, 0);
        QVERIFY(f.isVisible());
        QVERIFY(over->isVisible());
        QCOMPARE(fx.setting("Mitä Etsitään"), QString());

        // Closed through its own buttons, the main window takes input again.
        closeOver(which);
        QVERIFY(!f.isBlocked());
        clickToolbarButton(f, Toolbar::Uusi);
        QVERIFY(f.Toolbar1->isButtonEnabled(Toolbar::Lisää)); // a new card is being typed
        f.activateWindow();
        QTest::keyClick(f.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(fx.programEnded, 1);
    }

    // Nothing of the main window greys: labels in their default colour, the
    // toolbar, the menus, the fields; and what is unavailable on its own
    // (fields and buttons of an empty card file) looks as it did.
    void mainWindowKeepsItsLook_data()
    {
        // clang-format off
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("cards");
        for (const char* w : {"tip", "settings", "background", "colours"}) {
            QTest::addRow("%s, cards", w) << w << true;
            QTest::addRow("%s, empty", w) << w << false;
        }
        // clang-format on
    }

    void mainWindowKeepsItsLook()
    {
        QFETCH(QString, which);
        QFETCH(bool, cards);
        std::vector<CardTable::Values> rows;
        if (cards)
            rows.push_back(card("Anna", "Aho"));
        MainWindowFixture fx(rows);
        Form1& f = shownMainWindow(fx);
        QCOMPARE(f.txtEtunimi->isEnabled(), cards);
        const QImage before = look(f);
        QWidget* over = openOver(f, which);
        QVERIFY(over && over->isVisible());
        QVERIFY(f.isBlocked());
        QCOMPARE(differingPixels(look(f), before), 0);
        QCOMPARE(f.txtEtunimi->isEnabled(), cards);
    }

    // The start shows the tip over the main window in the same way.
    void tipAtStartStandsOverTheMainWindow()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        Windows::form4().tick();
        Form1& f = fx.form();
        Päivän_vihje* tip = Windows::loadedVihje();
        QVERIFY(tip && tip->isVisible());
        QCOMPARE(tip->parentWidget(), &f);
        QVERIFY(f.isBlocked());
        QVERIFY(!f.close());
        tip->close();
        QVERIFY(!f.isBlocked());
    }

    // Enter anywhere in the tip window presses "&Sulje", but a button that
    // has the focus takes it itself, as in any dialog. The windows whose
    // "&Ok" is no default button ignore Enter. Esc closes nothing: no window
    // has a cancel button.
    void enterAndEscape_data()
    {
        // clang-format off
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("tipSetting"); // what the tip window saved
        QTest::newRow("tip, check box") << "tip" << "CheckNäytäVihje" << int(Qt::Key_Return) << false << "1";
        QTest::newRow("tip, keypad Enter") << "tip" << "CheckNäytäVihje" << int(Qt::Key_Enter) << false << "1";
        QTest::newRow("tip, Sulje") << "tip" << "Quick_Tip_OK_Button" << int(Qt::Key_Return) << false << "1";
        QTest::newRow("tip, next tip") << "tip" << "Next_Tip_Button" << int(Qt::Key_Return) << true << "";
        QTest::newRow("tip, Esc") << "tip" << "CheckNäytäVihje" << int(Qt::Key_Escape) << true << "";
        QTest::newRow("settings, check box") << "settings" << "Check1" << int(Qt::Key_Return) << true << "";
        QTest::newRow("settings, Ok") << "settings" << "Command6" << int(Qt::Key_Return) << true << "";
        QTest::newRow("settings, Esc") << "settings" << "Check1" << int(Qt::Key_Escape) << true << "";
        QTest::newRow("background, option") << "background" << "Option2" << int(Qt::Key_Return) << true << "";
        QTest::newRow("colours, option") << "colours" << "Option5" << int(Qt::Key_Return) << true << "";
        QTest::newRow("colours, Esc") << "colours" << "Option5" << int(Qt::Key_Escape) << true << "";
        // clang-format on
    }

    void enterAndEscape()
    {
        QFETCH(QString, which);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, staysOpen);
        QFETCH(QString, tipSetting);
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = shownMainWindow(fx);
        QWidget* over = openOver(f, which);
        QVERIFY(over);
        QWidget* target = over->findChild<QWidget*>(focus);
        QVERIFY(target);
        const QString tipBefore = which == "tip" ? Windows::loadedVihje()->labelVihje->text() : QString();
        const auto saved = Päivän_vihje::randomValue;
        Päivän_vihje::randomValue = [] { return 0.99; }; // the last tip, unless it was shown already
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        Päivän_vihje::randomValue = saved;
        QCOMPARE(over->isVisible(), staysOpen);
        QCOMPARE(fx.setting("Näytä Vihje"), tipSetting);
        QCOMPARE(f.isBlocked(), staysOpen);
        if (focus == "Next_Tip_Button" && tipBefore != Päivän_vihje::tips().last())
            QCOMPARE(Windows::loadedVihje()->labelVihje->text(), Päivän_vihje::tips().last());
        for (const char* k : {"Työkalupalkin Kehys", "Tekstin Väri", "Taustakuva"})
            QCOMPARE(fx.setting(k), QString());
    }

    // A default button works only inside a dialog; no window of the program
    // marks one anywhere else.
    void defaultButtonsLiveInDialogs()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        Form1& f = fx.form();
        QList<QWidget*> windows{&f, &Windows::vihje(), &Windows::form9(), &Windows::form3()};
        for (int form : {7, 8, 10, 11, 12, 13})
            windows << &Windows::colourDialog(form);
        int defaults = 0;
        for (QWidget* w : windows)
            for (QPushButton* b : w->findChildren<QPushButton*>()) {
                if (b->window() != w || !b->isDefault())
                    continue;
                ++defaults;
                QVERIFY2(qobject_cast<QDialog*>(w), qPrintable(w->objectName() + "/" + b->objectName()));
            }
        QCOMPARE(defaults, 1); // the tip window's "&Sulje"
        QVERIFY(Windows::vihje().Quick_Tip_OK_Button->isDefault());
    }

    // A message box is wide enough for the window manager to show its whole
    // title: the title in bold, beside the window's icon and three buttons.
    void messageBoxShowsItsWholeTitle_data()
    {
        // clang-format off
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("about") << "Tietoja Ohjelmasta" << "  30.12.2026\nNimivakka Versio 1.0"
                               << int(QMessageBox::Information);
        QTest::newRow("picture") << "Nimivakka" << "kuvaa ei löydy" << int(QMessageBox::NoIcon);
        QTest::newRow("long text") << "Nimivakka"
                                   << "Korttia ei voitu tallentaa ennen lopetusta.\nTietokanta on vain luettavissa."
                                   << int(QMessageBox::Critical);
        // clang-format on
    }

    void messageBoxShowsItsWholeTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(text);
        box.setIcon(QMessageBox::Icon(icon));
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        QMessageBox plain;
        plain.setText(text);
        plain.setIcon(QMessageBox::Icon(icon));
        plain.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        MessageBoxTitle::fit(box);
        box.show();
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        bold.setBold(true);
        QVERIFY2(box.width() >= QFontMetrics(bold).horizontalAdvance(title) + 4 * 16,
                 qPrintable(QString::number(box.width())));
        QVERIFY(box.width() >= plain.width()); // the text still has all the room it had
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
