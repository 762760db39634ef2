#include "kit/DisclosurePanel.h"
#include "kit/KestDialog.h"
#include "kit/KestFrame.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/KitHost.h"
#include "KitSettings.h"
#include "FakeKitHost.h"
#include "KitTestApp.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class FakeTexts : public StringProvider {
public:
    QString text(const QString &key) override
    {
        return key == QLatin1String("ExploreTargetDialog.caption") ? QStringLiteral("Explore Target") : QString();
    }
};

template <typename Predicate> bool waitUntil(Predicate done)
{
    for (int i = 0; i < 1000 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

QStringList buttonTexts(const KestDialog &dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.buttonCount(); ++i)
        texts << KestDialog::buttonText(dialog.buttonCode(i));
    return texts;
}

TEST(KestDialog, ButtonRows)
{
    kitTestApp();
    const struct {
        int codes[3];
        QStringList texts;
        int flags[3];
        int defaultIndex, escapeIndex;
    } cases[] = {
        {{0, 0, 0}, {QStringLiteral("OK")}, {0}, -1, -1},
        {{0x2101, 0, 0x4202}, {QStringLiteral("OK")}, {0}, -1, -1},
        {{1, 2, 0}, {QStringLiteral("OK"), QStringLiteral("Cancel")}, {0, 0}, -1, -1},
        {{0x2101, 0x4202, 0}, {QStringLiteral("OK"), QStringLiteral("Cancel")}, {0x2100, 0x4200}, 0, 1},
        {{0x103, 0x204, 0x202}, {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")},
         {0x100, 0x200, 0x200}, 0, 2},
        {{0x1ff, 0, 0}, {QStringLiteral("OK")}, {0x100}, 0, -1},
        {{0, 4, 0}, {QStringLiteral("OK")}, {0}, -1, -1},
    };
    for (const auto &c : cases) {
        KestDialog dialog;
        dialog.setButtons(c.codes[0], c.codes[1], c.codes[2]);
        EXPECT_EQ(buttonTexts(dialog), c.texts) << c.codes[0] << " " << c.codes[1] << " " << c.codes[2];
        for (int i = 0; i < dialog.buttonCount(); ++i)
            EXPECT_EQ(dialog.buttonFlags(i), c.flags[i]) << i;
        EXPECT_EQ(dialog.defaultIndex(), c.defaultIndex);
        EXPECT_EQ(dialog.escapeIndex(), c.escapeIndex);
        EXPECT_EQ(dialog.findChildren<QPushButton *>().size(), c.texts.size());
    }
}

// Runs `step` once the dialog's event loop is up, then the dialog.
int runWith(QDialog &dialog, std::function<void()> step)
{
    QTimer::singleShot(0, &dialog, [&dialog, step] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        step();
    });
    return dialog.exec();
}

TEST(KestDialog, WiredButtonsGiveOneAndZero)
{
    kitTestApp();
    KestDialog dialog;
    dialog.setButtons(0x2101, 0x4202, 0, 200);
    QPushButton *ok = dialog.button(1);
    QPushButton *cancel = dialog.button(2);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(dialog.button(3), nullptr);
    EXPECT_EQ(dialog.buttonIndex(2), 1);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->objectName(), QStringLiteral("button1"));
    EXPECT_EQ(cancel->objectName(), QStringLiteral("button2"));
    EXPECT_EQ(runWith(dialog, [ok] { ok->click(); }), 1);
    EXPECT_EQ(runWith(dialog, [cancel] { cancel->click(); }), 0);
    // The leading spacing pushes the buttons right of 200 pixels.
    EXPECT_GE(dialog.button(1)->x(), 200);

    KestDialog plain;
    plain.setButtons(1, 2);
    EXPECT_EQ(runWith(plain, [&plain] { plain.button(2)->click(); }), 2);
    EXPECT_EQ(runWith(plain, [&plain] { plain.button(1)->click(); }), 1);
}

TEST(KestDialog, CaptionComesFromTheTextsByName)
{
    kitTestApp();
    FakeTexts texts;
    setStringProvider(&texts);
    KestDialog named(nullptr, QStringLiteral("ExploreTargetDialog"));
    KestDialog colon(nullptr, QStringLiteral("ExploreTargetDialog:flat"));
    KestDialog unknown(nullptr, QStringLiteral("Other"));
    setStringProvider(nullptr);
    EXPECT_EQ(named.windowTitle(), QStringLiteral("Explore Target"));
    EXPECT_EQ(colon.windowTitle(), QStringLiteral("Explore Target"));
    EXPECT_TRUE(unknown.windowTitle().isEmpty());
}

TEST(KestDialog, InitialGeometryRules)
{
    const QRect desktop(0, 0, 1920, 1080);
    const struct {
        QRect stored;
        QSize defaultSize;
        QRect area;
        QRect expected;
        bool onlyResize;
    } cases[] = {
        {QRect(), QSize(500, 300), desktop, QRect(710, 390, 500, 300), false},
        {QRect(100, 80, 640, 480), QSize(500, 300), desktop, QRect(100, 80, 640, 480), false},
        {QRect(5000, 5000, 400, 300), QSize(500, 300), desktop, QRect(5000, 5000, 400, 300), true},
        {QRect(1800, 1000, 400, 300), QSize(), desktop, QRect(1800, 1000, 120, 80), false},
        {QRect(), QSize(-1, -1), desktop, QRect(), false},
        {QRect(), QSize(501, 301), desktop, QRect(709, 389, 501, 301), false},
        {QRect(), QSize(400, 200), QRect(100, 100, 800, 600), QRect(300, 300, 400, 200), false},
    };
    for (const auto &c : cases) {
        bool onlyResize = !c.onlyResize;
        EXPECT_EQ(KestDialog::initialGeometry(c.stored, c.defaultSize, c.area, desktop, &onlyResize), c.expected)
            << c.stored.x() << "," << c.stored.y();
        EXPECT_EQ(onlyResize, c.onlyResize);
    }
}

TEST(KestDialog, GeometryIsRememberedPerKey)
{
    kitTestApp();
    KitSettings settings;
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    const QString key = QStringLiteral("Environment/Diff Dialog/Geometry");
    {
        KestDialog dialog(nullptr, QString(), false, QStringLiteral("Diff Dialog"), QSize(300, 200));
        EXPECT_EQ(dialog.geometry(), QRect((screen.width() - 300) / 2, (screen.height() - 200) / 2, 300, 200));
        dialog.setGeometry(100, 80, 640, 480);
        dialog.accept();
    }
    EXPECT_EQ(settings.stored(key), QStringLiteral("100,80,640,480"));
    {
        KestDialog dialog(nullptr, QString(), false, QStringLiteral("Diff Dialog"), QSize(300, 200));
        EXPECT_EQ(dialog.geometry(), QRect(100, 80, 640, 480) & screen);
        dialog.setGeometry(90, 70, 200, 150);
        dialog.done(1);  // ended without accept or reject: nothing stored
    }
    EXPECT_EQ(settings.stored(key), QStringLiteral("100,80,640,480"));

    settings.settings->store(EnvironmentSettings::VersionStore)->writeEntry(key, QStringLiteral("garbage,1"));
    KestDialog malformed(nullptr, QString(), false, QStringLiteral("Diff Dialog"), QSize(300, 200));
    EXPECT_EQ(malformed.size(), QSize(300, 200));

    settings.settings->store(EnvironmentSettings::VersionStore)->writeEntry(key, QStringLiteral("5000,5000,400,300"));
    KestDialog offScreen(nullptr, QString(), false, QStringLiteral("Diff Dialog"), QSize(300, 200));
    EXPECT_EQ(offScreen.size(), QSize(400, 300));
    EXPECT_TRUE(screen.intersects(QRect(offScreen.pos(), offScreen.size())) || !offScreen.testAttribute(Qt::WA_Moved));
    offScreen.reject();
    EXPECT_NE(settings.stored(key), QStringLiteral("5000,5000,400,300"));
}

// A dialog opened by a small widget near the window's corner (a dock's button, a grid row)
// comes up in the middle of that widget's window, not half outside it.
TEST(KestDialog, ADialogOfAWidgetIsCentredOnItsWindow)
{
    kitTestApp();
    KitSettings settings;
    QWidget main;
    main.setGeometry(100, 100, 1000, 700);
    auto *corner = new QWidget(&main);
    corner->setGeometry(0, 0, 40, 20);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    KestDialog dialog(corner, QString(), false, QString(), QSize(400, 300));
    const QPoint origin = main.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog.geometry(), QRect(origin + QPoint(300, 200), QSize(400, 300)));
}

TEST(KestDialog, FramesInRequestOrderAndSizeGrip)
{
    kitTestApp();
    KestDialog dialog;
    QFrame *main = dialog.mainFrame();
    KestFrame *buttons = dialog.buttonFrame(true);
    QFrame *header = dialog.headerFrame();
    EXPECT_EQ(dialog.mainLayout()->indexOf(main), 0);
    EXPECT_EQ(dialog.mainLayout()->indexOf(buttons), 1);
    EXPECT_EQ(dialog.mainLayout()->indexOf(header), 2);
    EXPECT_EQ(dialog.buttonFrame(false), buttons);
    EXPECT_EQ(buttons->objectName(), QStringLiteral("kest-dialog-button-frame"));
    EXPECT_EQ(buttons->frameStyle(), 0);
    auto *grip = buttons->findChild<QSizeGrip *>();
    ASSERT_TRUE(grip);
    dialog.resize(400, 300);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(grip->geometry().bottomRight(), buttons->rect().bottomRight());
    KestFrame *second = dialog.shownButtonFrame();
    EXPECT_NE(second, buttons);
    EXPECT_TRUE(second->isVisible());
    dialog.setTitle(QStringLiteral("Title"));
    ASSERT_TRUE(dialog.titleLabel());
    EXPECT_EQ(dialog.titleLabel()->gradient().fillId(), 44);
}

TEST(KestDialog, ExtensionRemembersASizePerState)
{
    kitTestApp();
    KestDialog dialog;
    DisclosurePanel *panel = dialog.extensionPanel();
    auto *layout = new QVBoxLayout(dialog.mainFrame());
    layout->addWidget(panel);
    dialog.resize(300, 200);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    panel->reveal();
    QApplication::processEvents();
    dialog.resize(500, 400);
    QApplication::processEvents();
    panel->conceal();
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    panel->reveal();
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(500, 400));
}

TEST(KestDialog, BusyCursorIsLiftedWhileTheDialogLives)
{
    kitTestApp();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    {
        KestDialog dialog;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
}

// Drives the next modal box once it is up.
void whenBoxShows(std::function<void(KestMessageBox *)> step)
{
    QTimer::singleShot(0, [step] {
        KestMessageBox *box = nullptr;
        waitUntil([&box] {
            box = qobject_cast<KestMessageBox *>(QApplication::activeModalWidget());
            return box && box->isVisible();
        });
        ASSERT_TRUE(box);
        box->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        step(box);
    });
}

int ask(int icon, const QString &title, int c1, int c2, int c3, PropertyValue *setting,
        std::function<void(KestMessageBox *)> step)
{
    whenBoxShows(std::move(step));
    return KestMessageBox::ask(icon, nullptr, QStringLiteral("Kestrum"), title, QStringLiteral("The file is large."),
                               c1, c2, c3, setting);
}

TEST(KestMessageBox, KeysAndButtonsAnswer)
{
    kitTestApp();
    const QString title = QStringLiteral("Excessive size in main.c");
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [k, m](KestMessageBox *box) { QTest::keyClick(box, k, m); };
    };
    const struct {
        const char *what;
        std::function<void(KestMessageBox *)> step;
        int result;
    } cases[] = {
        {"Escape", key(Qt::Key_Escape), 4},
        {"Y", key(Qt::Key_Y), 3},
        {"N", key(Qt::Key_N), 4},
        {"Alt+Y", key(Qt::Key_Y, Qt::AltModifier), 3},
        {"Alt+N", key(Qt::Key_N, Qt::AltModifier), 4},
        {"Return", key(Qt::Key_Return), 3},
        {"close button", [](KestMessageBox *box) { box->close(); }, 4},
        {"click Yes", [](KestMessageBox *box) { QTest::mouseClick(box->button(3), Qt::LeftButton); }, 3},
        {"click No", [](KestMessageBox *box) { QTest::mouseClick(box->button(4), Qt::LeftButton); }, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ask(KestMessageBox::Warning, title, 0x103, 0x204, 0, nullptr, c.step), c.result) << c.what;
}

TEST(KestMessageBox, ShowsHeaderIconAndButtons)
{
    kitTestApp();
    ask(KestMessageBox::Warning, QStringLiteral("Excessive size"), 0x103, 0x204, 0, nullptr, [](KestMessageBox *box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Kestrum"));
        EXPECT_TRUE(box->titleLabel()->isVisible());
        EXPECT_EQ(box->titleLabel()->indent(), 52);
        EXPECT_EQ(box->titleLabel()->gradient().fillId(), 45);
        EXPECT_EQ(box->button(3)->text(), QStringLiteral("&Yes"));
        EXPECT_TRUE(box->button(3)->isDefault());
        EXPECT_EQ(box->checkBox(), nullptr);
        EXPECT_GE(box->textLabel()->minimumWidth(), 350);
        EXPECT_FALSE(box->windowFlags() & Qt::WindowMinMaxButtonsHint);
        box->button(3)->click();
    });
    const int closed = ask(KestMessageBox::Critical, QString(), 1, 0, 0, nullptr, [](KestMessageBox *box) {
        EXPECT_FALSE(box->headerFrame()->isVisible());
        EXPECT_EQ(box->buttonCount(), 1);
        box->close();
    });
    EXPECT_EQ(closed, 0);
    ask(9, QStringLiteral("Odd icon"), 1, 0, 0, nullptr, [](KestMessageBox *box) {
        EXPECT_EQ(box->titleLabel()->gradient().fillId(), 0);
        EXPECT_TRUE(box->titleLabel()->icon().isNull());
        box->button(1)->click();
    });
}

TEST(KestMessageBox, RememberedAnswers)
{
    kitTestApp();
    PropertyClass askClass(QStringLiteral("Environment/Confirm Reload"), QString(), QString(), QString(), QString(),
                           true);
    SimplePropertyValue askAgain(&askClass, QStringLiteral("No"));
    bool shown = false;
    // OK answers while the setting is clear; Cancel is default and escape.
    // Should a box show after all, this closes it instead of leaving the test waiting.
    QTimer::singleShot(0, [&shown] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            shown = true;
            box->close();
        }
    });
    EXPECT_EQ(KestMessageBox::ask(KestMessageBox::Question, nullptr, QString(), QString(), QStringLiteral("Reload?"),
                                  0x1001, 0x302, 0, &askAgain),
              1);
    EXPECT_FALSE(shown);
    QApplication::processEvents();
    EXPECT_FALSE(shown);

    askAgain.setValue(true);
    EXPECT_EQ(ask(KestMessageBox::Question, QString(), 0x1001, 0x302, 0, &askAgain,
                  [](KestMessageBox *box) {
                      ASSERT_TRUE(box->checkBox());
                      EXPECT_EQ(box->checkBox()->text(), QStringLiteral("&Show this dialog next time"));
                      EXPECT_TRUE(box->checkBox()->isChecked());
                      box->checkBox()->setChecked(false);
                      box->button(1)->click();
                  }),
              1);
    EXPECT_FALSE(askAgain.toBool());

    // Without an answer-when-clear button the setting means "don't ask": unchecked stores true.
    SimplePropertyValue dontAsk(&askClass, QStringLiteral("No"));
    EXPECT_EQ(ask(KestMessageBox::Information, QStringLiteral("Done"), 0x903, 0x204, 0, &dontAsk,
                  [](KestMessageBox *box) {
                      box->checkBox()->setChecked(false);
                      QTest::keyClick(box, Qt::Key_Escape);
                  }),
              4);
    EXPECT_TRUE(dontAsk.toBool());
    EXPECT_EQ(KestMessageBox::ask(KestMessageBox::Information, nullptr, QString(), QString(), QString(), 0x903, 0x204,
                                  0, &dontAsk),
              3);

    // The close button writes nothing.
    SimplePropertyValue untouched(&askClass, QStringLiteral("No"));
    ask(KestMessageBox::Information, QStringLiteral("Done"), 0x903, 0x204, 0, &untouched, [](KestMessageBox *box) {
        box->checkBox()->setChecked(false);
        box->close();
    });
    EXPECT_FALSE(untouched.toBool());
    // 0x800 without a setting always asks.
    EXPECT_EQ(ask(KestMessageBox::Information, QStringLiteral("Done"), 0x903, 0x204, 0, nullptr,
                  [](KestMessageBox *box) { box->button(4)->click(); }),
              4);
}

TEST(KestDialog, TakesTheMainWindowsIcon)
{
    kitTestApp();
    FakeKitHost host;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    host.icon = QIcon(red);
    // A dialog over the window, and one without a parent, which finds the top-level host.
    KestDialog child(&host);
    KestDialog withHost;
    EXPECT_EQ(child.windowIcon().pixmap(16, 16).toImage().pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_FALSE(withHost.windowIcon().isNull());
    EXPECT_EQ(withHost.windowIcon().pixmap(16, 16).toImage().pixel(8, 8), qRgb(255, 0, 0));
}

TEST(KestMessageBox, LinksGoOutOnlyToTheWeb)
{
    kitTestApp();
    FakeKitHost host;
    KestMessageBox box(QString(), QString(), QStringLiteral("<a href=\"https://www.drevik.example\">site</a>"), 1, 1,
                       0, 0, nullptr, 0);
    emit box.textLabel()->linkActivated(QStringLiteral("https://www.drevik.example"));
    emit box.textLabel()->linkActivated(QStringLiteral("file:///etc/passwd"));
    emit box.textLabel()->linkActivated(QStringLiteral("/usr/share/applications/evil.desktop"));
    EXPECT_EQ(host.urls, QStringList{QStringLiteral("https://www.drevik.example")});
}

TEST(KestCheckMessageBox, FiveButtonsInTableOrder)
{
    kitTestApp();
    KestCheckMessageBox box(nullptr, QStringLiteral("Install"), QStringLiteral("Replace the file?"), QPixmap(),
                            0x133, KestCheckMessageBox::Yes);
    QStringList texts;
    for (QPushButton *b : box.buttons())
        texts << b->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Yes"), QStringLiteral("Yes to &All"), QStringLiteral("&No"),
                                  QStringLiteral("No to A&ll"), QStringLiteral("&Cancel")}));
    EXPECT_TRUE(box.buttons().first()->isDefault());
    EXPECT_EQ(box.objectName(), QStringLiteral("kest-check-message-box"));
    EXPECT_GE(box.width(), 600);
    QTimer::singleShot(0, &box, [&box] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(box.buttons().at(3), Qt::LeftButton);
    });
    EXPECT_EQ(box.exec(), 32);
    QTimer::singleShot(0, &box, [&box] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_EQ(box.exec(), 0);
}

}  // namespace
