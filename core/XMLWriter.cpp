// Writes an XML tree as indented text. Every byte outside printable ASCII becomes a
// numeric reference, so the output is plain ASCII and reads back to the same bytes.
#include "core/XMLWriter.h"

#include "core/XMLDocument.h"
#include "core/XMLNode.h"

#include <cstring>
#include <vector>

XMLWriter::XMLWriter(std::FILE *out, int indent, int wrap) : m_out(out), m_indent(indent), m_wrap(wrap)
{
    m_buffer.reserve(1 << 16);
}

void XMLWriter::flush()
{
    if (!m_buffer.empty())
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out);
    m_buffer.clear();
}

void XMLWriter::raw(const char *text)
{
    if (text)
        m_buffer += text;
    if (m_buffer.size() >= (1 << 16))
        flush();
}

void XMLWriter::blanks(int count)
{
    if (count > 0)
        m_buffer.append(std::size_t(count), ' ');
}

void XMLWriter::newline(bool inlineContent)
{
    if (m_indent != 0 && !inlineContent)
        m_buffer += '\n';
}

void XMLWriter::escaped(const char *text)
{
    static const char hex[] = "0123456789abcdef";
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); p && *p; ++p) {
        const unsigned char c = *p;
        switch (c) {
        case '"': m_buffer += "&quot;"; break;
        case '&': m_buffer += "&amp;"; break;
        case '<': m_buffer += "&lt;"; break;
        case '>': m_buffer += "&gt;"; break;
        default:
            if (c >= 0x20 && c <= 0x7E) {
                m_buffer += char(c);
            } else {
                m_buffer += "&#x";
                if (c >= 0x10)
                    m_buffer += hex[c >> 4];
                m_buffer += hex[c & 0xF];
                m_buffer += ';';
            }
        }
    }
    if (m_buffer.size() >= (1 << 16))
        flush();
}

void XMLWriter::openTag(const XMLElement *element, int depth, bool inlineContent)
{
    const char *name = element->value() ? element->value() : "";
    m_buffer += '<';
    m_buffer += name;

    const XMLAttributeList &attributes = element->attributes();
    bool wrapped = false;
    if (m_wrap != 0 && !inlineContent && attributes.count() >= 2) {
        std::size_t length = std::size_t(depth * m_indent) + 1 + std::strlen(name);
        for (const XMLAttribute a : attributes)
            length += std::strlen(a.name) + (a.value ? std::strlen(a.value) : 0) + 4;
        wrapped = length > std::size_t(m_wrap);
    }
    for (const XMLAttribute a : attributes) {
        if (!a.value) {
            m_buffer += ' ';
            m_buffer += a.name;
            m_buffer += "=\"\"";
            continue;
        }
        if (wrapped) {
            m_buffer += '\n';
            blanks((depth + 1) * m_indent);
        } else {
            m_buffer += ' ';
        }
        m_buffer += a.name;
        m_buffer += "=\"";
        escaped(a.value);
        m_buffer += '"';
    }
}

// A text node as the first child puts the whole content on the element's line. The further
// children are then written inline too: blanks added between them would change the text.
void XMLWriter::node(const XMLNode *root, int rootDepth, bool rootInline)
{
    struct Open {
        const XMLElement *element;
        int depth;
        bool inlineContent;    // the element itself sits inside text
        bool inlineChildren;   // its children do
        const XMLNode *next;   // next child to write
    };
    std::vector<Open> open;

    auto write = [&](const XMLNode *n, int depth, bool inlineContent) {
        if (!inlineContent)
            blanks(depth * m_indent);
        switch (n->kind()) {
        // Outside text a node ends its line, as an element does.
        case XMLNodeKind::Data:
            escaped(n->value());
            newline(inlineContent);
            return;
        case XMLNodeKind::Comment:
            raw("<!--");
            raw(n->value());
            raw("-->");
            newline(inlineContent);
            return;
        case XMLNodeKind::CDATASection:
            raw("<![CDATA[");
            raw(n->value());
            raw("]]>");
            newline(inlineContent);
            return;
        case XMLNodeKind::Element:
            break;
        }
        const XMLElement *element = static_cast<const XMLElement *>(n);
        openTag(element, depth, inlineContent);
        const XMLNode *first = element->firstChild();
        if (!first) {
            if (!element->attributes().isEmpty())
                m_buffer += ' ';
            m_buffer += "/>";
            newline(inlineContent);
            flush();
            return;
        }
        m_buffer += '>';
        if (first->kind() == XMLNodeKind::Data) {
            escaped(first->value());
            open.push_back({element, depth, inlineContent, true, first->nextSibling()});
        } else {
            newline(inlineContent);
            open.push_back({element, depth, inlineContent, inlineContent, first});
        }
    };

    write(root, rootDepth, rootInline);
    while (!open.empty()) {
        Open &top = open.back();
        if (const XMLNode *child = top.next) {
            top.next = child->nextSibling();
            write(child, top.depth + 1, top.inlineChildren);
            continue;
        }
        if (!top.inlineChildren)
            blanks(top.depth * m_indent);
        m_buffer += "</";
        raw(top.element->value());
        m_buffer += '>';
        newline(top.inlineContent);
        open.pop_back();
    }
}

bool XMLWriter::write(const XMLDocument &document)
{
    if (document.version() || document.encoding()) {
        // "<?xml " ends in a blank and each pseudo-attribute starts with one.
        raw("<?xml ");
        if (document.version()) {
            raw(" version=\"");
            raw(document.version());
            raw("\"");
        }
        if (document.encoding()) {
            raw(" encoding=\"");
            raw(document.encoding());
            raw("\"");
        }
        raw(" ?>\n");
    }
    if (document.doctype()) {
        raw("<!DOCTYPE ");
        raw(document.doctype());
        raw(">\n");
    }
    if (document.rootElement())
        node(document.rootElement(), 0, false);
    flush();
    return std::fflush(m_out) == 0 && !std::ferror(m_out);
}
