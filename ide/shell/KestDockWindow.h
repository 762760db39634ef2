// The base of every dockable tool window. A dock window never floats on its own: it lives in a
// window group, which shows one of its windows at a time. The base gives each window its
// contents layout, its four commands (Focus, Show, Hide, Toggle + command name), an optional
// tool strip whose visibility is a setting of its own, and Tab cycling that stays inside it.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class EnvironmentPropertyValue;
#include "ide/commands/KestAction.h"
class QVBoxLayout;
class WidgetStrip;

class KestDockWindow : public QWidget {
    Q_OBJECT
public:
    // The title may hold "&" marks; the caption and the setting keys use it without them.
    KestDockWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent = nullptr,
                   const QString &name = QString(), Qt::WindowFlags flags = {});
    ~KestDockWindow() override;

    // The site the window belongs to in the perspective, optionally marked "*" (shown there by
    // default) or "^" (active there by default), e.g. "*DockRightMiddle".
    virtual QString defaultDockSite(const QString &perspective) const = 0;
    // The site without its marker, and the marker as a state: 0 hidden, 1 shown, 2 active.
    QString dockSiteFor(const QString &perspective) const;
    int defaultStateFor(const QString &perspective) const;

    QString title() const { return m_title; }
    QString commandId() const { return m_commandId; }
    QVBoxLayout *contentsLayout() const { return m_layout; }
    // The "DockToolbar" strip, made on the first call.
    WidgetStrip *toolStrip();
    bool hasToolStrip() const { return m_toolStrip != nullptr; }
    EnvironmentPropertyValue *toolbarSetting() const { return m_toolbarSetting; }

    KestAction *showCommand() const { return m_show; }
    KestAction *hideCommand() const { return m_hide; }
    KestAction *focusCommand() const { return m_focus; }
    KestAction *toggleCommand() const { return m_toggle; }

    // Also gives the four commands the icon.
    void setIcon(const QPixmap &icon);
    // Showing and hiding keep the toggle command in step without running it.
    void setVisible(bool visible) override;

    // Every dock window alive, in creation order.
    static QList<KestDockWindow *> allDockWindows();

    // The window's perspective settings made so far (Layout.h), by perspective and key leaf.
    QHash<QString, QPointer<EnvironmentPropertyValue>> &perspectiveSettings() { return m_perspectiveSettings; }

public slots:
    void showToolbar();
    void hideToolbar();
    void settingChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Tab never leaves the window; always handled.
    bool focusNextPrevChild(bool next) override;

private:
    QString m_title;
    QString m_commandId;
    QVBoxLayout *m_layout = nullptr;
    WidgetStrip *m_toolStrip = nullptr;
    QWidget *m_toolStripArea = nullptr;
    EnvironmentPropertyValue *m_toolbarSetting = nullptr;
    QPointer<KestAction> m_focus;
    QPointer<KestAction> m_show;
    QPointer<KestAction> m_hide;
    QPointer<KestAction> m_toggle;
    QHash<QString, QPointer<EnvironmentPropertyValue>> m_perspectiveSettings;
};

// True when the widget is the ancestor or lies inside it.
bool isDescendantOf(const QWidget *widget, const QWidget *ancestor);
