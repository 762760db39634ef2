// A dialog that shows one named page at a time, picked with a bar of toggle buttons beside or
// above the pages; a page that is a WidgetInitializer builds its contents the first time it is
// shown. SimplePropertiesDialog is such a dialog over a list of settings: all of them on the
// page "All" and, when they fall into groups, one page per group.
#pragma once

#include "kit/KestDialog.h"
#include "kit/KitHost.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <functional>

class KestFrame;
class PropertyValue;
class QBoxLayout;
class QStackedWidget;
class QToolButton;

class PageDialog : public KestDialog {
    Q_OBJECT
public:
    // Orientation 0 puts the page buttons in a column left of the pages, 1 in a row above them.
    PageDialog(QWidget *parent = nullptr, const QString &name = QString(), int orientation = 0, bool modal = false,
               bool withHeader = false, const QString &geometryKey = QString(), const QSize &defaultSize = QSize(-1, -1),
               Qt::WindowFlags flags = {});

    // The page joins the stack of pages.
    void addPage(const QString &name, QWidget *page);
    void showPage(const QString &name);
    int pageCount() const { return int(m_buttons.size()); }

    QStackedWidget *stack() const { return m_stack; }
    KestFrame *buttonFrameOfPages() const { return m_pageButtons; }
    QToolButton *pageButton(const QString &name) const { return m_buttons.value(name); }
    QString currentName() const { return m_currentName; }
    QWidget *currentPageWidget() const;
    // The name a page was added under; empty for a widget that is no page.
    QString pageName(const QWidget *page) const;

protected slots:
    void pageButtonClicked();
    void hideButtons();

private:
    QStackedWidget *m_stack = nullptr;
    QMap<QString, QToolButton *> m_buttons;
    QMap<QToolButton *, QWidget *> m_pages;
    KestFrame *m_pageButtons = nullptr;
    QBoxLayout *m_buttonLayout = nullptr;
    QToolButton *m_currentButton = nullptr;
    QString m_currentName;
    int m_orientation = 0;
    QSet<QWidget *> m_initialised;
};

class SimplePropertiesDialog : public PageDialog {
    Q_OBJECT
public:
    // Each kind of dialog (a terminal's settings, a breakpoint's, ...) keeps a size of its own: a
    // size left on one is not forced on the others. An empty kind is the title's.
    SimplePropertiesDialog(const QString &title, QWidget *parent, const QList<PropertyValue *> &values,
                           const QString &kind = QString());

    // The page that edits a list of settings. The options dialog installs its own on the kit's
    // host (KitHost::setPropertiesPageFactory); the kit's stand-in lists the settings with their
    // values.
    using PageFactory = KitHost::PropertiesPageFactory;

protected:
    // Opened at its default size (no size of the user's is stored), it grows to show every row of
    // its list, as far as the screen allows.
    void showEvent(QShowEvent *event) override;

private:
    bool m_fitted = false;
};
