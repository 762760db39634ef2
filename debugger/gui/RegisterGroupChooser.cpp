#include "debugger/gui/RegisterGroupChooser.h"

#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

int trailingNumber(const QString &name)
{
    return name.mid(groupNameStem(name).size()).toInt();
}

QString beforeLast(const QString &name, QChar c)
{
    const int at = int(name.lastIndexOf(c));
    return at < 0 ? name : name.left(at);
}

QString beforeFirst(const QString &name)
{
    const int at = int(name.indexOf(QLatin1Char('_')));
    return at < 0 ? name : name.left(at);
}

bool nextLetterOf(const QString &a, const QString &b)
{
    return a.size() == b.size() && !a.isEmpty() && a.left(a.size() - 1) == b.left(b.size() - 1) &&
           b.back().unicode() == a.back().unicode() + 1;
}

} // namespace

QString groupNameStem(const QString &name)
{
    int end = int(name.size());
    while (end > 0 && name.at(end - 1).isDigit())
        --end;
    return name.left(end);
}

void sortGroupNames(QStringList &names)
{
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j) {
            const QString a = groupNameStem(names[i]);
            const QString b = groupNameStem(names[j]);
            const bool exchange = a == b ? trailingNumber(names[j]) < trailingNumber(names[i]) : a > b;
            if (exchange)
                names.swapItemsAt(i, j);
        }
}

QList<QStringList> sectionGroupNames(const QStringList &sorted)
{
    QStringList names = sorted;
    names << QStringLiteral("*** TERMINATOR ***");
    QList<QStringList> sections;
    const int count = int(sorted.size());
    int i = 0;
    while (i < count) {
        const QString &name = names[i];
        const QString &next = names[i + 1];
        QStringList section{name};
        int j = i + 1;
        auto takeWhile = [&](const std::function<bool(const QString &)> &same) {
            while (j < count && same(names[j]))
                section << names[j++];
        };
        const qsizetype last = name.size() - 1;
        if (last >= 0 && name.at(last).isDigit() && next.size() > last && next.at(last).isDigit() &&
            groupNameStem(name) == groupNameStem(next)) {
            const QString stem = groupNameStem(name);
            takeWhile([&](const QString &other) { return groupNameStem(other) == stem; });
        } else if (name.count(QLatin1Char('_')) >= 2 &&
                   beforeLast(name, QLatin1Char('_')) == beforeLast(next, QLatin1Char('_')) &&
                   next.contains(QLatin1Char('_'))) {
            const QString prefix = beforeLast(name, QLatin1Char('_'));
            takeWhile([&](const QString &other) {
                return other.contains(QLatin1Char('_')) && beforeLast(other, QLatin1Char('_')) == prefix;
            });
        } else if (beforeFirst(name) == beforeFirst(next)) {
            const QString first = beforeFirst(name);
            takeWhile([&](const QString &other) { return beforeFirst(other) == first; });
        } else if (nextLetterOf(name, next)) {
            takeWhile([&](const QString &other) { return nextLetterOf(section.back(), other); });
        }
        sections << section;
        i = j;
    }
    return sections;
}

QWidget *RegisterGroupChooser::rebuild(QWidget *parent, const QStringList &cpuGroups,
                                       const QStringList &peripheralGroups)
{
    sliders.clear();
    delete scroll.data();
    scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("register-group-chooser"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    content = new QWidget;
    content->setObjectName(QStringLiteral("register-group-chooser-content"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addSpacing(5);

    QVBoxLayout *column = nullptr;
    int inColumn = 0;
    auto openColumn = [&] {
        auto *holder = new QWidget(content);
        holder->setObjectName(QStringLiteral("register-group-column"));
        column = new QVBoxLayout(holder);
        column->setContentsMargins(5, 5, 5, 5);
        column->setSpacing(0);
        row->addWidget(holder);
        inColumn = 0;
    };
    auto closeColumn = [&] {
        if (column)
            column->addStretch(100);
        column = nullptr;
    };
    auto addSlider = [&](const QString &name) {
        auto *slider = new CheckSlider(name, content, name);
        QObject::connect(slider, &QToolButton::clicked, this, [this, name] { emit sliderClicked(name); });
        column->addWidget(slider);
        sliders.insert(name, slider);
        ++inColumn;
    };

    if (!cpuGroups.isEmpty()) {
        openColumn();
        for (const QString &name : cpuGroups)
            addSlider(name);
    }
    QStringList sorted = peripheralGroups;
    sortGroupNames(sorted);
    for (const QStringList &section : sectionGroupNames(sorted)) {
        if (column && section.size() + inColumn > columnLimit)
            closeColumn();
        else if (column)
            column->addWidget(new WidgetSeparator(content, false));
        for (const QString &name : section) {
            if (!column) {
                row->addWidget(new WidgetSeparator(content, true));
                openColumn();
            }
            addSlider(name);
            if (inColumn == columnLimit)
                closeColumn();
        }
    }
    closeColumn();
    row->addSpacing(5);
    int widest = 0;
    for (CheckSlider *slider : std::as_const(sliders))
        widest = std::max(widest, slider->sizeHint().width());
    for (CheckSlider *slider : std::as_const(sliders))
        slider->setMinimumWidth(widest);
    scroll->setWidget(content);
    return scroll;
}

void RegisterGroupChooser::size()
{
    if (!scroll || !content)
        return;
    const QSize preferred = content->sizeHint();
    int height = preferred.height();
    int width = preferred.width();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int limit = screen ? screen->availableGeometry().width() - 20 : width;
    if (width > limit) {
        width = limit;
        height += scroll->horizontalScrollBar()->sizeHint().height();
    }
    scroll->setMinimumSize(width, height);
}

QList<QWidget *> RegisterGroupChooser::rowWidgets() const
{
    QList<QWidget *> widgets;
    if (!content)
        return widgets;
    QLayout *row = content->layout();
    for (int i = 0; row && i < row->count(); ++i)
        if (QWidget *widget = row->itemAt(i)->widget())
            widgets << widget;
    return widgets;
}

QList<QStringList> RegisterGroupChooser::columns() const
{
    QList<QStringList> result;
    for (QWidget *widget : rowWidgets()) {
        if (widget->objectName() != QLatin1String("register-group-column"))
            continue;
        QStringList names;
        QLayout *layout = widget->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (auto *slider = dynamic_cast<CheckSlider *>(layout->itemAt(i)->widget()))
                names << slider->text();
        result << names;
    }
    return result;
}
