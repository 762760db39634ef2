// How the editor takes keys and the mouse: the key code and the key maps, typing with
// overwrite, auto-comment and auto-surround, selection by character, word and line with the
// 50 ms tick that scrolls while a button is held outside the text, text drag, click actions,
// the wheel with its remainder, input methods, and playing the keystroke macro back.
#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditShared.h"

#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/KeystrokeMacro.h"
#include "kit/KestScrollBar.h"
#include "properties/EnvironmentSettings.h"

#include <QToolTip>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QDrag>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

constexpr int kMouseTickMs = 50;

bool settingFlag(int id) { return environmentSettingFlag(id, false); }

Qt::KeyboardModifiers exactModifiers(Qt::KeyboardModifiers m)
{
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The slot a map gives a key code, or an empty signature. Shifted symbols arrive as keys of
// their own ("}" rather than Shift+"]"), so a map written with the unshifted key still finds them.
QByteArray mappedSlot(const QHash<int, QByteArray> &map, QKeyCombination code)
{
    const auto it = map.constFind(code.toCombined());
    if (it != map.constEnd())
        return it.value();
    static const QLatin1StringView shifted("~!@#$%^&*()_+{}|:\"<>?");
    static const QLatin1StringView plain("`1234567890-=[]\\;',./");
    const int key = int(code.key());
    if (!(code.keyboardModifiers() & Qt::ShiftModifier) || key > 0x7f)
        return {};
    const qsizetype i = shifted.indexOf(QLatin1Char(char(key)));
    if (i < 0)
        return {};
    return map.value(QKeyCombination(code.keyboardModifiers(), Qt::Key(plain[i].unicode())).toCombined());
}

}  // namespace

bool CodeEdit::dragDropEditing()
{
    std::optional<bool> &flag = CodeEditShared::of().dragDropEditing;
    if (!flag)
        flag = environmentSettingFlag(EnvironmentSettings::TextEditorDragDropEditing, true);
    return *flag;
}

void CodeEdit::setDragDropEditing(bool on) { CodeEditShared::of().dragDropEditing = on; }

QKeyCombination CodeEdit::keyCodeOf(const QKeyEvent *event)
{
    // Only Shift, Ctrl and Alt belong to a key code; the keypad flag would split Enter in two.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return QKeyCombination(mods, Qt::Key(event->key()));
}

int CodeEdit::legacyKeyCode(int key)
{
    // Special keys were numbered from 0x1000 in the old toolkit, from 0x01000000 in this one,
    // in the same order.
    return key >= 0x01000000 ? key - 0x01000000 + 0x1000 : key;
}

bool CodeEdit::runKeyCommand(const QByteArray &signature)
{
    const QByteArray normalized = QMetaObject::normalizedSignature(signature.constData());
    const int index = metaObject()->indexOfMethod(normalized.constData());
    if (index < 0)
        return false;
    return metaObject()->method(index).invoke(this, Qt::DirectConnection);
}

// Key press handling; answers whether the key was consumed.
bool CodeEdit::handleKeyPress(QKeyEvent *event)
{
    const QKeyCombination code = keyCodeOf(event);
    const int key = event->key();
    const Qt::KeyboardModifiers mods = exactModifiers(event->modifiers());
    bool armSuggestions = false;
    const bool completionWasOpen = completionPopupShown();

    if (diagnosticPopupShown()) {
        if (mods & (Qt::AltModifier | Qt::MetaModifier))
            hideDiagnosticPopup();
        else if (key == Qt::Key_Control)
            fadeDiagnosticPopup();
    }
    if (completionPopupShown()) {
        if (mods & (Qt::AltModifier | Qt::MetaModifier))
            hideCompletionPopup();
        else if (key == Qt::Key_Control)
            fadeCompletionPopup();
        else if (completionPopupKey(event))
            return true;
        else if (key != Qt::Key_Shift)
            hideCompletionPopup();
    }
    if (!event->text().isEmpty())
        suggestionTimer_->stop();

    bool consumed = false;
    const bool isDigit = key >= Qt::Key_0 && key <= Qt::Key_9 && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (viMode_) {
        if (const QByteArray slot = mappedSlot(viKeys_, code); !slot.isEmpty()) {
            runKeyCommand(slot);
            setRepeatCount(0);
        } else if (isDigit) {
            setRepeatCount(repeatCount() * 10 + (key - Qt::Key_0));
        }
        consumed = true;
    } else if (const QByteArray slot = mappedSlot(standardKeys_, code); !slot.isEmpty()) {
        runKeyCommand(slot);
        // A count the command did not take is dropped.
        setRepeatCount(0);
        consumed = true;
    } else if (repeatCount() != 0 && isDigit) {
        setRepeatCount(repeatCount() * 10 + (key - Qt::Key_0));
        consumed = true;
    } else {
        const QString text = event->text();
        const bool ctrl = mods & Qt::ControlModifier;
        const bool middleDot = key == Qt::Key_Space && ctrl && (mods & Qt::ShiftModifier);
        // DEL is a control character too, though not below 32.
        const bool printable = (!text.isEmpty() && text[0].unicode() >= 32 && text[0].unicode() != 0x7f) || middleDot;
        // A chord that nothing took (Ctrl+Alt+D, Ctrl+Alt+J) brings a control character as its
        // text; typed, it would hide in the source. Only a printable text is typed, which covers
        // the characters that Ctrl+Alt (AltGr) gives on some keyboards.
        if (!printable) {
            consumed = false;
        } else {
            consumed = true;
            typeKey(key, middleDot ? QString(QChar(0x00B7)) : text);
            armSuggestions = settingFlag(EnvironmentSettings::TextEditorSuggestCompletionWhileTyping)
                             || completionWasOpen;
        }
    }
    if (armSuggestions) {
        suggestionTimer_->setSingleShot(true);
        suggestionTimer_->start(0);
    }
    if (consumed && hasSelection())
        update();
    return consumed;
}

void CodeEdit::typeKey(int key, const QString &text)
{
    if (!canModify())
        return;
    if (options_.hideCursorWhenTyping)
        setCursor(Qt::BlankCursor);
    if (hasSelection() && key == Qt::Key_Slash && settingFlag(EnvironmentSettings::TextEditorAutoComment)) {
        swapCommentSelection();
    } else if (hasSelection() && settingFlag(EnvironmentSettings::TextEditorAutoSurround)
               && QStringLiteral("\"()<>{}").contains(text.left(1)) && text.size() == 1) {
        static const QString opens = QStringLiteral("\"(<{");
        static const QString closes = QStringLiteral("\")>}");
        const QChar c = text[0];
        const int pair = opens.contains(c) ? int(opens.indexOf(c)) : int(closes.indexOf(c));
        surround(QString(opens[pair]), QString(closes[pair]));
    } else {
        typeText(text);
    }
    if (options_.matchingMode != 0 && !text.isEmpty()) {
        highlightMatchingDelimiter(text[0]);
        if (delimiterHighlighted())
            update();
    }
}

// The mouse.

CodeBufferPosition CodeEdit::positionAt(const QPoint &point) const
{
    const int y = point.y() < 0 ? point.y() - 16 : point.y();
    const int line = y / std::max(1, lineHeight_) + topLine_;
    const int margin = textLeft();
    int display = 0;
    if (fixedPitch_ || !buffer_.lineAt(line)) {
        display = (point.x() + charWidth_ / 2 - margin - 1) / std::max(1, charWidth_) + leftColumn_;
    } else {
        const QString shown = displayText(buffer_.lineAt(line));
        const QFontMetrics metrics(baseFont_);
        int x0 = margin - charWidth_ * leftColumn_;
        int i = 0;
        for (; i < shown.size(); ++i) {
            const int w = metrics.horizontalAdvance(shown[i]);
            if (point.x() < x0 + w) {
                if (point.x() >= x0 + w / 2)
                    ++i;
                break;
            }
            x0 += w;
        }
        display = i;
        if (i == shown.size() && point.x() > x0)
            display += (point.x() - x0) / std::max(1, charWidth_);
    }
    return {line, fromScreenPosition(line, display).column};
}

bool CodeEdit::isInSelection(CodeBufferPosition pos) const
{
    return hasSelection() && selection_.begin() <= pos && pos < selection_.finish();
}

void CodeEdit::setMouseSelectionState(int state)
{
    mouseState_ = state;
    if (state != 0)
        pointerMoved_ = false;
}

void CodeEdit::stopMouseSelection()
{
    if (mouseState_ >= 1 && mouseState_ <= 3) {
        mouseTimer_->stop();
        mouseState_ = 0;
    }
}

void CodeEdit::startMouseTicks()
{
    mouseTimer_->setSingleShot(false);
    mouseTimer_->start(kMouseTickMs);
}

int CodeEdit::execTextDrag(QMimeData *data)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void CodeEdit::dragSelection()
{
    setMouseSelectionState(4);
    auto *data = new QMimeData;
    data->setText(buffer_.orderedText(selection_.anchor, selection_.end));
    const int action = execTextDrag(data);
    if (action == Qt::MoveAction && mouseState_ == 4 && canModify()) {
        // Moved into another window: the text leaves this one as one undoable step.
        beginTransaction(CodeEditTransaction::Delete);
        const CodeBufferPosition b = selection_.begin();
        deleteText(b, selection_.finish(), true);
        moveCaret(b);
        endEditOperation(ClearSelection);
    }
    if (mouseState_ == 4) {
        beginEdit();
        selection_.clear();
        endEditOperation(RepaintAll);
        mouseState_ = 0;
    }
}

void CodeEdit::runClickAction(QAction *action, const QPoint &globalPos)
{
    // The chords' "Go To Method" and "Go To Include" are these commands; their menus open at
    // the pointer rather than at the caret.
    const QString name = action->objectName();
    if (name == QLatin1String("EditFindMethod") || name == QLatin1String("EditFindInclude"))
        runNavigationAction(action, globalPos);
    else
        action->activate(QAction::Trigger);
}

void CodeEdit::mousePressEvent(QMouseEvent *event)
{
    chordTookContextMenu_ = false;
    pointer_ = event->position().toPoint();
    inMargin_ = false;
    const CodeBufferPosition p = positionAt(pointer_);
    const Qt::KeyboardModifiers mods = exactModifiers(event->modifiers());
    QAction *action = nullptr;
    if (event->button() == Qt::LeftButton) {
        if (mods == Qt::ControlModifier || mods == Qt::AltModifier)
            action = clickAction(Qt::LeftButton, mods);
        if (!action) {
            if (pointer_.x() < textLeft()) {
                inMargin_ = true;
                marginClicked(pointer_, p.line);
                event->accept();
                return;
            }
            if (dragDropEditing() && isInSelection(p)) {
                dragSelection();
                event->accept();
                return;
            }
            if (mods == Qt::ControlModifier) {
                selectByDoubleClick(p);
                event->accept();
                return;
            }
            beginFlaggedEdit(NoScroll);
            setMouseSelectionState(1);
            if (mods & Qt::ShiftModifier) {
                if (!hasSelection())
                    selection_ = {caret_, {}};
                moveCaretTo(p);
                endEditOperation(ExtendSelection | RepaintAll);
            } else {
                selection_.clear();
                moveCaretTo(p);
                selection_.anchor = caret_;
                endEditOperation(RepaintAll);
            }
            startMouseTicks();
            event->accept();
            return;
        }
    } else if (event->button() == Qt::RightButton) {
        if (mods == Qt::ShiftModifier || mods == Qt::ControlModifier || mods == Qt::AltModifier)
            action = clickAction(Qt::RightButton, mods);
    } else if (event->button() == Qt::MiddleButton) {
        if (mods == Qt::NoModifier || mods == Qt::ShiftModifier || mods == Qt::ControlModifier
            || mods == Qt::AltModifier)
            action = clickAction(Qt::MiddleButton, mods);
    } else {
        event->ignore();
        return;
    }
    beginFlaggedEdit(NoScroll);
    moveCaretTo(p);
    endEdit();
    if (action) {
        // The toolkit sends the context menu for a right press accepted or not: a chord that ran
        // a command has answered the click.
        chordTookContextMenu_ = event->button() == Qt::RightButton;
        runClickAction(action, event->globalPosition().toPoint());
        event->accept();
    } else {
        // Unaccepted, so the context menu follows.
        event->ignore();
    }
}

void CodeEdit::selectByDoubleClick(CodeBufferPosition p)
{
    beginEdit();
    moveCaretTo(p);
    const QString text = buffer_.lineText(caret_.line);
    const int c = caret_.column;
    if (c >= text.size() || text[c].isSpace()) {
        selectLine();
        setMouseSelectionState(3);
    } else {
        int start = c;
        int end = c + 1;
        if (isWordCharacter(text[c]))
            widenToWord(text, start, end);
        wordRange_ = {{caret_.line, start}, {caret_.line, end}};
        moveCaretTo(wordRange_.end);
        selection_ = wordRange_;
        setMouseSelectionState(2);
    }
    startMouseTicks();
    endEditOperation(RepaintAll);
}

void CodeEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pointer_ = event->position().toPoint();
    const CodeBufferPosition p = positionAt(pointer_);
    if (pointer_.x() < textLeft()) {
        inMargin_ = true;
        marginClicked(pointer_, p.line);
    } else {
        selectByDoubleClick(p);
    }
    event->accept();
}

void CodeEdit::mouseMoveEvent(QMouseEvent *event)
{
    pointer_ = event->position().toPoint();
    pointerMoved_ = true;
    const CodeBufferPosition p = positionAt(pointer_);
    if (pointer_.x() < textLeft() || !rect().contains(pointer_))
        setCursor(Qt::ArrowCursor);
    else if (dragDropEditing() && mouseState_ == 0 && isInSelection(p))
        setCursor(Qt::ArrowCursor);
    else
        setCursor(options_.ibeamCursor ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (exactModifiers(event->modifiers()) == Qt::ControlModifier)
        ctrlMouseMove(pointer_);
    if (mouseState_ >= 1 && mouseState_ <= 3 && !testCaretVisible(p))
        mouseTick();
}

void CodeEdit::mouseTick()
{
    if (!pointerMoved_ || mouseState_ == 0 || mouseState_ == 4)
        return;
    CodeBufferPosition p = positionAt(pointer_);
    p.line = std::max(p.line, 0);
    p.column = std::max(p.column, 0);
    const CodeEditSelection before = selection_;
    beginEdit();
    if (mouseState_ == 1) {
        moveCaretTo(p);
        if (selection_.anchor.isNull())
            selection_.anchor = caret_;
        selection_.end = caret_;
    } else if (mouseState_ == 2) {
        const CodeBufferPosition ws = wordRange_.begin();
        const CodeBufferPosition we = wordRange_.finish();
        const QString text = buffer_.lineText(std::min(p.line, std::max(0, buffer_.lineCount() - 1)));
        auto onWord = [&](int column) { return column >= 0 && column < text.size() && isWordCharacter(text[column]); };
        if (p < ws) {
            if (onWord(p.column))
                while (p.column > 0 && onWord(p.column - 1))
                    --p.column;
            moveCaretTo(p);
            selection_ = {caret_, we};
        } else if (we < p) {
            if (onWord(p.column))
                while (onWord(p.column))
                    ++p.column;
            moveCaretTo(p);
            selection_ = {ws, caret_};
        } else {
            moveCaretTo(we);
            selection_ = {ws, we};
        }
    } else if (mouseState_ == 3) {
        moveCaretTo(p);
        const int a = selection_.anchor.isNull() ? caret_.line : selection_.anchor.line;
        if (caret_ < selection_.anchor)
            selection_ = {{a, int(buffer_.lineText(a).size())}, {caret_.line, 0}};
        else
            selection_ = {{a, 0}, {caret_.line + 1, 0}};
    }
    const bool changed = selection_.anchor != before.anchor || selection_.end != before.end;
    endEditOperation(changed ? RepaintAll : 0);
}

void CodeEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pointer_ = event->position().toPoint();
    if (!inMargin_) {
        if (selection_.end.isNull() || (hasSelection() && selection_.anchor == selection_.end)) {
            selection_.clear();
        } else if (hasSelection()) {
            if (settingFlag(EnvironmentSettings::TextEditorCopyOnMouseSelect))
                QGuiApplication::clipboard()->setText(buffer_.orderedText(selection_.anchor, selection_.end));
            selectionFinished(event->globalPosition().toPoint());
        }
    }
    stopMouseSelection();
    event->accept();
}

void CodeEdit::wheelEvent(QWheelEvent *event)
{
    hideDiagnosticPopup();
    hideCompletionPopup();
    const Qt::KeyboardModifiers mods = exactModifiers(event->modifiers());
    const QPoint angle = event->angleDelta();
    // Some systems turn a vertical wheel with Alt into a horizontal one.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (mods & Qt::AltModifier) {
        delta < 0 ? pageDown() : pageUp();
    } else if (mods & Qt::ControlModifier) {
        if (settingFlag(EnvironmentSettings::TextEditorMouseWheelAdjustsFontSize)) {
            zoomPoint_ = event->position().toPoint();
            delta < 0 ? decreaseTextSize() : increaseTextSize();
            showTextSizePopup(event->globalPosition().toPoint());
        }
    } else if (angle.y() != 0) {
        int n = QApplication::wheelScrollLines();
        if (n <= 0)
            n = 3;
        wheelRemainder_ += angle.y();
        const int c = wheelRemainder_ * n / 120;
        if (c != 0) {
            wheelRemainder_ -= c * 120 / n;
            setTopLine(topLine_ - c);
        }
    } else if (angle.x() != 0) {
        setLeftColumn(leftColumn_ - angle.x() / 120);
    }
    event->accept();
}

void CodeEdit::showTip(const QPoint &position, const QRect &area, const QString &text)
{
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(mapToGlobal(position), text, this, area);
}

void CodeEdit::showTextSizePopup(const QPoint &globalPos)
{
    if (QWidget *open = textSizePopup_.data()) {
        if (auto *slider = open->findChild<QSlider *>()) {
            const QSignalBlocker blocker(slider);
            slider->setValue(baseFont_.pointSize());
        }
        return;
    }
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QHBoxLayout(popup);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *sizer = new KestSlider(popup, QStringLiteral("TextSizePopup"));
    QSlider *slider = sizer->slider();
    slider->setFixedSize(100, 20);
    slider->setRange(6, 36);
    slider->setPageStep(3);
    slider->setValue(baseFont_.pointSize());
    connect(slider, &QSlider::valueChanged, this, &CodeEdit::setFontSize);
    auto *keep = new QToolButton(popup);
    keep->setAutoRaise(true);
    keep->setText(QStringLiteral("OK"));
    keep->setToolTip(QStringLiteral("Make text size change permanent"));
    connect(keep, &QToolButton::clicked, this, &CodeEdit::saveTextSize);
    layout->addWidget(sizer);
    layout->addWidget(keep);
    textSizePopup_ = popup;
    popup->move(globalPos + QPoint(10, -40));
    popup->show();
}

void CodeEdit::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    leaveHover();
}

bool CodeEdit::focusNextPrevChild(bool)
{
    setFocus();
    return true;
}

QVariant CodeEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return caretRect(caret_);
    if (query == Qt::ImEnabled)
        return isEditable();
    return QWidget::inputMethodQuery(query);
}

void CodeEdit::showSuggestions()
{
    suggestionTimer_->setSingleShot(true);
    suggestionTimer_->start(0);
}

bool CodeEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Straight to the key handler, so that Tab and Back-tab never leave the editor.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool consumed = handleKeyPress(key);
        key->setAccepted(consumed);
        return consumed;
    }
    case QEvent::KeyRelease:
        // The press did the work; the release belongs to the editor as well.
        event->accept();
        return true;
    case QEvent::ContextMenu:
        if (chordTookContextMenu_ && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse) {
            chordTookContextMenu_ = false;
            event->accept();
            return true;
        }
        return QWidget::event(event);
    case QEvent::InputMethod: {
        auto *im = static_cast<QInputMethodEvent *>(event);
        if (!im->commitString().isEmpty())
            typeKey(0, im->commitString());
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

// Keystroke macros.

void CodeEdit::playKeystrokeMacro()
{
    if (KeystrokeMacro::state() == KeystrokeMacro::Recording)
        return;
    // A copy: a command may start a new recording.
    const QList<KeystrokeMacroEntry> entries = KeystrokeMacro::entries();
    for (const KeystrokeMacroEntry &entry : entries) {
        if (entry.command == CmdInsertText) {
            typeText(entry.text);
        } else if (const char *slot = commandSlotSignature(entry.command)) {
            runKeyCommand(QByteArray(slot));
        }
    }
}
