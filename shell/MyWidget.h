#pragma once

#include <QWidget>

// Base of the tab pages inside the room operation pages.
class MyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MyWidget(QWidget* parent = nullptr);

    virtual void startRefresh();
};
