#pragma once
// Fixtures shared by the tests: a card database made from the schema in a
// temporary folder, a settings file of the test's own, the scripted modal calls.

#include "cards/CardTable.h"

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <vector>

struct TestCard {
    QString etunimi, sukunimi, toinennimi;
};

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Makes Nimivakka.mdb here from the schema, with these cards in this order.
    void makeDatabase(const std::vector<CardTable::Values>& cards = {}) const;
    // Points the program's settings store at a file in this folder.
    void useOwnSettings() const;
    // Makes this the current folder (restored when the fixture ends).
    void enter();

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;
};

CardTable::Values card(const QString& etunimi, const QString& sukunimi, const QString& toinen = {});
// Rows of the file as stored, in row order: the chosen columns only.
std::vector<CardTable::Values> storedRows(const QString& dbPath);
QString schemaPath();
