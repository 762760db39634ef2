// The string pool's length before a module is written: the writer walks the same objects, each
// once, and every one puts the same strings into the pool wherever it is met, so the length is
// a sum over what the walk reaches, in any order.
#include "objfile/VobjWriter.h"

#include "objfile/VobjExpr.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjType.h"

#include <vector>

namespace {

class PoolSizeWalk {
public:
    ~PoolSizeWalk()
    {
        // The written flags are the writer's: each one set here is cleared again.
        for (VobjObject *object : m_flagged)
            object->written = false;
    }

    size_t lengthOf(VobjModule *module)
    {
        visit(module);
        // Only a module without a parent writes its tables (VobjModule::write).
        if (module->parent()) {
            drain();
            return m_length;
        }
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
        drain();
        return m_length;
    }

private:
    void drain()
    {
        while (!m_open.empty()) {
            VobjObject *object = m_open.back();
            m_open.pop_back();
            follow(object);
        }
    }

    void add(VobjName name)
    {
        if (name)
            m_length += size_t(name->length);
    }

    // Objects the writer writes once carry its written flag; the walk takes each once too.
    void visit(VobjObject *object)
    {
        if (!object || object->written)
            return;
        object->written = true;
        m_flagged.push_back(object);
        m_open.push_back(object);
    }

    void expr(VobjExpr *expr)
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

    // The scope's own copies of the register symbols it shares, as the writer's walk of its
    // names puts them: each one whose name the scope does not hold itself.
    void sharedSymbols(VobjModule *module)
    {
        for (VobjSymbol *symbol : *module->sharedSymbols) {
            const VobjName name = symbol->storedName();
            if (name && module->names.find(name) != module->names.end())
                continue;
            add(name);
            if (!name || !vobjCast<VobjRegisterExpr>(symbol->value))
                expr(symbol->value);
        }
    }

    void follow(VobjObject *object)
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
            for (VobjFragment *fragment : section->fragments)
                for (VobjInsn *item : fragment->items)
                    this->item(item);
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

    void type(VobjType *type)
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

    void item(VobjInsn *item)
    {
        switch (item->objectClass()) {
        case VobjClass::Marker:
        case VobjClass::Filename:
        case VobjClass::Locus:
        case VobjClass::InitInsn: visit(item); return;
        case VobjClass::DefBytesInsn:
        case VobjClass::DefAddrInsn:
            expr(item->operands[0]);
            m_length += size_t(item->byteCount);
            return;
        case VobjClass::SpaceInsn:
        case VobjClass::LinkIf:
        case VobjClass::LocalInsn: expr(item->operands[0]); return;
        case VobjClass::ProcessorInsn:
            expr(item->operands[0]);
            expr(item->operands[1]);
            if (item->byteCount > 0)
                m_length += size_t(item->byteCount);
            return;
        default: return;
        }
    }

    size_t m_length = 0;
    std::vector<VobjObject *> m_flagged;
    std::vector<VobjObject *> m_open;
};

} // namespace

size_t VobjWriter::poolSizeOf(VobjModule *module)
{
    return PoolSizeWalk().lengthOf(module);
}
