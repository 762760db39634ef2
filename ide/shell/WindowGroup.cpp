#include "ide/shell/WindowGroup.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/Edit.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/FileFilterRegistry.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/KestWidgetStack.h"
#include "ide/services/RunServices.h"
#include "ide/shell/Layout.h"
#include "ide/shell/WindowDrag.h"
#include "kit/FlowLayout.h"
#include "kit/KestLabel.h"
#include "kit/KestListView.h"
#include "kit/KestMacStyle.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitHost.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidgetAction>

#include <map>

namespace {

// The window groups alive: in creation order, and by name (the last one made of a name).
struct GroupRegistry {
    QList<WindowGroup *> inOrder;
    QHash<QString, WindowGroup *> byName;
};

// The run's groups: the layouts find a group by its dock-site name wherever it lives (the main
// window, a heads-up window, a group made outside any host).
GroupRegistry &groups()
{
    return RunServices::run().use<GroupRegistry>();
}

const char *const headersKey = "Environment/Dock Window Headers";
const char *const buttonsKey = "Environment/Dock Window Buttons";

bool macStyle()
{
    return dynamic_cast<KestMacStyle *>(QApplication::style()) != nullptr;
}

int squareButtonSize()
{
    return macStyle() ? 22 : 20;
}

Edit *asEdit(QWidget *window)
{
    return dynamic_cast<Edit *>(window);
}

QString nativeFilePath(Edit *edit)
{
    return edit->fileName().nativePath();
}

void connectCommand(const QString &name, const QObject *receiver, const char *slot, bool toggled = false)
{
    if (KestAction *action = GUIBuilder::findCommand(name))
        QObject::connect(action, toggled ? SIGNAL(toggled(bool)) : SIGNAL(activated()), receiver, slot);
}

// The settings every window group follows are kept by the environment settings under their
// keys (without a settings object, by the application object under their names); the first
// group that asks makes them.
EnvironmentPropertyValue *sharedSetting(const QString &key)
{
    if (EnvironmentSettings *settings = environmentSettings())
        return dynamic_cast<EnvironmentPropertyValue *>(settings->findSetting(key));
    const QObject *app = QCoreApplication::instance();
    return app ? app->findChild<EnvironmentPropertyValue *>(key, Qt::FindDirectChildrenOnly) : nullptr;
}

EnvironmentPropertyValue *makeSetting(PropertyClass *propertyClass)
{
    EnvironmentSettings *settings = environmentSettings();
    if (settings)
        settings->adoptClass(propertyClass);
    auto *value = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
    if (!settings) {
        value->setObjectName(propertyClass->name());
        value->setParent(QCoreApplication::instance());
    }
    return value;
}

// The extension of a caption: the text after its last ".", empty without one.
QString captionExtension(const QString &caption)
{
    const qsizetype dot = caption.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : caption.mid(dot + 1);
}

} // namespace

WindowGroup *enclosingWindowGroup(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *group = qobject_cast<WindowGroup *>(w))
            return group;
    }
    return nullptr;
}

WindowGroup *focusedWindowGroup()
{
    return enclosingWindowGroup(QApplication::focusWidget());
}

QString dockWindowTitle(const QWidget *widget)
{
    const QString caption = widget ? widget->windowTitle() : QString();
    return caption.size() > 30 ? caption.left(27) + QStringLiteral("...") : caption;
}

QWidget *contextWindow()
{
    for (WindowGroup *group : std::as_const(groups().inOrder))
        if (QWidget *window = group->contextMenuWindow())
            return window;
    return nullptr;
}

void setContextWindow(QWidget *window)
{
    for (WindowGroup *group : std::as_const(groups().inOrder))
        group->setContextMenuWindow(nullptr);
    if (WindowGroup *group = enclosingWindowGroup(window))
        group->setContextMenuWindow(window);
}

void updateAllChildren(QWidget *widget)
{
    if (!widget)
        return;
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->update();
}

EnvironmentPropertyValue *WindowGroup::headersSetting()
{
    if (EnvironmentPropertyValue *made = sharedSetting(QLatin1String(headersKey)))
        return made;
    return makeSetting(new PropertyClass(QLatin1String(headersKey), QStringLiteral("Environment"),
                                         QStringLiteral("Dock Windows"), QStringLiteral("Show Dock Window Headers"),
                                         QStringLiteral("Show or hide the headings of the dock windows"), true));
}

EnvironmentPropertyValue *WindowGroup::buttonsSetting()
{
    if (EnvironmentPropertyValue *made = sharedSetting(QLatin1String(buttonsKey)))
        return made;
    // The choice is read as its position: 0 one button for all documents, 1 a button each.
    return makeSetting(new PropertyClass(
        QLatin1String(buttonsKey), PropertyClass::Enumeration,
        QStringList{QStringLiteral("One Button For All Documents"), QStringLiteral("One Button Per Document")},
        QStringLiteral("Environment"), QStringLiteral("Dock Windows"), QStringLiteral("Dock Window Buttons"),
        QStringLiteral("Whether the documents of a dock share one button or each has a button of its own."),
        QStringLiteral("One Button For All Documents")));
}

QList<WindowGroup *> WindowGroup::allWindowGroups()
{
    return groups().inOrder;
}

WindowGroup *WindowGroup::windowGroupByName(const QString &name)
{
    return groups().byName.value(name);
}

WindowGroup::WindowGroup(QWidget *parent, const QString &name, const QString &caption, Qt::WindowFlags flags)
    : KestFrame(parent, name, flags)
{
    setWindowTitle(caption);
    groups().inOrder.append(this);
    groups().byName.insert(name, this);
    installEventFilter(this);
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);

    // The first group links the view commands; later groups share the settings.
    const bool first = !sharedSetting(QLatin1String(headersKey));
    headersSetting();
    if (first) {
        connectCommand(QStringLiteral("ViewToggleDockTitles"), this, SLOT(toggleDockTitles()));
        connectCommand(QStringLiteral("ViewShowDockToolbars"), this, SLOT(showDockToolbars()));
        connectCommand(QStringLiteral("ViewHideDockToolbars"), this, SLOT(hideDockToolbars()));
        connectCommand(QStringLiteral("ViewSingleDocumentButton"), this, SLOT(singleDocumentButton()));
        connectCommand(QStringLiteral("ViewMultipleDocumentButtons"), this, SLOT(multipleDocumentButtons()));
    }
    m_buttonsMode = buttonsSetting()->toInt();
    if (EnvironmentSettings *settings = environmentSettings())
        connect(settings, &EnvironmentSettings::settingChanged, this, &WindowGroup::settingChanged);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_allFilesMenu = new KestPopupMenu(this, QStringLiteral("AllFilesMenu"));
    connect(m_allFilesMenu, &QMenu::aboutToShow, this, &WindowGroup::allFilesMenuAboutToShow);

    m_heading = new QFrame(this);
    m_heading->setObjectName(QStringLiteral("DockHeading"));
    auto *headingLayout = new QHBoxLayout(m_heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(0);
    m_titleButton = new KestToolButton(KestLinearGradient(28), KestLinearGradient(48), QStringLiteral("Empty Dock"),
                                       m_heading);
    m_titleButton->setObjectName(QStringLiteral("DockTitle"));
    // The title is the group's handle: a press starts tracking a drag, and only a click
    // without a drag opens the editors' list (the group's filter below).
    m_titleButton->installEventFilter(this);
    headingLayout->addWidget(m_titleButton);
    m_documentFlow = new FlowLayout(0, QStringLiteral("DocumentButtons"));
    headingLayout->addLayout(m_documentFlow, 100);
    m_windowStrip = new WidgetStrip(m_heading, QStringLiteral("WindowButtons"));
    if (!macStyle())
        m_windowStrip->setMargin(1);
    headingLayout->addWidget(m_windowStrip);
    m_arrowButton = new QToolButton(m_heading);
    m_arrowButton->setObjectName(QStringLiteral("DockArrow"));
    m_arrowButton->setArrowType(Qt::DownArrow);
    m_arrowButton->setAutoRaise(true);
    m_arrowButton->setFixedSize(squareButtonSize(), squareButtonSize());
    m_arrowButton->setMenu(m_allFilesMenu);
    m_arrowButton->setPopupMode(QToolButton::InstantPopup);
    m_arrowButton->hide();
    headingLayout->addWidget(m_arrowButton);
    headingLayout->addSpacing(2);
    headingLayout->addWidget(new WidgetStripSeparator(m_heading));
    m_closeButton = new KestToolButton(m_heading, QStringLiteral("close-no-background"));
    m_closeButton->setIcon(commandIconSet(QStringLiteral("close-window")));
    m_closeButton->setText(QStringLiteral("Close"));
    m_closeButton->setToolTip(QStringLiteral("Close"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFixedWidth(16);
    auto *closeMenu = new KestPopupMenu(m_closeButton);
    closeMenu->addAction(QStringLiteral("Close &All"), this, &WindowGroup::closeAllWindows);
    m_closeButton->setContextMenu(closeMenu);
    connect(m_closeButton, &QToolButton::clicked, this, &WindowGroup::closeActive);
    headingLayout->addWidget(m_closeButton);
    headingLayout->addSpacing(2);

    m_windowMenu = new KestPopupMenu(this, QStringLiteral("WindowMenu"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &WindowGroup::windowMenuAboutToShow);

    m_contextArea = new QStackedWidget(this);
    m_contextArea->setObjectName(QStringLiteral("ContextStripArea"));
    m_contextArea->hide();
    m_stack = new KestWidgetStack(this, QStringLiteral("WindowStack"));
    m_stack->installEventFilter(this);
    connect(m_stack, &KestWidgetStack::aboutToShow, this, &WindowGroup::widgetRaised);

    layout->addWidget(m_heading, 0, Qt::AlignTop);
    layout->addWidget(m_contextArea, 0, Qt::AlignTop);
    layout->addWidget(m_stack, 100);

    m_dockHere = new KestListView(m_stack);
    m_dockHere->setObjectName(QStringLiteral("DockHere"));
    m_dockHere->setHeaderHidden(true);
    m_dockHere->setMinimumHeight(150);
    m_dockHere->setEmptyText(QStringLiteral("Dock Here"));
    m_stack->addWidget(m_dockHere);

    updateButtonMode();
    updateVisibility();
}

WindowGroup::~WindowGroup()
{
    GroupRegistry &registry = groups();
    registry.inOrder.removeAll(this);
    if (registry.byName.value(objectName()) == this)
        registry.byName.remove(objectName());
    m_stack->removeEventFilter(this);
}

QWidget *WindowGroup::currentWidget() const
{
    QWidget *current = m_stack->currentWidget();
    return current == m_dockHere ? nullptr : current;
}

QWidgetList WindowGroup::otherOpenWindows() const
{
    QWidgetList others = m_open;
    others.removeAll(currentWidget());
    return others;
}

void WindowGroup::cycleWindows(int direction)
{
    if (direction <= 0)
        windowBack();
    else
        windowForward();
}

void WindowGroup::recordState(QWidget *window, int mode)
{
    auto *dock = qobject_cast<KestDockWindow *>(window);
    if (!dock || perspectiveRecordingSuspended(this))
        return;
    perspectiveStateSetting(kitCurrentPerspective(this), dock)->setValue(perspectiveStateName(qMin(mode, 2)));
}

WindowGroupButton *WindowGroup::makeWindowButton(QWidget *window)
{
    auto *button = new WindowGroupButton(window, m_windowStrip);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setText(window->windowTitle());
    button->setToolTip(window->windowTitle());
    const QIcon icon = window->windowIcon();
    if (!icon.isNull())
        button->setIcon(icon);
    button->setFixedSize(squareButtonSize(), squareButtonSize());
    connect(button, &QToolButton::toggled, this, &WindowGroup::buttonToggled);
    m_windowStrip->addWidget(button);
    button->show();
    m_buttons.insert(window, button);
    return button;
}

WindowGroupButton *WindowGroup::makeDocumentButton(QWidget *window)
{
    auto *button = new WindowGroupButton(window, KestLinearGradient(28), KestLinearGradient(48),
                                         window->windowTitle(), m_heading);
    button->setObjectName(QStringLiteral("tool-no-background"));
    if (Edit *edit = asEdit(window))
        button->setToolTip(nativeFilePath(edit));
    button->setCheckable(true);
    connect(button, &QToolButton::toggled, this, &WindowGroup::buttonToggled);
    m_documentFlow->addWidget(button);
    button->show();
    m_buttons.insert(window, button);
    return button;
}

void WindowGroup::deleteButton(QWidget *window)
{
    WindowGroupButton *button = m_buttons.take(window);
    if (!button)
        return;
    button->hide();
    m_documentFlow->removeWidget(button);
    if (!deferButtonDeletion(button))
        button->deleteLater();
}

void WindowGroup::changeWidgetState(QWidget *window, int mode)
{
    if (!window)
        return;
    if (!m_members.contains(window)) {
        if (mode >= 0)
            m_stack->raiseWidget(window);
        return;
    }
    recordState(window, mode);
    if (mode != Hide) {
        if (m_open.isEmpty())
            mode = qMax(mode, int(Active));
        if (!m_open.contains(window) && mode > Hide) {
            m_open.append(window);
            if (mode == Show) {
                if (!m_history.contains(window))
                    m_history.append(window);
            } else {
                m_history.removeAll(window);
                m_history.prepend(window);
            }
            if (!asEdit(window))
                makeWindowButton(window);
            else if (m_buttonsMode == 1)
                makeDocumentButton(window);
        }
        if (mode >= Active) {
            for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
                const bool blocked = it.value()->blockSignals(true);
                it.value()->setChecked(it.key() == window);
                it.value()->blockSignals(blocked);
            }
            m_titleButton->setTextLabel(window->windowTitle());
            if (!perspectiveRecordingSuspended(this)) {
                for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
                    if (auto *dock = qobject_cast<KestDockWindow *>(it.key()))
                        perspectiveStateSetting(kitCurrentPerspective(this), dock)
                            ->setValue(perspectiveStateName(it.key() == window ? Active : Show));
                }
            }
            m_stack->raiseWidget(window);
            window->show();
            updateHeading(window);
            if (mode == ActiveFocused)
                window->setFocus(Qt::OtherFocusReason);
        }
    } else {
        m_open.removeAll(window);
        m_history.removeAll(window);
        deleteButton(window);
        if (!m_history.isEmpty())
            changeWidgetState(m_history.first(), Active);
    }
    updateVisibility();
}

void WindowGroup::addWidget(QWidget *window, int mode)
{
    if (!window)
        return;
    WindowGroup *holder = enclosingWindowGroup(window->parentWidget());
    if (holder != this) {
        if (holder)
            holder->removeWidget(window);
        window->hide();
        window->setParent(m_stack);
        window->move(0, 0);
        m_stack->addWidget(window);
        window->installEventFilter(this);
        m_members.removeAll(window);
        m_members.append(window);
        if (asEdit(window))
            m_documents.append(window);
    }
    changeWidgetState(window, mode);
    if (auto *dock = qobject_cast<KestDockWindow *>(window); dock && !perspectiveRecordingSuspended(this))
        dockSiteHostSetting(kitCurrentPerspective(this), dock)->setValue(objectName());
    updateButtonMode();
}

void WindowGroup::removeWidget(QWidget *window)
{
    if (!window || !m_members.contains(window))
        return;
    changeWidgetState(window, Hide);
    m_members.removeAll(window);
    m_documents.removeAll(window);
    m_history.removeAll(window);
    window->removeEventFilter(this);
    updateButtonMode();
}

// What removeWidget does for a window in its destructor, by its address alone: nothing of it may
// be called any more, and the next window shown must not be a freed one.
void WindowGroup::forgetDeletedWidget(QObject *object)
{
    QWidget *window = nullptr;
    for (QWidget *member : std::as_const(m_members))
        if (static_cast<QObject *>(member) == object)
            window = member;
    if (!window)
        return;
    m_members.removeAll(window);
    m_documents.removeAll(window);
    m_open.removeAll(window);
    m_history.removeAll(window);
    deleteButton(window);
    if (m_contextMenuWindow == object)
        m_contextMenuWindow = nullptr;
    if (!m_history.isEmpty())
        changeWidgetState(m_history.first(), Active);
    updateVisibility();
    updateButtonMode();
}

void WindowGroup::updateButtonMode()
{
    if (m_buttonsMode == 1) {
        m_arrowButton->setVisible(m_documents.size() >= 2);
        m_titleButton->setVisible(m_documents.isEmpty());
    } else {
        m_titleButton->show();
        m_arrowButton->hide();
    }
    updateHeading(nullptr);
}

void WindowGroup::updateHeading(QWidget *window)
{
    KestToolButton *target = nullptr;
    if (m_buttonsMode == 1) {
        if (!window)
            return;
        target = m_buttons.value(window);
        if (!target)
            return;
    } else {
        window = currentWidget();
        target = m_titleButton;
        if (!window) {
            m_titleButton->setTextLabel(m_open.isEmpty() ? QStringLiteral("Empty Dock") : QStringLiteral("No windows"));
            return;
        }
    }
    if (Edit *edit = asEdit(window)) {
        if (edit->isModified())
            target->setLooks(KestLinearGradient(3842), KestLinearGradient(3857));
        else
            target->setLooks(KestLinearGradient(28), KestLinearGradient(48));
        target->setTextLabel(window->windowTitle());
        target->setToolTip(nativeFilePath(edit));
        return;
    }
    m_titleButton->setLooks(KestLinearGradient(28), KestLinearGradient(48));
    m_titleButton->setTextLabel(dockWindowTitle(window));
    m_titleButton->setToolTip(QString());
}

void WindowGroup::updateVisibility()
{
    if (!m_open.isEmpty()) {
        for (QWidget *w = this; w && !w->isWindow(); w = w->parentWidget()) {
            if (w->inherits("HUD"))
                break;
            w->show();
        }
    } else if (!dragInProgress()) {
        hide();
        m_titleButton->setTextLabel(QStringLiteral("Empty Dock"));
        m_stack->setCurrentWidget(m_dockHere);
    } else {
        m_titleButton->setTextLabel(QStringLiteral("Empty Dock"));
        m_stack->setCurrentWidget(m_dockHere);
    }
    m_heading->setVisible(headersSetting()->toBool());
    updateContextStrip();
}

void WindowGroup::updateContextStrip()
{
    QString name;
    QWidget *current = currentWidget();
    if (current && current->inherits("DiffDocument")) {
        name = QStringLiteral("DiffStrip");
    } else if (current && current->inherits("CodeEdit")) {
        Edit *edit = asEdit(current);
        const QString suffix = edit ? QFileInfo(edit->fileName().path()).completeSuffix() : QString();
        if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
            name = QStringLiteral("HTMLStrip");
        const int state = dockHostOf(this)->ideState();
        if (state == 0 || state == 1)
            name = QStringLiteral("StandardStrip");
        else if (state == 2 || state == 3)
            name = QStringLiteral("DebugStrip");
    }
    m_contextStripName = name;
    if (name.isEmpty()) {
        m_contextArea->hide();
        return;
    }
    WidgetStrip *strip = m_contextStrips.value(name);
    if (!strip) {
        strip = new WidgetStrip(m_contextArea, QStringLiteral("ContextStrip"));
        strip->setMargin(1);
        if (GUIBuilder *builder = guiBuilder())
            builder->build(strip, name);
        m_contextArea->addWidget(strip);
        m_contextStrips.insert(name, strip);
    }
    m_contextArea->setCurrentWidget(strip);
    m_contextArea->show();
}

void WindowGroup::windowBack()
{
    if (m_open.isEmpty())
        return;
    int i = openIndexOf(currentWidget());
    if (i < 0)
        return;
    if (i == 0)
        i = m_open.size();
    changeWidgetState(m_open.at(i - 1), Active);
}

void WindowGroup::windowForward()
{
    if (m_open.isEmpty())
        return;
    const int i = openIndexOf(currentWidget());
    changeWidgetState(m_open.at(i < 0 ? 0 : (i + 1) % m_open.size()), Active);
}

void WindowGroup::showWidget(QWidget *window, bool focus)
{
    changeWidgetState(window, focus ? ActiveFocused : Active);
}

void WindowGroup::showWidget(QWidget *window)
{
    changeWidgetState(window, Active);
}

void WindowGroup::hideWidget(QWidget *window)
{
    changeWidgetState(window, Hide);
}

void WindowGroup::showDockToolbars()
{
    QWidget *main = dockHostOf(this)->mainWidget() ? dockHostOf(this)->mainWidget() : window();
    for (KestDockWindow *dock : main->findChildren<KestDockWindow *>())
        if (dock->hasToolStrip())
            dock->showToolbar();
}

void WindowGroup::hideDockToolbars()
{
    QWidget *main = dockHostOf(this)->mainWidget() ? dockHostOf(this)->mainWidget() : window();
    for (KestDockWindow *dock : main->findChildren<KestDockWindow *>())
        if (dock->hasToolStrip())
            dock->hideToolbar();
}

void WindowGroup::singleDocumentButton()
{
    buttonsSetting()->setValue(0);
}

void WindowGroup::multipleDocumentButtons()
{
    buttonsSetting()->setValue(1);
}

void WindowGroup::toggleDockTitles()
{
    headersSetting()->setValue(!headersSetting()->toBool());
}

void WindowGroup::closeActive()
{
    QWidget *current = currentWidget();
    if (!current)
        return;
    if (asEdit(current))
        current->close();
    else
        changeWidgetState(current, Hide);
}

void WindowGroup::closeAllWindows()
{
    const QWidgetList open = m_open;
    for (QWidget *window : open)
        changeWidgetState(window, Hide);
}

void WindowGroup::buttonToggled(bool on)
{
    auto *button = qobject_cast<WindowGroupButton *>(sender());
    if (!button)
        return;
    if (!on) {
        const bool blocked = button->blockSignals(true);
        button->setChecked(true);
        button->blockSignals(blocked);
        return;
    }
    showWidget(button->window());
}

void WindowGroup::toggleToolbar()
{
    auto *dock = qobject_cast<KestDockWindow *>(currentWidget());
    if (!dock || !dock->hasToolStrip())
        return;
    if (dock->toolStrip()->isVisible())
        dock->hideToolbar();
    else
        dock->showToolbar();
}

void WindowGroup::widgetRaised(QWidget *window)
{
    if (!window || window == m_dockHere)
        return;
    if (m_open.contains(window)) {
        m_history.removeAll(window);
        m_history.prepend(window);
    }
    if (window->focusPolicy() != Qt::NoFocus || window->focusProxy())
        window->setFocus(Qt::OtherFocusReason);
}

void WindowGroup::windowMenuAboutToShow()
{
    m_windowMenu->clear();
    auto addCommand = [this](const char *name) {
        if (KestAction *action = GUIBuilder::findCommand(QString::fromLatin1(name)))
            m_windowMenu->addAction(action);
    };
    QWidget *current = currentWidget();
    if (asEdit(current)) {
        addCommand("WindowCloseTab");
        addCommand("WindowCloseOtherWindows");
        addCommand("WindowCloseAllUnedited");
        if (current->inherits("CodeEdit")) {
            m_windowMenu->addSeparator();
            for (const char *name : {"FileSave", "FileSaveAs", "FileSaveCopyAs", "FileSaveAndClose"})
                addCommand(name);
            m_windowMenu->addSeparator();
            addCommand("FileCopyFullPath");
            addCommand("FileSelectInExplorer");
            m_windowMenu->addSeparator();
            addCommand("FilePrint");
        }
    } else if (current) {
        addCommand("WindowCloseTab");
        addCommand("WindowCloseOtherWindows");
        auto *dock = qobject_cast<KestDockWindow *>(current);
        if (dock && dock->hasToolStrip()) {
            m_windowMenu->addSeparator();
            if (dock->toolStrip()->isVisible())
                m_windowMenu->addAction(QStringLiteral("Hide Toolbar"), dock, &KestDockWindow::hideToolbar);
            else
                m_windowMenu->addAction(QStringLiteral("Show Toolbar"), dock, &KestDockWindow::showToolbar);
        }
    }
    m_windowMenu->addSeparator();
    addCommand(m_buttonsMode == 1 ? "ViewSingleDocumentButton" : "ViewMultipleDocumentButtons");
    m_windowMenu->clearAccelerators();
}

void WindowGroup::windowMenuActivated(int id)
{
    if (id >= 0 && id < m_open.size())
        showWidget(m_open.at(id));
}

void WindowGroup::allFilesMenuAboutToShow()
{
    m_allFilesMenu->clearItems();
    delete m_allFilesPanel;
    auto *panel = new QWidget(m_allFilesMenu);
    panel->setObjectName(QStringLiteral("AllFilesPanel"));
    panel->setBackgroundRole(QPalette::Base);
    panel->setAutoFillBackground(true);
    m_allFilesPanel = panel;
    auto *item = new QWidgetAction(m_allFilesMenu);
    item->setDefaultWidget(panel);
    m_allFilesMenu->addAction(item);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    if (m_documents.isEmpty()) {
        layout->addSpacing(30);
        layout->addWidget(new QLabel(QStringLiteral("No editors"), panel));
        layout->addSpacing(30);
        return;
    }
    // Captions compare by their characters' code values, so "A.h" comes before "a.c".
    QWidgetList sorted = m_documents;
    std::stable_sort(sorted.begin(), sorted.end(), [](QWidget *a, QWidget *b) {
        return QString::compare(a->windowTitle(), b->windowTitle(), Qt::CaseSensitive) < 0;
    });
    std::map<QString, int> headings;
    for (QWidget *w : std::as_const(sorted))
        ++headings[FileFilterRegistry::instance().filterNameForExtension(captionExtension(w->windowTitle()))];
    bool first = true;
    for (const auto &[heading, count] : headings) {
        if (!first)
            layout->addWidget(new WidgetSeparator(3, panel, true));
        first = false;
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        layout->addLayout(column);
        column->addWidget(new KestLabel(heading, panel, QStringLiteral("SwitchHeading")), 1);
        column->addSpacing(5);
        for (QWidget *w : std::as_const(sorted)) {
            if (FileFilterRegistry::instance().filterNameForExtension(captionExtension(w->windowTitle())) != heading)
                continue;
            auto *button = new WindowButton(w, panel);
            connect(button, &QToolButton::clicked, this, &WindowGroup::windowButtonClicked);
            column->addWidget(button);
        }
        column->addStretch(100);
    }
}

void WindowGroup::allFilesMenuActivated(int id)
{
    if (id >= 0 && id < m_documents.size())
        showWidget(m_documents.at(id));
}

void WindowGroup::windowButtonClicked()
{
    auto *button = qobject_cast<WindowButton *>(sender());
    if (!button)
        return;
    dockHostOf(this)->focusWindow(button->window());
    m_allFilesMenu->close();
}

void WindowGroup::settingChanged(const QString &key)
{
    if (key == QLatin1String(headersKey)) {
        updateVisibility();
        return;
    }
    if (key != QLatin1String(buttonsKey))
        return;
    const int mode = buttonsSetting()->toInt();
    if (mode == m_buttonsMode)
        return;
    m_buttonsMode = mode;
    if (mode == 1) {
        for (QWidget *document : std::as_const(m_documents)) {
            if (m_open.contains(document) && !m_buttons.contains(document))
                makeDocumentButton(document);
            updateHeading(document);
        }
        if (QWidget *current = currentWidget())
            changeWidgetState(current, Active);
    } else {
        for (QWidget *document : std::as_const(m_documents))
            deleteButton(document);
    }
    updateButtonMode();
}

bool WindowGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stack) {
        if (event->type() == QEvent::ChildRemoved) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            // A window being deleted no longer counts as a widget when it leaves the stack.
            if (child->isWidgetType())
                removeWidget(static_cast<QWidget *>(child));
            else
                forgetDeletedWidget(child);
        }
        return false;
    }
    if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (WindowGroupButton *button = m_buttons.value(window)) {
            if (Edit *edit = asEdit(window)) {
                button->setTextLabel(window->windowTitle());
                button->setToolTip(nativeFilePath(edit));
            } else {
                button->setText(window->windowTitle());
                button->setToolTip(window->windowTitle());
            }
        }
        if (window == currentWidget())
            updateHeading(m_buttonsMode == 1 ? window : nullptr);
        return false;
    }
    if (watched == m_titleButton)
        return titleButtonEvent(event);
    if (watched != this)
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta < 0)
            windowForward();
        else if (delta > 0)
            windowBack();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return handleDrag(this, event);
    default:
        return false;
    }
}

bool WindowGroup::titleButtonEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        handleDrag(this, event);
        m_titleButton->setDown(true);
        return true;
    case QEvent::MouseMove:
        handleDrag(this, event);
        return true;
    case QEvent::MouseButtonRelease: {
        const bool dragged = dragInProgress();
        handleDrag(this, event);
        m_titleButton->setDown(false);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The list holds the group's editors: a group of tool windows has nothing to offer.
        if (!dragged && mouse->button() == Qt::LeftButton && m_titleButton->rect().contains(mouse->position().toPoint())
            && !m_documents.isEmpty())
            m_allFilesMenu->popup(m_titleButton->mapToGlobal(m_titleButton->rect().bottomLeft()));
        return true;
    }
    default:
        return false;
    }
}

void WindowGroup::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (dragInProgress())
        return;
    QWidget *current = currentWidget();
    m_contextMenuWindow = current;
    if (current && current->focusPolicy() != Qt::NoFocus)
        current->setFocus(Qt::OtherFocusReason);
    // A command of the menu may close the heads-up window the group lives in.
    const QPointer<WindowGroup> self(this);
    m_windowMenu->exec(event->globalPos());
    if (self)
        m_contextMenuWindow = nullptr;
}

void WindowGroup::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() || holdsLineLink(event->mimeData()))
        event->acceptProposedAction();
}

void WindowGroup::dropEvent(QDropEvent *event)
{
    if (locateDroppedLink(this, event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    const QList<QUrl> urls = event->mimeData()->urls();
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    for (const QString &path : std::as_const(paths))
        dockHostOf(this)->openTextFile(path, this);
}

void WindowGroup::applyPerspective(const QString &perspective)
{
    KitHost *host = kitHostOf(this);
    const bool was = host && host->perspectiveRecordingSuspended();
    if (host)
        host->setPerspectiveRecordingSuspended(true);
    const QList<KestDockWindow *> windows = KestDockWindow::allDockWindows();
    for (KestDockWindow *dock : windows) {
        if (dockSiteHostSetting(perspective, dock)->value() == objectName())
            addWidget(dock, perspectiveStateSetting(perspective, dock)->toInt());
    }
    if (host)
        host->setPerspectiveRecordingSuspended(was);
}

WindowGroupButton::WindowGroupButton(QWidget *window, QWidget *parent, const QString &name)
    : KestToolButton(parent, name), m_window(window)
{
    setAutoRaise(true);
}

WindowGroupButton::WindowGroupButton(QWidget *window, const KestLinearGradient &normal,
                                     const KestLinearGradient &other, const QString &text, QWidget *parent)
    : KestToolButton(normal, other, text, parent), m_window(window)
{
}

WindowGroupButton::~WindowGroupButton()
{
    forgetDeferredButton(this);
}

bool WindowGroupButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (WindowGroup *group = enclosingWindowGroup(m_window))
                group->showWidget(m_window, true);
        }
        event->ignore();
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        event->ignore();
        return false;
    default:
        return KestToolButton::event(event);
    }
}

WindowButton::WindowButton(QWidget *window, QWidget *parent, const QString &name)
    : QToolButton(parent), m_window(window)
{
    setObjectName(name);
    setAutoRaise(true);
    setIcon(commandIconSet(QStringLiteral("new-blank-file")));
    setText(window->windowTitle());
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (Edit *edit = asEdit(window))
        setToolTip(nativeFilePath(edit));
}
