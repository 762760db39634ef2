// What the IDE editors of the application share beyond the code editor's state: the host with
// the quiet answers for editors outside every window, and the memory of the last libclang tip
// (there is one service, so tip parses are spaced across all editors). It lives with the
// application object, like CodeEditShared.
#pragma once

#include "ide/editor/kest/KestLanguageHost.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class KestCodeEdit;

class KestEditorShared : public QObject {
    Q_OBJECT
public:
    // The application's; the application object must exist.
    static KestEditorShared &of();
    ~KestEditorShared() override;

    // The libclang tip of the last place asked about: a hover keeps asking while the mouse
    // rests, and each answer costs a parse of the whole unit.
    struct TooltipMemory {
        QPointer<KestCodeEdit> editor;
        int line = -1;
        int wordStart = -1;
        QString lineText;
        // The document as it was: an edit anywhere in the file can change what the word means.
        quint64 revision = 0;
        QString description;
        QElapsedTimer sinceParse;
        // A hover that came too soon after the last parse is answered once the interval is
        // over, by this editor while it lives.
        QPointer<KestCodeEdit> retrying;
    };
    TooltipMemory tooltip;

    // The stateless answers of no host.
    KestLanguageHost quietHost;

private:
    explicit KestEditorShared(QObject *application);
};
