#include "ide/editor/CodeEditFindDialogs.h"

#include "ide/editor/CodeEdit.h"
#include "properties/EnvironmentSettings.h"
#include "properties/FindOptions.h"
#include "properties/PropertyValue.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CodeEditFindDialog::CodeEditFindDialog(CodeEdit *editor, int mode, const QString &name) : QDialog(editor)
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(mode == 1 ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto *layout = new QVBoxLayout(this);
    findEdit_ = new QLineEdit(this);
    findEdit_->setObjectName(QStringLiteral("find-text"));
    replaceEdit_ = new QLineEdit(this);
    replaceEdit_->setObjectName(QStringLiteral("replace-text"));
    replaceEdit_->setVisible(mode == 1);
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word"), this);
    regExp_ = new QCheckBox(QStringLiteral("Use &regular expressions"), this);
    selectionOnly_ = new QCheckBox(QStringLiteral("&Selection only"), this);
    selectionOnly_->setObjectName(QStringLiteral("selection-only"));
    if (EnvironmentSettings *settings = environmentSettings()) {
        FindOptions options;
        settings->currentFindOptions(options);
        findEdit_->setText(options.findText);
        replaceEdit_->setText(options.replaceText);
        matchCase_->setChecked(options.flags & FindParameters::MatchCase);
        wholeWord_->setChecked(options.flags & FindParameters::WholeWord);
        regExp_->setChecked(options.flags & FindParameters::Regexp);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{findEdit_, replaceEdit_, matchCase_, wholeWord_, regExp_,
                                                         selectionOnly_})
        layout->addWidget(w);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto button = [&](const char *text, const char *objectName, void (CodeEditFindDialog::*signal)(), bool shown) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setVisible(shown);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, signal] {
            storeOptions();
            emit(this->*signal)();
        });
    };
    button("Find &Next", "find-next", &CodeEditFindDialog::findNext, true);
    button("Find &Previous", "find-prev", &CodeEditFindDialog::findPrev, true);
    button("&Mark All", "mark-all", &CodeEditFindDialog::markAll, true);
    button("&Replace", "replace", &CodeEditFindDialog::replace, mode == 1);
    button("Replace &All", "replace-all", &CodeEditFindDialog::replaceAll, mode == 1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    buttons->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool CodeEditFindDialog::selectionOnly() const { return selectionOnly_->isChecked(); }
void CodeEditFindDialog::setSelectionOnly(bool on) { selectionOnly_->setChecked(on); }

void CodeEditFindDialog::storeOptions()
{
    EnvironmentSettings *settings = environmentSettings();
    if (!settings)
        return;
    CodeEdit::addFindHistory(findEdit_->text());
    if (PropertyValue *replaces = settings->findSetting(QStringLiteral("Text Editor/Replace/History"))) {
        QStringList list = replaces->toStringList(true);
        list.removeAll(replaceEdit_->text());
        list.prepend(replaceEdit_->text());
        replaces->setValue(list.mid(0, 10));
    }
    const struct {
        const char *key;
        QCheckBox *box;
    } flags[] = {{"Text Editor/Find/Match Case", matchCase_},
                 {"Text Editor/Find/Match Whole Word", wholeWord_},
                 {"Text Editor/Find/Use RegExp", regExp_}};
    for (const auto &flag : flags)
        if (PropertyValue *value = settings->findSetting(QLatin1String(flag.key)))
            value->setValue(flag.box->isChecked());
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
