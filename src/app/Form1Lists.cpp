// List printing and the printer set-up of the main window.
#include "app/Form1.h"

#include "cards/CardList.h"
#include "cards/Data1.h"
#include "cards/ListReports.h"
#include "common/AppError.h"
#include "common/SettingKeys.h"
#include "common/SettingsStore.h"
#include "platform/FileLookup.h"
#include "platform/ModalCalls.h"
#include "platform/ReportControl.h"

#include <QRadioButton>

const ListReport& Form1::chosenList() const
{
    std::array<bool, 10> chosen{};
    const std::array<QRadioButton*, 10> options = listOptions();
    for (size_t i = 0; i < options.size(); ++i)
        chosen[i] = options[i]->isChecked();
    return Lists::chosen(chosen);
}

void Form1::lista()
{
    Err.Clear();
    try {
        const QString paper = SettingsStore::instance().read(SettingKey::PrintOnPaper);
        const ListReport& list = chosenList();
        if (!CrystalReport1) {
            CrystalReport1 = new ReportControl(CardList::read, this);
            // A printer that fails after the list has been handed over.
            CrystalReport1->onLateError = [this](const AppError& e) { report(e); };
        }
        // "nimivakka.mdb" is the card file that the window shows, whatever
        // other spellings of it lie in the folder.
        CrystalReport1->CardFileInUse
            = Data1->database() ? Data1->database()->fileName() : FileLookup::resolve(Data1->DatabaseName);
        CrystalReport1->DataFiles[0] = QStringLiteral("nimivakka.mdb");
        CrystalReport1->ReportFileName = QString::fromUtf8(list.reportFile);
        CrystalReport1->WindowTitle = QString::fromUtf8(list.title);
        CrystalReport1->Destination = paper == QStringLiteral("1") ? 1 : 0;
        CrystalReport1->Action = 1;
    } catch (const AppError& e) {
        report(e);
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
    virhe();
    Err.Clear();
}
