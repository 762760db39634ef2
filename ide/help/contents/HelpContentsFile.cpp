#include "HelpContentsFile.h"

#include <QtEndian>

namespace {

class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}

    qsizetype left() const { return data_.size() - pos_; }

    bool int32(qint32 &value)
    {
        if (left() < 4)
            return false;
        value = qFromBigEndian<qint32>(data_.data() + pos_);
        pos_ += 4;
        return true;
    }

    // A count of entries each at least `minimumBytes` long: more than the rest could hold is a
    // lie, and believing it would only make the caller loop until the data runs out.
    bool count(qint32 &value, qsizetype minimumBytes)
    {
        return int32(value) && value >= 0 && value <= left() / minimumBytes;
    }

    bool string(QString &value)
    {
        if (left() < 4)
            return false;
        const quint32 bytes = qFromBigEndian<quint32>(data_.data() + pos_);
        pos_ += 4;
        if (bytes == 0xFFFFFFFFu) {
            value = QString();
            return true;
        }
        if (bytes % 2 || bytes > quint64(left()))
            return false;
        const auto *units = data_.data() + pos_;
        value.resize(qsizetype(bytes / 2));
        for (qsizetype i = 0; i < value.size(); ++i)
            value[i] = QChar(qFromBigEndian<quint16>(units + 2 * i));
        if (bytes == 0)
            value = QStringLiteral("");
        pos_ += bytes;
        return true;
    }

    bool node(HelpContentsNode &node, int depth)
    {
        if (depth > kMaxHelpContentsDepth)
            return false;
        qint32 children = 0;
        // A child is at least its count, two string lengths and its number.
        if (!count(children, 16) || !string(node.title) || !string(node.location) || !int32(node.nodeNumber))
            return false;
        node.children.reserve(size_t(children));
        for (qint32 i = 0; i < children; ++i) {
            node.children.emplace_back();
            if (!this->node(node.children.back(), depth + 1))
                return false;
        }
        return true;
    }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

void putInt32(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void putString(QByteArray &out, const QString &value)
{
    if (value.isNull()) {
        putInt32(out, -1);
        return;
    }
    putInt32(out, qint32(value.size() * 2));
    for (QChar c : value) {
        char bytes[2];
        qToBigEndian(c.unicode(), bytes);
        out.append(bytes, 2);
    }
}

void putNode(QByteArray &out, const HelpContentsNode &node)
{
    putInt32(out, qint32(node.children.size()));
    putString(out, node.title);
    putString(out, node.location);
    putInt32(out, node.nodeNumber);
    for (const HelpContentsNode &child : node.children)
        putNode(out, child);
}

} // namespace

bool readHelpContents(QByteArrayView data, HelpContents &contents)
{
    contents = HelpContents();
    Reader in(data);
    qint32 pairs = 0;
    if (!in.count(pairs, 8))
        return false;
    for (qint32 i = 0; i < pairs; ++i) {
        std::pair<QString, QString> pair;
        if (!in.string(pair.first) || !in.string(pair.second))
            return false;
        contents.pairs.push_back(std::move(pair));
    }
    if (!in.node(contents.root, 0))
        return false;
    qint32 words = 0;
    if (!in.count(words, 8))
        return false;
    contents.words.reserve(size_t(words));
    for (qint32 i = 0; i < words; ++i) {
        HelpIndexWord word;
        qint32 pages = 0;
        if (!in.string(word.word) || !in.count(pages, 8))
            return false;
        word.pages.resize(size_t(pages));
        for (HelpIndexPageEntry &page : word.pages)
            if (!in.int32(page.nodeNumber) || !in.int32(page.frequency))
                return false;
        contents.words.push_back(std::move(word));
    }
    return true;
}

QByteArray writeHelpContents(const HelpContents &contents)
{
    QByteArray out;
    putInt32(out, qint32(contents.pairs.size()));
    for (const auto &[first, second] : contents.pairs) {
        putString(out, first);
        putString(out, second);
    }
    putNode(out, contents.root);
    putInt32(out, qint32(contents.words.size()));
    for (const HelpIndexWord &word : contents.words) {
        putString(out, word.word);
        putInt32(out, qint32(word.pages.size()));
        for (const HelpIndexPageEntry &page : word.pages) {
            putInt32(out, page.nodeNumber);
            putInt32(out, page.frequency);
        }
    }
    return out;
}

bool isHelpWordCharacter(uint c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '-': case '/': case '@': case '\\': case '_':
        return true;
    default:
        return false;
    }
}

QStringList tokenizeSearchText(const QString &text)
{
    const QByteArray latin1 = text.toLatin1();
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= latin1.size(); ++i) {
        const bool word = i < latin1.size() && isHelpWordCharacter(uchar(latin1[i]));
        if (word && start < 0)
            start = i;
        else if (!word && start >= 0) {
            words << QString::fromLatin1(latin1.mid(start, i - start));
            start = -1;
        }
    }
    return words;
}

QString helpContentsBinaryPath(const QString &descriptionPath)
{
    const qsizetype slash = descriptionPath.lastIndexOf(QLatin1Char('/'));
    const QString directory = slash < 0 ? QString() : descriptionPath.left(slash);
    const QString name = descriptionPath.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return directory + QLatin1Char('/') + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".bin");
}
