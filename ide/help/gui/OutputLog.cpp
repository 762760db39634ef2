#include "ide/help/gui/OutputLog.h"

OutputLog::OutputLog(QWidget *parent, const QString &name) : TextLogWidget(parent, name) {}

void OutputLog::append(const QString &text)
{
    appendText(text);
}

void OutputLog::append(const QString &text, QColor)
{
    appendText(text);
}

QString OutputLog::plainText() const
{
    QStringList lines;
    for (int i = 0; i < lineCount(); ++i)
        lines << stripControlSequences(lineText(i));
    return lines.join(QLatin1Char('\n'));
}
