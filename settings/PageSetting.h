#pragma once

#include "shell/MyDialog.h"

#include <QList>

class QGridLayout;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class SettingItem;

// The "Setting" page: one tile per settings page; a tile's caption is the page id it opens.
class PageSetting : public MyDialog
{
    Q_OBJECT

public:
    PageSetting(QString id, QString name, QWidget* parent);

    QList<SettingItem*> tiles() const { return m_tiles; }
    QGridLayout* grid() const { return m_grid; }

    // Captions (page ids) and pictures of the tiles, in grid order.
    static QStringList tileCaptions();
    static QStringList tilePictures();

private:
    void preInit();

    QtMaterialGroupBox* groupBox;
    QtMaterialCanvas* canvas;
    QGridLayout* m_grid = nullptr;
    QList<SettingItem*> m_tiles;
};
