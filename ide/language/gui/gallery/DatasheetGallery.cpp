// datasheetgallery: "datasheet" shows the datasheet of the installation's MSP430G2553 map scrolled
// to Timer A's control register (fields of one and two bits, reserved runs, numbered bits);
// "doc-preview" shows the preview page the outline window gets for a DocGen-commented C source.
#include "ide/help/docgen/DocGenOutline.h"
#include "ide/language/gui/DatasheetPane.h"
#include "ide/language/gui/OutlinePreview.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "kit/HTMLView.h"
#include "kit/OfflineTextDocument.h"

#include <QFile>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("datasheet");
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    DocGenOutlineView outline;
    auto *datasheet = new DatasheetPane(&window);
    datasheet->setObjectName(QStringLiteral("datasheet-pane"));
    OutlinePreviewSource source;
    if (mode == QLatin1String("doc-preview")) {
        window.setObjectName(QStringLiteral("doc-preview-gallery"));
        window.resize(560, 520);
        datasheet->hide();
        source.path = QStringLiteral(TARVEX_SOURCE_DIR "/ide/help/docgen/tests/data/set/documented.c");
        auto *view = new HTMLView(&window);
        view->setObjectName(QStringLiteral("doc-preview"));
        view->setDocument(new OfflineTextDocument(view));
        view->setHtml(outlinePreviewPage(source, *datasheet, &outline).html);
        layout->addWidget(view);
    } else {
        window.setObjectName(QStringLiteral("datasheet-gallery"));
        window.resize(1020, 420);
        source.path = QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430G2553.xml");
        QFile file(source.path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        source.text = QString::fromUtf8(file.readAll());
        if (outlinePreviewPage(source, *datasheet, &outline).kind != OutlinePreviewPage::Datasheet)
            return 1;
        layout->addWidget(datasheet);
        window.show();
        // The cursor on a field of Timer A's control register.
        const QStringList lines = source.text.split(QLatin1Char('\n'));
        for (int line = 0; line < lines.size(); ++line)
            if (lines[line].contains(QLatin1String("<Register name=\"TA0CTL\""))) {
                datasheet->showLine(line + 1);
                break;
            }
    }
    return gallery.run(&window);
}
