#ifndef STEADYSCROLLAREA_H
#define STEADYSCROLLAREA_H

#include <QScrollArea>

// A scroll area that only the user moves. When the widget that holds the keyboard focus is
// disabled or hidden (a control that a device's reply takes away), Qt hands the focus on by
// itself, and a plain QScrollArea then scrolls to the widget that took it: here the area stays
// where it is. A Tab or Backtab from a control in use still brings the next one into sight.
class SteadyScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit SteadyScrollArea(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

#endif // STEADYSCROLLAREA_H
