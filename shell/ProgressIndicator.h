#pragma once

#include "material/QProgressIndicator.h"

// The refresh strip's 32 x 32 spinner: the layer's busy indicator, centred at the top of
// its parent when it starts, unless the parent's layout places it.
class ProgressIndicator : public QProgressIndicator
{
    Q_OBJECT

public:
    explicit ProgressIndicator(QWidget* parent);

public slots:
    void startAnimation();
};
