// The stored password text: its shape, the round trip, and defined results for damaged
// texts. No enciphered value is written down here: the key is a setting of the build.
#include "core/PasswordCipher.h"

#include "core/DesBlock.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct LengthCase {
    int characters;
    int digits;
};

class StoredLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(StoredLength, AlwaysAtLeastOneZeroByteOfPadding)
{
    const QString password(GetParam().characters, QChar('x'));
    const QString stored = encryptPassword(password);
    EXPECT_EQ(stored.size(), GetParam().digits);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(stored).hasMatch()) << stored.toStdString();
    EXPECT_EQ(stored, encryptPassword(password)) << "the same password gives the same text";
}

INSTANTIATE_TEST_SUITE_P(Passwords, StoredLength,
                         ::testing::Values(LengthCase{0, 16}, LengthCase{1, 16}, LengthCase{7, 16},
                                           LengthCase{8, 32}, LengthCase{15, 32},
                                           LengthCase{16, 48}));

TEST(PasswordCipher, EightCharactersEndWithAWholeBlockOfZeros)
{
    // Each block is enciphered on its own, so the padding block equals the empty password's.
    EXPECT_EQ(encryptPassword("abcdefgh").mid(16), encryptPassword(QString()));
    EXPECT_NE(encryptPassword("abcdefgh").left(16), encryptPassword(QString()));
}

TEST(PasswordCipher, BlocksAreEncipheredUnderTheConfiguredKey)
{
    const QByteArray key = QByteArray::fromHex(TARVEX_PASSWORD_KEY_HEX);
    QByteArray block("pw\0\0\0\0\0\0", 8);
    auto *bytes = reinterpret_cast<unsigned char *>(block.data());
    desBlock(DesEncipher, reinterpret_cast<const unsigned char *>(key.constData()), bytes, bytes);
    EXPECT_EQ(encryptPassword("pw"), QString::fromLatin1(block.toHex().toUpper()));
}

TEST(PasswordCipher, RoundTripOfLatin1Passwords)
{
    QString everyLatin1;
    for (int c = 1; c <= 0xFF; ++c)
        everyLatin1 += QChar(c);
    for (const QString &password : {QString(), QString("s"), QString("secret7"), QString("secret78"),
                                    QString::fromUtf8("Gr\u00fc\u00dfe \u00a7 \u00ff"), everyLatin1}) {
        EXPECT_EQ(decryptPassword(encryptPassword(password)), password) << password.toStdString();
    }
}

TEST(PasswordCipher, CharactersBeyondLatin1ComeBackAsQuestionMarks)
{
    EXPECT_EQ(decryptPassword(encryptPassword(QString::fromUtf8("a\u20acb\u0141"))), "a?b?");
}

TEST(PasswordCipher, LowerCaseDigitsAreReadToo)
{
    EXPECT_EQ(decryptPassword(encryptPassword("pw").toLower()), "pw");
}

TEST(PasswordCipher, DamagedTextsGiveDefinedResults)
{
    const QString two = encryptPassword("abcdefgh"); // second block is the zero padding
    const QString one = encryptPassword("pw");
    struct Case {
        QString stored;
        QString password;
    } cases[] = {
        {QString(), QString()},
        {"0", QString()},
        {one.left(15), QString()},                     // no whole block
        {one + "A", "pw"},                             // odd trailing digit ignored
        {one + "0123", "pw"},                          // partial block ignored
        {two.left(16), "abcdefgh"},                    // no zero byte: ends with the bytes
        {one + QString(16, QChar('Z')), "pw"},         // non-hex block after a good one
        {QString(16, QChar('Z')), QString()},
        {one.left(8) + " " + one.mid(9), QString()},   // a blank breaks the first block
    };
    for (const auto &c : cases)
        EXPECT_EQ(decryptPassword(c.stored), c.password) << c.stored.toStdString();
}

} // namespace
