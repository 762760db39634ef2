#include "project/explorer/PropertyFileCommands.h"

#include "core/CheckedFile.h"
#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QFileInfo>

bool isPropertyFileValue(const ProjectPropertyValue *value)
{
    if (!value || !value->propertyClass())
        return false;
    const int type = value->propertyClass()->type();
    return type == PropertyClass::FileName || type == PropertyClass::ProjFileName;
}

bool isImportablePropertyFile(const ProjectPropertyValue *value)
{
    if (!isPropertyFileValue(value))
        return false;
    const QString text = value->value();
    return text.startsWith(QLatin1String("$(TargetsDir)")) || text.startsWith(QLatin1String("$(KestDir)"));
}

QString propertyFilePath(ProjectPropertyValue *value)
{
    ProjectElement *node = value ? value->node() : nullptr;
    ProjectSystem *system = systemOf(node);
    if (!system || value->value().isEmpty())
        return QString();
    QString path = system->expandMacros(node, value->value(), value->configuration());
    if (QFileInfo(path).isRelative()) {
        ProjectElement *project = system->projectOf(node);
        path = (project ? project : node)->baseDirectory() + QLatin1Char('/') + path;
    }
    return QDir::cleanPath(path);
}

bool importPropertyFile(ProjectPropertyValue *value, QWidget *parent)
{
    ProjectElement *node = value ? value->node() : nullptr;
    ProjectSystem *system = systemOf(node);
    if (!system || !isPropertyFileValue(value))
        return false;
    const QString source = propertyFilePath(value);
    const QFileInfo sourceInfo(source);
    QFile input(source);
    if (source.isEmpty() || !input.open(QIODevice::ReadOnly)) {
        KestMessageBox::ask(KestMessageBox::Critical, parent, productTitle(), QStringLiteral("Open Failed"),
                            QStringLiteral("Failed to open '") + source + QLatin1Char('\''), 0x101);
        return false;
    }
    const QString destination = node->baseDirectory() + QLatin1Char('/') + sourceInfo.fileName();
    // A file that already is the copy is left as it is.
    if (QFileInfo(destination).canonicalFilePath() != sourceInfo.canonicalFilePath()) {
        const QByteArray bytes = input.readAll();
        QTx::QCheckedFile output(destination);
        const bool copied = output.open(QIODevice::WriteOnly) && output.write(bytes) == bytes.size();
        if (!copied
            && KestMessageBox::ask(KestMessageBox::Warning, parent, productTitle(), QStringLiteral("Import file"),
                                   QStringLiteral("Do you wish to import the existing local file?"), 3, 0x304)
                   != 3)
            return false;
    }
    system->setPropertyValue(node, value->propertyClass(), value->configuration(),
                             QStringLiteral("$(ProjectDir)/") + sourceInfo.fileName());
    return true;
}
