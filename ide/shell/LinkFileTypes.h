// The main window's file-type table as links read it: an extension's description comes from
// the file filters, its picture from the file type registered for it.
#pragma once

#include "project/build/Bookmark.h"

class FileFilterRegistry;
class FileTypeRegistry;

class LinkFileTypes : public BookmarkFileTypes {
public:
    // Neither table is owned; a null type table knows no pictures.
    LinkFileTypes(const FileFilterRegistry &filters, const FileTypeRegistry *types);

    QString description(const QString &extension) const override;
    // A type without a picture of its own has the default file picture.
    QString iconName(const QString &extension) const override;

private:
    const FileFilterRegistry &m_filters;
    const FileTypeRegistry *m_types;
};
