// What the source-browser scanner and declaration parser report while they read a file, in
// source order; the C outline builds its tree from these calls. The defaults do nothing.
#pragma once

#include <QString>

class SourceBrowserEventInterface {
public:
    virtual ~SourceBrowserEventInterface() = default;
    virtual void directive(const QString &text, int line) { (void)text; (void)line; }
    virtual void commentMarker(const QString &word, int line) { (void)word; (void)line; }
    virtual void beginItem(int kind, const QString &name, const QString &text,
                           const QString &owner, int line)
    {
        (void)kind; (void)name; (void)text; (void)owner; (void)line;
    }
    virtual void endItem() {}
    virtual void item(int kind, const QString &name, const QString &text, int line)
    {
        (void)kind; (void)name; (void)text; (void)line;
    }
    virtual bool accessLabel(int access, int line) { (void)access; (void)line; return false; }
};
