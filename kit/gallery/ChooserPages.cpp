#include "ChooserPages.h"

#include "kit/ColorToolButton.h"
#include "kit/PaletteStrip.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace {

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

QWidget *choosersPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("choosers-page"));
    auto *layout = new QGridLayout(page);

    layout->addWidget(caption(QStringLiteral("Colour button")), 0, 0);
    auto *colorButton = new ColorToolButton(QColor(51, 102, 255), page);
    colorButton->setObjectName(QStringLiteral("color-button"));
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

    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
    return page;
}
