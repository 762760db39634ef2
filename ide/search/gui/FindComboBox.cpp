#include "ide/search/gui/FindComboBox.h"

#include "ide/search/gui/SearchHistory.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

FindComboBox::FindComboBox(EnvironmentPropertyValue *history, EnvironmentPropertyValue *regexp, QWidget *parent,
                           bool allowEmpty, const QString &name)
    : QWidget(parent), history_(history), regexp_(regexp), allowEmpty_(allowEmpty)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    combo_ = new KestComboBox(true, this, name);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(combo_, 100);
    button_ = new QToolButton(this);
    button_->setObjectName(name);
    button_->setArrowType(Qt::RightArrow);
    button_->setFixedWidth(18);
    button_->setAutoRaise(name.endsWith(QLatin1String(":flat")));
    layout->addWidget(button_);
    connect(button_, &QToolButton::clicked, this, &FindComboBox::buttonClicked);
    setFocusProxy(combo_);
    connect(combo_, &QComboBox::editTextChanged, this, &FindComboBox::textChanged);
    reload();
    if (history_)
        connect(history_, &EnvironmentPropertyValue::changed, this, &FindComboBox::reload);
    if (regexp_)
        connect(regexp_, &EnvironmentPropertyValue::changed, this, &FindComboBox::regexpPropertyChanged);
    regexpPropertyChanged();
}

QString FindComboBox::currentText() const { return combo_->currentText(); }
void FindComboBox::setCurrentText(const QString &text)
{
    // A text from the history becomes that entry; any other goes into the edit field.
    if (const int index = combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive); index >= 0)
        combo_->setCurrentIndex(index);
    else
        combo_->setEditText(text);
}
void FindComboBox::appendHistory() { addToHistory(history_, currentText(), allowEmpty_); }
void FindComboBox::setDescription(const QString &text) { combo_->setDescription(text); }

void FindComboBox::reload()
{
    const QStringList items = history_ ? history_->toStringList(allowEmpty_) : QStringList();
    combo_->clear();
    combo_->addItems(items);
    combo_->setEditText(items.value(0));
}

void FindComboBox::regexpPropertyChanged() { button_->setVisible(regexp_ && regexp_->toBool()); }

void FindComboBox::buttonClicked()
{
    KestPopupMenu menu(this, QStringLiteral("find-fragments"));
    for (int i = 0; i < shortcuts_.size(); ++i) {
        if (shortcuts_[i].label.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction *item = menu.addAction(shortcuts_[i].label);
        item->setData(i);
    }
    if (QAction *chosen = menu.exec(button_->mapToGlobal(QPoint(button_->width() + 1, 1))))
        shortcutSelected(chosen->data().toInt());
}

void FindComboBox::shortcutSelected(int index)
{
    if (index < 0 || index >= shortcuts_.size())
        return;
    QLineEdit *edit = combo_->lineEdit();
    edit->insert(shortcuts_[index].text);
    edit->setCursorPosition(edit->cursorPosition() + shortcuts_[index].cursorOffset);
}

void FindComboBox::addRegExpShortcuts()
{
    static const FindShortcut fragments[] = {
        {"Any Character", ".", 0},
        {"Digit Character", "\\d", 0},
        {"Non-digit Character", "\\D", 0},
        {"Word Character", "\\w", 0},
        {"Non-word Character", "\\W", 0},
        {"Whitespace Character", "\\s", 0},
        {"Non-whitespace Character", "\\S", 0},
        {},
        {"Character in Range", "[]", -1},
        {"Character Not in Range", "[^]", -1},
        {"Beginning of Line", "^", 0},
        {"End of Line", "$", 0},
        {"Word Boundry", "\\b", 0},
        {"Non-word Boundry", "\\B", 0},
        {"Positive Lookahead", "(?=)", -1},
        {"Negative Lookahead", "(?!)", -1},
        {},
        {"0 or 1 Matches", "?", 0},
        {"0 or More Matches", "*", 0},
        {"1 or More Matches", "+", 0},
        {"n Matches", "{}", -1},
        {"At Least n Matches", "{,}", -2},
        {"At Most n Matches", "{,}", -1},
        {},
        {"Capture Text", "()", -1},
    };
    for (const FindShortcut &fragment : fragments)
        shortcuts_.append(fragment);
}

void FindComboBox::addReplaceShortcuts()
{
    shortcuts_.append({QStringLiteral("Entire Match"), QStringLiteral("\\0"), 0});
    for (int group = 1; group <= 9; ++group)
        shortcuts_.append({QStringLiteral("Captured Text %1").arg(group), QStringLiteral("\\%1").arg(group), 0});
}

namespace {

EnvironmentPropertyValue *settingOf(EnvironmentSettings *settings, const char *key)
{
    return settings ? settings->catalogueSetting(QLatin1String(key)) : nullptr;
}

} // namespace

FindStringComboBox::FindStringComboBox(EnvironmentSettings *settings, QWidget *parent, const QString &name)
    : FindComboBox(settingOf(settings, "Text Editor/Find/History"), settingOf(settings, "Text Editor/Find/Use RegExp"),
                   parent, false, name)
{
    setDescription(QStringLiteral("Find"));
    addRegExpShortcuts();
}

ReplaceStringComboBox::ReplaceStringComboBox(EnvironmentSettings *settings, QWidget *parent, const QString &name)
    : FindComboBox(settingOf(settings, "Text Editor/Replace/History"),
                   settingOf(settings, "Text Editor/Find/Use RegExp"), parent, true, name)
{
    setDescription(QStringLiteral("Replace"));
    addReplaceShortcuts();
}
