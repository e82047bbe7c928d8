#pragma once
// The keys of the program's settings, every one under application "Nimivakka"
// and section "Käynnistys" (SettingsStore::read(key)). The values are texts;
// each reader tests for the exact words it expects, and any other text, the
// empty one of a missing key included, changes nothing.

#include <QString>

namespace SettingKey {
inline const QString ShowTip = QStringLiteral("Näytä Vihje");               // "1", "0": the tip of the day at start
inline const QString SearchChoice = QStringLiteral("Mitä Etsitään");        // "Etunimi", "2Nimi", "Sukunimi"
inline const QString ListChoice = QStringLiteral("Lista");                  // the title of one of the ten lists
inline const QString SaveChoices = QStringLiteral("Tallenna Valinnat");     // "1": the two choices come back at start
inline const QString ToolbarBorder = QStringLiteral("Työkalupalkin Kehys"); // "1" a border, "0" none
inline const QString PrintOnPaper = QStringLiteral("Tulosta Paperille");    // "1" the printer, "0" the preview
inline const QString Background = QStringLiteral("Taustakuva");             // "1" to "5", "Ei Mitään", "Oma Kuva"
inline const QString OwnPicture = QStringLiteral("Oman Kuvan Polku");       // the path of the own picture
// The palette index, "1" to "37", of each colour group.
inline const QString FrameBackground = QStringLiteral("Kehysten Taustaväri");
inline const QString FrameText = QStringLiteral("Kehysten Teksti");
inline const QString FieldBackground = QStringLiteral("Kenttien Tausta");
inline const QString FieldText = QStringLiteral("Kenttien Teksti");
inline const QString LabelText = QStringLiteral("Tekstin Väri");
inline const QString CardFileBackground = QStringLiteral("Kortiston Tausta");
} // namespace SettingKey
