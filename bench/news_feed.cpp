// News feed reading speed: an RSS document of about 5 MB (items with titles, links,
// categories, descriptions and dates) parsed into a DOM and read into the news list.
#include "ide/downloads/HistoryManager.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QByteArray text = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Bench</title>";
    int items = 0;
    while (text.size() < 5 * 1024 * 1024) {
        text += "<item><title>Item " + QByteArray::number(items) + " of the   bench feed</title><link>https://www.drevik.example/n/"
            + QByteArray::number(items) + "</link><category>Bench</category><description>"
            + QByteArray(300, 'x') + "&lt;p&gt;&amp;nbsp;&lt;/p&gt;" + QByteArray(300, 'y')
            + "</description><pubDate>Tue, 15 Dec 2026 13:27:28 GMT</pubDate></item>";
        ++items;
    }
    text += "</channel></rss>";
    for (int round = 0; round < 3; ++round) {
        HistoryManager manager;
        QElapsedTimer timer;
        timer.start();
        QDomDocument document;
        document.setContent(text);
        const qint64 parsed = timer.elapsed();
        manager.parseNewsFeed(document);
        std::printf("%.1f MB, %d items: DOM %lld ms, read %lld ms, total %lld ms, %lld links\n",
                    text.size() / 1048576.0, items, parsed, timer.elapsed() - parsed, timer.elapsed(),
                    qint64(manager.links().size()));
    }
    return 0;
}
