// Mark-and-sweep: what the registers, the stack, the standard objects and the host's roots do
// not reach is freed, and its nodes go back on the free list. It runs between top-level
// evaluations, and inside a run between two instructions while no native code is active (the
// runs and saved registers of the script calls in progress are linked where it finds them),
// so nothing held only by native C++ frames is lost.
#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESContext.h"

#include <algorithm>

void ESContext::addRoot(const ESValue &value)
{
    m_roots.push_back(value);
}

void ESContext::removeRoot(const ESValue &value)
{
    auto it = std::find_if(m_roots.begin(), m_roots.end(),
                           [&](const ESValue &root) { return root.tag == value.tag && root.pointer == value.pointer; });
    if (it != m_roots.end())
        m_roots.erase(it);
}

void ESContext::mark(ESObject *object)
{
    if (object && !object->marked) {
        object->marked = true;
        m_markStack.push_back(object);
    }
}

void ESContext::markValue(const ESValue &value)
{
    switch (value.tag) {
    case ESValue::Object:
        mark(value.object());
        break;
    case ESValue::String:
        markText(static_cast<ESText *>(value.pointer));
        break;
    case ESValue::Atom:
        // Only a context's own atoms are collected; shared ones are left untouched.
        if (value.atom()->index < 0)
            value.atom()->marked = true;
        break;
    default:
        break;
    }
}

void ESContext::markText(ESText *text)
{
    // Pending concatenations hold their parts; a long chain of them is walked without
    // recursion.
    m_textMarkStack.push_back(text);
    while (!m_textMarkStack.empty()) {
        ESText *t = m_textMarkStack.back();
        m_textMarkStack.pop_back();
        if (!t->contextString) {
            auto *atom = static_cast<ESAtom *>(t);
            if (atom->index < 0)
                atom->marked = true;
            continue;
        }
        auto *string = static_cast<ESString *>(t);
        if (string->marked)
            continue;
        string->marked = true;
        if (string->isPending()) {
            auto *parts = static_cast<ESConcatenation *>(string);
            m_textMarkStack.push_back(parts->left);
            m_textMarkStack.push_back(parts->right);
        }
    }
}

void ESContext::markTryRegion(const ESTryRegion &region)
{
    markValue(region.accumulator);
    mark(region.scope);
}

void ESContext::markBlock(int index)
{
    if (index < 0 || index >= codeBlockCount() || !codeBlock(index) || codeBlock(index)->marked)
        return;
    ESCodeBlock *block = codeBlock(index);
    block->marked = true;
    for (int nested : block->nestedBlocks)
        markBlock(nested);
}

void ESContext::collectIfDue(const ESValue &keep)
{
    if (m_evaluationDepth != 0 || m_callDepth != 0 || m_allocatedSinceCollection < m_collectionThreshold)
        return;
    m_roots.push_back(keep);
    collectGarbage();
    m_roots.pop_back();
    setCollectionThreshold();
}

void ESContext::collectGarbage()
{
    // Native frames of a running script hold values no root knows of.
    if (m_evaluationDepth != 0 || m_callDepth != 0)
        return;
    sweep();
}

void ESContext::collectInRun()
{
    // Only inside an evaluation: a host that calls into a script from outside one may hold
    // values of its own.
    if (m_nativeDepth != 0 || m_evaluationDepth == 0)
        return;
    sweep();
    setCollectionThreshold();
}

void ESContext::sweep()
{
    // Blocks are found from their function objects' closures; index each block once.
    QHash<const ESCodeBlock *, int> blockIndex;
    for (int i = 0; i < codeBlockCount(); ++i) {
        if (codeBlock(i))
            blockIndex.insert(codeBlock(i), i);
    }

    markValue(m_accumulator);
    markValue(m_operand);
    for (int i = 0; i < m_stackIndex; ++i)
        markValue(m_stack[i]);
    for (const ESValue &root : m_roots)
        markValue(root);
    for (ESObject *object : {m_scope, m_objectPrototype, m_functionPrototype, m_stringPrototype, m_numberPrototype,
                             m_booleanPrototype, m_arrayPrototype, m_datePrototype, m_global, m_this, m_callee})
        mark(object);
    for (ESSavedRegisters *saved = m_savedRegisters; saved; saved = saved->previous) {
        markValue(saved->accumulator);
        mark(saved->scope);
        mark(saved->thisObject);
        mark(saved->callee);
    }
    for (ESExecutionFrame *frame = m_frames; frame; frame = frame->previous) {
        // A top-level block is not registered; the functions it makes are.
        const int index = blockIndex.value(frame->block, -1);
        if (index >= 0)
            markBlock(index);
        // The blocks its CLOSURE instructions name, read from the code itself: a block put
        // together by hand lists none.
        const ESCodeBlock *block = frame->block;
        for (int pc = 0; pc < block->length; pc += 1 + 2 * operandCount(block->code[pc])) {
            if (block->code[pc] == ESOp::CLOSURE && pc + 2 < block->length)
                markBlock(block->operandAt(pc + 1));
        }
        for (const ESTryRegion &region : frame->regions)
            markTryRegion(region);
    }
    for (const auto &esClass : m_classes) {
        if (esClass) {
            mark(esClass->prototypeObject());
            mark(esClass->constructorObject());
        }
    }
    while (!m_markStack.empty()) {
        ESObject *object = m_markStack.back();
        m_markStack.pop_back();
        mark(object->prototype);
        markValue(object->value);
        for (ESClosure *closure : {object->callClosure, object->constructClosure}) {
            if (!closure)
                continue;
            mark(closure->scope);
            if (closure->codeBlock)
                markBlock(blockIndex.value(closure->codeBlock, -1));
        }
        for (const ESProperty &property : object->properties) {
            if (property.atom && property.atom->index < 0)
                property.atom->marked = true;
            markValue(property.value);
        }
    }

    for (ESObject *object = m_allObjects; object; object = object->allNext) {
        if (!object->allocated)
            continue;
        if (object->marked) {
            object->marked = false;
            continue;
        }
        if (object->constructClosure != object->callClosure)
            delete object->constructClosure;
        delete object->callClosure;
        std::vector<ESProperty>().swap(object->properties);
        object->forgetIndex();
        object->prototype = nullptr;
        object->value = ESValue();
        object->callClosure = object->constructClosure = nullptr;
        object->esClass = nullptr;
        object->nativeMethodId = -1;
        object->allocated = false;
        object->freeNext = m_freeList;
        m_freeList = object;
        --m_liveObjects;
    }

    ESString **link = &m_strings;
    std::size_t liveTextBytes = 0;
    while (ESString *string = *link) {
        if (string->marked) {
            string->marked = false;
            liveTextBytes += std::size_t(string->text.size()) * sizeof(QChar);
            link = &string->next;
        } else {
            *link = string->next;
            deleteESString(string);
            --m_liveStrings;
        }
    }

    auto keep = std::partition(m_keyAtomList.begin(), m_keyAtomList.end(), [](ESAtom *atom) { return atom->marked; });
    for (auto it = keep; it != m_keyAtomList.end(); ++it) {
        forgetKeyAtom(*it);
        delete *it;
    }
    m_keyAtomList.erase(keep, m_keyAtomList.end());
    for (ESAtom *atom : m_keyAtomList)
        atom->marked = false;
    for (ESAtom *&atom : m_indexKeys) {
        if (!atom || !atom->ownedByIndexTable)
            continue;
        if (atom->marked) {
            atom->marked = false;
        } else {
            delete atom;
            atom = nullptr;
        }
    }

    for (int i = 0; i < codeBlockCount(); ++i) {
        ESCodeBlock *block = codeBlock(i);
        if (!block)
            continue;
        if (block->marked) {
            block->marked = false;
        } else {
            m_codeBlocks[std::size_t(i)].reset();
            m_freeBlockIndices.push_back(i);
        }
    }
    m_allocatedSinceCollection = 0;
    m_textBytesAtCollection = esTextBytesMade;
    m_textByteThreshold = std::max<std::size_t>(std::size_t(16) << 20, liveTextBytes);
}
