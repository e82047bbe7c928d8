#pragma once
// The help viewer's window: the topics of the help file on the left, its text
// on the right. Choosing a topic scrolls the text to it; the search box keeps
// only the topics that mention what was typed, and Enter finds it in the text;
// a search that finds nothing says so under the box.

#include "winhelpcore.h"

#include <QList>
#include <QTextBlock>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the help file `name`, looked for in `folders` in turn, or, when it
    // cannot be shown, a message that says where it was looked for; an empty
    // name shows a short note. The file already shown is not read again.
    void openHelp(const QString& name, const QStringList& folders);

    // Shows the window, restored and in front, with the focus.
    void bringForward();

    // Scrolls the text to topic `index` of the open file.
    void showTopic(int index);

    QTreeWidget* topicTree() const { return m_tree; }
    QTextBrowser* textView() const { return m_text; }
    QLineEdit* searchBox() const { return m_search; }
    // The note under the search box; hidden while the search finds something.
    QLabel* searchNote() const { return m_searchNote; }

private:
    void showMessage(const QString& heading, const QStringList& paragraphs);
    void buildTopicTree();
    void tidyTables();
    void mapTopicsToBlocks();
    void filterTopics(const QString& needle);
    void findInText();
    void noteNoHits(bool none, const QString& needle);
    void followLink(const QUrl& url);
    void followScroll(int value);
    int scrollPositionOf(int index) const;

    QWidget* m_topicPane = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchNote = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTextBrowser* m_text = nullptr;
    QString m_shownPath; // the help file shown, or empty
    QList<winhelp::Topic> m_topics;
    QList<QTextBlock> m_topicBlocks; // the heading of each topic in the shown text
    QList<QTreeWidgetItem*> m_items; // the tree item of each topic
};
