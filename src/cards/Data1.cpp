/*
 * Moves through the rows of the card table without losing what was typed into the bound fields.
 * The moves, finds and AddNew() share one path: get the record set or throw, store the typed text,
 * change the row, then show() the new one. m_shown holds each bound field's text as of the last
 * show or store, and a difference from it is what makes a store happen. Fields are bound before
 * open(), which fills them. The arrows go through navigate(), which turns an AppError into a
 * message, while other callers get the exception.
 */
#include "cards/Data1.h"

#include "cards/CardFields.h"
#include "common/AppError.h"
#include "platform/ModalCalls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

Data1::Data1(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Data1"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // A child widget does not paint its own background by default, so without this the Window
    // colour from setBackColor() would not show.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    static const char* const arrows[4] = {"|◀", "◀", "▶", "▶|"};
    static const char* const tips[4] = {"Ensimmäinen kortti", "Edellinen kortti", "Seuraava kortti",
                                        "Viimeinen kortti"};
    static const char* const names[4] = {"first", "previous", "next", "last"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(arrows[i]));
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setAutoRaise(false);
        // Clicking an arrow leaves the keyboard focus in the field where the user was typing.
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

    connect(m_buttons[0], &QToolButton::clicked, this, [this] { navigate(&Data1::MoveFirst); });
    connect(m_buttons[1], &QToolButton::clicked, this, [this] { navigate(&Data1::MovePrevious); });
    connect(m_buttons[2], &QToolButton::clicked, this, [this] { navigate(&Data1::MoveNext); });
    connect(m_buttons[3], &QToolButton::clicked, this, [this] { navigate(&Data1::MoveLast); });
}

Data1::~Data1() = default;

void Data1::bind(int column, BoundField* field)
{
    // The pointer is kept but not owned, and column is not range-checked: it must be 0 to 14. A
    // column without a field is skipped when showing and storing.
    m_fields[size_t(column)] = field;
}

void Data1::open()
{
    // The record set goes before the database that opened it, here as in Close(). The member order
    // in the class gives the same order on destruction.
    m_rs.reset();
    m_db.reset();
    m_openError.clear();
    try {
        m_db = Cards::Database::open(DatabaseName);
        m_rs = m_db->openTable(RecordSource);
        m_rs->MoveFirst();
    } catch (const AppError& e) {
        // A failure in any of the three steps, MoveFirst() included, leaves both pointers null, so
        // isOpen() cannot report a half-opened table. The show() below then blanks the fields.
        m_rs.reset();
        m_db.reset();
        m_openError = e.message();
    }
    show();
}

Cards::Recordset& Data1::rs()
{
    // The reason why open() failed is repeated to whoever uses the table later. The general text
    // is for a control not yet opened, or closed after a successful open.
    if (!m_rs)
        throw AppError(ErrorNumber::ObjectNotSet,
                       m_openError.isEmpty() ? QStringLiteral("Korttitaulua ei ole avattu.") : m_openError);
    return *m_rs;
}

bool Data1::typedChanges() const
{
    for (int i = 0; i < CardTable::ColumnCount; ++i)
        if (m_fields[size_t(i)] && m_fields[size_t(i)]->fieldText() != m_shown[size_t(i)])
            return true;
    return false;
}

// Stores what was typed into the current row. On failure the row stays current
// and the fields keep the typed text.
void Data1::storeTyped()
{
    Cards::Recordset& r = rs();
    // Browsing alone writes nothing, and a new row in which nothing was typed is not stored
    // either.
    if (!(r.hasCurrent() || r.isNew()) || !typedChanges())
        return;
    // A new row has been open for changes since AddNew(); an existing one has to be opened before
    // its values are set.
    if (!r.isNew())
        r.Edit();
    for (int i = 0; i < CardTable::ColumnCount; ++i)
        if (m_fields[size_t(i)])
            r.setValue(i, m_fields[size_t(i)]->fieldText());
    r.Update();
    // Reached only when Update() succeeded. After a failure m_shown still has the old text, so the
    // typed text counts as changed and the next move tries to store it again.
    for (int i = 0; i < CardTable::ColumnCount; ++i)
        if (m_fields[size_t(i)])
            m_shown[size_t(i)] = m_fields[size_t(i)]->fieldText();
}

void Data1::show()
{
    const bool row = m_rs && (m_rs->hasCurrent() || m_rs->isNew());
    for (int i = 0; i < CardTable::ColumnCount; ++i) {
        BoundField* f = m_fields[size_t(i)];
        if (!f)
            continue;
        // Without a current or new row each bound field is blanked. The const reference keeps the
        // temporary string alive to the end of the loop body.
        const QString& value = row ? m_rs->values()[size_t(i)] : QString();
        if (f->fieldText() != value)
            f->setFieldText(value);
        // If a stored value has 25 characters and the field takes 20, m_shown gets those 20.
        // Keeping the 25 instead would make typedChanges() true for a card nobody touched.
        m_shown[size_t(i)] = f->fieldText(); // what the field holds, after its input limit
    }
}

// The move stores before it changes the row, so when the store throws, the old card is still
// current and the message about the kept text holds.
void Data1::navigate(void (Data1::*move)())
{
    try {
        (this->*move)();
    } catch (const AppError& e) {
        modal().msgBox(QStringLiteral("Korttia ei voitu tallentaa:\n%1\n\nKirjoittamasi tiedot ovat yhä kentissä.")
                           .arg(e.message()),
                       16, QStringLiteral("Nimivakka"));
    }
}

void Data1::AddNew()
{
    Cards::Recordset& r = rs();
    storeTyped();
    r.AddNew();
    show();
}

void Data1::Delete()
{
    // Nothing is stored first: text typed into the deleted row goes with it. If the deletion
    // throws, show() is not reached and the fields stay as they are.
    rs().Delete();
    show();
}

void Data1::MoveFirst()
{
    Cards::Recordset& r = rs();
    storeTyped();
    r.MoveFirst();
    show();
}

void Data1::MoveLast()
{
    Cards::Recordset& r = rs();
    storeTyped();
    r.MoveLast();
    show();
}

void Data1::MoveNext()
{
    Cards::Recordset& r = rs();
    storeTyped();
    r.MoveNext();
    show();
}

void Data1::MovePrevious()
{
    Cards::Recordset& r = rs();
    storeTyped();
    r.MovePrevious();
    show();
}

void Data1::FindFirst(const QString& criterion)
{
    Cards::Recordset& r = rs();
    Cards::parseCriterion(criterion); // a bad criterion fails before anything is stored
    storeTyped();
    r.FindFirst(criterion);
    show();
}

void Data1::FindNext(const QString& criterion)
{
    Cards::Recordset& r = rs();
    Cards::parseCriterion(criterion);
    storeTyped();
    r.FindNext(criterion);
    show();
}

bool Data1::NoMatch() const
{
    // Without a record set the answer is false, the same as after a successful search.
    return m_rs && m_rs->NoMatch();
}

void Data1::Edit()
{
    Cards::Recordset& r = rs();
    if (!r.isNew())
        r.Edit();
}

void Data1::Update()
{
    // Writes only when a field differs from m_shown, so Edit() followed by Update() with nothing
    // typed stores nothing.
    storeTyped();
}

void Data1::Close()
{
    // Typed text is not stored here, and the fields keep it because show() is not called. A second
    // call does nothing.
    if (m_rs)
        m_rs->Close();
    m_rs.reset();
    m_db.reset();
}

void Data1::Refresh()
{
    Cards::Recordset& r = rs();
    r.MoveFirst(); // drops a new row in progress, stores nothing
    // Text typed into an existing row is lost too, because the fields are overwritten from the
    // first row.
    show();
}

void Data1::setNavigatorEnabled(bool on)
{
    m_navigatorEnabled = on;
    // Only the arrows are switched; the move methods still work when called from code.
    for (QToolButton* b : m_buttons)
        b->setEnabled(on);
}

void Data1::setBackColor(const QColor& c)
{
    m_backColor = c;
    QPalette p = palette();
    // The text colour below follows the lightness of c: a dark blue of 0, 0, 128 has lightness 64
    // and gets white text, a grey of 192 gets black.
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    // The caption and the arrows stay readable on any colour.
    const QColor text = c.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    setPalette(p);
}

QString Data1::Caption() const
{
    return m_caption->text();
}

void Data1::setCaption(const QString& text)
{
    m_caption->setText(text);
}
