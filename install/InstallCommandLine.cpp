#include "install/InstallCommandLine.h"

quint64 parseHexadecimalPrefix(const QString &text)
{
    quint64 value = 0;
    for (const QChar c : text) {
        const int digit = c.isDigit() ? c.digitValue()
                          : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0)
            break;
        value = value * 16 + quint64(digit);
    }
    return value;
}

InstallCommandLine InstallCommandLine::parse(const QStringList &arguments)
{
    InstallCommandLine line;
    if (!arguments.isEmpty())
        line.programPath = arguments.first();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("-modify")) {
            line.modify = true;
        } else if (argument == QLatin1String("-remove")) {
            line.remove = true;
        } else if (argument == QLatin1String("-repair")) {
            line.repair = true;
        } else if (argument == QLatin1String("-no-upgrade")) {
            line.noUpgrade = true;
        } else if (argument == QLatin1String("--data-file")) {
            if (hasValue)
                line.dataFile = arguments.at(++i);
        } else if (argument == QLatin1String("--data-offset")) {
            if (hasValue)
                line.dataOffset = parseHexadecimalPrefix(arguments.at(++i));
        } else if (argument == QLatin1String("--user-mode-install")) {
            line.userModeInstall = true;
        } else {
            line.error = QStringLiteral("Unknown command line option: '") + argument + QLatin1Char('\'');
            break;
        }
    }
    return line;
}
