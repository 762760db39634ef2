// Macro registry and expansion. Date and time macros are stored empty and computed when expanded.
#include "properties/MacroSystem.h"

#include "core/ApplicationPaths.h"
#include "core/FilePath.h"
#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/EscapedList.h"
#include "properties/MacroPropertyClass.h"

#include <QDateTime>
#include <QFile>

namespace {

MacroSystem *globalMacroSystem = nullptr;

struct DynamicMacro {
    const char *name;
    const char *format;
    bool date;
};

const DynamicMacro dynamicMacros[] = {
    {"Date", "d MMMM yyyy", true}, {"DateYear", "yyyy", true}, {"DateMonth", "MM", true},
    {"DateDay", "dd", true},       {"Time", "hh:mm:ss", false}, {"TimeHour", "hh", false},
    {"TimeMinute", "mm", false},   {"TimeSecond", "ss", false},
};

} // namespace

MacroSystem *macroSystem()
{
    return globalMacroSystem;
}

QString expandGlobalMacros(const QString &text)
{
    return globalMacroSystem ? globalMacroSystem->expandGlobalMacros(text) : text;
}

void setMacroSystem(MacroSystem *system)
{
    globalMacroSystem = system;
}

MacroSystem::MacroSystem() : m_macroCharacter(QLatin1Char('$'))
{
    const QString p = productName();
    addSystemMacro(QStringLiteral("Date"), QString(), QStringLiteral("Day Month Year e.g. 21 June 2011."));
    addSystemMacro(QStringLiteral("DateYear"), QString(), QStringLiteral("Year e.g. 2011."));
    addSystemMacro(QStringLiteral("DateMonth"), QString(), QStringLiteral("Month number e.g. 06."));
    addSystemMacro(QStringLiteral("DateDay"), QString(), QStringLiteral("Day e.g. 21."));
    addSystemMacro(QStringLiteral("Time"), QString(), QStringLiteral("Hour:Minutes:Seconds e.g. 15:34:03."));
    addSystemMacro(QStringLiteral("TimeHour"), QString(), QStringLiteral("Hour e.g. 15."));
    addSystemMacro(QStringLiteral("TimeMinute"), QString(), QStringLiteral("Minute e.g. 34."));
    addSystemMacro(QStringLiteral("TimeSecond"), QString(), QStringLiteral("Second e.g. 03."));
    // Host facts are those of the machine we run on, not of the product's original host.
    addSystemMacro(QStringLiteral("HostArch"), QStringLiteral("x64"),
                   QStringLiteral("The CPU architecture that ") + p + QStringLiteral(" is running on e.g. x86."));
    addSystemMacro(QStringLiteral("HostOS"), QStringLiteral("linux"),
                   QStringLiteral("The name of the operating system that ") + p +
                       QStringLiteral(" is running on e.g. win."));
    addSystemMacro(QStringLiteral("Micro"), platformName(), QStringLiteral("The ") + p + QStringLiteral(" target e.g. ARM."));
    addSystemMacro(QStringLiteral("TargetID"), QStringLiteral("9"),
                   QStringLiteral("ID number representing the ") + p + QStringLiteral(" target."));
    addSystemMacro(QStringLiteral("HostEXE"), QString(),
                   QStringLiteral("The file extension for executables on the CPU that ") + p +
                       QStringLiteral(" is running on e.g. .exe."));
    addSystemMacro(QStringLiteral("HostDLLExt"), QStringLiteral(".so"),
                   QStringLiteral("The file extension for dynamic link libraries used by the operating system that ") +
                       p + QStringLiteral(" is running on e.g. .dll, .so, .dylib."));
    addSystemMacro(QStringLiteral("HostDLL"), QStringLiteral(".so"),
                   QStringLiteral("The file extension for dynamic link libraries on the CPU that ") + p +
                       QStringLiteral(" is running on e.g. .dll."));
}

MacroSystem::~MacroSystem()
{
    qDeleteAll(*this);
}

void MacroSystem::addSystemMacro(const QString &name, const QString &value, const QString &description)
{
    if (!description.isEmpty())
        append(new MacroPropertyClass(name, true, description));
    // An empty stored value still counts as defined (the date macros rely on it).
    m_system[name] = value.isNull() ? QLatin1String("") : value;
}

void MacroSystem::addSystemPathMacro(const QString &name, const QString &path, const QString &description)
{
    addSystemMacro(name, FilePath(path).path(), description);
}

QString MacroSystem::systemMacro(const QString &name) const
{
    auto found = m_system.constFind(name);
    return found == m_system.constEnd() ? QString() : *found;
}

void MacroSystem::setGlobalMacro(const QString &name, const QString &value)
{
    if (value.isEmpty())
        m_global.remove(name);
    else
        m_global[name] = value;
}

void MacroSystem::setGlobalMacrosText(const QStringList &list)
{
    m_global = macroMapFromList(list);
}

QString MacroSystem::macroValue(const QString &name) const
{
    auto found = m_global.constFind(name);
    return found == m_global.constEnd() ? systemMacro(name) : *found;
}

bool MacroSystem::lookUp(const QString &name, const MacroMap &map, bool useGlobal, bool useSystem,
                         QString &value) const
{
    if (auto own = map.constFind(name); own != map.constEnd()) {
        value = *own;
    } else if (auto global = m_global.constFind(name); useGlobal && global != m_global.constEnd()) {
        value = *global;
    } else if (auto system = m_system.constFind(name); useSystem && system != m_system.constEnd()) {
        value = *system;
    } else {
        return false;
    }
    QString dynamic;
    if (dynamicMacroValue(name, dynamic))
        value = dynamic;
    return true;
}

QString MacroSystem::expandMacros(const QString &text, const MacroMap &map, bool useGlobal, bool useSystem) const
{
    const QChar dollar = m_macroCharacter;
    if (!text.contains(dollar))
        return text;
    QString pass = text;
    for (int passes = 0;; ++passes) {
        QString result;
        result.reserve(pass.size());
        bool repeat = false;
        const qsizetype n = pass.size();
        const QChar *chars = pass.constData();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype next = pass.indexOf(dollar, i);
            if (next < 0) {
                result.append(chars + i, n - i);
                break;
            }
            result.append(chars + i, next - i);
            i = next;
            if (i + 1 >= n || chars[i + 1] != QLatin1Char('(')) {
                result += dollar;
                i += (i + 1 < n && chars[i + 1] == dollar) ? 2 : 1;
                continue;
            }
            // Collect the reference up to its matching ')'; a '$' inside asks for another pass.
            int depth = 1;
            qsizetype j = i + 2;
            bool closed = false;
            for (; j < n; ++j) {
                const QChar r = chars[j];
                if (r == QLatin1Char(')')) {
                    if (depth == 1) {
                        closed = true;
                        break;
                    }
                    --depth;
                } else if (r == QLatin1Char('(')) {
                    ++depth;
                } else if (r == dollar) {
                    repeat = true;
                }
            }
            const QStringView reference(chars + i + 2, j - (i + 2));
            QString name, fallback;
            const qsizetype colon = reference.indexOf(QLatin1Char(':'));
            if (colon < 0) {
                name = reference.toString();
                fallback = QStringView(chars + i, std::min(j + 1, n) - i).toString();
            } else if (colon + 1 < reference.size() && reference.at(colon + 1) == QLatin1Char(':')) {
                name = reference.left(colon).toString();
                fallback = reference.mid(colon + 2).toString();
                repeat = false;
            } else {
                name = reference.left(colon).toString();
                fallback = reference.mid(colon + 1).toString();
            }
            if (!closed) {
                // An unclosed reference loses only its '$'; the rest is read again as text.
                ++i;
                continue;
            }
            QString value;
            result += lookUp(name, map, useGlobal, useSystem, value) ? value : fallback;
            i = j + 1;
        }
        // A reference that keeps reproducing itself would repeat for ever: stop when a pass
        // changes nothing, and after a bounded number of passes in any case.
        if (!repeat || result == pass || passes + 1 >= maximumPasses)
            return result;
        pass = result;
    }
}

QString MacroSystem::expandGlobalMacros(const QString &text) const
{
    return expandMacros(text, MacroMap(), true, true);
}

QString MacroSystem::expandSystemMacros(const QString &text) const
{
    return expandMacros(text, MacroMap(), false, true);
}

QString MacroSystem::expandLocalMacros(const QString &text, const MacroMap &map)
{
    static const MacroSystem *const local = new MacroSystem;
    return local->expandMacros(text, map, false, false);
}

bool MacroSystem::dynamicMacroValue(const QString &name, QString &value)
{
    for (const DynamicMacro &macro : dynamicMacros) {
        if (name == QLatin1String(macro.name)) {
            const QDateTime now = QDateTime::currentDateTime();
            const QString format = QLatin1String(macro.format);
            value = macro.date ? now.date().toString(format) : now.time().toString(format);
            return true;
        }
    }
    return false;
}

MacroMap MacroSystem::macroMapFromList(const QStringList &list)
{
    MacroMap map;
    for (const QString &entry : list) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0)
            map[entry] = QLatin1String("");
        else
            map[entry.left(equals)] = entry.mid(equals + 1);
    }
    return map;
}

MacroMap MacroSystem::macroMapFromText(const QString &text)
{
    return macroMapFromList(splitEscapedList(text, false));
}

MacroMap MacroSystem::mergeMacroMaps(const MacroMap &base, const MacroMap &other)
{
    MacroMap merged = base;
    for (auto it = other.constBegin(); it != other.constEnd(); ++it)
        merged[it.key()] = it.value();
    return merged;
}

QStringList MacroSystem::macroListText(const MacroMap &map)
{
    QStringList list;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        list.append(it.key() + QLatin1Char('=') + it.value());
    return list;
}

void defineSystemMacros(const QString &installationDirectory, const QString &platform)
{
    MacroSystem *system = macroSystem();
    if (!system)
        return;
    auto add = [system](const char *name, const QString &value, const char *description) {
        system->addSystemMacro(QLatin1String(name), value, QLatin1String(description));
    };
    auto addPath = [system](const char *name, const QString &path, const char *description) {
        system->addSystemPathMacro(QLatin1String(name), path, QLatin1String(description));
    };
    add("KestMajorVersion", QString::number(majorVersion()), "The major release version of software.");
    add("KestMinorVersion", QString::number(minorVersion()), "The minor release version of software.");
    add("KestRevision", QString::number(revision()), "The release revision of software.");
    add("KestName", productTitle(), "The full name of kest.");
    add("KestNameShort", productName(), "The short name of kest.");
    add("Platform", platform.isEmpty() ? platformName().toLower() : platform, "The target platform.");
    add("ProductName", QString(productTitle()).replace(productName(), productFamilyName()), "");
    add("ProductNameShort", productFamilyName(), "The product name.");
    addPath("KestDir", installationDirectory, "The install directory of the product.");
    addPath("KestUserDir", userSettingsDirectory(), "The directory containing the user data.");
    addPath("HomeDir", userProfileDirectory(), "Path to users home directory.");
    addPath("DesktopDir", desktopDirectory(), "Path to users desktop directory.");
    addPath("DocumentsDir", documentsDirectory(), "Path to users documents directory.");
    addPath("KestExeName", QStringLiteral("kestrum"), "The filename of the kest executable.");
    addPath("KestBuildToolExeName", QStringLiteral("projmake"), "The filename of the build tool executable.");
    addPath("KestBuildToolName", QStringLiteral("Projmake"), "The name of the build tool executable.");
    addPath("KestScriptToolExeName", QStringLiteral("jsrun"), "The filename of the script tool executable.");
    addPath("KestScriptToolName", QStringLiteral("Jsrun"), "The name of the script tool executable.");
    addPath("KestArchiveFileExt", QStringLiteral("kxr"), "The filename extension of a kest archive file.");
    addPath("KestPackageFileExt", QStringLiteral("kxq"), "The filename extension of a kest package file.");
    addPath("KestProjectFileExt", QStringLiteral("kxp"), "The filename extension of a kest project file.");
    addPath("KestSessionFileExt", QStringLiteral("kxs"), "The filename extension of a kest session file.");

    // Before the settings object exists (early start-up, console tools) there are none.
    if (EnvironmentSettings *settings = environmentSettings()) {
        if (PropertyValue *globals = settings->setting(EnvironmentSettings::MacrosGlobalMacros))
            system->setGlobalMacrosText(globals->toStringList(false));
    }
}

void definePackageDirectoryMacros(const QString &packagesDirectory)
{
    MacroSystem *system = macroSystem();
    const FilePath packages(system->expandSystemMacros(packagesDirectory));
    const FilePath targets = appendPath(packages, QStringLiteral("/targets"));
    const FilePath samples = appendPath(packages, QStringLiteral("/samples"));
    system->addSystemPathMacro(QStringLiteral("PackagesDir"), packages.path(),
                               QStringLiteral("Path to the users packages directory."));
    system->addSystemPathMacro(QStringLiteral("TargetsDir"), targets.path(),
                               QStringLiteral("Path to the targets subdirectory of the packages directory."));
    system->addSystemPathMacro(QStringLiteral("SamplesDir"), samples.path(),
                               QStringLiteral("Path to the samples subdirectory of the packages directory."));
    if (!QFileInfo::exists(targets.path()))
        QDir().mkpath(targets.path());
    const QString frequencies = targets.path() + QStringLiteral("/frequencies.xml");
    if (QFileInfo::exists(frequencies))
        return;
    QFile file(frequencies);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw HException(("cannot create " + targets.path() + "/frequencies.xml").toStdString());
    file.write("<envelope>\n"
               "  <include filename=\"$(KestDir)/targets/frequencies.xml\" />\n"
               "</envelope>\n");
}
