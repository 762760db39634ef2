#include "ide/windows/TerminalWidget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTimer>

// The receive rules' view of the log.
class TerminalWidget::Screen : public TerminalScreen {
public:
    explicit Screen(TerminalWidget *log) : m_log(log) {}
    void appendText(const QString &text) override { m_log->appendText(text); }
    void removeLastCharacters(int count, bool countLineBreaks) override
    {
        m_log->removeLastCharacters(count, countLineBreaks);
    }
    int lastLineLength() const override { return int(m_log->lineText(m_log->lineCount() - 1).size()); }

private:
    TerminalWidget *m_log;
};

TerminalWidget::TerminalWidget(QWidget *parent, const QString &name)
    : TextLogWidget(parent, name), m_screen(std::make_unique<Screen>(this))
{
    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName(QStringLiteral("terminal-sense-timer"));
    connect(m_pollTimer, &QTimer::timeout, this, &TerminalWidget::poll);
    setCanPaste(true);
}

TerminalWidget::~TerminalWidget() = default;

bool TerminalWidget::open(int mode)
{
    if (m_open || !m_channel)
        return false;
    m_open = m_channel->open(mode);
    if (m_open)
        m_pollTimer->start(pollInterval);
    return m_open;
}

bool TerminalWidget::close()
{
    if (!m_open)
        return false;
    m_pollTimer->stop();
    if (m_channel)
        m_channel->close();
    m_open = false;
    return true;
}

void TerminalWidget::sendChar(char c)
{
    if (!m_channel || !m_open)
        return;
    if (m_channel->putChar(static_cast<unsigned char>(c)) != -1 && m_localEcho)
        receiveChar(c);
}

void TerminalWidget::sendString(const char *text)
{
    if (!text)
        return;
    for (; *text; ++text)
        sendChar(*text);
}

void TerminalWidget::pasteText(const QString &text)
{
    sendString(text.toLatin1().constData());
}

void TerminalWidget::receiveChar(char c)
{
    m_rules.receiveChar(*m_screen, c);
}

void TerminalWidget::poll()
{
    if (!m_channel)
        return;
    // One relayout and repaint for all that arrived since the last tick.
    beginUpdate();
    for (int n = 0; n < maximumBytesPerTick; ++n) {
        const int c = m_channel->getChar();
        if (c < 0)
            break;
        receiveChar(static_cast<char>(c));
    }
    endUpdate(0);
}

void TerminalWidget::keyPressEvent(QKeyEvent *event)
{
    TextLogWidget::keyPressEvent(event);
    const auto sendWithChannel = [this, event](char c) {
        event->accept();
        if (m_channel)
            sendChar(c);
    };
    if (isModifierKey(event->key()))
        return;
    switch (event->key()) {
    case Qt::Key_Backspace:
        sendWithChannel(8);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sendWithChannel(13);
        return;
    case Qt::Key_Delete:
        sendWithChannel(127);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // Tab, Escape and control chords are not sent: the Send Control menu sends control bytes.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return;
    if (isPrintableCharacter(typed)) {
        event->accept();
        sendString(typed.toLatin1().constData());
    }
}

void TerminalWidget::contextMenuEvent(QContextMenuEvent *event)
{
    event->ignore();
}

QString TerminalWidget::text() const
{
    QStringList lines;
    lines.reserve(lineCount());
    for (int line = 0; line < lineCount(); ++line)
        lines << stripControlSequences(lineText(line));
    return lines.join(QLatin1Char('\n'));
}
