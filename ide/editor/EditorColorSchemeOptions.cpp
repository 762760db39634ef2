#include "ide/editor/EditorColorSchemeOptions.h"

#include "kit/ColorToolButton.h"
#include "kit/KestFrame.h"
#include "kit/KestLineEdit.h"
#include "properties/PropertyValue.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The face of a font toggle: its letter drawn in the font flag it stands for.
QIcon letterIcon(int which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("Sans Serif"), 10);
    font.setBold(which == 0);
    font.setItalic(which == 1);
    font.setUnderline(which == 2);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("BIU").mid(which, 1));
    return QIcon(pixmap);
}

}  // namespace

EditorColorSchemeOptions::EditorColorSchemeOptions(QWidget *parent, PropertyValue *setting)
    : QWidget(parent), PropertyAcceptorInterface(setting)
{
    setObjectName(QStringLiteral("colour scheme"));
    const QStringList stored = setting ? setting->toStringList() : QStringList();
    scheme_ = stored.isEmpty() ? builtInSchemes().front() : schemeFromStrings(stored);
}

void EditorColorSchemeOptions::initializeWidgets()
{
    if (combo_)
        return;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Apply standard scheme:"), this));
    combo_ = new KestComboBox(this, QStringLiteral("color-scheme-combo:flat"));
    for (const CodeEditScheme &s : builtInSchemes())
        combo_->addItem(s.name);
    const int current = combo_->findText(scheme_.name);
    combo_->setCurrentIndex(current);
    connect(combo_, &QComboBox::activated, this, &EditorColorSchemeOptions::selectColorScheme);
    layout->addWidget(combo_);
    layout->addSpacing(10);
    layout->addWidget(new QLabel(QStringLiteral("Customize scheme:"), this));

    // Twenty-six rows do not fit every dialog: the frame scrolls.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *frame = new KestFrame(nullptr, QStringLiteral("environment-options-button-frame"));
    auto *rows = new QVBoxLayout(frame);
    rows->setSpacing(10);
    for (int style = CodeEditScheme::firstViewStyle; style < CodeEditScheme::StyleCount; ++style)
        addRow(frame, style);
    for (int style = 0; style < CodeEditScheme::firstViewStyle; ++style)
        addRow(frame, style);
    rows->addStretch();
    scroll->setWidget(frame);
    layout->addWidget(scroll, 1);
    showScheme();
}

void EditorColorSchemeOptions::addRow(QWidget *frame, int style)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(styleLabel(style), frame);
    const bool textStyle = style < CodeEditScheme::firstViewStyle;
    // The labels of one kind of row share the width of the longest, so their buttons line up
    // and no name is cut off.
    const int first = textStyle ? 0 : CodeEditScheme::firstViewStyle;
    const int end = textStyle ? CodeEditScheme::firstViewStyle : CodeEditScheme::StyleCount;
    int width = 0;
    for (int other = first; other < end; ++other)
        width = std::max(width, label->fontMetrics().horizontalAdvance(styleLabel(other)));
    label->setFixedWidth(width + 12);
    row->addWidget(label);
    auto *fg = new ColorToolButton(QColor(), frame);
    fg->setObjectName(QStringLiteral("color-%1").arg(style));
    fg->setTextLabel(textStyle ? QStringLiteral("%1 Text").arg(styleLabel(style)) : styleLabel(style));
    connect(fg, &ColorToolButton::colorChanged, this, &EditorColorSchemeOptions::updateScheme);
    foreground_[std::size_t(style)] = fg;
    row->addWidget(fg);
    if (textStyle) {
        auto *bg = new ColorToolButton(QColor(), frame);
        bg->setObjectName(QStringLiteral("background-%1").arg(style));
        bg->setTextLabel(QStringLiteral("%1 Background").arg(styleLabel(style)));
        connect(bg, &ColorToolButton::colorChanged, this, &EditorColorSchemeOptions::updateScheme);
        background_[std::size_t(style)] = bg;
        row->addWidget(bg);
        row->addSpacing(5);
        static const char *const names[] = {"bold", "italic", "underline"};
        for (int which = 0; which < 3; ++which) {
            auto *toggle = new QToolButton(frame);
            toggle->setObjectName(QStringLiteral("%1-%2").arg(QLatin1String(names[which])).arg(style));
            toggle->setCheckable(true);
            toggle->setAutoRaise(true);
            toggle->setIcon(letterIcon(which));
            connect(toggle, &QToolButton::toggled, this, &EditorColorSchemeOptions::updateScheme);
            toggles_[std::size_t(style)][std::size_t(which)] = toggle;
            row->addWidget(toggle);
        }
    }
    row->addStretch();
    static_cast<QVBoxLayout *>(frame->layout())->addLayout(row);
}

void EditorColorSchemeOptions::showScheme()
{
    updating_ = true;
    for (int style = 0; style < CodeEditScheme::StyleCount; ++style) {
        const CodeEditStyle &s = scheme_.styles[std::size_t(style)];
        if (ColorToolButton *fg = foreground_[std::size_t(style)])
            fg->setColor(s.foreground);
        if (ColorToolButton *bg = background_[std::size_t(style)])
            bg->setColor(s.background);
        for (int which = 0; which < 3; ++which)
            if (QToolButton *toggle = toggles_[std::size_t(style)][std::size_t(which)])
                toggle->setChecked(s.fontFlags & (1 << which));
    }
    updating_ = false;
}

void EditorColorSchemeOptions::selectColorScheme(int index)
{
    if (index < 0 || index >= int(builtInSchemes().size()))
        return;
    scheme_ = builtInSchemes()[std::size_t(index)];
    showScheme();
}

void EditorColorSchemeOptions::updateScheme()
{
    if (updating_)
        return;
    for (int style = 0; style < CodeEditScheme::StyleCount; ++style) {
        CodeEditStyle &s = scheme_.styles[std::size_t(style)];
        if (ColorToolButton *fg = foreground_[std::size_t(style)])
            s.foreground = fg->color();
        if (ColorToolButton *bg = background_[std::size_t(style)]) {
            s.background = bg->color();
            int flags = 0;
            for (int which = 0; which < 3; ++which)
                if (toggles_[std::size_t(style)][std::size_t(which)]->isChecked())
                    flags |= 1 << which;
            s.fontFlags = flags;
        }
    }
}

void EditorColorSchemeOptions::accept()
{
    // A page never shown holds no edit; storing it would write the scheme it started from.
    if (m_value && combo_)
        m_value->setValue(schemeToStrings(scheme_));
}
