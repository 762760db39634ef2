// The main window's file types that act on their own rather than through the handler: web
// pages show in the IDE's browser and edit as text, scripts run. Code elsewhere tells them
// apart by class. The table of every type the window registers at construction is here too.
#pragma once

#include "project/model/FileType.h"

#include <memory>
#include <vector>

class HtmlFileType : public FileType {
public:
    explicit HtmlFileType(FileTypeHandler *handler);

    // Shows the page in the IDE's web browser.
    bool view(const QString &path, int option) override;
    // Opens the page in the text editor without asking the handler.
    bool edit(const QString &path, int option) override;
};

class JavaScriptFileType : public FileType {
public:
    explicit JavaScriptFileType(FileTypeHandler *handler);

    // Evaluates the file in the window's script engine; false when it can't be read.
    bool run(const QString &path, int option) override;
};

// Registers the window's file types in the table's order, each extension with an object of its
// own (code elsewhere may keep one per extension); the objects go to `owned`, which must outlive
// every editor that may still ask for one.
void registerStandardFileTypes(FileTypeRegistry &registry, FileTypeHandler *handler,
                               std::vector<std::unique_ptr<FileType>> &owned);
