#pragma once
// The data control of the main window: it opens the card table, shows the
// current row in the bound card fields, and stores what the user typed into
// the current row before another row becomes current and on Update. Its record
// navigator has first, previous, next and last buttons around a caption.

#include "cards/CardDatabase.h"

#include <QColor>
#include <QFrame>

#include <array>
#include <functional>
#include <memory>

class BoundField;
class QLabel;
class QToolButton;

class Data1 : public QFrame {
public:
    explicit Data1(QWidget* parent = nullptr);
    ~Data1() override;

    // Design-time settings.
    QString DatabaseName = QString::fromUtf8(CardTable::DatabaseFile);
    QString RecordSource = QString::fromUtf8(CardTable::TableName);

    void bind(int column, BoundField* field);

    // Opens the table and shows its first row. A file that cannot be opened
    // leaves the control without a record set (see openError()); no message.
    // A field whose column the table lacks is made read-only.
    void open();
    bool isOpen() const { return m_rs != nullptr; }
    const QString& openError() const { return m_openError; }
    int openErrorNumber() const { return m_openErrorNumber; }
    // "Korttitiedostoa ... ei voitu avata." and why, for a stop box.
    QString openFailureMessage() const;
    // Tries the file again when the table is not open (a file that was held
    // by another program at the start, say); never after Close. True when
    // the table is open now.
    bool reopen();
    // Runs when the navigator opened the table that was not open before.
    std::function<void()> onReopened;

    // The record set, as the windows use it. Each throws AppError; a row
    // change stores what was typed first, and when that store fails nothing moves.
    void AddNew();
    void Delete();
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void FindFirst(const QString& criterion);
    void FindNext(const QString& criterion);
    bool NoMatch() const;
    void Edit();
    void Update();
    void Close();
    // Reopens: a new row not yet stored is dropped; the first row becomes current.
    void Refresh();

    // What the user typed differs from the row shown.
    bool typedChanges() const;
    bool isNewRow() const { return m_rs && m_rs->isNew(); }
    Cards::Recordset* recordset() const { return m_rs.get(); }
    Cards::Database* database() const { return m_db.get(); }

    bool NavigatorEnabled() const { return m_navigatorEnabled; }
    void setNavigatorEnabled(bool on);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& c);
    QString Caption() const;
    void setCaption(const QString& text);

    QToolButton* navigatorButton(int i) const { return m_buttons[size_t(i)]; } // 0 first .. 3 last

private:
    enum class Move { First, Previous, Next, Last };
    Cards::Recordset& rs();
    void storeTyped();
    void show();
    void move(Move m);
    void navigate(Move m);

    std::array<BoundField*, CardTable::ColumnCount> m_fields{};
    std::array<QString, CardTable::ColumnCount> m_shown;
    std::unique_ptr<Cards::Database> m_db;
    std::unique_ptr<Cards::Recordset> m_rs;
    QString m_openError;
    int m_openErrorNumber = 0;
    bool m_closed = false; // closed at the end: never opened again
    bool m_navigatorEnabled = true;
    QColor m_backColor;
    QLabel* m_caption;
    std::array<QToolButton*, 4> m_buttons{};
};
