#include "ide/shell/KestApplication.h"

#include "core/ApplicationPaths.h"
#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/shell/DeviceMonitor.h"
#include "ide/shell/KestWindow.h"
#include "core/instance/SingleInstance.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPixmapCache>

#include <utility>

bool DeferredAction::deliver() const
{
    if (!m_object)
        return false;
    return QMetaObject::invokeMethod(m_object.data(), m_signal.constData(), Qt::DirectConnection);
}

KestApplication::KestApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The toolkit's own plug-ins stay reachable; the installation's come first.
    addLibraryPath(installationDirectory() + QStringLiteral("/bin"));
}

void KestApplication::startMessageLog()
{
    // Users never see the toolkit's messages, but they are the only report of faults in
    // kest.xml: they go to a log in the user directory (stderr with TARVEX_UI_DEBUG).
    installUserInterfaceMessageLog();
}

KestApplication::~KestApplication() = default;

KestApplication *KestApplication::instance()
{
    return qobject_cast<KestApplication *>(QCoreApplication::instance());
}

QString KestApplication::singleInstanceId()
{
    return companyName() + u' ' + productTitle() + u' ' + versionText();
}

void KestApplication::setInstanceScope(const QString &scope)
{
    if (!m_instance)
        m_scope = scope;
}

bool KestApplication::isRunning()
{
    if (!m_instance) {
        m_instance = std::make_unique<SingleInstance>(singleInstanceId(), m_scope);
        connect(m_instance.get(), &SingleInstance::messageReceived, this, &KestApplication::messageReceived);
    }
    return m_instance->isRunning();
}

bool KestApplication::sendMessage(const QString &message, int timeoutMs)
{
    isRunning();
    return m_instance->sendMessage(message, timeoutMs);
}

bool KestApplication::initialize()
{
    if (isRunning())
        return false;
    return m_instance->listen();
}

void KestApplication::watchDevices(std::unique_ptr<DeviceEventSource> source)
{
    delete m_devices;
    m_devices = nullptr;
    if (!source)
        source = createUsbDeviceSource();
    if (!source)
        return;
    m_devices = new DeviceMonitor(std::move(source), this);
    connect(m_devices, &DeviceMonitor::deviceChange, this, &KestApplication::deviceChange);
}

namespace {

bool isStopButton(QObject *receiver)
{
    return receiver && receiver->objectName() == QLatin1String("stop-button");
}

} // namespace

bool KestApplication::swallowWhileBusy(QObject *receiver, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Timer:
        // List views animate and scroll on timers; everything else waits.
        return !(receiver->parent() && qobject_cast<QAbstractItemView *>(receiver->parent()));
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return !isStopButton(receiver);
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            if (KestWindow *window = kestWindow())
                window->cancelOperation();
        key->accept();
        return true;
    }
    default:
        return false;
    }
}

bool KestApplication::notify(QObject *receiver, QEvent *event)
{
    // Exceptions never unwind through the toolkit's event dispatching: they are reported here,
    // or kept for the code that runs the event loop.
    try {
        return deliver(receiver, event);
    } catch (...) {
        std::exception_ptr exception = std::current_exception();
        if (m_exceptionHandler && m_exceptionHandler(exception))
            return false;
        if (!m_pendingException)
            m_pendingException = exception;
        QCoreApplication::exit(1);
        return false;
    }
}

void KestApplication::rethrowPendingException()
{
    if (std::exception_ptr exception = std::exchange(m_pendingException, nullptr))
        std::rethrow_exception(exception);
}

bool KestApplication::deliver(QObject *receiver, QEvent *event)
{
    if (m_busy && swallowWhileBusy(receiver, event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
            key->accept();
            if (KestWindow *window = kestWindow())
                window->helpHelpClicked();
        }
        break;
    }
    case DeferredAction::EventType:
        if (closingDown())
            break;
        if (auto *action = dynamic_cast<DeferredAction *>(event)) {
            action->deliver();
            return true;
        }
        if (auto *focus = dynamic_cast<DeferredFocusEvent *>(event)) {
            focus->deliver();
            return true;
        }
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}
