#pragma once

#include "shell/DynamicWidget.h"

// A list row for one project in the project chooser; the current one is marked.
class ProjectSelectItem : public DynamicWidget
{
    Q_OBJECT

public:
    ProjectSelectItem(QString const& projectName, bool selected, QWidget* parent);

    QString projectName() const { return m_projectName; }

signals:
    void signalsProjectChanged(QString projectName);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsPressed();

private:
    QString m_projectName;
    bool m_selected;
};
