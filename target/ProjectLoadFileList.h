// Turns a project into the load files to debug, program or verify: the main load file (the
// linker's output or a file named by a property) and up to four additional ones, each with
// a load address and entry point. Hosts derive from it to answer its questions their way.
#pragma once

#include "objfile/LoadFile.h"

#include <QString>

#include <vector>

class ProjectElement;

using ProjectLoadFiles = std::vector<LoadFileListEntry>;

class ProjectLoadFileList {
public:
    static constexpr int additionalLoadFileCount = 4;

    virtual ~ProjectLoadFileList() = default;

    // Throws "No executable to load", "Cannot load unknown load file type <name>" or
    // "<name> does not exist.".
    virtual LoadFileInterface *openLoadFile(const QString &path, const QString &format);
    // False when the user refuses to give one; an empty answer is a refusal.
    virtual bool askLoadAddress(uint32_t &address) = 0;
    virtual bool defaultLoadAddress(uint32_t &address)
    {
        address = 0;
        return true;
    }
    virtual QString defaultLoadFileType() { return QStringLiteral("Detect"); }
    virtual LoadFileFactory *loadFileFactory() = 0;

    // The format of a main load file: the project's choice unless it is empty or "Detect".
    QString loadFileType(const QString &path, ProjectElement *project, const QString &configuration);
    LoadFileInterface *openMainLoadFile(const QString &path, const QString &format, ProjectElement *project,
                                        const QString &configuration);
    void addAdditionalLoadFiles(ProjectElement *project, const QString &configuration, ProjectLoadFiles &list,
                                bool release);
    // Fills the list (additional files in number order, the main file last) and answers the
    // main load file.
    LoadFileInterface *loadFilesOfProject(ProjectElement *project, const QString &configuration,
                                          ProjectLoadFiles &list);
    // Whether the project names a main load file at all (its own or the build's output).
    bool hasMainLoadFile(ProjectElement *project, const QString &configuration);
    // The project's raw `external_load_address`: where a file without an address of its own goes.
    QString externalLoadAddress(ProjectElement *project, const QString &configuration)
    {
        return projectProperty(project, configuration, QStringLiteral("external_load_address"), false);
    }
    // Gives back the load files whose entries carry the release flag.
    void releaseLoadFiles(ProjectLoadFiles &list);

    // A C number with a base prefix (0x hexadecimal, leading 0 octal, else decimal).
    static bool parseCNumber(const QString &text, uint32_t &value);

protected:
    // The file that building the project produces; empty when it builds none.
    virtual QString projectOutputFile(ProjectElement *project, const QString &configuration);
    QString projectProperty(ProjectElement *project, const QString &configuration, const QString &name, bool expand);

private:
    QString detectedType(const QString &path);
};

// Drops the working copies of every section of the listed load files.
void discardSectionCopies(const ProjectLoadFiles &list);
// Orders the list by the first address of each file, keeping the order of files that start
// at the same address.
void sortLoadFiles(ProjectLoadFiles &list);
// True when a section of one file shares an address with a section of another.
bool loadFilesOverlap(ProjectLoadFiles &list);
