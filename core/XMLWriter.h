// The pretty-printer behind XMLDocument::write; one object writes one document to a stream.
// Kept apart from the document so the output format is read and changed in one place.
#pragma once

#include <cstdio>
#include <string>

class XMLDocument;
class XMLNode;
class XMLElement;

class XMLWriter {
public:
    XMLWriter(std::FILE *out, int indent, int wrap);
    // Writes the declaration, doctype and root element; false when the stream failed.
    bool write(const XMLDocument &document);

private:
    void node(const XMLNode *node, int depth, bool inlineContent);
    void openTag(const XMLElement *element, int depth, bool inlineContent);
    void blanks(int count);
    void newline(bool inlineContent);
    void raw(const char *text);
    void escaped(const char *text);
    void flush();

    std::FILE *m_out;
    int m_indent;
    int m_wrap;
    std::string m_buffer;
};
