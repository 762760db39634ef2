// Register header generation from a memory map, in document order. The texts are built as
// QStrings only where names meet; addresses and masks are printed in the forms C reads.
#include "project/memory/RegisterHeader.h"

#include "project/memory/MemoryMap.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

QString hex(std::uint32_t value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

} // namespace

QString RegisterHeaderWriter::guardName(const QString &outputPath)
{
    const QString name = QFileInfo(outputPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral("_h");
}

QString RegisterHeaderWriter::fixed(const QString &value) const
{
    if (!m_options.fixDefinitions)
        return value;
    QString result;
    if (!value.isEmpty() && value.at(0).isDigit())
        result += QLatin1Char('_');
    for (QChar c : value) {
        if (c == QLatin1Char('('))
            break;
        if (c == QLatin1Char('[') || c == QLatin1Char(']'))
            continue;
        if (c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char('/'))
            c = QLatin1Char('_');
        result += c;
    }
    return result;
}

void RegisterHeaderWriter::line(const QString &value)
{
    m_out += value.toUtf8();
}

bool RegisterHeaderWriter::addSymbol(std::set<QString> &set, const QString &symbol)
{
    if (set.insert(symbol).second)
        return true;
    std::fprintf(stderr, "warning: ignoring multiply defined symbol %s\n", symbol.toLocal8Bit().constData());
    return false;
}

QByteArray RegisterHeaderWriter::header(MemoryMapElement *root, const QString &outputPath, const QString *targetName)
{
    m_out.clear();
    m_registers.clear();
    m_bitFields.clear();
    m_fieldPlaces.clear();
    if (targetName)
        line(QStringLiteral("// ") + *targetName + QStringLiteral(" register and bit definitions.\n//\n"));
    line(QStringLiteral("// Copyright (c) %1 Drevik Limited\n").arg(QDate::currentDate().year()));
    m_out += "//\n"
             "// This file may be distributed under the terms of the License Agreement\n"
             "// provided with this software.\n"
             "//\n"
             "// THIS FILE IS PROVIDED AS IS WITH NO WARRANTY OF ANY KIND, INCLUDING THE\n"
             "// WARRANTY OF DESIGN, MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE.\n"
             "\n";
    const QString guard = guardName(outputPath);
    line(QStringLiteral("#ifndef ") + guard + QStringLiteral("\n#define ") + guard + QStringLiteral("\n\n"));
    if (root)
        walk(root);
    m_out += "\n#endif\n";
    return m_out;
}

void RegisterHeaderWriter::walk(MemoryMapElement *element)
{
    // Depth first in document order, with an explicit stack: a deep map must not exhaust ours.
    std::vector<MemoryMapElement *> pending{element};
    while (!pending.empty()) {
        MemoryMapElement *current = pending.back();
        pending.pop_back();
        bool descend = false;
        switch (current->elementKind()) {
        case MemoryMapElement::Root:
        case MemoryMapElement::MemorySegment:
        case MemoryMapElement::Processor:
            descend = true;
            break;
        case MemoryMapElement::RegisterGroup:
            if (m_options.registerOffsets && current->hasStartText()) {
                const QString symbol = m_options.prefix + text(current->name()) + m_options.baseSuffix;
                line(QStringLiteral("\n#ifndef ") + symbol + QStringLiteral("\n#define ") + symbol + QLatin1Char(' ')
                     + hex(current->start()) + QStringLiteral("\n#endif\n"));
            }
            descend = true;
            break;
        case MemoryMapElement::Register:
            registerDefinitions(current);
            break;
        case MemoryMapElement::Vector:
            line(QStringLiteral("#define ") + text(current->name()) + QLatin1Char(' ') + text(current->startText())
                 + QLatin1Char('\n'));
            break;
        default:
            break;
        }
        if (!descend)
            continue;
        const std::size_t mark = pending.size();
        for (MemoryMapElement *child = current->firstChildElement(); child; child = child->nextSiblingElement())
            pending.push_back(child);
        std::reverse(pending.begin() + std::ptrdiff_t(mark), pending.end());
    }
}

void RegisterHeaderWriter::registerDefinitions(MemoryMapElement *reg)
{
    m_out += '\n';
    MemoryMapElement *parent = reg->parentElement();
    QString name = text(reg->name());
    if (parent && (m_options.prependRegisterGroup || parent->hasAttribute("prepend_group_name")))
        name = text(parent->name()) + QLatin1Char('_') + name;
    const QString symbol = fixed(name);
    const QString &p = m_options.prefix;
    if (addSymbol(m_registers, symbol)) {
        QString type = QStringLiteral("unsigned");
        if (reg->hasSizeText()) {
            switch (reg->size()) {
            case 1: type += QStringLiteral(" char"); break;
            case 2: type += QStringLiteral(" short"); break;
            case 4: type += QStringLiteral(" long"); break;
            default: break;
            }
        }
        line(QStringLiteral("#define ") + p + symbol + m_options.registerSuffix + QStringLiteral(" (*(volatile ") + type
             + QStringLiteral(" *)") + hex(reg->start()) + QStringLiteral(")\n"));
        QString alias;
        if (reg->hasAttribute("aka")) {
            alias = fixed(text(reg->attribute("aka")));
            if (!alias.isEmpty())
                line(QStringLiteral("#define ") + p + alias + QLatin1Char(' ') + p + symbol + QLatin1Char('\n'));
        }
        if (m_options.registerOffsets && parent && parent->hasStartText()) {
            const QString &o = m_options.offsetSuffix;
            line(QStringLiteral("#define ") + p + symbol + o + QLatin1Char(' ') + hex(reg->start() - parent->start())
                 + QLatin1Char('\n'));
            if (!alias.isEmpty())
                line(QStringLiteral("#define ") + p + alias + o + QLatin1Char(' ') + p + symbol + o + QLatin1Char('\n'));
        }
    }
    if (!m_options.noBitFields && !m_options.excludeBitFieldsOf.contains(text(reg->name())))
        bitFields(reg, symbol);
}

void RegisterHeaderWriter::bitFields(MemoryMapElement *reg, const QString &registerSymbol)
{
    const QString &p = m_options.prefix;
    const bool hasAlias = reg->hasAttribute("aka");
    const QString aka = text(reg->attribute("aka"));
    const std::uint32_t address = reg->start();
    for (MemoryMapElement *field = reg->firstChildElement(); field; field = field->nextSiblingElement()) {
        if (field->elementKind() != MemoryMapElement::BitField || field->size() == 0)
            continue;
        const QString rawName = text(field->name());
        if (!m_options.excludeBitField.pattern().isEmpty()) {
            const QRegularExpressionMatch match = m_options.excludeBitField.match(rawName);
            if (match.hasMatch() && match.capturedStart() == 0)
                continue;
        }
        const QString name = fixed(rawName);
        const QString symbol = m_options.noPrependRegister ? name : registerSymbol + QLatin1Char('_') + name;
        const std::uint32_t position = field->start();
        const std::uint32_t width = field->size();
        // Without the register's name, the fields of a family of registers (the capture/compare
        // controls of a timer, the USARTs of a device) repeat: a repeat in the same place is the
        // same definition, not a conflict.
        if (m_options.noPrependRegister) {
            const auto seen = m_fieldPlaces.find(symbol);
            if (seen != m_fieldPlaces.end() && seen->second == std::make_pair(position, width))
                continue;
            m_fieldPlaces.emplace(symbol, std::make_pair(position, width));
        }
        if (!addSymbol(m_bitFields, symbol))
            continue;
        const QString alias = hasAlias ? fixed(aka + QLatin1Char('_') + name) : QString();
        const std::uint32_t ones = width >= 32 ? 0xFFFFFFFFu : (std::uint32_t(1) << width) - 1;
        const std::uint32_t mask = ones << (position % 32);
        line(QStringLiteral("#define ") + p + symbol + QStringLiteral("_MASK ") + hex(mask) + QLatin1Char('\n'));
        if (hasAlias)
            line(QStringLiteral("#define ") + p + alias + QStringLiteral("_MASK ") + p + symbol + QStringLiteral("_MASK\n"));
        if (width == 1) {
            const std::uint32_t value = m_options.singleBitFieldNames ? position : std::uint32_t(1) << (position % 32);
            line(QStringLiteral("#define ") + p + symbol + QLatin1Char(' ') + hex(value) + QLatin1Char('\n'));
            if (hasAlias)
                line(QStringLiteral("#define ") + p + alias + QLatin1Char(' ') + p + symbol + QLatin1Char('\n'));
            const std::uint32_t base = m_options.bitBandBase;
            if (m_options.bitBand && address >= base && std::uint64_t(address) < std::uint64_t(base) + bitBandAliasOffset) {
                const std::uint32_t aliasAddress = base + bitBandAliasOffset + (address - base) * 32 + position * 4;
                line(QStringLiteral("#define ") + p + symbol + QStringLiteral("_BITBAND_ADDRESS ") + hex(aliasAddress)
                     + QLatin1Char('\n'));
                line(QStringLiteral("#define ") + p + symbol + QStringLiteral("_BITBAND (*(volatile unsigned *)")
                     + hex(aliasAddress) + QStringLiteral(")\n"));
            }
        }
        line(QStringLiteral("#define ") + p + symbol + QStringLiteral("_BIT ") + QString::number(position)
             + QLatin1Char('\n'));
        if (hasAlias)
            line(QStringLiteral("#define ") + p + alias + QStringLiteral("_BIT ") + p + symbol + QStringLiteral("_BIT\n"));
    }
}
