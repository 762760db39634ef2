#include "TextPages.h"

#include "core/FindParameters.h"
#include "core/SearchPattern.h"
#include "kit/HTMLView.h"
#include "kit/KestWizard.h"
#include "kit/PageDialog.h"
#include "kit/TextBlock.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QWidget *form(const QStringList &labels)
{
    auto *page = new QWidget;
    auto *layout = new QFormLayout(page);
    for (const QString &label : labels)
        layout->addRow(label, new QLineEdit);
    return page;
}

void openWizard(QWidget *window)
{
    auto *wizard = new KestWizard(window, QStringLiteral("gallery-wizard"), false, QString(), QSize(520, 340));
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setWindowTitle(QStringLiteral("New Project"));
    auto *templates = new QWidget;
    auto *list = new QVBoxLayout(templates);
    for (const char *name : {"Empty C project", "Blinking LED", "UART echo"})
        list->addWidget(new QCheckBox(QString::fromLatin1(name)));
    list->addStretch(1);
    QWidget *name = form({QStringLiteral("Project name:"), QStringLiteral("Location:"), QStringLiteral("Device:")});
    auto *summary = new QLabel(QStringLiteral("The project is created with the default configurations."));
    wizard->addPage(templates, QStringLiteral("Choose a Template"));
    wizard->addPage(name, QStringLiteral("Name the Project"));
    wizard->addPage(summary, QStringLiteral("Summary"));
    // The name is enough to finish; the summary is optional.
    wizard->setFinishEnabled(name, true);
    wizard->setFinishEnabled(summary, true);
    wizard->show();
}

void openPageDialog(QWidget *window)
{
    auto *dialog = new PageDialog(window, QStringLiteral("gallery-page-dialog"), 0, false, true, QString(), QSize(520, 320));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(QStringLiteral("Options"));
    dialog->addPage(QStringLiteral("General"), form({QStringLiteral("Skin:"), QStringLiteral("Start page:")}));
    dialog->addPage(QStringLiteral("Build"), form({QStringLiteral("Building threads:")}));
    dialog->addPage(QStringLiteral("Text Editor"), form({QStringLiteral("Tab size:"), QStringLiteral("Font:")}));
    dialog->showPage(QStringLiteral("Build"));
    dialog->show();
}

}  // namespace

QWidget *wizardPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("wizard-page"));
    auto *layout = new QVBoxLayout(page);
    auto *wizard = new QPushButton(QStringLiteral("New project wizard"), page);
    wizard->setObjectName(QStringLiteral("open-wizard"));
    QObject::connect(wizard, &QPushButton::clicked, page, [page] { openWizard(page->window()); });
    auto *pages = new QPushButton(QStringLiteral("Page dialog"), page);
    pages->setObjectName(QStringLiteral("open-page-dialog"));
    QObject::connect(pages, &QPushButton::clicked, page, [page] { openPageDialog(page->window()); });
    layout->addWidget(wizard);
    layout->addWidget(pages);
    layout->addStretch(1);
    return page;
}

QWidget *htmlViewPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("htmlview-page"));
    auto *layout = new QVBoxLayout(page);
    auto *view = new HTMLView(page);
    view->setObjectName(QStringLiteral("gallery-html"));
    QString html = QStringLiteral(
        "<h2>Watchdog timer</h2>"
        "<p>The watchdog resets the device when the program stops serving it.</p>"
        "<!-- #htmlif ide=(Kestrum) --><p><b>In Kestrum:</b> the simulator models the watchdog; "
        "stop it in the start-up code while you debug.</p><!-- #endhtmlif -->"
        "<!-- #htmlif ide=(OtherIDE) --><p>This paragraph is for another IDE and is blanked.</p><!-- #endhtmlif -->"
        "<!-- #htmlifnot platform=(MSP430) --><p>On other processors the watchdog sits elsewhere.</p><!-- #endhtmlif -->"
        "<p>Write the password 0x5A with the hold bit to WDTCTL to stop the watchdog.</p>");
    applyHtmlIf(html);
    view->setHtml(html);
    FindParameters options;
    SearchRegExp pattern = makeSearchRegExp(QStringLiteral("watchdog"), options);
    view->find(pattern, false, options);
    view->find(pattern, false, options);
    layout->addWidget(view, 3);
    layout->addWidget(new TextBlock(20, QStringLiteral("<i>A text block indented by 20 pixels wraps its rich text to "
                                                       "the width of the page it sits on.</i>"),
                                    page));
    auto *paths = new QPathListEdit(page);
    paths->setLabel(QStringLiteral("Include paths:"));
    paths->setPaths({QStringLiteral("$(KestDir)/include"), QStringLiteral("$(ProjectDir)/src")});
    layout->addWidget(paths, 1);
    return page;
}
