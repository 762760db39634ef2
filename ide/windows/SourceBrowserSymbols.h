// What the goto-symbol chooser reads of the source browser: whether there is a project and an
// index of it, the symbol list in the browser's own order, and the operation that selects and
// shows one symbol. The source navigator answers it; until it does, the IDE's answer says
// whether a solution is open and that nothing is indexed.
#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

class SourceBrowserSymbols {
public:
    // One row of the symbol list: its first column ("name(parameters)") and picture, and the
    // browser's own item (not owned). Rows that are not symbols (group headings) are marked.
    struct Row {
        QString text;
        QPixmap icon;
        const void *item = nullptr;
        bool symbol = true;
    };

    virtual ~SourceBrowserSymbols() = default;
    virtual bool projectLoaded() const = 0;
    virtual bool indexed() const = 0;
    virtual QList<Row> symbolRows() const = 0;
    virtual void showSymbol(const void *item) = 0;
};
