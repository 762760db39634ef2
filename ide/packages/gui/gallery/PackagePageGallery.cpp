// packagepagegallery: a package's documentation page (dynamic://packages/docs/board) of an
// installed board package, as the IDE's help view shows it, for package-page.png.
#include "ide/packages/PackageSystem.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "kit/HTMLView.h"
#include "kit/OfflineTextDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const char *const description = R"X(<packages>
<package name="board" version="2.1.0" title="Drevik LaunchBoard G2" type="board" author="Drevik"
  dependencies="core" installation_directory="$ROOT"
  description="Project templates, system files and example programs for the &lt;b&gt;Drevik LaunchBoard G2&lt;/b&gt; with its MSP430G2553.">
  <file file_name="$ROOT/launchboard.kxp" title="LaunchBoard Examples"/>
  <file file_name="$ROOT/html/board.html" title="Board User's Guide"/>
  <file file_name="$ROOT/schematic.pdf" title="Schematic" external-viewer="yes"/>
  <link title="Drevik Support" url="https://www.drevik.example/support"/>
  <group title="Examples">
    <file file_name="$ROOT/blink/main.c" title="Blinking LED"/>
    <file file_name="$ROOT/uart/main.c" title="UART Echo at 9600 Baud"/>
    <file file_name="$ROOT/adc/main.c" title="Temperature Sensor"/>
  </group>
  <documentation><section name="Jumpers"><p>Close J3 to power the board from USB.</p></section></documentation>
  <targets><category name="Value Line"><cpu name="MSP430G2553"/><cpu name="MSP430G2452"/></category></targets>
  <history>
    <version name="2.1"><description>Temperature sensor example.</description></version>
    <version name="2.0"><description>First release for the G2 board.</description></version>
  </history>
</package>
<package name="core" version="3.1.0" title="MSP430 Core Support" type="core" installation_directory="$ROOT/core"/>
</packages>
)X";

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    QTemporaryDir scratch;
    QString xml = QString::fromUtf8(description);
    xml.replace(QStringLiteral("$ROOT"), scratch.path());
    QFile file(scratch.filePath(QStringLiteral("board_package.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(xml.toUtf8());
    file.close();
    PackageSystem packages;
    packages.loadDescriptionFile(file.fileName(), true);
    QString html;
    QString title;
    packages.packagePage(QStringLiteral("dynamic://packages/docs/board"), html, title);

    HTMLView view;
    view.setObjectName(QStringLiteral("package-page-gallery"));
    // Package text comes from outside: the page fetches nothing it names.
    view.setDocument(new OfflineTextDocument(&view));
    view.setHtml(html);
    view.setWindowTitle(title);
    view.resize(620, 560);
    return gallery.run(&view);
}
