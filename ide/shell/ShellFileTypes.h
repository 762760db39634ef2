// The main window's file types that act on their own rather than through the handler: web
// pages show in the IDE's browser and edit as text, scripts run. Code elsewhere tells them
// apart by class.
#pragma once

#include "project/model/FileType.h"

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
