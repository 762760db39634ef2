// The password cipher: DES in electronic-codebook mode over zero-padded Latin-1 bytes,
// stored as upper-case hexadecimal, as existing session files hold it.
#include "core/PasswordCipher.h"

#include "core/DesBlock.h"
#include "core/PasswordKey.h"

#include <QByteArray>

namespace {

constexpr int blockSize = 8;

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The bytes of the leading run of two-digit pairs, cut to whole blocks.
QByteArray wholeBlocksOf(const QString &stored)
{
    QByteArray bytes;
    bytes.reserve(stored.size() / 2);
    for (qsizetype i = 0; i + 1 < stored.size(); i += 2) {
        const int high = hexValue(stored[i]);
        const int low = hexValue(stored[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high * 16 + low));
    }
    bytes.truncate(bytes.size() - bytes.size() % blockSize);
    return bytes;
}

void runBlocks(int mode, QByteArray &bytes)
{
    auto *data = reinterpret_cast<unsigned char *>(bytes.data());
    for (qsizetype offset = 0; offset + blockSize <= bytes.size(); offset += blockSize)
        desBlock(mode, passwordKey, data + offset, data + offset);
}

} // namespace

QString encryptPassword(const QString &password)
{
    // toLatin1 turns characters above U+00FF into '?'.
    QByteArray bytes = password.toLatin1();
    const qsizetype padded = bytes.size() - bytes.size() % blockSize + blockSize;
    bytes.append(padded - bytes.size(), '\0');
    runBlocks(DesEncipher, bytes);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString decryptPassword(const QString &stored)
{
    QByteArray bytes = wholeBlocksOf(stored);
    runBlocks(DesDecipher, bytes);
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromLatin1(bytes.constData(), end < 0 ? bytes.size() : end);
}
