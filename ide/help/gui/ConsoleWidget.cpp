#include "ide/help/gui/ConsoleWidget.h"

#include "kit/KestListBox.h"
#include "kit/KestPopupMenu.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

ConsoleWidget::ConsoleWidget(QWidget *parent, PropertyValue *historySetting, ConsoleCompletionSource *completion)
    : TextLogWidget(parent), m_completion(completion), m_historySetting(historySetting)
{
    setCursor(Qt::IBeamCursor);
    setCanPaste(true);
    if (m_historySetting) {
        m_history = m_historySetting->toStringList();
        m_historyIndex = int(m_history.size());
    }
}

ConsoleWidget::~ConsoleWidget()
{
    if (m_popup)
        m_popup->removeEventFilter(this);
}

void ConsoleWidget::setInput(const QString &text, int cursor)
{
    if (!m_inputActive)
        return;
    m_input = text;
    m_inputCursor = cursor;
    setLastLineText(m_prompt + text);
    beginUpdate();
    setCursorPosition({lineCount() - 1, int(m_prompt.size()) + cursor});
    const int length = int(lineText(lineCount() - 1).size());
    if (length > widestLineWidth()) {
        setWidestLineWidth(length);
        layoutScrollBars();
    }
    ensureCursorVisible();
    endUpdate(0);
}

void ConsoleWidget::startInput()
{
    startInput(QString());
}

void ConsoleWidget::startInput(const QString &prompt)
{
    m_prompt = prompt;
    m_inputActive = true;
    m_inputCursor = 0;
    if (!lineText(lineCount() - 1).isEmpty())
        appendText(QStringLiteral("\n"));
    setInputString(QString());
}

void ConsoleWidget::setInputString(const QString &text)
{
    setInput(text, int(text.size()));
}

void ConsoleWidget::lineStart()
{
    setInput(m_input, 0);
}

void ConsoleWidget::lineEnd()
{
    setInput(m_input, int(m_input.size()));
}

void ConsoleWidget::del()
{
    setInput(m_input.left(m_inputCursor) + m_input.mid(m_inputCursor + 1), m_inputCursor);
}

void ConsoleWidget::deleteBack()
{
    if (m_inputCursor > 0)
        setInput(m_input.left(m_inputCursor - 1) + m_input.mid(m_inputCursor), m_inputCursor - 1);
}

void ConsoleWidget::overwriteToggle()
{
    m_overwrite = !m_overwrite;
    setCursorStyle(m_overwrite ? 1 : 3);
}

void ConsoleWidget::insertCharacter(char ch)
{
    if (ch >= 32 && ch <= 126) {
        QString text = m_input;
        if (m_overwrite && m_inputCursor < text.size())
            text[m_inputCursor] = QLatin1Char(ch);
        else
            text.insert(m_inputCursor, QLatin1Char(ch));
        setInput(text, m_inputCursor + 1);
    } else if (ch == 13) {
        submitInput();
    }
}

void ConsoleWidget::pasteText(const QString &text)
{
    if (text.isEmpty())
        return;
    beginUpdate();
    for (const char ch : text.toLatin1())
        insertCharacter(ch);
    endUpdate(0);
}

void ConsoleWidget::submitInput()
{
    m_inputActive = false;
    if (m_newlineAfterInput)
        appendText(QStringLiteral("\n"));
    m_inputCursor = 0;
    if (!m_input.isEmpty() && (m_history.isEmpty() || m_history.last() != m_input)) {
        m_history.append(m_input);
        if (m_historySetting)
            m_historySetting->setValue(m_history);
    }
    m_historyIndex = int(m_history.size());
    const QString submitted = m_input;
    emit inputReady(submitted);
}

void ConsoleWidget::historySelected(int index)
{
    if (index < 0 || index >= m_history.size())
        return;
    m_historyIndex = index;
    setInputString(m_history[index]);
}

void ConsoleWidget::addHistoryMenu(QMenu *menu)
{
    if (m_history.isEmpty() || !menu)
        return;
    auto *sub = new KestPopupMenu(menu);
    for (int i = int(m_history.size()) - 1; i >= 0; --i)
        sub->addAction(m_history[i], this, [this, i] { historySelected(i); });
    sub->setTitle(tr("History"));
    menu->addMenu(sub);
}

void ConsoleWidget::clear()
{
    TextLogWidget::clear();
    startInput(m_prompt);
}

// Tab completes while typing instead of moving the focus on.
bool ConsoleWidget::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_inputActive
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return TextLogWidget::event(event);
}

void ConsoleWidget::keyPressEvent(QKeyEvent *event)
{
    TextLogWidget::keyPressEvent(event);
    if (!m_inputActive || isModifierKey(event->key()))
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        break;
    case Qt::Key_Tab:
        if (m_completion)
            complete();
        break;
    case Qt::Key_Backspace:
        deleteBack();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        submitInput();
        break;
    case Qt::Key_Insert:
        overwriteToggle();
        break;
    case Qt::Key_Delete:
        del();
        break;
    case Qt::Key_Home:
        lineStart();
        break;
    case Qt::Key_End:
        break;
    case Qt::Key_Left:
        setInput(m_input, std::max(m_inputCursor - 1, 0));
        break;
    case Qt::Key_Right:
        setInput(m_input, std::min(m_inputCursor + 1, int(m_input.size())));
        break;
    case Qt::Key_Up:
        if (m_historyIndex > 0)
            setInputString(m_history[--m_historyIndex]);
        break;
    case Qt::Key_Down:
        if (m_historyIndex < m_history.size() - 1) {
            setInputString(m_history[++m_historyIndex]);
        } else if (m_historyIndex == m_history.size() - 1) {
            m_historyIndex = int(m_history.size());
            setInputString(QString());
        }
        break;
    default: {
        const QString text = event->text();
        if (isPrintableCharacter(text))
            pasteText(text);
        break;
    }
    }
    update();
}

void ConsoleWidget::complete()
{
    const QString prefix = m_input.left(m_inputCursor);
    m_wordStart = int(prefix.size()) - 1;
    while (m_wordStart >= 0 && !prefix[m_wordStart].isSpace())
        --m_wordStart;
    const QString word = prefix.mid(m_wordStart + 1);
    const QStringList candidates = m_completion->candidates(word);
    if (candidates.isEmpty())
        return;
    const QString &first = candidates.first();
    int common = int(first.size());
    for (int c = 1; c < candidates.size(); ++c) {
        const QString &other = candidates[c];
        int k = 0;
        while (k < common && k < other.size() && first[k].toLower() == other[k].toLower())
            ++k;
        common = k;
    }
    if (common == word.size() && candidates.size() > 1) {
        showPopup(candidates);
        return;
    }
    const QString text = m_input.left(m_wordStart + 1) + first.left(common)
        + (candidates.size() == 1 ? QStringLiteral(" ") : QString());
    setInputString(text);
}

void ConsoleWidget::showPopup(const QStringList &candidates)
{
    hidePopup();
    delete m_popup;
    m_popup = new KestListBox(this, QStringLiteral("console-completion"), Qt::Popup);
    m_popup->installEventFilter(this);
    m_popup->viewport()->installEventFilter(this);
    m_popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_popup->setLineWidth(1);
    m_popup->addItems(candidates);
    m_popupTracking = false;
    // As large as its entries, up to ten rows.
    const int rows = std::min(int(candidates.size()), 10);
    const int frame = 2 * m_popup->frameWidth();
    m_popup->resize(std::max(m_popup->sizeHintForColumn(0) + frame + 8, 60),
                    rows * std::max(m_popup->sizeHintForRow(0), 1) + frame);
    m_popup->move(mapToGlobal(cursorPoint()));
    m_popup->setCurrentRow(0);
    connect(m_popup, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { completionSelected(item->text()); });
    m_popup->show();
    m_popup->setFocus();
}

void ConsoleWidget::completionSelected(const QString &text)
{
    hidePopup();
    setInputString(m_input.left(m_wordStart + 1) + text + QLatin1Char(' '));
}

void ConsoleWidget::hidePopup()
{
    if (!m_popup)
        return;
    m_popup->removeEventFilter(this);
    m_popup->viewport()->removeEventFilter(this);
    m_popup->hide();
}

bool ConsoleWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_popup || (watched != m_popup && watched != m_popup->viewport()))
        return TextLogWidget::eventFilter(watched, event);
    const QRect area(m_popup->mapToGlobal(QPoint(0, 0)), m_popup->size());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!area.contains(mouse->globalPosition().toPoint())) {
            hidePopup();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (area.contains(mouse->globalPosition().toPoint())) {
            // A single click chooses the entry under the pointer.
            if (QListWidgetItem *item = m_popup->itemAt(m_popup->viewport()->mapFromGlobal(
                    mouse->globalPosition().toPoint())))
                completionSelected(item->text());
            return true;
        }
        if (m_popupTracking)
            hidePopup();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_popupTracking && area.contains(mouse->globalPosition().toPoint()))
            m_popupTracking = true;
        if (m_popupTracking && mouse->buttons() == Qt::NoButton
            && QApplication::widgetAt(mouse->globalPosition().toPoint()) == m_popup->viewport()) {
            if (QListWidgetItem *item = m_popup->itemAt(m_popup->viewport()->mapFromGlobal(
                    mouse->globalPosition().toPoint())))
                m_popup->setCurrentItem(item);
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QListWidgetItem *item = m_popup->currentItem())
                completionSelected(item->text());
            return true;
        }
        if (key->key() == Qt::Key_Escape
            || ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && (key->modifiers() & Qt::AltModifier))) {
            hidePopup();
            return true;
        }
        break;
    }
    case QEvent::Hide:
        hidePopup();
        break;
    default:
        break;
    }
    return TextLogWidget::eventFilter(watched, event);
}
