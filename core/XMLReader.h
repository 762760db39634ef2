// The lenient one-pass reader behind XMLDocument::parse, and the entity decoding that it
// shares with anyone who needs attribute or text values decoded the same way.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class XMLDocument;
class XMLElement;
class XMLNode;

// Appends the decoded form of [begin, end) to out: the five named entities and numeric
// references are replaced (values from 0x100 up as UTF-8, 0 dropped); any other '&' stays.
// With dropCR every carriage return is removed.
void decodeXMLText(const char *begin, const char *end, bool dropCR, std::string &out);

class XMLReader {
public:
    XMLReader(XMLDocument &document, const char *text, std::size_t length);
    ~XMLReader();
    bool run();

private:
    enum class Step { Continue, Stop, Fail };
    struct Open {
        XMLElement *element;
        XMLNode *last;  // last linked child, so appending stays constant time
    };
    struct Span {
        const char *begin;
        std::size_t length;
    };
    struct PendingAttribute {
        std::size_t nameAt, nameLength, valueAt, valueLength;
    };

    Step markup(int line);
    Step declaration();
    Step bang(int line);
    Step endTag();
    Step startTag(int line);
    void text();

    Span readName();
    void skipBlanks();
    int lineAt(const char *p);
    void link(XMLNode *node);  // to the innermost open element
    void closeInnermost();
    Step fail(const char *message);
    void addAttribute(Span name, const char *valueBegin, const char *valueEnd);

    XMLDocument &m_doc;
    const char *m_p;
    const char *m_end;
    const char *m_lineMark;
    int m_line = 0;
    bool m_keep;
    std::vector<Open> m_open;
    std::string m_scratch;  // name and attributes of the start tag being read
    std::vector<PendingAttribute> m_attributes;
    std::unordered_map<std::string, std::size_t> m_index;  // only for long attribute lists
    std::string m_text;
};
