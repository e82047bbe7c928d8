#pragma once
// The help viewer's window: the topics of the help file on the left, its text
// on the right. Choosing a topic scrolls the text to it; the search box keeps
// only the topics that mention what was typed, and Enter finds it in the text.

#include "winhelpcore.h"

#include <QList>
#include <QTextBlock>
#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the help file `name` (relative to `baseDir`), or, when it cannot
    // be shown, a message that names it; an empty name shows a short note.
    void openHelp(const QString& name, const QString& baseDir);

    // Scrolls the text to topic `index` of the open file.
    void showTopic(int index);

    QTreeWidget* topicTree() const { return m_tree; }
    QTextBrowser* textView() const { return m_text; }
    QLineEdit* searchBox() const { return m_search; }

private:
    void showMessage(const QString& heading, const QStringList& paragraphs);
    void buildTopicTree();
    void tidyTables();
    void mapTopicsToBlocks();
    void filterTopics(const QString& needle);
    void findInText();
    void followLink(const QUrl& url);
    void followScroll(int value);
    int scrollPositionOf(int index) const;

    QWidget* m_topicPane = nullptr;
    QLineEdit* m_search = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTextBrowser* m_text = nullptr;
    QList<winhelp::Topic> m_topics;
    QList<QTextBlock> m_topicBlocks;   // the heading of each topic in the shown text
    QList<QTreeWidgetItem*> m_items;   // the tree item of each topic
};
