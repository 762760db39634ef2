#include "ChromePages.h"

#include "kit/DisclosurePanel.h"
#include "kit/KestDialog.h"
#include "kit/KestFrame.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/KestScrollBar.h"
#include "kit/KestStatusBar.h"
#include "kit/KestToolBar.h"
#include "kit/KitIcons.h"
#include "kit/ProgressLabel.h"
#include "kit/TitleLabel.h"
#include "kit/WidgetStrip.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QToolButton *stripButton(const QString &text)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

QWidget *framesPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int row = 0;
    auto *box = new KestFrame(page, QStringLiteral("frame-box"));
    box->setMinimumSize(120, 40);
    auto *sunken = new KestFrame(page, QStringLiteral("frame-sunken"));
    sunken->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    sunken->setFrameColor(QColor(101, 147, 207));
    sunken->setMinimumSize(120, 40);
    auto *frames = new QHBoxLayout;
    frames->addWidget(box);
    frames->addWidget(sunken);
    frames->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Frames (box, sunken in blue)")), row, 0);
    grid->addLayout(frames, row++, 1);

    const int progress[][2] = {{0, 100}, {35, 100}, {100, 100}};
    for (const auto &p : progress) {
        auto *bar = new KestProgressBar(page);
        bar->setFixedHeight(16);
        bar->setProgress(p[0], p[1]);
        grid->addWidget(caption(QStringLiteral("Progress %1 of %2").arg(p[0]).arg(p[1])), row, 0);
        grid->addWidget(bar, row++, 1);
    }

    auto *scroll = new KestScrollBar(Qt::Horizontal, page, QStringLiteral("memory-scroll"));
    scroll->setRange(0, 100);
    scroll->setValue(100);
    grid->addWidget(caption(QStringLiteral("Scroll bar at its end")), row, 0);
    grid->addWidget(scroll, row++, 1);

    auto *slider = new KestSlider(page, QStringLiteral("zoom-slider"));
    slider->slider()->setOrientation(Qt::Horizontal);
    slider->slider()->setRange(0, 10);
    slider->slider()->setValue(4);
    slider->setMaximumWidth(220);
    grid->addWidget(caption(QStringLiteral("Slider strip")), row, 0);
    grid->addWidget(slider, row++, 1);

    auto *strip = new WidgetStrip(page, QStringLiteral("DockToolbar"));
    strip->setMargin(2);
    strip->addWidget(stripButton(QStringLiteral("Refresh")));
    strip->addWidget(stripButton(QStringLiteral("Save")));
    strip->addSeparator();
    strip->addWidget(stripButton(QStringLiteral("Sort")));
    strip->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Widget strip")), row, 0);
    grid->addWidget(strip, row++, 1);

    auto *separators = new QHBoxLayout;
    separators->addWidget(new QLabel(QStringLiteral("left")));
    separators->addWidget(new WidgetSeparator(5, page, true));
    separators->addWidget(new QLabel(QStringLiteral("right")));
    separators->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Separators")), row, 0);
    grid->addLayout(separators, row++, 1);
    grid->addWidget(new WidgetSeparator(page, false), row++, 0, 1, 2);

    auto *window = new QMainWindow(page);
    window->setWindowFlags(Qt::Widget);
    auto *toolbar = new KestToolBar(window, QStringLiteral("BuildToolbar"));
    toolbar->setWindowTitle(QStringLiteral("Build"));
    toolbar->addAction(QStringLiteral("Build"));
    toolbar->addAction(QStringLiteral("Rebuild"));
    toolbar->addSeparator();
    toolbar->addAction(QStringLiteral("Stop"));
    window->addToolBar(toolbar);
    window->setCentralWidget(new QWidget);
    window->setMaximumHeight(60);
    grid->addWidget(caption(QStringLiteral("Tool bar")), row, 0);
    grid->addWidget(window, row++, 1);

    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget *labelsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *plain = new KestLabel(QStringLiteral("A kit label on a gradient"), page);
    plain->setGradient(KestLinearGradient(33 | KestLinearGradient::AllEdges));
    plain->setMargin(4);
    layout->addWidget(plain);

    auto *header = new MessageBoxTitleLabel(QStringLiteral("Excessive size in main.c"), page, true);
    header->setGradient(KestLinearGradient(45));
    header->setIcon(kitIcon(KitIconId::Warning));
    layout->addWidget(header);

    auto *title = new TitleLabel(QStringLiteral("Find &options"), page);
    title->setHint(QStringLiteral("(match case, whole word)"));
    title->setLineColor(QColor(204, 204, 204));
    layout->addWidget(title);

    auto *segments = new TextIconLabel(page);
    segments->setPixmap(0, kitIcon(KitIconId::Success).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    segments->setText(0, QStringLiteral("Build "));
    segments->setText(1, QStringLiteral("succeeded "));
    segments->setBold(1, true);
    segments->setText(2, QStringLiteral("in 4.2 s"));
    segments->setSpacing(4);
    layout->addWidget(segments);

    auto *progress = new ProgressLabel(page, QStringLiteral("label-progress"));
    progress->setTotalSteps(4);
    progress->setProgress(1);
    progress->setText(QStringLiteral("Compiling startup.s (1 of 4)"));
    progress->setFixedSize(420, 18);
    layout->addWidget(progress);
    layout->addStretch(1);
    return page;
}

QWidget *disclosurePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("disclosure-page"));
    auto *layout = new QHBoxLayout(page);
    auto makePanel = [page](const QString &text, bool open) {
        auto *panel = new DisclosurePanel(text, page, open ? QStringLiteral("panel-open") : QStringLiteral("panel-closed"));
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->disclosureWidget()->titleLabel()->setHint(QStringLiteral("(3 set)"));
        panel->disclosureWidget()->titleLabel()->setLineColor(QColor(204, 204, 204));
        panel->disclosureWidget()->setButtonAlwaysShown(true);
        panel->disclosureWidget()->setConcealTooltip(QStringLiteral("Hide the options"));
        panel->disclosureWidget()->setRevealTooltip(QStringLiteral("Show the options"));
        for (const char *option : {"Match &case", "Match &whole word", "Use regular e&xpressions"})
            panel->contentLayout()->addWidget(new QCheckBox(QString::fromLatin1(option), panel->contentFrame()));
        if (open)
            panel->reveal();
        return panel;
    };
    auto *column = [&](const QString &heading, QWidget *panel) {
        auto *box = new QVBoxLayout;
        box->addWidget(caption(heading));
        box->addWidget(panel);
        box->addStretch(1);
        return box;
    }(QStringLiteral("Revealed"), makePanel(QStringLiteral("Fin&d options:"), true));
    layout->addLayout(column);
    auto *second = new QVBoxLayout;
    second->addWidget(caption(QStringLiteral("Concealed")));
    second->addWidget(makePanel(QStringLiteral("Replace o&ptions:"), false));
    second->addStretch(1);
    layout->addLayout(second);
    return page;
}

QWidget *statusBarPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(caption(QStringLiteral("An error stays up for the error display timeout:")));
    auto *error = new KestStatusBar(page, QStringLiteral("status-error"));
    auto *progress = new ProgressLabel(error, QStringLiteral("status-progress"));
    progress->setTotalSteps(12);
    progress->setProgress(7);
    progress->setText(QStringLiteral("Building blinky (7 of 12)"));
    progress->setFixedWidth(330);
    error->addPermanentWidget(progress);
    error->addPermanentWidget(new QLabel(QStringLiteral("Ln 42, Col 7")));
    error->error(QStringLiteral("main.c:42: error: 'P1OUT' undeclared (first use in this function)"));
    layout->addWidget(error);
    layout->addWidget(caption(QStringLiteral("A warning and a find message:")));
    auto *warning = new KestStatusBar(page, QStringLiteral("status-warning"));
    warning->addPermanentWidget(new QLabel(QStringLiteral("INS")));
    warning->warning(QStringLiteral("Stack usage exceeds the configured stack size"));
    layout->addWidget(warning);
    auto *find = new KestStatusBar(page, QStringLiteral("status-find"));
    find->addPermanentWidget(new QLabel(QStringLiteral("INS")));
    find->find(QStringLiteral("Passed the end of the document, continuing from the start"));
    layout->addWidget(find);
    layout->addStretch(1);
    page->setObjectName(QStringLiteral("status-page"));
    return page;
}

QWidget *dialogsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    static PropertyClass showAgainClass(QStringLiteral("Environment/Gallery/Confirm Reload"), QString(), QString(),
                                        QString(), QString(), false);
    static SimplePropertyValue showAgain(&showAgainClass, QStringLiteral("No"));
    auto *question = new QPushButton(QStringLiteral("Question box"), page);
    question->setObjectName(QStringLiteral("open-question-box"));
    QObject::connect(question, &QPushButton::clicked, page, [page] {
        auto *box = new KestMessageBox(
            QStringLiteral("Kestrum"), QStringLiteral("Reload main.c?"),
            QStringLiteral("The file has been changed outside the editor.<br>Reload it and lose the changes made "
                           "here, or keep editing? See <a href=\"https://www.drevik.example/help/reload\">"
                           "reloading files</a>."),
            KestMessageBox::Question, 0x103, 0x4, 0x202, &showAgain, 0, page->window(),
            QStringLiteral("gallery-question-box"), true);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    layout->addWidget(question);
    auto *check = new QPushButton(QStringLiteral("Yes / No to all box"), page);
    check->setObjectName(QStringLiteral("open-check-box"));
    QObject::connect(check, &QPushButton::clicked, page, [page] {
        auto *box = new KestCheckMessageBox(page->window(), QStringLiteral("Install Package"),
                                            QStringLiteral("The file 'msp430f149.xml' exists. Replace it?"),
                                            kitIcon(KitIconId::Warning), 0x133, KestCheckMessageBox::Yes);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    layout->addWidget(check);
    auto *dialog = new QPushButton(QStringLiteral("Dialog with extension"), page);
    dialog->setObjectName(QStringLiteral("open-dialog"));
    QObject::connect(dialog, &QPushButton::clicked, page, [page] {
        auto *d = new KestDialog(page->window(), QStringLiteral("GalleryDialog"), false, QString(), QSize(420, 220));
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setCaption(QStringLiteral("Go To Line"));
        d->setTitle(QStringLiteral("Go to a line of main.c"));
        auto *form = new QVBoxLayout(d->mainFrame());
        form->addWidget(new QLabel(QStringLiteral("Line number:")));
        form->addWidget(new QLineEdit);
        DisclosurePanel *more = d->extensionPanel();
        more->disclosureWidget()->setText(QStringLiteral("&More"));
        more->contentLayout()->addWidget(new QCheckBox(QStringLiteral("Select to the line")));
        form->addWidget(more);
        d->buttonFrame(true);
        d->setButtons(0x2101, 0x4202);
        d->show();
    });
    layout->addWidget(dialog);
    layout->addStretch(1);
    return page;
}
