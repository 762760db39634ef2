// The package registry's downloads through the download list: hidden, replacing the file of
// the same name, with the registry told when the transfer ended, whether or not it succeeded.
#pragma once

#include "ide/packages/PackageSystem.h"

class DownloadList;

class PackageDownloadHost : public PackageSystemHost {
public:
    explicit PackageDownloadHost(DownloadList *list) : m_list(list) {}

    void download(const QString &url, const QString &directory, std::function<void()> finished) override;

    // The same fetch for any host over a list: a list that refuses the address shows the
    // host's message and tells the registry at once.
    static void downloadThrough(PackageSystemHost &host, DownloadList &list, const QString &url,
                                const QString &directory, std::function<void()> finished);

private:
    DownloadList *m_list;
};
