#pragma once

#include "shell/MyDialog.h"

class HomeManagerItem;
class QLayout;
class QGridLayout;

namespace Ui {
class PageHome;
}

// The "Home" page: the home strip above the ten device category tiles.
class PageHome : public MyDialog
{
    Q_OBJECT

public:
    PageHome(QString id, QString name, QWidget* parent);
    ~PageHome() override;

    HomeManagerItem* homeStrip() const { return m_strip; }
    QGridLayout* categoryGrid() const { return m_categories; }

    // Captions (page ids) and pictures of the category tiles, in grid order.
    static QStringList categoryCaptions();
    static QStringList categoryPictures();

private slots:
    void slotsPageEnter();

private:
    QLayout* preInit();

    HomeManagerItem* m_strip;
    Ui::PageHome* ui;
    QGridLayout* m_categories = nullptr;
};
