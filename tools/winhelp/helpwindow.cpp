/*
 * Shows one help file as rendered Markdown beside a tree of its topics, and keeps the two in step.
 * openHelp() loads and splits the file, renders it, then fills three lists that share one index:
 * m_topics, m_topicBlocks and m_items. A tree item carries that index in Qt::UserRole, so a click,
 * a link or a key press ends in showTopic(), while scrolling goes the other way through
 * followScroll(). Code that moves the tree's current item to match the text blocks the tree's
 * signals, or the two directions would drive each other. The search box filters the tree as the
 * user types and searches the text on Enter.
 */
#include "helpwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString defaultTitle = QStringLiteral("Nimivakka - Ohje");

QString fileNameOf(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(defaultTitle);
    setWindowIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    resize(980, 680);

    m_search = new QLineEdit;
    m_search->setPlaceholderText(QStringLiteral("Hae ohjeesta"));
    m_search->setClearButtonEnabled(true);
    m_search->setToolTip(QStringLiteral("Näyttää vain aiheet, joissa haettu sana esiintyy.\n"
                                        "Enter etsii sanaa tekstistä."));

    m_searchNote = new QLabel;
    m_searchNote->setObjectName(QStringLiteral("searchNote"));
    m_searchNote->setWordWrap(true);
    m_searchNote->setTextFormat(Qt::PlainText); // it quotes what the user typed
    m_searchNote->hide();

    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setIndentation(14);
    m_tree->setUniformRowHeights(true);

    // The label, search box, note and tree share one pane, so that openHelp() and showMessage()
    // can hide them together when there are no topics.
    m_topicPane = new QWidget;
    auto* paneLayout = new QVBoxLayout(m_topicPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(4);
    auto* topicsLabel = new QLabel(QStringLiteral("Aiheet"));
    QFont bold = topicsLabel->font();
    bold.setBold(true);
    topicsLabel->setFont(bold);
    paneLayout->addWidget(topicsLabel);
    paneLayout->addWidget(m_search);
    paneLayout->addWidget(m_searchNote);
    paneLayout->addWidget(m_tree, 1);

    m_text = new QTextBrowser;
    // The browser must not load link targets itself, as that would replace the help text; a click
    // only emits anchorClicked, and followLink() decides what happens.
    m_text->setOpenLinks(false);
    m_text->document()->setDocumentMargin(16);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_topicPane);
    splitter->addWidget(m_text);
    splitter->setChildrenCollapsible(false);
    // Extra width goes to the text when the window grows; the topic pane keeps its width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 700});

    // The widgets above were created without a parent. The layouts and the splitter adopt them, so
    // they are deleted together with the window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);

    // Both signals are needed. A click on the item that is already current changes nothing in
    // currentItemChanged, yet should bring the text back to its heading; moving with the arrow
    // keys gives no click.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            showTopic(item->data(0, Qt::UserRole).toInt());
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The current item becomes null when the tree is emptied.
        if (item)
            showTopic(item->data(0, Qt::UserRole).toInt());
    });
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::filterTopics);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpWindow::findInText);
    connect(m_text, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_text->verticalScrollBar(), &QScrollBar::valueChanged, this, &HelpWindow::followScroll);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    for (const QKeySequence& key : {QKeySequence(QKeySequence::Close), QKeySequence(QKeySequence::Quit)}) {
        auto* close = new QShortcut(key, this);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }
    // Esc first empties the search box, then closes the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_search->hasFocus() && !m_search->text().isEmpty())
            m_search->clear();
        else
            close();
    });
}

// Each failure status ends in showMessage() and a return, so the code after the switch runs for a
// loaded file only. Texts built from the name or a path are HTML-escaped here, because
// showMessage() inserts its paragraphs as markup.
void HelpWindow::openHelp(const QString& name, const QStringList& folders)
{
    const winhelp::LoadResult loaded = winhelp::loadHelpFile(name, folders);
    // The comparison has to follow the lookup, because the same name can lead to another file when
    // the folders differ.
    if (loaded.status == winhelp::LoadStatus::Ok && loaded.path == m_shownPath)
        return; // shown already: the reader keeps their place
    // Forgotten before the outcome is known: after a failure the message has replaced the text, so
    // asking for the earlier file again must render it anew.
    m_shownPath.clear();
    switch (loaded.status) {
    case winhelp::LoadStatus::NoName:
        showMessage(QStringLiteral("Ohjetiedostoa ei ole annettu"),
                    {QStringLiteral("Anna avattavan ohjetiedoston nimi, esimerkiksi:"),
                     QStringLiteral("<code>winhelp nimivakka.hlp</code>")});
        return;
    case winhelp::LoadStatus::NotFound: {
        QStringList places;
        // Each path is escaped before the join, so that the <br> between them stays markup.
        for (const QString& path : loaded.searched)
            places.append(fileNameOf(path).toHtmlEscaped());
        showMessage(QStringLiteral("Ohjetiedostoa ei löydy"),
                    {QStringLiteral("Ohjetiedostoa ”%1” ei löytynyt. Sitä etsittiin näistä paikoista "
                                    "tässä järjestyksessä:")
                         .arg(name.toHtmlEscaped()),
                     places.join(QStringLiteral("<br>")),
                     QStringLiteral("Ohjetiedosto etsitään ensin kansiosta, josta ohjelma käynnistettiin, "
                                    "ja sitten ohjelman omasta kansiosta. Kopioi ohjetiedosto "
                                    "jompaankumpaan niistä.")});
        return;
    }
    case winhelp::LoadStatus::Unreadable:
        showMessage(QStringLiteral("Ohjetiedostoa ei voi lukea"),
                    {QStringLiteral("Ohjetiedostoa \"%1\" ei voi lukea.").arg(name.toHtmlEscaped()),
                     QStringLiteral("Tiedosto: %1").arg(fileNameOf(loaded.path).toHtmlEscaped())});
        return;
    case winhelp::LoadStatus::NotText:
        showMessage(QStringLiteral("Ohjetiedostoa ei voi näyttää"),
                    {QStringLiteral("Ohjetiedostoa \"%1\" ei voi näyttää: se ei ole "
                                    "tekstimuotoinen ohjetiedosto.")
                         .arg(name.toHtmlEscaped()),
                     QStringLiteral("Tiedosto: %1").arg(fileNameOf(loaded.path).toHtmlEscaped())});
        return;
    case winhelp::LoadStatus::Ok: break;
    }

    m_shownPath = loaded.path;
    m_topics = winhelp::splitTopics(loaded.text);
    // Relative names in the text, such as images, are resolved against the help file's own folder.
    m_text->setSearchPaths({QFileInfo(loaded.path).absolutePath()});
    m_text->setMarkdown(loaded.text);
    m_text->moveCursor(QTextCursor::Start);
    tidyTables();
    setWindowTitle(m_topics.isEmpty() || m_topics.first().title.isEmpty() ? defaultTitle : m_topics.first().title);
    // This needs the rendered document, so it comes after setMarkdown(). Rendering again makes the
    // stored blocks stale, and they have to be mapped anew.
    mapTopicsToBlocks();
    buildTopicTree();
    m_topicPane->setVisible(!m_topics.isEmpty());
    m_tree->setFocus();
}

void HelpWindow::bringForward()
{
    // Only the minimized flag is cleared, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Replaces the help text with a message. The heading is escaped here but the paragraphs are taken
// as HTML, so callers escape whatever they put in them. With the topic lists empty, showTopic()
// and followScroll() find nothing to act on.
void HelpWindow::showMessage(const QString& heading, const QStringList& paragraphs)
{
    m_topics.clear();
    m_topicBlocks.clear();
    // The tree owns the items and deletes them in clear(), so the pointers to them are dropped as
    // well.
    m_items.clear();
    m_tree->clear();
    m_topicPane->hide();
    setWindowTitle(defaultTitle);
    QString html = QStringLiteral("<h2>%1</h2>").arg(heading.toHtmlEscaped());
    for (const QString& p : paragraphs)
        html += QStringLiteral("<p>%1</p>").arg(p);
    m_text->setHtml(html);
}

void HelpWindow::tidyTables()
{
    // Markdown tables come with doubled cell borders; draw single thin lines.
    const auto frames = m_text->document()->rootFrame()->childFrames();
    for (QTextFrame* frame : frames) {
        // Frames of other kinds give null here and are left as they are.
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(palette().color(QPalette::Mid));
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(4);
        format.setTopMargin(4);
        format.setBottomMargin(10);
        table->setFormat(format);
    }
}

// Appends exactly one entry per topic, an invalid block if need be, so that indexes stay equal to
// those of m_topics. For example, with rendered headings Alku, Väli, Loppu and topics Alku, Loppu,
// the first topic takes heading 0 and sets next to 1; the second passes over Väli, takes heading 2
// and sets next to 3.
void HelpWindow::mapTopicsToBlocks()
{
    // The rendered text has one heading block per topic, in the same order;
    // match them by text so that a heading the splitter does not see (an
    // underlined one, say) cannot shift the rest.
    QList<QTextBlock> headings;
    for (QTextBlock b = m_text->document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0)
            headings.append(b);

    m_topicBlocks.clear();
    int next = 0;
    for (int i = 0; i < m_topics.size(); ++i) {
        QTextBlock found;
        for (int h = next; h < headings.size(); ++h) {
            if (headings.at(h).text().simplified() == m_topics.at(i).title) {
                found = headings.at(h);
                // Starting after the last match gives two topics with the same title two different
                // blocks.
                next = h + 1;
                break;
            }
        }
        // When no text matches, the heading at the same position is the best guess. It leaves next
        // alone, so a wrong guess does not affect the topics that follow.
        if (!found.isValid() && i < headings.size())
            found = headings.at(i);
        m_topicBlocks.append(found);
    }
}

// Nests each topic under the nearest earlier one of a lower level, using a stack of open
// ancestors. Levels 1, 2, 3, 2 put the third topic under the second; the fourth first removes
// levels 3 and 2 from the stack and so lands under the first. A skipped level does no harm: a 3
// straight after a 1 becomes its child.
void HelpWindow::buildTopicTree()
{
    m_tree->clear();
    m_items.clear();
    QList<QPair<int, QTreeWidgetItem*>> parents; // the open branch: level and item
    bool nested = false;
    for (int i = 0; i < m_topics.size(); ++i) {
        const winhelp::Topic& topic = m_topics.at(i);
        while (!parents.isEmpty() && parents.constLast().first >= topic.level)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.constLast().second);
        nested = nested || !parents.isEmpty();
        item->setText(0, topic.title);
        item->setToolTip(0, topic.title);
        item->setData(0, Qt::UserRole, i);
        parents.append({topic.level, item});
        m_items.append(item);
    }
    // A lone top-level item gets no expander; expandAll() shows its children anyway.
    m_tree->setRootIsDecorated(nested && m_tree->topLevelItemCount() > 1);
    m_tree->expandAll();
    if (!m_items.isEmpty()) {
        // Unblocked, this selection would call showTopic(0) and scroll past any text that stands
        // before the first heading.
        const QSignalBlocker blocker(m_tree);
        m_tree->setCurrentItem(m_items.first());
    }
}

// Out-of-range indexes are ignored, including the -1 that topicForAnchor() returns for an unknown
// link, and so are topics without a block.
void HelpWindow::showTopic(int index)
{
    if (index < 0 || index >= m_topicBlocks.size() || !m_topicBlocks.at(index).isValid())
        return;
    // Moving the cursor makes the next Enter in the search box look from this topic on. It can
    // also scroll the text just enough to show the cursor, so the exact position is set after it.
    m_text->setTextCursor(QTextCursor(m_topicBlocks.at(index)));
    m_text->verticalScrollBar()->setValue(scrollPositionOf(index));
    // Setting the scroll bar has already run followScroll(), which may have picked another topic:
    // near the end of the text the bar stops before a short last topic reaches the top. This puts
    // the selection back on the topic asked for.
    if (index < m_items.size() && m_tree->currentItem() != m_items.at(index)) {
        const QSignalBlocker blocker(m_tree);
        m_tree->setCurrentItem(m_items.at(index));
    }
}

// The block must be valid; both callers check that first. With the margin of 16, a heading at 16
// gives 0 and one at 340 gives 340.
int HelpWindow::scrollPositionOf(int index) const
{
    // A heading's own top margin keeps it off the edge; a heading at the very
    // start shows the text from its beginning.
    QTextDocument* doc = m_text->document();
    const int top = int(doc->documentLayout()->blockBoundingRect(m_topicBlocks.at(index)).top());
    return top <= doc->documentMargin() ? 0 : top;
}

void HelpWindow::followScroll(int value)
{
    // Keep the topic list on the topic being read.
    int current = -1;
    for (int i = 0; i < m_topicBlocks.size(); ++i) {
        if (!m_topicBlocks.at(i).isValid())
            continue;
        // Blocks are taken to be in document order, so the first one below the view ends the
        // search. The 8 pixels count a heading just under the top edge as reached: with headings
        // at 0, 300 and 700, a value of 295 selects the second, 290 still the first.
        if (scrollPositionOf(i) > value + 8)
            break;
        current = i;
    }
    // Above the first heading current stays -1 and the selection is left alone, as it is when the
    // filter has hidden the topic's item.
    if (current >= 0 && current < m_items.size() && !m_items.at(current)->isHidden()
        && m_tree->currentItem() != m_items.at(current)) {
        // Otherwise the change would call showTopic() and pull the text to the heading while the
        // user is scrolling.
        const QSignalBlocker blocker(m_tree);
        m_tree->setCurrentItem(m_items.at(current));
        m_tree->scrollToItem(m_items.at(current));
    }
}

void HelpWindow::filterTopics(const QString& text)
{
    const QString needle = text.simplified();
    bool anyShown = false;
    // Works from the leaves up: an item stays visible if it matches or if something below it does,
    // because a hidden parent would hide its matching children too.
    const std::function<bool(QTreeWidgetItem*)> apply = [&](QTreeWidgetItem* item) {
        bool childShown = false;
        // apply() must stand first in the || below; the other way round, one matching child would
        // stop the later ones from being updated.
        for (int c = 0; c < item->childCount(); ++c)
            childShown = apply(item->child(c)) || childShown;
        const winhelp::Topic& topic = m_topics.at(item->data(0, Qt::UserRole).toInt());
        const bool matches = needle.isEmpty() || winhelp::topicMentions(topic, needle);
        anyShown = anyShown || matches;
        item->setHidden(!matches && !childShown);
        return matches || childShown;
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        apply(m_tree->topLevelItem(i));
    noteNoHits(!anyShown && !needle.isEmpty(), needle);
}

// The search starts at the cursor and selects the match, so pressing Enter again goes on to the
// next one. At the end it starts once more from the top, and only when that fails too is the word
// reported as missing.
void HelpWindow::findInText()
{
    const QString needle = m_search->text().simplified();
    if (needle.isEmpty())
        return;
    if (!m_text->find(needle)) {
        m_text->moveCursor(QTextCursor::Start);
        if (!m_text->find(needle)) {
            noteNoHits(true, needle);
            QApplication::beep();
        }
    }
}

void HelpWindow::noteNoHits(bool none, const QString& needle)
{
    if (none)
        m_searchNote->setText(QStringLiteral("Hakusanaa ”%1” ei löytynyt ohjeesta.").arg(needle));
    m_searchNote->setVisible(none);
}

// A bare "#fragment" scrolls within the help file. Web and mail addresses go to the desktop; a
// link of another kind, a file path for instance, does nothing.
void HelpWindow::followLink(const QUrl& url)
{
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) {
        // Decoding turns "%C3%A4" into "ä", the form the anchors are built in.
        showTopic(winhelp::topicForAnchor(m_topics, url.fragment(QUrl::FullyDecoded)));
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}
