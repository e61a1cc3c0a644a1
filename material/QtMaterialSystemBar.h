#ifndef QTMATERIALSYSTEMBAR_H
#define QTMATERIALSYSTEMBAR_H

#include <QScopedPointer>
#include <QWidget>

class QtMaterialSystemBarPrivate;

// A strip that shows the current date and time, refreshed every 500 ms.
class QtMaterialSystemBar : public QWidget
{
    Q_OBJECT

public:
    explicit QtMaterialSystemBar(QWidget *parent = nullptr);
    ~QtMaterialSystemBar() override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;

    void setDateTimeFormat(const QString &format);
    QString dateTimeFormat() const;

    // The text painted now: the current date and time in the format.
    QString currentText() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialSystemBarPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialSystemBar)
    Q_DECLARE_PRIVATE(QtMaterialSystemBar)
};

#endif // QTMATERIALSYSTEMBAR_H
