#include "ide/windows/core/TerminalChannel.h"

#include "core/HSerialLink.h"

SerialTerminalWidgetIOImplementation::SerialTerminalWidgetIOImplementation() = default;

SerialTerminalWidgetIOImplementation::~SerialTerminalWidgetIOImplementation() = default;

bool SerialTerminalWidgetIOImplementation::open(int)
{
    auto link = std::make_unique<HSerialLink>(portName.toLatin1().toStdString(), baudRate, dataBits, parity,
                                              stopBits, flowControl);
    // Reading never waits: the terminal polls from the GUI thread.
    link->setTimeouts(0, 100);
    // A port without modem lines (a pseudo-terminal) has no DTR to set, which is no failure.
    (void)link->setDtr(dtr);
    m_link = std::move(link);
    return true;
}

bool SerialTerminalWidgetIOImplementation::close()
{
    m_link.reset();
    return true;
}

int SerialTerminalWidgetIOImplementation::getChar()
{
    if (!m_link)
        return -1;
    unsigned char byte = 0;
    return m_link->read(&byte, 1) == 1 ? int(byte) : -1;
}

int SerialTerminalWidgetIOImplementation::putChar(int c)
{
    if (!m_link)
        return -1;
    const unsigned char byte = static_cast<unsigned char>(c & 0xff);
    return m_link->write(&byte, 1) == 1 ? c : -1;
}

void TerminalReceiveRules::receiveChar(TerminalScreen &screen, char c)
{
    constexpr char lineFeed = 10, backspace = 8, carriageReturn = 13, escape = 27;
    // Signed whatever the platform's char: bytes 0x80-0xFF count as below 32.
    const int code = static_cast<signed char>(c);
    if (c == lineFeed) {
        screen.appendText(QStringLiteral("\n"));
        m_carriageReturnState = 0;
    } else if (c == backspace) {
        screen.removeLastCharacters(1, true);
        m_carriageReturnState = 0;
    } else if (c == carriageReturn) {
        if (m_lineFeedOnCarriageReturn) {
            screen.appendText(QStringLiteral("\n"));
            m_carriageReturnState = 0;
        } else {
            m_carriageReturnState = 1;
        }
    } else if (m_carriageReturnState == 0) {
        if (code >= 32 || c == escape)
            screen.appendText(QString(QChar::fromLatin1(c)));
    } else {
        // The carriage return's effect: what follows overwrites the line.
        screen.removeLastCharacters(screen.lastLineLength(), false);
        if (code >= 32)
            screen.appendText(QString(QChar::fromLatin1(c)));
        m_carriageReturnState = 0;
    }
}
