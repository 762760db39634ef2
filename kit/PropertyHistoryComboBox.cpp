#include "kit/PropertyHistoryComboBox.h"

#include "properties/EnvironmentSettings.h"
#include "properties/EnvironmentPropertyValue.h"

PropertyHistoryComboBox::PropertyHistoryComboBox(EnvironmentPropertyValue *setting, QWidget *parent, bool listOption,
                                                 const QString &name)
    : KestComboBox(true, parent, name), m_setting(setting), m_listOption(listOption)
{
    setInsertPolicy(QComboBox::InsertAtTop);
    setDuplicatesEnabled(false);
    if (!setting)
        return;
    connect(setting, &QObject::destroyed, this, [this] { m_setting = nullptr; });
    connect(setting, &EnvironmentPropertyValue::changed, this, &PropertyHistoryComboBox::propertyChanged);
    propertyChanged();
}

QSize PropertyHistoryComboBox::sizeHint() const { return QSize(150, KestComboBox::sizeHint().height()); }

void PropertyHistoryComboBox::propertyChanged()
{
    if (!m_setting)
        return;
    const QString typed = currentText();
    clear();
    const QStringList entries = m_setting->toStringList(m_listOption);
    insertItems(0, entries);
    if (entries.isEmpty())
        setEditText(typed);
    else
        clearEditText();
}
