// The one bound on element nesting that every XML reader of the suite applies. No real
// description file, solution, memory map or settings file nests more than a few tens of
// levels; a file nested thousands deep is damaged or hostile, and the recursive walks that
// serialise, preprocess and free trees would exhaust the stack on it.
#pragma once

#include <QString>

class QByteArray;
class QDomDocument;
class QDomNode;
class XMLNode;

constexpr int xmlMaximumDepth = 256;

// The message of a file refused for its nesting (the reader adds the file and line).
const char *xmlTooDeepMessage();

// QDomDocument::setContent without namespace processing, refusing text nested past
// xmlMaximumDepth first (the DOM itself has no bound). message, line and column as there.
bool setDomContentChecked(QDomDocument &document, const QByteArray &text, QString *message = nullptr,
                          int *line = nullptr, int *column = nullptr);
bool setDomContentChecked(QDomDocument &document, const QString &text, QString *message = nullptr,
                          int *line = nullptr, int *column = nullptr);

// How deep a tree is below and including node (1 for a leaf), walked without recursion; and
// how many ancestors a node has. An include puts one tree inside another: the preprocessors
// refuse one that would nest the whole past the bound, which each file alone keeps to.
int xmlTreeDepth(const XMLNode *node);
int xmlAncestorCount(const XMLNode *node);
int domTreeDepth(const QDomNode &node);
int domAncestorCount(const QDomNode &node);
