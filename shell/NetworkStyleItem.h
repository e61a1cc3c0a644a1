#pragma once

#include "shell/DynamicWidget.h"
#include "store/Records.h"

// A list row for one network style; the current one is marked.
class NetworkStyleItem : public DynamicWidget
{
    Q_OBJECT

public:
    NetworkStyleItem(NetStyle style, bool selected, QWidget* parent);

    NetStyle style() const { return m_style; }
    // Picture and text of a style row.
    static QString picturePath(NetStyle style);
    static QString styleText(NetStyle style);

signals:
    void signalsNetworkChanged(NetStyle _netStyle);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsPressed();

private:
    NetStyle m_style;
    bool m_selected;
};
