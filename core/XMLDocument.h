// The core library's XML document: a lenient one-pass reader for description files and a
// pretty-printing writer over the byte-string node tree of XMLNode.h.
#pragma once

#include "core/XMLNode.h"

#include <cstdio>
#include <string>

class XMLDocument {
public:
    // With keep non-zero the reader also keeps text and comment nodes; by default only
    // elements, attributes and CDATA sections are kept.
    explicit XMLDocument(int keep = 0);
    XMLDocument(const XMLDocument &) = delete;
    XMLDocument &operator=(const XMLDocument &) = delete;
    virtual ~XMLDocument();

    // Every element the reader or cloneNode makes comes from here, so a derived document
    // builds trees of its own element classes. The reader links the children it reads
    // directly (it does not call appendChild).
    virtual XMLElement *createElement(const char *name);

    // Reads a NUL-terminated text; the result replaces the root element. False with
    // errorText()/errorLine() set on "bad tagName" or "tagName mismatch". Success with no
    // root element means the text held no complete element: callers treat that as failure.
    bool parse(const char *text);
    // Reads a whole file (a leading UTF-8 byte-order mark is skipped) and parses it.
    bool readFile(const char *path);
    // As readFile for a file already open for binary reading; name is used in messages.
    bool parseFile(std::FILE *file, const char *name);

    // Writes the declaration, doctype and tree; indent blanks per level, attributes one per
    // line when wrap is non-zero and an element's single-line form would exceed it.
    // False when the stream reports an error.
    bool write(std::FILE *out, int indent, int wrap);
    // Replaces the named file through a temporary file in its directory; on failure the
    // old file stays and errorText() is "couldn't write <name>".
    bool write(const char *fileName, int indent, int wrap);

    // Deep copy of a node of any document into this one; appended to parent when given.
    XMLNode *cloneNode(const XMLNode *source, XMLNode *parent);

    XMLElement *rootElement() const { return m_root; }
    void setRootElement(XMLElement *root);  // takes ownership, deletes the previous root
    XMLElement *takeRootElement();

    const char *doctype() const { return m_doctype; }
    void setDoctype(const char *name);
    const char *version() const { return m_version; }
    void setVersion(const char *version);
    const char *encoding() const { return m_encoding; }
    void setEncoding(const char *encoding);

    int keep() const { return m_keep; }
    int indentWidth() const { return m_indent; }
    int wrapWidth() const { return m_wrap; }

    const char *errorText() const { return m_errorText.c_str(); }
    int errorLine() const { return m_errorLine; }

protected:
    void setError(std::string text, int line);

private:
    friend class XMLReader;

    int m_indent = 0;
    int m_wrap = 0;
    int m_keep;
    char *m_doctype = nullptr;
    char *m_version = nullptr;
    char *m_encoding = nullptr;
    XMLElement *m_root = nullptr;
    std::string m_errorText;
    int m_errorLine = 0;
};

// The DOCTYPE name of an XML file from its first 1024 bytes, without parsing it; null when
// there is none (also when a comment stands before it). The result lives in a per-thread
// buffer that the next call overwrites.
const char *xmlDoctypeOf(const char *path);
