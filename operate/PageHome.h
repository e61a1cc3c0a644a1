#pragma once

#include <QList>

#include "shell/MyDialog.h"

class HomeManagerItem;
class QLayout;
class QGridLayout;
class QtMaterialCanvas;
class QScrollArea;
class ScrollCues;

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
    // The scrolling areas of the strip and of the category tiles.
    QScrollArea* stripArea() const { return m_stripArea; }
    QtMaterialCanvas* categoryArea() const { return m_categoryArea; }
    QGridLayout* categoryGrid() const { return m_categories; }
    // The arrows that tell the category tiles scroll.
    ScrollCues* categoryCues() const { return m_categoryCues; }

    // Captions (page ids) and pictures of the category tiles, in grid order.
    static QStringList categoryCaptions();
    static QStringList categoryPictures();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slotsPageEnter();

private:
    static constexpr int kTileSide = 192;
    static constexpr int kMinStripHeight = 80;

    QLayout* preInit();
    // Gives the strip the height the page can spare beyond one row of category tiles.
    void fitStrip();
    // Lays the category tiles out in as many columns as the area shows whole.
    void fitColumns();

    HomeManagerItem* m_strip;
    Ui::PageHome* ui;
    QGridLayout* m_categories = nullptr;
    QScrollArea* m_stripArea = nullptr;
    QtMaterialCanvas* m_categoryArea = nullptr;
    ScrollCues* m_categoryCues = nullptr;
    QList<QWidget*> m_tiles;
    int m_columns = 1;
};
