// The card commands of the main window: Uusi begins a new card, Lisää stores
// it, Peruuta drops it and Poista deletes the card shown. Each leaves the
// window Browsing, Adding or Empty.
//
// The commands have no error trap of their own. When the card table fails
// inside one (it never opened, the file turned read-only, the disk is full,
// another program holds the file), the failure is shown with virhe's message
// and the command leaves the window in the state that the table really is in:
// a card that could not be stored stays on screen in Adding with everything
// typed, and no button is left available that has nothing behind it.
#include "app/Form1.h"

#include "cards/CardFields.h"
#include "cards/Data1.h"
#include "common/AppError.h"
#include "common/Text.h"
#include "platform/ModalCalls.h"

#include <QChar>

namespace {

// Päivitä, at the end of a command. When the recount cannot open the file,
// the count is read through the data control's own connection instead, so
// that the window still follows the table (deleting the last card still
// leaves it Empty). The failure is shown unless the command showed one already.
void recount(Form1& f, bool alreadyReported)
{
    try {
        f.Päivitä();
    } catch (const AppError& e) {
        if (Cards::Recordset* rs = f.Data1->recordset()) {
            try {
                f.setCount(QString::number(rs->RecordCount()));
            } catch (const AppError&) {
                // The count stays as it was; the failure below says why.
            }
        }
        if (!alreadyReported)
            f.report(e);
    }
}

} // namespace

void Form1::Uusi()
{
    if (!Data1->isOpen() && Data1->reopen()) // the card file can be used after all
        cardsReopened();
    try {
        if (count() > 0)
            Data1->MoveFirst(); // stores what was typed into the card shown
        Data1->AddNew();
    } catch (const AppError& e) {
        // No new card was begun: the window stays as it was, the card shown
        // and its typed text included. Without a card file no card can be
        // made in this run, so "Uusi" goes too.
        if (Data1->openErrorNumber() == ErrorNumber::DatabaseNotFound)
            setState(WindowState::NoCardFile);
        report(e);
        return;
    }
    for (BoundField* f : fields())
        f->setFieldText(QString());
    setState(WindowState::Adding);
    txtEtunimi->setFocus();
}

void Form1::Lisää()
{
    bool failed = false;
    bool stored = false;
    if (txtSukunimi->text().isEmpty()) {
        modal().beep();
        modal().msgBox(QStringLiteral("Sukunimi on pakollinen!") + QChar(13)
                           + QStringLiteral("Syötä henkilön sukunimi ja paina Lisää."),
                       64, QStringLiteral("Sukunimi puuttuu!"));
        txtSukunimi->setFocus();
    } else {
        try {
            Data1->AddNew(); // stores the card typed, begins another
            stored = true;
            Data1->MoveLast(); // the card just stored; the other one is dropped
            setState(WindowState::Browsing);
        } catch (const AppError& e) {
            // Not stored: the window stays in Adding with every text typed,
            // to be added again. Stored but not shown: the empty card begun
            // after it stays, and the window is in Adding for a next card.
            failed = true;
            report(e);
        }
    }
    // A card that was not stored leaves the count as it is.
    if (!failed || stored)
        recount(*this, failed);
}

void Form1::Peruuta()
{
    try {
        Data1->Refresh(); // drops the card being typed; the first card becomes current
    } catch (const AppError& e) {
        // Nothing was dropped: the card stays on screen in Adding, to be
        // added or cancelled again.
        report(e);
        return;
    }
    setState(count() > 0 ? WindowState::Browsing : WindowState::Empty);
}

void Form1::Poista()
{
    const QString etunimi = trimBlanks(txtEtunimi->text());
    const QString sukunimi = trimBlanks(txtSukunimi->text());
    modal().beep();
    const int answer = modal().msgBox(QStringLiteral("Poistetaanko henkilön tiedot ?"), 273,
                                      sukunimi.toUpper() + QLatin1Char(' ') + etunimi.toUpper());
    bool failed = false;
    if (answer == 1) {
        try {
            Data1->Delete();
            if (count() > 1) // the count from before the delete
                Data1->MoveFirst();
        } catch (const AppError& e) {
            // A card that could not be deleted stays, as after Cancel; the
            // steps below run all the same.
            failed = true;
            report(e);
        }
    }
    if (count() > 0)
        Data1->setNavigatorEnabled(true);
    recount(*this, failed);
}
