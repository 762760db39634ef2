// Turns a module's sections, public symbols and static scope symbols into symbol records, and
// its placed runs and linker segment symbols into section and segment records.
#include "VobjObjectFileInterface.h"

#include "SymbolInformation.h"
#include "VobjProgramCache.h"
#include "core/HException.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"

#include <QRegularExpression>

#include <map>

namespace {

// Frame and register variables have no fixed address to show.
constexpr int RegisterRelativeOperator = 94;

QString nameText(VobjName name)
{
    return QString::fromStdString(vobjNameText(name));
}

bool isRegisterLocation(VobjExpr *expr)
{
    if (expr->objectClass() == VobjClass::RegisterExpr)
        return true;
    auto *binary = vobjCast<VobjBinaryExpr>(expr);
    return binary && binary->code == RegisterRelativeOperator;
}

VobjScope *functionScopeOf(VobjScope *scope, VobjSymbol *symbol)
{
    if (scope->functionSymbol == symbol)
        return scope;
    for (VobjScope *child : scope->children)
        if (VobjScope *found = functionScopeOf(child, symbol))
            return found;
    return nullptr;
}

} // namespace

VobjObjectFileInterface::VobjObjectFileInterface(const QString &path, VobjProgramCache *cache)
    : m_path(path), m_cache(cache)
{
}

VobjObjectFileInterface::~VobjObjectFileInterface()
{
    release();
}

void VobjObjectFileInterface::release()
{
    if (m_module && m_cache)
        m_cache->releaseModule(m_module);
    m_module = nullptr;
    for (SymbolInformation *s : m_symbols)
        delete s;
    m_symbols.clear();
    m_cursor = 0;
    m_seen.clear();
    m_listed.clear();
}

bool VobjObjectFileInterface::isLoaded()
{
    load();
    return m_module != nullptr;
}

void VobjObjectFileInterface::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_codeBytes = m_dataBytes = m_constBytes = 0;
    release();
    try {
        m_module = m_cache->acquireModule(m_path);
    } catch (const HException &) {
        // An unreadable file shows as an empty one.
        m_module = nullptr;
        return;
    }
    for (VobjSection *section : m_module->sections) {
        section->computeAddressRange();
        const uint32_t address = section->low >= 0 ? uint32_t(section->low) : 0;
        m_symbols.push_back(new SymbolInformation(address, uint32_t(section->size()), 0, SymbolInformation::Section,
                                                  false, QString(), nameText(section->name()), QString(),
                                                  QString()));
    }
    for (VobjSymbol *symbol : m_module->symbols)
        if (m_module->publics.count(symbol->name()) && m_module->publics.at(symbol->name()) == symbol)
            addSymbol(symbol, false);
    for (const auto &entry : m_module->publics)
        addSymbol(entry.second, false);

    std::vector<VobjScope *> pending{m_module};
    while (!pending.empty()) {
        VobjScope *scope = pending.back();
        pending.pop_back();
        for (const auto &entry : scope->names) {
            auto *symbol = vobjCast<VobjSymbol>(entry.second);
            if (symbol && symbol->value && !isRegisterLocation(symbol->value))
                addSymbol(symbol, true);
        }
        for (auto it = scope->children.rbegin(); it != scope->children.rend(); ++it)
            pending.push_back(*it);
    }

    for (VobjSection *section : m_module->sections) {
        const uint32_t bytes = uint32_t(section->totalSize());
        switch (section->sectionKind()) {
        case VobjSectionKindCode:
            m_codeBytes += bytes;
            break;
        case VobjSectionKindData:
        case VobjSectionKindZeroData:
            m_dataBytes += bytes;
            break;
        case VobjSectionKindConst:
            m_constBytes += bytes;
            break;
        default:
            break;
        }
    }
}

void VobjObjectFileInterface::addSymbol(VobjSymbol *symbol, bool local)
{
    if (!symbol || !m_seen.insert(symbol).second)
        return;
    const QString name = nameText(symbol->name());
    if (name.contains(QLatin1Char('$')) || !symbol->value)
        return;
    const VobjValue value = symbol->value->evaluate();
    if (!m_listed.insert({name, uint32_t(value.value)}).second)
        return;
    VobjType *type = symbol->type;
    const QString typeName = type ? nameText(type->name()) : QString();
    const QString sectionName = value.section ? nameText(value.section->name()) : QString();
    QString file;
    int line = 0;
    if (symbol->locus) {
        line = symbol->locus->line;
        if (symbol->locus->file)
            file = nameText(symbol->locus->file->fileName);
    }
    uint32_t size = type && type->size > 0 ? uint32_t(type->size) : 0;
    int kind;
    if (!value.section) {
        kind = SymbolInformation::Equate;
    } else if (!type) {
        kind = SymbolInformation::Label;
    } else if (vobjCast<VobjFunctionType>(type)) {
        kind = SymbolInformation::Function;
        if (VobjScope *scope = functionScopeOf(m_module, symbol); scope && scope->start && scope->end) {
            const VobjValue start = scope->start->evaluate();
            const VobjValue end = scope->end->evaluate();
            if (!start.undefined && !end.undefined)
                size = uint32_t(end.value - start.value);
        }
    } else {
        kind = SymbolInformation::Variable;
    }
    m_symbols.push_back(new SymbolInformation(uint32_t(value.value), size, line, kind, local, file, name, typeName,
                                              sectionName));
}

std::uint32_t VobjObjectFileInterface::codeSize()
{
    load();
    return m_codeBytes;
}

std::uint32_t VobjObjectFileInterface::dataSize()
{
    load();
    return m_dataBytes;
}

std::uint32_t VobjObjectFileInterface::constSize()
{
    load();
    return m_constBytes;
}

void VobjObjectFileInterface::rewindSymbols()
{
    load();
    m_cursor = 0;
}

SymbolInformation *VobjObjectFileInterface::nextSymbol()
{
    if (m_cursor >= m_symbols.size())
        return nullptr;
    return new SymbolInformation(*m_symbols[m_cursor++]);
}

void VobjObjectFileInterface::sections(std::vector<SectionInformation *> &list)
{
    load();
    if (!m_module)
        return;
    for (VobjSection *section : m_module->sections) {
        const QString name = nameText(section->name());
        bool open = false;
        uint32_t first = 0, next = 0;
        auto finish = [&] {
            if (open && next != first)
                list.push_back(new SectionInformation(name, QString(), first, next - first, 0));
        };
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items) {
                const uint32_t address = uint32_t(item->address);
                if (!open || address != next) {
                    finish();
                    open = true;
                    first = address;
                }
                next = address + uint32_t(item->size());
            }
        finish();
    }
}

void VobjObjectFileInterface::segments(std::vector<SegmentInformation *> &list)
{
    load();
    if (!m_module)
        return;
    static const QRegularExpression sizePattern(QStringLiteral("^___(.*)_Size$"));
    static const QRegularExpression addressPattern(QStringLiteral("^___(.*)_Address$"));
    std::map<QString, VobjSymbol *> sizes, addresses;
    // The linker keeps its defined segment symbols in the module's symbol list, not always
    // among the publics, so both are searched.
    auto enter = [&](VobjSymbol *symbol) {
        const QString name = nameText(symbol->name());
        if (auto m = sizePattern.match(name); m.hasMatch())
            sizes.emplace(m.captured(1), symbol);
        else if (auto a = addressPattern.match(name); a.hasMatch())
            addresses.emplace(a.captured(1), symbol);
    };
    for (const auto &entry : m_module->publics)
        enter(entry.second);
    for (VobjSymbol *symbol : m_module->symbols)
        enter(symbol);
    for (const auto &[name, sizeSymbol] : sizes) {
        auto it = addresses.find(name);
        if (it == addresses.end() || !it->second->value || !sizeSymbol->value)
            continue;
        list.push_back(new SegmentInformation(name, QString(), uint32_t(it->second->value->evaluate().value),
                                              uint32_t(sizeSymbol->value->evaluate().value), 0));
    }
}
