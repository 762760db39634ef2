// The serial terminal's dock window: the screen, the serial channel and the eleven settings
// that configure both ("Terminal Emulator/..."), the Connect, Disconnect and Properties commands,
// a command per baud rate, parity, data bits and stop bits, the Send Control popup of the 32
// control codes and Send File. It gives the port up while the target interface is connected
// when a board's adapter shares the line.
#pragma once

#include "ide/shell/KestDockWindow.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

class EnvironmentSettings;
class KestAction;
class KestPopupMenu;
class PropertyClass;
class PropertyValue;
class PropertyValueAction;
class SerialTerminalWidgetIOImplementation;
class TerminalWidget;
class QTimer;
class QToolButton;

class TerminalEmulatorWindow : public KestDockWindow {
    Q_OBJECT
public:
    // The settings are registered with the environment settings when they are given (and
    // found there again by a second window); without them the window keeps its own values.
    TerminalEmulatorWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                           const QString &name, EnvironmentSettings *settings);
    ~TerminalEmulatorWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    // The port a fresh installation talks to: the first serial port present, else the usual
    // USB adapter's.
    static QString defaultPortName();

    TerminalWidget *terminal() const { return m_terminal; }
    SerialTerminalWidgetIOImplementation *channel() const { return m_channel.get(); }
    KestPopupMenu *sendMenu() const { return m_sendMenu; }
    KestAction *connectAction() const { return m_connect; }
    KestAction *disconnectAction() const { return m_disconnect; }
    KestAction *propertiesAction() const { return m_properties; }
    const QList<PropertyValue *> &values() const { return m_values; }
    // The setting of the key ("Terminal Emulator/Communications/Parity"); null for another.
    PropertyValue *setting(const QString &key) const;
    const QList<PropertyValueAction *> &settingActions() const { return m_settingActions; }
    QList<QToolButton *> controlButtons() const { return m_controlButtons; }
    bool reconnectPending() const { return m_reconnectPending; }
    bool isSendingFile() const { return !m_fileBytes.isEmpty(); }

    void applySettings();
    void updateActions();
    // Sends the file's bytes without echo, a slice between events so the window stays
    // responsive; throws HException "cannot open <name>" when the file cannot be read.
    void sendFile(const QString &path);
    // The context menu, filled as the right button shows it.
    void populateContextMenu(KestPopupMenu *menu);

public slots:
    void connectPort();
    void disconnectPort();
    void settingChanged(const QString &key);
    void properties();
    void preConnect();
    void onDisconnect();

private slots:
    void sendByte();
    void sendFile();
    void sendFileSlice();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    PropertyValue *makeSetting(PropertyClass *propertyClass);
    void makeSettingActions(const QString &key, const QString &nameFormat, const QString &tipFormat);
    void makeSendMenu();
    void reportConnectFailure(const QString &detail);
    QString settingText(const QString &key) const;

    TerminalWidget *m_terminal = nullptr;
    std::unique_ptr<SerialTerminalWidgetIOImplementation> m_channel;
    QList<PropertyValue *> m_values;
    KestPopupMenu *m_sendMenu = nullptr;
    int m_buttonCount = 0;
    QList<QToolButton *> m_controlButtons;
    KestAction *m_connect = nullptr;
    KestAction *m_disconnect = nullptr;
    KestAction *m_properties = nullptr;
    QList<PropertyValueAction *> m_settingActions;
    EnvironmentSettings *m_settings = nullptr;
    // Values made without settings, which live with the window.
    std::vector<std::unique_ptr<PropertyValue>> m_ownValues;
    std::vector<std::unique_ptr<PropertyClass>> m_ownClasses;
    bool m_reconnectPending = false;
    QByteArray m_fileBytes;
    qsizetype m_fileSent = 0;
    QTimer *m_fileTimer = nullptr;
};
