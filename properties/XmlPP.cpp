// The DOM variant of the XML preprocessor: the walk over siblings, the directives and includes.
#include "properties/XmlPP.h"

#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "core/XMLDepth.h"
#include "properties/PreprocessorText.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace preprocessor;

void warn(const QString &message)
{
    qWarning("%s", qPrintable(messagePrefix + message));
}


QString readText(QFile &file)
{
    return QString::fromUtf8(file.readAll());
}

} // namespace

const MacroMap &predefinedXmlMacros()
{
    static const MacroMap macros = {
        {QStringLiteral("ide"), productName()},
        {QStringLiteral("ide_branding"), productTitle()},
        {QStringLiteral("ide_owner"), companyName()},
        {QStringLiteral("ide_url"), companyWebAddress()},
        {QStringLiteral("ide_product_generic_name"), productFamilyTitle()},
        {QStringLiteral("ide_major_version"), QString::number(majorVersion())},
        {QStringLiteral("ide_minor_version"), QString::number(minorVersion())},
        {QStringLiteral("ide_revision"), QString::number(revision())},
        {QStringLiteral("platform"), platformName()},
        {QStringLiteral("release"), versionText()},
        {QStringLiteral("host_os"), QStringLiteral("linux")},
        {QStringLiteral("build"), QStringLiteral("RELEASE")},
        {QStringLiteral("host"), QStringLiteral("LINUX")},
    };
    return macros;
}

XmlPP::XmlPP() : m_macros(predefinedXmlMacros()) {}

XmlPP::~XmlPP() = default;

bool XmlPP::load(const QString &path, const QString &definitions, bool expandAll, int *errorLine, int *errorColumn)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    MacroMap working = definitions.isEmpty() ? m_macros : withDefinitions(m_macros, definitions);
    QString message;
    if (!setDomContentChecked(m_document, readText(file), &message, errorLine, errorColumn))
        return false;
    m_includeCount = 0;
    m_includesStopped = false;
    processConditionals(m_document, path, working, expandAll);
    return !m_includesStopped;
}

bool XmlPP::setContent(const QString &text, bool expandAll, QString *errorMessage, int *errorLine, int *errorColumn,
                       const QString &path)
{
    if (!setDomContentChecked(m_document, text, errorMessage, errorLine, errorColumn))
        return false;
    m_includeCount = 0;
    m_includesStopped = false;
    processConditionals(m_document, path, m_macros, expandAll);
    if (m_includesStopped && errorMessage)
        *errorMessage = tooManyIncludes(path);
    return !m_includesStopped;
}

void XmlPP::expandAllAttributes(QDomNode node, const MacroMap &macros)
{
    if (!node.isElement())
        return;
    QDomElement element = node.toElement();
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        QDomAttr attribute = attributes.item(i).toAttr();
        attribute.setValue(MacroSystem::expandLocalMacros(attribute.value(), macros));
    }
}

void XmlPP::processConditionals(QDomNode node, const QString &path, MacroMap &macros, bool expandAll)
{
    enum class End { Drop, Ordinary, Replace };
    while (!node.isNull()) {
        QDomNode current = node;
        End end = End::Ordinary;
        bool descend = true;
        QDomNode chosen = current;
        MacroMap includeMacros;
        MacroMap *childMacros = &macros;
        bool childExpandAll = expandAll;

        if (current.isElement()) {
            QDomElement element = current.toElement();
            if (expandAll) {
                expandAllAttributes(element, macros);
            } else if (element.hasAttribute(QStringLiteral("expand_attributes"))) {
                const QStringList names = commaList(element.attribute(QStringLiteral("expand_attributes")));
                element.removeAttribute(QStringLiteral("expand_attributes"));
                for (const QString &name : names)
                    element.setAttribute(name, MacroSystem::expandLocalMacros(element.attribute(name), macros));
            }

            const QString tag = element.tagName();
            if (tag == QLatin1String("if") || tag == QLatin1String("ifnot")) {
                const QDomNamedNodeMap attributes = element.attributes();
                if (attributes.count() != 1) {
                    warn(QStringLiteral("one condition required for <if[not]>"));
                } else {
                    const QDomAttr condition = attributes.item(0).toAttr();
                    const QString value = enteredValue(macros, condition.name());
                    const bool matched = commaList(condition.value()).contains(value);
                    end = matched == (tag == QLatin1String("if")) ? End::Replace : End::Drop;
                }
            } else if (tag == QLatin1String("ifdef") || tag == QLatin1String("ifndef")) {
                const bool defined = macros.contains(element.attribute(QStringLiteral("name")));
                end = defined == (tag == QLatin1String("ifdef")) ? End::Replace : End::Drop;
            } else if (tag == QLatin1String("switch")) {
                const QString value = enteredValue(macros, element.attribute(QStringLiteral("name")));
                QDomElement fallback;
                QDomElement match;
                for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                    if (!child.isElement())
                        continue;
                    const QDomElement option = child.toElement();
                    if (option.tagName() == QLatin1String("case") &&
                        commaList(option.attribute(QStringLiteral("value"))).contains(value)) {
                        match = option;
                        break;
                    }
                    if (option.tagName() == QLatin1String("default"))
                        fallback = option;
                }
                if (match.isNull())
                    match = fallback;
                if (match.isNull()) {
                    end = End::Drop;
                } else {
                    end = End::Replace;
                    chosen = match;
                }
            } else if (tag == QLatin1String("include")) {
                if (!element.hasAttribute(QStringLiteral("filename"))) {
                    warn(QStringLiteral("missing filename in <include>"));
                } else {
                    QString fileName = element.attribute(QStringLiteral("filename"));
                    if (element.hasAttribute(QStringLiteral("expand_macros")) && macroSystem())
                        fileName = macroSystem()->expandSystemMacros(fileName);
                    fileName = includePath(fileName, path);
                    QFile file(fileName);
                    if (m_includesStopped) {
                        // Reported once, where the bound was reached.
                    } else if (m_includeCount++ >= maximumIncludes) {
                        m_includesStopped = true;
                        warn(tooManyIncludes(fileName));
                    } else if (m_includeDepth >= maximumIncludeDepth) {
                        warn(QStringLiteral("include files nested more than %1 deep at ").arg(maximumIncludeDepth) +
                             fileName);
                    } else if (!file.open(QIODevice::ReadOnly)) {
                        warn(QStringLiteral("couldn't open include file ") + fileName);
                    } else {
                        QDomDocument included;
                        QString message;
                        int line = 0, column = 0;
                        if (!setDomContentChecked(included, readText(file), &message, &line, &column)) {
                            warn(QStringLiteral("error \"%1\" in include file %2 line:%3 column:%4")
                                     .arg(message, fileName)
                                     .arg(line)
                                     .arg(column));
                        } else if (domAncestorCount(current) + domTreeDepth(included.documentElement()) > xmlMaximumDepth) {
                            // Each file keeps to the nesting bound; together they must too.
                            warn(QStringLiteral("include file %1 would nest elements more than %2 levels deep")
                                     .arg(fileName)
                                     .arg(xmlMaximumDepth));
                        } else {
                            QDomNode root = current.ownerDocument().importNode(included.documentElement(), true);
                            current.parentNode().replaceChild(root, current);
                            const bool ownMacros = (expandAll || element.hasAttribute(QStringLiteral("expand_macros"))) &&
                                                   element.hasAttribute(QStringLiteral("macros"));
                            if (ownMacros) {
                                includeMacros = withDefinitions(macros, element.attribute(QStringLiteral("macros")));
                                childMacros = &includeMacros;
                                childExpandAll = true;
                                expandAllAttributes(root, includeMacros);
                            } else if (expandAll) {
                                expandAllAttributes(root, macros);
                            }
                            ++m_includeDepth;
                            processConditionals(root.firstChild(), fileName, *childMacros, childExpandAll);
                            --m_includeDepth;
                            descend = false;
                            current = root;
                            chosen = root;
                        }
                        if (element.hasAttribute(QStringLiteral("no_root")))
                            end = End::Replace;
                    }
                }
            } else if (tag == QLatin1String("define") || tag == QLatin1String("define_macro")) {
                if (element.hasAttribute(QStringLiteral("name")) && element.hasAttribute(QStringLiteral("value")))
                    macros[element.attribute(QStringLiteral("name"))] = element.attribute(QStringLiteral("value"));
                else
                    warn(QStringLiteral("missing name and/or value in <define_macro>"));
                end = End::Drop;
            } else if (tag == QLatin1String("expand_definition")) {
                QString text = enteredValue(macros, element.attribute(QStringLiteral("name")));
                if (text.isEmpty())
                    text = element.attribute(QStringLiteral("default"));
                if (text.isEmpty()) {
                    end = End::Drop;
                } else {
                    if (element.hasAttribute(QStringLiteral("lowercase")))
                        text = text.toLower();
                    if (element.hasAttribute(QStringLiteral("underscore_spaces")))
                        text.replace(QLatin1Char(' '), QLatin1Char('_'));
                    QDomText replacement = current.ownerDocument().createTextNode(text);
                    current.parentNode().replaceChild(replacement, current);
                    node = replacement.nextSibling();
                    continue;
                }
            }
        }
        QDomNode parent = current.parentNode();
        switch (end) {
        case End::Drop: {
            node = current.nextSibling();
            parent.removeChild(current);
            break;
        }
        case End::Ordinary:
            if (descend)
                processConditionals(current.firstChild(), path, macros, expandAll);
            node = current.nextSibling();
            break;
        case End::Replace: {
            if (descend)
                processConditionals(chosen.firstChild(), path, macros, expandAll);
            QDomNode next = current.nextSibling();
            while (!chosen.firstChild().isNull()) {
                QDomNode child = chosen.firstChild();
                if (next.isNull())
                    parent.appendChild(child);
                else
                    parent.insertBefore(child, next);
            }
            parent.removeChild(current);
            node = next;
            break;
        }
        }
    }
}

QDomDocument loadXmlFile(const QString &path, int outputKind)
{
    XmlPP preprocessor;
    if (outputKind == 1)
        preprocessor.setMacro(QStringLiteral("output"), QStringLiteral("print"));
    else if (outputKind == 2)
        preprocessor.setMacro(QStringLiteral("output"), QStringLiteral("html"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HException(("cannot open xml file " + path).toStdString());
    QString message;
    int line = 0, column = 0;
    if (!preprocessor.setContent(readText(file), false, &message, &line, &column, path)) {
        if (message.isEmpty())
            message = QStringLiteral("No error");
        throw HException(QStringLiteral("Cannot load xml file: %1 - %2, line %3, col %4")
                             .arg(path, message)
                             .arg(line)
                             .arg(column)
                             .toStdString());
    }
    return preprocessor.document();
}
