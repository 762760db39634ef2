// The colour scheme the kit paints and restyles with. The GUI builder installs the scheme of
// the user-interface description; tests and the gallery install one of their own. Without a
// scheme every colour is its fallback and no widget is restyled.
#pragma once

#include "kit/KestLinearGradient.h"

#include <QColor>
#include <QDomElement>
#include <QHash>
#include <QString>

class KitColorScheme {
public:
    virtual ~KitColorScheme() = default;
    // The colour stored under a name; an invalid colour for a name the scheme does not define.
    virtual QColor color(const QString &name) const = 0;
    // The first `class` entry for a class name and the first `element` entry for an object
    // name; a null element when the scheme has none.
    virtual QDomElement classEntry(const QString &className) const;
    virtual QDomElement elementEntry(const QString &objectName) const;

    // The gradient stored under a name; null for a name the scheme does not define.
    virtual const KestLinearGradient *gradient(const QString &name) const;

    // A scheme colour by name, else the colour the text itself names (invalid when neither).
    QColor schemeColor(const QString &text) const;
    // A copy of the scheme's gradient of that name; otherwise a gradient text: "/"-separated
    // items "key=value"; "a" sets all four edges, "t", "b", "l" and "r" one edge each (even to an
    // invalid colour), a numeric key adds a stop at that position when its colour is valid,
    // anything else is ignored. A text is never added to the named gradients.
    KestLinearGradient schemeGradient(const QString &text) const;
};

// The installed scheme (the caller keeps ownership), or null.
KitColorScheme *kitColorScheme();
void setKitColorScheme(KitColorScheme *scheme);
QColor kitColor(const QString &key, const QColor &fallback);

// A scheme read from the `colorscheme` elements named "Office 2007" of a user-interface
// description: their `color` children fill the colour map, their `gradient` children (a name
// and a gradient text as value, read after every colour) the gradient map, and their `class`
// and `element` children are kept in document order for the entry look-ups.
class DomColorScheme : public KitColorScheme {
public:
    DomColorScheme() = default;
    explicit DomColorScheme(const QDomDocument &document) { read(document); }
    void read(const QDomDocument &document);

    QColor color(const QString &name) const override;
    const KestLinearGradient *gradient(const QString &name) const override;
    QDomElement classEntry(const QString &className) const override;
    QDomElement elementEntry(const QString &objectName) const override;

private:
    QHash<QString, QColor> m_colors;
    QHash<QString, KestLinearGradient> m_gradients;
    // Only the first entry of a name counts, so later ones are never stored.
    QHash<QString, QDomElement> m_classes;
    QHash<QString, QDomElement> m_elements;
    QDomDocument m_document;  // keeps the entries' nodes alive
};
