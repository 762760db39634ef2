// Loading the user-interface description, its text map and colour scheme, the name dictionary
// and the menu path of a command. Building widgets from definitions is GUIBuilderBuild.cpp.
#include "ide/commands/GUIBuilder.h"

#include "ide/commands/KestAction.h"
#include "ide/services/RunServices.h"

#include "core/ProductIdentity.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QDebug>
#include <QList>

class GUIStringProvider : public StringProvider {
public:
    QString text(const QString &key) override { return guiText(key); }
};

namespace {

// Several objects may be entered under one name; the newest live one answers.
using NameDictionary = QHash<QString, QList<QPointer<QObject>>>;

// What the builder's static operations keep.
struct BuilderRegistry {
    NameDictionary names;
    GUIBuilder::TemplateInserter templateInserter;
};

// The name dictionary and the template hook belong to no one builder: windows, dock windows and
// commands enter their names, and the main window sets the hook, whether or not a builder is up
// yet, and every builder's menus and lookups use them.
BuilderRegistry &builderRegistry()
{
    return RunServices::run().use<BuilderRegistry>();
}

const QString defineTag = QStringLiteral("define");

// Character data of an item's field: the first child node's text (empty when it has none).
QString fieldText(const QDomElement &field)
{
    return field.firstChild().nodeValue();
}

} // namespace

GUIBuilder::GUIBuilder() : m_stringProvider(std::make_unique<GUIStringProvider>())
{
    // The run's builder is the first one made (start-up's, before any other user-interface
    // object); guiBuilder() and guiText() answer with it for code with no builder at hand.
    if (RunServices::run().provideFirst<GUIBuilder>(this)) {
        setStringProvider(m_stringProvider.get());
        setKitColorScheme(this);
    }
}

void GUIBuilder::setTemplateInserter(TemplateInserter inserter)
{
    builderRegistry().templateInserter = std::move(inserter);
}

const GUIBuilder::TemplateInserter &GUIBuilder::templateInserter() { return builderRegistry().templateInserter; }

GUIBuilder::~GUIBuilder()
{
    if (RunServices::run().find<GUIBuilder>() == this) {
        RunServices::run().withdraw<GUIBuilder>(this);
        if (stringProvider() == m_stringProvider.get())
            setStringProvider(nullptr);
        if (kitColorScheme() == this)
            setKitColorScheme(nullptr);
    }
}

GUIBuilder *guiBuilder()
{
    return RunServices::run().find<GUIBuilder>();
}

QString guiText(const QString &key)
{
    const GUIBuilder *builder = guiBuilder();
    return builder ? builder->text(key) : QString();
}

bool GUIBuilder::load(const QString &path)
{
    const QString defines = QStringLiteral("KEST_NAME=") + productName();
    m_definitions.reset();
    if (!m_preprocessor.load(path, defines, false))
        return false;

    const MacroMap macros{{QStringLiteral("KEST_NAME"), productName()}, {QStringLiteral("OWNER"), companyName()}};
    const QDomDocument &doc = m_preprocessor.document();
    m_scheme.read(doc);

    auto readScheme = [this, &doc](const QString &tag, const MacroMap *expand) {
        const QDomElement scheme = doc.elementsByTagName(tag).item(0).toElement();
        for (QDomElement item = scheme.firstChildElement(QStringLiteral("item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("item"))) {
            const QString prefix = item.attribute(QStringLiteral("name")) + QLatin1Char('.');
            for (QDomElement field = item.firstChildElement(); !field.isNull(); field = field.nextSiblingElement()) {
                const QString value = fieldText(field);
                m_texts.insert(prefix + field.tagName(),
                               expand ? MacroSystem::expandLocalMacros(value, *expand) : value);
            }
        }
    };
    readScheme(QStringLiteral("messagescheme"), &macros);
    readScheme(QStringLiteral("keyscheme"), nullptr);
    return true;
}

QString GUIBuilder::text(const QString &key) const
{
    const auto it = m_texts.constFind(key);
    return it == m_texts.constEnd() ? QString() : *it;
}

QDomElement GUIBuilder::findDefinition(const QDomNode &start, const QString &name) const
{
    for (QDomNode node = start; !node.isNull(); node = node.nextSibling()) {
        if (node.isElement()) {
            const QDomElement element = node.toElement();
            if (element.tagName().startsWith(defineTag) && element.attribute(QStringLiteral("name")) == name)
                return element;
        }
        const QDomElement inner = findDefinition(node.firstChild(), name);
        if (!inner.isNull())
            return inner;
    }
    return {};
}

QDomElement GUIBuilder::findDefinition(const QString &name) const
{
    if (!m_definitions) {
        m_definitions = std::make_unique<QHash<QString, QDomElement>>();
        // Depth first from the document element, the first of a name kept: the order of the walk.
        const std::function<void(const QDomNode &)> walk = [&](const QDomNode &start) {
            for (QDomNode node = start; !node.isNull(); node = node.nextSibling()) {
                if (node.isElement()) {
                    const QDomElement element = node.toElement();
                    const QString definitionName = element.attribute(QStringLiteral("name"));
                    if (element.tagName().startsWith(defineTag) && !m_definitions->contains(definitionName))
                        m_definitions->insert(definitionName, element);
                }
                walk(node.firstChild());
            }
        };
        walk(m_preprocessor.document().documentElement());
    }
    return m_definitions->value(name);
}

QStringList GUIBuilder::definitionNames(const QString &tag) const
{
    QStringList names;
    const QDomNodeList list = m_preprocessor.document().elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i) {
        const QString name = list.item(i).toElement().attribute(QStringLiteral("name"));
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QDomNode GUIBuilder::findMenuItem(const QDomNode &parent, const QString &name) const
{
    static const QStringList menuTags{QStringLiteral("definemenu"), QStringLiteral("menu"),
                                      QStringLiteral("definemenubar")};
    const bool parentIsMenu = parent.isElement() && menuTags.contains(parent.toElement().tagName());
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (parentIsMenu && child.isElement() && child.toElement().tagName() == QLatin1String("item")
            && child.toElement().attribute(QStringLiteral("name")) == name)
            return child;
        const QDomNode inner = findMenuItem(child, name);
        if (!inner.isNull())
            return inner;
    }
    return {};
}

QColor GUIBuilder::color(const QString &name) const
{
    return m_scheme.color(name);
}

QDomElement GUIBuilder::classEntry(const QString &className) const
{
    return m_scheme.classEntry(className);
}

QDomElement GUIBuilder::elementEntry(const QString &objectName) const
{
    return m_scheme.elementEntry(objectName);
}

void GUIBuilder::registerObject(QObject *object)
{
    if (!object)
        return;
    const QString name = object->objectName();
    registerObjectAs(object, name.left(name.indexOf(QLatin1Char(':'))));
}

void GUIBuilder::registerObjectAs(QObject *object, const QString &name)
{
    // Nameless objects (an options button, a multi-command) cannot be named by the description.
    if (!object || name.isEmpty())
        return;
    QList<QPointer<QObject>> &entries = builderRegistry().names[name];
    entries.removeAll(QPointer<QObject>());
    entries.append(object);
}

KestAction *GUIBuilder::findCommand(const QString &name)
{
    return qobject_cast<KestAction *>(findObject(name));
}

QObject *GUIBuilder::findObject(const QString &name)
{
    NameDictionary &names = builderRegistry().names;
    const auto it = names.find(name);
    if (it == names.end())
        return nullptr;
    it->removeAll(QPointer<QObject>());
    if (it->isEmpty()) {
        names.erase(it);
        return nullptr;
    }
    return it->last();
}

void GUIBuilder::clearDictionary()
{
    builderRegistry().names.clear();
}

QObject *GUIBuilder::menuParent(QObject *object) const
{
    return m_menuParents.value(object).data();
}

QString actionMenuPath(const QString &name)
{
    GUIBuilder *builder = guiBuilder();
    QString path = builder ? builder->text(name + QLatin1String(".text")) : QString();
    if (path.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Can't find ") + name + QLatin1String(" in message scheme");
        return {};
    }
    QDomNode node = builder->findMenuItem(builder->document(), name);
    if (node.isNull()) {
        qDebug().noquote() << QStringLiteral("Can't find ") + name + QLatin1String(" in any menu");
        return {};
    }
    auto caption = [](const QDomElement &element) {
        return element.attribute(QStringLiteral("caption")).remove(QLatin1Char('&'));
    };
    for (;;) {
        const QDomElement parent = node.parentNode().toElement();
        if (parent.tagName() == QLatin1String("definemenu")) {
            path = caption(parent) + QLatin1String(" > ") + path;
            break;
        }
        if (parent.tagName() == QLatin1String("menu")) {
            path = caption(parent) + QLatin1String(" > ") + path;
            node = parent;
            continue;
        }
        qDebug().noquote() << QStringLiteral("Unprocessed tag") + parent.tagName();
        break;
    }
    return path;
}
