// The walk and the directives of the core-model preprocessor.
#include "properties/XMLPP2.h"

#include "core/SimpleExpressionParser.h"
#include "core/XMLDepth.h"
#include "properties/PreprocessorText.h"

#include <cstring>

using namespace preprocessor;

namespace {



// Unlinks all children of a node and gives them back as one chain (their sibling links kept).
XMLNode *takeChildren(XMLNode *node)
{
    XMLNode *chain = node->firstChild();
    while (XMLNode *child = node->firstChild())
        node->removeChild(child);
    return chain;
}

const QString forUsage = QStringLiteral("<for index=\"i\" start=\"0\" end=\"32\" incr=\"1\">");

} // namespace

XMLPP2::XMLPP2() : QXMLDocument(0) {}

XMLPP2::~XMLPP2() = default;

bool XMLPP2::readPreprocessed(const QString &path, const QString &definitions, bool expandAll)
{
    if (!read(path) || !rootElement())
        return false;
    m_includeCount = 0;
    m_includesStopped = false;
    processConditionals(rootElement(), path, MacroSystem::macroMapFromText(definitions), expandAll);
    if (m_includesStopped) {
        setError(tooManyIncludes(path).toStdString(), 0);
        return false;
    }
    return true;
}

void XMLPP2::expandMarkedAttributes(XMLElement *element, const MacroMap &macros)
{
    std::vector<std::pair<std::string, std::string>> changes;
    for (const XMLAttribute attribute : element->attributes()) {
        if (!attribute.value || !std::strchr(attribute.value, '$'))
            continue;
        const QByteArray expanded = MacroSystem::expandLocalMacros(QString::fromUtf8(attribute.value), macros).toUtf8();
        if (expanded != attribute.value)
            changes.emplace_back(attribute.name, expanded.toStdString());
    }
    for (const auto &[name, value] : changes)
        element->setAttribute(name.c_str(), value.c_str());
}

void XMLPP2::processConditionals(XMLNode *node, const QString &path, MacroMap macros, bool expandAll)
{
    while (node) {
        Step step;
        step.current = node;
        step.chosen = node;
        if (node->isElement()) {
            auto *element = static_cast<XMLElement *>(node);
            if (expandAll)
                expandMarkedAttributes(element, macros);
            const std::string tag = element->value() ? element->value() : "";
            if (tag == "if" || tag == "ifnot") {
                if (element->attributes().count() != 1) {
                    report(QStringLiteral("one condition required for <if[not]>"));
                } else {
                    const XMLAttribute condition = *element->attributes().begin();
                    const QString value = enteredValue(macros, QString::fromUtf8(condition.name));
                    const bool matched = commaList(QString::fromUtf8(condition.value ? condition.value : ""))
                                             .contains(value);
                    step.end = matched == (tag == "if") ? End::Replace : End::Drop;
                }
            } else if (tag == "ifdef" || tag == "ifndef") {
                const bool defined = macros.contains(attributeText(element, "name"));
                step.end = defined == (tag == "ifdef") ? End::Replace : End::Drop;
            } else if (tag == "ifex") {
                const QString expression = attributeText(element, "expression");
                if (!expression.isEmpty()) {
                    SimpleExpressionParser &parser = SimpleExpressionParser::instance();
                    bool ok = false;
                    const bool result = parser.evaluateBool(MacroSystem::expandLocalMacros(expression, macros).toUtf8(), &ok);
                    step.end = ok && result ? End::Replace : End::Drop;
                }
            } else if (tag == "switch") {
                const QString value = enteredValue(macros, attributeText(element, "name"));
                XMLNode *fallback = nullptr, *match = nullptr;
                for (XMLNode *child = element->firstChild(); child && !match; child = child->nextSibling()) {
                    if (!child->isElement())
                        continue;
                    const std::string name = child->value() ? child->value() : "";
                    if (name == "case" &&
                        commaList(attributeText(static_cast<XMLElement *>(child), "value")).contains(value))
                        match = child;
                    else if (name == "default")
                        fallback = child;
                }
                if (!match)
                    match = fallback;
                step.end = match ? End::Replace : End::Drop;
                step.chosen = match;
            } else if (tag == "include") {
                include(step, element, path, macros, expandAll);
            } else if (tag == "define") {
                const QString name = attributeText(element, "name");
                if (!element->hasAttribute("name")) {
                    report(QStringLiteral("missing name in <define>"));
                } else if (element->hasAttribute("value")) {
                    macros[name] = attributeText(element, "value");
                } else if (element->hasAttribute("expression") || element->hasAttribute("hex_expression")) {
                    const bool hex = !element->hasAttribute("expression");
                    const QString expression = attributeText(element, hex ? "hex_expression" : "expression");
                    SimpleExpressionParser &parser = SimpleExpressionParser::instance();
                    bool ok = false;
                    const uint64_t value = parser.evaluateUnsigned(MacroSystem::expandLocalMacros(expression, macros).toUtf8(), &ok);
                    if (ok)
                        macros[name] = hex ? QStringLiteral("0x") + QString::number(value, 16).toUpper()
                                           : QString::number(value);
                } else {
                    report(QStringLiteral("missing value or expression in <define>"));
                }
                step.end = End::Drop;
            } else if (tag == "for") {
                repeat(step, element, macros);
            } else if (tag == "foreach") {
                repeatEach(step, element);
            } else if (tag == "xmldef" && element->hasAttribute("name")) {
                XMLNode *next = element->nextSibling();
                if (element->parent()) {
                    element->parent()->removeChild(element);
                    m_fragments[element->attribute("name")].reset(element);
                    node = next;
                    continue;
                }
            } else if (tag == "xmlput" && element->hasAttribute("name")) {
                const std::string name = element->attribute("name");
                auto &fragment = m_fragments[name];
                if (!fragment) {
                    report(QStringLiteral("xmlput cannot fine xmldef named ") + QString::fromStdString(name));
                } else {
                    XMLNode *copy = cloneNode(fragment.get(), nullptr);
                    const bool own = (expandAll || element->hasAttribute("expand_macros")) && element->hasAttribute("macros");
                    if (own)
                        processConditionals(copy->firstChild(), path, withDefinitions(macros, attributeText(element, "macros")), true);
                    else
                        processConditionals(copy->firstChild(), path, macros, expandAll);
                    step.descend = false;
                    step.end = End::Replace;
                    step.chosen = copy;
                    step.deleteChosen = true;
                }
            }
        }

        XMLNode *current = step.current;
        XMLNode *parent = current->parent();
        if (step.end != End::Ordinary && !parent) {
            // The root element has nowhere to put its replacement.
            report(QStringLiteral("directive at the root element handled as an ordinary element"));
            if (step.deleteChosen)
                delete step.chosen;
            step.end = End::Ordinary;
        }
        switch (step.end) {
        case End::Drop: {
            node = current->nextSibling();
            parent->removeChild(current);
            delete current;
            break;
        }
        case End::Ordinary:
            if (step.descend)
                processConditionals(current->firstChild(), path, macros, expandAll);
            node = current->nextSibling();
            break;
        case End::Replace: {
            if (step.descend)
                processConditionals(step.chosen->firstChild(), path, macros, expandAll);
            XMLNode *next = current->nextSibling();
            if (XMLNode *chain = takeChildren(step.chosen))
                parent->insertChildrenAfter(current, chain);
            if (step.deleteChosen)
                delete step.chosen;
            // The moved children were processed above; the walk goes on after them.
            node = next;
            parent->removeChild(current);
            delete current;
            break;
        }
        }
    }
}

void XMLPP2::include(Step &step, XMLElement *element, const QString &path, const MacroMap &macros, bool expandAll)
{
    if (!element->hasAttribute("filename")) {
        report(QStringLiteral("missing filename in <include>"));
        return;
    }
    QString fileName = attributeText(element, "filename");
    if (MacroSystem *system = macroSystem())
        fileName = system->expandSystemMacros(fileName);
    fileName = includePath(fileName, path);

    bool lift = false;
    if (m_includesStopped) {
        // Reported once, where the bound was reached.
    } else if (m_includeCount++ >= maximumIncludes) {
        m_includesStopped = true;
        report(tooManyIncludes(fileName));
    } else if (m_includeDepth >= maximumIncludeDepth) {
        report(QStringLiteral("include files nested more than %1 deep at ").arg(maximumIncludeDepth) + fileName);
    } else {
        // The document's reader fills the root: keep the tree being processed aside meanwhile.
        XMLElement *saved = takeRootElement();
        const bool ok = read(fileName);
        XMLElement *included = takeRootElement();
        const bool openFailed = !ok && !included && QByteArray(errorText()).startsWith("couldn't read");
        setRootElement(saved);
        // Each file keeps to the nesting bound; together they must too, or a chain of includes
        // would nest as deep as the bound times the include depth.
        const bool tooDeep = included && ok && xmlAncestorCount(element) + xmlTreeDepth(included) > xmlMaximumDepth;
        if (tooDeep)
            report(QStringLiteral("include file %1 would nest elements more than %2 levels deep").arg(fileName).arg(xmlMaximumDepth));
        if (tooDeep) {
            delete included;
        } else if (included && ok) {
            const bool isRoot = element == rootElement();
            if (isRoot) {
                takeRootElement();
                setRootElement(included);
            } else {
                element->parent()->replaceChild(element, included);
                lift = included->value() && std::strcmp(included->value(), "envelope") == 0;
            }
            const bool own = (expandAll || element->hasAttribute("expand_macros")) && element->hasAttribute("macros");
            ++m_includeDepth;
            if (own) {
                const MacroMap map = withDefinitions(macros, attributeText(element, "macros"));
                expandMarkedAttributes(included, map);
                processConditionals(included->firstChild(), fileName, map, true);
            } else {
                if (expandAll)
                    expandMarkedAttributes(included, macros);
                processConditionals(included->firstChild(), fileName, macros, expandAll);
            }
            --m_includeDepth;
            step.current = included;
            step.chosen = included;
            step.descend = false;
        } else {
            delete included;
            if (!ok && (included || openFailed))
                report(QStringLiteral("error \"%1\" in include file %2 line:%3")
                           .arg(QString::fromUtf8(errorText()), fileName)
                           .arg(errorLine()));
            else
                report(QStringLiteral("error: include file '%1' is empty").arg(fileName));
        }
    }

    // Inherited attributes reach whatever now stands in the include's place; an attribute the
    // include lacks is skipped rather than set to nothing.
    auto *current = static_cast<XMLElement *>(step.current);
    for (const QString &name : attributeText(element, "inherit_attributes").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QByteArray key = name.toUtf8();
        if (const char *value = element->attribute(key.constData()); value && current != element)
            current->setAttribute(key.constData(), value);
    }
    if (lift || element->hasAttribute("no_root"))
        step.end = End::Replace;
    if (step.current != element)
        delete element;
}

XMLElement *XMLPP2::copyExpanded(const XMLElement *source, const MacroMap &macros)
{
    XMLElement *copy = createElement(source->value());
    for (const XMLAttribute attribute : source->attributes()) {
        const char *value = attribute.value ? attribute.value : "";
        if (!std::strchr(value, '$')) {
            copy->setAttribute(attribute.name, value);
            continue;
        }
        const QByteArray expanded = MacroSystem::expandLocalMacros(QString::fromUtf8(value), macros).toUtf8();
        copy->setAttribute(attribute.name, expanded.constData());
    }
    for (XMLNode *child = source->firstChild(); child; child = child->nextSibling()) {
        if (child->isElement())
            copy->appendChild(copyExpanded(static_cast<const XMLElement *>(child), macros));
    }
    return copy;
}

// Copies the element children of body (up to the first non-element) after last.
void XMLPP2::insertCopies(XMLElement *anchor, const XMLElement *body, const MacroMap &macros, XMLNode *&last)
{
    for (XMLNode *child = body->firstChild(); child && child->isElement(); child = child->nextSibling()) {
        XMLElement *copy = copyExpanded(static_cast<const XMLElement *>(child), macros);
        anchor->parent()->insertChildrenAfter(last, copy);
        last = copy;
    }
}

void XMLPP2::repeat(Step &step, XMLElement *element, const MacroMap &macros)
{
    step.end = End::Drop;
    const bool complete = element->hasAttribute("index") && element->hasAttribute("start") &&
                          element->hasAttribute("end") && element->hasAttribute("incr") && element->firstChild();
    if (!complete || !element->parent()) {
        report(forUsage);
        return;
    }
    SimpleExpressionParser &parser = SimpleExpressionParser::instance();
    auto evaluateSigned = [&](const char *name) {
        return int32_t(parser.evaluateSigned(MacroSystem::expandLocalMacros(attributeText(element, name), macros).toUtf8()));
    };
    auto evaluateUnsigned = [&](const char *name) { return uint32_t(parser.evaluateUnsigned(attributeText(element, name).toUtf8())); };
    uint32_t offset = 0, multiplier = 1;
    if (element->hasAttribute("add"))
        offset = uint32_t(evaluateSigned("add"));
    else if (element->hasAttribute("sub"))
        offset = uint32_t(-int64_t(evaluateSigned("sub")));
    if (element->hasAttribute("mul"))
        multiplier = uint32_t(evaluateSigned("mul"));
    const QString index = attributeText(element, "index");
    const uint32_t start = evaluateUnsigned("start"), end = evaluateUnsigned("end"), increment = evaluateUnsigned("incr");
    if (start >= end)
        return;
    // A zero step would repeat for ever and a huge range would exhaust memory.
    if (increment == 0 || (end - start) / increment >= maximumIterations) {
        report(forUsage);
        return;
    }
    XMLNode *last = element;
    uint32_t ap = offset + start * multiplier;
    for (uint32_t i = start; i < end; i += increment, ap += increment * multiplier) {
        const MacroMap map = {
            {index, QString::number(i)},
            {index + QStringLiteral("_alpha"), QString(QChar(char16_t(65 + i)))},
            {index + QStringLiteral("_hex"), QStringLiteral("0x") + QString::number(i, 16).toUpper()},
            {index + QStringLiteral("_ap"), QString::number(ap)},
            {index + QStringLiteral("_ap_hex"), QStringLiteral("0x") + QString::number(ap, 16).toUpper()},
        };
        insertCopies(element, element, map, last);
        if (i > UINT32_MAX - increment)
            break;
    }
}

void XMLPP2::repeatEach(Step &step, XMLElement *element)
{
    step.end = End::Drop;
    if (!element->parent())
        return;
    std::vector<std::pair<QString, QStringList>> variables;
    for (const XMLAttribute attribute : element->attributes()) {
        QString values = QString::fromUtf8(attribute.value ? attribute.value : "");
        values.remove(QLatin1Char('\n'));
        variables.emplace_back(QString::fromUtf8(attribute.name), commaList(values));
        if (variables.back().second.isEmpty())
            return;
    }
    uint64_t combinations = 1;
    for (const auto &variable : variables) {
        combinations *= uint64_t(variable.second.size());
        if (combinations > maximumIterations) {
            report(QStringLiteral("<foreach> makes more than %1 copies").arg(maximumIterations));
            return;
        }
    }
    XMLNode *last = element;
    std::vector<qsizetype> position(variables.size(), 0);
    for (uint64_t n = 0; n < combinations; ++n) {
        MacroMap map;
        for (size_t v = 0; v < variables.size(); ++v)
            map[variables[v].first] = variables[v].second.at(position[v]);
        insertCopies(element, element, map, last);
        // The last variable varies fastest.
        for (size_t v = variables.size(); v-- > 0;) {
            if (++position[v] < variables[v].second.size())
                break;
            position[v] = 0;
        }
    }
}
