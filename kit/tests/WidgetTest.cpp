#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStyle.h"
#include "kit/KestToolButton.h"
#include "KitTestApp.h"
#include "properties/PropertyClass.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QWidgetAction>

#include <memory>

namespace {

class WidgetFakeTexts : public StringProvider {
public:
    QString text(const QString &key) override
    {
        keys << key;
        if (key == QLatin1String("build-configuration-combo.description"))
            return QStringLiteral("Build configuration");
        if (key == QLatin1String("FileMenu.caption"))
            return QStringLiteral("File");
        return {};
    }
    QStringList keys;
};

struct TextsInstalled {
    WidgetFakeTexts texts;
    TextsInstalled() { setStringProvider(&texts); }
    ~TextsInstalled() { setStringProvider(nullptr); }
};

QWidget *shown(QWidget *w)
{
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
}

TEST(KestLineEdit, HintShowsWhileEmptyAndByDefaultWhenFocused)
{
    kitTestApp();
    QWidget window;
    auto *edit = new KestLineEdit(&window);
    auto *other = new KestLineEdit(&window);
    other->move(0, 40);
    edit->resize(200, 24);
    edit->setDescription(QStringLiteral("Find"));
    shown(&window);
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(edit->hintShown());
    edit->setShowDescriptionWhenFocused(false);
    EXPECT_FALSE(edit->hintShown());
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(edit->hintShown());
    edit->setText(QStringLiteral("a"));
    EXPECT_FALSE(edit->hintShown());
}

TEST(KestLineEdit, BadgeHidesOnNarrowFields)
{
    kitTestApp();
    KestLineEdit edit;
    edit.setBadge(QStringLiteral("3 of 12"));
    const QFontMetrics m(edit.font());
    edit.setText(QStringLiteral("abc"));
    const int need = m.horizontalAdvance(QStringLiteral("abc")) + m.horizontalAdvance(QStringLiteral("3 of 12 ")) + 20;
    edit.resize(need + 1, 24);
    EXPECT_FALSE(edit.badgeRect().isNull());
    edit.resize(need, 24);
    EXPECT_TRUE(edit.badgeRect().isNull());
}

TEST(KestLineEdit, FirstClickAfterFocusOnlySelectsAll)
{
    kitTestApp();
    QWidget window;
    auto *edit = new KestLineEdit(&window);
    auto *other = new KestLineEdit(&window);
    other->move(0, 40);
    edit->resize(200, 24);
    edit->setText(QStringLiteral("hello world"));
    shown(&window);
    other->setFocus();
    QApplication::processEvents();
    // The toolkit moves the focus on the press; the click must keep the whole text selected.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("hello world"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(edit->selectedText(), QString());
}

TEST(KestLineEdit, ProgressTurnsTheHintWhiteOverTheFilledPart)
{
    kitTestApp();
    KestLineEdit edit;
    edit.resize(300, 30);
    QFont big = edit.font();
    big.setPointSize(20);
    edit.setFont(big);
    edit.setDescription(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMM"));
    edit.setProgress(0.5);
    const QImage image = edit.grab().toImage();
    const int mid = image.height() / 2;
    int white = 0, greenish = 0, whiteRight = 0;
    for (int x = 0; x < 150; ++x) {
        const QRgb p = image.pixel(x, mid);
        white += p == qRgb(255, 255, 255);
        greenish += p == qRgb(110, 202, 98);
    }
    for (int x = 150; x < 300; ++x)
        whiteRight += image.pixel(x, mid) == qRgb(110, 202, 98);
    EXPECT_GT(greenish, 10);
    EXPECT_GT(white, 5);
    EXPECT_EQ(whiteRight, 0);
}

TEST(KestComboBox, NameKeysTheDescription)
{
    kitTestApp();
    TextsInstalled installed;
    KestComboBox flat(nullptr, QStringLiteral("build-configuration-combo:flat"));
    EXPECT_EQ(flat.description(), QStringLiteral("Build configuration"));
    EXPECT_TRUE(installed.texts.keys.contains(QStringLiteral("build-configuration-combo.description")));
    installed.texts.keys.clear();
    KestComboBox unnamed;
    EXPECT_TRUE(installed.texts.keys.isEmpty());
    KestComboBox editable(true, nullptr, QStringLiteral("build-configuration-combo"));
    ASSERT_NE(editable.editor(), nullptr);
    EXPECT_EQ(editable.editor()->description(), QStringLiteral("Build configuration"));
    editable.setEmptyText(QStringLiteral("none"));
    EXPECT_EQ(editable.editor()->badge(), QStringLiteral("none"));
}

TEST(KestStyle, Metrics)
{
    kitTestApp();
    KestStyle style;
    QWidget ring;
    ring.setObjectName(QStringLiteral("clipboard-ring-button"));
    QWidget other;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SplitterWidth), 4);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetSeparatorExtent), 5);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetHandleExtent), 8);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &ring), 15);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &other), 10);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuButtonIndicator), 10);
}

TEST(KestStyle, ToolButtonPanels)
{
    kitTestApp();
    KestStyle style;
    struct Case { QStyle::State state; QRgb fill; };
    const Case cases[] = {{QStyle::State_Enabled | QStyle::State_Sunken, qRgb(0x85, 0x92, 0xb5)},
                          {QStyle::State_Enabled | QStyle::State_On, qRgb(0xd4, 0xd5, 0xd8)},
                          {QStyle::State_Enabled | QStyle::State_MouseOver, qRgb(0xb6, 0xbd, 0xd2)},
                          {QStyle::State_Enabled, qRgb(255, 255, 255)}};
    for (const Case &c : cases) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOption option;
        option.rect = image.rect();
        option.state = c.state;
        style.drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, nullptr);
        EXPECT_EQ(image.pixel(10, 10), c.fill);
        EXPECT_EQ(image.pixel(0, 10) == qRgb(0x0a, 0x24, 0x6a), c.fill != qRgb(255, 255, 255));
    }
}

TEST(KestStyle, HeaderPrefixes)
{
    struct Case { const char *label; const char *shown; Qt::Alignment alignment; };
    const Case cases[] = {{"<Name", "Name", Qt::AlignLeft}, {">Size", "Size", Qt::AlignRight},
                          {"=Type", "Type", Qt::AlignHCenter}, {"Plain", "Plain", {}}, {"<", "", Qt::AlignLeft}};
    for (const Case &c : cases) {
        Qt::Alignment a;
        EXPECT_EQ(KestStyle::headerLabel(QString::fromLatin1(c.label), &a), QString::fromLatin1(c.shown));
        EXPECT_EQ(a, c.alignment) << c.label;
    }
}

TEST(KestStyle, MenuItemHeights)
{
    kitTestApp();
    KestStyle style;
    QStyleOptionMenuItem item;
    item.fontMetrics = QFontMetrics(QFont());
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("Open");
    EXPECT_GE(style.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(40, 5), nullptr).height(), 22);
    item.menuItemType = QStyleOptionMenuItem::Separator;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(40, 5), nullptr).height(), 3);
}

TEST(KestStyle, MenuLabelsDrawColonTailDarkAndPlusBadge)
{
    kitTestApp();
    KestStyle style;
    auto draw = [&](const QString &text) {
        QImage image(300, 24, QImage::Format_RGB32);
        QPainter painter(&image);
        QStyleOptionMenuItem item;
        item.rect = image.rect();
        item.state = QStyle::State_Enabled;
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.text = text;
        QFont f;
        f.setPointSize(14);
        item.font = f;
        item.fontMetrics = QFontMetrics(f);
        item.palette.setColor(QPalette::Dark, QColor(0, 0, 255));
        item.palette.setColor(QPalette::Text, QColor(0, 0, 0));
        item.palette.setColor(QPalette::Base, Qt::white);
        style.drawControl(QStyle::CE_MenuItem, &item, &painter, nullptr);
        return image;
    };
    auto count = [](const QImage &image, QRgb colour, int from, int to) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < to; ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    const QImage colon = draw(QStringLiteral("Find: WWWW"));
    EXPECT_GT(count(colon, qRgb(0, 0, 255), 0, 300), 10);
    EXPECT_EQ(count(draw(QStringLiteral("Find WWWW")), qRgb(0, 0, 255), 0, 300), 0);
    const QImage plus = draw(QStringLiteral("Output") + QChar(0x21E5) + QStringLiteral("+++"));
    const QImage plain = draw(QStringLiteral("Output"));
    EXPECT_GT(count(plus, qRgb(0, 0, 0), 250, 300), 3);
    EXPECT_EQ(count(plain, qRgb(0, 0, 0), 250, 300), 0);
}

TEST(KestPopupMenu, CaptionAndSections)
{
    kitTestApp();
    TextsInstalled installed;
    KestPopupMenu menu(nullptr, QStringLiteral("FileMenu:3"));
    EXPECT_EQ(menu.title(), QStringLiteral("File"));
    menu.beginSection(QString());
    menu.addAction(QStringLiteral("first"));
    EXPECT_EQ(menu.actions().size(), 1);  // no separator on an empty menu
    menu.beginSection(QString());
    menu.addAction(QStringLiteral("second"));
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    menu.beginSection(QStringLiteral("Recent"));
    menu.addAction(QStringLiteral("third"));
    menu.addAction(QStringLiteral("fourth"));
    ASSERT_EQ(menu.actions().size(), 6);
    auto *title = qobject_cast<QWidgetAction *>(menu.actions()[3]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(static_cast<QLabel *>(title->defaultWidget())->text(), QStringLiteral("Recent"));
    EXPECT_EQ(menu.actions()[4]->text(), QStringLiteral("third"));
    EXPECT_EQ(menu.actions()[5]->text(), QStringLiteral("fourth"));
}

// The keys walk the items and pass over the title rows, whichever way they go.
TEST(KestPopupMenu, KeysPassOverTitleRows)
{
    kitTestApp();
    KestPopupMenu menu;
    menu.beginSection(QStringLiteral("Recent"));
    QAction *first = menu.addAction(QStringLiteral("first"));
    QAction *second = menu.addAction(QStringLiteral("second"));
    menu.beginSection(QStringLiteral("Other"));
    QAction *third = menu.addAction(QStringLiteral("third"));
    ASSERT_EQ(menu.actions().size(), 5);
    ASSERT_TRUE(KestPopupMenu::isTitleRow(menu.actions().at(0)));
    ASSERT_FALSE(KestPopupMenu::isTitleRow(first));
    menu.popup(QPoint(0, 0));
    const struct {
        Qt::Key key;
        QAction *lands;
    } walk[] = {{Qt::Key_Down, first}, {Qt::Key_Down, second}, {Qt::Key_Down, third},
                {Qt::Key_Up, second},  {Qt::Key_Up, first},    {Qt::Key_Up, third}};
    for (const auto &step : walk) {
        QTest::keyClick(&menu, step.key);
        EXPECT_EQ(menu.activeAction(), step.lands) << QTest::toString(step.key);
    }
    menu.hide();
}

// Return on a title row (where the pointer rested or a submenu opened) chooses nothing and leaves
// the menu open.
TEST(KestPopupMenu, ReturnOnATitleRowChoosesNothing)
{
    kitTestApp();
    KestPopupMenu menu;
    menu.beginSection(QStringLiteral("Today"));
    QAction *first = menu.addAction(QStringLiteral("first"));
    int chosen = 0;
    QObject::connect(&menu, &QMenu::triggered, [&chosen] { ++chosen; });
    QAction *title = menu.actions().at(0);
    ASSERT_TRUE(KestPopupMenu::isTitleRow(title));
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(title);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(menu.activeAction(), first);
    menu.hide();
}

TEST(KestPopupMenu, DroppedAcceleratorsAndControlLabels)
{
    kitTestApp();
    QWidget owner;
    KestPopupMenu menu;
    QAction *item = menu.addAction(QStringLiteral("Build"));
    item->setShortcut(QKeySequence(QStringLiteral("F7")));
    menu.setKeepAccelerators(false);
    menu.popup(QPoint(0, 0));
    EXPECT_TRUE(item->shortcut().isEmpty());
    menu.hide();

    QAction *alt = menu.addAction(QStringLiteral("Rebuild"));
    QAction *toggle = menu.addAction(QStringLiteral("Output"));
    KestPopupMenu::registerAlternativeLabel(alt, QStringLiteral("All"));
    KestPopupMenu::registerWindowToggle(toggle, QStringLiteral("Output"), &owner);
    QTest::keyPress(&menu, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(alt->text(), QStringLiteral("Rebuild") + QChar(0x21E5) + QStringLiteral("All"));
    EXPECT_EQ(toggle->text(), QStringLiteral("Output") + QChar(0x21E5) + QStringLiteral("---"));
    QTest::keyRelease(&menu, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(alt->text(), QStringLiteral("Rebuild"));
    EXPECT_EQ(toggle->text(), QStringLiteral("Output"));
}

TEST(KestToolButton, ModifiedClickEmitsShiftClickedOnly)
{
    kitTestApp();
    KestToolButton button(KestLinearGradient(33), KestLinearGradient(8), QStringLiteral("Install"), nullptr);
    EXPECT_TRUE(button.toolTip().isEmpty());
    shown(&button);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QSignalSpy shift(&button, &KestToolButton::shiftClicked);
    const QPoint centre = button.rect().center();
    QTest::mouseClick(&button, Qt::LeftButton, Qt::ControlModifier, centre);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::ShiftModifier, centre);
    EXPECT_EQ(shift.count(), 2);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mousePress(&button, Qt::LeftButton, Qt::ControlModifier, centre);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::ControlModifier, QPoint(-50, -50));
    EXPECT_EQ(shift.count(), 2);
    QTest::mouseClick(&button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(clicked.count(), 1);
}

class CountingLinkButton : public LinkButton {
public:
    using LinkButton::LinkButton;
    int drags = 0;

protected:
    void startBookmarkDrag() override { ++drags; }  // the real drag would wait for a drop
};

TEST(LinkButton, LongDragStartsABookmarkDragAndShortOneClicks)
{
    kitTestApp();
    QWidget window;
    auto *link = new CountingLinkButton(&window, QStringLiteral("main.c"), QStringLiteral("/src/main.c"));
    link->resize(200, 24);
    shown(&window);
    QSignalSpy clicked(link, &QAbstractButton::clicked);
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(link, QPoint(11, 10));
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(11, 10));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(link->drags, 0);
    const int far = QApplication::startDragDistance();
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(10 + far, 10), link->mapToGlobal(QPointF(10 + far, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(link, &move);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(10 + far, 10));
    EXPECT_EQ(link->drags, 1);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_STREQ(LinkButton::bookmarkMimeType(), "application/x-kestrum-bookmark");
}

// The picture stands at x = 5 before the text, the text moves right by its width, and the
// minimum width grows with it; a null picture takes it away again.
TEST(LinkButton, APixmapStandsBeforeTheText)
{
    kitTestApp();
    QWidget window;
    auto *link = new LinkButton(&window, QStringLiteral("Release notes"), QStringLiteral("https://example.org/n"));
    link->resize(240, 24);
    shown(&window);
    const int plainWidth = link->minimumSizeHint().width();
    const auto firstInk = [&] {
        const QImage image = link->grab().toImage();
        const QColor base = link->palette().color(QPalette::Base);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) != base)
                    return std::pair(x, image.pixelColor(x, y));
        return std::pair(-1, QColor());
    };
    const int plainText = firstInk().first;
    EXPECT_GE(plainText, 10);

    QPixmap badge(30, 12);
    badge.fill(QColor(200, 30, 30));
    link->setPixmap(badge);
    EXPECT_EQ(link->pixmap().size(), badge.size());
    EXPECT_EQ(link->minimumSizeHint().width(), plainWidth + 30);
    const auto [x, colour] = firstInk();
    EXPECT_EQ(x, 5);
    EXPECT_EQ(colour, QColor(200, 30, 30));
    // The text starts after the picture: nothing but base between the picture and the text.
    const QImage image = link->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        EXPECT_EQ(image.pixelColor(36, y), link->palette().color(QPalette::Base)) << y;

    link->setPixmap(QPixmap());
    EXPECT_EQ(link->minimumSizeHint().width(), plainWidth);
    EXPECT_EQ(firstInk().first, plainText);
}

TEST(FluentRibbon, PanelsPackToTheLeftInOrder)
{
    kitTestApp();
    FluentRibbon ribbon;
    auto *a = new FluentPanel(QStringLiteral("Project"), &ribbon);
    auto *b = new FluentPanel(QStringLiteral("Build"), &ribbon);
    ribbon.finish();
    ribbon.resize(800, 80);
    shown(&ribbon);
    EXPECT_LT(a->x(), b->x());
    EXPECT_LT(b->geometry().right(), 400);
    EXPECT_EQ(a->label()->text(), QStringLiteral("Project"));
}

}  // namespace

#include <QTreeWidget>

namespace {

TEST(KestToolButton, RightPressSwitchesAToggleOnAndLabelsRebuildFaces)
{
    kitTestApp();
    KestToolButton button(KestLinearGradient(33), KestLinearGradient(8), QStringLiteral("Go"), nullptr);
    button.setCheckable(true);
    shown(&button);
    QTest::mousePress(&button, Qt::RightButton, {}, button.rect().center());
    EXPECT_TRUE(button.isChecked());
    const QSize before = button.iconSize();
    button.setTextLabel(QStringLiteral("Go somewhere far away"));
    EXPECT_GT(button.iconSize().width(), before.width());
    EXPECT_TRUE(button.toolTip().isEmpty());
    KestToolButton plain(nullptr, QStringLiteral("plain"));
    plain.setTextLabel(QStringLiteral("Plain"));
    EXPECT_TRUE(plain.icon().isNull());
}

TEST(KestStyle, HeaderLabelsAlignByPrefix)
{
    kitTestApp();
    auto firstInk = [](const QString &label) {
        QTreeWidget tree;
        auto *style = new KestStyle;
        style->setParent(&tree);
        tree.header()->setStyle(style);  // a widget's style is not passed on to its children
        tree.setHeaderLabels({label});
        tree.resize(400, 100);
        tree.header()->setStretchLastSection(true);
        tree.show();
        const QImage image = tree.header()->grab().toImage();
        const int y = image.height() / 2;
        for (int x = 0; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return x;
        return -1;
    };
    const int left = firstInk(QStringLiteral("<Name"));
    const int right = firstInk(QStringLiteral(">Name"));
    ASSERT_GE(left, 0);
    EXPECT_GT(right, left + 100);
}

}  // namespace

namespace {

TEST(KestLineEdit, TabFocusSelectionSurvivesTheFirstClick)
{
    kitTestApp();
    QWidget window;
    auto *first = new KestLineEdit(&window);
    auto *second = new KestLineEdit(&window);
    second->move(0, 40);
    second->resize(200, 24);
    second->setText(QStringLiteral("tab selects"));
    shown(&window);
    first->setFocus();
    QApplication::processEvents();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(second->selectedText(), QStringLiteral("tab selects"));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(second->selectedText(), QStringLiteral("tab selects"));
}

TEST(KestComboBox, EmptyTextOnItsGradientIsCentred)
{
    kitTestApp();
    KestComboBox combo;
    combo.resize(300, 30);
    combo.setEmptyText(QStringLiteral("None"), KestLinearGradient(35));
    const QImage image = combo.grab().toImage();
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, image.height() / 2 + 4) == qRgb(110, 202, 98)) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    const int centre = (first + last) / 2;
    const int expected = 4 + (300 - 20 - 4 + 1) / 2;
    EXPECT_NEAR(centre, expected, 2);
    combo.addItem(QStringLiteral("Debug"));
    const QImage filled = combo.grab().toImage();
    int green = 0;
    for (int x = 0; x < filled.width(); ++x)
        green += filled.pixel(x, filled.height() / 2 + 4) == qRgb(110, 202, 98);
    EXPECT_EQ(green, 0);
}

}  // namespace

namespace {

TEST(KestStyle, SideMarginOffNarrowsAKitMenuAndPlainMenusGetAThinBox)
{
    kitTestApp();
    KestStyle style;
    auto width = [&](bool off) {
        KestPopupMenu menu;
        menu.setStyle(&style);
        menu.addAction(QStringLiteral("Build Project"));
        menu.setSideMarginOff(off);
        return menu.sizeHint().width();
    };
    EXPECT_EQ(width(false), width(true) + 4);
    KestPopupMenu kit;
    QMenu plain;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &kit), 2);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &plain), 1);
}

TEST(KestToolButton, DownButtonShowsItsActiveFace)
{
    kitTestApp();
    KestStyle style;
    KestToolButton button(KestLinearGradient(33), KestLinearGradient(8), QStringLiteral("Install"), nullptr);
    button.setStyle(&style);
    button.resize(button.sizeHint());
    // Pixels of the preset-8 face, which neither the grey face nor the pressed panel has.
    auto blueFace = [&] {
        const QImage image = button.grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                n += qBlue(p) >= 210 && qGreen(p) > qRed(p) + 15;
            }
        return n;
    };
    EXPECT_EQ(blueFace(), 0);
    button.setDown(true);
    EXPECT_GT(blueFace(), 20);
}

}  // namespace

#include <QToolBar>

namespace {

TEST(KestStyle, KitComboLookTakesItsArrowPartByPlaceAndName)
{
    kitTestApp();
    KestStyle style;
    QToolBar bar;
    QWidget box;
    auto *onBar = new KestComboBox(&bar, QStringLiteral("build-configuration-combo:flat"));
    auto *bevelled = new KestComboBox(&box, QStringLiteral("<device-combo"));
    auto *flat = new KestComboBox(nullptr, QStringLiteral("target-combo:flat"));
    std::unique_ptr<KestComboBox> ownFlat(flat);
    auto *plain = new KestComboBox(&box, QStringLiteral("target-combo"));
    EXPECT_FALSE(KestStyle::kitComboLook(plain));
    struct Case { KestComboBox *combo; QRect edit, arrow; };
    const Case cases[] = {{onBar, QRect(0, 0, 186, 24), QRect(186, 0, 14, 24)},
                          {bevelled, QRect(1, 1, 183, 22), QRect(184, 1, 15, 22)},
                          {flat, QRect(0, 0, 186, 24), QRect(186, 0, 14, 24)}};
    for (const Case &c : cases) {
        c.combo->setStyle(&style);
        c.combo->resize(200, 24);
        QStyleOptionComboBox option;
        option.initFrom(c.combo);
        option.rect = QRect(0, 0, 200, 24);
        EXPECT_TRUE(KestStyle::kitComboLook(c.combo)) << c.combo->objectName().toStdString();
        EXPECT_EQ(style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c.combo), c.edit);
        EXPECT_EQ(style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, c.combo), c.arrow);
    }
    // Drawn: a mid-colour box around the field and a button-coloured arrow part inside it.
    onBar->addItem(QStringLiteral("Debug"));
    const QImage image = onBar->grab().toImage();
    const QPalette pal = onBar->palette();
    EXPECT_EQ(image.pixel(0, 12), pal.color(QPalette::Mid).rgb());
    EXPECT_EQ(image.pixel(188, 12), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(190, 4), pal.color(QPalette::Button).rgb());
    EXPECT_EQ(image.pixel(100, 3), pal.color(QPalette::Base).rgb());
}

}  // namespace
