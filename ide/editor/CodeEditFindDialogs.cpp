#include "ide/editor/CodeEditFindDialogs.h"

#include "core/FindParameters.h"
#include "ide/editor/CodeEdit.h"
#include "ide/search/gui/FindComboBox.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestFrame.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A check box that is the Boolean setting: it shows the setting and changes it at once.
QCheckBox *settingCheckBox(const QString &text, EnvironmentSettings *settings, const char *key, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(key));
    EnvironmentPropertyValue *value = settings ? settings->catalogueSetting(QLatin1String(key)) : nullptr;
    if (!value)
        return box;
    box->setChecked(value->toBool());
    QObject::connect(box, &QCheckBox::toggled, value, [value](bool on) {
        if (value->toBool() != on)
            value->setValue(on);
    });
    QObject::connect(value, &EnvironmentPropertyValue::changed, box,
                     [box](EnvironmentPropertyValue *changed) { box->setChecked(changed->toBool()); });
    return box;
}

} // namespace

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
        settingCheckBox(QStringLiteral("Match &whole word only"), settings_, "Text Editor/Find/Match Whole Word", content));
    panel->contentLayout()->addWidget(
        settingCheckBox(QStringLiteral("Match &case"), settings_, "Text Editor/Find/Match Case", content));
    panel->contentLayout()->addWidget(
        settingCheckBox(QStringLiteral("Re&gular expression"), settings_, "Text Editor/Find/Use RegExp", content));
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
    DisclosureWidget *disclosure = extensionPanel()->disclosureWidget();
    QString text = QStringLiteral("Fin&d options:");
    if (disclosure->isConcealed()) {
        FindParameters options;
        if (settings_)
            settings_->currentFindOptions(options);
        text += QLatin1Char(' ') + options.describe();
    }
    disclosure->setText(text);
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

CodeEditFindIncrementalDialog::CodeEditFindIncrementalDialog(CodeEdit *editor) : QFrame(editor)
{
    setObjectName(QStringLiteral("incremental-find"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("incremental-find-text"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("incremental-find-count"));
    count_->setMinimumWidth(70);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(edit_, 1);
    layout->addWidget(count_);
    setFocusProxy(edit_);
}
