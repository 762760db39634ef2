// Source lines for the loader's debugger come straight from the files, since the loader has
// no editor that could hold newer text.
#include "cli/TgtrunDebugger.h"

#include <QFile>

QString TgtrunMSP430Debugger::sourceLineText(const FilePath &file, int line)
{
    if (line < 1)
        return QString();
    QFile source(file.path());
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    for (int number = 1; !source.atEnd(); ++number) {
        const QByteArray text = source.readLine();
        if (number == line)
            return QString::fromLocal8Bit(text).remove(u'\n');
    }
    return QString();
}
