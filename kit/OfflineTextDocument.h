// A rich-text document for text that comes from outside (news feeds, package lists, links in
// messages): pictures, style sheets and other resources it names are never fetched, neither
// from the network nor from local files, so shown text cannot reach into the machine.
#pragma once

#include <QTextDocument>

class OfflineTextDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit OfflineTextDocument(QObject *parent = nullptr) : QTextDocument(parent) {}

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
