/*
 * Keeps one record set and the bound card fields in step. show() copies the current row into the
 * fields and remembers in m_shown what each then holds; typedChanges() and storeTyped() find the
 * user's edits by comparing with that. Moves, searches and AddNew() store the typed text first,
 * and an exception there stops the row change; Delete() and Refresh() do not store. The navigator
 * buttons take the same steps but report an AppError in a message box. Fields should be bound
 * before open(), which fills them and sets their read-only state.
 */
#include "cards/Data1.h"

#include "cards/CardFields.h"
#include "common/AppError.h"
#include "platform/FileLookup.h"
#include "platform/ModalCalls.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

Data1::Data1(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Data1"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // Without this, the Window colour that setBackColor() puts into the palette would not be
    // painted.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    static const char* const arrows[4] = {"|◀", "◀", "▶", "▶|"};
    static const char* const tips[4]
        = {"Ensimmäinen kortti", "Edellinen kortti", "Seuraava kortti", "Viimeinen kortti"};
    static const char* const names[4] = {"first", "previous", "next", "last"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(arrows[i]));
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setAutoRaise(false);
        // A click on an arrow leaves the keyboard focus in the card field being typed in.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        m_buttons[size_t(i)] = b;
    }
    m_caption = new QLabel(QStringLiteral("Kortit"), this);
    m_caption->setAlignment(Qt::AlignCenter);
    row->addWidget(m_buttons[0]);
    row->addWidget(m_buttons[1]);
    row->addWidget(m_caption, 1);
    row->addWidget(m_buttons[2]);
    row->addWidget(m_buttons[3]);

    connect(m_buttons[0], &QToolButton::clicked, this, [this] { navigate(Move::First); });
    connect(m_buttons[1], &QToolButton::clicked, this, [this] { navigate(Move::Previous); });
    connect(m_buttons[2], &QToolButton::clicked, this, [this] { navigate(Move::Next); });
    connect(m_buttons[3], &QToolButton::clicked, this, [this] { navigate(Move::Last); });
}

// m_rs is declared after m_db and so is destroyed before it, the same order that open() and
// Close() keep by hand.
Data1::~Data1() = default;

// The field is not owned, and it must live as long as this control uses it. The column is not
// checked: it has to be 0 to 14. Columns left unbound stay null and are skipped everywhere.
void Data1::bind(int column, BoundField* field) { m_fields[size_t(column)] = field; }

void Data1::open()
{
    m_rs.reset();
    m_db.reset();
    m_openError.clear();
    m_openErrorNumber = 0;
    try {
        m_db = Cards::Database::open(DatabaseName);
        m_rs = m_db->openTable(RecordSource);
        m_rs->MoveFirst();
    } catch (const AppError& e) {
        // The failure may come after the database or even the table was opened. Dropping both
        // keeps isOpen() true only when all three steps succeeded.
        m_rs.reset();
        m_db.reset();
        m_openError = e.message();
        m_openErrorNumber = e.number();
    }
    // Without a record set the condition is false, so a field made read-only by an earlier open
    // becomes editable again.
    for (int i = 0; i < CardTable::ColumnCount; ++i)
        if (BoundField* f = m_fields[size_t(i)])
            f->setFieldReadOnly(m_rs && !m_rs->hasColumn(i));
    show();
}

bool Data1::reopen()
{
    if (!m_rs && !m_closed)
        open();
    return isOpen();
}

QString Data1::openFailureMessage() const
{
    // The full resolved path tells the user which file was tried, even when DatabaseName is a bare
    // file name.
    const QString file = QDir::toNativeSeparators(QFileInfo(FileLookup::resolve(DatabaseName)).absoluteFilePath());
    if (m_openErrorNumber == ErrorNumber::DatabaseNotFound)
        return QStringLiteral("Korttitiedostoa %1 ei löydy.").arg(file);
    QString text = QStringLiteral("Korttitiedostoa %1 ei voitu avata.\n%2").arg(file, m_openError);
    if (m_openErrorNumber == ErrorNumber::Locked)
        text += QStringLiteral("\nKortit avautuvat, kun tiedosto on vapautunut ja selaat kortteja tai teet "
                               "uuden kortin.");
    return text;
}

Cards::Recordset& Data1::rs()
{
    // The reason kept by open() is thrown again, so a caller that ignored the failed open still
    // learns why there is no table.
    if (!m_rs)
        throw AppError(ErrorNumber::ObjectNotSet,
                       m_openError.isEmpty() ? QStringLiteral("Korttitaulua ei ole avattu.") : m_openError);
    return *m_rs;
}

bool Data1::typedChanges() const
{
    // The comparison is with the text shown, not the stored value. If a field limited to 20
    // characters gets a stored value of 25, m_shown holds the 20 that fit, so merely viewing the
    // card does not count as a change.
    for (int i = 0; i < CardTable::ColumnCount; ++i)
        if (m_fields[size_t(i)] && m_fields[size_t(i)]->fieldText() != m_shown[size_t(i)])
            return true;
    return false;
}

// Stores what was typed into the current row: the fields whose text the user
// changed, and nothing else, so every other value of the row stays exactly as
// stored (however long, whatever its type) and another running copy's edits
// of other fields stay too. On failure the row stays current and the fields
// keep the typed text.
void Data1::storeTyped()
{
    Cards::Recordset& r = rs();
    if (!(r.hasCurrent() || r.isNew()) || !typedChanges())
        return;
    // A row begun with AddNew() takes values directly; only an existing row needs Edit() first.
    if (!r.isNew())
        r.Edit();
    // Which fields were typed in is noted before the write, because m_shown may follow only for
    // those and only once the write has succeeded.
    std::array<bool, CardTable::ColumnCount> typed{};
    for (int i = 0; i < CardTable::ColumnCount; ++i) {
        BoundField* f = m_fields[size_t(i)];
        typed[size_t(i)] = f && f->fieldText() != m_shown[size_t(i)];
        if (typed[size_t(i)])
            r.setValue(i, f->fieldText());
    }
    // If this throws, m_shown is still the old text, so the fields keep counting as changed and
    // the next store tries them again.
    r.Update();
    for (int i = 0; i < CardTable::ColumnCount; ++i)
        if (typed[size_t(i)])
            m_shown[size_t(i)] = m_fields[size_t(i)]->fieldText();
}

void Data1::show()
{
    const bool row = m_rs && (m_rs->hasCurrent() || m_rs->isNew());
    for (int i = 0; i < CardTable::ColumnCount; ++i) {
        BoundField* f = m_fields[size_t(i)];
        if (!f)
            continue;
        // With no row the fields are emptied. The conditional yields a temporary QString, which
        // the reference keeps alive for this pass of the loop.
        const QString& value = row ? m_rs->values()[size_t(i)] : QString();
        // Setting equal text again would needlessly reset the field's cursor and undo history.
        if (f->fieldText() != value)
            f->setFieldText(value);
        m_shown[size_t(i)] = f->fieldText(); // what the field holds, after its input limit
    }
}

// Does not store typed text itself: callers run storeTyped() first, or show() would overwrite it.
// If the step throws, show() is not reached and the fields keep the former card.
void Data1::move(Move m)
{
    Cards::Recordset& r = rs();
    switch (m) {
    case Move::First: r.MoveFirst(); break;
    case Move::Previous: r.MovePrevious(); break;
    case Move::Next: r.MoveNext(); break;
    case Move::Last: r.MoveLast(); break;
    }
    show();
}

// The user's navigator. Each failure is told as what it is: the table not
// open, the typed text not stored (it stays in the fields), or the card asked
// for not read (what was typed has been stored, or nothing was typed).
void Data1::navigate(Move m)
{
    const QString title = QStringLiteral("Nimivakka");
    // With no table open, a click only tries to open it. open() already shows the first row, so
    // the requested move is not carried out as well.
    if (!m_rs) {
        if (reopen()) {
            if (onReopened)
                onReopened();
        } else {
            modal().msgBox(openFailureMessage(), 16, title);
        }
        return;
    }
    // This has to be asked before storeTyped(), after which nothing counts as typed any more. It
    // decides below whether the message may say that the card was stored.
    const bool typed = (m_rs->hasCurrent() || m_rs->isNew()) && typedChanges();
    try {
        storeTyped();
    } catch (const AppError& e) {
        modal().msgBox(QStringLiteral("Korttia ei voitu tallentaa:\n%1\n\nKirjoittamasi tiedot ovat yhä kentissä.")
                           .arg(e.message()),
                       16, title);
        return;
    }
    try {
        move(m);
    } catch (const AppError& e) {
        modal().msgBox(
            typed ? QStringLiteral("Kortti tallennettiin, mutta seuraavaksi valittua korttia ei voitu "
                                   "lukea:\n%1")
                        .arg(e.message())
                  : QStringLiteral("Korttia ei voitu lukea:\n%1\n\nNäkyvissä on yhä sama kortti.").arg(e.message()),
            16, title);
    }
}

// show() takes the new row's values as the baseline, so only what is typed from then on counts as
// a change.
void Data1::AddNew()
{
    Cards::Recordset& r = rs();
    storeTyped();
    r.AddNew();
    show();
}

void Data1::Delete()
{
    // Text typed into the row is not stored before the row goes. show() then replaces it with
    // whatever row the record set has current, or with blanks.
    rs().Delete();
    show();
}

void Data1::MoveFirst()
{
    storeTyped();
    move(Move::First);
}

void Data1::MoveLast()
{
    storeTyped();
    move(Move::Last);
}

void Data1::MoveNext()
{
    storeTyped();
    move(Move::Next);
}

void Data1::MovePrevious()
{
    storeTyped();
    move(Move::Previous);
}

void Data1::FindFirst(const QString& criterion)
{
    Cards::Recordset& r = rs();
    r.checkCriterion(criterion); // a bad criterion fails before anything is stored
    storeTyped();
    // show() runs whether or not a card matched; the caller asks NoMatch() for the result.
    r.FindFirst(criterion);
    show();
}

void Data1::FindNext(const QString& criterion)
{
    Cards::Recordset& r = rs();
    r.checkCriterion(criterion);
    storeTyped();
    r.FindNext(criterion);
    show();
}

// Also false when no table is open.
bool Data1::NoMatch() const { return m_rs && m_rs->NoMatch(); }

void Data1::Edit()
{
    Cards::Recordset& r = rs();
    if (!r.isNew())
        r.Edit();
}

// Writes only when some field differs from what was shown; after an Edit() with nothing typed it
// does nothing.
void Data1::Update() { storeTyped(); }

void Data1::Close()
{
    // Set first, so that reopen() stays barred even if closing the record set throws. Typed text
    // is not stored here; Update() does that.
    m_closed = true;
    if (m_rs)
        m_rs->Close();
    m_rs.reset();
    m_db.reset();
}

void Data1::Refresh()
{
    Cards::Recordset& r = rs();
    r.MoveFirst(); // drops a new row in progress, stores nothing
    // Puts the row's values back over anything typed and makes them the new baseline.
    show();
}

// Only the buttons are affected; the move methods still work when called by the program.
void Data1::setNavigatorEnabled(bool on)
{
    m_navigatorEnabled = on;
    for (QToolButton* b : m_buttons)
        b->setEnabled(on);
}

void Data1::setBackColor(const QColor& c)
{
    m_backColor = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    // The caption and the arrows stay readable on any colour.
    const QColor text = c.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    // lightness() runs from 0 to 255: dark blue (0, 0, 128) gives 64 and so white text, light grey
    // (192, 192, 192) gives 192 and so black.
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    setPalette(p);
}

QString Data1::Caption() const { return m_caption->text(); }

void Data1::setCaption(const QString& text) { m_caption->setText(text); }
