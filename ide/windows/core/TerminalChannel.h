// The byte channel of the serial terminal and its serial implementation over the core's
// HSerialLink, and the rules by which received bytes reach the terminal's screen: the screen
// interprets carriage return, line feed and backspace itself and passes printable characters
// and ESC on to its log, which renders the escape sequences it knows.
#pragma once

#include <QString>

#include <memory>

class HSerialLink;

// Where the terminal's bytes go and come from. getChar never blocks.
class TerminalWidgetIOInterface {
public:
    virtual ~TerminalWidgetIOInterface() = default;
    virtual bool open(int mode) = 0;
    virtual bool close() = 0;
    // The next received byte as 0-255, or -1 when none is available.
    virtual int getChar() = 0;
    // Sends the low 8 bits of c; c on success, -1 on failure.
    virtual int putChar(int c) = 0;
};

class SerialTerminalWidgetIOImplementation : public TerminalWidgetIOInterface {
public:
    SerialTerminalWidgetIOImplementation();
    ~SerialTerminalWidgetIOImplementation() override;

    // The mode is ignored. Throws HException when the port cannot be opened or configured.
    bool open(int mode) override;
    bool close() override;
    int getChar() override;
    int putChar(int c) override;

    QString portName;
    int baudRate = 9600;
    int dataBits = 8;
    int parity = 0;
    int stopBits = 0;
    int flowControl = 0;
    bool dtr = true;

    HSerialLink *link() const { return m_link.get(); }

private:
    std::unique_ptr<HSerialLink> m_link;
};

// What the receive rules do to the screen's text.
class TerminalScreen {
public:
    virtual ~TerminalScreen() = default;
    // Text without CR or BS: printable characters, ESC and line feeds.
    virtual void appendText(const QString &text) = 0;
    virtual void removeLastCharacters(int count, bool countLineBreaks) = 0;
    virtual int lastLineLength() const = 0;
};

// The glass-teletype rules of received bytes, with the carriage return that waits for the
// byte after it.
class TerminalReceiveRules {
public:
    void receiveChar(TerminalScreen &screen, char c);

    void setLineFeedOnCarriageReturn(bool on) { m_lineFeedOnCarriageReturn = on; }
    bool lineFeedOnCarriageReturn() const { return m_lineFeedOnCarriageReturn; }
    // 0 nothing pending, 1 a carriage return waits for the next byte.
    int carriageReturnState() const { return m_carriageReturnState; }

private:
    bool m_lineFeedOnCarriageReturn = false;
    int m_carriageReturnState = 0;
};
