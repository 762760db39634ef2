// Lists of guarded pointers: the objects still alive, in list order.
#pragma once

#include <QList>
#include <QPointer>

template <typename T>
QList<T *> livePointers(const QList<QPointer<T>> &list)
{
    QList<T *> live;
    live.reserve(list.size());
    for (const QPointer<T> &pointer : list) {
        if (pointer)
            live.append(pointer.data());
    }
    return live;
}
