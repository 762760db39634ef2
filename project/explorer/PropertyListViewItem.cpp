#include "project/explorer/PropertyListViewItem.h"

#include "core/ProductIdentity.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListBox.h"
#include "kit/KestMessageBox.h"
#include "project/explorer/PropertyEditor.h"
#include "project/explorer/PropertyListView.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QToolButton>

namespace {

const char *const kPublicSettingCheck = "Environment/Properties Windows/Public Setting Check";

// Digits in groups of three, "," between them.
QString groupedNumber(int number)
{
    QString digits = QString::number(qAbs(qint64(number)));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

bool choiceType(int type) { return type == PropertyClass::Boolean || type == PropertyClass::Enumeration; }

} // namespace

PropertyListViewItem::PropertyListViewItem(QTreeWidgetItem *parent, PropertyValue *value)
    : AdornedListViewItem(parent), m_value(value)
{
}

PropertyListViewItem::~PropertyListViewItem() = default;

PropertyListView *PropertyListViewItem::propertyView() const
{
    return qobject_cast<PropertyListView *>(treeWidget());
}

QString PropertyListViewItem::valueText(const PropertyValue *value)
{
    const PropertyClass *propertyClass = value->propertyClass();
    const int type = propertyClass->type();
    const QString stored = value->value();
    QString text;
    switch (type) {
    case PropertyClass::Font:
    case PropertyClass::FixedPitchFont: {
        if (stored.isEmpty())
            return stored;
        QFont font;
        font.fromString(stored);
        text = QStringLiteral("%1, %2pt").arg(font.family()).arg(font.pointSize());
        const bool bold = font.weight() > QFont::Medium;
        if (bold && font.italic())
            text += QStringLiteral(", Bold Italic");
        else if (bold)
            text += QStringLiteral(", Bold");
        else if (font.italic())
            text += QStringLiteral(", Italic");
        return text;
    }
    case PropertyClass::String:
        text = stored;
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        break;
    case PropertyClass::Integer:
    case PropertyClass::IntegerRange:
        text = stored.isEmpty() ? stored : groupedNumber(value->toInt());
        break;
    default:
        text = stored;
        break;
    }
    if (!propertyClass->suffix().isEmpty() && !text.isEmpty())
        text += QLatin1Char(' ') + propertyClass->suffix();
    if ((type == PropertyClass::Integer || type == PropertyClass::IntegerHex || type == PropertyClass::IntegerRange)
        && !stored.isEmpty() && value->toInt() == 0 && !propertyClass->specialValue().isEmpty())
        text = propertyClass->specialValue();
    return text;
}

QString PropertyListViewItem::valueText() const { return m_value ? valueText(m_value) : QString(); }

QString PropertyListViewItem::statusText() const
{
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(m_value);
    if (!project)
        return {};
    QString label;
    for (const PropertyValueOrigin &origin : project->valueSources()) {
        if (!origin.node)
            continue;
        if (origin.node == project->node() && origin.configuration == project->configuration()) {
            label = QStringLiteral("modified");
            continue;
        }
        label = label.isEmpty() ? QStringLiteral("inherits") : label + QStringLiteral(";inherits");
        break;
    }
    return label;
}

QString PropertyListViewItem::inheritanceText() const
{
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(m_value);
    if (!project)
        return {};
    QString text;
    for (const PropertyValueOrigin &origin : project->valueSources()) {
        if (!origin.node || (origin.node == project->node() && origin.configuration == project->configuration()))
            continue;
        QString kind;
        if (origin.node->isKind(ProjectElement::Solution))
            kind = QStringLiteral("solution ");
        else if (origin.node->isKind(ProjectElement::Project))
            kind = QStringLiteral("project ");
        else if (origin.node->isKind(ProjectElement::Folder))
            kind = QStringLiteral("folder ");
        text += QLatin1Char('"') + origin.text.toHtmlEscaped() + QStringLiteral("\" from ") + kind + QStringLiteral("in ")
                + origin.configuration.toHtmlEscaped() + QStringLiteral(" configuration<br/>");
    }
    return text;
}

bool PropertyListViewItem::isSetSomewhere() const
{
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(m_value);
    if (!project)
        return false;
    for (const PropertyValueOrigin &origin : project->valueSources())
        if (origin.node)
            return true;
    return false;
}

QVariant PropertyListViewItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole && m_value) {
        if (column == 0)
            return m_value->propertyClass()->shortText();
        if (column == 1)
            return valueText();
    }
    return AdornedListViewItem::data(column, role);
}

void PropertyListViewItem::setData(int column, int role, const QVariant &value)
{
    if (column == 0 && role == Qt::DisplayRole) {
        qWarning("Can't set text of column 0 in PropertyListViewItem::setText()");
        return;
    }
    AdornedListViewItem::setData(column, role, value);
}

int PropertyListViewItem::width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const
{
    const int base = AdornedListViewItem::width(metrics, view, column);
    return column == 0 && QTreeWidgetItem::parent() ? base + 20 : base;
}

int PropertyListViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    if (column == 1) {
        const auto *row = dynamic_cast<const PropertyListViewItem *>(other);
        const bool mine = dynamic_cast<const ProjectPropertyValue *>(m_value) != nullptr;
        const bool theirs = row && dynamic_cast<const ProjectPropertyValue *>(row->m_value) != nullptr;
        if (mine != theirs)
            return mine ? 1 : -1;
        if (mine && theirs) {
            const bool setHere = isSetSomewhere();
            const bool setThere = row->isSetSomewhere();
            if (setHere != setThere)
                return setHere ? -1 : 1;
        }
    }
    return AdornedListViewItem::compare(other, 0, ascending);
}

QPixmap PropertyListViewItem::decorationPixmap(int column, int index) const
{
    if (column != 1 || index != 0 || !dynamic_cast<const ProjectPropertyValue *>(m_value))
        return AdornedListViewItem::decorationPixmap(column, index);
    const QString label = statusText();
    const QTreeWidget *view = treeWidget();
    if (label.isEmpty() || !view)
        return {};
    QFont font = view->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    return KestLinearGradient::textPixmap(listItemGradient(view->isActiveWindow(), isSelected(), false), label, font,
                                          5, 0);
}

void PropertyListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    placeAdornments();
    QTreeWidget *view = treeWidget();
    const int h = view ? view->visualItemRect(this).height() : height();
    const bool current = view && view->currentItem() == this;
    if (current)
        listItemGradient(view->hasFocus(), true, false).paint(*painter, 0, 0, width - 1, h - 1);
    else
        painter->fillRect(0, 0, width, h, palette.color(QPalette::Base));
    const int margin = column == 0 && QTreeWidgetItem::parent() ? 15 : 4;
    QFont font = view ? listItemFont(view, column, isBold(), isItalic(), isEnlarged()) : painter->font();
    int x = margin;
    const QPixmap icon = pixmap(column);
    if (!icon.isNull()) {
        painter->drawPixmap(x, (h - icon.height()) / 2, icon);
        x += icon.width() + 4;
    }
    if (column == 1 && m_value) {
        QString text = valueText();
        if (text.isEmpty()) {
            text = QStringLiteral("None");
            font.setItalic(true);
        }
        painter->setFont(font);
        painter->setPen(m_value->isReadOnly() ? palette.color(QPalette::Mid) : QColor(Qt::black));
        const QRect area(x, 0, width - x, h);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
        int after = valueText().isEmpty() ? x : x + painter->fontMetrics().horizontalAdvance(text) + 8;
        for (int index = 0; index < 3; ++index) {
            const QPixmap badge = decorationPixmap(1, index);
            if (badge.isNull())
                continue;
            painter->drawPixmap(after, (h - badge.height()) / 2, badge);
            after += badge.width() + 8;
        }
    } else {
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::Text));
        painter->drawText(QRect(x, 0, width - x, h), Qt::AlignLeft | Qt::AlignVCenter, text(column));
    }
    painter->setPen(QColor(240, 240, 240));
    painter->drawLine(-99, h - 1, width, h - 1);
    if (column > 0)
        painter->drawLine(0, 0, 0, h - 1);
    (void)alignment;
}

void PropertyListViewItem::addAdornments()
{
    if (!m_value || m_value->isReadOnly())
        return;
    const PropertyClass *propertyClass = m_value->propertyClass();
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(m_value);
    const int type = propertyClass->type();
    if (isDialogOnlyProperty(propertyClass, project ? systemOf(project->node()) : nullptr)) {
        addEditButton();
    } else if (choiceType(type)) {
        if (propertyClass->categories().isEmpty())
            addDropDownButton();
        else
            addEditButton();
    } else if (type == PropertyClass::IntegerHex || type == PropertyClass::String || type == PropertyClass::FileName
               || type == PropertyClass::ProjFileName || type == PropertyClass::DirPath) {
        addLineEditWithButton();
        if (KestLineEdit *edit = editor()) {
            const QSignalBlocker blocker(edit);
            edit->setText(m_value->value());
        }
    } else {
        addEditButton();
    }
}

void PropertyListViewItem::editProperty()
{
    if (!m_value || m_value->isReadOnly())
        return;
    const PropertyClass *propertyClass = m_value->propertyClass();
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(m_value);
    if (isDialogOnlyProperty(propertyClass, project ? systemOf(project->node()) : nullptr) || !choiceType(propertyClass->type())
        || !propertyClass->categories().isEmpty()) {
        editPropertyUsingDialog();
        return;
    }
    if (choiceList()) {
        removeEditor();
        return;
    }
    QStringList choices = propertyClass->ownEnumerates();
    if (choices.isEmpty())
        choices = m_value->propertyClass()->enumerates();
    if (choices.isEmpty() && propertyClass->type() == PropertyClass::Boolean)
        choices = {QStringLiteral("No"), QStringLiteral("Yes")};
    showChoiceList(choices, int(choices.indexOf(m_value->value())));
}

void PropertyListViewItem::editPropertyUsingDialog()
{
    if (!m_value || m_value->isReadOnly())
        return;
    PropertyValue *clone = m_value->clone();
    if (!clone)
        clone = m_value;
    PropertyListView *view = propertyView();
    bool accepted = false;
    const QString text = runPropertyEditor(clone, view ? view->window() : nullptr, view ? view->macroSystem() : nullptr,
                                           &accepted);
    if (accepted) {
        setValue(clone, text);
        if (KestLineEdit *edit = editor()) {
            const QSignalBlocker blocker(edit);
            edit->setText(clone->value());
        }
    }
    if (clone != m_value)
        delete clone;
}

void PropertyListViewItem::setValue()
{
    if (!chosenValue().isNull())
        setValue(chosenValue());
}

void PropertyListViewItem::setValue(const QString &text) { setValue(m_value, text); }

bool PropertyListViewItem::setValue(PropertyValue *value, const QString &text)
{
    if (!value)
        return false;
    auto *project = dynamic_cast<ProjectPropertyValue *>(value);
    if (project && project->node() && !project->node()->findConfiguration(project->configuration())) {
        const QString configuration = project->configuration();
        ProjectSystem *system = systemOf(project->node());
        const bool isPublic = system
                              && system->configurationNames(project->node(), ProjectSystem::WithVisible)
                                     .contains(configuration);
        if (configuration != commonConfigurationName() && isPublic && configuration != m_confirmedConfiguration) {
            PropertyListView *view = propertyView();
            PropertyValue *ask = view && view->settings()
                                     ? view->settings()->catalogueSetting(QString::fromLatin1(kPublicSettingCheck))
                                     : nullptr;
            const QString name = value->propertyClass()->shortText().toHtmlEscaped();
            const QString where = configuration.toHtmlEscaped();
            const QString question =
                QStringLiteral("<p>You are setting the property <b>%1</b> in the configuration <b>%2</b> which is a "
                               "public configuration.</p><p>We strongly recommend that you only set properties in "
                               "private configurations so they are correctly inherited by other public "
                               "configurations.</p><p>Are you sure you wish to set this property in the <b>%3</b> "
                               "configuration?</p>")
                    .arg(name, where, where);
            const int answer = KestMessageBox::ask(
                KestMessageBox::Warning, view ? view->window() : nullptr, productTitle(),
                QStringLiteral("Setting property in public configuration"), question,
                int(KestDialog::Yes) | KestDialog::AnswerWhenClear, int(KestDialog::No) | KestDialog::EscapeButton, 0, ask);
            if (answer != KestDialog::Yes) {
                if (KestLineEdit *edit = editor()) {
                    const QSignalBlocker blocker(edit);
                    edit->setText(m_value->value());
                }
                return false;
            }
            m_confirmedConfiguration = configuration;
        }
    }
    value->setValue(text);
    repaint();
    if (QTreeWidget *view = treeWidget())
        view->viewport()->update();
    notifyValueChanged();
    return true;
}

void PropertyListViewItem::notifyValueChanged()
{
    if (PropertyListView *view = propertyView())
        view->notifyValueChanged(this);
}
