// Opening the load files of a project. A project may name its load file, its format and the
// addresses for formats that carry none; every missing answer is either asked for or refused
// with a message that names the file.
#include "target/ProjectLoadFileList.h"

#include "core/HException.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "target/TargetInterface.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Properties a flavour may not have registered yet are read by name through a class of our own.
const PropertyClass *propertyClassNamed(const QString &name)
{
    if (ProjectSystem *system = projectSystem()) {
        if (PropertyClass *known = system->findPropertyClass(name))
            return known;
        if (PropertyClass *known = system->catalogueClass(name))
            return known;
    }
    static std::map<QString, std::unique_ptr<PropertyClass>> local;
    auto &slot = local[name];
    if (!slot)
        slot = std::make_unique<PropertyClass>(name, PropertyClass::String, QString(), QString(), QString(), QString());
    return slot.get();
}

QString numbered(const char *base, int n)
{
    return QString::fromLatin1(base) + (n ? QString::number(n) : QString());
}

} // namespace

bool ProjectLoadFileList::parseCNumber(const QString &text, uint32_t &value)
{
    bool ok = false;
    const qulonglong number = text.trimmed().toULongLong(&ok, 0);
    if (ok)
        value = uint32_t(number);
    return ok;
}

QString ProjectLoadFileList::projectProperty(ProjectElement *project, const QString &configuration,
                                             const QString &name, bool expand)
{
    ProjectSystem *system = projectSystem();
    if (!system || !project)
        return QString();
    const PropertyClass *property = propertyClassNamed(name);
    return expand ? system->expandedPropertyValue(project, property, configuration)
                  : system->propertyValue(project, property, configuration);
}

QString ProjectLoadFileList::projectOutputFile(ProjectElement *project, const QString &configuration)
{
    return projectProperty(project, configuration, QStringLiteral("build_output_file_name"), true);
}

QString ProjectLoadFileList::detectedType(const QString &path)
{
    const char *type = loadFileFactory()->typeForFileName(path);
    return type ? QString::fromLatin1(type) : QString();
}

LoadFileInterface *ProjectLoadFileList::openLoadFile(const QString &path, const QString &format)
{
    if (path.isEmpty())
        throw HException("No executable to load");
    const QString name = TargetInterface::fileNamePart(path);
    if (!QFileInfo(path).isFile())
        throw HException((name + QStringLiteral(" does not exist.")).toStdString());
    LoadFileInterface *file = nullptr;
    if (!format.isEmpty()) {
        const QByteArray type = format.toLatin1();
        file = loadFileFactory()->create(path, type.constData());
    }
    if (!file)
        throw HException(("Cannot load unknown load file type " + name).toStdString());
    return file;
}

QString ProjectLoadFileList::loadFileType(const QString &path, ProjectElement *project, const QString &configuration)
{
    if (project) {
        const QString type = projectProperty(project, configuration, QStringLiteral("external_load_file_type"), false);
        if (!type.isEmpty() && type != QLatin1String("Detect"))
            return type;
    }
    return detectedType(path);
}

LoadFileInterface *ProjectLoadFileList::openMainLoadFile(const QString &path, const QString &format,
                                                         ProjectElement *project, const QString &configuration)
{
    std::unique_ptr<LoadFileInterface> file(openLoadFile(path, format));
    if (!file->hasLoadAddress()) {
        uint32_t address = 0;
        const QString text = projectProperty(project, configuration, QStringLiteral("external_load_address"), false);
        // An answer that is no number counts as no answer: loading at a guessed address
        // would write the program somewhere the user never said.
        if (text.isEmpty() || !parseCNumber(text, address)) {
            if (!askLoadAddress(address))
                throw HException("No load address specified");
        }
        file->setLoadAddress(address);
    }
    if (!file->hasEntryPoint() && project) {
        uint32_t entry = 0;
        const QString text = projectProperty(project, configuration, QStringLiteral("external_start_address"), false);
        if (!text.isEmpty() && parseCNumber(text, entry))
            file->setEntryPoint(entry);
    }
    return file.release();
}

void ProjectLoadFileList::addAdditionalLoadFiles(ProjectElement *project, const QString &configuration,
                                                 ProjectLoadFiles &list, bool release)
{
    for (int n = 0; n < additionalLoadFileCount; ++n) {
        const QString name = projectProperty(project, configuration, numbered("debug_additional_load_file", n), true);
        if (name.isEmpty())
            continue;
        QString format = projectProperty(project, configuration, numbered("debug_additional_load_file_type", n), false);
        if (format.isEmpty() || format == QLatin1String("Detect"))
            format = detectedType(name);
        LoadFileInterface *file = openLoadFile(name, format);
        if (!file->hasLoadAddress()) {
            uint32_t address = 0;
            parseCNumber(projectProperty(project, configuration, numbered("debug_additional_load_file_address", n), false),
                         address);
            file->setLoadAddress(address);
        }
        list.push_back(LoadFileListEntry{file, name, uint8_t(release ? 1 : 0)});
    }
}

LoadFileInterface *ProjectLoadFileList::loadFilesOfProject(ProjectElement *project, const QString &configuration,
                                                           ProjectLoadFiles &list)
{
    const QString output = projectOutputFile(project, configuration);
    QString name = projectProperty(project, configuration, QStringLiteral("external_build_file_name"), true);
    if (name.isEmpty())
        name = output;
    LoadFileInterface *main = openMainLoadFile(name, loadFileType(name, project, configuration), project, configuration);
    try {
        addAdditionalLoadFiles(project, configuration, list, true);
    } catch (...) {
        loadFileFactory()->destroy(main);
        throw;
    }
    list.push_back(LoadFileListEntry{main, name, 1});
    return main;
}

bool ProjectLoadFileList::hasMainLoadFile(ProjectElement *project, const QString &configuration)
{
    return !projectProperty(project, configuration, QStringLiteral("external_build_file_name"), true).isEmpty()
           || !projectOutputFile(project, configuration).isEmpty();
}

void ProjectLoadFileList::releaseLoadFiles(ProjectLoadFiles &list)
{
    for (LoadFileListEntry &entry : list) {
        if (entry.flag && entry.loadFile) {
            loadFileFactory()->destroy(entry.loadFile);
            entry.loadFile = nullptr;
        }
    }
}

void discardSectionCopies(const ProjectLoadFiles &list)
{
    for (const LoadFileListEntry &entry : list) {
        if (entry.loadFile)
            entry.loadFile->releaseCopies();
    }
}

void sortLoadFiles(ProjectLoadFiles &list)
{
    std::stable_sort(list.begin(), list.end(), loadFileAddressOrder);
}

bool loadFilesOverlap(ProjectLoadFiles &list)
{
    if (list.size() < 2)
        return false;
    struct Range {
        uint32_t first, last;
        size_t file;
    };
    std::vector<Range> ranges;
    for (size_t i = 0; i < list.size(); ++i) {
        std::vector<std::pair<uint32_t, uint32_t>> own;
        list[i].loadFile->sections().addRanges(own);
        for (const auto &[first, last] : own)
            ranges.push_back({first, last, i});
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range &a, const Range &b) { return a.first < b.first; });
    // Sorted by start, a range overlaps a later one exactly when the later starts before the
    // furthest end seen so far; ranges of one file may touch each other.
    for (size_t i = 0; i + 1 < ranges.size(); ++i)
        for (size_t j = i + 1; j < ranges.size() && ranges[j].first <= ranges[i].last; ++j)
            if (ranges[j].file != ranges[i].file)
                return true;
    return false;
}
