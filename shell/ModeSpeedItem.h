#pragma once

#include "shell/DynamicWidget.h"

// A circular 80 x 80 tile for one air-conditioner mode (kind other than 1) or fan speed (kind 1).
class ModeSpeedItem : public DynamicWidget
{
    Q_OBJECT

public:
    ModeSpeedItem(int kind, int value, QString caption, QWidget* parent);

    void setValue(int value);
    int value() const { return m_value; }
    QString caption() const { return m_caption; }
    // The picture the tile shows for its kind and value.
    QString picturePath() const;

signals:
    void signalsEdit(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsPressed();

private:
    int m_kind;
    int m_value;
    QString m_caption;
};
