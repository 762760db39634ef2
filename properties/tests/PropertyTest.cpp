#include "properties/EscapedList.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QColor>
#include <QRect>
#include <gtest/gtest.h>

namespace {

// Collects qWarning lines so misuse reports can be checked word for word.
class WarningCapture {
public:
    WarningCapture() { previous = qInstallMessageHandler(&WarningCapture::handler); lines().clear(); }
    ~WarningCapture() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message) { lines().append(message); }
    QtMessageHandler previous;
};

class PropertyTableProvider : public StringProvider {
public:
    QString text(const QString &key) override
    {
        if (key == QLatin1String("build_threads.group"))
            return QStringLiteral("Build Settings Options");
        if (key == QLatin1String("build_threads.enumerates"))
            return QStringLiteral("a;;b~~c");
        if (key == QLatin1String("build_threads.minimum"))
            return QStringLiteral("-3");
        if (key == QLatin1String("build_threads.maximum"))
            return QStringLiteral("0x10");
        if (key == QLatin1String("build_threads.short"))
            return QStringLiteral("Threads");
        return QString();
    }
};

TEST(PropertyClass, BooleanEnumeratesAndDefaults)
{
    PropertyClass plain(QStringLiteral("x"), PropertyClass::Boolean, QString(), QString(), QString(), QString());
    EXPECT_EQ(plain.enumerates(), (QStringList{"No", "Yes"}));
    EXPECT_TRUE(plain.ownEnumerates().isEmpty());
    EXPECT_EQ(plain.defaultText(), QStringLiteral("No"));

    PropertyClass emptyDefault(QStringLiteral("x"), PropertyClass::Boolean, QString(), QString(), QString(),
                               QString(), QLatin1String(""));
    EXPECT_TRUE(emptyDefault.defaultText().isEmpty());

    PropertyClass own(QStringLiteral("x"), PropertyClass::Boolean, QStringList{"Off", "On"}, QString(), QString(),
                      QString(), QString(), QStringLiteral("On"));
    EXPECT_EQ(own.enumerates(), (QStringList{"Off", "On"}));

    PropertyClass flag(QStringLiteral("f"), QStringLiteral("page"), QStringLiteral("Build Options"),
                       QStringLiteral("F"), QStringLiteral("long"), true, 3);
    EXPECT_EQ(flag.defaultText(), QStringLiteral("Yes"));
    EXPECT_EQ(flag.group(), QStringLiteral("Build"));
    EXPECT_EQ(flag.description(), QStringLiteral("long"));
    EXPECT_EQ(flag.order(), 3);
}

TEST(PropertyClass, TrimsGroupSuffixes)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Build Options", "Build"},
        {"Printf/Scanf Options", "Printf/Scanf"},
        {"Word Options Options", "Word"},
        {"Word Settings Options", "Word Settings"},
        {"Editor Settings", "Editor"},
        {" Options", ""},
        {"(Information)", "(Information)"},
    };
    for (const auto &[group, trimmed] : cases) {
        PropertyClass c(QStringLiteral("n"), PropertyClass::String, QString(), QString::fromUtf8(group), QString(),
                        QString());
        EXPECT_EQ(c.group().toStdString(), trimmed) << group;
    }
}

TEST(PropertyClass, EnumeratesWithCategoriesOnlyWhenTheFirstEntryHasThem)
{
    PropertyClass c(QStringLiteral("codec"), PropertyClass::Enumeration, QString(), QString(), QString(), QString());
    c.setEnumerates({"UTF-8~~Common", "Latin-1~~ISO~~extra", "plain"});
    EXPECT_EQ(c.enumerates(), (QStringList{"UTF-8", "Latin-1", "plain"}));
    EXPECT_EQ(c.categories(), (QStringList{"Common", "ISO", ""}));

    c.setEnumerates({"a", "b~~c"});
    EXPECT_EQ(c.enumerates(), (QStringList{"a", "b~~c"}));
    EXPECT_TRUE(c.categories().isEmpty());
}

TEST(PropertyClass, StringTableFormsReadTheProvider)
{
    PropertyClass without(QStringLiteral("build_threads"), PropertyClass::IntegerRange, 4);
    EXPECT_TRUE(without.group().isEmpty());
    EXPECT_TRUE(without.shortText().isEmpty());
    EXPECT_TRUE(without.defaultText().isEmpty());

    PropertyTableProvider provider;
    setStringProvider(&provider);
    PropertyClass with(QStringLiteral("build_threads"), PropertyClass::IntegerRange, 4);
    PropertyClass ranged(QStringLiteral("build_threads"), PropertyClass::IntegerRange, 1, 9, 4);
    setStringProvider(nullptr);

    EXPECT_EQ(with.group(), QStringLiteral("Build Settings"));
    EXPECT_EQ(with.shortText(), QStringLiteral("Threads"));
    EXPECT_EQ(with.enumerates(), (QStringList{"a", "b~~c"}));
    EXPECT_EQ(with.minimum(), -3);
    EXPECT_EQ(with.maximum(), 0);
    EXPECT_EQ(ranged.minimum(), 1);
    EXPECT_EQ(ranged.maximum(), 9);
}

TEST(PropertyValue, Readers)
{
    PropertyClass yes(QStringLiteral("b"), PropertyClass::Boolean, QString(), QString(), QString(), QString(),
                      QStringLiteral("Yes"));
    PropertyClass text(QStringLiteral("s"), PropertyClass::String, QString(), QString(), QString(), QString());
    PropertyClass number(QStringLiteral("i"), PropertyClass::Integer, QString(), QString(), QString(), QString());
    PropertyClass choice(QStringLiteral("e"), PropertyClass::Enumeration, QStringList{"a", "b"}, QString(),
                         QString(), QString(), QString(), QString());

    EXPECT_TRUE(SimplePropertyValue(&yes, QString()).toBool());
    EXPECT_TRUE(SimplePropertyValue(&text, QStringLiteral("TRUE")).toBool());
    EXPECT_FALSE(SimplePropertyValue(&text, QStringLiteral("2")).toBool());

    const std::pair<const char *, int> numbers[] = {{"0x1F", 31}, {"010", 8}, {"-12", -12}, {"abc", 0},
                                                    {"99999999999", 0}};
    for (const auto &[written, expected] : numbers)
        EXPECT_EQ(SimplePropertyValue(&number, QString::fromUtf8(written)).toInt(), expected) << written;
    EXPECT_EQ(SimplePropertyValue(&choice, QStringLiteral("b")).toInt(), 1);
    EXPECT_EQ(SimplePropertyValue(&choice, QStringLiteral("z")).toInt(), 0);
}

TEST(PropertyValue, IntegerAndBooleanSettersWarnOnMisuse)
{
    PropertyClass flag(QStringLiteral("flag"), PropertyClass::Boolean, QString(), QString(), QString(), QString());
    PropertyClass text(QStringLiteral("s"), PropertyClass::String, QString(), QString(), QString(), QString());
    PropertyClass hex(QStringLiteral("h"), PropertyClass::IntegerHex, 0, 0xFFF, QString(), QString(), QString(),
                      QString(), 0);
    WarningCapture capture;

    SimplePropertyValue value(&flag, QStringLiteral("No"));
    value.setValue(1);
    EXPECT_EQ(value.value(), QStringLiteral("Yes"));
    value.setValue(2);
    EXPECT_TRUE(value.value().isNull());
    EXPECT_EQ(WarningCapture::lines(),
              (QStringList{"PropertyValue::setValue(int): Setting an enumeration to a value which isn't in its enumerates",
                           "--- setting flag to 2"}));

    WarningCapture::lines().clear();
    SimplePropertyValue str(&text, QStringLiteral("keep"));
    str.setValue(true);
    EXPECT_EQ(str.value(), QStringLiteral("keep"));
    EXPECT_EQ(WarningCapture::lines(), (QStringList{"PropertyValue::setValue(int): Setting a non-Boolean property",
                                                    "PropertyValue::setValue(int): Setting a non-integer property"}));

    SimplePropertyValue h(&hex);
    h.setValue(255);
    EXPECT_EQ(h.value(), QStringLiteral("0x0ff"));
    EXPECT_EQ(hex.defaultText(), QStringLiteral("0x000"));
    EXPECT_EQ(hexValueText(10, 0xFFFF), QStringLiteral("0x000a"));
    EXPECT_EQ(hexValueText(-1, 0xF), QStringLiteral("0xffffffff"));
    EXPECT_EQ(hexValueText(0x12345, 0xFF), QStringLiteral("0x12345"));
}

TEST(PropertyValue, RectanglesAndColours)
{
    PropertyClass text(QStringLiteral("r"), PropertyClass::String, QString(), QString(), QString(), QString());
    const char *nullRects[] = {"1,2,3", "1,,3,4", "a,b,c,d", ""};
    for (const char *written : nullRects)
        EXPECT_TRUE(SimplePropertyValue(&text, QString::fromUtf8(written)).toRect().isNull()) << written;
    EXPECT_EQ(SimplePropertyValue(&text, QStringLiteral("0,0,1,1")).toRect(), QRect(0, 0, 1, 1));

    SimplePropertyValue rect(&text);
    rect.setValue(QRect(QPoint(5, 6), QPoint(14, 26)));
    EXPECT_EQ(rect.value(), QStringLiteral("5,6,10,21"));
    EXPECT_EQ(rect.toRect(), QRect(5, 6, 10, 21));

    EXPECT_FALSE(SimplePropertyValue(&text, QStringLiteral("Automatic")).toColor().isValid());
    EXPECT_EQ(SimplePropertyValue(&text, QStringLiteral("#ff0000")).toColor(), QColor(Qt::red));
}

TEST(EscapedList, JoinsAndSplits)
{
    EXPECT_EQ(joinEscapedList({"a;b", "c\\d"}), QStringLiteral("a\\;b;c\\\\d"));
    EXPECT_EQ(splitEscapedList(QStringLiteral("a\\;b;c\\\\d"), false), (QStringList{"a;b", "c\\d"}));
    EXPECT_EQ(joinEscapedList({"", "x"}), QStringLiteral(";x"));
    EXPECT_EQ(splitEscapedList(QStringLiteral(";x"), false), (QStringList{"x"}));
    EXPECT_EQ(splitEscapedList(QStringLiteral(";x"), true), (QStringList{"", "x"}));
    EXPECT_EQ(splitEscapedList(QStringLiteral("a;b\\"), false), (QStringList{"a", "b\\"}));
    EXPECT_TRUE(splitEscapedList(QString(), false).isEmpty());
    EXPECT_EQ(splitEscapedList(QString(), true), QStringList{QString()});
    EXPECT_TRUE(joinEscapedList({""}).isEmpty());
}

class CountedValue : public SimplePropertyValue {
public:
    CountedValue(PropertyClass *c, int *deleted) : SimplePropertyValue(c), m_deleted(deleted) {}
    ~CountedValue() override { ++*m_deleted; }

private:
    int *m_deleted;
};

TEST(PropertyValueList, DeletesOnlyAuxiliaryValuesAndSortsByShortText)
{
    PropertyClass b(QStringLiteral("b"), PropertyClass::String, QString(), QString(), QStringLiteral("beta"), QString());
    PropertyClass a(QStringLiteral("a"), PropertyClass::String, QString(), QString(), QStringLiteral("Zeta"), QString());
    int deleted = 0;
    auto *owned = new CountedValue(&b, &deleted);
    CountedValue kept(&a, &deleted);
    kept.setAuxiliaryFlag(false);
    {
        PropertyValueList list(true);
        list.append(owned);
        list.append(&kept);
        list.sortByShortText();
        EXPECT_EQ(list.first(), &kept); // 'Z' sorts before 'b' by code unit
    }
    EXPECT_EQ(deleted, 1);

    SimplePropertyValue original(&a, QStringLiteral("v"));
    original.setReadOnly(false);
    std::unique_ptr<PropertyValue> copy(original.clone());
    EXPECT_TRUE(copy->isReadOnly());
    EXPECT_EQ(copy->value(), QStringLiteral("v"));
}

} // namespace

#include "core/XMLDocument.h"
#include "core/XMLNode.h"

namespace {

TEST(PropertyClass, XmlElementForm)
{
    XMLDocument document;
    ASSERT_TRUE(document.parse("<p name=\"link_size\" type=\"IntegerRange\" group=\"Linker Options\" minimum=\"0\" "
                               "maximum=\"65535\" order=\"2\" specialvalue=\"Auto\"/>"));
    PropertyClass ranged(document.rootElement());
    EXPECT_EQ(ranged.name(), QStringLiteral("link_size"));
    EXPECT_EQ(ranged.type(), PropertyClass::IntegerRange);
    EXPECT_EQ(ranged.group(), QStringLiteral("Linker"));
    EXPECT_EQ(ranged.maximum(), 65535);
    EXPECT_EQ(ranged.order(), 2);
    EXPECT_EQ(ranged.specialValue(), QStringLiteral("Auto"));
    EXPECT_TRUE(ranged.page().isEmpty());

    ASSERT_TRUE(document.parse("<p type=\"Nonsense\" minimum=\"-1\" maximum=\"0xFFFF\" enumeration=\"a;;b\" "
                               "default=\"b\"/>"));
    PropertyClass odd(document.rootElement());
    EXPECT_EQ(odd.type(), PropertyClass::Boolean);
    EXPECT_EQ(odd.minimum(), 0);
    EXPECT_EQ(odd.maximum(), 0);
    EXPECT_EQ(odd.enumerates(), (QStringList{"a", "b"}));
    EXPECT_EQ(odd.defaultText(), QStringLiteral("b"));
}

} // namespace
