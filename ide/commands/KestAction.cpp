// Commands: texts and keys by name, the "%1" argument and the badge of the menu text, the
// alternate key, and the tool buttons a command makes for itself and keeps in step.
#include "ide/commands/KestAction.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/LivePointers.h"

#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

namespace {

const QChar badgeMark(0x21E5);

// The plain button of ribbon panels and the menu bar.
QToolButton *makePlainButton(KestAction *command, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setFixedSize(22, 22);
    button->setIcon(command->icon());
    button->setText(command->text());
    button->setCheckable(command->isCheckable());
    button->setEnabled(command->isEnabled());
    button->setBackgroundRole(QPalette::Window);
    button->setToolTip(command->text());
    button->setAutoRaise(true);
    return button;
}

} // namespace

KestAction::KestAction(const QIcon &icon, QObject *parent, const QString &name, bool toggle) : QAction(parent)
{
    init(toggle, name);
    setIcon(icon);
    GUIBuilder::registerObject(this);
    loadTexts(name);
}

KestAction::KestAction(QObject *parent, const QString &name, bool toggle) : QAction(parent)
{
    init(toggle, name);
    GUIBuilder::registerObject(this);
    loadTexts(name);
}

KestAction::KestAction(const QString &text, const QString &menuText, const QKeySequence &accel,
                       const QKeySequence &alternate, QObject *parent, const QString &name, bool toggle)
    : KestAction(text, QIcon(), menuText, accel, alternate, parent, name, toggle)
{
}

KestAction::KestAction(const QString &text, const QString &menuText, const QKeySequence &accel, QObject *parent,
                       const QString &name, bool toggle)
    : KestAction(text, QIcon(), menuText, accel, QKeySequence(), parent, name, toggle)
{
}

KestAction::KestAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &accel,
                       QObject *parent, const QString &name, bool toggle)
    : KestAction(text, icon, menuText, accel, QKeySequence(), parent, name, toggle)
{
}

KestAction::KestAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &accel,
                       const QKeySequence &alternate, QObject *parent, const QString &name, bool toggle)
    : QAction(parent)
{
    init(toggle, name);
    setIcon(icon);
    setIconText(text);
    QAction::setText(formatText(menuText, QString()));
    m_menuTextFormat = menuText;
    setAccel(accel);
    if (!alternate.isEmpty())
        setAlternateAccel(alternate);
    GUIBuilder::registerObject(this);
}

KestAction::~KestAction() = default;

void KestAction::init(bool toggle, const QString &name)
{
    setObjectName(name);
    setCheckable(toggle);
    connect(this, &QAction::changed, this, &KestAction::updateButtons);
    connect(this, &QAction::toggled, this, &KestAction::updateButtons);
    connect(this, &QAction::enabledChanged, this, &KestAction::enableChanged);
    connect(this, &QAction::triggered, this, [this] {
        if (!isCheckable())
            emit activated();
    });
}

void KestAction::loadTexts(const QString &name)
{
    if (name.isEmpty())
        return;
    setText(guiText(name + QLatin1String(".text")));
    setMenuText(guiText(name + QLatin1String(".menu")));
    setBadge(guiText(name + QLatin1String(".badge")));
    const QString status = guiText(name + QLatin1String(".status"));
    if (!status.isEmpty()) {
        setToolTip(guiText(name + QLatin1String(".tip")));
        setStatusTip(status);
    } else {
        setStatusTip(guiText(name + QLatin1String(".tip")));
    }
    const QString key = guiText(name + QLatin1String(".key"));
    if (!key.isNull()) {
        const QKeySequence sequence = keyFromText(key);
        // Meta combinations are reserved for the desktop; they stay uninstalled.
        if (sequence.isEmpty() || !(sequence[0].keyboardModifiers() & Qt::MetaModifier))
            setAccel(sequence);
    }
    const QString alternate = guiText(name + QLatin1String(".alt"));
    if (!alternate.isNull())
        setAlternateAccel(keyFromText(alternate));
}

QString KestAction::formatText(const QString &format, const QString &argument)
{
    if (!format.contains(QLatin1String("%1")))
        return format;
    QString result = format;
    return result.replace(QLatin1String("%1"), argument.isEmpty() ? QString() : QLatin1Char(' ') + argument);
}

QKeySequence KestAction::keyFromText(const QString &text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    for (int i = 0; i < sequence.count(); ++i) {
        if (sequence[i].key() == Qt::Key_unknown)
            return {};
    }
    return sequence;
}

void KestAction::setMenuText(const QString &text)
{
    m_menuTextFormat = text;
    if (!text.contains(QLatin1String("%1"))) {
        QAction::setText(text);
        return;
    }
    const QString shown = formatText(text, m_textArgument);
    if (shown != QAction::text())
        QAction::setText(shown);
}

void KestAction::setTextArgument(const QString &argument)
{
    m_textArgument = argument;
    QString escaped = argument;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction::setText(formatText(m_menuTextFormat, escaped));
}

void KestAction::setBadge(const QString &badge)
{
    m_badge = badge;
    updateButtons();
    QString format = m_menuTextFormat;
    const qsizetype mark = format.indexOf(badgeMark);
    if (mark >= 0)
        format.truncate(mark);
    if (!badge.isEmpty())
        format += badgeMark + badge;
    setMenuText(format);
}

QList<KestAction *> KestAction::badgeList()
{
    QList<KestAction *> list;
    for (QWidget *window : QApplication::topLevelWidgets())
        for (KestAction *command : window->findChildren<KestAction *>())
            if (!command->badge().isEmpty())
                list.append(command);
    return list;
}

void KestAction::setToolTip(const QString &tip)
{
    QAction::setToolTip(tip);
    updateButtons();
}

void KestAction::applyShortcuts(const QKeySequence &accel)
{
    if (m_alternateKey.isEmpty())
        setShortcut(accel);
    else
        setShortcuts({accel, m_alternateKey});
}

void KestAction::setAccel(const QKeySequence &key)
{
    const bool enabled = isEnabled();
    applyShortcuts(key);
    setEnabled(enabled);
}

void KestAction::setAlternateAccel(const QKeySequence &key)
{
    const QKeySequence accel = shortcut();
    m_alternateKey = key;
    applyShortcuts(accel);
}

void KestAction::setOn(bool on)
{
    if (on != isChecked())
        setChecked(on);
}

void KestAction::updateButtons()
{
    for (const QPointer<QToolButton> &button : std::as_const(m_buttons)) {
        if (!button)
            continue;
        button->setEnabled(isEnabled());
        button->setCheckable(isCheckable());
        if (isCheckable())
            button->setChecked(isChecked());
        button->setText(text());
        button->setIcon(icon());
        button->setToolTip(QString());
        button->setToolTip(toolTip());
    }
}

QList<QToolButton *> KestAction::buttons() const
{
    return livePointers(m_buttons);
}

void KestAction::connectButton(QToolButton *button)
{
    connect(button, &QObject::destroyed, this, &KestAction::objectDestroyed);
    connect(button, &QToolButton::clicked, this, &KestAction::activate);
    connect(button, &QToolButton::toggled, this, &KestAction::toolToggled);
}

void KestAction::addButton(QToolButton *button, QWidget *container)
{
    m_buttons.append(button);
    addedTo(button, container);
}

void KestAction::addedTo(QWidget *, QWidget *)
{
}

bool KestAction::addTo(QWidget *container)
{
    if (auto *panel = dynamic_cast<FluentPanel *>(container)) {
        QToolButton *button = makePlainButton(this, panel);
        connectButton(button);
        panel->addButton(button);
        addButton(button, container);
        return true;
    }
    if (auto *strip = qobject_cast<WidgetStrip *>(container)) {
        if (icon().isNull()) {
            createStripButton(strip, false);
            return true;
        }
        auto *button = new KestToolButton(strip, QLatin1String("ToolButton-") + objectName());
        int width = kitMacLook() ? 30 : 22;
        if (auto *dropdown = qobject_cast<DropdownAction *>(this); dropdown && dropdown->popupDelay() == 0)
            width = kitMacLook() ? 40 : 32;
        button->setFixedSize(width, 22);
        button->setIcon(icon());
        button->setText(text());
        button->setCheckable(isCheckable());
        button->setEnabled(isEnabled());
        button->setBackgroundRole(QPalette::Window);
        button->setToolTip(toolTip());
        button->setAutoRaise(true);
        connectButton(button);
        strip->addWidget(button, 0);
        addButton(button, container);
        if (m_context)
            connect(button, &KestToolButton::shiftClicked, m_context, [context = m_context] {
                if (context)
                    QMetaObject::invokeMethod(context, "activated");
            });
        return true;
    }
    if (auto *bar = qobject_cast<QMenuBar *>(container)) {
        QToolButton *button = makePlainButton(this, bar);
        connectButton(button);
        auto *item = new QWidgetAction(bar);
        item->setDefaultWidget(button);
        bar->addAction(item);
        addButton(button, container);
        return true;
    }
    if (auto *toolbar = qobject_cast<QToolBar *>(container)) {
        // The toolbar makes and updates the button; a variant still gets to dress it.
        toolbar->addAction(this);
        if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(this)))
            addedTo(button, container);
        return true;
    }
    if (qobject_cast<QMenu *>(container)) {
        container->addAction(this);
        return true;
    }
    qWarning("QAction::addTo(), unknown object");
    return false;
}

QToolButton *KestAction::createStripButton(QWidget *container, bool big)
{
    QToolButton *button = nullptr;
    if (auto *panel = dynamic_cast<FluentPanel *>(container)) {
        auto *fluent = new FluentToolButton(panel);
        if (big) {
            fluent->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            fluent->setIconSize(QSize(32, 32));
            fluent->setFixedSize(60, 80);
        } else {
            fluent->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            fluent->setFixedHeight(24);
        }
        button = fluent;
    } else if (auto *strip = qobject_cast<WidgetStrip *>(container)) {
        auto *labelled = new KestToolButton(strip);
        labelled->setFixedHeight(24);
        labelled->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (m_context)
            connect(labelled, &KestToolButton::shiftClicked, m_context, [context = m_context] {
                if (context)
                    QMetaObject::invokeMethod(context, "activated");
            });
        button = labelled;
    } else {
        addTo(container);
        return nullptr;
    }
    button->setIcon(icon());
    button->setText(text());
    button->setCheckable(isCheckable());
    button->setEnabled(isEnabled());
    button->setToolTip(text());
    button->setAutoRaise(true);
    connectButton(button);
    if (auto *panel = dynamic_cast<FluentPanel *>(container))
        panel->addButton(button);
    else
        static_cast<WidgetStrip *>(container)->addWidget(button, 0);
    addButton(button, container);
    return button;
}

void KestAction::activate()
{
    if (!isEnabled())
        return;
    if (m_focusesWindow) {
        if (auto *widget = qobject_cast<QWidget *>(sender())) {
            for (QWidget *w = widget; w; w = w->parentWidget()) {
                if (w->inherits("KestDockWindow") || w->inherits("WindowGroup")) {
                    w->setFocus();
                    break;
                }
            }
        }
    }
    if (!isCheckable())
        emit activated();
}

void KestAction::toolToggled(bool on)
{
    if (isCheckable())
        setOn(on);
}

void KestAction::objectDestroyed(QObject *)
{
    // The button is no QToolButton any more while it signals its end, so it is not compared (that
    // would take its guard's pointer as one); its guard clears once the signal is over.
    auto dropEnded = [this] {
        m_buttons.removeIf([](const QPointer<QToolButton> &button) { return button.isNull(); });
    };
    dropEnded();
    QTimer::singleShot(0, this, dropEnded);
}

DeferredKestAction::DeferredKestAction(const QIcon &icon, QObject *parent, const QString &name, bool toggle)
    : KestAction(icon, parent, name, toggle)
{
    connect(this, &KestAction::activated, this, &DeferredKestAction::onActivated);
}

DeferredKestAction::DeferredKestAction(QObject *parent, const QString &name, bool toggle)
    : KestAction(parent, name, toggle)
{
    connect(this, &KestAction::activated, this, &DeferredKestAction::onActivated);
}

void DeferredKestAction::onActivated()
{
    // Level 1 is the main loop; anything deeper is a menu, a dialog or another nested loop.
    if (QThread::currentThread()->loopLevel() >= 2) {
        QTimer::singleShot(0, this, &DeferredKestAction::onActivated);
        return;
    }
    emit deferredActivated();
}
