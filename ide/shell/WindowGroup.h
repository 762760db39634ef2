// A dock site: a framed area holding tool windows and editors and showing one of them at a
// time, under a heading with a title button, one button per open tool window (and, in the
// multiple-buttons mode, per document), an all-files drop-down and a close button. Groups
// record where each dock window lives and whether it is open, per perspective, so layouts
// survive perspective switches and restarts.
#pragma once

#include "kit/KestFrame.h"
#include "kit/KestToolButton.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QToolButton>
#include <QWidgetList>

class EnvironmentPropertyValue;
class FlowLayout;
class KestListView;
class KestPopupMenu;
class KestWidgetStack;
class QStackedWidget;
class WidgetStrip;
class WindowGroupButton;

class WindowGroup : public KestFrame {
    Q_OBJECT
public:
    // How a request opens a window: Hide closes it in the group, Show opens it without making
    // it current, Active makes it current, ActiveFocused also gives it the keyboard focus.
    enum Mode { Hide = 0, Show = 1, Active = 2, ActiveFocused = 3 };

    WindowGroup(QWidget *parent, const QString &name, const QString &caption = QString(),
                Qt::WindowFlags flags = {});
    ~WindowGroup() override;

    // The central state change of a member window.
    void changeWidgetState(QWidget *window, int mode);
    void setWindowState(QWidget *window, int mode) { changeWidgetState(window, mode); }
    // Takes the window from the group that holds it into this one, then changes its state;
    // records this group as the dock window's site in the current perspective.
    void addWidget(QWidget *window, int mode);
    void addWindow(QWidget *window, int mode) { addWidget(window, mode); }
    // Forgets the window (it moved elsewhere or is going away).
    void removeWidget(QWidget *window);
    void takeWindow(QWidget *window) { removeWidget(window); }

    QWidget *currentWidget() const;
    int openIndexOf(QWidget *window) const { return m_open.indexOf(window); }
    QWidgetList otherOpenWindows() const;
    QWidgetList members() const { return m_members; }
    QWidgetList openWindows() const { return m_open; }
    QWidgetList documents() const { return m_documents; }
    QWidgetList history() const { return m_history; }
    void cycleWindows(int direction);

    int buttonsMode() const { return m_buttonsMode; }
    WindowGroupButton *buttonFor(QWidget *window) const { return m_buttons.value(window); }
    KestToolButton *titleButton() const { return m_titleButton; }
    QToolButton *arrowButton() const { return m_arrowButton; }
    KestToolButton *closeButton() const { return m_closeButton; }
    QFrame *heading() const { return m_heading; }
    KestListView *dockHere() const { return m_dockHere; }
    KestWidgetStack *windowStack() const { return m_stack; }
    QStackedWidget *contextStripArea() const { return m_contextArea; }
    KestPopupMenu *windowMenu() const { return m_windowMenu; }
    KestPopupMenu *allFilesMenu() const { return m_allFilesMenu; }
    // The panel the all-files menu shows; null until the menu was about to show once.
    QWidget *allFilesPanel() const { return m_allFilesPanel; }
    // The name of the context strip shown, empty when none is.
    QString contextStripName() const { return m_contextStripName; }

    void updateButtonMode();
    void updateHeading(QWidget *window);
    void updateVisibility();
    void updateContextStrip();

    // Pulls in every dock window whose site in the perspective is this group, opening it as
    // its state there says. Records nothing meanwhile.
    void applyPerspective(const QString &perspective);

    // Every group in creation order, and the group of a dock-site name.
    static QList<WindowGroup *> allWindowGroups();
    static WindowGroup *windowGroupByName(const QString &name);
    // The shared settings "Environment/Dock Window Headers" and "Environment/Dock Window Buttons".
    static EnvironmentPropertyValue *headersSetting();
    static EnvironmentPropertyValue *buttonsSetting();

    // The window the group's context menu was opened over, while the menu is open.
    QWidget *contextMenuWindow() const { return m_contextMenuWindow; }
    void setContextMenuWindow(QWidget *window) { m_contextMenuWindow = window; }

public slots:
    void windowForward();
    void windowBack();
    void showWidget(QWidget *window, bool focus);
    void showWidget(QWidget *window);
    void hideWidget(QWidget *window);
    void showDockToolbars();
    void hideDockToolbars();
    void singleDocumentButton();
    void multipleDocumentButtons();
    void toggleDockTitles();
    // An editor is asked to close (it may refuse); any other window is hidden.
    void closeActive();
    void windowMenuAboutToShow();
    void windowMenuActivated(int id);
    void buttonToggled(bool on);
    // Hides every open window; editors stay alive, so unsaved work still meets its prompt.
    void closeAllWindows();
    void toggleToolbar();
    void widgetRaised(QWidget *window);
    void allFilesMenuAboutToShow();
    void allFilesMenuActivated(int id);
    void settingChanged(const QString &key);
    void windowButtonClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // What a press, move or release on the title does: the drag's start, or the editors' list.
    bool titleButtonEvent(QEvent *event);
    WindowGroupButton *makeWindowButton(QWidget *window);
    WindowGroupButton *makeDocumentButton(QWidget *window);
    void deleteButton(QWidget *window);
    void forgetDeletedWidget(QObject *window);
    void recordState(QWidget *window, int mode);

    QWidgetList m_members;
    QWidgetList m_open;
    QWidgetList m_documents;
    QWidgetList m_history;
    QMap<QWidget *, WindowGroupButton *> m_buttons;
    QHash<QString, WidgetStrip *> m_contextStrips;
    QString m_contextStripName;
    int m_buttonsMode = 0;
    QFrame *m_heading = nullptr;
    KestToolButton *m_titleButton = nullptr;
    FlowLayout *m_documentFlow = nullptr;
    WidgetStrip *m_windowStrip = nullptr;
    QToolButton *m_arrowButton = nullptr;
    KestToolButton *m_closeButton = nullptr;
    KestPopupMenu *m_windowMenu = nullptr;
    KestPopupMenu *m_allFilesMenu = nullptr;
    QPointer<QWidget> m_allFilesPanel;
    QPointer<QWidget> m_contextMenuWindow;
    QStackedWidget *m_contextArea = nullptr;
    KestWidgetStack *m_stack = nullptr;
    KestListView *m_dockHere = nullptr;
};

// The square button of one open tool window, or of one document in the multiple-buttons mode.
// A press raises its window; the press and the moves then go on to the group, which may start
// dragging the window elsewhere.
class WindowGroupButton : public KestToolButton {
    Q_OBJECT
public:
    WindowGroupButton(QWidget *window, QWidget *parent, const QString &name = QString());
    WindowGroupButton(QWidget *window, const KestLinearGradient &normal, const KestLinearGradient &other,
                      const QString &text, QWidget *parent);
    ~WindowGroupButton() override;
    QWidget *window() const { return m_window; }

protected:
    bool event(QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

// A button of one editor in the all-files panel.
class WindowButton : public QToolButton {
    Q_OBJECT
public:
    WindowButton(QWidget *window, QWidget *parent, const QString &name = QString());
    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

// The nearest group at or above the widget, or null.
WindowGroup *enclosingWindowGroup(QWidget *widget);
// The group of the focused widget.
WindowGroup *focusedWindowGroup();
// The caption, cut to its first 27 characters and "..." when longer than 30.
QString dockWindowTitle(const QWidget *widget);
// The current window of the group whose context menu is open, else null.
QWidget *contextWindow();
// Makes the window the context window of its group (and of no other); null clears it.
void setContextWindow(QWidget *window);
// Repaints every descendant.
void updateAllChildren(QWidget *widget);
