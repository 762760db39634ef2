// The description of one setting or project option: key, type, where editors show it, its
// default and the values it may take. Classes hold no value; values point to their class.
#pragma once

#include <QString>
#include <QStringList>

class XMLElement;


// Answers user-interface texts by key (name.field); empty for an unknown key.
class StringProvider {
public:
    virtual ~StringProvider() = default;
    virtual QString text(const QString &key) = 0;
};

// The one provider the string-table constructors read; null until a user-interface
// description is loaded. The caller keeps ownership.
StringProvider *stringProvider();
void setStringProvider(StringProvider *provider);

class PropertyClass {
public:
    // Property types; the XML form spells 0 to 15 by these names, 16 and 17 have number only.
    enum Type {
        Boolean = 0,
        Integer = 1,
        IntegerHex = 2,
        IntegerRange = 3,
        String = 4,
        FileName = 5,
        ProjFileName = 6,
        StringList = 7,
        DirPath = 8,
        DirPathList = 9,
        Enumeration = 10,
        Color = 11,
        Font = 12,
        FixedPitchFont = 13,
        Custom = 14,
        JavaScript = 15,
        Commands = 16,
        COMPort = 17,
    };

    // Boolean form: enumerates "No", "Yes"; default by defaultOn.
    PropertyClass(const QString &name, const QString &page, const QString &group, const QString &shortText,
                  const QString &longText, bool defaultOn, int order = 0);
    // Typed form. A null default text on a Boolean class means "No"; an empty one stays empty.
    PropertyClass(const QString &name, int type, const QString &page, const QString &group,
                  const QString &shortText, const QString &longText, const QString &defaultText = QString(),
                  int order = 0);
    // Enumerated form.
    PropertyClass(const QString &name, int type, const QStringList &enumerates, const QString &page,
                  const QString &group, const QString &shortText, const QString &longText,
                  const QString &defaultText, int order = 0);
    // Integer form: the default is written in the type's own form.
    PropertyClass(const QString &name, int type, int minimum, int maximum, const QString &page,
                  const QString &group, const QString &shortText, const QString &longText, int defaultValue,
                  int order = 0);
    // String-table forms: the texts come from the installed StringProvider.
    PropertyClass(const QString &name, int type, int order);
    PropertyClass(const QString &name, int type, int minimum, int maximum, int order);
    // XML element form: attributes name, type, group, short, long, default, minimum, maximum,
    // enumeration, specialvalue and order; the page stays empty.
    explicit PropertyClass(const XMLElement *element);

    PropertyClass(const PropertyClass &) = delete;
    PropertyClass &operator=(const PropertyClass &) = delete;
    virtual ~PropertyClass();

    virtual QString description() const;
    virtual QStringList enumerates() const;

    void setEnumerates(const QStringList &list);
    void trimGroupSuffix();
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void setPerConfiguration(bool perConfiguration) { m_perConfiguration = perConfiguration; }
    bool isPerConfiguration() const { return m_perConfiguration; }
    void setEditableEnumeration(bool editable) { m_editableEnumeration = editable; }
    void setSpecialValue(const QString &text) { m_specialValue = text; }
    void setSuffix(const QString &text) { m_suffix = text; }
    void setDefaultText(const QString &text) { m_default = text; }

    const QString &name() const { return m_name; }
    const QString &group() const { return m_group; }
    const QString &shortText() const { return m_short; }
    const QString &longText() const { return m_long; }
    const QString &suffix() const { return m_suffix; }
    const QString &defaultText() const { return m_default; }
    const QString &specialValue() const { return m_specialValue; }
    const QString &page() const { return m_page; }
    bool readOnly() const { return m_readOnly; }
    int type() const { return m_type; }
    const QStringList &ownEnumerates() const { return m_enumerates; }
    const QStringList &categories() const { return m_categories; }
    bool editableEnumeration() const { return m_editableEnumeration; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int order() const { return m_order; }

    // The sixteen names of the XML form; an unknown name gives Boolean.
    static int typeFromName(const QString &name);

private:
    void readStringTable(bool withRange);

    QString m_name;
    QString m_group;
    QString m_short;
    QString m_long;
    QString m_suffix;
    QString m_default;
    QString m_specialValue;
    QString m_page;
    bool m_readOnly = false;
    bool m_perConfiguration = true;
    int m_type = Boolean;
    QStringList m_enumerates;
    QStringList m_categories;
    bool m_editableEnumeration = false;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_order = 0;
};
