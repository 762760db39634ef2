// Tree links, ownership and attribute storage of the XML nodes; deletion is iterative so
// that a deeply nested document read from an untrusted file cannot exhaust the stack.
#include "core/XMLNode.h"

#include <QString>

#include <cassert>
#include <cstring>
#include <vector>

char *xmlDuplicate(const char *text)
{
    if (!text)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char *copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// ---- XMLNode ---------------------------------------------------------------------------

XMLNode::~XMLNode()
{
    // Flatten instead of recursing: a child's own children are spliced in front of its
    // next sibling before it is deleted, so every destructor sees a childless node.
    XMLNode *pending = m_firstChild;
    m_firstChild = nullptr;
    while (pending) {
        XMLNode *node = pending;
        if (XMLNode *children = node->m_firstChild) {
            XMLNode *last = children;
            while (last->m_next)
                last = last->m_next;
            last->m_next = node->m_next;
            pending = children;
            node->m_firstChild = nullptr;
        } else {
            pending = node->m_next;
        }
        delete node;
    }
}

XMLNode *XMLNode::lastChild() const
{
    XMLNode *last = m_lastChild ? m_lastChild : m_firstChild;
    if (last)
        while (last->m_next)
            last = last->m_next;
    const_cast<XMLNode *>(this)->m_lastChild = last;
    return last;
}

XMLNode *XMLNode::appendChild(XMLNode *node)
{
    if (XMLNode *last = lastChild())
        last->m_next = node;
    else
        m_firstChild = node;
    node->m_parent = this;
    m_lastChild = node;
    return node;
}

XMLNode *XMLNode::prependChild(XMLNode *node)
{
    node->m_next = m_firstChild;
    m_firstChild = node;
    node->m_parent = this;
    if (!m_lastChild)
        m_lastChild = node;
    return node;
}

XMLNode *XMLNode::removeChild(XMLNode *child)
{
    if (m_firstChild == child) {
        m_firstChild = child->m_next;
        if (m_lastChild == child)
            m_lastChild = m_firstChild;
        return child;
    }
    for (XMLNode *n = m_firstChild; n; n = n->m_next) {
        if (n->m_next == child) {
            n->m_next = child->m_next;
            if (m_lastChild == child)
                m_lastChild = n;
            return child;
        }
    }
    assert(!"removeChild: not a child of this node");
    return child;
}

XMLNode *XMLNode::replaceChild(XMLNode *oldChild, XMLNode *newNode)
{
    newNode->m_next = oldChild->m_next;
    newNode->m_parent = oldChild->m_parent;
    if (m_lastChild == oldChild)
        m_lastChild = newNode;
    if (m_firstChild == oldChild) {
        m_firstChild = newNode;
        return oldChild;
    }
    for (XMLNode *n = m_firstChild; n; n = n->m_next) {
        if (n->m_next == oldChild) {
            n->m_next = newNode;
            return oldChild;
        }
    }
    assert(!"replaceChild: not a child of this node");
    return oldChild;
}

void XMLNode::insertChildrenAfter(XMLNode *reference, XMLNode *chain)
{
    if (!chain)
        return;
    XMLNode *last = chain;
    for (;;) {
        last->m_parent = this;
        if (!last->m_next)
            break;
        last = last->m_next;
    }
    last->m_next = reference->m_next;
    reference->m_next = chain;
}

// ---- XMLAttributeList ------------------------------------------------------------------

struct XMLAttributeList::Table {
    char *packed;             // the reader's block; earlier texts may still point into it
    std::size_t packedSize;
    std::vector<XMLAttribute> entries;
};

namespace {
const char *skipString(const char *p) { return p + std::strlen(p) + 1; }
}

const char *XMLAttributeList::packed() const
{
    if (m_d & 1)
        return table()->packed;
    return reinterpret_cast<const char *>(m_d);
}

XMLAttributeList::Table *XMLAttributeList::table() const
{
    return (m_d & 1) ? reinterpret_cast<Table *>(m_d & ~std::uintptr_t(1)) : nullptr;
}

bool XMLAttributeList::ownsText(const char *text) const
{
    // Texts inside the packed block belong to the block, which is released as a whole.
    const Table *t = table();
    if (!text || !t || !t->packed)
        return text != nullptr;
    return !(text >= t->packed && text < t->packed + t->packedSize);
}

XMLAttributeList::~XMLAttributeList()
{
    if (Table *t = table()) {
        for (const XMLAttribute &a : t->entries) {
            if (ownsText(a.name))
                delete[] a.name;
            if (ownsText(a.value))
                delete[] a.value;
        }
        delete[] t->packed;
        delete t;
    } else {
        delete[] reinterpret_cast<char *>(m_d);
    }
}

XMLAttributeList::Table *XMLAttributeList::makeTable()
{
    if (Table *t = table())
        return t;
    Table *t = new Table{reinterpret_cast<char *>(m_d), 0, {}};
    if (t->packed) {
        const char *p = skipString(t->packed);
        while (*p) {
            const char *value = skipString(p);
            t->entries.push_back({p, value});
            p = skipString(value);
        }
        t->packedSize = std::size_t(p + 1 - t->packed);
    }
    m_d = reinterpret_cast<std::uintptr_t>(t) | 1;
    return t;
}

const char *XMLAttributeList::find(const char *name, bool *found) const
{
    *found = false;
    if (!name)
        return nullptr;
    if (const Table *t = table()) {
        for (const XMLAttribute &a : t->entries) {
            if (a.name && std::strcmp(a.name, name) == 0) {
                *found = true;
                return a.value;
            }
        }
        return nullptr;
    }
    for (const_iterator it = begin(); it != end(); ++it) {
        if (std::strcmp(it->name, name) == 0) {
            *found = true;
            return it->value;
        }
    }
    return nullptr;
}

XMLAttributeList::const_iterator XMLAttributeList::begin() const
{
    const_iterator it;
    if (const Table *t = table()) {
        if (!t->entries.empty()) {
            it.m_entry = t->entries.data();
            it.m_end = it.m_entry + t->entries.size();
            it.m_current = *it.m_entry;
        }
    } else if (m_d) {
        it.m_packed = skipString(reinterpret_cast<const char *>(m_d));
        it.load();
    }
    return it;
}

void XMLAttributeList::const_iterator::load()
{
    if (!*m_packed) {
        m_packed = nullptr;
        m_current = {nullptr, nullptr};
        return;
    }
    m_current.name = m_packed;
    m_current.value = skipString(m_packed);
}

XMLAttributeList::const_iterator &XMLAttributeList::const_iterator::operator++()
{
    if (m_packed) {
        m_packed = skipString(m_current.value);
        load();
    } else if (m_entry) {
        if (++m_entry == m_end) {
            m_entry = nullptr;
            m_current = {nullptr, nullptr};
        } else {
            m_current = *m_entry;
        }
    }
    return *this;
}

int XMLAttributeList::count() const
{
    if (const Table *t = table())
        return int(t->entries.size());
    int n = 0;
    for (const_iterator it = begin(); it != end(); ++it)
        ++n;
    return n;
}

// ---- XMLElement ------------------------------------------------------------------------

XMLElement::XMLElement(const char *name) : m_name(xmlDuplicate(name)) {}

XMLElement::~XMLElement()
{
    if (m_name != m_attributes.packed())
        delete[] m_name;
}

void XMLElement::setValue(const char *name)
{
    char *copy = xmlDuplicate(name);
    if (m_name != m_attributes.packed())
        delete[] m_name;
    m_name = copy;
}

void XMLElement::adoptParsed(char *packed)
{
    if (m_attributes.m_d == 0) {
        // The usual case: the block also carries the element's name.
        if (m_name && std::strcmp(m_name, packed) == 0) {
            delete[] m_name;
            m_name = packed;
        }
        m_attributes.adopt(packed);
        return;
    }
    // The element came with attributes of its own (a derived element class): merge.
    const char *p = packed + std::strlen(packed) + 1;
    while (*p) {
        const char *value = p + std::strlen(p) + 1;
        setAttribute(p, value);
        p = value + std::strlen(value) + 1;
    }
    delete[] packed;
}

void XMLElement::setAttribute(const char *name, const char *value)
{
    if (!name)
        return;
    XMLAttributeList::Table *t = m_attributes.makeTable();
    char *copy = xmlDuplicate(value);
    for (XMLAttribute &a : t->entries) {
        if (a.name && std::strcmp(a.name, name) == 0) {
            if (m_attributes.ownsText(a.value))
                delete[] a.value;
            a.value = copy;
            return;
        }
    }
    t->entries.push_back({xmlDuplicate(name), copy});
}

void XMLElement::removeAttribute(const char *name)
{
    if (!name || !hasAttribute(name))
        return;
    XMLAttributeList::Table *t = m_attributes.makeTable();
    for (auto it = t->entries.begin(); it != t->entries.end(); ++it) {
        if (it->name && std::strcmp(it->name, name) == 0) {
            if (m_attributes.ownsText(it->name))
                delete[] it->name;
            if (m_attributes.ownsText(it->value))
                delete[] it->value;
            t->entries.erase(it);
            return;
        }
    }
}

bool XMLElement::hasAttribute(const char *name) const
{
    bool found;
    m_attributes.find(name, &found);
    return found;
}

const char *XMLElement::attribute(const char *name) const
{
    bool found;
    return m_attributes.find(name, &found);
}

// ---- text nodes ------------------------------------------------------------------------

XMLTextNode::XMLTextNode(const char *text) : m_text(xmlDuplicate(text)) {}

XMLTextNode::~XMLTextNode() { delete[] m_text; }

void XMLTextNode::setValue(const char *text)
{
    char *copy = xmlDuplicate(text);
    delete[] m_text;
    m_text = copy;
}

QString attributeText(const XMLElement *element, const char *name)
{
    const char *value = element ? element->attribute(name) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}
