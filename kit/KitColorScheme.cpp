#include "kit/KitColorScheme.h"

#include "ide/services/RunServices.h"

#include <QStringList>

// One look for the whole application, like the style it feeds.
KitColorScheme *kitColorScheme()
{
    return RunServices::run().find<KitColorScheme>();
}

void setKitColorScheme(KitColorScheme *scheme)
{
    RunServices::run().provide(scheme);
}

QColor kitColor(const QString &key, const QColor &fallback)
{
    const KitColorScheme *installed = kitColorScheme();
    const QColor c = installed ? installed->color(key) : QColor();
    return c.isValid() ? c : fallback;
}

QDomElement KitColorScheme::classEntry(const QString &) const
{
    return {};
}

QDomElement KitColorScheme::elementEntry(const QString &) const
{
    return {};
}

QColor KitColorScheme::schemeColor(const QString &text) const
{
    const QColor named = color(text);
    return named.isValid() ? named : QColor::fromString(text.trimmed());
}

const KestLinearGradient *KitColorScheme::gradient(const QString &) const
{
    return nullptr;
}

KestLinearGradient KitColorScheme::schemeGradient(const QString &text) const
{
    if (const KestLinearGradient *named = this->gradient(text))
        return *named;
    KestLinearGradient gradient;
    const QStringList items = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = item.left(equals).trimmed();
        const QColor colour = schemeColor(item.mid(equals + 1));
        static const struct { const char *key; int edges; } edgeKeys[] = {
            {"a", KestLinearGradient::AllEdges}, {"t", KestLinearGradient::TopEdge},
            {"b", KestLinearGradient::BottomEdge}, {"l", KestLinearGradient::LeftEdge},
            {"r", KestLinearGradient::RightEdge}};
        // Keys are read by their first letter ("top" is "t"); "a" wins over the others.
        bool edge = false;
        for (const auto &e : edgeKeys) {
            if (!edge && key.startsWith(QLatin1String(e.key))) {
                gradient.setEdgeColor(e.edges, colour);
                edge = true;
            }
        }
        if (edge)
            continue;
        bool ok = false;
        const float position = key.toFloat(&ok);
        if (ok && colour.isValid())
            gradient.addStop(position, colour);
    }
    return gradient;
}

void DomColorScheme::read(const QDomDocument &document)
{
    m_document = document;
    QList<std::pair<QString, QString>> gradientTexts;
    const QDomNodeList schemes = document.elementsByTagName(QStringLiteral("colorscheme"));
    for (int i = 0; i < schemes.size(); ++i) {
        const QDomElement scheme = schemes.at(i).toElement();
        if (scheme.attribute(QStringLiteral("name")) != QLatin1String("Office 2007"))
            continue;
        for (QDomElement child = scheme.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString name = child.attribute(QStringLiteral("name"));
            if (child.tagName() == QLatin1String("color"))
                m_colors.insert(name, QColor::fromString(child.attribute(QStringLiteral("value")).trimmed()));
            else if (child.tagName() == QLatin1String("gradient"))
                gradientTexts.append({name, child.attribute(QStringLiteral("value"))});
            else if (child.tagName() == QLatin1String("class") && !m_classes.contains(name))
                m_classes.insert(name, child);
            else if (child.tagName() == QLatin1String("element") && !m_elements.contains(name))
                m_elements.insert(name, child);
        }
    }
    // Gradient texts name colours, which may come later in the description; a gradient text
    // is read as a text, never as the name of another gradient.
    m_gradients.clear();
    QHash<QString, KestLinearGradient> gradients;
    for (const auto &[name, text] : gradientTexts)
        gradients.insert(name, schemeGradient(text));
    m_gradients = gradients;
}

const KestLinearGradient *DomColorScheme::gradient(const QString &name) const
{
    const auto it = m_gradients.constFind(name);
    return it == m_gradients.cend() ? nullptr : &it.value();
}

QColor DomColorScheme::color(const QString &name) const
{
    return m_colors.value(name);
}

QDomElement DomColorScheme::classEntry(const QString &className) const
{
    return m_classes.value(className);
}

QDomElement DomColorScheme::elementEntry(const QString &objectName) const
{
    return m_elements.value(objectName);
}
