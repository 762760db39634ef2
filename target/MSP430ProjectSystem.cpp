// What MSP430 code generation adds to the native project system: the instruction-set and
// memory-size properties, the library variant names and the architecture options.
#include "target/MSP430ProjectSystem.h"

#include "project/model/ProjectElement.h"
#include "properties/PropertyClass.h"
#include "target/MSP430IdentifyString.h"

namespace {

const QString cgPage = QStringLiteral("C/C++");
const QString cgGroup = QStringLiteral("Code Generation Options");

}  // namespace

MSP430ProjectSystem::MSP430ProjectSystem(const QString &projectTemplatesFile, const QStringList &loadFileTypes,
                                         const QString &extraPropertiesPath, QObject *parent)
    : VobjProjectSystem(projectTemplatesFile, loadFileTypes, extraPropertiesPath, parent)
{
    if (PropertyClass *multiplier = catalogueClass("build_use_hardware_multiplier")) {
        multiplier->setEnumerates({QStringLiteral("No Multiplier"), QStringLiteral("16-Bit Multiplier"),
                                   QStringLiteral("32-Bit Multiplier")});
        multiplier->setDefaultText(QStringLiteral("No Multiplier"));
    }
    m_insnSet = new PropertyClass(QStringLiteral("msp430_insn_set"), PropertyClass::Enumeration,
                                  {QStringLiteral("MSP430"), QStringLiteral("MSP430X")}, cgPage, cgGroup,
                                  QStringLiteral("Instruction Set"),
                                  QStringLiteral("The architecture instruction set to use for code generation."),
                                  QStringLiteral("MSP430"));
    registerPropertyClass(m_insnSet);
    for (BuildKind kind : {BuildKind::CompileC, BuildKind::Assemble, BuildKind::Link})
        addBuildKindProperty(m_insnSet, kind);
    m_memorySize = new PropertyClass(QStringLiteral("msp430_memory_size"), PropertyClass::Enumeration,
                                     {QStringLiteral("64K"), QStringLiteral("1M")}, cgPage, cgGroup,
                                     QStringLiteral("Memory Size"),
                                     QStringLiteral("The memory size to use for MSP430X code generation."),
                                     QStringLiteral("1M"));
    registerPropertyClass(m_memorySize);
    for (BuildKind kind : {BuildKind::CompileC, BuildKind::Assemble, BuildKind::Link})
        addBuildKindProperty(m_memorySize, kind);
    m_identifyString = newIdentifyStringProperty();
    if (PropertyClass *memoryMap = catalogueClass("linker_memory_map_file"))
        memoryMap->setDefaultText(QStringLiteral("$(KestDir)/targets/msp430/MSP430F449.xml"));
    if (PropertyClass *groups = catalogueClass("property_groups_file_path"))
        groups->setDefaultText(QStringLiteral("$(PackagesDir)/targets/msp430/propertyGroups.xml"));
}

MSP430ProjectSystem::~MSP430ProjectSystem()
{
    delete m_insnSet;
    delete m_memorySize;
    delete m_identifyString;
}

QString MSP430ProjectSystem::cpuExtension(ProjectElement *node, const QString &configuration) const
{
    if (propertyValue(node, m_insnSet, configuration) != QLatin1String("MSP430X"))
        return QString();
    return propertyValue(node, m_memorySize, configuration) == QLatin1String("64K") ? QStringLiteral("_cpux_64k")
                                                                                     : QStringLiteral("_cpux");
}

QString MSP430ProjectSystem::libraryExtension(ProjectElement *node, const QString &configuration) const
{
    const QString multiplier = value(node, "build_use_hardware_multiplier", configuration);
    QString suffix;
    if (multiplier == QLatin1String("No Multiplier"))
        suffix = QStringLiteral("_soft");
    else if (multiplier == QLatin1String("16-Bit Multiplier"))
        suffix = QStringLiteral("_hw16");
    else
        suffix = QStringLiteral("_hw32");
    suffix += value(node, "double_is_float", configuration) == QLatin1String("Yes") ? QStringLiteral("_single")
                                                                                     : QStringLiteral("_double");
    return suffix + cpuExtension(node, configuration);
}

QString MSP430ProjectSystem::multiplierOption(const QString &multiplier) const
{
    if (multiplier == QLatin1String("16-Bit Multiplier") || multiplier == QLatin1String("32-Bit Multiplier"))
        return QStringLiteral("-mmpy");
    return VobjProjectSystem::multiplierOption(multiplier);
}

MacroMap MSP430ProjectSystem::macroValues(ProjectElement *node, const QString &configuration)
{
    // The project model's table: the native suffix is replaced, not extended.
    MacroMap table = StandardProjectSystem::macroValues(node, configuration);
    table.insert(QStringLiteral("LibExt"), libraryExtension(node, configuration));
    // The start-up objects come in the code models only: crt0$(CpuExt).kxo.
    table.insert(QStringLiteral("CpuExt"), cpuExtension(node, configuration));
    return table;
}

void MSP430ProjectSystem::addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                                   PropertyClassList &list)
{
    VobjProjectSystem::addLinkerPropertyClasses(node, configuration, list);
    for (PropertyClass *own : {m_insnSet, m_memorySize})
        if (!list.contains(own))
            list.append(own);
}

bool MSP430ProjectSystem::addTargetToolOptions(ProjectElement *node, const QString &configuration, BuildKind kind,
                                               QStringList &arguments, Builder *builder)
{
    const bool cpux = propertyValue(node, m_insnSet, configuration) == QLatin1String("MSP430X");
    if (kind == BuildKind::CompileC || kind == BuildKind::Assemble) {
        if (cpux) {
            arguments.append(QStringLiteral("-mcpux"));
            arguments.append(propertyValue(node, m_memorySize, configuration) == QLatin1String("64K")
                                 ? QStringLiteral("-m64k")
                                 : QStringLiteral("-m1m"));
        }
        if (value(node, "c_undefine_all_preprocessor_definitions", configuration) == QLatin1String("No"))
            arguments.append(QStringLiteral("-D__TARVEX_MSP430"));
    } else if (kind == BuildKind::Link) {
        if (!identifiedDeviceKnown(node, configuration, builder)) {
            setBuildFailed(true);
            return false;
        }
        if (cpux)
            arguments.append(QStringLiteral("-mcpux"));
    }
    return true;
}

void MSP430ProjectSystem::addTargetDefines(ProjectElement *, const QString &, QStringList &arguments)
{
    arguments.append(QStringLiteral("-D__TARVEX_MSP430"));
    arguments.append(QStringLiteral("-D__SIZEOF_WCHAR_T=2"));
}

void MSP430ProjectSystem::upgradeElement(ProjectElement *element)
{
    if (!element)
        return;
    replaceInAttributeValues(element, QStringLiteral("$(KestDir)/ktl"), QStringLiteral("$(PackagesDir)/libraries/libktl"));
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextElement())
        upgradeElement(child);
}
