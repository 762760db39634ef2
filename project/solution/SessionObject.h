// What a window that keeps state in a solution's session file offers: the main window keeps
// these by key, and the session file gives each its own element named after that key.
#pragma once

#include <QStringList>

class QDomDocument;
class QDomElement;

class SessionObject {
public:
    virtual ~SessionObject() = default;
    // Before a session is read: forget what the last one left.
    virtual void resetSessionState() {}
    virtual void saveSessionState(QDomDocument &document, QDomElement &element, const QString &sessionDirectory) = 0;
    virtual void restoreSessionState(QDomDocument &document, QDomElement &element,
                                     const QString &sessionDirectory) = 0;
    // The attributes of this object's elements named `tag`, in the order the file writes them
    // (attributes not listed follow in name order).
    virtual QStringList sessionAttributeOrder(const QString &tag) const
    {
        (void)tag;
        return {};
    }
};
