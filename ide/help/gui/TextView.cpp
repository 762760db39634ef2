#include "ide/help/gui/TextView.h"

TextView::TextView(QWidget *parent, const QString &name) : TextLogWidget(parent, name)
{
    const QPalette &colours = palette();
    setTextColors(colours.color(QPalette::Text), colours.color(QPalette::Base), colours.color(QPalette::Text),
                  colours.color(QPalette::Base));
    setLayoutOption(0);
    setFlagA(true);
    setFlagB(false);
    setFlagC(false);
    setPaletteColor(6, false, QColor(160, 160, 164));
    setPaletteColor(5, false, QColor(240, 240, 240));
}

QSize TextView::sizeHint() const
{
    return {contentsSize().width(), TextLogWidget::sizeHint().height()};
}
