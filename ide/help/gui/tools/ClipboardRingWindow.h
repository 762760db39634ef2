// The clipboard ring: the last texts cut or copied in the code editors, a column of buttons with
// the newest on top, each showing the first lines of its text. Clicking one, or its menu's Paste,
// asks for the text to be pasted (pasteText); the editors reach the ring through ClipboardRing.
// The texts are kept in "Environment/Clipboard Ring/Contents", oldest first, and come back at
// the next start when "Environment/Clipboard Ring/Save" is on.
#pragma once

#include "ide/editor/ClipboardRing.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/ShellContext.h"

#include <QList>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>

class PropertyValue;
class QButtonGroup;
class QFrame;
class QMenu;
class QVBoxLayout;

// The window's content: resizes its one child to the viewport, vertical bar always shown.
class ClipboardScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit ClipboardScrollView(QWidget *parent);
};

// One entry of the ring; keeps the entry's full text and shows its first three non-empty lines.
class ClipboardToolButton : public QToolButton {
    Q_OBJECT
public:
    ClipboardToolButton(const QString &text, QWidget *parent);

    QString fullText() const { return m_text; }
    // The lines the button shows (at most three).
    QStringList shownLines() const { return m_lines.mid(0, 3); }
    QMenu *entryMenu() const { return m_menu; }
    QAction *pasteAction() const { return m_paste; }
    QAction *deleteAction() const { return m_delete; }
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_text;
    QStringList m_lines;
    QMenu *m_menu = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_delete = nullptr;
};

class ClipboardRingWindow : public KestDockWindow, public ClipboardRing {
    Q_OBJECT
    // What scripted runs read: the number of entries, the current one's text and all texts.
    Q_PROPERTY(int entryCount READ entryCount)
    Q_PROPERTY(QString currentText READ currentText)
    Q_PROPERTY(QString allItemsText READ allItemsText)
public:
    // Named "ClipboardRingWindow" by the caller; reads its three settings through the context.
    ClipboardRingWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *mainWindow,
                        const QString &objectName, ShellContext context);
    ~ClipboardRingWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    // The text of the entry that is on; empty when none is.
    QString currentText() const;
    // The next older entry becomes current; from the oldest it wraps to the newest.
    void cycle();
    // The entries, oldest first.
    const QList<ClipboardToolButton *> &entries() const { return m_entries; }
    int entryCount() const { return int(m_entries.size()); }
    ClipboardToolButton *currentEntry() const;
    // Start-up: the stored texts come back when the ring is kept between runs, else the stored
    // list is emptied.
    void restoreContents();

    // ClipboardRing, for the editors.
    QString currentItemText() const override { return currentText(); }
    void selectPreviousItem() override { cycle(); }
    QString allItemsText() const override;

public slots:
    void addClipboardItem(const QString &text);
    void clearRing();

signals:
    void pasteText(const QString &text);

private slots:
    void fragmentClicked();
    void fragmentDelete();
    void fragmentPaste();

private:
    PropertyValue *setting(const char *key) const;
    QStringList storedContents() const;
    void storeContents(const QStringList &texts);
    int maxEntries() const;
    ClipboardToolButton *entryOfSender() const;

    ShellContext m_shell;
    ClipboardScrollView *m_scroll = nullptr;
    QFrame *m_groupFrame = nullptr;
    QVBoxLayout *m_groupLayout = nullptr;
    QButtonGroup *m_group = nullptr;
    QList<ClipboardToolButton *> m_entries;
    // Without settings (a test, a console run) the contents live here.
    QStringList m_localContents;
};
