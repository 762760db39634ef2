// The help viewer: the Browser dock window holding one HelpView, which stacks the page header
// (the page title under the trail of contents headings leading to it) above the kit's HTMLView.
// The view fixes the look of help pages, their text size, the highlighting of searched words and
// printing.
#pragma once

#include "core/gui/PrintInterface.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/KestDockWindow.h"

#include <QFrame>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class EnvironmentSettings;
class HTMLView;
class QTextDocument;

class HelpHeader : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString trailText READ trailText)
public:
    explicit HelpHeader(QWidget *parent);

    QString title() const { return m_title; }
    const QStringList &trail() const { return m_trail; }
    QString trailText() const;
    const std::vector<QRect> &linkRects() const { return m_links; }
    int hoveredLink() const { return m_hovered; }
    QFont titleFont() const { return m_titleFont; }
    QFont trailFont() const { return m_trailFont; }

    void setTitle(const QString &title);
    // Pairs of (heading title, heading location) down to the page itself.
    void setTrail(const QStringList &trail);

signals:
    void linkClicked(const QString &location);
    void linkHighlighted(const QString &location);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void hover(const QPoint &pos);

    QString m_title;
    QStringList m_trail;
    std::vector<QRect> m_links;
    int m_hovered = -1;
    QFont m_titleFont;
    QFont m_trailFont;
};

class HelpView : public QWidget, public PrintInterface, public URLInterface {
    Q_OBJECT
    Q_PROPERTY(QString source READ sourceText)
    Q_PROPERTY(int highlightCount READ highlightCount)
public:
    // The settings may be null (defaults apply).
    HelpView(QWidget *parent, EnvironmentSettings *settings);
    ~HelpView() override;

    // Pages whose pictures and style sheets are never fetched (text that comes from outside the
    // documentation: an edited document's preview); the look and text size stay the view's.
    void useOfflineDocument();

    HelpHeader *header() const { return m_header; }
    HTMLView *browser() const { return m_browser; }
    QString sourceText() const;
    int highlightCount() const;
    int currentHighlight() const { return m_lastWord; }
    // Finds the trail of a page for its header: true with the pairs when the page is an entry of
    // the contents. Set by whoever knows the contents.
    std::function<bool(const QString &source, QStringList &trail)> trailForPage;

    // PrintInterface.
    void begin(PrintOptions &options) override;
    void layout(const PrintOptions &options) override;
    int pageCount() const override;
    void printPage(int page) override;
    // URLInterface: a help page offers no link of its own.
    Bookmark currentLink() const override { return {}; }

    static int pointSizeFor(int index);

public slots:
    void print() {}
    void findWords(const QStringList &words) { findWords(words, true); }
    void findWords(const QStringList &words, bool caseSensitive);
    void findNextWord();
    void setHelpTextSize(int index);
    void settingChanged(const QString &key);
    void updateHeader();
    void updateHeaderFor(const QUrl &source);

signals:
    void message(const QString &text);
    void linkClicked(const QString &link);
    void highlighted(const QString &link);
    void contextMenuRequested(const QPoint &globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyStyleSheet();
    QString setting(const QString &key, const QString &fallback) const;

    EnvironmentSettings *m_settings;
    HelpHeader *m_header;
    HTMLView *m_browser;
    int m_lastWord = 0;
    PrintOptions m_print;
    std::unique_ptr<QTextDocument> m_layout;
};

class HelpBrowser : public KestDockWindow, public WebBrowserRole {
    Q_OBJECT
public:
    HelpBrowser(const QPixmap &icon, QWidget *parent, EnvironmentSettings *settings);

    QString defaultDockSite(const QString &perspective) const override;
    HelpView *view() const { return m_view; }

    // WebBrowserRole.
    QWidget *browserWidget() override;
    void setSource(const QString &address, const QString &title) override;
    void showHtmlPage(const QString &html, const QString &title, const QString &address) override;
    void findWords(const QStringList &words) override;

private:
    HelpView *m_view;
};
