// How a history menu shows its links: the type picks the group heading (rating, visits, age,
// category, pinning, site), the mode the item text (title, location, shortened path, host).
#pragma once

#include "kit/HistoryMenu.h"

class LinkPresenter : public BookmarkPresenter {
public:
    LinkPresenter(int type, int mode) : type_(type), mode_(mode) {}

    int type() const { return type_; }
    int mode() const { return mode_; }

    QString groupText(const Bookmark &link) const override;
    QString itemText(const Bookmark &link) const override;
    QString tipText(const Bookmark &link) const override;

    // "name (host)" for a URL's host, "<Computer>" without one.
    static QString siteHeading(const QString &location);

private:
    int type_;
    int mode_;
};
