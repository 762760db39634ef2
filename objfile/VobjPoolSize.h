// The length of the string pool that a fresh writer makes of a module, known before it is
// written, so the file can be laid out before its first byte goes out (VobjWriter::writeInPlace).
// The writer walks the same objects, each once, and every one puts the same strings into the
// pool wherever it is met, so the length is a sum over what the walk reaches, in any order.
#pragma once

#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjObject.h"

#include <cstddef>
#include <vector>

class VobjInsn;
class VobjType;

class VobjPoolSize {
public:
    VobjPoolSize() = default;
    VobjPoolSize(const VobjPoolSize &) = delete;
    VobjPoolSize &operator=(const VobjPoolSize &) = delete;
    // The walk borrows the writer's written flags; each one it set is cleared here, so the
    // module must not be written before this is gone.
    ~VobjPoolSize();

    // An item of the module's sections, met on a walk the caller makes anyway (the linker
    // encodes every item just before it writes): its bytes and what its operands refer to.
    void addItem(VobjInsn *item);
    // The pool's length for `module`; `itemsAdded` when every item of its sections went
    // through addItem already, which the walk then leaves out.
    std::size_t lengthOf(VobjModule *module, bool itemsAdded = false);

private:
    void add(VobjName name) { add(name, m_length); }
    static void add(VobjName name, std::size_t &length)
    {
        if (name)
            length += std::size_t(name->length);
    }
    // Objects the writer writes once carry its written flag; the walk takes each once too.
    // Met for every object and every reference to one: inline.
    [[gnu::always_inline]] void visit(VobjObject *object)
    {
        if (!object || object->written)
            return;
        object->written = true;
        m_flagged.push_back(object);
    }
    // What an expression refers to. Nearly every one met is a leaf (a label, a constant, a
    // register or a symbol, each item's operands among them): those are taken inline, a
    // tree of operators out of line.
    [[gnu::always_inline]] void expr(VobjExpr *expr)
    {
        if (!expr)
            return;
        if (auto *reference = vobjCast<VobjSymbolExpr>(expr))
            visit(reference->symbol);
        else if (vobjCast<VobjBinaryExpr>(expr))
            binaryExpr(expr);
    }
    void binaryExpr(VobjExpr *expr);
    void sharedSymbols(VobjModule *module);
    void follow(VobjObject *object);
    void type(VobjType *type);
    void drain();

    std::size_t m_length = 0;
    bool m_itemsAdded = false;
    const VobjSharedSymbols *m_sharedList = nullptr;
    std::size_t m_sharedLength = 0;
    bool m_sharedPlain = false;
    // Every object flagged, in the order met; those from m_followed on are still to follow.
    std::vector<VobjObject *> m_flagged;
    std::size_t m_followed = 0;
};
