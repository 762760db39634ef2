// Reads XML text into an XMLDocument in one pass without a tokenizer. It is deliberately
// lenient (description files are written by hand): only a few mistakes stop it.
#include "core/XMLReader.h"

#include "core/XMLDepth.h"
#include "core/XMLDocument.h"
#include "core/XMLNode.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == ':' || c == '-'; }
bool isAttributeStart(char c) { return isLetter(c) || c == '_' || c == '-' || c == ':'; }

// A name passes a keyword test when it is a leading part of the keyword, even when empty.
bool passesKeyword(const char *name, std::size_t length, const char *keyword)
{
    return length <= std::strlen(keyword) && std::memcmp(name, keyword, length) == 0;
}

void appendCodePoint(unsigned long value, std::string &out)
{
    if (value == 0)
        return;  // would cut every C string it ends up in
    if (value < 0x100) {
        // Single bytes, so the writer's one-reference-per-byte output reads back unchanged.
        out += char(value);
        return;
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        value = 0xFFFD;  // no UTF-8 form exists
    if (value < 0x800) {
        out += char(0xC0 | (value >> 6));
    } else if (value < 0x10000) {
        out += char(0xE0 | (value >> 12));
        out += char(0x80 | ((value >> 6) & 0x3F));
    } else {
        out += char(0xF0 | (value >> 18));
        out += char(0x80 | ((value >> 12) & 0x3F));
        out += char(0x80 | ((value >> 6) & 0x3F));
    }
    out += char(0x80 | (value & 0x3F));
}

// p is at '&'; returns where decoding continues.
const char *decodeReference(const char *p, const char *end, std::string &out)
{
    const char *q = p + 1;
    if (q < end && *q == '#') {
        ++q;
        unsigned long base = 10;
        if (q < end && *q == 'x') {
            base = 16;
            ++q;
        }
        unsigned long value = 0;
        const char *digits = q;
        for (; q < end && (isDigit(*q) || isLetter(*q)); ++q) {
            const unsigned long digit = isDigit(*q) ? unsigned(*q - '0')
                                                    : unsigned((*q | 0x20) - 'a' + 10);
            value = std::min<unsigned long>(value * base + digit, 0x110000);
        }
        if (q > digits && q < end && *q == ';') {
            appendCodePoint(value, out);
            return q + 1;
        }
    } else {
        static const struct {
            const char *name;
            char replacement;
        } entities[] = {{"amp;", '&'}, {"apos;", '\''}, {"gt;", '>'}, {"lt;", '<'}, {"quot;", '"'}};
        for (const auto &e : entities) {
            const std::size_t n = std::strlen(e.name);
            if (std::size_t(end - q) >= n && std::memcmp(q, e.name, n) == 0) {
                out += e.replacement;
                return q + n;
            }
        }
    }
    out += '&';
    return p + 1;
}

} // namespace

void decodeXMLText(const char *p, const char *end, bool dropCR, std::string &out)
{
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '&' && !(dropCR && *p == '\r'))
            ++p;
        out.append(run, std::size_t(p - run));
        if (p == end)
            break;
        if (*p == '\r')
            ++p;
        else
            p = decodeReference(p, end, out);
    }
}

// ---- XMLReader -------------------------------------------------------------------------

XMLReader::XMLReader(XMLDocument &document, const char *text, std::size_t length)
    : m_doc(document), m_p(text), m_end(text + length), m_lineMark(text), m_keep(document.m_keep != 0)
{
}

XMLReader::~XMLReader()
{
    // Elements still open were never closed, so nothing else owns them yet.
    for (const Open &o : m_open)
        delete o.element;
}

int XMLReader::lineAt(const char *p)
{
    m_line += int(std::count(m_lineMark, p, '\n'));
    m_lineMark = p;
    return m_line + (p < m_end && *p == '\n' ? 1 : 0);
}

void XMLReader::skipBlanks()
{
    while (m_p < m_end && isBlank(*m_p))
        ++m_p;
}

XMLReader::Span XMLReader::readName()
{
    const char *begin = m_p;
    while (m_p < m_end && isNameChar(*m_p))
        ++m_p;
    Span name{begin, std::size_t(m_p - begin)};
    skipBlanks();
    return name;
}

void XMLReader::link(XMLNode *node)
{
    Open &o = m_open.back();
    if (o.last)
        o.last->m_next = node;
    else
        o.element->m_firstChild = node;
    node->m_parent = o.element;
    o.element->m_lastChild = node;
    o.last = node;
}

void XMLReader::closeInnermost()
{
    XMLElement *element = m_open.back().element;
    m_open.pop_back();
    if (!m_open.empty())
        link(element);
    else
        m_doc.setRootElement(element);  // a later top-level element replaces an earlier one
}

XMLReader::Step XMLReader::fail(const char *message)
{
    m_doc.setError(message, lineAt(std::min(m_p, m_end)));
    // Keep what was read: the open elements are folded into the tree built so far.
    while (!m_open.empty())
        closeInnermost();
    return Step::Fail;
}

bool XMLReader::run()
{
    m_doc.setRootElement(nullptr);
    skipBlanks();
    while (m_p < m_end && *m_p == '<') {
        const int line = lineAt(m_p);
        ++m_p;
        const Step step = markup(line);
        if (step == Step::Fail)
            return false;
        if (step == Step::Stop)
            break;
        text();
    }
    return true;
}

XMLReader::Step XMLReader::markup(int line)
{
    if (m_p >= m_end)
        return Step::Continue;
    switch (*m_p) {
    case '?':
        ++m_p;
        return declaration();
    case '!':
        return bang(line);
    case '/':
        ++m_p;
        return endTag();
    default:
        return startTag(line);
    }
}

// Between '<' or a construct's end and the next '<': a text node when asked to keep them.
void XMLReader::text()
{
    const char *begin = m_p;
    const char *lt = static_cast<const char *>(std::memchr(m_p, '<', std::size_t(m_end - m_p)));
    m_p = lt ? lt : m_end;
    if (!m_keep || m_open.empty() || (begin == m_end))
        return;
    m_text.clear();
    decodeXMLText(begin, m_p, true, m_text);
    XMLData *data = new XMLData(m_text.c_str());
    data->setLine(lineAt(begin));
    link(data);
}

XMLReader::Step XMLReader::declaration()
{
    const Span name = readName();
    if (!passesKeyword(name.begin, name.length, "xml"))
        return Step::Continue;  // another processing instruction: unknown markup
    while (m_p < m_end && *m_p != '?') {
        const char *before = m_p;
        const Span pseudo = readName();
        if (m_p < m_end && *m_p == '=') {
            ++m_p;
            skipBlanks();
            if (m_p >= m_end || *m_p != '"')
                return Step::Stop;  // the document ends here, without a root
            const char *value = ++m_p;
            const char *quote = static_cast<const char *>(std::memchr(m_p, '"', std::size_t(m_end - m_p)));
            const char *valueEnd = quote ? quote : m_end;
            m_p = quote ? quote + 1 : m_end;
            const std::string text(value, valueEnd);
            if (pseudo.length == 7 && std::memcmp(pseudo.begin, "version", 7) == 0)
                m_doc.setVersion(text.c_str());
            else if (pseudo.length == 8 && std::memcmp(pseudo.begin, "encoding", 8) == 0)
                m_doc.setEncoding(text.c_str());
        } else if (m_p == before) {
            ++m_p;  // neither a name nor '=': step over it
        }
    }
    if (m_end - m_p >= 2 && m_p[0] == '?' && m_p[1] == '>')
        m_p += 2;
    return Step::Continue;
}

XMLReader::Step XMLReader::bang(int line)
{
    ++m_p;  // '!'
    if (m_p < m_end && *m_p == '-') {
        if (m_end - m_p < 2 || m_p[1] != '-')
            return Step::Continue;  // unknown markup
        const char *body = m_p + 2;
        // Searched at every position, so endings such as "--->" are found.
        const char *close = static_cast<const char *>(memmem(body, std::size_t(m_end - body), "-->", 3));
        if (!close) {
            m_p = m_end;
            return Step::Continue;
        }
        if (m_keep && !m_open.empty()) {
            XMLComment *comment = new XMLComment(std::string(body, close).c_str());
            comment->setLine(line);
            link(comment);
        }
        m_p = close + 3;
        return Step::Continue;
    }
    const Span name = readName();
    if (name.length == 0) {
        // "<![CDATA[": step over '[', the keyword, '['.
        if (m_p < m_end)
            ++m_p;
        readName();
        if (m_p < m_end)
            ++m_p;
        const char *body = m_p;
        const char *close = static_cast<const char *>(memmem(body, std::size_t(m_end - body), "]]>", 3));
        if (!close) {
            m_p = m_end;
            return Step::Continue;
        }
        if (!m_open.empty()) {
            XMLCDATASection *section = new XMLCDATASection(std::string(body, close).c_str());
            section->setLine(line);
            link(section);
        }
        m_p = close + 3;
        return Step::Continue;
    }
    if (passesKeyword(name.begin, name.length, "DOCTYPE")) {
        const Span doctype = readName();
        if (m_p < m_end && *m_p == '>') {
            m_doc.setDoctype(std::string(doctype.begin, doctype.length).c_str());
            ++m_p;
        }
    }
    return Step::Continue;
}

XMLReader::Step XMLReader::endTag()
{
    if (m_p < m_end && *m_p != '>') {
        const Span name = readName();
        if (!m_open.empty()) {
            const char *open = m_open.back().element->value();
            if (!open)
                open = "";
            if (std::strlen(open) != name.length || std::memcmp(open, name.begin, name.length) != 0)
                return fail("tagName mismatch");
        }
    }
    if (m_p < m_end && *m_p == '>') {
        ++m_p;
        if (!m_open.empty())
            closeInnermost();
    }
    return Step::Continue;
}

void XMLReader::addAttribute(Span name, const char *valueBegin, const char *valueEnd)
{
    const std::size_t valueAt = m_scratch.size();
    decodeXMLText(valueBegin, valueEnd, false, m_scratch);
    const std::size_t valueLength = m_scratch.size() - valueAt;
    m_scratch += '\0';
    // A repeated name replaces the earlier value in its place. Elements with very many
    // attributes get an index so a hostile file cannot make this quadratic.
    PendingAttribute *earlier = nullptr;
    const std::string_view key(name.begin, name.length);
    if (m_attributes.size() < 32) {
        for (PendingAttribute &a : m_attributes) {
            if (std::string_view(m_scratch.data() + a.nameAt, a.nameLength) == key) {
                earlier = &a;
                break;
            }
        }
    } else {
        if (m_index.empty()) {
            for (std::size_t i = 0; i < m_attributes.size(); ++i)
                m_index.emplace(m_scratch.substr(m_attributes[i].nameAt, m_attributes[i].nameLength), i);
        }
        auto it = m_index.find(std::string(key));
        if (it != m_index.end())
            earlier = &m_attributes[it->second];
    }
    if (earlier) {
        earlier->valueAt = valueAt;
        earlier->valueLength = valueLength;
        return;
    }
    const std::size_t nameAt = m_scratch.size();
    m_scratch.append(name.begin, name.length);
    m_scratch += '\0';
    if (!m_index.empty())
        m_index.emplace(std::string(key), m_attributes.size());
    m_attributes.push_back({nameAt, name.length, valueAt, valueLength});
}

XMLReader::Step XMLReader::startTag(int line)
{
    const Span name = readName();
    m_scratch.assign(name.begin, name.length);
    m_scratch += '\0';
    m_attributes.clear();
    m_index.clear();
    bool bad = false;
    while (m_p < m_end && *m_p != '/' && *m_p != '>') {
        if (!isAttributeStart(*m_p)) {
            bad = true;
            break;
        }
        const Span attribute = readName();
        if (m_p >= m_end || *m_p != '=')
            continue;  // an attribute without a value is ignored
        ++m_p;
        skipBlanks();
        if (m_p >= m_end || *m_p != '"')
            continue;  // single-quoted or bare: the next character starts a name again
        const char *value = ++m_p;
        const char *quote = static_cast<const char *>(std::memchr(m_p, '"', std::size_t(m_end - m_p)));
        const char *valueEnd = quote ? quote : m_end;
        m_p = quote ? quote + 1 : m_end;
        skipBlanks();
        addAttribute(attribute, value, valueEnd);
    }

    // One block holds the element name and every attribute: "name\0attr\0value\0...\0".
    std::size_t size = name.length + 2;
    for (const PendingAttribute &a : m_attributes)
        size += a.nameLength + a.valueLength + 2;
    char *packed = new char[size];
    char *out = packed;
    auto put = [&out](const char *text, std::size_t length) {
        std::memcpy(out, text, length);
        out += length;
        *out++ = '\0';
    };
    put(name.begin, name.length);
    for (const PendingAttribute &a : m_attributes) {
        put(m_scratch.data() + a.nameAt, a.nameLength);
        put(m_scratch.data() + a.valueAt, a.valueLength);
    }
    *out = '\0';

    XMLElement *element = m_doc.createElement(packed);
    if (!element)
        element = new XMLElement(packed);
    element->setLine(line);
    element->adoptParsed(packed);
    m_open.push_back({element, nullptr});

    if (m_open.size() > std::size_t(xmlMaximumDepth))
        return fail(xmlTooDeepMessage());
    if (bad)
        return fail("bad tagName");
    if (m_p < m_end && *m_p == '>') {
        ++m_p;
        return Step::Continue;
    }
    if (m_p < m_end && *m_p == '/') {
        ++m_p;
        return endTag();
    }
    return Step::Continue;
}
