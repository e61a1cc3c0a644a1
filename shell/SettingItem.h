/*
 * Declares a tile widget that stores its caption, a picture string and the picture's size, hands
 * them out read-only, and overrides painting.
 */
#pragma once

#include "shell/DynamicWidget.h"

#include <QSize>

// A square menu tile whose caption is the page id it opens.
class SettingItem : public DynamicWidget
{
    Q_OBJECT

public:
    // The tile's own width and height get no field in this class, unlike the picture's.
    SettingItem(QString caption, QString picture, int pictureWidth, int pictureHeight, int tileWidth,
                int tileHeight, QWidget* parent);

    QString caption() const { return m_caption; }
    QString picture() const { return m_picture; }
    QSize pictureSize() const { return QSize(m_pictureWidth, m_pictureHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsPressed();

private:
    QString m_caption;
    QString m_picture;
    int m_pictureWidth;
    int m_pictureHeight;
};
