// The read-only rich-text views of the kit. HTMLView shows help pages and HTML panes: links and
// context menus are reported rather than followed, the mouse's back and forward buttons reach
// the main window's back and forward commands, a find marks its match, and a page is read
// through the view's search paths with its "#htmlif" blocks for other IDEs or processors
// blanked out. SimpleTextBrowser shows rich text from outside and hands web and mail links to
// the external browser.
#pragma once

#include "core/FilePath.h"
#include "core/FindInterface.h"

#include <QTextBrowser>

// Blanks, in place, the "#htmlif" ... "#endhtmlif" blocks that do not apply to this IDE
// ("Kestrum") and processor ("MSP430"); the text keeps its length. Linear in the text's size.
void applyHtmlIf(QString &text);

class HTMLView : public QTextBrowser, public FindInterface {
    Q_OBJECT
public:
    explicit HTMLView(QWidget *parent = nullptr);

    bool find(SearchRegExp &pattern, bool backward, const FindParameters &options) override;
    // Marks a range (paragraph and index at both ends) as one more find match.
    void highlightMatch(int paragraphFrom, int indexFrom, int paragraphTo, int indexTo);
    void clearHighlights();
    int highlightCount() const { return m_highlightCount; }

    // Pages are read as text with their conditional blocks applied; a local page's directory
    // joins the search paths so its relative links and pictures resolve.
    QVariant loadResource(int type, const QUrl &name) override;
    // The absolute directory of the local page loaded last (empty before one); a page from
    // elsewhere leaves it as it was.
    FilePath currentDirectory() const { return m_currentDirectory; }

public slots:
    // Runs the host's find dialog on the view; nothing without one.
    void find();

signals:
    void linkClicked(const QString &link);
    void highlighted(const QString &link);
    void contextMenuRequested(const QPoint &globalPosition);

protected slots:
    void emitLinkClicked(const QString &link);
    void emitHighlighted(const QString &link);

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Back and forward buttons: presses and double clicks run the command; true when handled.
    bool navigationButton(QMouseEvent *event, bool activate);

    FilePath m_currentDirectory;
    int m_highlightCount = 0;
    // Where the last find put the caret, so that the next one moves on from its match.
    int m_lastParagraph = -1;
    int m_lastIndex = -1;
};

class SimpleTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit SimpleTextBrowser(QWidget *parent = nullptr);

signals:
    // A link that is not for the external browser (it is not opened).
    void linkRefused(const QString &link);

private slots:
    void openLink(const QUrl &link);
};
