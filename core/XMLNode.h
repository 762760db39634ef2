// The nodes of the core library's small XML model: a tree of byte-string elements, texts,
// comments and CDATA sections that description files are read into and written from.
#pragma once

#include <cstddef>
#include <cstdint>

class QString;

enum class XMLNodeKind { Element, Data, Comment, CDATASection };

// A node owns its children (first child, linked through next siblings); the parent link is
// not owning. Texts are NUL-terminated byte strings, copied in by the setters.
class XMLNode {
public:
    XMLNode() = default;
    XMLNode(const XMLNode &) = delete;
    XMLNode &operator=(const XMLNode &) = delete;
    virtual ~XMLNode();

    // Links the node after the last child. Its own next-sibling link is kept, so a chain
    // of siblings can be appended at once; only the first node of the chain gets the parent.
    virtual XMLNode *appendChild(XMLNode *node);
    virtual XMLNode *prependChild(XMLNode *node);
    // Unlinks the child without deleting it; its parent and next links stay as they were.
    virtual XMLNode *removeChild(XMLNode *child);
    // The new node takes the old child's place and its links; the old child is not deleted.
    virtual XMLNode *replaceChild(XMLNode *oldChild, XMLNode *newNode);
    // Inserts a chain of siblings right after the reference child, parenting every node.
    virtual void insertChildrenAfter(XMLNode *reference, XMLNode *chain);

    // The name of an element, or the text of the other kinds; null when unset.
    virtual const char *value() const = 0;
    virtual void setValue(const char *text) = 0;
    virtual XMLNodeKind kind() const = 0;

    XMLNode *parent() const { return m_parent; }
    XMLNode *nextSibling() const { return m_next; }
    XMLNode *firstChild() const { return m_firstChild; }
    // The last child, found from the cached end of the list.
    XMLNode *lastChild() const;
    // Line of the node's '<' (or first text byte) in the source, counted from 0.
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }

    bool isElement() const { return kind() == XMLNodeKind::Element; }

protected:
    // Trees that move nodes between parents clear the stale sibling link of a node before
    // appending it, so only that node (not the chain after it) is moved.
    static void clearNextSibling(XMLNode *node) { node->m_next = nullptr; }

private:
    friend class XMLReader;
    friend class XMLDocument;

    XMLNode *m_parent = nullptr;
    XMLNode *m_next = nullptr;
    XMLNode *m_firstChild = nullptr;
    // Null or one of the children, at or before the last: appending walks on from it, so
    // a long run of appends stays linear (a solution's folder may hold many thousand files).
    XMLNode *m_lastChild = nullptr;
    int m_line = 0;
};

// One attribute as seen while iterating an element's attributes; the value may be null.
struct XMLAttribute {
    const char *name;
    const char *value;
};

// Attributes of one element. Elements made by the reader keep their name and attributes in
// one packed block ("name\0attr\0value\0...\0\0"), which keeps large description files small;
// the first change turns the list into a table whose strings may still point into that block,
// so texts handed out earlier stay valid until their own attribute is replaced or removed.
class XMLAttributeList {
public:
    class const_iterator {
    public:
        using value_type = XMLAttribute;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        XMLAttribute operator*() const { return m_current; }
        const XMLAttribute *operator->() const { return &m_current; }
        const_iterator &operator++();
        const_iterator operator++(int) { const_iterator old = *this; ++*this; return old; }
        bool operator==(const const_iterator &other) const
        {
            return m_packed == other.m_packed && m_entry == other.m_entry;
        }

    private:
        friend class XMLAttributeList;
        void load();
        const char *m_packed = nullptr;         // next packed attribute, null when not packed
        const XMLAttribute *m_entry = nullptr;  // current table entry
        const XMLAttribute *m_end = nullptr;
        XMLAttribute m_current{nullptr, nullptr};
    };

    const_iterator begin() const;
    const_iterator end() const { return const_iterator(); }
    bool isEmpty() const { return begin() == end(); }
    int count() const;

private:
    friend class XMLElement;
    struct Table;

    XMLAttributeList() = default;
    ~XMLAttributeList();
    XMLAttributeList(const XMLAttributeList &) = delete;
    XMLAttributeList &operator=(const XMLAttributeList &) = delete;

    const char *packed() const;  // the reader's block, also while a table is in use
    Table *table() const;
    Table *makeTable();
    void adopt(char *packed) { m_d = reinterpret_cast<std::uintptr_t>(packed); }
    bool ownsText(const char *text) const;  // only meaningful with a table
    const char *find(const char *name, bool *found) const;

    std::uintptr_t m_d = 0;  // null, a packed block, or a table (low bit set)
};

class XMLElement : public XMLNode {
public:
    explicit XMLElement(const char *name);
    ~XMLElement() override;

    const char *value() const override { return m_name; }
    void setValue(const char *name) override;
    XMLNodeKind kind() const override { return XMLNodeKind::Element; }

    // Replaces the value of an existing attribute in place, else appends the pair.
    virtual void setAttribute(const char *name, const char *value);
    virtual void removeAttribute(const char *name);
    virtual bool hasAttribute(const char *name) const;
    // The value, or null when there is no such attribute (or it was stored as null).
    virtual const char *attribute(const char *name) const;
    virtual const XMLAttributeList &attributes() const { return m_attributes; }

private:
    friend class XMLReader;
    // Takes over a block built by the reader (element name first, then the attributes).
    void adoptParsed(char *packed);

    char *m_name;
    XMLAttributeList m_attributes;
};

// Text, comment and CDATA nodes hold one byte string (null allowed).
class XMLTextNode : public XMLNode {
public:
    explicit XMLTextNode(const char *text);
    ~XMLTextNode() override;
    const char *value() const override { return m_text; }
    void setValue(const char *text) override;

private:
    friend class XMLReader;
    char *m_text;
};

class XMLData : public XMLTextNode {
public:
    using XMLTextNode::XMLTextNode;
    XMLNodeKind kind() const override { return XMLNodeKind::Data; }
};

class XMLComment : public XMLTextNode {
public:
    using XMLTextNode::XMLTextNode;
    XMLNodeKind kind() const override { return XMLNodeKind::Comment; }
};

class XMLCDATASection : public XMLTextNode {
public:
    using XMLTextNode::XMLTextNode;
    XMLNodeKind kind() const override { return XMLNodeKind::CDATASection; }
};

// Copies a C string into a new byte array (null stays null); released with delete[].
char *xmlDuplicate(const char *text);

// An attribute's value as text (UTF-8); empty when the element or the attribute is missing.
QString attributeText(const XMLElement *element, const char *name);
