// The current setting of one property, held as text; typed access converts to and from that
// text by the rules of the value's class, so every store keeps plain text.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class PropertyClass;
class QActionGroup;
class QColor;
class QFont;
class QRect;

class PropertyValue {
public:
    explicit PropertyValue(PropertyClass *propertyClass);
    PropertyValue(const PropertyValue &) = delete;
    PropertyValue &operator=(const PropertyValue &) = delete;
    virtual ~PropertyValue();

    virtual PropertyValue *clone() const = 0;
    virtual bool isReadOnly() const { return m_readOnly; }
    virtual bool isDefault() const { return true; }
    virtual QString describe() const;
    virtual void setValue(const QString &text) = 0;
    virtual QString value() const = 0;

    void setValue(bool on);
    void setValue(int number);
    void setValue(const char *text);
    void setValue(const QStringList &list);
    void setValue(const QRect &rect);
    void setValue(const QFont &font);

    bool toBool() const;
    int toInt() const;
    QStringList toStringList(bool keepEmpty = false) const;
    QFont toFont(const QFont &fallback) const;
    QRect toRect() const;
    QColor toColor() const;

    void setToDefault();
    // Boolean and Enumeration values only: one exclusive toggle action per choice, made on
    // first request and owned by the value; null for any other type.
    QActionGroup *actionGroup();
    // The group when it was made, without making it.
    QActionGroup *existingActionGroup() const;
    // The colour, font and action operations above are defined by the GUI half of this
    // library (propertiesgui), so console programs link no GUI toolkit.
    PropertyClass *propertyClass() const { return m_class; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void setAuxiliaryFlag(bool on) { m_auxiliary = on; }
    bool auxiliaryFlag() const { return m_auxiliary; }

protected:
    // Checks the choice action whose text is given, when the value has an action group.
    void checkActionFor(const QString &text);

private:
    // The text, or the class default when the text is empty.
    QString textOrDefault() const;

    bool m_readOnly;
    bool m_auxiliary = false;
    PropertyClass *m_class;
    // A QActionGroup, also a child of the application object, which may be destroyed first.
    QPointer<QObject> m_actionGroup;
    // Installed by the GUI half when it makes the first action group.
    static void (*s_checkActionFor)(PropertyValue *value, const QString &text);
};

// A value that keeps its text in itself; made for display and thrown away, so it is always
// read-only and owned by the list that shows it.
class SimplePropertyValue : public PropertyValue {
public:
    explicit SimplePropertyValue(PropertyClass *propertyClass);
    SimplePropertyValue(PropertyClass *propertyClass, const QString &text);
    SimplePropertyValue(PropertyClass *propertyClass, int number);

    using PropertyValue::setValue;
    using PropertyValue::value;
    PropertyValue *clone() const override;
    void setValue(const QString &text) override { m_text = text; }
    QString value() const override { return m_text; }

private:
    QString m_text;
};

// "0x" and the value in lower-case hexadecimal, padded to as many digits as maximum needs.
QString hexValueText(int value, int maximum);

// "Automatic" is no colour; any other text is a colour name.
QColor colorFromName(const QString &name);
