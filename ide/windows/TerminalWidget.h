// The serial terminal's screen: a glass teletype on the text log. Received bytes are shown by
// the terminal's receive rules (CR, LF and BS here, printable characters and ESC passed to the
// log, which renders its escape sequences); typed keys and pasted text go to the channel.
#pragma once

#include "ide/help/gui/TextLogWidget.h"
#include "ide/windows/core/TerminalChannel.h"

#include <memory>

class QTimer;

class TerminalWidget : public TextLogWidget {
    Q_OBJECT
    // The lines as shown, escape sequences left out, joined by line feeds (the step driver
    // prints it).
    Q_PROPERTY(QString text READ text)
public:
    // How much one poll tick shows at most: far more than a port at 115,200 baud brings in a
    // tick, so its buffer never overflows while the display catches up.
    static constexpr int maximumBytesPerTick = 64 * 1024;
    static constexpr int pollInterval = 100;

    explicit TerminalWidget(QWidget *parent = nullptr, const QString &name = QString());
    ~TerminalWidget() override;

    void setIOInterface(TerminalWidgetIOInterface *channel) { m_channel = channel; }
    TerminalWidgetIOInterface *ioInterface() const { return m_channel; }
    void setLocalEcho(bool on) { m_localEcho = on; }
    bool localEcho() const { return m_localEcho; }
    void setLineFeedOnCarriageReturn(bool on) { m_rules.setLineFeedOnCarriageReturn(on); }
    bool lineFeedOnCarriageReturn() const { return m_rules.lineFeedOnCarriageReturn(); }
    int carriageReturnState() const { return m_rules.carriageReturnState(); }

    // False when already open; the channel's exceptions pass through with the widget closed.
    bool open(int mode);
    // False when not open.
    bool close();
    bool isOpen() const { return m_open; }
    QTimer *pollTimer() const { return m_pollTimer; }

    void pasteText(const QString &text) override;
    virtual void sendString(const char *text);
    // Dropped while closed; echoed when sent and local echo is on.
    virtual void sendChar(char c);
    virtual void receiveChar(char c);

    QString text() const;

public slots:
    void poll();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The window around the screen has the terminal's menu.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    class Screen;

    QTimer *m_pollTimer = nullptr;
    TerminalWidgetIOInterface *m_channel = nullptr;
    bool m_localEcho = false;
    bool m_open = false;
    TerminalReceiveRules m_rules;
    std::unique_ptr<Screen> m_screen;
};
