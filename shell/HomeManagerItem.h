#pragma once

#include <QWidget>

#include "shell/DynamicWidget.h"

class QtMaterialGroupBox;

// The band at the top of the home page: "3D View" and "Rooms" shortcuts on the left and a
// scrolling grid of room tiles on the right.
class HomeManagerItem : public QWidget
{
    Q_OBJECT

public:
    explicit HomeManagerItem(QWidget* parent);

    void updatelist();
    QWidget* roomContainer() const;

public slots:
    void slotsProjectStateChanged();
    void slotsEdit(int type, int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtMaterialGroupBox* m_rooms;
};

// Shortcut tile to the "3D View" page.
class HomeManager3DViewIconItem : public DynamicWidget
{
    Q_OBJECT

public:
    explicit HomeManager3DViewIconItem(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsPressed();
};

// Shortcut tile to the "Rooms" page.
class HomeManagerRoomsIconItem : public DynamicWidget
{
    Q_OBJECT

public:
    explicit HomeManagerRoomsIconItem(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsPressed();
};
