#include "ChooserPages.h"

#include "kit/ChoiceNarrowingWidget.h"
#include "kit/ColorToolButton.h"
#include "kit/KestLineEdit.h"
#include "kit/PaletteStrip.h"
#include "kit/SearchBox.h"
#include "kit/SpinBox.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>

namespace {

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The source files of an example project, matched by substring.
class ExampleFiles : public MatchIterator {
public:
    QList<MatchData> matches(const QString &text) override
    {
        static const char *const files[] = {"main.c", "timer_a.c", "timer_a.h", "uart.c", "uart.h",
                                            "adc10.c", "clock.c", "flash_write.c", "lowpower.c", "makefile.kxp"};
        QList<MatchData> found;
        for (const char *file : files) {
            const QString name = QString::fromLatin1(file);
            const qsizetype at = name.indexOf(text);
            if (at >= 0)
                found.append(MatchData{int(at), int(text.size()), name, QStringLiteral("blink/src"), {}});
        }
        return found;
    }
};

}  // namespace

QWidget *choosersPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("choosers-page"));
    auto *layout = new QGridLayout(page);

    layout->addWidget(caption(QStringLiteral("Colour button")), 0, 0);
    auto *colorButton = new ColorToolButton(QColor(51, 102, 255), page);
    colorButton->setObjectName(QStringLiteral("color-button"));
    colorButton->popup()->setObjectName(QStringLiteral("color-popup"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(colorButton);
    auto *automatic = new ColorToolButton(QColor(), page);
    buttons->addWidget(automatic);
    buttons->addStretch(1);
    layout->addLayout(buttons, 0, 1);

    layout->addWidget(caption(QStringLiteral("Colour grid")), 1, 0);
    auto *grid = new ColorGrid(page);
    grid->setObjectName(QStringLiteral("color-grid"));
    grid->setColor(QColor(255, 102, 0));
    layout->addWidget(grid, 1, 1, Qt::AlignLeft);

    layout->addWidget(caption(QStringLiteral("Palette strip")), 2, 0);
    auto *strip = new PaletteStrip(page, QStringLiteral("palette-strip"), 1, true);
    layout->addWidget(strip, 2, 1, Qt::AlignLeft);

    layout->addWidget(caption(QStringLiteral("Radix spin box")), 3, 0);
    auto *spins = new QHBoxLayout;
    auto *hex = new SpinBox(0, 0xffff, 1, page, QStringLiteral("hex-spin"), 16);
    hex->setValue(255);
    auto *binary = new SpinBox(0, 255, 1, page, QStringLiteral("binary-spin"), 2);
    binary->setValue(0x5a);
    auto *decimal = new SpinBox(-100, 100, 5, page, QStringLiteral("decimal-spin"), 10);
    decimal->setValue(-15);
    for (SpinBox *spin : {hex, binary, decimal})
        spins->addWidget(spin);
    spins->addStretch(1);
    layout->addLayout(spins, 3, 1);

    // The popup form as it shows under its button, here placed on the page.
    layout->addWidget(caption(QStringLiteral("Narrowing popup")), 4, 0);
    auto *popupFrame = new KestFrame(page, QStringLiteral("narrowing-frame"));
    popupFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    popupFrame->setAutoFillBackground(true);
    popupFrame->setBackgroundRole(QPalette::Base);
    auto *frameLayout = new QVBoxLayout(popupFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    auto *chooser = new ChoiceNarrowingWidget(new ExampleFiles, popupFrame, QStringLiteral("narrowing"), {}, true);
    chooser->searchBox()->setHintText(QStringLiteral("Search Files"));
    chooser->searchField()->setText(QStringLiteral("a"));
    frameLayout->addWidget(chooser);
    popupFrame->setFixedWidth(240);
    layout->addWidget(popupFrame, 4, 1, Qt::AlignLeft | Qt::AlignTop);

    layout->setRowStretch(5, 1);
    layout->setColumnStretch(2, 1);
    return page;
}
