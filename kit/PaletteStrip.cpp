#include "kit/PaletteStrip.h"

#include <QHash>
#include <QToolButton>

namespace {

constexpr int namedFillCount = 25;

bool isGrayFill(const QString &name)
{
    static const QStringList grays = {QStringLiteral("Steel"), QStringLiteral("Dark Steel"), QStringLiteral("Gray"),
                                      QStringLiteral("Dark Gray"), QStringLiteral("Charcoal")};
    return grays.contains(name);
}

QString clearText()
{
    return QStringLiteral("Clear");
}

}  // namespace

const QStringList &paletteFillNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (int fill = 1; fill <= namedFillCount; ++fill)
            list << KestLinearGradient::fillName(fill);
        return list;
    }();
    return names;
}

const QStringList &paletteFillNamesNoGrays()
{
    static const QStringList names = [] {
        QStringList list;
        for (const QString &name : paletteFillNames())
            if (!isGrayFill(name))
                list << name;
        return list;
    }();
    return names;
}

int colorIdForName(const QString &name)
{
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> table;
        const QStringList &names = paletteFillNames();
        for (int i = 0; i < names.size(); ++i)
            table.insert(names.at(i), i + 1);
        return table;
    }();
    return ids.value(name, 0);
}

PaletteStrip::PaletteStrip(QWidget *parent, const QString &name, int kind, bool withClearButton)
    : WidgetStrip(parent, name)
{
    setMargin(2);
    setFrameStyle(QFrame::NoFrame);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    const QStringList &names = kind == 1 ? paletteFillNamesNoGrays() : paletteFillNames();
    const int rowLength = kind == 1 ? 10 : 5;
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0 && i % rowLength == 0)
            newRow();
        auto *button = new QToolButton(this);
        button->setIcon(fillSwatch(colorIdForName(names.at(i))));
        button->setText(names.at(i));
        button->setToolTip(names.at(i));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, &PaletteStrip::clicked);
        addWidget(button, 0);
    }
    if (withClearButton) {
        newRow();
        auto *clear = new QToolButton(this);
        clear->setText(clearText());
        clear->setToolTip(clearText());
        clear->setToolButtonStyle(Qt::ToolButtonTextOnly);
        clear->setAutoRaise(true);
        clear->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(clear, &QToolButton::clicked, this, &PaletteStrip::clicked);
        addWidget(clear, 100);
    }
}

QToolButton *PaletteStrip::button(const QString &label) const
{
    for (QToolButton *b : findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->text() == label)
            return b;
    return nullptr;
}

void PaletteStrip::clicked()
{
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!button)
        return;
    const QString label = button->text();
    if (label == clearText()) {
        emit selected(KestLinearGradient::Fill(0));
        emit selected(label);
    } else {
        emit selected(KestLinearGradient::Fill(colorIdForName(label)));
        emit selected(label);
    }
    // The strip normally sits in a popup, which the choice closes. A strip placed straight in a
    // window must not close that window.
    QWidget *top = button->window();
    if (top->windowType() == Qt::Popup)
        top->close();
}
