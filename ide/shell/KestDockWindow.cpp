#include "ide/shell/KestDockWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/Splash.h"
#include "ide/shell/WindowAction.h"
#include "ide/services/RunServices.h"
#include "kit/StripOverflowArea.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

namespace {

// Every dock window of the run in creation order, which the layouts and the window commands
// walk wherever the window sits (main window, heads-up window, floating).
struct DockWindowList {
    QList<KestDockWindow *> windows;
};

QList<KestDockWindow *> &dockWindowList()
{
    return RunServices::run().use<DockWindowList>().windows;
}

// A marker before the site name: "*" shown there by default, "^" active there.
int markerState(const QString &site)
{
    if (site.startsWith(QLatin1Char('*')))
        return 1;
    if (site.startsWith(QLatin1Char('^')))
        return 2;
    return 0;
}

} // namespace

bool isDescendantOf(const QWidget *widget, const QWidget *ancestor)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

KestDockWindow::KestDockWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                               const QString &name, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_commandId(commandId)
{
    setObjectName(name);
    m_title = title;
    m_title.remove(QLatin1Char('&'));

    if (Splash *splash = Splash::current()) {
        splash->showMessage(QStringLiteral("Creating %1...").arg(m_title));
        if (!icon.isNull())
            splash->fadeStep();
    }

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);

    // The commands outlive the window's place in the layout: they belong to the main window.
    QObject *owner = dockHostOf(this)->mainWidget();
    if (!owner)
        owner = parent ? static_cast<QObject *>(parent->window()) : static_cast<QObject *>(this);
    m_focus = new KestAction(owner, QStringLiteral("Focus") + commandId);
    m_show = new KestAction(owner, QStringLiteral("Show") + commandId);
    m_hide = new KestAction(owner, QStringLiteral("Hide") + commandId);
    m_toggle = new KestAction(owner, QStringLiteral("Toggle") + commandId, true);
    m_focus->setLinkedObject(m_toggle);
    m_show->setLinkedObject(m_toggle);
    // The menus list the windows by their Show commands (the Debug Terminal by its Focus one); a
    // window that the description gives no texts is named by its own title, mnemonic and all.
    for (KestAction *command : {m_show.data(), m_toggle.data(), m_focus.data()}) {
        if (!command->menuText().isEmpty())
            continue;
        command->setMenuText(title);
        command->setText(m_title);
        command->setStatusTip(QStringLiteral("Show the %1 window").arg(m_title));
    }

    if (!objectName().isEmpty())
        GUIBuilder::registerObject(this);

    setWindowTitle(m_title);
    setIcon(icon);

    if (EnvironmentSettings *settings = environmentSettings())
        connect(settings, &EnvironmentSettings::settingChanged, this, &KestDockWindow::settingChanged);

    auto *show = new WindowAction(this, this);
    auto *hide = new WindowAction(this, this);
    auto *focus = new WindowAction(this, this);
    auto *toggle = new WindowAction(this, this);
    connect(m_show, &KestAction::activated, show, qOverload<>(&WindowAction::show));
    connect(m_hide, &KestAction::activated, hide, qOverload<>(&WindowAction::hide));
    connect(m_focus, &KestAction::activated, focus, &WindowAction::focus);
    connect(m_toggle, &QAction::toggled, toggle, qOverload<bool>(&WindowAction::toggle));

    auto *propertyClass = new PropertyClass(
        QStringLiteral("Environment/") + m_title + QStringLiteral("/Dock Toolbar"), QStringLiteral("(Internal)"),
        m_title + QStringLiteral(" Options"), QStringLiteral("Show Toolbar"),
        QStringLiteral("Show or hide the ") + m_title + QStringLiteral(" toolbar in the dock window"), true);
    EnvironmentSettings *settings = environmentSettings();
    if (settings)
        settings->adoptClass(propertyClass);
    m_toolbarSetting = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
    if (!settings) {
        // Without a settings object nothing else owns them.
        m_toolbarSetting->setParent(this);
        connect(this, &QObject::destroyed, [propertyClass] { delete propertyClass; });
    }
    settingChanged(propertyClass->name());

    dockWindowList().append(this);
}

KestDockWindow::~KestDockWindow()
{
    dockWindowList().removeAll(this);
    // Children destroyed after this body may still store settings (a list view its column
    // widths); the change must not reach a window that is no longer one.
    if (EnvironmentSettings *settings = environmentSettings())
        disconnect(settings, &EnvironmentSettings::settingChanged, this, &KestDockWindow::settingChanged);
}

QList<KestDockWindow *> KestDockWindow::allDockWindows()
{
    return dockWindowList();
}

QString KestDockWindow::dockSiteFor(const QString &perspective) const
{
    const QString site = defaultDockSite(perspective);
    return markerState(site) ? site.mid(1) : site;
}

int KestDockWindow::defaultStateFor(const QString &perspective) const
{
    return markerState(defaultDockSite(perspective));
}

WidgetStrip *KestDockWindow::toolStrip()
{
    if (!m_toolStrip) {
        m_toolStrip = new WidgetStrip(this, QStringLiteral("DockToolbar"));
        m_toolStrip->setMargin(2);
        // A strip wider than the window never widens the window (and with it the main window,
        // past the screen's edge): what does not fit goes behind the strip's overflow button.
        m_toolStripArea = new StripOverflowArea(m_toolStrip, this);
        m_toolStripArea->setObjectName(QStringLiteral("DockToolbarArea"));
        m_layout->insertWidget(0, m_toolStripArea, 0, Qt::AlignTop);
        settingChanged(m_toolbarSetting->propertyClass()->name());
    }
    return m_toolStrip;
}

void KestDockWindow::showToolbar()
{
    m_toolbarSetting->setValue(true);
}

void KestDockWindow::hideToolbar()
{
    m_toolbarSetting->setValue(false);
}

void KestDockWindow::settingChanged(const QString &key)
{
    if (!m_toolStrip || !m_toolbarSetting || key != m_toolbarSetting->propertyClass()->name())
        return;
    m_toolStrip->setVisible(m_toolbarSetting->toBool());
    m_toolStripArea->setVisible(m_toolbarSetting->toBool());
}

void KestDockWindow::setIcon(const QPixmap &icon)
{
    setWindowIcon(QIcon(icon));
    const QIcon set(icon);
    for (KestAction *command : {m_focus.data(), m_show.data(), m_hide.data(), m_toggle.data()}) {
        if (command)
            command->setIconSet(set);
    }
}

void KestDockWindow::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (m_toggle) {
        const bool blocked = m_toggle->blockSignals(true);
        m_toggle->setOn(visible);
        m_toggle->blockSignals(blocked);
    }
}

void KestDockWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
}

bool KestDockWindow::focusNextPrevChild(bool next)
{
    QWidget *start = QApplication::focusWidget();
    if (!start || !isDescendantOf(start, this))
        start = this;
    QWidget *w = start;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return true;
        if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
            && w->isVisibleTo(this) && isDescendantOf(w, this)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}
