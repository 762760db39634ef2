// The session file's bytes. The document model keeps an element's attributes unordered (the
// order of its save changes from run to run), while some elements of the file have an order of
// their own; this writer puts each element's attributes in the order its owner gives.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

class QDomDocument;
class QDomElement;

// The attributes of an element in the order to write them; attributes it does not list follow
// in name order.
using SessionAttributeOrder = std::function<QStringList(const QDomElement &)>;

// The document as XML text in UTF-8, indented by one blank per level, with its document type.
QByteArray sessionDocumentBytes(const QDomDocument &document, const SessionAttributeOrder &orderOf);
