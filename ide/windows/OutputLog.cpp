#include "ide/windows/OutputLog.h"

OutputLog::OutputLog(QWidget *parent, const QString &name) : TextLogWidget(parent, name) {}

void OutputLog::append(const QString &text)
{
    appendText(text);
}

void OutputLog::append(const QString &text, QColor)
{
    appendText(text);
}
