#ifndef QTMATERIALSNACKBAR_H
#define QTMATERIALSNACKBAR_H

#include <QScopedPointer>

#include "platform/QtMaterialOverlayWidget.h"

class QtMaterialSnackbarPrivate;

// Short notices over the parent: each queued text slides in, stays, slides out, in turn.
class QtMaterialSnackbar : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(bool clickToDismissMode WRITE setClickToDismissMode READ clickToDismissMode)
    Q_PROPERTY(int autoHideDuration WRITE setAutoHideDuration READ autoHideDuration)
    Q_PROPERTY(int boxWidth WRITE setBoxWidth READ boxWidth)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(qreal backgroundOpacity WRITE setBackgroundOpacity READ backgroundOpacity)
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)

public:
    explicit QtMaterialSnackbar(QWidget *parent = nullptr);
    ~QtMaterialSnackbar() override;

    void setAutoHideDuration(int duration);
    int autoHideDuration() const;

    // Duration of one slide in or out, 300 ms by default.
    void setTransitionDuration(int duration);
    int transitionDuration() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    void setBackgroundOpacity(qreal opacity);
    qreal backgroundOpacity() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;

    void setFontSize(qreal size);
    qreal fontSize() const;

    void setBoxWidth(int width);
    int boxWidth() const;

    void setClickToDismissMode(bool value);
    bool clickToDismissMode() const;

    void setCenter(bool value);
    bool isCenter() const;

    // The queued texts; the first is the one on screen.
    QStringList messages() const;
    // The one on screen as it is drawn: its lines, and where they stand once slid in.
    QStringList messageLines() const;
    QRect messageRect() const;

public slots:
    void addMessage(const QString &message);
    void addInstantMessage(const QString &message);

protected slots:
    void dequeue();

protected:
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialSnackbarPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialSnackbar)
    Q_DECLARE_PRIVATE(QtMaterialSnackbar)
};

#endif // QTMATERIALSNACKBAR_H
