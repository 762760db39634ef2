#include "install/InstallSystem.h"

#include <sys/utsname.h>
#include <unistd.h>

QString architectureForMachine(const QString &machine)
{
    if (machine == QLatin1String("x86_64"))
        return QStringLiteral("x64");
    if (machine.size() == 4 && machine.startsWith(QLatin1Char('i')) && machine.endsWith(QLatin1String("86"))
        && machine.at(1) >= QLatin1Char('3') && machine.at(1) <= QLatin1Char('6'))
        return QStringLiteral("x86");
    return QStringLiteral("unknown");
}

QString osArchitecture()
{
    utsname name {};
    if (::uname(&name) != 0)
        return QStringLiteral("unknown");
    return architectureForMachine(QString::fromLocal8Bit(name.machine));
}

bool isWindows9x()
{
    return false;
}

bool isAdministrator()
{
    return ::geteuid() == 0;
}
