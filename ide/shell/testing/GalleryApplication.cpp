#include "ide/shell/testing/GalleryApplication.h"

#include "core/ApplicationPaths.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"

namespace {

// Runs before the application exists: the paths and the user directory are read at its start.
bool prepareGallery(const char *program, const QTemporaryDir &home)
{
    setApplicationPaths(program, 1);
    if (qEnvironmentVariableIsEmpty("TARVEX_ROOT_USER_DIR"))
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8());
    return true;
}

} // namespace

GalleryApplication::GalleryApplication(int &argc, char **argv)
    : m_app((prepareGallery(argv[0], home), std::make_unique<QApplication>(argc, argv)))
{
    QApplication::setStyle(new KestStyle);
    m_ready = m_builder.load(installationDirectory() + QStringLiteral("/bin/kest.xml"));
    m_settings = std::make_unique<EnvironmentSettings>();
    m_settings->setSaveEnabled(false);
    m_settings->defineSettings();
}

GalleryApplication::~GalleryApplication() = default;

int GalleryApplication::run(QWidget *window)
{
    startTestSteps(window);
    const int status = QApplication::exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
