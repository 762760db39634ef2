#include "ide/editor/CodeEditFindDialogs.h"

#include "core/FindParameters.h"
#include "ide/editor/CodeEdit.h"
#include "ide/search/gui/FindComboBox.h"
#include "ide/search/gui/FindDialog.h"
#include "ide/search/gui/SearchHistory.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/PropertyCheckBox.h"
#include "kit/SearchBox.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestFrame.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

CodeEditFindDialog::CodeEditFindDialog(CodeEdit *editor, bool replaceMode, EnvironmentSettings *settings,
                                       QWidget *parent, const QString &name, bool modal, Qt::WindowFlags flags)
    : KestDialog(parent, name, modal, QString(), QSize(-1, -1), flags),
      editor_(editor), settings_(settings), replaceMode_(replaceMode)
{
    selectionMode_ = editor_ && editor_->hasSelection()
                     && editor_->selection().begin().line != editor_->selection().finish().line;
    setCaption(!replaceMode_ ? QStringLiteral("Find")
                             : selectionMode_ ? QStringLiteral("Replace in Selection") : QStringLiteral("Replace"));

    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(10, 10, 10, 10);
    auto *findLabel = new QLabel(QStringLiteral("&Find:"), mainFrame());
    findLabel->setObjectName(QStringLiteral("code-edit-find-dialog-find-label"));
    find_ = new FindStringComboBox(settings_, mainFrame(), QStringLiteral("code-edit-find-dialog-find-combo:flat"));
    find_->setFixedWidth(360);
    findLabel->setBuddy(find_);
    layout->addWidget(findLabel);
    layout->addWidget(find_);
    if (replaceMode_) {
        layout->addSpacing(5);
        auto *replaceLabel = new QLabel(QStringLiteral("R&eplace with:"), mainFrame());
        replaceLabel->setObjectName(QStringLiteral("code-Edit-find-dialog-replace-label"));
        replace_ = new ReplaceStringComboBox(settings_, mainFrame(),
                                             QStringLiteral("code-edit-find-dialog-replace-combo:flat"));
        replace_->setFixedWidth(360);
        replaceLabel->setBuddy(replace_);
        layout->addWidget(replaceLabel);
        layout->addWidget(replace_);
    }
    layout->addSpacing(10);
    DisclosurePanel *panel = extensionPanel();
    layout->addWidget(panel);
    panel->contentLayout()->setContentsMargins(2, 2, 2, 2);
    panel->contentLayout()->setSpacing(0);
    QWidget *content = panel->contentFrame();
    panel->contentLayout()->addWidget(
        findOptionBox(QStringLiteral("Match &whole word only"), settings_, "Text Editor/Find/Match Whole Word", content));
    panel->contentLayout()->addWidget(
        findOptionBox(QStringLiteral("Match &case"), settings_, "Text Editor/Find/Match Case", content));
    panel->contentLayout()->addWidget(
        findOptionBox(QStringLiteral("Re&gular expression"), settings_, "Text Editor/Find/Use RegExp", content));
    if (replaceMode_ && selectionMode_) {
        selection_ = new QCheckBox(QStringLiteral("Replace in &selection"), content);
        selection_->setObjectName(QStringLiteral("replace-in-selection"));
        selection_->setChecked(true);
        panel->contentLayout()->addWidget(selection_);
        connect(selection_, &QCheckBox::toggled, this, &CodeEditFindDialog::updateButtons);
    }

    auto *row = new QHBoxLayout(buttonFrame());
    row->setContentsMargins(11, 11, 11, 11);
    row->setSpacing(8);
    auto button = [this, row](const char *text, const char *objectName, void (CodeEditFindDialog::*slot)()) {
        auto *b = new QPushButton(QString::fromLatin1(text), buttonFrame());
        b->setObjectName(QString::fromLatin1(objectName));
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    if (replaceMode_)
        replaceAll_ = button("Replace &All", "find-dialog-replace-all", &CodeEditFindDialog::replaceAllClicked);
    else
        markAll_ = button("&Mark All", "Mark All", &CodeEditFindDialog::markAllClicked);
    row->addStretch(100);
    prev_ = button("< &Prev", "find-dialog-prev", &CodeEditFindDialog::findPrevClicked);
    next_ = button("&Next >", "find-dialog-find", &CodeEditFindDialog::findNextClicked);
    if (replaceMode_)
        replaceButton_ = button("&Replace", "find-dialog-replace", &CodeEditFindDialog::replaceClicked);
    next_->setDefault(true);
    connect(find_, &FindComboBox::textChanged, this, &CodeEditFindDialog::searchStringChanged);
    connect(panel->disclosureWidget(), &DisclosureWidget::revealed, this, &CodeEditFindDialog::updateOptionsHeader);
    connect(panel->disclosureWidget(), &DisclosureWidget::concealed, this, &CodeEditFindDialog::updateOptionsHeader);
    followFindOptions(panel->disclosureWidget(), settings_);
    if (replace_) {
        // The replacement follows the find text in the Tab order; the fragment buttons come
        // after both fields.
        setTabOrder(find_->comboBox(), replace_->comboBox());
        setTabOrder(replace_->comboBox(), find_->fragmentButton());
        setTabOrder(find_->fragmentButton(), replace_->fragmentButton());
    }

    modeChanged();
    updateOptionsHeader();
    if (!selectionMode_ && editor_) {
        const QString word = editor_->selectedTextOrWord();
        if (!word.isEmpty())
            find_->setCurrentText(word);
    }
}

bool CodeEditFindDialog::replaceInSelection() const { return selection_ && selection_->isChecked(); }

void CodeEditFindDialog::focusFindField() { find_->setFocus(); }

void CodeEditFindDialog::toggleExtension()
{
    KestDialog::toggleExtension();
    updateOptionsHeader();
}

void CodeEditFindDialog::updateOptionsHeader()
{
    showFindOptionsHeader(extensionPanel()->disclosureWidget(), settings_);
}

void CodeEditFindDialog::updateButtons()
{
    const bool writable = editor_ && !editor_->isReadOnly();
    const bool hasText = !find_->currentText().isEmpty();
    if (replaceInSelection()) {
        next_->setEnabled(false);
        prev_->setEnabled(false);
        if (replaceButton_)
            replaceButton_->setEnabled(false);
    } else {
        next_->setEnabled(hasText);
        prev_->setEnabled(hasText);
        if (replaceButton_)
            replaceButton_->setEnabled(writable && hasText);
    }
    if (replaceAll_)
        replaceAll_->setEnabled(writable && hasText);
    if (markAll_)
        markAll_->setEnabled(hasText);
}

void CodeEditFindDialog::searchStringChanged(const QString &)
{
    if (editor_ && replaceInSelection() && replaceAll_) {
        next_->setDefault(false);
        replaceAll_->setDefault(true);
    }
    updateButtons();
}

void CodeEditFindDialog::update() { searchStringChanged(find_->currentText()); }
void CodeEditFindDialog::modeChanged() { update(); }

void CodeEditFindDialog::appendHistory()
{
    find_->appendHistory();
    if (replace_)
        replace_->appendHistory();
}

void CodeEditFindDialog::findNextClicked()
{
    appendHistory();
    update();
    emit findNext();
}

void CodeEditFindDialog::findPrevClicked()
{
    appendHistory();
    update();
    emit findPrev();
}

void CodeEditFindDialog::replaceClicked()
{
    appendHistory();
    update();
    emit replace();
}

void CodeEditFindDialog::replaceAllClicked()
{
    appendHistory();
    update();
    emit replaceAll();
}

void CodeEditFindDialog::markAllClicked()
{
    appendHistory();
    update();
    emit markAll();
}

CodeEditFindIncrementalDialog::CodeEditFindIncrementalDialog(CodeEdit *editor, EnvironmentSettings *settings,
                                                             QWidget *parent, const QString &name,
                                                             Qt::WindowFlags flags)
    : KestFrame(parent, name, flags), editor_(editor), settings_(settings)
{
    setFrameStyle(QFrame::NoFrame);
    startLine_ = editor_->caret().line;
    startColumn_ = editor_->caret().column;
    box_ = new SearchBox(this, QString(), SearchBox::CloseButton);
    box_->setHintText(QStringLiteral("Find"));
    box_->lineEdit()->setObjectName(QStringLiteral("incremental-find-text"));
    box_->lineEdit()->setShowDescriptionWhenFocused(true);
    box_->lineEdit()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(box_);
    connect(box_->lineEdit(), &QLineEdit::textChanged, this, &CodeEditFindIncrementalDialog::textChanged);
    connect(box_, &SearchBox::closeClicked, this, &QWidget::close);
    setFocusProxy(box_->lineEdit());
}

KestLineEdit *CodeEditFindIncrementalDialog::lineEdit() const { return box_->lineEdit(); }

void CodeEditFindIncrementalDialog::showCount(const QString &text)
{
    box_->setBadgeText(QStringLiteral("%1 of %2").arg(editor_->occurrenceIndex(text)).arg(matchCount_));
}

void CodeEditFindIncrementalDialog::setText(const QString &text)
{
    {
        const QSignalBlocker blocker(box_->lineEdit());
        box_->lineEdit()->setText(text);
        box_->lineEdit()->selectAll();
    }
    matchCount_ = editor_->countOccurrences(text);
    FindParameters last;
    last.flags = FindParameters::WrapAround;
    last.findText = text;
    CodeEdit::setLastSearch(last);
    if (text.isEmpty())
        box_->setBadgeText(QString());
    else if (matchCount_ > 0)
        showCount(text);
    else
        box_->setBadgeText(QStringLiteral("0 of 0"));
    if (text.isEmpty() || matchCount_ <= 0)
        CodeEdit::setLastSearch(FindParameters());
    editor_->update();
}

void CodeEditFindIncrementalDialog::textChanged()
{
    const QString text = box_->lineEdit()->text();
    returnToStart();
    matchCount_ = editor_->countOccurrences(text);
    findNext();
}

void CodeEditFindIncrementalDialog::findNext() { find(box_->lineEdit()->text(), false); }
void CodeEditFindIncrementalDialog::findPrev() { find(box_->lineEdit()->text(), true); }

void CodeEditFindIncrementalDialog::returnToStart()
{
    editor_->beginFlaggedEdit(CodeEditCore::RepaintAll | CodeEditCore::ClearSelection);
    editor_->moveCaretTo({startLine_, startColumn_});
    editor_->endEdit();
}

void CodeEditFindIncrementalDialog::find(const QString &text, bool backwards)
{
    for (const char *key : {"Text Editor/Find/Match Case", "Text Editor/Find/Match Whole Word",
                            "Text Editor/Find/Use RegExp"})
        if (EnvironmentPropertyValue *value = settings_ ? settings_->catalogueSetting(QLatin1String(key)) : nullptr)
            if (value->toBool())
                value->setValue(false);
    if (text.isEmpty()) {
        box_->setBadgeText(QString());
        returnToStart();
        CodeEdit::setLastSearch(FindParameters());
        editor_->update();
        return;
    }
    FindParameters p;
    p.flags = FindParameters::WrapAround | (backwards ? quint32(FindParameters::Backwards) : 0u);
    p.findText = text;
    if (!editor_->find({startLine_, startColumn_}, text, p))
        returnToStart();
    if (editor_->countOccurrences(text) == 0) {
        box_->setBadge(QStringLiteral("No match"), KestLinearGradient(0xF01));
        CodeEdit::setLastSearch(FindParameters());
        editor_->update();
    } else {
        showCount(text);
    }
}

void CodeEditFindIncrementalDialog::recordText()
{
    if (settings_)
        addToHistory(settings_->catalogueSetting(QStringLiteral("Text Editor/Find/History")), box_->lineEdit()->text(),
                     false);
}

bool CodeEditFindIncrementalDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_->lineEdit())
        return KestFrame::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Alt) {
            keyReleaseEvent(key);
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = key->key();
    if (code != Qt::Key_Alt && (key->modifiers() & Qt::AltModifier))
        altState_ = 2;
    if (code == Qt::Key_Escape) {
        recordText();
        close();
        return false;
    }
    if (code == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
        key->accept();
        close();
        // The dialog runs modally; it opens once this key has been handled.
        QMetaObject::invokeMethod(editor_, "findDialog", Qt::QueuedConnection);
        return true;
    }
    if ((code == Qt::Key_Left || code == Qt::Key_Right) && stepped_) {
        recordText();
        close();
        return false;
    }
    if (code == Qt::Key_Up || code == Qt::Key_Down) {
        recordText();
        close();
        return false;
    }
    // The line edit would take these for focus moves or leave them unhandled: the bar's own.
    return handleKey(key);
}

bool CodeEditFindIncrementalDialog::handleKey(QKeyEvent *event)
{
    const int code = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool forward = code == Qt::Key_Tab || (code == Qt::Key_F3 && mods == Qt::NoModifier)
                         || (code == Qt::Key_G && mods == Qt::ControlModifier);
    const bool backward = code == Qt::Key_Backtab || (code == Qt::Key_F3 && mods == Qt::ShiftModifier);
    if (forward || backward) {
        stepped_ = true;
        event->accept();
        if (matchCount_ <= 0)
            return true;
        CodeBufferPosition from = editor_->hasSelection() ? editor_->selection().anchor : editor_->caret();
        if (forward) {
            from.column += 1;
            startLine_ = from.line;
            startColumn_ = from.column;
            editor_->moveCaretTo(from);
            recordText();
            findNext();
        } else {
            from.column = std::max(0, from.column - 1);
            startLine_ = from.line;
            startColumn_ = from.column;
            recordText();
            findPrev();
        }
        return true;
    }
    if (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_PageUp || code == Qt::Key_PageDown) {
        recordText();
        event->accept();
        close();
        return true;
    }
    if (code == Qt::Key_Alt) {
        altState_ = 1;
        event->ignore();
        return false;
    }
    stepped_ = false;
    return false;
}

void CodeEditFindIncrementalDialog::keyPressEvent(QKeyEvent *event)
{
    const int code = event->key();
    if ((code == Qt::Key_Left || code == Qt::Key_Right || code == Qt::Key_Up || code == Qt::Key_Down) && stepped_) {
        recordText();
        event->accept();
        close();
        return;
    }
    if (!handleKey(event))
        KestFrame::keyPressEvent(event);
}

void CodeEditFindIncrementalDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Alt) {
        KestFrame::keyReleaseEvent(event);
        return;
    }
    const bool alone = altState_ == 1;
    altState_ = 0;
    if (alone) {
        if (!box_->lineEdit()->text().isEmpty())
            recordText();
        close();
    }
}
