#include "ide/windows/TerminalEmulatorWindow.h"

#include "core/HException.h"
#include "core/HSerialLink.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/PropertyValueAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/windows/PropertyValueEditors.h"
#include "ide/windows/TerminalWidget.h"
#include "ide/windows/core/TerminalChannel.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/PageDialog.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const QString localEchoKey = QStringLiteral("Terminal Emulator/Local Echo");
const QString backscrollKey = QStringLiteral("Terminal Emulator/Backscroll Buffer Lines");
const QString lineFeedKey = QStringLiteral("Terminal Emulator/Line Feed On Carriage Return");
const QString portKey = QStringLiteral("Terminal Emulator/Communications/Port");
const QString baudKey = QStringLiteral("Terminal Emulator/Communications/Baud Rate");
const QString stopBitsKey = QStringLiteral("Terminal Emulator/Communications/Stop Bits");
const QString dataBitsKey = QStringLiteral("Terminal Emulator/Communications/Data Bits");
const QString parityKey = QStringLiteral("Terminal Emulator/Communications/Parity");
const QString flowKey = QStringLiteral("Terminal Emulator/Communications/Flow Control");
const QString dtrKey = QStringLiteral("Terminal Emulator/Communications/DTR");
const QString targetKey = QStringLiteral("Terminal Emulator/Communications/Port Used By Target Interface");

const char *const controlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
                                      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// A text through its table; anything else gives the fall-back.
int mapped(const QString &text, std::initializer_list<std::pair<const char *, int>> table, int otherwise)
{
    for (const auto &[choice, value] : table)
        if (text == QLatin1String(choice))
            return value;
    return otherwise;
}

// How long one slice of a file being sent may hold the event loop.
constexpr int fileSliceMs = 20;

} // namespace

TerminalEmulatorWindow::TerminalEmulatorWindow(const QString &title, const QPixmap &icon, const QString &commandId,
                                               QWidget *parent, const QString &name, EnvironmentSettings *settings)
    : KestDockWindow(title, icon, commandId, parent, name), m_settings(settings)
{
    if (m_settings)
        connect(m_settings, &EnvironmentSettings::settingChanged, this, &TerminalEmulatorWindow::settingChanged);

    const QString page = QStringLiteral("Windows");
    const QString group = QStringLiteral("Terminal Emulator Options");
    makeSetting(new PropertyClass(localEchoKey, page, group, QStringLiteral("Local Echo"),
                                  QStringLiteral("Displays every character typed before sending to the remote computer."),
                                  false));
    makeSetting(new PropertyClass(backscrollKey, PropertyClass::IntegerRange, 0, 10000, page, group,
                                  QStringLiteral("Backscroll Buffer Lines"),
                                  QStringLiteral("The number of lines you can see when you scroll backward."), 500));
    makeSetting(new PropertyClass(lineFeedKey, page, group, QStringLiteral("Line Feed On Carriage Return"),
                                  QStringLiteral("Append a line feed character when a carriage return character is received."),
                                  false));
    makeSetting(new PropertyClass(
        portKey, PropertyClass::COMPort, page, group, QStringLiteral("Port"),
        QStringLiteral("The serial port to use: the path of its device, e.g. /dev/ttyS0, /dev/ttyUSB0 or /dev/ttyACM0."),
        defaultPortName()));
    const auto enumeration = [&](const QString &key, const QStringList &choices, const QString &shortText,
                                 const QString &description, const QString &defaultText) {
        makeSetting(new PropertyClass(key, PropertyClass::Enumeration, choices, page, group, shortText, description,
                                      defaultText));
    };
    enumeration(baudKey,
                {"115200", "57600", "38400", "19200", "14400", "9600", "4800", "2400", "1200", "600", "300", "110"},
                QStringLiteral("Baud Rate"), QStringLiteral("Baud rate used when transmitting and receiving data."),
                QStringLiteral("9600"));
    enumeration(stopBitsKey, {"1", "1.5", "2"}, QStringLiteral("Stop Bits"),
                QStringLiteral("Number of stop bits to use when transmitting data."), QStringLiteral("1"));
    enumeration(dataBitsKey, {"5", "6", "7", "8"}, QStringLiteral("Data Bits"),
                QStringLiteral("Number of data bits to use when transmitting and receiving data."), QStringLiteral("8"));
    enumeration(parityKey, {"None", "Odd", "Even"}, QStringLiteral("Parity"),
                QStringLiteral("Parity used when transmitting and receiving data."), QStringLiteral("None"));
    enumeration(flowKey, {"None", "Xon/Xoff", "Hardware"}, QStringLiteral("Flow Control"),
                QStringLiteral("The flow control method to use."), QStringLiteral("None"));
    makeSetting(new PropertyClass(dtrKey, page, group, QStringLiteral("Set DTR"), QStringLiteral("Set the DTR signal."), true));
    makeSetting(new PropertyClass(targetKey, page, group, QStringLiteral("Port Used By Target Interface"),
                                  QStringLiteral("The COM port will be disconnected when the target interface is connected "
                                                 "and reconnected when the target interface is disconnected."),
                                  false));

    m_connect = new KestAction(QStringLiteral("Connect Port"), commandIconSet(QStringLiteral("go")),
                               QStringLiteral("&Connect%1"), QKeySequence(), this,
                               QStringLiteral("TerminalEmulatorConnect"));
    m_connect->setStatusTip(QStringLiteral("Connects the terminal emulator to the communication port."));
    connect(m_connect, &KestAction::activated, this, &TerminalEmulatorWindow::connectPort);
    m_disconnect = new KestAction(QStringLiteral("Disconnect Port"), commandIconSet(QStringLiteral("stop")),
                                  QStringLiteral("&Disconnect"), QKeySequence(), this,
                                  QStringLiteral("TerminalEmulatorDisconnect"));
    m_disconnect->setStatusTip(QStringLiteral("Disconnects the terminal emulator from the communication port."));
    connect(m_disconnect, &KestAction::activated, this, &TerminalEmulatorWindow::disconnectPort);
    m_properties = new KestAction(QStringLiteral("Properties"), commandIconSet(QStringLiteral("properties")),
                                  QStringLiteral("Pr&operties"), QKeySequence(), this,
                                  QStringLiteral("TerminalEmulatorProperties"));
    m_properties->setStatusTip(QStringLiteral("Displays the terminal emulator properties"));
    connect(m_properties, &KestAction::activated, this, &TerminalEmulatorWindow::properties);
    WidgetStrip *strip = toolStrip();
    m_connect->addTo(strip);
    m_disconnect->addTo(strip);
    strip->addSeparator();
    m_properties->addTo(strip);
    strip->addStretch(1);

    makeSettingActions(baudKey, QStringLiteral("TerminalEmulator%1Baud"), QStringLiteral("Sets the terminal emulator to %1 baud"));
    makeSettingActions(parityKey, QStringLiteral("TerminalEmulator%1Parity"),
                       QStringLiteral("Sets the terminal emulator to %1 parity"));
    makeSettingActions(dataBitsKey, QStringLiteral("TerminalEmulator%1DataBits"),
                       QStringLiteral("Sets the terminal emulator to %1 data bits"));
    makeSettingActions(stopBitsKey, QStringLiteral("TerminalEmulator%1StopBits"),
                       QStringLiteral("Sets the terminal emulator to %1 stop bits"));

    m_terminal = new TerminalWidget(this, QStringLiteral("terminal-emulator-screen"));
    contentsLayout()->addWidget(m_terminal, 100);
    setFocusProxy(m_terminal);
    if (QWidget *frame = m_terminal->parentWidget(); frame && frame != this)
        frame->setFocusProxy(m_terminal);
    m_channel = std::make_unique<SerialTerminalWidgetIOImplementation>();
    makeSendMenu();
    m_fileTimer = new QTimer(this);
    m_fileTimer->setSingleShot(true);
    connect(m_fileTimer, &QTimer::timeout, this, &TerminalEmulatorWindow::sendFileSlice);

    applySettings();
    m_terminal->setIOInterface(m_channel.get());
    updateActions();
}

TerminalEmulatorWindow::~TerminalEmulatorWindow()
{
    // The screen is deleted with the children after this body; it must not poll a channel
    // that is gone by then.
    m_terminal->close();
    m_terminal->setIOInterface(nullptr);
}

QString TerminalEmulatorWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

QString TerminalEmulatorWindow::defaultPortName()
{
    const std::vector<std::string> ports = listSerialPorts();
    return ports.empty() ? QStringLiteral("/dev/ttyUSB0") : COMPortEditor::portName(QString::fromStdString(ports.front()));
}

PropertyValue *TerminalEmulatorWindow::makeSetting(PropertyClass *propertyClass)
{
    PropertyValue *value = nullptr;
    if (m_settings) {
        if (PropertyValue *known = m_settings->findSetting(propertyClass->name())) {
            delete propertyClass;
            value = known;
        } else {
            m_settings->adoptClass(propertyClass);
            value = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
        }
    } else {
        m_ownClasses.emplace_back(propertyClass);
        m_ownValues.push_back(std::make_unique<SimplePropertyValue>(propertyClass, propertyClass->defaultText()));
        value = m_ownValues.back().get();
    }
    m_values << value;
    return value;
}

PropertyValue *TerminalEmulatorWindow::setting(const QString &key) const
{
    for (PropertyValue *value : m_values)
        if (value->propertyClass()->name() == key)
            return value;
    return nullptr;
}

QString TerminalEmulatorWindow::settingText(const QString &key) const
{
    PropertyValue *value = setting(key);
    if (!value)
        return QString();
    const QString text = value->value();
    return text.isEmpty() ? value->propertyClass()->defaultText() : text;
}

void TerminalEmulatorWindow::makeSettingActions(const QString &key, const QString &nameFormat, const QString &tipFormat)
{
    PropertyValue *value = setting(key);
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const QString &choice : value->propertyClass()->ownEnumerates()) {
        const QString word = choice == QLatin1String("None") ? QStringLiteral("No") : choice;
        auto *action = new PropertyValueAction(value, choice, choice, QKeySequence(), this, nameFormat.arg(word), m_settings);
        action->setText(choice);
        action->setToggleAction(true);
        action->setStatusTip(tipFormat.arg(key == parityKey ? word.toLower() : word));
        group->addAction(action);
        action->setOn(settingText(key) == choice);
        m_settingActions << action;
    }
}

void TerminalEmulatorWindow::makeSendMenu()
{
    m_sendMenu = new KestPopupMenu(this, QStringLiteral("TerminalEmulatorSendMenu"));
    m_sendMenu->setTitle(QStringLiteral("Send &Control"));
    GUIBuilder::registerObject(m_sendMenu);
    auto *panel = new QWidget(m_sendMenu);
    panel->setObjectName(QStringLiteral("terminal-send-panel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int code = 0; code < 32; ++code, ++m_buttonCount) {
        const QString text = QString::fromLatin1(controlNames[code]);
        auto *button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("terminal-send-") + text);
        button->setText(text);
        button->setToolTip(QStringLiteral("Send ") + text);
        button->setFixedSize(40, 20);
        button->setProperty("controlCode", m_buttonCount);
        connect(button, &QToolButton::clicked, this, &TerminalEmulatorWindow::sendByte);
        // Row 2 stays empty, a gap between the two halves of the codes.
        const int row = code < 16 ? code / 8 : code / 8 + 1;
        grid->addWidget(button, row, code % 8);
        m_controlButtons << button;
    }
    grid->setRowMinimumHeight(2, 6);
    auto *holder = new QWidgetAction(m_sendMenu);
    holder->setDefaultWidget(panel);
    m_sendMenu->addAction(holder);
}

void TerminalEmulatorWindow::applySettings()
{
    const bool wasOpen = m_terminal->isOpen();
    const int baud = mapped(settingText(baudKey),
                            {{"115200", 115200}, {"57600", 57600}, {"38400", 38400}, {"19200", 19200},
                             {"14400", 14400}, {"9600", 9600}, {"4800", 4800}, {"2400", 2400}, {"1200", 1200},
                             {"600", 600}, {"300", 300}, {"110", 110}},
                            9600);
    const int parity = mapped(settingText(parityKey), {{"None", 0}, {"Even", 1}, {"Odd", 2}}, 0);
    const int stopBits = mapped(settingText(stopBitsKey), {{"1", 0}, {"1.5", 1}, {"2", 2}}, 0);
    const int dataBits = mapped(settingText(dataBitsKey), {{"5", 5}, {"6", 6}, {"7", 7}}, 8);
    const int flow = mapped(settingText(flowKey), {{"Xon/Xoff", 1}, {"Hardware", 2}}, 0);
    if (wasOpen)
        disconnectPort();
    m_channel->baudRate = baud;
    m_channel->parity = parity;
    m_channel->stopBits = stopBits;
    m_channel->dataBits = dataBits;
    m_channel->flowControl = flow;
    m_channel->dtr = setting(dtrKey)->toBool();
    if (wasOpen)
        connectPort();
    m_terminal->setMaximumLines(setting(backscrollKey)->toInt());
    m_terminal->setLocalEcho(setting(localEchoKey)->toBool());
    m_terminal->setLineFeedOnCarriageReturn(setting(lineFeedKey)->toBool());
    updateActions();
}

void TerminalEmulatorWindow::updateActions()
{
    const bool open = m_terminal->isOpen();
    m_connect->setEnabled(!open);
    m_disconnect->setEnabled(open);
    m_sendMenu->setEnabled(open);
    m_sendMenu->menuAction()->setEnabled(open);
    const QString port = settingText(portKey);
    const QString argument = port + QStringLiteral(" (") + settingText(baudKey) + QLatin1Char(',')
                             + settingText(parityKey).left(1) + QLatin1Char(',') + settingText(dataBitsKey)
                             + QLatin1Char(',') + settingText(stopBitsKey) + QLatin1Char(')');
    m_connect->setTextArgument(argument);
    m_connect->setToolTip(QStringLiteral("Connect ") + argument);
    m_disconnect->setToolTip(QStringLiteral("Disconnect ") + port);
}

void TerminalEmulatorWindow::reportConnectFailure(const QString &detail)
{
    KestMessageBox::ask(KestMessageBox::Critical, this, QStringLiteral("Terminal Emulator"),
                        QStringLiteral("Connect failed"), detail);
}

void TerminalEmulatorWindow::connectPort()
{
    const QString port = settingText(portKey);
    m_channel->portName = port;
    try {
        if (!m_terminal->open(3))
            reportConnectFailure(QStringLiteral("Cannot connect to port '") + port + QStringLiteral("'."));
    } catch (const HException &error) {
        reportConnectFailure(QString::fromStdString(error.message()) + QLatin1Char('.'));
    }
    updateActions();
}

void TerminalEmulatorWindow::disconnectPort()
{
    m_terminal->close();
    updateActions();
}

void TerminalEmulatorWindow::settingChanged(const QString &key)
{
    if (key.startsWith(QLatin1String("Terminal Emulator")))
        applySettings();
}

void TerminalEmulatorWindow::properties()
{
    SimplePropertiesDialog dialog(QStringLiteral("Set terminal emulator properties"), window(), m_values,
                                  QStringLiteral("Terminal Emulator"));
    dialog.setObjectName(QStringLiteral("terminal-emulator-properties"));
    dialog.setWindowTitle(QStringLiteral("Terminal Emulator Properties"));
    dialog.exec();
}

void TerminalEmulatorWindow::preConnect()
{
    m_reconnectPending = setting(targetKey)->toBool() && m_terminal->isOpen();
    if (m_reconnectPending)
        disconnectPort();
}

void TerminalEmulatorWindow::onDisconnect()
{
    if (m_reconnectPending)
        connectPort();
}

void TerminalEmulatorWindow::sendByte()
{
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!button || !m_terminal->isOpen())
        return;
    m_channel->putChar(button->property("controlCode").toInt());
}

void TerminalEmulatorWindow::sendFile()
{
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        sendFile(path);
}

void TerminalEmulatorWindow::sendFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HException("cannot open " + path.toStdString());
    const QByteArray bytes = file.readAll();
    if (!m_terminal->isOpen() || bytes.isEmpty())
        return;
    // A second file waits behind what is still being sent of the first.
    m_fileBytes = m_fileBytes.mid(m_fileSent) + bytes;
    m_fileSent = 0;
    sendFileSlice();
}

void TerminalEmulatorWindow::sendFileSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (m_fileSent < m_fileBytes.size() && m_terminal->isOpen() && slice.elapsed() < fileSliceMs)
        m_channel->putChar(static_cast<unsigned char>(m_fileBytes[m_fileSent++]));
    if (m_fileSent < m_fileBytes.size() && m_terminal->isOpen()) {
        m_fileTimer->start(0);
        return;
    }
    // Done, or the port was closed: nothing more goes out.
    m_fileBytes.clear();
    m_fileSent = 0;
}

void TerminalEmulatorWindow::populateContextMenu(KestPopupMenu *menu)
{
    menu->addAction(m_connect);
    menu->addAction(m_disconnect);
    menu->addSeparator();
    m_terminal->populateContextMenu(menu);
    menu->addSeparator();
    menu->addMenu(m_sendMenu);
    m_sendMenu->menuAction()->setEnabled(m_terminal->isOpen());
    QAction *file = menu->addAction(QStringLiteral("Send &File"));
    connect(file, &QAction::triggered, this, qOverload<>(&TerminalEmulatorWindow::sendFile));
    menu->addSeparator();
    menu->addAction(m_properties);
}

void TerminalEmulatorWindow::contextMenuEvent(QContextMenuEvent *event)
{
    KestPopupMenu menu(this, QStringLiteral("terminal-emulator-menu"));
    populateContextMenu(&menu);
    menu.clearAccelerators();
    menu.exec(event->globalPos());
}
