#pragma once
// The main window: one card at a time in fifteen fields bound to the card
// table through Data1, the card count, the toolbar, the two option frames and
// the menus. Its public procedures are the program's commands. The saved
// appearance and the settings dialogs change its look through MainWindowLook.
//
// Its members are defined by concern: Form1.cpp (the window, its load and
// exit, the toolbar's dispatch, the count), Form1Commands.cpp (Uusi, Lisää,
// Peruuta, Poista), Form1Search.cpp (Etsi, Seuraava), Form1Lists.cpp (lista,
// the printer set-up), Form1Appearance.cpp (ulkoasu, ulkoasu1, ulkoasu2 and
// the look) and Form1Help.cpp (help, the tip of the day, about).

#include "appearance/MainWindowLook.h"
#include "cards/WindowState.h"
#include "platform/Virhe.h"

#include <QMainWindow>

#include <array>

class BoundField;
class CardLineEdit;
class CardTextEdit;
class Data1;
class ImageBox;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class ReportControl;
class Toolbar;
struct ListReport;

class Form1 : public QMainWindow, public MainWindowLook {
public:
    Form1();
    ~Form1() override;

    // The window's load: opens the card table, counts the cards, sets the
    // background and the window state, applies the saved appearance.
    void load();

    // Public procedures.
    void virhe();
    void Uusi();
    void Lisää();
    void Peruuta();
    void Poista();
    void Etsi();
    void Seuraava();
    void Asetukset();
    void lista();
    void ohje();
    void Päivitä();
    void ulkoasu();
    void ulkoasu1();
    void ulkoasu2();

    // Menu items.
    void kirjoittimenAsetukset(); // "Kirjoittimen Asetukset"
    void Lopetus();               // "Lopetus", Ctrl+Q
    void ohjetiedosto();          // "Ohjetiedosto", Ctrl+H
    void päivänVihje();           // "Päivän Vihje"
    void tietojaOhjelmasta();     // "Tietoja Ohjelmasta"

    // True while a window that stands over this one is open: the tip of the
    // day, the settings window or one of its dialogs. That window is a
    // window-modal child of this one (Windows.cpp), so this window takes no
    // input and cannot be closed, yet keeps its look.
    bool isBlocked() const;

    // The toolbar's button click, by the clicked button's key.
    void toolbarClick(const QString& key);

    // Once the main window shows: a card file that exists but could not be
    // opened at the start is told in a stop box (a missing one is not).
    void tellUnopenedCardFile();

    // The end of the session (a signal, the application quitting under the
    // session manager): the exit steps run as on closing the window, asking
    // nothing, then the program ends (endProgram false: it is ending already).
    void endSession(bool endProgram = true);
    // The session manager asks for the data while the session may still go
    // on: the choices are saved and the card shown is written back.
    void commitSession();

    // Browsing, Adding, Empty, or a card file that is not open.
    WindowState state() const { return m_state; }

    // The card count label: writing its caption runs its change handler.
    void setCount(const QString& caption);
    // The caption of the count label read as a number.
    int count() const;

    // Choosing an option in code: the others of its frame clear and its click runs.
    static void choose(QRadioButton* option);

    // The fifteen fields in field order.
    std::array<BoundField*, 15> fields() const;
    void enableFields(bool on);
    // The options of "Mitä etsitään" in the order of SearchFields, and those
    // of "Lista" in the order of ListReports.
    std::array<QRadioButton*, 3> searchOptions() const;
    std::array<QRadioButton*, 10> listOptions() const;
    // The list that lista prints: the one chosen in "Lista".
    const ListReport& chosenList() const;

    // The look, as the appearance and the dialogs change it.
    QList<QWidget*> groupMembers(ColourGroup g) const override;
    void setNavigatorColour(const QColor& c) override;
    void setBackgroundPicture(const QPixmap& picture) override;
    void setToolbarBorder(int style) override;

    // Controls.
    ImageBox* Image1;
    Toolbar* Toolbar1;
    ImageBox* Picture1;
    QLabel* lblKorttejaYhteensä;
    QGroupBox* FrameLista;
    QGroupBox* FrameMitäEtsitään;

    CardLineEdit* txtEtunimi;
    CardLineEdit* txt2nimi;
    CardLineEdit* txtSukunimi;
    CardLineEdit* txtSyntymäpäivä;
    CardLineEdit* txtKotinumero;
    CardLineEdit* txtTyönumero;
    CardLineEdit* txtKello1;
    CardLineEdit* txtKello2;
    CardLineEdit* txtMatkaPuhelin;
    CardLineEdit* txtHakulaite;
    CardLineEdit* txtFax;
    CardLineEdit* txtSähköposti;
    CardLineEdit* txtSähköposti2;
    CardTextEdit* txtKotiosoite;
    CardTextEdit* txttyöosoite;

    QLabel* LabelEtunimi;
    QLabel* Label2nimi;
    QLabel* LabelSukunimi;
    QLabel* LabelSyntymäpäivä;
    QLabel* LabelKotinumero;
    QLabel* Labeltyönumero;
    QLabel* LabelMatkapuhelin;
    QLabel* LabelHakulaite;
    QLabel* LabelFax;
    QLabel* LabelSähköposti;
    QLabel* LabelSähköposti2;
    QLabel* LabelKotiosoite;
    QLabel* LabelTyöosoite;
    QLabel* LabelViiva;

    ::Data1* Data1;
    QLabel* MitäEtsitään;
    QLabel* MistäEtsitään;

    QRadioButton* OptionKaikki;
    QRadioButton* OptionSyntymäpäivä;
    QRadioButton* OptionKotinumero;
    QRadioButton* OptionTyönumero;
    QRadioButton* OptionMatkapuhelin;
    QRadioButton* OptionHakulaite;
    QRadioButton* OptionFax;
    QRadioButton* OptionSähköposti;
    QRadioButton* OptionKotiosoite;
    QRadioButton* OptionTyöosoite;
    QRadioButton* OptionEtunimi;
    QRadioButton* Option2nimi;
    QRadioButton* OptionSukunimi;

    // The report control of the lists; made on first use.
    ReportControl* CrystalReport1 = nullptr;

    QMenu* mnuTiedosto;
    QAction* mnuKirjoittimenAsetukset;
    QAction* mnuLopetus;
    QMenu* mnuOhje;
    QAction* mnuOhjetiedosto;
    QAction* mPäivänVihje;
    QAction* mnuTietojaOhjelmasta;

    // The error pending in the handler now running (read by virhe).
    PendingError Err;
    // Shows a failure with virhe's message; nothing stays pending afterwards.
    void report(const AppError& e);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeControls();
    void makeMenus();
    void makeToolbar();
    // Sets every toolbar button but "Seuraava", the fields and the navigator
    // as the state has them; "Seuraava" waits while a new card is typed and
    // comes back as it was when the typing ends.
    void setState(WindowState s);
    void countChanged();
    void searchOptionClicked();
    void loadTrap(const AppError& e);
    void showOpenedCards();
    void cardsReopened();
    void exitSteps(bool ask = true);
    void saveChoices();
    void writeBack();

    bool m_exiting = false;
    WindowState m_state = WindowState::Unopened;
    bool m_seuraavaBeforeUusi = false; // "Seuraava" as it was when the new card was begun
};
