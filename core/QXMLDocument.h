// The core XML document read by a Unicode path: the form the suite's description-file
// classes derive from.
#pragma once

#include "core/XMLDocument.h"

class QString;

class QXMLDocument : public XMLDocument {
public:
    explicit QXMLDocument(int keep = 0) : XMLDocument(keep) {}

    // As readFile; the message "couldn't read <path>" carries the path's Latin-1 form.
    bool read(const QString &path);
};
