#include "LooksPage.h"

#include "kit/ApplicationStyle.h"
#include "kit/KestLineEdit.h"
#include "kit/KestStyle.h"
#include "kit/KitColorScheme.h"

#include <QDomDocument>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A small scheme of our own: a light-blue panel gradient and dark-blue captions.
const char *const galleryScheme = R"(<kest>
  <colorscheme name="Office 2007">
    <color name="caption" value="#15428b"/>
    <color name="panel-top" value="#e3efff"/>
    <color name="panel-bottom" value="#c4dbf7"/>
    <color name="panel-edge" value="#8db2e3"/>
    <class name="QLabel" foreground="caption"/>
    <class name="QTabWidget" background="#f4f8fd"/>
    <element name="looks-panel" gradient="0=panel-top/0.5=#d5e5fa/1=panel-bottom/b=panel-edge"/>
  </colorscheme>
</kest>)";

void setStyleEverywhere(QWidget *root, QStyle *style)
{
    root->setStyle(style);
    for (QWidget *child : root->findChildren<QWidget *>())
        child->setStyle(style);
}

QWidget *lookColumn(int skin, const QString &title, QWidget *owner)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("looks-panel"));
    auto *layout = new QGridLayout(column);
    auto *caption = new QLabel(QStringLiteral("<b>%1</b>").arg(title), column);
    layout->addWidget(caption, 0, 0, 1, 3);

    auto *ok = new QPushButton(QStringLiteral("OK"), column);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), column);
    auto *off = new QPushButton(QStringLiteral("Apply"), column);
    off->setEnabled(false);
    layout->addWidget(ok, 1, 0);
    layout->addWidget(cancel, 1, 1);
    layout->addWidget(off, 1, 2);

    auto *gradient = new KestComboBox(column, QStringLiteral("looks-configuration:gradient"));
    gradient->addItems({QStringLiteral("Debug"), QStringLiteral("Release")});
    auto *flat = new KestComboBox(column, QStringLiteral("looks-target:flat"));
    flat->addItems({QStringLiteral("MSP430F2274"), QStringLiteral("Simulator")});
    layout->addWidget(gradient, 2, 0, 1, 3);
    layout->addWidget(flat, 3, 0, 1, 3);

    auto *tabs = new QTabWidget(column);
    for (const char *name : {"Output", "Errors", "Find"}) {
        auto *tab = new QLabel(QStringLiteral("The %1 window").arg(QLatin1String(name)));
        tab->setMargin(6);
        tabs->addTab(tab, QLatin1String(name));
    }
    tabs->setMinimumHeight(70);
    layout->addWidget(tabs, 4, 0, 1, 3);

    auto *spin = new QSpinBox(column);
    spin->setRange(0, 16);
    spin->setValue(4);
    spin->setPrefix(QStringLiteral("Threads: "));
    layout->addWidget(spin, 5, 0, 1, 3);

    const char *buttons[][2] = {{"looks-flat-%1:flat", "Hovered"}, {"looks-plain-%1:flat", "Flat"},
                                {"looks-on-%1", "Checked"}};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton(column);
        button->setObjectName(QString::fromLatin1(buttons[i][0]).arg(skin));
        button->setText(QLatin1String(buttons[i][1]));
        button->setAutoRaise(true);
        if (i == 2) {
            button->setCheckable(true);
            button->setChecked(true);
        }
        layout->addWidget(button, 6, i);
    }
    layout->setRowStretch(7, 1);

    QStyle *style = createApplicationStyle(skin);
    style->setParent(owner);
    setStyleEverywhere(column, style);
    return column;
}

}  // namespace

void installGalleryScheme(DomColorScheme &scheme)
{
    QDomDocument document;
    document.setContent(QByteArray(galleryScheme));
    scheme.read(document);
    setKitColorScheme(&scheme);
}

QWidget *looksPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->setSpacing(8);
    const char *titles[] = {"Office XP", "Office 2007", "Mac"};
    for (int skin = 0; skin < 3; ++skin)
        layout->addWidget(lookColumn(skin, QLatin1String(titles[skin]), page), 1);
    return page;
}
