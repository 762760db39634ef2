// Target definition documents: the one grammar of the user's target list (the setting
// "Target/Targets"), the installation's default set and the files a user exports and imports.
// Reading, the merge of the defaults and writing live here without widgets, so the Targets
// window and tgtrun read the same files the same way.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TargetInterface;
class TargetInterfaceFactory;

// The document type of the default set and of exported and imported files.
QString targetDefinitionDocumentType();
// The default set under an installation: "/targets/targets.xml".
QString defaultTargetsFile(const QString &installationDirectory);

// Opens and parses a file and checks its document type. Throws HException "Cannot open <path>
// for reading", "<parser message> line: N column: M" or "Cannot load <path>.<p>The document
// is not of type <type>.".
void loadDomDocument(QDomDocument &document, const QString &path, const QString &documentType);
// Parses the text of a stored list; throws the parser's message with its line and column.
void parseTargetList(QDomDocument &document, const QString &text);
// The "objects" element of a definition document; null when it has none.
QDomElement targetDefinitionObjects(const QDomDocument &document);

// The name a default target is remembered by: its `name`, else its tag.
QString targetDefinitionKey(const QDomElement &element);
// Only the exact text "Yes" makes a favourite.
bool isFavoriteDefinition(const QDomElement &element);
// A target for one element: the factory makes the class the tag names, the target reads its
// properties from the attributes and a non-empty `name` becomes its name. Null for a class the
// factory does not know or properties that fail to load.
std::unique_ptr<TargetInterface> createDefinedTarget(TargetInterfaceFactory &factory, const QDomElement &element);

// The texts of "Target/Initialised Targets".
QStringList initialisedTargetNames(const QString &text);
QString initialisedTargetsText(const QStringList &names);

// What the merge adds: one element of the default set, to be created after the last target.
using DefinitionVisitor = std::function<void(const QDomElement &element)>;
// Visits each element of the default set whose key is not yet initialised and adds the key;
// answers whether the list of initialised names changed.
bool mergeDefaultTargets(const QDomDocument &defaults, QStringList &initialised, const DefinitionVisitor &add);

// One target of a list, in list order, as the writers see it.
struct TargetDefinition {
    QString className;
    TargetInterface *target = nullptr;
    bool favorite = false;
};

// Appends the element of one target: tag = class name, `name`, `favorite` ("Yes"/"No") and the
// target's saved properties that differ from their defaults.
void writeTargetElement(QDomDocument &document, QDomElement &objects, const TargetDefinition &definition);
// The stored list's text; the definition file's bytes (with its document type). Both are UTF-8
// with a declaration saying so, so names outside Latin-1 survive.
QString targetListText(const std::vector<TargetDefinition> &definitions);
QByteArray targetDefinitionFileText(const std::vector<TargetDefinition> &definitions);
// Replaces the file whole: a failure leaves the old file and throws HException "Cannot open
// <path> for writing".
void writeTargetDefinitionFile(const QString &path, const std::vector<TargetDefinition> &definitions);
