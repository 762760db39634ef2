// The XML preprocessor over the toolkit's DOM: conditional blocks, includes, macro definitions
// and $(name) references in attributes, rewritten in place right after a file is parsed.
#pragma once

#include "properties/MacroSystem.h"

#include <QDomDocument>

class XmlPP {
public:
    XmlPP();
    virtual ~XmlPP();

    void setMacro(const QString &name, const QString &value) { m_macros[name] = value; }
    const MacroMap &macros() const { return m_macros; }
    QDomDocument &document() { return m_document; }

    // Definitions made by the file stay in a working copy of the map. Both readers fail when
    // the includes passed their bound (the message says so).
    bool load(const QString &path, const QString &definitions, bool expandAll, int *errorLine = nullptr,
              int *errorColumn = nullptr);
    // Definitions made by the file stay in this object's map.
    bool setContent(const QString &text, bool expandAll, QString *errorMessage, int *errorLine, int *errorColumn,
                    const QString &path);

    void processConditionals(QDomNode node, const QString &path, MacroMap &macros, bool expandAll);
    static void expandAllAttributes(QDomNode node, const MacroMap &macros);

private:
    QDomDocument m_document;
    MacroMap m_macros;
    int m_includeDepth = 0;
    int m_includeCount = 0;
    bool m_includesStopped = false;
};

const MacroMap &predefinedXmlMacros();

// Reads and preprocesses an XML file for a generated page; output kind 1 defines "output" as
// "print", 2 as "html". Throws HException when the file cannot be read or parsed.
QDomDocument loadXmlFile(const QString &path, int outputKind);
