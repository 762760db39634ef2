// The IDE's application object. Besides the toolkit's own work it keeps user input away while a
// modal progress display runs (only the stop button and Escape get through), delivers the
// IDE's deferred events, runs context help on F1, passes USB arrivals and removals on as
// deviceChange, and makes the IDE a single instance per user and version.
#pragma once

#include "ide/shell/DeviceMonitor.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class SingleInstance;

// Runs a command's signal later, after the events already queued; a command destroyed
// meanwhile runs nothing.
class DeferredAction : public QEvent {
public:
    static const QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User);
    // `signal` is the name of a signal (or slot) of the object that takes no arguments.
    DeferredAction(QObject *object, const char *signal) : QEvent(EventType), m_object(object), m_signal(signal) {}
    // True when the object still existed and had the method.
    bool deliver() const;

private:
    QPointer<QObject> m_object;
    QByteArray m_signal;
};

class KestApplication : public QApplication {
    Q_OBJECT
public:
    enum DeviceType { UsbDevice = 0 };
    enum DeviceEvent { DeviceArrival = 0, DeviceRemoval = 1 };

    // Does not yet listen for other instances nor watch devices; start-up asks for both later.
    KestApplication(int &argc, char **argv);
    ~KestApplication() override;

    static KestApplication *instance();

    // The toolkit's messages go to "kest-ui.log" in the user directory from here on; start-up
    // calls it once the command line has fixed that directory.
    void startMessageLog();

    // "<company> <title> <version>": IDEs of other versions run side by side.
    static QString singleInstanceId();

    // Set by the main window for the length of a modal progress display.
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }

    // Single instance. `scope` names a user directory other than the default one, so that IDEs
    // started on throw-away user directories do not hand files to each other.
    void setInstanceScope(const QString &scope);
    // True when another instance of this id runs for the user (then this one holds nothing).
    bool isRunning();
    // Hands the text to the running instance; false when it did not take it in time.
    bool sendMessage(const QString &message, int timeoutMs = 5000);
    // From here on messages of later instances arrive as messageReceived.
    bool initialize();
    SingleInstance *singleInstance() const { return m_instance.get(); }

    // Watches USB devices through the source (the udev monitor when null is given and udev is
    // there); deviceChange follows.
    void watchDevices(std::unique_ptr<DeviceEventSource> source = nullptr);

    bool notify(QObject *receiver, QEvent *event) override;

    // An exception that leaves an event handler goes to the handler, which answers true when it
    // has reported it and the event loop can go on. Any other is kept, the event loops end, and
    // rethrowPendingException() throws it again once exec() has returned.
    using ExceptionHandler = std::function<bool(std::exception_ptr)>;
    void setExceptionHandler(ExceptionHandler handler) { m_exceptionHandler = std::move(handler); }
    void rethrowPendingException();

signals:
    void messageReceived(const QString &message);
    // Device type 0 (USB), event 0 arrival or 1 removal.
    void deviceChange(int deviceType, int deviceEvent);

private:
    bool swallowWhileBusy(QObject *receiver, QEvent *event);

    bool deliver(QObject *receiver, QEvent *event);

    ExceptionHandler m_exceptionHandler;
    std::exception_ptr m_pendingException;
    bool m_busy = false;
    QString m_scope;
    std::unique_ptr<SingleInstance> m_instance;
    DeviceMonitor *m_devices = nullptr;
};
