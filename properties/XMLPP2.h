// The XML preprocessor over the core document model: the language of the DOM variant plus
// expression tests, computed definitions, counted and cartesian repetition and named
// fragments, with definitions scoped by element. Solution files, templates, property groups
// and memory maps are read through it.
#pragma once

#include "core/QXMLDocument.h"
#include "properties/MacroSystem.h"

#include <map>
#include <memory>
#include <string>

class XMLPP2 : public QXMLDocument {
public:
    XMLPP2();
    ~XMLPP2() override;

    // Reads the file, then preprocesses it from its root element. False when reading fails,
    // or when the includes passed their bound (errorText() says so).
    bool readPreprocessed(const QString &path, const QString &definitions, bool expandAll);

    void processConditionals(XMLNode *node, const QString &path, MacroMap macros, bool expandAll);
    static void expandMarkedAttributes(XMLElement *element, const MacroMap &macros);

    // Each class reading its files through the preprocessor decides what a message means.
    virtual void reportError(const QString &message) = 0;

    // A "for" may make at most this many copies of its body.
    static constexpr uint32_t maximumIterations = 1u << 20;

private:
    enum class End { Drop, Ordinary, Replace };

    struct Step {
        End end = End::Ordinary;
        bool descend = true;
        XMLNode *current = nullptr;
        XMLNode *chosen = nullptr;
        bool deleteChosen = false;
        // Set when a directive processed the content itself (with its own map and flag).
        bool processed = false;
    };

    void report(const QString &message) { reportError(QStringLiteral("XmlPP::processConditionals(): ") + message); }
    void include(Step &step, XMLElement *element, const QString &path, const MacroMap &macros, bool expandAll);
    void repeat(Step &step, XMLElement *element, const MacroMap &macros);
    void repeatEach(Step &step, XMLElement *element);
    XMLElement *copyExpanded(const XMLElement *source, const MacroMap &macros);
    void insertCopies(XMLElement *anchor, const XMLElement *body, const MacroMap &macros, XMLNode *&last);

    std::map<std::string, std::unique_ptr<XMLElement>> m_fragments;
    int m_includeDepth = 0;
    int m_includeCount = 0;
    bool m_includesStopped = false;
};
