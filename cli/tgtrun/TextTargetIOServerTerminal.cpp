// The console line editor of a debug-I/O session: keys are taken only when the session asks
// for input, so the program's output and the typed line never fight over the cursor.
#include "cli/tgtrun/TextTargetIOServerTerminal.h"

#include <utility>

TextTargetIOServerTerminal::TextTargetIOServerTerminal(const QStringList &programArguments, KeySource keys,
                                                       bool interactive, std::FILE *output)
    : m_arguments(programArguments), m_keys(std::move(keys)), m_interactive(interactive), m_output(output)
{
    m_server.startSession(programArguments);
}

TextTargetIOServerTerminal::~TextTargetIOServerTerminal() = default;

void TextTargetIOServerTerminal::write(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), m_output);
}

void TextTargetIOServerTerminal::writeText(const QString &text)
{
    write(text);
    flush();
}

void TextTargetIOServerTerminal::takeKeystrokes()
{
    // The line editor is for a person at a terminal; piped input reaches the program byte for
    // byte, only split into lines at its own newlines.
    if (m_keys)
        for (int code; m_lines.size() <= maxWaitingLines && (code = m_keys()) >= 0;) {
            if (m_interactive)
                handleKey(code);
            else
                takeByte(code);
        }
    if (m_inputEnded && !m_lines.last().isEmpty())
        completeLine(false);
}

void TextTargetIOServerTerminal::completeLine(bool ended)
{
    m_lineEnds.push_back(ended);
    m_lines.append(QString());
    m_cursor = 0;
}

void TextTargetIOServerTerminal::takeByte(int code)
{
    if (code == '\n') {
        completeLine(true);
        return;
    }
    // A longer run is handed on as a line of its own for line readers, but a character reader
    // gets no newline that the input did not hold.
    if (m_lines.last().size() >= maxLineLength)
        completeLine(false);
    m_lines.last().append(QChar(char16_t(code & 0xFF)));
}

QString TextTargetIOServerTerminal::readLine()
{
    takeKeystrokes();
    if (m_lines.size() < 2)
        return QString();
    const QString line = m_lines.takeFirst();
    m_lineEnds.pop_front();
    if (!line.isEmpty() && (m_history.isEmpty() || m_history.last() != line))
        m_history.append(line);
    m_historyPosition = int(m_history.size());
    // Never a null text for a completed line: null means "nothing yet".
    return line.isNull() ? QStringLiteral("") : line;
}

int TextTargetIOServerTerminal::completedLineCount()
{
    takeKeystrokes();
    return int(m_lines.size()) - 1;
}

int TextTargetIOServerTerminal::takeCharacter()
{
    takeKeystrokes();
    for (;;) {
        if (!m_lines.first().isEmpty()) {
            const QChar c = m_lines.first().at(0);
            m_lines.first().remove(0, 1);
            return c.unicode();
        }
        if (m_lines.size() < 2)
            return m_inputEnded ? -1 : 0;
        m_lines.removeFirst();
        const bool ended = m_lineEnds.front();
        m_lineEnds.pop_front();
        if (ended)
            return '\n';
    }
}

bool TextTargetIOServerTerminal::hasInput()
{
    takeKeystrokes();
    return m_lines.size() > 1 || !m_lines.first().isEmpty();
}

void TextTargetIOServerTerminal::programExited(int status)
{
    m_exitCode = status;
    m_programExited = true;
    m_exitRequested = true;
}

void TextTargetIOServerTerminal::endOfInput()
{
    m_inputEnded = true;
}

void TextTargetIOServerTerminal::setPrompt(const QString &text)
{
    if (!m_interactive)
        return;
    m_prompt = text;
    writeText(text);
}

void TextTargetIOServerTerminal::printLines(const QStringList &lines)
{
    for (qsizetype i = 0; i < m_prompt.size(); ++i)
        write(QStringLiteral("\b \b"));
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        write(line + u'\n');
        flush();
    }
    if (!m_prompt.isEmpty())
        write(m_prompt);
    flush();
}

void TextTargetIOServerTerminal::replaceLine(const QString &text)
{
    for (qsizetype i = 0; i < m_lines.last().size(); ++i)
        write(QStringLiteral("\b \b"));
    m_lines.last() = text;
    m_cursor = int(text.size());
    write(text);
    flush();
}

void TextTargetIOServerTerminal::handleKey(int code)
{
    QString &line = m_lines.last();
    if (m_extended) {
        m_extended = false;
        switch (code) {
        case 72:
            if (m_historyPosition > 0)
                replaceLine(m_history.at(--m_historyPosition));
            break;
        case 80:
            if (m_historyPosition < int(m_history.size()) - 1) {
                replaceLine(m_history.at(++m_historyPosition));
            } else if (m_historyPosition == int(m_history.size()) - 1) {
                replaceLine(QString());
                ++m_historyPosition;
            }
            break;
        case 75:
            if (m_cursor > 0) {
                --m_cursor;
                write(QStringLiteral("\b"));
                flush();
            }
            break;
        case 77:
            if (m_cursor < line.size()) {
                write(line.mid(m_cursor, 1));
                ++m_cursor;
                flush();
            }
            break;
        default:
            break;
        }
        return;
    }
    if (code == 0 || code == 224) {
        m_extended = true;
        return;
    }
    if (code == 8 || code == 127) {
        if (m_cursor == 0)
            return;
        --m_cursor;
        const qsizetype tail = line.size() - m_cursor;
        write(QStringLiteral("\b") + QString(tail, u' ') + QString(tail, u'\b'));
        line.remove(m_cursor, 1);
        const QString rest = line.mid(m_cursor);
        write(rest + QString(rest.size(), u'\b'));
        flush();
        return;
    }
    if (code == 10 || code == 13) {
        completeLine(true);
        if (m_interactive) {
            write(QStringLiteral("\n"));
            flush();
            write(m_prompt);
            flush();
        }
        return;
    }
    if (code == 4) {
        // Ctrl-D at the start of a line ends typed input, as it does on a terminal in its
        // normal mode: a program reading to the end of its input can finish.
        if (m_interactive && line.isEmpty())
            endOfInput();
        return;
    }
    if (code >= 32 && code <= 126) {
        if (line.size() >= maxLineLength) {
            if (m_interactive)
                return;
            completeLine(false);
        }
        QString &typed = m_lines.last();
        typed.insert(m_cursor, QChar(code));
        ++m_cursor;
        if (m_interactive) {
            const QString rest = typed.mid(m_cursor - 1);
            write(rest + QString(rest.size() - 1, u'\b'));
            flush();
        }
    }
}
