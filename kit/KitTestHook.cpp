#include "kit/KitTestHook.h"

#include "kit/KestListViewItem.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QToolTip>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// The steps' failure count is kept on the application object, which outlives the runner and
// is there when the program's exit reads it.
const char *const failuresProperty = "kitTestStepFailures";

void countFailure()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(failuresProperty, app->property(failuresProperty).toInt() + 1);
}

struct StepRunner {
    QPointer<QWidget> main;
    std::function<void(int)> showPage;
    std::function<void(QWidget *)> focusWindow;
    QStringList steps;
    int next = 0;
};

QWidget *findWidget(QWidget *main, const QString &name)
{
    if (name.isEmpty())
        return main;
    // The modal box of the moment, which has no name of its own.
    if (name == QLatin1String("@modal"))
        return QApplication::activeModalWidget();
    if (name == QLatin1String("@main"))
        return main;
    if (name == QLatin1String("@focus"))
        return QApplication::focusWidget();
    // "NAME^": the widget holding NAME ("memory-view-1^": the memory window of that view, whose
    // tool strip's fields have the same names in every memory window).
    if (name.endsWith(QLatin1Char('^')) && !name.contains(QLatin1Char('>'))) {
        QWidget *inner = findWidget(main, name.chopped(1));
        return inner ? inner->parentWidget() : nullptr;
    }
    // "OUTER>INNER": where several windows hold widgets of one name, the one inside OUTER
    // ("A>B>C": C inside B inside A).
    if (const qsizetype scope = name.indexOf(QLatin1Char('>')); scope > 0) {
        QWidget *inner = findWidget(main, name.left(scope));
        for (const QString &part : name.mid(scope + 1).split(QLatin1Char('>')))
            inner = inner ? inner->findChild<QWidget *>(part) : nullptr;
        return inner;
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return top;
        if (auto *found = top->findChild<QWidget *>(name))
            return found;
    }
    return nullptr;
}

// The focus widget; without an active window (Xvfb has no window manager to activate one) the
// main window's own focus widget, else the main window.
QWidget *keyTarget(QWidget *main)
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    if (main && main->focusWidget())
        return main->focusWidget();
    return main;
}

void sendMouse(QWidget *w, QEvent::Type type)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Key presses and releases to the open pop-up, else the focus widget, else the modal box.
void sendKeys(QWidget *main, const QKeySequence &keys)
{
    for (int i = 0; i < keys.count(); ++i) {
        QWidget *target = keyTarget(main);
        if (!target)
            target = QApplication::activeModalWidget();
        // A popup takes the keys, through its focus widget when it has one (a combo box's
        // list), as the toolkit delivers them.
        if (QWidget *popup = QApplication::activePopupWidget())
            target = popup->focusWidget() ? popup->focusWidget() : popup;
        const QKeyCombination k = keys[i];
        // A printable key without Ctrl, Alt or Meta carries its character, as a keyboard's does
        // (menus find their mnemonics by it).
        QString text;
        const Qt::KeyboardModifiers mods = k.keyboardModifiers();
        if (k.key() >= Qt::Key_Space && k.key() <= Qt::Key_AsciiTilde
            && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QChar c = QChar(int(k.key()));
            text = mods & Qt::ShiftModifier ? c.toUpper() : c.toLower();
        }
        QKeyEvent press(QEvent::KeyPress, k.key(), mods, text);
        QKeyEvent release(QEvent::KeyRelease, k.key(), mods, text);
        // The press may close and delete the widget (a popup's Return) before the release.
        QPointer<QWidget> receiver = target;
        if (receiver)
            QApplication::sendEvent(receiver, &press);
        // A Menu key nobody took asks for the context menu, as the toolkit's own delivery does.
        if (receiver && k.key() == Qt::Key_Menu && !press.isAccepted()) {
            const QPoint at = receiver->rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, receiver->mapToGlobal(at), mods);
            QApplication::sendEvent(receiver, &menu);
        }
        if (receiver)
            QApplication::sendEvent(receiver, &release);
    }
}

// The keys typed with the Control key held down, as a keyboard sends them: the press of
// Control itself first and its release last, for what watches the key and not the modifier.
void holdControlAndSendKeys(QWidget *main, const QKeySequence &keys)
{
    auto control = [main](QEvent::Type type) {
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : keyTarget(main);
        if (!target)
            target = QApplication::activeModalWidget();
        QKeyEvent event(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier);
        if (target)
            QApplication::sendEvent(target, &event);
    };
    control(QEvent::KeyPress);
    sendKeys(main, keys);
    control(QEvent::KeyRelease);
}

// Enter, move and drop of the file's URL at the widget's centre; false when the widget
// refuses the drag or the drop.
bool dropFile(QWidget *w, const QString &file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPointF at = QRectF(w->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

// The first action of the name in a top-level widget (the main window's commands).
QAction *findAction(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *action = top->findChild<QAction *>(name))
            return action;
    return nullptr;
}

const QLatin1String actionPrefix("@action:");
const QLatin1String rowRectPrefix("@rowRect:");
const QLatin1String sectionRectPrefix("@sectionRect:");

QTreeWidgetItem *findRow(QTreeWidget *tree, const QString &path);

// A place on the screen as the drivers read it: "x,y,width,height".
QString screenRectText(const QPoint &corner, const QSize &size)
{
    return QStringLiteral("%1,%2,%3,%4").arg(corner.x()).arg(corner.y()).arg(size.width()).arg(size.height());
}

QString propertyText(QWidget *main, const QString &name, const QString &property)
{
    // "@action:NAME enabled": a property of a command, so that a step can wait until it is on.
    if (name.startsWith(actionPrefix)) {
        QAction *action = findAction(name.mid(actionPrefix.size()));
        return action ? action->property(property.toLatin1().constData()).toString() : QString();
    }
    // "@clipboard text": what the program put on the clipboard.
    if (name == QLatin1String("@clipboard"))
        return QApplication::clipboard()->text();
    // "@file PATH": the file's text (empty while it does not exist), so that a step can wait
    // for what a script does outside the program.
    if (name == QLatin1String("@file")) {
        QFile file(property);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QWidget *w = findWidget(main, name);
    // "NAME @screenRect": where the widget is on the screen ("x,y,width,height"; empty while it
    // is hidden), so that a driver from outside can point at it as a user does.
    if (w && property == QLatin1String("@screenRect")) {
        if (!w->isVisible())
            return QString();
        return screenRectText(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    // "NAME @sideways": "true" while the scroll area's contents are wider than its view (it
    // scrolls sideways), "false" while they fit, empty for a widget that does not scroll.
    if (w && property == QLatin1String("@sideways")) {
        auto *area = qobject_cast<QAbstractScrollArea *>(w);
        if (!area)
            return QString();
        return area->horizontalScrollBar()->maximum() > 0 ? QStringLiteral("true") : QStringLiteral("false");
    }
    // "NAME @sidewaysAreas": the scroll areas within the widget that are shown and scroll
    // sideways, one a line: the area's class and name and the nearest named ancestor, so that
    // a driver can sweep a whole window for lists and strips wider than their room.
    if (w && property == QLatin1String("@sidewaysAreas")) {
        QStringList lines;
        for (QAbstractScrollArea *area : w->findChildren<QAbstractScrollArea *>()) {
            if (!area->isVisible() || area->horizontalScrollBar()->maximum() <= 0)
                continue;
            QString owner;
            for (QWidget *up = area->parentWidget(); up && owner.isEmpty(); up = up->parentWidget())
                owner = up->objectName();
            lines.append(QStringLiteral("%1 %2 in %3 (%4 wide, %5 more)")
                             .arg(QLatin1String(area->metaObject()->className()), area->objectName(), owner)
                             .arg(area->width())
                             .arg(area->horizontalScrollBar()->maximum()));
        }
        return lines.join(QLatin1Char('\n'));
    }
    // "NAME @rowRect:PATH": where the list's row shows on the screen (empty while it is not in
    // view), so that a driver can press on it, to drag it for instance.
    if (w && property.startsWith(rowRectPrefix)) {
        auto *tree = qobject_cast<QTreeWidget *>(w);
        QTreeWidgetItem *row = tree && tree->isVisible() ? findRow(tree, property.mid(rowRectPrefix.size())) : nullptr;
        const QRect r = row ? tree->visualItemRect(row).intersected(tree->viewport()->rect()) : QRect();
        if (r.isEmpty())
            return QString();
        return screenRectText(tree->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // "NAME @sectionRect:LABEL": where the list's column of that header label shows on the
    // screen, from the header's top to the viewport's foot (empty while it is out of view), so
    // that a driver can press into a row's cell of that column.
    if (w && property.startsWith(sectionRectPrefix)) {
        auto *tree = qobject_cast<QTreeWidget *>(w);
        const QString label = property.mid(sectionRectPrefix.size());
        QTreeWidgetItem *header = tree && tree->isVisible() ? tree->headerItem() : nullptr;
        for (int column = 0; header && column < tree->columnCount(); ++column) {
            if (header->text(column) != label)
                continue;
            const QRect viewport = tree->viewport()->rect();
            const QRect r = QRect(tree->columnViewportPosition(column), 0, tree->columnWidth(column), viewport.height())
                                .intersected(viewport);
            if (r.isEmpty())
                return QString();
            return screenRectText(tree->viewport()->mapToGlobal(r.topLeft()), r.size());
        }
        return QString();
    }
    return w ? w->property(property.toLatin1().constData()).toString() : QString();
}

// The column-0 texts from the top-level row down to the row, joined with "/".
QString rowPath(const QTreeWidgetItem *item)
{
    QString path = item->text(0);
    for (const QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        path = up->text(0) + QLatin1Char('/') + path;
    return path;
}

// The first row (in view order) whose path ends with `path`, compared by whole texts.
QTreeWidgetItem *findRow(QTreeWidget *tree, const QString &path)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString full = rowPath(*it);
        if (full == path || full.endsWith(QLatin1Char('/') + path))
            return *it;
    }
    return nullptr;
}

// One line per row: its path, " [x]" or " [ ]" for a check row, " (disabled)".
void printRows(const QString &name, QTreeWidget *tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QString line = rowPath(*it);
        if (auto *row = dynamic_cast<KestListViewItem *>(*it); row && row->isCheckable())
            line += row->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        if ((*it)->isDisabled())
            line += QStringLiteral(" (disabled)");
        std::printf("%s.row=%s\n", qPrintable(name), qPrintable(line));
    }
    std::fflush(stdout);
}

void runNext(const std::shared_ptr<StepRunner> &runner);

// Checks every 100 ms until the property holds the text or the time is up.
void waitUntil(const std::shared_ptr<StepRunner> &runner, const QString &arg, int left)
{
    const QString name = arg.section(QLatin1Char(' '), 1, 1);
    const QString property = arg.section(QLatin1Char(' '), 2, 2);
    const QString text = arg.section(QLatin1Char(' '), 3);
    if (propertyText(runner->main, name, property).contains(text)) {
        runNext(runner);
        return;
    }
    if (left <= 0) {
        std::fprintf(stderr, "step: %s.%s never held \"%s\" (it is \"%s\")\n", qPrintable(name), qPrintable(property),
                     qPrintable(text), qPrintable(propertyText(runner->main, name, property)));
        countFailure();
        runNext(runner);
        return;
    }
    QTimer::singleShot(100, [runner, arg, left] { waitUntil(runner, arg, left - 100); });
}

void runNext(const std::shared_ptr<StepRunner> &runner)
{
    while (runner->next < runner->steps.size()) {
        const QString line = runner->steps.at(runner->next++).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        const QString arg = line.section(QLatin1Char(' '), 1).trimmed();
        if (verb == QLatin1String("wait")) {
            QTimer::singleShot(arg.toInt(), [runner] { runNext(runner); });
            return;
        }
        if (verb == QLatin1String("until")) {
            waitUntil(runner, arg, arg.section(QLatin1Char(' '), 0, 0).toInt());
            return;
        }
        if (verb == QLatin1String("page") && runner->showPage) {
            runner->showPage(arg.toInt());
        } else if (verb == QLatin1String("key")) {
            sendKeys(runner->main, QKeySequence(arg));
        } else if (verb == QLatin1String("hold")) {
            holdControlAndSendKeys(runner->main, QKeySequence(arg));
        } else if (verb == QLatin1String("modal")) {
            // The keys open a modal dialog, whose own event loop runs the steps that follow:
            // they are sent from the event loop, and the steps go on at once.
            QTimer::singleShot(0, [main = runner->main, keys = QKeySequence(arg)] { sendKeys(main, keys); });
            QTimer::singleShot(0, [runner] { runNext(runner); });
            return;
        } else if (verb == QLatin1String("later")) {
            // The step runs from the event loop (where it may stay, in a modal dialog's loop) and
            // the steps after it go on at once.
            auto once = std::make_shared<StepRunner>(*runner);
            once->steps = QStringList{arg};
            once->next = 0;
            QTimer::singleShot(0, [once] { runNext(once); });
            QTimer::singleShot(0, [runner] { runNext(runner); });
            return;
        } else if (verb == QLatin1String("focus")) {
            if (QWidget *w = findWidget(runner->main, arg)) {
                if (runner->focusWindow)
                    runner->focusWindow(w);
                // Without a window manager nothing activates a window but the program; keys
                // reach a window's shortcuts only while it is the active one.
                QApplication::setActiveWindow(w->window());
                QWidget *focus = QApplication::focusWidget();
                if (focus != w && !w->isAncestorOf(focus))
                    w->setFocus(Qt::OtherFocusReason);
            } else {
                std::fprintf(stderr, "step: no widget named %s\n", qPrintable(arg));
                countFailure();
            }
        } else if (verb == QLatin1String("drop")) {
            // A drag of local files ending on the widget, as a file manager's drop does.
            QWidget *w = findWidget(runner->main, arg.section(QLatin1Char(' '), 0, 0));
            const QString file = arg.section(QLatin1Char(' '), 1);
            if (!w || file.isEmpty() || !dropFile(w, file)) {
                std::fprintf(stderr, "step: cannot drop %s\n", qPrintable(arg));
                countFailure();
            }
        } else if (verb == QLatin1String("type")) {
            // Text typed character by character into the focus widget, as a user types it.
            const QString text = line.section(QLatin1Char(' '), 1);
            for (const QChar c : text) {
                QWidget *target = keyTarget(runner->main);
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                if (target) {
                    QApplication::sendEvent(target, &press);
                    QApplication::sendEvent(target, &release);
                }
            }
        } else if (verb == QLatin1String("call")) {
            // The slot is the last word; names may hold blanks ("Main Window").
            QWidget *w = findWidget(runner->main, arg.section(QLatin1Char(' '), 0, -2));
            const QByteArray slot = arg.section(QLatin1Char(' '), -1).toLatin1();
            if (!w || !QMetaObject::invokeMethod(w, slot.constData())) {
                std::fprintf(stderr, "step: cannot call %s\n", qPrintable(arg));
                countFailure();
            }
        } else if (verb == QLatin1String("click") || verb == QLatin1String("hover")) {
            if (QWidget *w = findWidget(runner->main, arg)) {
                if (verb == QLatin1String("hover")) {
                    w->setAttribute(Qt::WA_UnderMouse, true);
                    QEvent enter(QEvent::Enter);
                    QApplication::sendEvent(w, &enter);
                    w->update();
                } else {
                    sendMouse(w, QEvent::MouseButtonPress);
                    sendMouse(w, QEvent::MouseButtonRelease);
                }
            } else {
                std::fprintf(stderr, "step: no widget named %s\n", qPrintable(arg));
                countFailure();
            }
        } else if (verb == QLatin1String("drag")) {
            // "drag FROM TO [control]": a press on FROM's centre, a move past the start-drag
            // distance and a release over TO (a widget's centre, or the global point "X,Y"),
            // with Control held when asked. TO is looked for once the drag has begun, so it may
            // be a place that shows only during a drag. Once a widget grabs the mouse the moves
            // and the release go to it, as the toolkit sends them.
            // TO is the rest of the line, so it may name a widget with blanks in its name.
            QStringList words = arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QWidget *from = findWidget(runner->main, words.value(0));
            const bool control = words.size() > 2 && words.last() == QLatin1String("control");
            if (control)
                words.removeLast();
            const QString to = words.mid(1).join(QLatin1Char(' '));
            auto target = [&runner, &to](QPoint &end) {
                if (const QStringList xy = to.split(QLatin1Char(',')); xy.size() == 2) {
                    bool okX = false;
                    bool okY = false;
                    end = QPoint(xy.at(0).toInt(&okX), xy.at(1).toInt(&okY));
                    return okX && okY;
                }
                QWidget *w = findWidget(runner->main, to);
                if (!w)
                    return false;
                end = w->mapToGlobal(w->rect().center());
                return true;
            };
            const Qt::KeyboardModifiers mods = control ? Qt::ControlModifier : Qt::NoModifier;
            QPointer<QWidget> source = from;
            auto mouse = [&source, main = runner->main](QEvent::Type type, const QPoint &global,
                                                        Qt::KeyboardModifiers m) {
                QWidget *receiver = QWidget::mouseGrabber() ? QWidget::mouseGrabber()
                                                            : (source ? source.data() : main.data());
                if (!receiver)
                    return;
                const QPointF local = receiver->mapFromGlobal(QPointF(global));
                const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
                const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                QMouseEvent event(type, local, QPointF(global), QPointF(global), button, buttons, m);
                QApplication::sendEvent(receiver, &event);
            };
            QPoint end;
            if (from) {
                const QPoint start = from->mapToGlobal(from->rect().center());
                const int past = QApplication::startDragDistance() + 8;
                mouse(QEvent::MouseButtonPress, start, Qt::NoModifier);
                mouse(QEvent::MouseMove, start + QPoint(past, past), Qt::NoModifier);
                QApplication::processEvents();
            }
            const bool placed = from && target(end);
            if (placed)
                mouse(QEvent::MouseMove, end, mods);
            // A drag that found no place ends where it began.
            if (from)
                mouse(QEvent::MouseButtonRelease, placed ? end : from->mapToGlobal(from->rect().center()), mods);
            if (!placed) {
                std::fprintf(stderr, "step: cannot drag %s\n", qPrintable(arg));
                countFailure();
            }
        } else if (verb == QLatin1String("popup")) {
            if (auto *menu = qobject_cast<QMenu *>(findWidget(runner->main, arg)))
                menu->popup(runner->main ? runner->main->mapToGlobal(QPoint(20, 20)) : QPoint(20, 20));
        } else if (verb == QLatin1String("tip")) {
            // "tip MENU INDEX": the tool tip of a menu's item; "tip NAME": a widget's own, below it.
            QWidget *named = findWidget(runner->main, arg.section(QLatin1Char(' '), 0, 0));
            auto *menu = qobject_cast<QMenu *>(named);
            const int index = arg.section(QLatin1Char(' '), 1, 1).toInt();
            if (named && arg.section(QLatin1Char(' '), 1, 1) == QLatin1String("@margin")) {
                // The pointer resting at the left edge beside the line of the text cursor.
                const QRect cursor = named->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                const QPoint at(2, cursor.center().y());
                QHelpEvent help(QEvent::ToolTip, at, named->mapToGlobal(at));
                QApplication::sendEvent(named, &help);
            } else if (!menu && named) {
                QToolTip::showText(named->mapToGlobal(QPoint(named->width() / 2, named->height() + 4)),
                                   named->toolTip(), named);
            } else if (menu && index >= 0 && index < menu->actions().size()) {
                QAction *action = menu->actions().at(index);
                menu->setActiveAction(action);
                const QRect r = menu->actionGeometry(action);
                QToolTip::showText(menu->mapToGlobal(r.center() + QPoint(0, r.height())), action->toolTip(), menu);
            }
        } else if (verb == QLatin1String("shot")) {
            const QString file = arg.section(QLatin1Char(' '), 0, 0);
            QWidget *w = findWidget(runner->main, arg.section(QLatin1Char(' '), 1, 1));
            // "@screen": the screen around the widget, so pop-ups over it (tool tips) show too.
            const bool screen = arg.section(QLatin1Char(' '), 2, 2) == QLatin1String("@screen");
            const QString dir = qEnvironmentVariable("TARVEX_SCREENSHOT_DIR", QStringLiteral("."));
            QDir().mkpath(dir);
            QPixmap pixmap;
            if (w && screen && w->screen()) {
                const QRect g = w->frameGeometry().adjusted(0, 0, 160, 40);
                pixmap = w->screen()->grabWindow(0, g.x(), g.y(), g.width(), g.height());
            } else if (w) {
                pixmap = w->grab();
            }
            if (pixmap.isNull() || !pixmap.save(dir + QLatin1Char('/') + file + QLatin1String(".png")))
                {
                std::fprintf(stderr, "step: cannot save shot %s\n", qPrintable(file));
                countFailure();
            }
        } else if (verb == QLatin1String("visible")) {
            QWidget *w = findWidget(runner->main, arg);
            if (!w || !w->isVisible()) {
                std::fprintf(stderr, "step: %s is not visible\n", qPrintable(arg));
                countFailure();
            }
        } else if (verb == QLatin1String("print")) {
            // A row's or a column's place names its row or label, which may hold spaces.
            qsizetype at = arg.indexOf(QLatin1String(" ") + rowRectPrefix);
            if (at < 0)
                at = arg.indexOf(QLatin1String(" ") + sectionRectPrefix);
            if (at < 0)
                at = arg.lastIndexOf(QLatin1Char(' '));
            const QString name = at < 0 ? QString() : arg.left(at);
            const QString property = arg.mid(at + 1);
            // A widget that does not exist yet has no place on the screen: that is an answer.
            if (name != QLatin1String("@clipboard") && name != QLatin1String("@file") && !name.startsWith(actionPrefix)
                && property != QLatin1String("@screenRect") && !findWidget(runner->main, name)) {
                std::fprintf(stderr, "step: no widget named %s\n", qPrintable(name));
                countFailure();
            }
            std::printf("%s.%s=%s\n", qPrintable(name), qPrintable(property),
                        qPrintable(propertyText(runner->main, name, property)));
            std::fflush(stdout);
        } else if (verb == QLatin1String("set")) {
            // "set NAME PROPERTY VALUE": writes a property as the program's own code would.
            QWidget *w = findWidget(runner->main, arg.section(QLatin1Char(' '), 0, 0));
            const QByteArray property = arg.section(QLatin1Char(' '), 1, 1).toLatin1();
            if (!w || property.isEmpty() || !w->setProperty(property.constData(), arg.section(QLatin1Char(' '), 2))) {
                std::fprintf(stderr, "step: cannot set %s\n", qPrintable(arg));
                countFailure();
            }
        } else if (verb == QLatin1String("rows") || verb == QLatin1String("select")) {
            // "rows NAME" prints a tree's rows; "select NAME PATH" makes the row of the path
            // ("Debug/Shared") current, as the arrow keys would.
            const QString name = arg.section(QLatin1Char(' '), 0, 0);
            auto *tree = qobject_cast<QTreeWidget *>(findWidget(runner->main, name));
            QTreeWidgetItem *row = tree && verb == QLatin1String("select")
                                       ? findRow(tree, arg.section(QLatin1Char(' '), 1))
                                       : nullptr;
            if (!tree || (verb == QLatin1String("select") && !row)) {
                std::fprintf(stderr, "step: no rows for %s\n", qPrintable(arg));
                countFailure();
            } else if (row) {
                tree->setCurrentItem(row);
            } else {
                printRows(name, tree);
            }
        } else if (verb == QLatin1String("trigger")) {
            // "trigger NAME": runs the command as its menu entry does; one that is off fails.
            QAction *action = findAction(arg);
            if (!action || !action->isEnabled()) {
                std::fprintf(stderr, "step: cannot trigger %s\n", qPrintable(arg));
                countFailure();
            } else {
                action->trigger();
            }
        } else if (verb == QLatin1String("close")) {
            if (runner->main)
                runner->main->close();
        } else if (verb == QLatin1String("quit")) {
            QApplication::quit();
        } else {
            std::fprintf(stderr, "step: unknown step %s\n", qPrintable(line));
            countFailure();
        }
    }
}

}  // namespace

int testStepFailures()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app ? app->property(failuresProperty).toInt() : 0;
}

bool startTestSteps(QWidget *mainWindow, std::function<void(int)> showPage,
                    std::function<void(QWidget *)> focusWindow)
{
    const QString path = qEnvironmentVariable("TARVEX_GUI_STEPS");
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "step: cannot read %s\n", qPrintable(path));
        return false;
    }
    auto runner = std::make_shared<StepRunner>();
    runner->main = mainWindow;
    runner->showPage = std::move(showPage);
    runner->focusWindow = std::move(focusWindow);
    runner->steps = QTextStream(&file).readAll().split(QLatin1Char('\n'));
    QTimer::singleShot(0, [runner] { runNext(runner); });
    return true;
}
