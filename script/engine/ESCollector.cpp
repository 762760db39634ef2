// Mark-and-sweep between top-level evaluations: what the registers, the stack, the standard
// objects and the host's roots do not reach is freed, and its nodes go back on the free list.
// It never runs while a script is running, so nothing held only by native C++ frames is lost.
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
        static_cast<ESString *>(value.pointer)->marked = true;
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
    m_collectionThreshold = std::max<std::size_t>(4096, 2 * (m_liveObjects + m_liveStrings));
}

void ESContext::collectGarbage()
{
    // Native frames of a running script hold values no root knows of.
    if (m_evaluationDepth != 0 || m_callDepth != 0)
        return;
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
    while (ESString *string = *link) {
        if (string->marked) {
            string->marked = false;
            link = &string->next;
        } else {
            *link = string->next;
            delete string;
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
}
