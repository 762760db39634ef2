#include "ide/editor/CodeEditShared.h"

#include "ide/editor/CodeEditSpellChecker.h"
#include "ide/editor/KeystrokeMacroCommands.h"
#include "ide/language/colouring/ScannerEnvironment.h"

#include <QCoreApplication>

namespace {

const QString kObjectName = QStringLiteral("#Code_Edit_Shared");

} // namespace

CodeEditShared::CodeEditShared(QObject *application) : QObject(application) { setObjectName(kObjectName); }

CodeEditShared::~CodeEditShared()
{
    // The scanners outlive the application; they must not keep asking a dictionary that is gone.
    if (spellingDictionary() == spellChecker.get())
        setSpellingDictionary(nullptr);
}

CodeEditShared *CodeEditShared::find()
{
    QCoreApplication *application = QCoreApplication::instance();
    return application ? application->findChild<CodeEditShared *>(kObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

CodeEditShared &CodeEditShared::of()
{
    if (CodeEditShared *shared = find())
        return *shared;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        qFatal("The code editors' shared state needs the application object");
    return *new CodeEditShared(application);
}
