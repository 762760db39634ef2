// The Windows window: every open document with its line count and size, grouped by file type
// or alphabetical, with commands to save, close or activate the selected ones.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "kit/KestListViewItem.h"

#include <QPointer>

class Edit;
class KestListView;
class QActionGroup;

class WindowsWindow : public KestDockWindow {
    Q_OBJECT
public:
    WindowsWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent = nullptr,
                  const QString &name = QString(), Qt::WindowFlags flags = {});
    ~WindowsWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *list() const { return m_list; }
    bool grouped() const { return m_grouped; }
    // The row of the document anywhere in the tree, or null.
    QTreeWidgetItem *findItem(QWidget *window) const;
    // The selected documents: per top-level row its selected children, then the row itself.
    QList<QWidget *> selectedDocuments() const;

    KestAction *saveCommand() const { return m_save; }
    KestAction *closeCommand() const { return m_close; }
    KestAction *activateCommand() const { return m_activate; }
    KestAction *groupCommand() const { return m_groupByType; }
    KestAction *alphabeticalCommand() const { return m_alphabetical; }

public slots:
    void refresh();
    void sortAlphabetically(bool on);
    void groupByType(bool on);
    // Stops at the first document that refuses to close.
    void close();
    // Stops at the first document that fails to save.
    void save();
    void print() {}
    void activate();
    void selectionChanged();
    void settingChanged(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KestListView *m_list = nullptr;
    bool m_grouped = true;
    bool m_followingSetting = false;
    KestAction *m_save = nullptr;
    KestAction *m_close = nullptr;
    KestAction *m_activate = nullptr;
    KestAction *m_groupByType = nullptr;
    KestAction *m_alphabetical = nullptr;
    QActionGroup *m_viewGroup = nullptr;
};

// One list row for one document.
class WindowListViewItem : public KestListViewItem {
public:
    WindowListViewItem(QTreeWidget *parent, QWidget *document);
    WindowListViewItem(QTreeWidgetItem *parent, QWidget *document);
    QWidget *document() const { return m_document; }
    Edit *edit() const;
    // Lines and sizes compare as numbers.
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;

private:
    QPointer<QWidget> m_document;
};

// The item for the window among the item, its following siblings and their subtrees, depth
// first (each item before its children, its children before its next sibling); null when none.
WindowListViewItem *findWindowListItem(QTreeWidgetItem *first, QWidget *window);

// The file-type name the Windows window groups a file under.
QString windowTypeName(const QString &fileName);
