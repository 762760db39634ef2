// languagegallery: the source navigator after indexing a small C++ source (libclang in
// process) with a symbol of every kind, narrowed to the symbols named "shape", for
// source-navigator.png.
#include "core/FilePath.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/gui/SourceBrowserWindow.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

#include <QVBoxLayout>

#include <memory>

namespace {

const QString fixture = QStringLiteral(TARVEX_SOURCE_DIR "/ide/language/gui/tests/data");

class FixtureHost : public QObject, public KestLanguageHost {
public:
    explicit FixtureHost(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(hostObjectName)); }
    QStringList indexableSourceFiles() override { return {fixture + QStringLiteral("/shapes.cpp")}; }
    QStringList compilerArguments(const FilePath &file) override
    {
        return {QStringLiteral("-x"), QStringLiteral("c++"), QStringLiteral("-std=c++17"),
                QStringLiteral("-working-directory=") + fixture, file.path()};
    }
};

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    QWidget window;
    window.setObjectName(QStringLiteral("navigator-gallery"));
    window.resize(360, 420);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    new FixtureHost(&window);
    auto clang = std::make_unique<ClangDLL>(QStringLiteral(TARVEX_LIBCLANG_PATH));
    setClangService(clang.get());
    auto *navigator = new SourceBrowserWindow(QStringLiteral("Source &Navigator"), QPixmap(),
                                              QStringLiteral("SourceNavigatorWindow"), &window,
                                              QStringLiteral("$ide_source_navigator"));
    layout->addWidget(navigator);
    navigator->update();
    navigator->searchBox()->lineEdit()->setText(QStringLiteral("shape"));
    const auto found = navigator->listView()->findItems(QStringLiteral("shape_count"), Qt::MatchExactly | Qt::MatchRecursive);
    if (!found.isEmpty())
        navigator->listView()->setCurrentItem(found.first());
    const int status = gallery.run(&window);
    setClangService(nullptr);
    return status;
}
