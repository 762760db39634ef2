// The outline window's preview pages as the IDE shows them: the documentation generator's
// preview of a DocGen document or a C source (chosen by `outlinePreviewPage`), and the register
// datasheet of a memory-map description, which follows the row the editor's caret stands on.
#pragma once

#include "ide/language/gui/DatasheetPane.h"
#include "ide/language/gui/OutlineWindow.h"

#include <QPointer>

#include <functional>

class EnvironmentSettings;

class DocumentPreviewPages : public OutlinePreviewPages {
public:
    // The settings give the parser's marker words ("Text Editor/FIXME Tags"); none, none.
    explicit DocumentPreviewPages(std::function<const EnvironmentSettings *()> settings = {});
    ~DocumentPreviewPages() override;

    QString htmlPreview(const Document &document) override;
    // The datasheet pane laid out from the document's text; its register rows learn where their
    // diagrams stand. Null when the text holds no memory map.
    QWidget *memoryMapPage(const Document &document) override;
    // Scrolls to the diagram of the register the row lies in; a row outside every register, or
    // none, leaves the view where it is.
    void showItem(QWidget *page, QTreeWidgetItem *item) override;
    void clear(QWidget *page) override;

    DatasheetPane *datasheet() const { return m_datasheet; }

private:
    DatasheetPane *ensureDatasheet();

    std::function<const EnvironmentSettings *()> m_settings;
    // Made on the first memory map; the window's page stack owns it from then on.
    QPointer<DatasheetPane> m_datasheet;
};
