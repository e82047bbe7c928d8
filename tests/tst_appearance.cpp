// The saved appearance as the main window comes up with it: the palette, the
// six colour groups, the background picture, the toolbar border and the
// restored search and list choices.
#include "app/Form1.h"
#include "app/Windows.h"
#include "appearance/Colours.h"
#include "appearance/Palette.h"
#include "cards/Data1.h"
#include "common/Twips.h"
#include "dialogs/Form3.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"
#include "testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QMap>
#include <QRadioButton>
#include <QTest>

using Settings = std::vector<std::pair<QString, QString>>;

namespace {

// The members of each group by name, as the user sees them grouped.
const QStringList kFrames
    = {"OptionEtunimi",    "Option2nimi",        "OptionSukunimi", "OptionSyntymäpäivä", "OptionKotinumero",
       "OptionTyönumero",  "OptionMatkapuhelin", "OptionFax",      "OptionHakulaite",    "OptionSähköposti",
       "OptionKotiosoite", "OptionTyöosoite",    "OptionKaikki",   "FrameMitäEtsitään",  "FrameLista"};
// These are object names as findChild() looks them up, so case counts: "txttyöosoite" has a small
// t where its neighbours have a capital.
const QStringList kFields = {"txtEtunimi",     "txt2nimi",        "txtSukunimi",  "txtSyntymäpäivä", "txtKotinumero",
                             "txtTyönumero",   "txtMatkaPuhelin", "txtFax",       "txtHakulaite",    "txtSähköposti",
                             "txtSähköposti2", "txtKotiosoite",   "txttyöosoite", "txtKello1",       "txtKello2"};
const QStringList kLabels
    = {"LabelEtunimi",     "Label2nimi",        "LabelSukunimi",  "LabelSyntymäpäivä", "LabelKotinumero",
       "Labeltyönumero",   "LabelMatkapuhelin", "LabelFax",       "LabelHakulaite",    "LabelSähköposti",
       "LabelSähköposti2", "LabelKotiosoite",   "LabelTyöosoite", "LabelViiva",        "lblKorttejaYhteensä"};

// Ties a colour group to its settings key, the controls it paints and which of their two colours
// it sets. Two groups can share a member list and differ in the background flag alone.
struct GroupOnWindow {
    const char* key;
    const QStringList* members; // null: the card-file picture alone
    bool background;
};

// The picture's list is static because the result points to it after the return. Each of the six
// groups gets a list, which withGroup() relies on as it follows the pointer unchecked.
GroupOnWindow onWindow(ColourGroup g)
{
    static const QStringList cardFile = {"Picture1"};
    switch (g) {
    case ColourGroup::FrameBackground: return {"Kehysten Taustaväri", &kFrames, true};
    case ColourGroup::FrameText: return {"Kehysten Teksti", &kFrames, false};
    case ColourGroup::FieldBackground: return {"Kenttien Tausta", &kFields, true};
    case ColourGroup::FieldText: return {"Kenttien Teksti", &kFields, false};
    case ColourGroup::LabelText: return {"Tekstin Väri", &kLabels, false};
    case ColourGroup::CardFileBackground: return {"Kortiston Tausta", &cardFile, true};
    }
    return {};
}

// Every coloured control's two colours, by name: "name/back" and "name/fore".
QMap<QString, QColor> colours(const Form1& f)
{
    // Three lists of 15 names with two colours each, and the picture's two, give 92 entries when
    // every control is found.
    QMap<QString, QColor> out;
    for (const QStringList* list : {&kFrames, &kFields, &kLabels})
        for (const QString& name : *list) {
            const QWidget* w = f.findChild<QWidget*>(name);
            if (!w) {
                out[name] = QColor(); // reported by the comparison
                continue;
            }
            out[name + "/back"] = Colours::backColor(w);
            out[name + "/fore"] = Colours::foreColor(w);
        }
    out["Picture1/back"] = Colours::backColor(f.Picture1);
    out["Picture1/fore"] = Colours::foreColor(f.Picture1);
    return out;
}

// Takes the map by value, so the caller's stays as it was and calls can be chained. LabelText, for
// example, changes the 15 "/fore" entries of the labels; all the rest keep the base colour, so a
// colour that spills over to another control shows up in the comparison.
QMap<QString, QColor> withGroup(QMap<QString, QColor> base, ColourGroup g, const QColor& c)
{
    const GroupOnWindow s = onWindow(g);
    for (const QString& name : *s.members)
        base[name + (s.background ? "/back" : "/fore")] = c;
    return base;
}

// The differences, one per line, for a readable failure.
QString differences(const QMap<QString, QColor>& got, const QMap<QString, QColor>& want)
{
    // Goes through the expected entries only. One that is missing from the result reads as an
    // invalid colour, which equals no real one and is therefore reported.
    QString out;
    for (auto it = want.begin(); it != want.end(); ++it)
        if (got.value(it.key()) != it.value())
            out += QString("%1: %2, expected %3\n").arg(it.key(), got.value(it.key()).name(), it.value().name());
    return out;
}

// QImage's comparison also looks at the pixel format, so both sides are brought to RGB32 before
// they are compared.
QImage rgb(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }

QImage builtInPicture(int n)
{
    return QImage(QString(":/pictures/bg%1.bmp").arg(n)).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each test that needs the window builds its own fixture, with the settings stored before form()
// is first called, because it is the appearance at start that is tested. Expected colours are the
// window's original ones with the changed groups laid over them.
class TestAppearance : public QObject {
    Q_OBJECT

    QMap<QString, QColor> m_created; // the colours the main window is made with

private slots:
    // Qt Test runs this before all other tests. No setting is stored here, so the colours read are
    // those the window has without any saved appearance; the later tests use them as their base.
    void initTestCase()
    {
        MainWindowFixture fx({card("Anna", "Aho")});
        m_created = colours(fx.form());
    }

    // A colour number is accepted only as plain digits from 1 to 37. Blanks, signs and leading
    // zeros are not tidied away: such text gives 0, which stands for no colour.
    void paletteLookup_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("9") << "9" << 9;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("37") << "37" << 37;
        QTest::newRow("leading zero") << "07" << 0;
        QTest::newRow("blank before") << " 7" << 0;
        QTest::newRow("blank after") << "7 " << 0;
        QTest::newRow("sign") << "+7" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("38") << "38" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("word") << "musta" << 0;
        // clang-format on
    }

    void paletteLookup()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(ColourPalette::indexOf(text), index);
    }

    void paletteColours()
    {
        // Written as blue, green, red from the high byte down, with colour n at want[n - 1].
        // Colour 9 is 0x000080FF: red 255, green 128, blue 0.
        const unsigned want[37] = {
            0x00C0C0C0, 0x00808080, 0x00FFFFFF, 0x00C0C0FF, 0x008080FF, 0x000000FF, 0x00C0E0FF, 0x0080C0FF,
            0x000080FF, 0x00C0FFFF, 0x0080FFFF, 0x0000FFFF, 0x00C0FFC0, 0x0080FF80, 0x0000FF00, 0x00FFFFC0,
            0x00FFFF80, 0x00FFFF00, 0x00FFC0C0, 0x00FF8080, 0x00FF0000, 0x00FFC0FF, 0x00FF80FF, 0x00FF00FF,
            0x000000C0, 0x00000080, 0x00404080, 0x0000C0C0, 0x00008080, 0x0000C000, 0x00008000, 0x00C0C000,
            0x00808000, 0x00C00000, 0x00800000, 0x00800080, 0x00000000,
        };
        // Both ends of the palette and everything between. Expected values pass through bgr()
        // here, so a mix-up of red and blue shared by both sides would go unnoticed; the
        // comparisons with plain QColor values below catch it.
        for (int n = 1; n <= 37; ++n)
            QCOMPARE(ColourPalette::colour(n), bgr(want[n - 1]));
        // Red lives in the lowest byte.
        QCOMPARE(ColourPalette::colour(6), QColor(255, 0, 0));
        QCOMPARE(ColourPalette::colour(21), QColor(0, 0, 255));
        QCOMPARE(ColourPalette::colour(37), QColor(0, 0, 0));
    }

    void createdColours()
    {
        // Starts from the measured colours, so entries not overwritten below are compared with
        // themselves. What is really checked is the frames, the fields, one label's text and the
        // picture's background.
        QMap<QString, QColor> want = m_created;
        for (const QString& n : kFrames) {
            want[n + "/back"] = bgr(0x00000000);
            want[n + "/fore"] = bgr(0x0000FF00);
        }
        for (const QString& n : kFields) {
            want[n + "/back"] = bgr(0x00000000);
            want[n + "/fore"] = bgr(0x0000FF00);
        }
        want["LabelTyöosoite/fore"] = bgr(0x00000000);
        want["Picture1/back"] = bgr(0x00808000);
        QCOMPARE(differences(m_created, want), QString());
    }

    // One key stored: exactly that group's members take the colour, through
    // that property only; Data1 follows the field background alone.
    void storedColourAtStart_data()
    {
        // clang-format off
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index"); // 0: nothing changes
        // Six groups with six valid numbers and one invalid text each make 42 rows.
        const std::pair<ColourGroup, const char*> groups[] = {
            {ColourGroup::FrameBackground, "frame back"}, {ColourGroup::FrameText, "frame text"},
            {ColourGroup::FieldBackground, "field back"}, {ColourGroup::FieldText, "field text"},
            {ColourGroup::LabelText, "label text"},       {ColourGroup::CardFileBackground, "card file"},
        };
        // One text per group, picked by position: "07" goes to the first group and the empty text
        // to the last. A further group needs a further text here.
        const char* invalid[] = {"07", " 7", "7 ", "0", "38", ""};
        int i = 0;
        for (const auto& [g, name] : groups) {
            // The two ends of the palette and the step from one digit to two.
            for (int n : {1, 8, 9, 10, 11, 37})
                QTest::addRow("%s %d", name, n) << int(g) << QString::number(n) << n;
            QTest::addRow("%s '%s'", name, invalid[i]) << int(g) << QString(invalid[i]) << 0;
            ++i;
        }
        // clang-format on
    }

    void storedColourAtStart()
    {
        QFETCH(int, group);
        QFETCH(QString, text);
        QFETCH(int, index);
        // The test data carries the group as an int, so it is turned back into the enum here.
        const auto g = ColourGroup(group);
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{onWindow(g).key, text}});
        Form1& f = fx.form();
        // With index 0 the stored text is not a colour, and the window must look as if nothing had
        // been stored.
        const QMap<QString, QColor> want = index ? withGroup(m_created, g, ColourPalette::colour(index)) : m_created;
        QCOMPARE(differences(colours(f), want), QString());
        // Without a stored field background Data1 has no colour of its own, which shows as an
        // invalid QColor; the other five groups must leave it that way.
        if (index && g == ColourGroup::FieldBackground)
            QCOMPARE(f.Data1->BackColor(), ColourPalette::colour(index));
        else
            QVERIFY(!f.Data1->BackColor().isValid());
        // A bad colour is passed over without a message to the user.
        QCOMPARE(fx.calls.calls.size(), 0);
    }

    // The pairs that share members keep each other's property.
    void allSixKeysTogether()
    {
        MainWindowFixture fx({card("Anna", "Aho")}, true,
                             Settings{{"Kehysten Taustaväri", "3"},
                                      {"Kehysten Teksti", "21"},
                                      {"Kenttien Tausta", "16"},
                                      {"Kenttien Teksti", "26"},
                                      {"Tekstin Väri", "6"},
                                      {"Kortiston Tausta", "37"}});
        Form1& f = fx.form();
        QMap<QString, QColor> want = m_created;
        // The order of these calls does not matter, as no two groups write the same entry:
        // "txtKello1/back" comes from colour 16 and "txtKello1/fore" from colour 26.
        want = withGroup(want, ColourGroup::FrameBackground, ColourPalette::colour(3));
        want = withGroup(want, ColourGroup::FrameText, ColourPalette::colour(21));
        want = withGroup(want, ColourGroup::FieldBackground, ColourPalette::colour(16));
        want = withGroup(want, ColourGroup::FieldText, ColourPalette::colour(26));
        want = withGroup(want, ColourGroup::LabelText, ColourPalette::colour(6));
        want = withGroup(want, ColourGroup::CardFileBackground, ColourPalette::colour(37));
        QCOMPARE(differences(colours(f), want), QString());
        QCOMPARE(f.Data1->BackColor(), ColourPalette::colour(16));
    }

    void applyGroupColourLeavesData1AndOtherProperty()
    {
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Kenttien Tausta", "5"}});
        Form1& f = fx.form();
        QCOMPARE(f.Data1->BackColor(), ColourPalette::colour(5));
        // Called directly, the function paints the group's controls and nothing more: Data1 keeps
        // colour 5 from the start, the stored "5" stays, and no key appears for the frame text.
        ApplyGroupColour(f, ColourGroup::FieldBackground, ColourPalette::colour(9));
        ApplyGroupColour(f, ColourGroup::FrameText, ColourPalette::colour(12));
        // Built on the original colours, not on colour 5, because 9 must have replaced it on every
        // field.
        QMap<QString, QColor> want = withGroup(m_created, ColourGroup::FieldBackground, ColourPalette::colour(9));
        want = withGroup(want, ColourGroup::FrameText, ColourPalette::colour(12));
        QCOMPARE(differences(colours(f), want), QString());
        QCOMPARE(f.Data1->BackColor(), ColourPalette::colour(5));
        QCOMPARE(fx.setting("Kenttien Tausta"), QString("5"));
        QCOMPARE(fx.setting("Kehysten Teksti"), QString());
    }

    // The choice is compared exactly, with case and blanks. "1" to "5" name a built-in picture,
    // while "Ei Mitään", or "Oma Kuva" without a path, shows none. Any other text here falls back
    // to picture 4, even "oma kuva" with a usable file at the path.
    void backgroundChoice_data()
    {
        // clang-format off
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("picture"); // 1-5 built-in, 0 none
        for (int n = 1; n <= 5; ++n)
            QTest::addRow("%d", n) << QString::number(n) << QString() << n;
        QTest::newRow("Ei Mitään") << "Ei Mitään" << "" << 0;
        QTest::newRow("Oma Kuva, empty path") << "Oma Kuva" << "" << 0;
        QTest::newRow("ei mitään") << "ei mitään" << "" << 4;
        QTest::newRow("oma kuva") << "oma kuva" << "oma.bmp" << 4;
        QTest::newRow("OMA KUVA") << "OMA KUVA" << "oma.bmp" << 4;
        QTest::newRow("blank before 2") << " 2" << "" << 4;
        QTest::newRow("6") << "6" << "" << 4;
        QTest::newRow("nothing") << "" << "" << 4;
        // clang-format on
    }

    void backgroundChoice()
    {
        QFETCH(QString, choice);
        QFETCH(QString, path);
        QFETCH(int, picture);
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Taustakuva", choice}});
        // The path is known only once the fixture has its folder, so file and setting are added
        // now, still ahead of form().
        if (!path.isEmpty()) {
            QVERIFY(ownPicture(fx.folder.file(path)));
            fx.setSetting("Oman Kuvan Polku", fx.folder.file(path));
        }
        Form1& f = fx.form();
        if (picture)
            QCOMPARE(rgb(f.Image1->picture()), builtInPicture(picture));
        else
            QVERIFY(f.Image1->picture().isNull());
        QCOMPARE(fx.calls.calls.size(), 0);
    }

    void ownPictureAtStart()
    {
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Taustakuva", "Oma Kuva"}});
        // The blank in the file name is there to show that such a path survives being stored and
        // read back.
        const QString file = fx.folder.file("Oma Kuva.bmp");
        QVERIFY(ownPicture(file));
        fx.setSetting("Oman Kuvan Polku", file);
        Form1& f = fx.form();
        QCOMPARE(rgb(f.Image1->picture()), QImage(file).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(fx.calls.calls.size(), 0);
    }

    // The background dialog's load and the saved appearance both report it;
    // the start goes on with everything else that was saved.
    void missingOwnPictureFileAtStart()
    {
        MainWindowFixture fx({card("Anna", "Aho")}, true,
                             Settings{{"Taustakuva", "Oma Kuva"},
                                      {"Kehysten Taustaväri", "21"},
                                      {"Kehysten Teksti", "3"},
                                      {"Työkalupalkin Kehys", "0"},
                                      {"Tallenna Valinnat", "1"},
                                      {"Mitä Etsitään", "Etunimi"},
                                      {"Lista", "Fax"}});
        // A path in the test's folder at which no file is ever made.
        fx.setSetting("Oman Kuvan Polku", fx.folder.file("poistettu.bmp"));
        Form1& f = fx.form();
        QCOMPARE(fx.calls.kinds(), QStringList({"msgBox", "msgBox"}));
        for (const ScriptedModalCalls::Call& c : fx.calls.calls) {
            QCOMPARE(c.text, QString("kuvaa ei löydy"));
            QCOMPARE(c.style, 0);
            QCOMPARE(c.title, QString("Nimivakka"));
        }
        // With its own picture missing, the window shows built-in picture 4, as it does for an
        // unknown choice.
        QCOMPARE(rgb(f.Image1->picture()), builtInPicture(4));
        // These values were stored along with the bad picture; finding them applied shows that the
        // messages did not cut the start short. The two options also need "Tallenna Valinnat" at
        // "1" to be restored.
        QMap<QString, QColor> want = withGroup(m_created, ColourGroup::FrameBackground, ColourPalette::colour(21));
        want = withGroup(want, ColourGroup::FrameText, ColourPalette::colour(3));
        QCOMPARE(differences(colours(f), want), QString());
        QCOMPARE(f.Toolbar1->BorderStyle(), 0);
        QVERIFY(f.OptionEtunimi->isChecked());
        QVERIFY(f.OptionFax->isChecked());
    }

    // A file that holds no whole picture keeps picture 4, without a message.
    void notAPictureAtStartIsSilent_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("ei kuva");
        // A real bitmap is made and loses its last 100 bytes. Its header still promises 40 by 30
        // pixels, so a reader that looks at the header alone would accept it.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 0, 200));
        QByteArray bitmap;
        QBuffer buffer(&bitmap);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP"));
        QTest::newRow("bitmap cut short") << bitmap.left(bitmap.size() - 100);
        // clang-format on
    }

    void notAPictureAtStartIsSilent()
    {
        QFETCH(QByteArray, bytes);
        MainWindowFixture fx({card("Anna", "Aho")}, true, Settings{{"Taustakuva", "Oma Kuva"}});
        const QString file = fx.folder.file("teksti.bmp");
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(bytes);
        // Closing writes the bytes out, so that the window finds the whole content when it loads
        // the file.
        text.close();
        fx.setSetting("Oman Kuvan Polku", file);
        Form1& f = fx.form();
        // Unlike a missing file, which brings two message boxes, an unreadable one brings none.
        QCOMPARE(fx.calls.calls.size(), 0);
        QCOMPARE(rgb(f.Image1->picture()), builtInPicture(4));
        // The background dialog must not hold a picture from the failed load either.
        QVERIFY(Windows::form3().Image6->picture().isNull());
    }

    // Only the exact text "0" takes the border away; a missing key and everything else tried here
    // leave it on. Whether the search choices are restored makes no difference to it.
    void toolbarBorder_data()
    {
        // clang-format off
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("keep");
        QTest::addColumn<int>("border");
        QTest::newRow("0") << "0" << "0" << 0;
        QTest::newRow("0, choices restored") << "0" << "1" << 0;
        QTest::newRow("1") << "1" << "0" << 1;
        QTest::newRow("missing") << "" << "1" << 1;
        QTest::newRow("2") << "2" << "0" << 1;
        QTest::newRow("blank before 0") << " 0" << "0" << 1;
        QTest::newRow("0 blank after") << "0 " << "0" << 1;
        QTest::newRow("00") << "00" << "0" << 1;
        // clang-format on
    }

    void toolbarBorder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, keep);
        QFETCH(int, border);
        Settings s{{"Tallenna Valinnat", keep}};
        // An empty column in the test data means that the key is not written at all, as opposed to
        // being written empty.
        if (!stored.isEmpty())
            s.push_back({"Työkalupalkin Kehys", stored});
        MainWindowFixture fx({card("Anna", "Aho")}, true, s);
        QCOMPARE(fx.form().Toolbar1->BorderStyle(), border);
    }

    void restoredChoices_data()
    {
        // clang-format off
        QTest::addColumn<QString>("keep");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("searchOption");
        QTest::addColumn<QString>("listOption");
        const char* searches[][2] = {
            {"Etunimi", "OptionEtunimi"}, {"2Nimi", "Option2nimi"}, {"Sukunimi", "OptionSukunimi"}};
        const char* lists[][2] = {
            {"Kaikki", "OptionKaikki"},         {"Syntymäpäivä", "OptionSyntymäpäivä"},
            {"Kotinumero", "OptionKotinumero"}, {"Työnumero", "OptionTyönumero"},
            {"Matkapuhelin", "OptionMatkapuhelin"}, {"Hakulaite", "OptionHakulaite"},
            {"Fax", "OptionFax"},               {"Sähköposti", "OptionSähköposti"},
            {"Kotiosoite", "OptionKotiosoite"}, {"Työosoite", "OptionTyöosoite"}};
        // Each list choice comes once, while the three search choices take turns: i = 4 pairs
        // "2Nimi" (4 % 3 = 1) with "Matkapuhelin".
        for (int i = 0; i < 10; ++i)
            QTest::addRow("%s, %s", searches[i % 3][0], lists[i][0])
                << "1" << searches[i % 3][0] << lists[i][0] << searches[i % 3][1] << lists[i][1];
        // The same pair as in the "keep" rows below. Here it is restored, so the defaults seen
        // there can only come from the keep value.
        QTest::newRow("2Nimi, Työosoite") << "1" << "2Nimi" << "Työosoite" << "Option2nimi" << "OptionTyöosoite";
        QTest::newRow("list missing") << "1" << "Etunimi" << "" << "OptionEtunimi" << "OptionKaikki";
        // Names are matched exactly; an unknown one gives the defaults, OptionSukunimi for the
        // search and OptionKaikki for the list.
        QTest::newRow("other case") << "1" << "etunimi" << "fax" << "OptionSukunimi" << "OptionKaikki";
        QTest::newRow("blank after") << "1" << "Etunimi " << "Fax " << "OptionSukunimi" << "OptionKaikki";
        // Nothing but the exact text "1" has the choices restored; the empty text stands for a
        // missing key.
        for (const char* keep : {"0", " 1", "1 ", "01", ""})
            QTest::addRow("keep '%s'", keep) << keep << "2Nimi" << "Työosoite" << "OptionSukunimi" << "OptionKaikki";
        // clang-format on
    }

    void restoredChoices()
    {
        QFETCH(QString, keep);
        QFETCH(QString, search);
        QFETCH(QString, list);
        QFETCH(QString, searchOption);
        QFETCH(QString, listOption);
        Settings s{{"Mitä Etsitään", search}};
        if (!keep.isEmpty())
            s.push_back({"Tallenna Valinnat", keep});
        if (!list.isEmpty())
            s.push_back({"Lista", list});
        MainWindowFixture fx({card("Anna", "Aho")}, true, s);
        Form1& f = fx.form();
        // Every button in the frame is checked, not just the expected one, so a second one left on
        // fails the test as well.
        for (QRadioButton* o : f.FrameMitäEtsitään->findChildren<QRadioButton*>())
            QCOMPARE(o->isChecked(), o->objectName() == searchOption);
        for (QRadioButton* o : f.FrameLista->findChildren<QRadioButton*>())
            QCOMPARE(o->isChecked(), o->objectName() == listOption);
        QVERIFY(!f.Toolbar1->isButtonEnabled(Toolbar::Seuraava)); // "Seuraava": the next search starts afresh
        // Only read: nothing is written back.
        QCOMPARE(fx.setting("Mitä Etsitään"), search);
        // For the rows without a list key this also shows that the start did not store its
        // default.
        QCOMPARE(fx.setting("Lista"), list);
    }

private:
    // Gives false when the file cannot be written, so callers wrap it in QVERIFY. The one pixel of
    // another colour in the corner makes a flipped or plainly filled picture compare as different.
    static bool ownPicture(const QString& file)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 40));
        image.setPixelColor(0, 0, QColor(10, 220, 30));
        return image.save(file, "BMP");
    }
};

// Qt Test finds the test slots through the class's meta-object; as the Q_OBJECT class is declared
// in a .cpp file, the generated .moc has to be included after it.
QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
