// The string pool's length before a module is written, summed over what the writer's walk
// reaches: each object the writer writes once is taken once (by the writer's own flag), with
// the strings the writer puts in the pool for it.
#include "objfile/VobjPoolSize.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjType.h"
#include "objfile/VobjWriter.h"

#include <algorithm>
#include <functional>

VobjPoolSize::~VobjPoolSize()
{
    // Hundreds of thousands of objects in a large link, long gone from the caches: each is
    // asked for well before its flag is cleared.
    constexpr std::size_t ahead = 16;
    const std::size_t count = m_flagged.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            __builtin_prefetch(m_flagged[i + ahead], 1);
        m_flagged[i]->written = false;
    }
}

std::size_t VobjPoolSize::lengthOf(VobjModule *module, bool itemsAdded)
{
    m_itemsAdded = itemsAdded;
    visit(module);
    // Only a module without a parent writes its tables (VobjModule::write).
    if (!module->parent()) {
        for (VobjName library : module->libraries())
            add(library);
        for (const auto &[name, value] : module->attributes) {
            add(name);
            add(value);
        }
        for (const auto &[name, symbol] : module->publics)
            visit(symbol);
        for (VobjSymbol *symbol : module->codelets())
            visit(symbol);
        for (VobjSymbol *symbol : module->symbols)
            visit(symbol);
        for (VobjSection *section : module->sections)
            visit(section);
    }
    drain();
    return m_length;
}

namespace {

// What follow reads of an object beyond the object itself, asked for before its turn comes.
void prefetchFollowed(const VobjObject *object)
{
    switch (object->objectClass()) {
    case VobjClass::Symbol: {
        const auto *symbol = static_cast<const VobjSymbol *>(object);
        __builtin_prefetch(symbol->storedName());
        __builtin_prefetch(symbol->value);
        __builtin_prefetch(symbol->locus);
        return;
    }
    case VobjClass::Scope:
    case VobjClass::Module: {
        const auto *scope = static_cast<const VobjScope *>(object);
        if (!scope->names.empty())
            __builtin_prefetch(&*scope->names.begin());
        return;
    }
    default: return;
    }
}

} // namespace

void VobjPoolSize::drain()
{
    // The objects flagged and not yet followed are the tail of the list, taken in the order
    // they were met (the sum is the same in any order): the ones a few places on are the next
    // to come, so they are asked for exactly, and what they lead to a little later. A link's
    // objects lie far apart, tens of thousands of modules' worth.
    constexpr std::size_t ahead = 4;
    while (m_followed < m_flagged.size()) {
        const std::size_t next = m_followed++;
        const std::size_t count = m_flagged.size();
        if (next + 2 * ahead < count)
            __builtin_prefetch(m_flagged[next + 2 * ahead]);
        if (next + ahead < count)
            prefetchFollowed(m_flagged[next + ahead]);
        follow(m_flagged[next]);
    }
}

void VobjPoolSize::binaryExpr(VobjExpr *expr)
{
    while (expr) {
        if (auto *binary = vobjCast<VobjBinaryExpr>(expr)) {
            this->expr(binary->left);
            expr = binary->right;
        } else {
            if (auto *reference = vobjCast<VobjSymbolExpr>(expr))
                visit(reference->symbol);
            return;
        }
    }
}

// The scope's own copies of the register symbols it shares, as the writer's walk of its names
// puts them: each one whose name the scope does not hold itself. Module after module of a link
// shares one list of plain register symbols: its names' length is summed once, less those a
// module's own few names hide, found by their place in the list (sorted by name, as the
// writer's walk takes it).
void VobjPoolSize::sharedSymbols(VobjModule *module)
{
    const VobjSharedSymbols &shared = *module->sharedSymbols;
    if (&shared != m_sharedList) {
        m_sharedList = &shared;
        m_sharedLength = 0;
        m_sharedPlain = true;
        for (VobjSymbol *symbol : shared) {
            add(symbol->storedName(), m_sharedLength);
            m_sharedPlain = m_sharedPlain && symbol->storedName() && vobjCast<VobjRegisterExpr>(symbol->value);
        }
    }
    if (!m_sharedPlain) {
        for (VobjSymbol *symbol : shared) {
            const VobjName name = symbol->storedName();
            if (name && module->names.find(name) != module->names.end())
                continue;
            add(name);
            if (!name || !vobjCast<VobjRegisterExpr>(symbol->value))
                expr(symbol->value);
        }
        return;
    }
    m_length += m_sharedLength;
    if (shared.empty())
        return;
    const auto byName = [](const VobjSymbol *symbol, VobjName name) {
        return std::less<VobjName>()(symbol->storedName(), name);
    };
    // A module's own names mostly lie outside the shared ones' span (a link's modules name
    // their symbols after every register): only a name inside it is looked for.
    const VobjName first = shared.front()->storedName();
    const VobjName last = shared.back()->storedName();
    for (const auto &[name, member] : module->names) {
        if (std::less<VobjName>()(name, first) || std::less<VobjName>()(last, name))
            continue;
        const auto at = std::lower_bound(shared.begin(), shared.end(), name, byName);
        if (at != shared.end() && (*at)->storedName() == name)
            m_length -= std::size_t(name->length);
    }
}

void VobjPoolSize::follow(VobjObject *object)
{
    switch (object->objectClass()) {
    case VobjClass::Symbol: {
        auto *symbol = static_cast<VobjSymbol *>(object);
        add(symbol->storedName());
        if (symbol->locus && symbol->locus->file && symbol->locus->file->fileName)
            visit(symbol->locus->file);
        expr(symbol->value);
        visit(symbol->type);
        visit(symbol->scope);
        return;
    }
    case VobjClass::Scope:
    case VobjClass::Module: {
        auto *scope = static_cast<VobjScope *>(object);
        visit(scope->parent());
        expr(scope->start);
        expr(scope->end);
        for (const auto &[name, member] : scope->names)
            if (auto *symbol = vobjCast<VobjSymbol>(member))
                visit(symbol);
        if (scope->objectClass() == VobjClass::Module && static_cast<VobjModule *>(scope)->sharedSymbols)
            sharedSymbols(static_cast<VobjModule *>(scope));
        visit(scope->functionSymbol);
        for (VobjScope *child : scope->children)
            visit(child);
        return;
    }
    case VobjClass::Section: {
        auto *section = static_cast<VobjSection *>(object);
        add(section->storedName());
        if (!m_itemsAdded)
            for (VobjFragment *fragment : section->fragments)
                for (VobjInsn *item : fragment->items)
                    addItem(item);
        return;
    }
    case VobjClass::Filename: add(static_cast<VobjFilename *>(object)->fileName); return;
    case VobjClass::Marker: add(static_cast<VobjMarker *>(object)->storedName()); return;
    case VobjClass::Locus:
        if (VobjFilename *file = static_cast<VobjLocus *>(object)->file)
            visit(file);
        return;
    case VobjClass::InitInsn: add(static_cast<VobjInitInsn *>(object)->sectionName); return;
    case VobjClass::StaticField:
    case VobjClass::DynamicField: {
        auto *field = static_cast<VobjField *>(object);
        visit(field->type);
        add(field->storedName());
        if (auto *member = vobjCast<VobjStaticField>(field))
            expr(member->address);
        return;
    }
    default:
        if (auto *type = vobjCast<VobjType>(object))
            this->type(type);
        return;
    }
}

void VobjPoolSize::type(VobjType *type)
{
    switch (type->objectClass()) {
    case VobjClass::SimpleType:
    case VobjClass::FloatType:
    case VobjClass::UntypedType: break;
    case VobjClass::ArrayType: visit(static_cast<VobjArrayType *>(type)->element); break;
    case VobjClass::CountedArrayType:
        visit(static_cast<VobjCountedArrayType *>(type)->element);
        visit(static_cast<VobjCountedArrayType *>(type)->second);
        break;
    case VobjClass::QualifiedType: visit(static_cast<VobjQualifiedType *>(type)->base); break;
    case VobjClass::MemberFunctionType:
        visit(static_cast<VobjMemberFunctionType *>(type)->classType);
        [[fallthrough]];
    case VobjClass::FunctionType: {
        auto *function = static_cast<VobjFunctionType *>(type);
        for (VobjSymbol *symbol : function->inputs)
            visit(symbol);
        for (VobjSymbol *symbol : function->outputs)
            visit(symbol);
        break;
    }
    case VobjClass::PtrType: visit(static_cast<VobjPtrType *>(type)->target); break;
    case VobjClass::StrucType:
        for (VobjField *field : static_cast<VobjStrucType *>(type)->members)
            visit(field);
        break;
    default: return; // written without a name
    }
    add(type->storedName());
}

// What VobjInsn::write puts in the pool for an item: its bytes, its name or file, and the
// strings of the symbols its operands refer to.
void VobjPoolSize::addItem(VobjInsn *item)
{
    switch (item->objectClass()) {
    case VobjClass::Marker:
    case VobjClass::Filename:
    case VobjClass::Locus:
    case VobjClass::InitInsn: visit(item); return;
    case VobjClass::DefBytesInsn:
    case VobjClass::DefAddrInsn:
        expr(item->operands[0]);
        m_length += std::size_t(item->byteCount);
        return;
    case VobjClass::SpaceInsn:
    case VobjClass::LinkIf:
    case VobjClass::LocalInsn: expr(item->operands[0]); return;
    case VobjClass::ProcessorInsn:
        expr(item->operands[0]);
        expr(item->operands[1]);
        if (item->byteCount > 0)
            m_length += std::size_t(item->byteCount);
        return;
    default: return;
    }
}

std::size_t VobjWriter::poolSizeOf(VobjModule *module)
{
    return VobjPoolSize().lengthOf(module);
}
