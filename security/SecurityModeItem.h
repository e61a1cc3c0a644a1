#pragma once

#include "shell/DynamicWidget.h"

// One mode tile of the security panel: the mode's picture and caption, and a green dot
// while it shows the area's mode.
class SecurityModeItem : public DynamicWidget
{
    Q_OBJECT

public:
    SecurityModeItem(int mode, QWidget* parent);

    int getMode() const { return mode; }
    void setChecked(bool value);
    bool isChecked() const { return checked; }

    // Picture and caption of a tile mode (1, 2, 3, 6); empty for any other mode.
    static QString pictureOf(int mode);
    static QString captionOf(int mode);

signals:
    void signalsModeChanged(int mode);

private slots:
    void slotsPressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint32 mode;
    bool checked = false;
};
