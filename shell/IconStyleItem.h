#pragma once

#include "shell/DynamicWidget.h"

// A list row for one picture source: 1 "Add From Gallery", any other "Select Image".
class IconStyleItem : public DynamicWidget
{
    Q_OBJECT

public:
    IconStyleItem(int style, QWidget* parent);

    int style() const { return m_style; }

signals:
    void signalsIconStyleChanged(int style);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsPressed();

private:
    int m_style;
};
