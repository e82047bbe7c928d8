// List printing and the printer set-up of the main window.
#include "cards/ListPrinting.h"

#include "app/Form1.h"
#include "cards/CardList.h"
#include "cards/Data1.h"
#include "common/AppError.h"
#include "common/SettingsStore.h"
#include "platform/FileLookup.h"
#include "platform/ModalCalls.h"
#include "platform/ReportControl.h"

#include <QRadioButton>

// Row 0 doubles as the fallback of chosenList(), so "Kaikki" has to stay first.
const std::array<ListReport, 10> ListReports{{
    {&Form1::OptionKaikki, "Kaikki", "kaikki.rpt"},
    {&Form1::OptionSyntymäpäivä, "Syntymäpäivä", "syntymäpäivä.rpt"},
    {&Form1::OptionKotinumero, "Kotinumero", "kotinumero.rpt"},
    {&Form1::OptionTyönumero, "Työnumero", "työnumero.rpt"},
    {&Form1::OptionMatkapuhelin, "Matkapuhelin", "matkapuhelin.rpt"},
    {&Form1::OptionHakulaite, "Hakulaite", "hakulaite.rpt"},
    {&Form1::OptionFax, "Fax", "fax.rpt"},
    {&Form1::OptionSähköposti, "Sähköposti", "sähköposti.rpt"},
    {&Form1::OptionKotiosoite, "Kotiosoite", "kotiosoite.rpt"},
    {&Form1::OptionTyöosoite, "Työosoite", "työosoite.rpt"},
}};

const ListReport& chosenList(const Form1& form)
{
    // Each row's member pointer is resolved against the form passed in, so the shared table holds
    // no widgets. The reference returned points into that table and outlives the call.
    for (const ListReport& l : ListReports)
        if ((form.*(l.option))->isChecked())
            return l;
    return ListReports[0];
}

// The report control is made on the first print and then reused, so every call sets its file,
// template, title and destination again before it sets Action.
void Form1::lista()
{
    Err.Clear();
    try {
        const QString paper = SettingsStore::instance().read(QStringLiteral("Tulosta Paperille"));
        const ListReport& list = chosenList(*this);
        if (!CrystalReport1) {
            CrystalReport1 = new ReportControl(CardList::read, this);
            // A printer that fails after the list has been handed over.
            CrystalReport1->onLateError = [this](const AppError& e) {
                // This can run after lista() has returned, when its catch block no longer applies,
                // so the callback raises, reports and clears the error itself.
                Err.Raise(e);
                virhe();
                Err.Clear();
            };
        }
        // "nimivakka.mdb" is the card file that the window shows, whatever
        // other spellings of it lie in the folder.
        CrystalReport1->CardFileInUse =
            Data1->database() ? Data1->database()->fileName() : FileLookup::resolve(Data1->DatabaseName);
        CrystalReport1->DataFiles[0] = QStringLiteral("nimivakka.mdb");
        CrystalReport1->ReportFileName = QString::fromUtf8(list.reportFile);
        CrystalReport1->WindowTitle = QString::fromUtf8(list.title);
        // An exact "1" selects the printer; "0" and the empty text of a missing key both give the
        // preview.
        CrystalReport1->Destination = paper == QStringLiteral("1") ? 1 : 0;
        CrystalReport1->Action = 1;
    } catch (const AppError& e) {
        Err.Raise(e);
        virhe();
        Err.Clear();
    }
}

void Form1::kirjoittimenAsetukset()
{
    Err.Clear();
    try {
        modal().printSetup(192);
    } catch (const AppError& e) {
        Err.Raise(e);
    }
    // Unlike in lista(), this also runs when nothing was thrown; the Clear() at the top keeps an
    // older error from reaching it.
    virhe();
    Err.Clear();
}
