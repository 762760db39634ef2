// The generic form in which an object keeps its state in a session file: one element named after
// the object's class, one attribute per stored property of the class and of its base classes.
#pragma once

class QDomDocument;
class QDomElement;
class QObject;

// Appends the object's element to the parent and hands it back in `element`. The walk up the
// class hierarchy ends after the class named `stopClass` (null: it reaches QObject, whose stored
// object name is written too). Always true.
bool writeSessionElement(QDomDocument &document, QDomElement &parent, const QObject *object, QDomElement &element,
                         const char *stopClass);
// Sets the object's stored properties from the element's attributes (an absent attribute leaves
// its property alone); false when the element is not named after the object's class. The walk
// ends after `stopClass` as in writing, so that a file cannot reach the toolkit's own properties.
bool readSessionElement(QDomDocument &document, const QDomElement &element, QObject *object,
                        const char *stopClass = nullptr);
