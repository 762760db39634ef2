// The program's console while the window has no debug terminal widget: output is kept as
// text, and input is what was handed in, line by line.
#pragma once

#include "target/TargetIOServer.h"

#include <QString>

class BufferedTargetIOTerminal : public TargetIOServerTerminalInterface {
public:
    void writeText(const QString &text) override { m_output += text; }
    // The first completed line without its end (an empty line is empty, not null); null when
    // no line is complete.
    QString readLine() override
    {
        const qsizetype end = m_input.indexOf(u'\n');
        if (end < 0)
            return QString();
        QString line = m_input.left(end);
        if (line.isNull())
            line = QStringLiteral("");
        m_input.remove(0, end + 1);
        return line;
    }
    int completedLineCount() override { return int(m_input.count(u'\n')); }
    int takeCharacter() override
    {
        // Characters of a line being typed count before its end; a line end is 10.
        if (m_input.isEmpty())
            return 0;
        const int character = m_input.at(0).unicode();
        m_input.remove(0, 1);
        return character;
    }
    bool hasInput() override { return !m_input.isEmpty(); }

    void type(const QString &text) { m_input += text; }
    const QString &output() const { return m_output; }

private:
    QString m_output;
    QString m_input;
};
