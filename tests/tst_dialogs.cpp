// The settings window, the background dialog and the colour dialogs, driven
// as the user drives them from the main window's "Asetukset".
#include "app/Form1.h"
#include "app/PaivanVihje.h"
#include "app/Windows.h"
#include "appearance/Colours.h"
#include "appearance/Palette.h"
#include "cards/Data1.h"
#include "common/SettingsStore.h"
#include "dialogs/ColourDialog.h"
#include "dialogs/Form3.h"
#include "dialogs/Form9.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"
#include "testsupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

using Settings = std::vector<std::pair<QString, QString>>;

namespace {

// The order is that of the characters in boxBits and setBoxes: the key at index i belongs to the
// box at index i. settingsOk compares the two by index, so the three lists must change together.
const char* const kSwitchKeys[] = {"Työkalupalkin Kehys", "Näytä Vihje", "Tulosta Paperille", "Tallenna Valinnat"};

// The four boxes as a string of 1s and 0s: toolbar border, tip, paper, restore.
QString boxBits(const Form9& w)
{
    // With the toolbar border and the tip ticked and the other two not, this gives "1100".
    QString out;
    for (const QCheckBox* b : {w.CheckTyökalupalkinKehys, w.Check1, w.Check2, w.Check3})
        out += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

void setBoxes(Form9& w, const QString& bits)
{
    // `bits` needs four characters, in the order boxBits gives them. The boxes are set directly,
    // and any other character than '1' clears a box.
    QCheckBox* boxes[] = {w.CheckTyökalupalkinKehys, w.Check1, w.Check2, w.Check3};
    for (int i = 0; i < 4; ++i)
        boxes[i]->setChecked(bits.at(i) == QLatin1Char('1'));
}

// The toolbar's "Asetukset".
Form9& openSettings(Form1& f)
{
    // Index 6 is the place of "Asetukset" among the toolbar's actions. A reference cannot be null,
    // so a window that did not open ends the run here instead of failing later in some check.
    f.Toolbar1->action(6)->trigger();
    Form9* w = Windows::loadedForm9();
    if (!w)
        qFatal("Asetukset opened no settings window");
    return *w;
}

// Two images are equal only when their formats match too, so pictures taken from the window and
// from the resources are brought to the same format before they are compared.
QImage rgb(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }

QImage builtInPicture(int n)
{
    return QImage(QString(":/pictures/bg%1.bmp").arg(n)).convertToFormat(QImage::Format_RGB32);
}

bool writeBitmap(const QString& file, const QColor& c)
{
    // The tests look at single pixels, up to (5, 5), which lie within these 12 by 9. One colour
    // everywhere makes it enough to look at one pixel.
    QImage image(12, 9, QImage::Format_RGB32);
    image.fill(c);
    return image.save(file, "BMP");
}

// A bitmap whose last rows are missing from the file.
bool writeCutBitmap(const QString& file)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 200));
    // The picture is saved whole in memory and half of its bytes go to the file. The header at the
    // front is kept, so the file begins as a proper bitmap and the want shows only in the pixel
    // rows.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        return false;
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.left(bytes.size() / 2)) == bytes.size() / 2;
}

// The colours of a group's members through the group's property.
QList<QColor> groupColours(const Form1& f, ColourGroup g)
{
    // These three groups colour the background of their members, the others the text. The colours
    // come in the order of groupMembers, so lists taken at different times can be compared one by
    // one.
    const bool background = g == ColourGroup::FrameBackground || g == ColourGroup::FieldBackground
                         || g == ColourGroup::CardFileBackground;
    QList<QColor> out;
    for (const QWidget* w : f.groupMembers(g))
        out << (background ? Colours::backColor(w) : Colours::foreColor(w));
    return out;
}

// The expected answer of groupColours when a whole group has one colour. As the length is compared
// too, n has to be the number of members.
QList<QColor> times(int n, const QColor& c) { return QList<QColor>(n, c); }

// Notes, when the settings window is shown again, whether a dialog is still loaded.
class ShowWatch : public QObject {
public:
    // The number of the colour dialog to look for, to be set before the filter is installed.
    int dialog = 0;
    // One entry for each time the window is shown, so comparing with a list of one entry also
    // proves that it was shown once.
    QList<bool> dialogLoadedAtShow;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A filter sees the event before the window handles it, so this notes what is loaded at
        // that very moment. Returning false lets the event go on to the window.
        if (e->type() == QEvent::Show)
            dialogLoadedAtShow << (Windows::loadedColourDialog(dialog) != nullptr);
        return false;
    }
};

} // namespace

// Each test starts its own main window through MainWindowFixture, with the settings it needs
// already stored. The Windows::loaded functions tell whether a window exists without making one,
// so null after "&Ok" means that it was unloaded.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // ------------------------------------------------------------ Form9

    void settingsLoad_data()
    {
        // clang-format off
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("boxes");
        // The tip switch is ticked unless the text is exactly "0", as the
        // start decides whether to show the tip.
        QTest::newRow("nothing stored") << "" << "" << "1100";
        // The border is on unless the text is exactly "0". Empty text and a zero with a blank
        // beside it are other texts and leave it on.
        QTest::newRow("border 0") << "Työkalupalkin Kehys" << "0" << "0100";
        QTest::newRow("border 1") << "Työkalupalkin Kehys" << "1" << "1100";
        QTest::newRow("border empty") << "Työkalupalkin Kehys" << "" << "1100";
        QTest::newRow("border ' 0'") << "Työkalupalkin Kehys" << " 0" << "1100";
        QTest::newRow("border '0 '") << "Työkalupalkin Kehys" << "0 " << "1100";
        QTest::newRow("tip 1") << "Näytä Vihje" << "1" << "1100";
        QTest::newRow("tip 0") << "Näytä Vihje" << "0" << "1000";
        QTest::newRow("tip empty") << "Näytä Vihje" << "" << "1100";
        QTest::newRow("tip ' 0'") << "Näytä Vihje" << " 0" << "1100";
        QTest::newRow("tip other text") << "Näytä Vihje" << "kyllä" << "1100";
        // The last two switches work the other way round: off unless the text is exactly "1", so
        // "01" and "1 " leave them off.
        QTest::newRow("paper 1") << "Tulosta Paperille" << "1" << "1110";
        QTest::newRow("paper 01") << "Tulosta Paperille" << "01" << "1100";
        QTest::newRow("restore 1") << "Tallenna Valinnat" << "1" << "1101";
        QTest::newRow("restore '1 '") << "Tallenna Valinnat" << "1 " << "1100";
        // clang-format on
    }

    void settingsLoad()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, boxes);
        // An empty key stands for nothing stored at all. The rows with a key and an empty value do
        // store something, an empty text, which is a case of its own.
        Settings s;
        if (!key.isEmpty())
            s.push_back({key, value});
        MainWindowFixture fx({card("Anna", "Aho")}, true, s);
        Form1& f = fx.form();
        QVERIFY(!f.isBlocked());
        Form9& w = openSettings(f);
        QCOMPARE(boxBits(w), boxes);
        QVERIFY(w.isVisible());
        // The main window is blocked from the opening of the settings until they are closed, which
        // the check before the opening gives its meaning.
        QVERIFY(f.isBlocked());
        QCOMPARE(w.windowTitle(), QString("Asetukset"));
        // The title bar offers neither a close button nor a system menu, so the window is left by
        // its own buttons.
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));
        // The key of the row still has its value exactly as stored, " 0" with its blank for
        // instance, and the other three are still absent.
        for (const char* k : kSwitchKeys) // the load only reads
            QCOMPARE(fx.setting(k), QString(k) == key ? value : QString());
    }

    void settingsOk_data()
    {
        // clang-format off
        QTest::addColumn<QString>("storedBorder"); // "" none stored
        QTest::addColumn<QString>("boxes");        // "" untouched
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("border");
        // "&Ok" writes all four switches, also those nobody touched, so the defaults shown at
        // opening end up in the store as "1", "1", "0", "0".
        QTest::newRow("untouched, nothing stored") << "" << "" << "1100" << 1;
        QTest::newRow("border off") << "" << "0101" << "0101" << 0;
        QTest::newRow("all on") << "" << "1111" << "1111" << 1;
        // The border goes from 0 to 1, so here the toolbar must change on "&Ok"; in the row above
        // this one all four boxes are ticked, but the border was on from the start.
        QTest::newRow("border back on") << "0" << "1010" << "1010" << 1;
        QTest::newRow("untouched, border 0 stored") << "0" << "" << "0100" << 0;
        // clang-format on
    }

    void settingsOk()
    {
        QFETCH(QString, storedBorder);
        QFETCH(QString, boxes);
        QFETCH(QString, saved);
        QFETCH(int, border);
        Settings s;
        if (!storedBorder.isEmpty())
            s.push_back({"Työkalupalkin Kehys", storedBorder});
        MainWindowFixture fx({card("Anna", "Aho")}, true, s);
        Form1& f = fx.form();
        // Kept so that the check after ticking can show that the boxes alone do not change the
        // toolbar.
        const int startBorder = f.Toolbar1->BorderStyle();
        Form9& w = openSettings(f);
        if (!boxes.isEmpty())
            setBoxes(w, boxes);
        QCOMPARE(f.Toolbar1->BorderStyle(), startBorder); // nothing before "&Ok"
        // Command6 is the "&Ok" of the settings window: it saves the four switches, applies the
        // border and unloads the window.
        w.Command6->click();
        QCOMPARE(f.Toolbar1->BorderStyle(), border);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(fx.setting(kSwitchKeys[i]), QString(saved.at(i)));
        QVERIFY(!f.isBlocked());
        QVERIFY(!Windows::loadedForm9());
        // The unloaded window can still be asked here, since its deletion waits for flushDeletes
        // further down; after that `w` must not be used.
        QVERIFY(!w.isVisible());
        QCOMPARE(fx.calls.calls.size(), 0);

        // The next opening is a new window that reads what was saved.
        flushDeletes();
        // The tip switch is changed in the store while no settings window exists. A window that
        // remembered the old boxes would miss it.
        fx.setSetting("Näytä Vihje", "1"); // as the tip window would save it
        Form9& again = openSettings(f);
        // The saved boxes with the tip forced on: "1010" is expected to open as "1110", while
        // "0101" stays as it is.
        QCOMPARE(boxBits(again), saved.left(1) + "1" + saved.mid(2));
    }

    // A dialog in between keeps the boxes as the user left them, unsaved.
    void boxesSurviveADialog_data()
    {
        // clang-format off
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("form"); // 3: the background dialog
        // The number picks the dialog below: 3 is looked up by loadedForm3, the others by
        // loadedColourDialog.
        QTest::newRow("background") << "Command1" << 3;
        QTest::newRow("labels") << "Command3" << 8;
        QTest::newRow("frame text") << "Command8" << 13;
        // clang-format on
    }

    void boxesSurviveADialog()
    {
        QFETCH(QString, button);
        QFETCH(int, form);
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Näytä Vihje", "1"}});
        Form1& f = fx.form();
        Form9& w = openSettings(f);
        // The opposite of what the window opened with, "1100", in all four places. Boxes read
        // again from the store on the way back would therefore show at once.
        setBoxes(w, "0011");
        w.findChild<QPushButton*>(button)->click();
        // The two arms have different types, so both are cast to QWidget* to give the conditional
        // one type.
        QWidget* dialog = form == 3 ? static_cast<QWidget*>(Windows::loadedForm3())
                                    : static_cast<QWidget*>(Windows::loadedColourDialog(form));
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!w.isVisible());
        QVERIFY(f.isBlocked());
        dialog->findChild<QPushButton*>("Command1")->click(); // its "&Ok"
        // The same window object as before: it was hidden for the dialog, not unloaded, and that
        // is how the boxes are kept.
        QCOMPARE(Windows::loadedForm9(), &w);
        QVERIFY(w.isVisible());
        QVERIFY(f.isBlocked());
        QCOMPARE(boxBits(w), QString("0011"));
        // The tip box is cleared on the screen, but the store keeps its "1", and the other keys
        // are not written either: that is left to the "&Ok" of the settings window.
        QCOMPARE(fx.setting("Näytä Vihje"), QString("1"));
        QCOMPARE(fx.setting("Työkalupalkin Kehys"), QString());
        QCOMPARE(fx.setting("Tallenna Valinnat"), QString());
        QCOMPARE(f.Toolbar1->BorderStyle(), 1);
    }

    // ------------------------------------------------------------ Form3

    // The dialog made at start is the one the first "Vaihda" shows, with what
    // was read then; after its "&Ok" the next opening reads the store again.
    void backgroundDialogLife()
    {
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Taustakuva", "Oma Kuva"}});
        const QString file = fx.folder.file("oma.bmp");
        QVERIFY(writeBitmap(file, QColor(250, 10, 10)));
        // The file lies in the fixture's folder, so its path can be stored only once the fixture
        // exists. It has to be stored before fx.form(), which starts the main window and with it
        // the dialog.
        fx.setSetting("Oman Kuvan Polku", file);
        Form1& f = fx.form();
        // Loaded by the start, and hidden until the first "Vaihda".
        Form3* atStart = Windows::loadedForm3();
        QVERIFY(atStart && !atStart->isVisible());

        // The store now says "2" and the file is gone. Had the dialog read again when shown, it
        // would have Option2 checked, or complain of the missing file.
        fx.setSetting("Taustakuva", "2");
        QVERIFY(QFile::remove(file));
        Form9& w = openSettings(f);
        w.Command1->click();
        QCOMPARE(Windows::loadedForm3(), atStart);
        QVERIFY(atStart->isVisible());
        QVERIFY(!w.isVisible());
        QVERIFY(atStart->Optionomakuva->isChecked());
        QCOMPARE(atStart->Labelomakuva->text(), file);
        QCOMPARE(rgb(atStart->Image6->picture()).pixelColor(0, 0), QColor(250, 10, 10));
        QCOMPARE(fx.calls.calls.size(), 0);

        // "&Ok" writes what the dialog holds over the "2" in the store, and the main window gets
        // the picture from memory, as the file no longer exists.
        atStart->Command1->click();
        QCOMPARE(fx.setting("Taustakuva"), QString("Oma Kuva"));
        QCOMPARE(fx.setting("Oman Kuvan Polku"), file);
        QCOMPARE(rgb(f.Image1->picture()).pixelColor(5, 5), QColor(250, 10, 10));
        QVERIFY(!Windows::loadedForm3());
        QVERIFY(w.isVisible());

        // Clears away the old dialog, so that the next one is surely a new object.
        flushDeletes();
        w.Command1->click();
        Form3* fresh = Windows::loadedForm3();
        QVERIFY(fresh && fresh->isVisible());
        // The new dialog reads the store, finds the path of the removed file and says so once. The
        // choice and the path stay as stored; only the picture is empty.
        QCOMPARE(fx.calls.kinds(), QStringList{"msgBox"});
        QCOMPARE(fx.calls.calls.at(0).text, QString("kuvaa ei löydy"));
        QVERIFY(fresh->Optionomakuva->isChecked());
        QVERIFY(fresh->Image6->picture().isNull());
        QCOMPARE(fresh->Labelomakuva->text(), file);
    }

    void backgroundOk_data()
    {
        // clang-format off
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("openedWith");
        QTest::addColumn<QString>("choose");    // "" keeps the option it opened with
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("picture");       // built-in 1-5, 0 none
        // Without a stored choice the dialog opens on Option4, and "&Ok" alone then stores "4".
        QTest::newRow("nothing stored") << "" << "Option4" << "" << "4" << 4;
        // The stored text is compared with its capitals: "ei mitään" is not "Ei Mitään", so it
        // counts as no usable choice and Option4 is checked.
        QTest::newRow("other case") << "ei mitään" << "Option4" << "" << "4" << 4;
        QTest::newRow("stored 5 again") << "5" << "Option5" << "" << "5" << 5;
        // The five built-in pictures, each chosen from "Ei Mitään", so that the main window goes
        // from no picture to the one chosen.
        for (int n = 1; n <= 5; ++n)
            QTest::addRow("choose %d", n) << "Ei Mitään" << "OptionEimitään" << QString("Option%1").arg(n)
                                          << QString::number(n) << n;
        QTest::newRow("choose none") << "2" << "Option2" << "OptionEimitään" << "Ei Mitään" << 0;
        // The own picture is chosen without ever naming a file: the choice is stored all the same,
        // and the main window shows no picture.
        QTest::newRow("own, never picked") << "" << "Option4" << "Optionomakuva" << "Oma Kuva" << 0;
        // clang-format on
    }

    void backgroundOk()
    {
        QFETCH(QString, stored);
        QFETCH(QString, openedWith);
        QFETCH(QString, choose);
        QFETCH(QString, saved);
        QFETCH(int, picture);
        Settings s;
        if (!stored.isEmpty())
            s.push_back({"Taustakuva", stored});
        MainWindowFixture fx({card("Anna", "Aho")}, true, s);
        Form1& f = fx.form();
        openSettings(f).Command1->click();
        Form3& d = Windows::form3();
        // Goes through all the options, so it proves both that the expected one is checked and
        // that no other is.
        for (QRadioButton* o : d.Frame1->findChildren<QRadioButton*>())
            QCOMPARE(o->isChecked(), o->objectName() == openedWith);
        QVERIFY(d.Image6->picture().isNull());
        if (!choose.isEmpty())
            d.findChild<QRadioButton*>(choose)->click();
        d.Command1->click();
        QCOMPARE(fx.setting("Taustakuva"), saved);
        QCOMPARE(fx.setting("Oman Kuvan Polku"), QString()); // written as "" for an own picture only
        // The whole picture is compared with the resource, not a single pixel, which tells the
        // five built-in ones apart.
        if (picture)
            QCOMPARE(rgb(f.Image1->picture()), builtInPicture(picture));
        else
            QVERIFY(f.Image1->picture().isNull());
        QVERIFY(!Windows::loadedForm3());
        QVERIFY(Windows::loadedForm9()->isVisible());
        QVERIFY(f.isBlocked());
        QCOMPARE(fx.calls.calls.size(), 0);
    }

    void pickOwnPicture()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        const QString file = fx.folder.file("Kuva.bmp");
        QVERIFY(writeBitmap(file, QColor(20, 40, 240)));
        Form1& f = fx.form();
        openSettings(f).Command1->click();
        Form3& d = Windows::form3();
        // The answer has to be queued before the double click, which asks for the file at once.
        // With nothing queued the question counts as cancelled, as pickingFails uses it.
        fx.calls.fileAnswers << file;
        QTest::mouseDClick(d.Image6, Qt::LeftButton);
        QCOMPARE(fx.calls.kinds(), QStringList{"fileOpen"});
        QCOMPARE(fx.calls.calls.at(0).style, 4);
        QCOMPARE(fx.calls.calls.at(0).text, QString("Bitmap (*.bmp)|*.bmp|"));
        QCOMPARE(d.Labelomakuva->text(), file);
        QCOMPARE(rgb(d.Image6->picture()).pixelColor(0, 0), QColor(20, 40, 240));
        QVERIFY(d.Option4->isChecked()); // picking does not choose it
        // Picking shows the file in the dialog and stores nothing; the path is written by "&Ok".
        QCOMPARE(fx.setting("Oman Kuvan Polku"), QString());

        // The own picture must be chosen as well as picked: now both the choice and the path are
        // stored and the main window changes.
        d.Optionomakuva->click();
        d.Command1->click();
        QCOMPARE(fx.setting("Taustakuva"), QString("Oma Kuva"));
        QCOMPARE(fx.setting("Oman Kuvan Polku"), file);
        QCOMPARE(rgb(f.Image1->picture()).pixelColor(3, 3), QColor(20, 40, 240));
    }

    void pickedButNotChosen()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        const QString file = fx.folder.file("Kuva.bmp");
        QVERIFY(writeBitmap(file, QColor(20, 40, 240)));
        Form1& f = fx.form();
        openSettings(f).Command1->click();
        Form3& d = Windows::form3();
        // Chosen before picking, to show that a successful pick does not move the choice away from
        // it.
        d.Option3->click();
        fx.calls.fileAnswers << file;
        QTest::mouseDClick(d.Image6, Qt::LeftButton);
        d.Command1->click();
        QCOMPARE(fx.setting("Taustakuva"), QString("3"));
        // The picked path is dropped, because "&Ok" stores a path for the own picture only and "3"
        // was chosen.
        QCOMPARE(fx.setting("Oman Kuvan Polku"), QString());
        QCOMPARE(rgb(f.Image1->picture()), builtInPicture(3));
    }

    // A cancel turns the choice to "4."; a file that will not load changes
    // nothing; neither says anything.
    void pickingFails_data()
    {
        // clang-format off
        QTest::addColumn<QString>("answer"); // "" cancels
        QTest::addColumn<QString>("option");
        // The cancel is the one row where the choice moves; the four others are files that cannot
        // be loaded, each for its own reason.
        QTest::newRow("cancelled") << "" << "Option4";
        QTest::newRow("missing file") << "puuttuu.bmp" << "Optionomakuva";
        QTest::newRow("missing folder") << "ei/ole/kuva.bmp" << "Optionomakuva";
        QTest::newRow("not a picture") << "teksti.bmp" << "Optionomakuva";
        QTest::newRow("bitmap cut short") << "vajaa.bmp" << "Optionomakuva";
        // clang-format on
    }

    void pickingFails()
    {
        QFETCH(QString, answer);
        QFETCH(QString, option);
        // The dialog opens with an own picture in place, so that there is a choice, a path and a
        // picture for a failed pick to spoil.
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Taustakuva", "Oma Kuva"}});
        const QString own = fx.folder.file("oma.bmp");
        QVERIFY(writeBitmap(own, QColor(0, 200, 0)));
        // The name ends in .bmp and the content is plain text, so the file is judged by what is in
        // it.
        QFile text(fx.folder.file("teksti.bmp"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("tekstiä");
        text.close();
        QVERIFY(writeCutBitmap(fx.folder.file("vajaa.bmp")));
        // Stored before fx.form(), since the dialog made at the start reads it then.
        fx.setSetting("Oman Kuvan Polku", own);
        Form1& f = fx.form();
        openSettings(f).Command1->click();
        Form3& d = Windows::form3();
        QVERIFY(d.Optionomakuva->isChecked());
        if (!answer.isEmpty())
            fx.calls.fileAnswers << fx.folder.file(answer);
        QTest::mouseDClick(d.Image6, Qt::LeftButton);
        // One question for a file and no message box: the failure passes without a word.
        QCOMPARE(fx.calls.kinds(), QStringList{"fileOpen"});
        QVERIFY(d.findChild<QRadioButton*>(option)->isChecked());
        // The label and the picture belong together, so both must still be those of the old file,
        // also after a cancel.
        QCOMPARE(d.Labelomakuva->text(), own);
        QCOMPARE(rgb(d.Image6->picture()).pixelColor(0, 0), QColor(0, 200, 0));
        d.Command1->click();
        QCOMPARE(fx.setting("Taustakuva"), option == "Option4" ? QString("4") : QString("Oma Kuva"));
        // The old path stays in the store even when the cancel has turned the choice to "4", so
        // the own picture can be chosen again later.
        QCOMPARE(fx.setting("Oman Kuvan Polku"), own);
    }

    // ------------------------------------------------------------ colour dialogs

    void colourDialogOpens_data()
    {
        // clang-format off
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("option");
        // `design` is the option that is checked when nothing usable is stored; it differs from
        // dialog to dialog.
        const struct {
            const char *button, *caption, *key;
            int form, design;
        } rows[] = {
            {"Command2", "Kehysten tausta", "Kehysten Taustaväri", 7, 37},
            {"Command3", "Teksti", "Tekstin Väri", 8, 37},
            {"Command5", "Kenttien teksti", "Kenttien Teksti", 10, 15},
            {"Command7", "Kortiston tausta", "Kortiston Tausta", 11, 33},
            {"Command4", "Kenttien tausta", "Kenttien Tausta", 12, 37},
            {"Command8", "Kehysten teksti", "Kehysten Teksti", 13, 15},
        };
        // Usable are the numbers 1 to 37 written plainly. "07" and the sevens with a blank are
        // refused for their form, 0 and 38 for their range. Each dialog gets one of the six by the
        // counter i, so another dialog needs another entry here.
        const char* unusable[] = {"07", " 7", "7 ", "0", "38", ""};
        int i = 0;
        for (const auto& r : rows) {
            QTest::addRow("Form%d nothing stored", r.form)
                << r.button << r.form << r.caption << r.key << false << "" << r.design;
            QTest::addRow("Form%d 1", r.form) << r.button << r.form << r.caption << r.key << true << "1" << 1;
            QTest::addRow("Form%d 26", r.form) << r.button << r.form << r.caption << r.key << true << "26" << 26;
            QTest::addRow("Form%d '%s'", r.form, unusable[i])
                << r.button << r.form << r.caption << r.key << true << unusable[i] << r.design;
            ++i;
        }
        // The highest number allowed, beside the refused 38. Form8 opens on 37 by default as well,
        // so the stored text must agree with that, not replace it.
        QTest::newRow("Form8 37") << "Command3" << 8 << "Teksti" << "Tekstin Väri" << true << "37" << 37;
        QTest::newRow("Form11 7") << "Command7" << 11 << "Kortiston tausta" << "Kortiston Tausta" << true << "7"
                                  << 7;
        // clang-format on
    }

    void colourDialogOpens()
    {
        QFETCH(QString, button);
        QFETCH(int, form);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QFETCH(bool, stored);
        QFETCH(QString, value);
        QFETCH(int, option);
        Settings s;
        if (stored)
            s.push_back({key, value});
        MainWindowFixture fx({card("Anna", "Aho")}, true, s);
        Form1& f = fx.form();
        // Taken after the start and before any window is opened, so it holds the colours that the
        // stored settings gave. The six groups are numbered 0 to 5.
        const QList<QColor> before = [&] {
            QList<QColor> all;
            for (int g = 0; g < 6; ++g)
                all << groupColours(f, ColourGroup(g));
            return all;
        }();
        Form9& w = openSettings(f);
        w.findChild<QPushButton*>(button)->click();
        ColourDialog* d = Windows::loadedColourDialog(form);
        QVERIFY(d);
        QCOMPARE(d->objectName(), QString("Form%1").arg(form));
        QVERIFY(d->isVisible());
        QVERIFY(!w.isVisible());
        // The title is a single blank; the name of what is being coloured stands in the frame
        // instead.
        QCOMPARE(d->windowTitle(), QString(" "));
        QCOMPARE(d->Frame2->title(), caption);
        // All 37 options are looked at, so a second checked one would be found too.
        for (int n = 1; n <= 37; ++n)
            QCOMPARE(d->Option(n)->isChecked(), n == option);
        // Opening applies and saves nothing.
        QList<QColor> after;
        for (int g = 0; g < 6; ++g)
            after << groupColours(f, ColourGroup(g));
        QCOMPARE(after, before);
        // An unusable text such as "07" is passed over, not put right: it is still in the store
        // after the opening.
        QCOMPARE(fx.setting(key), stored ? value : QString());
    }

    void colourDialogOk_data()
    {
        // clang-format off
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("choose"); // 0 keeps the option it opened with
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("data1");
        // `data1` tells whether the data control takes the chosen colour. Of the six dialogs that
        // is so for the frame background alone.
        QTest::newRow("Form7") << "Command2" << 7 << int(ColourGroup::FrameBackground) << 20 << 20 << true;
        // With nothing stored for the frames the dialog opens on 37. "&Ok" without a choice saves
        // and applies that number as if it had been chosen.
        QTest::newRow("Form7 unchanged") << "Command2" << 7 << int(ColourGroup::FrameBackground) << 0 << 37 << true;
        QTest::newRow("Form8") << "Command3" << 8 << int(ColourGroup::LabelText) << 6 << 6 << false;
        QTest::newRow("Form8 unchanged") << "Command3" << 8 << int(ColourGroup::LabelText) << 0 << 37 << false;
        QTest::newRow("Form10") << "Command5" << 10 << int(ColourGroup::FieldText) << 27 << 27 << false;
        QTest::newRow("Form11") << "Command7" << 11 << int(ColourGroup::CardFileBackground) << 1 << 1 << false;
        QTest::newRow("Form11 unchanged")
            << "Command7" << 11 << int(ColourGroup::CardFileBackground) << 0 << 33 << false;
        // The field background does not recolour the data control here, although the one stored at
        // the start does: it keeps colour 9 while the fields turn to 13.
        QTest::newRow("Form12") << "Command4" << 12 << int(ColourGroup::FieldBackground) << 13 << 13 << false;
        QTest::newRow("Form13") << "Command8" << 13 << int(ColourGroup::FrameText) << 37 << 37 << false;
        // clang-format on
    }

    void colourDialogOk()
    {
        QFETCH(QString, button);
        QFETCH(int, form);
        QFETCH(int, group);
        QFETCH(int, choose);
        QFETCH(int, saved);
        QFETCH(bool, data1);
        const auto g = ColourGroup(group);
        // The field background stored at start gives Data1 its colour first.
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Kenttien Tausta", "9"}});
        Form1& f = fx.form();
        // The colours of each group at its own index, so that the groups that were not chosen can
        // be compared after "&Ok".
        QList<QList<QColor>> before;
        for (int o = 0; o < 6; ++o)
            before << groupColours(f, ColourGroup(o));
        Form9& w = openSettings(f);
        w.findChild<QPushButton*>(button)->click();
        ColourDialog* d = Windows::loadedColourDialog(form);
        QVERIFY(d);
        if (choose)
            d->Option(choose)->click();
        d->Command1->click();

        const QColor c = ColourPalette::colour(saved);
        QCOMPARE(fx.setting(groupKey(g)), QString::number(saved));
        // Compares the number of members along with their colours, so one left in its old colour
        // fails the test.
        QCOMPARE(groupColours(f, g), times(f.groupMembers(g).size(), c));
        // The groups have controls near each other on the same window, so the other five are
        // checked for a colour that went too far.
        for (int o = 0; o < 6; ++o) {
            const auto other = ColourGroup(o);
            if (other != g)
                QCOMPARE(groupColours(f, other), before.at(o));
        }
        // Colour 9 comes from the setting given to the fixture. Without it an unchanged data
        // control could not be told from one that never had a colour.
        QCOMPARE(f.Data1->BackColor(), data1 ? c : ColourPalette::colour(9));
        QVERIFY(!Windows::loadedColourDialog(form));
        QCOMPARE(Windows::loadedForm9(), &w);
        QVERIFY(w.isVisible());
        QVERIFY(f.isBlocked());
        QCOMPARE(fx.calls.calls.size(), 0);

        // Reopened, it is a new dialog with the index just saved.
        flushDeletes();
        // The settings window is still the same one, so the button works again; the dialog it
        // opens must read the number just saved.
        w.findChild<QPushButton*>(button)->click();
        QVERIFY(Windows::loadedColourDialog(form));
        QVERIFY(Windows::loadedColourDialog(form)->Option(saved)->isChecked());
    }

    // What "&Ok" applies shows on the main window at once, while it is still
    // disabled behind the settings window: drawn, not only set.
    void colourShowsWhileMainWindowDisabled_data()
    {
        // clang-format off
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("control");
        QTest::newRow("labels") << "Command3" << 8 << "LabelSähköposti2";
        QTest::newRow("fields") << "Command5" << 10 << "txtEtunimi";
        QTest::newRow("frame text") << "Command8" << 13 << "OptionSyntymäpäivä";
        // clang-format on
    }

    void colourShowsWhileMainWindowDisabled()
    {
        QFETCH(QString, button);
        QFETCH(int, form);
        QFETCH(QString, control);
        // Long texts in the fields give enough letters to count coloured pixels in.
        MainWindowFixture fx({card("Sähköposti Sähköposti", "Sähköposti")});
        Form1& f = fx.form();
        QWidget* w = f.findChild<QWidget*>(control);
        QVERIFY(w);
        // grab() has the control paint itself into a picture, so this counts what is drawn and not
        // what the palette says. The limits leave room for the softened edges of letters, whose
        // pixels are not pure red.
        const auto redPixels = [w] {
            const QImage image = w->grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor p = image.pixelColor(x, y);
                    n += p.red() > 200 && p.green() < 70 && p.blue() < 70;
                }
            return n;
        };
        // No red at the start, so any red found later comes from the dialog.
        QCOMPARE(redPixels(), 0);
        openSettings(f).findChild<QPushButton*>(button)->click();
        ColourDialog* d = Windows::loadedColourDialog(form);
        QVERIFY(d);
        d->Option(6)->click(); // 0x000000FF, red
        d->Command1->click();
        // The main window must still be blocked when the pixels are counted; a control drawn in
        // the grey of disabled ones would have no red.
        QVERIFY(f.isBlocked());
        QVERIFY2(redPixels() > 3, qPrintable(control));
    }

    // A store that cannot be written is reported, and then the window closes
    // as after a good "&Ok": what it applies shows for this run, and the user
    // goes on to the settings window's "&Ok" and can end the program.
    void unwritableStoreIsNoDeadEnd_data()
    {
        // clang-format off
        QTest::addColumn<QString>("window"); // "settings", "background", "tip" or a colour dialog "FormN"
        QTest::addColumn<QString>("button"); // its "Vaihda" in the settings window
        // These two windows are not reached through a button of the settings window, so the button
        // stays empty.
        for (const char* w : {"settings", "tip"})
            QTest::newRow(w) << w << "";
        QTest::newRow("background") << "background" << "Command1";
        const std::pair<int, const char*> colourRows[] = {{7, "Command2"},  {8, "Command3"},  {10, "Command5"},
                                                          {11, "Command7"}, {12, "Command4"}, {13, "Command8"}};
        for (const auto& [form, button] : colourRows)
            QTest::addRow("Form%d", form) << QString("Form%1").arg(form) << button;
        // clang-format on
    }

    void unwritableStoreIsNoDeadEnd()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Kenttien Tausta", "9"}});
        Form1& f = fx.form();
        f.show();
        // Called after a window has been opened from the good store, so that the opening works and
        // the saving fails. A folder cannot be made under the name of a file, so nothing can be
        // written below "block". It may be called twice; the second call does the same again.
        const auto blockStore = [&] {
            // A file stands where the store's folder would be.
            QFile blocker(fx.folder.file("block"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            SettingsStore::setInstanceFile(fx.folder.file("block/Nimivakka.ini"));
        };
        const QList<QColor> labelsBefore = groupColours(f, ColourGroup::LabelText);
        // Expects exactly one message box and then clears the record, so that the next "&Ok" in
        // the same test is counted from zero.
        const auto reported = [&] {
            QCOMPARE(fx.calls.kinds(), QStringList{"msgBox"});
            QCOMPARE(fx.calls.calls.at(0).text, QString("Ohjelmassa tapahtui virhe 75"));
            QCOMPARE(fx.calls.calls.at(0).style, 16);
            QCOMPARE(fx.calls.calls.at(0).title, QString("Nimivakka"));
            fx.calls.clear();
        };

        if (window == "tip") {
            f.mPäivänVihje->trigger();
            Päivän_vihje* tip = Windows::loadedVihje();
            QVERIFY(tip);
            // The changed tick is what the "&Ok" of the tip window has to save, and cannot.
            tip->CheckNäytäVihje->setChecked(false);
            blockStore();
            tip->Quick_Tip_OK_Button->click();
            reported();
            QVERIFY(!Windows::loadedVihje());
            QVERIFY(!tip->isVisible());
        } else {
            Form9& w = openSettings(f);
            if (window == "settings") {
                w.CheckTyökalupalkinKehys->setChecked(false);
            } else {
                w.findChild<QPushButton*>(button)->click();
                blockStore();
                if (window == "background") {
                    Form3* d = Windows::loadedForm3();
                    QVERIFY(d);
                    d->Option2->click();
                    d->Command1->click();
                    reported();
                    QVERIFY(!Windows::loadedForm3());
                    // The picture is shown although its number could not be stored: applying does
                    // not depend on saving.
                    QCOMPARE(rgb(f.Image1->picture()), builtInPicture(2));
                } else {
                    // Cuts the number out of the name of the window: "Form12" without its first
                    // four characters gives 12.
                    const int form = window.mid(4).toInt();
                    ColourDialog* d = Windows::loadedColourDialog(form);
                    QVERIFY(d);
                    d->Option(22)->click();
                    d->Command1->click();
                    reported();
                    QVERIFY(!Windows::loadedColourDialog(form));
                    // The dialog is unloaded but not yet deleted, so its group can still be read
                    // from it; flushDeletes is not called before this.
                    const ColourGroup g = d->configuration().group;
                    QCOMPARE(groupColours(f, g), times(f.groupMembers(g).size(), ColourPalette::colour(22)));
                    // As in colourDialogOk, the data control follows the frame background alone,
                    // Form7; otherwise it keeps the 9 stored at the start.
                    QCOMPARE(f.Data1->BackColor(), ColourPalette::colour(form == 7 ? 22 : 9));
                }
                QCOMPARE(Windows::loadedForm9(), &w);
                QVERIFY(w.isVisible());
                QVERIFY(f.isBlocked());
            }
            // For the row "settings" the store is blocked here for the first time. In the others
            // the settings window has to come through a failed save of its own after that of the
            // dialog.
            blockStore();
            w.Command6->click();
            reported();
            QVERIFY(!Windows::loadedForm9());
            // The border was unticked in the row "settings" alone, and it is gone from the toolbar
            // even though it was not saved.
            QCOMPARE(f.Toolbar1->BorderStyle(), window == "settings" ? 0 : 1);
        }
        // Form8 is the dialog of the label texts, so in every other row the labels must look as
        // they did.
        if (window != "Form8")
            QCOMPARE(groupColours(f, ColourGroup::LabelText), labelsBefore);
        QVERIFY(!f.isBlocked());
        QVERIFY(f.close());
        // The way out is open to the end: nothing blocks the main window, it closes, and the
        // program ends once.
        QCOMPARE(fx.programEnded, 1);
    }

    // Form13 is gone before the settings window shows again; the others after.
    void settingsShownAfterOrBeforeUnload_data()
    {
        // clang-format off
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("loadedAtShow");
        // `loadedAtShow` is the answer expected from ShowWatch: whether the dialog still exists at
        // the moment the settings window comes back.
        QTest::newRow("Form13") << 13 << "Command8" << false;
        QTest::newRow("Form8") << 8 << "Command3" << true;
        QTest::newRow("Form11") << 11 << "Command7" << true;
        // clang-format on
    }

    void settingsShownAfterOrBeforeUnload()
    {
        QFETCH(int, form);
        QFETCH(QString, button);
        QFETCH(bool, loadedAtShow);
        MainWindowFixture fx({card("Anna", "Aho")});
        Form9& w = openSettings(fx.form());
        w.findChild<QPushButton*>(button)->click();
        ShowWatch watch;
        watch.dialog = form;
        // Installed when the dialog is already open and the settings window hidden, so the one
        // Show it sees is the return after "&Ok".
        w.installEventFilter(&watch);
        Windows::loadedColourDialog(form)->Command1->click();
        w.removeEventFilter(&watch);
        QCOMPARE(watch.dialogLoadedAtShow, QList<bool>{loadedAtShow});
    }

    // Each swatch shows its option's palette colour, stands just above it and
    // carries its own name.
    void swatches()
    {
        // The number in the swatch's name, by option. It is not the option's own number
        // throughout: option 13 has Picture15 and 15 has Picture13, options 25 to 36 run down from
        // Picture48 to Picture37, and option 37 has Picture25.
        const int names[37] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 15, 14, 13, 16, 17, 18, 19,
                               20, 21, 22, 23, 24, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 25};
        MainWindowFixture fx({card("Anna", "Aho")});
        // Called for its effect, the start of the main window; what it returns is not needed.
        fx.form();
        for (int form : {7, 13}) {
            ColourDialog& d = Windows::colourDialog(form);
            QSet<QString> seen;
            // n - 2 is the index of the swatch before this one. n % 13 is 1 at 1, 14 and 27: the
            // last two begin a new row and must lie below the swatch before, the first has none
            // before it, and the others share its top.
            for (int n = 1; n <= 37; ++n) {
                const QString name = QString("Picture%1").arg(names[n - 1]);
                QWidget* swatch = d.Frame2->findChild<QWidget*>(name);
                QVERIFY2(swatch, qPrintable(name));
                seen << name;
                // Ties the swatch to the palette by the option's number: the colour seen above
                // option n is the one "&Ok" applies for n.
                QCOMPARE(Colours::backColor(swatch), ColourPalette::colour(n));
                const QRect s = swatch->geometry();
                const QRect o = d.Option(n)->geometry();
                QCOMPARE(d.Option(n)->objectName(), QString("Option%1").arg(n));
                QVERIFY(d.Option(n)->text().isEmpty());
                // The bottom of a QRect is its last row of pixels, so two that touch differ by 1.
                // The option has to begin below the swatch, less than ten pixels away.
                QVERIFY2(o.top() > s.bottom() && o.top() - s.bottom() < 10, qPrintable(name));
                QVERIFY2(o.left() > s.left() && o.left() < s.right(), qPrintable(name));
                // Rows of thirteen: 1-13, 14-26, 27-37.
                if (n % 13 != 1)
                    QCOMPARE(s.top(), d.swatches[size_t(n - 2)]->geometry().top());
                else if (n > 1)
                    QVERIFY(s.top() > d.swatches[size_t(n - 2)]->geometry().bottom());
            }
            // A number given twice in the list above would make the set smaller than 37.
            QCOMPARE(seen.size(), 37);
            QCOMPARE(d.Frame2->findChildren<QRadioButton*>().size(), 37);
        }
    }
};

// Makes the QApplication that the windows need and runs the private slots of the class; those
// ending in _data supply the rows for the slot of the same name.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
