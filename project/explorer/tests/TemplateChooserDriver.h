// Drives each template chooser that a load opens, whoever opens it: the dialog is caught as it
// shows, its header kept, and `drive` run on it once its event loop turns.
#pragma once

#include "kit/KestLabel.h"
#include "project/explorer/ProjectTemplateChooserDialog.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

class TemplateChooserDriver : public QObject {
public:
    explicit TemplateChooserDriver(std::function<void(ProjectTemplateChooserDialog &)> drive)
        : m_drive(std::move(drive))
    {
        qApp->installEventFilter(this);
    }
    ~TemplateChooserDriver() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<ProjectTemplateChooserDialog *>(watched);
        if (dialog && event->type() == QEvent::Show) {
            headers << dialog->titleLabel()->text();
            parents << dialog->parentWidget();
            QPointer<ProjectTemplateChooserDialog> shown(dialog);
            QTimer::singleShot(0, dialog, [this, shown] {
                if (shown)
                    m_drive(*shown);
            });
        }
        return false;
    }
    int asked() const { return int(headers.size()); }

    QStringList headers;
    QList<QWidget *> parents;

private:
    std::function<void(ProjectTemplateChooserDialog &)> m_drive;
};
