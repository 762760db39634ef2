#include "ide/search/gui/FindDialog.h"

#include "core/FindInterface.h"
#include "core/FindParameters.h"
#include "core/ProductIdentity.h"
#include "core/SearchPattern.h"
#include "ide/search/gui/FindComboBox.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestMessageBox.h"
#include "kit/PropertyCheckBox.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

FindDialog::FindDialog(FindInterface *view, EnvironmentSettings *settings, QWidget *parent, const QString &name)
    : KestDialog(parent, name, true, QString(), QSize(-1, -1),
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint),
      view_(view), settings_(settings)
{
    setCaption(QStringLiteral("Find"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(QStringLiteral("Fi&nd what:"), mainFrame());
    find_ = new FindStringComboBox(settings_, mainFrame(), QStringLiteral("find-string:flat"));
    find_->setFixedWidth(360);
    label->setBuddy(find_);
    layout->addWidget(label);
    layout->addWidget(find_);
    layout->addSpacing(10);
    DisclosurePanel *panel = extensionPanel();
    layout->addWidget(panel);
    panel->contentLayout()->setContentsMargins(2, 2, 2, 2);
    panel->contentLayout()->setSpacing(0);
    auto option = [this, panel](const char *text, const char *key) {
        panel->contentLayout()->addWidget(
            findOptionBox(QString::fromLatin1(text), settings_, key, panel->contentFrame()));
    };
    option("Match &case", "Text Editor/Find/Match Case");
    option("Match &whole word only", "Text Editor/Find/Match Whole Word");
    option("Regular &expression", "Text Editor/Find/Use RegExp");
    setButtons(Prev, Next | DefaultButton);
    connect(button(Prev), &QPushButton::clicked, this, &FindDialog::findPrev);
    connect(button(Next), &QPushButton::clicked, this, &FindDialog::findNext);
    connect(find_, &FindComboBox::textChanged, this, &FindDialog::findStringChanged);
    connect(panel->disclosureWidget(), &DisclosureWidget::revealed, this, &FindDialog::updateOptionsHeader);
    connect(panel->disclosureWidget(), &DisclosureWidget::concealed, this, &FindDialog::updateOptionsHeader);
    followFindOptions(panel->disclosureWidget(), settings_);
    setFocusProxy(find_);
    find_->setFocus();
    findStringChanged(find_->currentText());
    updateOptionsHeader();
}

bool FindDialog::setting(const char *key) const
{
    const EnvironmentPropertyValue *value = settings_ ? settings_->catalogueSetting(QLatin1String(key)) : nullptr;
    return value && value->toBool();
}

void FindDialog::toggleExtension()
{
    KestDialog::toggleExtension();
    updateOptionsHeader();
}

PropertyCheckBox *findOptionBox(const QString &text, EnvironmentSettings *settings, const char *key, QWidget *parent)
{
    return new PropertyCheckBox(text, settings ? settings->catalogueSetting(QLatin1String(key)) : nullptr, parent,
                                QLatin1String(key));
}

void showFindOptionsHeader(DisclosureWidget *header, const EnvironmentSettings *settings)
{
    QString text = QStringLiteral("Fin&d options:");
    if (header->isConcealed()) {
        FindParameters options;
        if (settings)
            settings->currentFindOptions(options);
        text += QLatin1Char(' ') + options.describe();
    }
    header->setText(text);
}

void followFindOptions(DisclosureWidget *header, EnvironmentSettings *settings)
{
    if (!settings)
        return;
    for (const char *key : {"Text Editor/Find/Match Case", "Text Editor/Find/Match Whole Word", "Text Editor/Find/Use RegExp"})
        if (EnvironmentPropertyValue *value = settings->catalogueSetting(QLatin1String(key)))
            QObject::connect(value, &EnvironmentPropertyValue::changed, header,
                             [header, settings] { showFindOptionsHeader(header, settings); });
}

void FindDialog::updateOptionsHeader()
{
    showFindOptionsHeader(extensionPanel()->disclosureWidget(), settings_);
}

void FindDialog::findStringChanged(const QString &text)
{
    for (int code : {int(Prev), int(Next)})
        if (QPushButton *b = button(code))
            b->setEnabled(!text.isEmpty());
}

bool FindDialog::find(bool forward)
{
    const QString text = find_->currentText();
    FindParameters options;
    options.findText = text;
    if (setting("Text Editor/Find/Use RegExp"))
        options.flags |= FindParameters::Regexp;
    if (setting("Text Editor/Find/Match Case"))
        options.flags |= FindParameters::MatchCase;
    if (setting("Text Editor/Find/Match Whole Word"))
        options.flags |= FindParameters::WholeWord;
    if (!forward)
        options.flags |= FindParameters::Backwards;
    SearchRegExp pattern = options.toRegExp();
    const bool found = view_ && view_->find(pattern, !forward, options);
    if (found) {
        find_->appendHistory();
    } else {
        KestMessageBox::ask(KestMessageBox::Information, parentWidget(), productTitle(),
                            QStringLiteral("String not found"),
                            QStringLiteral("Cannot find the string \"%1\"").arg(text), KestDialog::OkOnly);
    }
    return found;
}
