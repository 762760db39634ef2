// kitgallery: shows every kit widget on its own page, in the kit's look. "-skin N" draws the
// pages in look N (0 "Office XP", the default; 1 "Office 2007"; 2 Mac), as the skin setting does.

#include "ChooserPages.h"
#include "ChromePages.h"
#include "LauncherPage.h"
#include "ListPages.h"
#include "LooksPage.h"
#include "TextPages.h"
#include "kit/ApplicationStyle.h"
#include "kit/KestLineEdit.h"
#include "kit/KitColorScheme.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStyle.h"
#include "kit/KestToolButton.h"
#include "kit/KitTestHook.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

class GradientPage : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        const int columns = 8;
        for (int preset = 1; preset <= 57; ++preset) {
            const int i = preset - 1;
            const int x = 10 + (i % columns) * 90, y = 10 + (i / columns) * 40;
            KestLinearGradient(preset | KestLinearGradient::AllEdges).paint(painter, x, y, x + 79, y + 29);
            painter.setPen(KestLinearGradient(preset).textColor().isValid()
                               ? KestLinearGradient(preset).textColor() : QColor(Qt::black));
            painter.drawText(QRect(x, y, 80, 30), Qt::AlignCenter, QString::number(preset));
        }
        const int y = 10 + 8 * 40;
        painter.drawPixmap(10, y, drawPercentageBar(QStringLiteral("Building: 40%"), font(), 0.4f));
        for (int preset = 1; preset <= 25; ++preset)
            painter.drawPixmap(10 + (preset - 1) * 20, y + 50, fillSwatch(preset));
    }
};

QWidget *lineEditPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    auto add = [&](int row, const QString &caption, QWidget *w) {
        layout->addWidget(new QLabel(caption), row, 0);
        layout->addWidget(w, row, 1);
    };
    auto *hint = new KestLineEdit(page, QStringLiteral("find-hint"));
    hint->setDescription(QStringLiteral("Find in files"));
    add(0, QStringLiteral("Hint"), hint);
    auto *badge = new KestLineEdit(page, QStringLiteral("find-badge"));
    badge->setText(QStringLiteral("main.c"));
    badge->setBadge(QStringLiteral("3 of 12"));
    add(1, QStringLiteral("Badge"), badge);
    auto *gradientBadge = new KestLineEdit(page, QStringLiteral("find-gradient-badge:flat"));
    gradientBadge->setText(QStringLiteral("timer"));
    gradientBadge->setBadge(QStringLiteral("Regex"), KestLinearGradient(8 | KestLinearGradient::AllEdges));
    add(2, QStringLiteral("Gradient badge (flat)"), gradientBadge);
    auto *progress = new KestLineEdit(page, QStringLiteral("find-progress"));
    progress->setDescription(QStringLiteral("Searching 48 files"));
    progress->setProgress(0.5);
    add(3, QStringLiteral("Progress"), progress);
    auto *combo = new KestComboBox(page, QStringLiteral("build-configuration-combo:flat"));
    combo->setEmptyText(QStringLiteral("No configurations"), KestLinearGradient(33 | KestLinearGradient::AllEdges));
    add(4, QStringLiteral("Empty combo box"), combo);
    auto *editable = new KestComboBox(true, page, QStringLiteral("project-combo"));
    editable->setDescription(QStringLiteral("Project"));
    add(5, QStringLiteral("Editable combo box"), editable);
    layout->setRowStretch(6, 1);
    return page;
}

QWidget *buttonPage()
{
    auto *page = new QWidget;
    // Link buttons fill with the base colour: show them on the start pages' white.
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    auto *layout = new QGridLayout(page);
    const QString states[] = {QStringLiteral("normal"), QStringLiteral("hovered"), QStringLiteral("pressed")};
    for (int col = 0; col < 3; ++col)
        layout->addWidget(new QLabel(states[col]), 0, col + 1);
    layout->addWidget(new QLabel(QStringLiteral("Tool button")), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Gradient button")), 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("Link button")), 3, 0);
    for (int col = 0; col < 3; ++col) {
        auto *tool = new KestToolButton(page, QStringLiteral("tool-%1").arg(states[col]));
        tool->setText(QStringLiteral("Build"));
        tool->setAutoRaise(true);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto *gradient = new KestToolButton(KestLinearGradient(33 | KestLinearGradient::AllEdges),
                                            KestLinearGradient(8 | KestLinearGradient::AllEdges),
                                            QStringLiteral("Install"), page);
        gradient->setObjectName(QStringLiteral("gradient-%1").arg(states[col]));
        auto *link = new LinkButton(page, QStringLiteral("examples/blink/main.c"),
                                    QStringLiteral("examples/blink/main.c"));
        link->setObjectName(QStringLiteral("link-%1").arg(states[col]));
        link->setMinimumWidth(160);
        layout->addWidget(tool, 1, col + 1);
        layout->addWidget(gradient, 2, col + 1);
        layout->addWidget(link, 3, col + 1);
        if (col == 2) {
            tool->setDown(true);
            gradient->setDown(true);
            link->setDown(true);
        }
    }
    layout->addWidget(new QLabel(QStringLiteral("Plain link, text, slider")), 4, 0);
    layout->addWidget(new PlainLinkButton(page, QStringLiteral("Open the example"), QString()), 4, 1);
    layout->addWidget(new TextToolButton(QStringLiteral("Send"), page), 4, 2);
    auto *slider = new CheckSlider(QStringLiteral("Auto"), page);
    slider->setState(1);
    layout->addWidget(slider, 4, 3);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(4, 1);
    return page;
}

QWidget *menuPage(QWidget *window)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("The popup menu opens from the button below.")));
    auto *menu = new KestPopupMenu(window, QStringLiteral("gallery-menu"));
    menu->beginSection(QStringLiteral("Edit"));
    menu->addAction(QStringLiteral("Undo\tCtrl+Z"));
    QAction *find = menu->addAction(QStringLiteral("Find: in this file"));
    menu->setItemTip(find, QStringLiteral("Search the current file"));
    menu->beginSection(QString());
    QAction *output = menu->addAction(QStringLiteral("Output Window") + QChar(0x21E5) + QStringLiteral("+++"));
    output->setCheckable(true);
    output->setChecked(true);
    menu->addAction(QStringLiteral("Debug Console") + QChar(0x21E5) + QStringLiteral("---"));
    menu->addAction(QStringLiteral("Build Project") + QChar(0x21E5) + QStringLiteral("F7"));
    QMenu *recent = menu->addMenu(QStringLiteral("Recent Files"));
    recent->addAction(QStringLiteral("main.c"));
    auto *open = new QToolButton(page);
    open->setText(QStringLiteral("Open menu"));
    open->setObjectName(QStringLiteral("open-menu"));
    QObject::connect(open, &QToolButton::clicked, menu, [menu, open] {
        menu->popup(open->mapToGlobal(QPoint(0, open->height())));
    });
    layout->addWidget(open);
    layout->addStretch(1);
    return page;
}

QWidget *ribbonPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *ribbon = new FluentRibbon(page, QStringLiteral("MainRibbon"));
    const char *panels[][3] = {{"Project", "New", "Open"}, {"Build", "Make", "Rebuild"}, {"Debug", "Start", "Step"}};
    for (auto &p : panels) {
        auto *panel = new FluentPanel(QString::fromLatin1(p[0]), ribbon);
        for (int i = 1; i < 3; ++i) {
            auto *b = new FluentToolButton(panel);
            b->setText(QString::fromLatin1(p[i]));
            b->setAutoRaise(true);
            panel->buttonRow()->addWidget(b);
        }
    }
    ribbon->finish();
    layout->addWidget(ribbon);
    layout->addStretch(1);
    return page;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int skin = 0;
    const QStringList arguments = QApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("-skin"));
    if (at >= 0 && at + 1 < arguments.size())
        skin = arguments.at(at + 1).toInt();
    DomColorScheme scheme;
    installGalleryScheme(scheme);
    QApplication::setStyle(createApplicationStyle(skin));
    QWidget window;
    window.setObjectName(QStringLiteral("kitgallery"));
    window.setWindowTitle(QStringLiteral("Kit gallery"));
    auto *layout = new QHBoxLayout(&window);
    auto *pages = new QListWidget(&window);
    auto *stack = new QStackedWidget(&window);
    stack->setObjectName(QStringLiteral("gallery-page"));
    pages->setMaximumWidth(140);
    const std::pair<QString, QWidget *> entries[] = {
        {QStringLiteral("Gradients"), new GradientPage},
        {QStringLiteral("Line edit"), lineEditPage()},
        {QStringLiteral("Buttons"), buttonPage()},
        {QStringLiteral("Popup menu"), menuPage(&window)},
        {QStringLiteral("Ribbon"), ribbonPage()},
        {QStringLiteral("Looks"), looksPage()},
        {QStringLiteral("Frames and bars"), framesPage()},
        {QStringLiteral("Labels"), labelsPage()},
        {QStringLiteral("Disclosure panel"), disclosurePage()},
        {QStringLiteral("Status bar"), statusBarPage()},
        {QStringLiteral("Dialogs"), dialogsPage()},
        {QStringLiteral("Choosers"), choosersPage()},
        {QStringLiteral("History and launcher"), launcherPage(&window)},
        {QStringLiteral("List view"), listViewPage()},
        {QStringLiteral("List items"), listItemsPage()},
        {QStringLiteral("Wizard"), wizardPage()},
        {QStringLiteral("HTML view"), htmlViewPage()},
    };
    for (const auto &[name, page] : entries) {
        pages->addItem(name);
        stack->addWidget(page);
    }
    QObject::connect(pages, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    pages->setCurrentRow(0);
    layout->addWidget(pages);
    layout->addWidget(stack, 1);
    window.resize(900, 480);
    window.show();
    startTestSteps(&window, [pages](int page) { pages->setCurrentRow(page); });
    const int status = app.exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
