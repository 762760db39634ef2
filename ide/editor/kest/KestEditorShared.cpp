#include "ide/editor/kest/KestEditorShared.h"

#include <QCoreApplication>

namespace {

const QString kObjectName = QStringLiteral("#Kest_Editor_Shared");

} // namespace

KestEditorShared::KestEditorShared(QObject *application) : QObject(application) { setObjectName(kObjectName); }

KestEditorShared::~KestEditorShared() = default;

KestEditorShared &KestEditorShared::of()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        qFatal("The IDE editors' shared state needs the application object");
    if (auto *shared = application->findChild<KestEditorShared *>(kObjectName, Qt::FindDirectChildrenOnly))
        return *shared;
    return *new KestEditorShared(application);
}
