// Register groups for the registers window, built lazily from the CPU register description
// and the device memory map that the host hands out, and kept until the session ends.
#include "debugger/SymbolicDebuggerInterface.h"

#include "core/SimpleExpressionParser.h"
#include "core/XMLDocument.h"
#include "project/memory/MemoryMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {


bool isYes(const XMLElement *element, const char *name)
{
    const char *value = element->attribute(name);
    return value && std::strcmp(value, "Yes") == 0;
}

// C notation: decimal, "0x" hexadecimal, leading "0" octal; 0 when absent.
std::uint32_t cNumber(const XMLElement *element, const char *name)
{
    const char *value = element->attribute(name);
    return value ? std::uint32_t(std::strtoul(value, nullptr, 0)) : 0;
}

// Children up to the first node that is not an element.
template <typename Visit>
void forEachChildElement(const XMLNode *node, Visit visit)
{
    for (const XMLNode *child = node->firstChild(); child && child->isElement(); child = child->nextSibling())
        visit(static_cast<const XMLElement *>(child));
}

RegisterGroup *findGroup(std::vector<RegisterGroup> &groups, const QString &name)
{
    for (RegisterGroup &group : groups) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

} // namespace

void SymbolicDebuggerInterface::dropRegisterDescriptions()
{
    m_cpuGroups.clear();
    m_cpuGroupNames.clear();
    m_cpuGroupsBuilt = false;
    m_peripheralGroups.clear();
    m_peripheralGroupNames.clear();
    m_peripheralGroupsBuilt = false;
    if (m_cpuDescription) {
        XMLDocument *document = m_cpuDescription;
        m_cpuDescription = nullptr;
        releaseCpuRegisterDescription(document);
    }
    if (m_memoryMap) {
        MemoryMap *map = m_memoryMap;
        m_memoryMap = nullptr;
        releaseMemoryMap(map);
    }
}

void SymbolicDebuggerInterface::buildCpuGroups()
{
    m_cpuGroupsBuilt = true;
    const XMLElement *root = m_cpuDescription->rootElement();
    if (!root)
        return;
    forEachChildElement(root, [&](const XMLElement *element) {
        if (!elementApplies(element))
            return;
        RegisterGroup group;
        group.name = attributeText(element, "name");
        group.source.push_back(element);
        group.defaultVisible = isYes(element, "default_visible");
        group.defaultOpen = isYes(element, "default_open");
        if (!m_cpuGroupNames.contains(group.name))
            m_cpuGroupNames.append(group.name);
        m_cpuGroups.push_back(std::move(group));
    });
}

QStringList SymbolicDebuggerInterface::cpuRegisterGroups()
{
    if (!m_cpuDescription) {
        m_cpuDescription = cpuRegisterDescription();
        m_cpuGroupsBuilt = false;
    }
    if (m_cpuDescription && !m_cpuGroupsBuilt)
        buildCpuGroups();
    return m_cpuGroupNames;
}

void SymbolicDebuggerInterface::cpuRegisterGroupFlags(const QString &name, bool &defaultVisible, bool &defaultOpen)
{
    if (const RegisterGroup *group = findGroup(m_cpuGroups, name)) {
        defaultVisible = group->defaultVisible;
        defaultOpen = group->defaultOpen;
    }
}

const RegisterList *SymbolicDebuggerInterface::cpuGroupRegisters(const QString &name)
{
    RegisterGroup *group = findGroup(m_cpuGroups, name);
    if (!group)
        return nullptr;
    if (!group->registers)
        return buildCpuRegisters(*group);
    return group->registers.get();
}

RegisterList *SymbolicDebuggerInterface::buildCpuRegisters(RegisterGroup &group)
{
    group.registers = std::make_unique<RegisterList>();
    for (const XMLElement *groupElement : group.source) {
        forEachChildElement(groupElement, [&](const XMLElement *element) {
            if (std::strcmp(element->value(), "Register") != 0 || !elementApplies(element))
                return;
            RegisterDescription reg;
            reg.name = attributeText(element, "name");
            reg.description = attributeText(element, "description");
            reg.size = int(cNumber(element, "size"));
            reg.access = MemoryMap::accessCodeOf(element->attribute("access"));
            const char *start = element->attribute("start");
            if (start && start[0] == '@') {
                reg.address = std::uint32_t(registerIndex(QString::fromUtf8(start + 1)));
            } else if (start) {
                bool ok = false;
                reg.address = std::uint32_t(SimpleExpressionParser::instance().evaluateUnsigned(QByteArray(start), &ok));
            }
            reg.isCpuRegister = true;
            const char *format = element->attribute("format");
            reg.isFloat = format && std::strcmp(format, "fp") == 0;
            forEachChildElement(element, [&](const XMLElement *fieldElement) {
                if (!elementApplies(fieldElement))
                    return;
                BitFieldDescription field;
                field.name = attributeText(fieldElement, "name");
                field.description = attributeText(fieldElement, "description");
                field.start = int(cNumber(fieldElement, "start"));
                field.size = int(cNumber(fieldElement, "size"));
                field.start2 = int(cNumber(fieldElement, "start2"));
                field.size2 = int(cNumber(fieldElement, "size2"));
                forEachChildElement(fieldElement, [&](const XMLElement *valueElement) {
                    field.enumerations.push_back({attributeText(valueElement, "name"), cNumber(valueElement, "value")});
                });
                reg.bitFields.push_back(std::move(field));
            });
            group.registers->push_back(std::move(reg));
        });
    }
    return group.registers.get();
}

void SymbolicDebuggerInterface::buildPeripheralGroups()
{
    m_peripheralGroupsBuilt = true;
    MemoryMapElement *root = m_memoryMap->root();
    if (!root)
        return;
    std::vector<const MemoryMapElement *> pending{root};
    while (!pending.empty()) {
        const MemoryMapElement *element = pending.back();
        pending.pop_back();
        switch (element->elementKind()) {
        case MemoryMapElement::Root:
        case MemoryMapElement::MemorySegment:
        case MemoryMapElement::Processor: {
            const std::size_t mark = pending.size();
            forEachChildElement(element, [&](const XMLElement *child) {
                pending.push_back(static_cast<const MemoryMapElement *>(child));
            });
            std::reverse(pending.begin() + std::ptrdiff_t(mark), pending.end());
            break;
        }
        case MemoryMapElement::RegisterGroup: {
            const QString name = attributeText(element, "name");
            RegisterGroup *group = findGroup(m_peripheralGroups, name);
            if (!group) {
                RegisterGroup fresh;
                fresh.name = name;
                fresh.defaultVisible = isYes(element, "default_visible");
                fresh.defaultOpen = isYes(element, "default_open");
                m_peripheralGroups.push_back(std::move(fresh));
                m_peripheralGroupNames.append(name);
                group = &m_peripheralGroups.back();
            }
            group->source.push_back(element);
            break;
        }
        default:
            break;
        }
    }
}

QStringList SymbolicDebuggerInterface::peripheralRegisterGroups()
{
    if (!m_memoryMap) {
        m_memoryMap = memoryMap();
        m_peripheralGroupsBuilt = false;
    }
    if (m_memoryMap && !m_peripheralGroupsBuilt)
        buildPeripheralGroups();
    return m_peripheralGroupNames;
}

void SymbolicDebuggerInterface::peripheralRegisterGroupFlags(const QString &name, bool &defaultVisible,
                                                             bool &defaultOpen)
{
    if (const RegisterGroup *group = findGroup(m_peripheralGroups, name)) {
        defaultVisible = group->defaultVisible;
        defaultOpen = group->defaultOpen;
    }
}

const RegisterList *SymbolicDebuggerInterface::peripheralGroupRegisters(const QString &name)
{
    RegisterGroup *group = findGroup(m_peripheralGroups, name);
    if (!group)
        return nullptr;
    if (!group->registers)
        return buildPeripheralRegisters(*group);
    return group->registers.get();
}

RegisterList *SymbolicDebuggerInterface::buildPeripheralRegisters(RegisterGroup &group)
{
    group.registers = std::make_unique<RegisterList>();
    for (const XMLElement *source : group.source) {
        std::vector<const MemoryMapElement *> pending{static_cast<const MemoryMapElement *>(source)};
        while (!pending.empty()) {
            const MemoryMapElement *element = pending.back();
            pending.pop_back();
            switch (element->elementKind()) {
            case MemoryMapElement::Root:
            case MemoryMapElement::MemorySegment:
            case MemoryMapElement::RegisterGroup:
            case MemoryMapElement::Processor: {
                const std::size_t mark = pending.size();
                forEachChildElement(element, [&](const XMLElement *child) {
                    pending.push_back(static_cast<const MemoryMapElement *>(child));
                });
                std::reverse(pending.begin() + std::ptrdiff_t(mark), pending.end());
                break;
            }
            case MemoryMapElement::Register: {
                RegisterDescription reg;
                reg.name = attributeText(element, "name");
                reg.description = attributeText(element, "description");
                reg.size = int(element->size());
                reg.address = element->start();
                reg.access = element->isReadOnly() ? 1 : element->isWriteOnly() ? 2 : element->isNoAccess() ? 3 : 0;
                const char *start = element->startText();
                if (start && start[0] == '@') {
                    reg.address = std::uint32_t(registerIndex(QString::fromUtf8(start + 1)));
                    reg.isCpuRegister = true;
                }
                forEachChildElement(element, [&](const XMLElement *child) {
                    const auto *fieldElement = static_cast<const MemoryMapElement *>(child);
                    BitFieldDescription field;
                    field.name = attributeText(fieldElement, "name");
                    field.description = attributeText(fieldElement, "description");
                    field.start = int(fieldElement->start());
                    field.size = int(fieldElement->size());
                    forEachChildElement(fieldElement, [&](const XMLElement *valueChild) {
                        const auto *valueElement = static_cast<const MemoryMapElement *>(valueChild);
                        field.enumerations.push_back({attributeText(valueElement, "name"), valueElement->start()});
                    });
                    reg.bitFields.push_back(std::move(field));
                });
                group.registers->push_back(std::move(reg));
                break;
            }
            default:
                break;
            }
        }
    }
    return group.registers.get();
}
