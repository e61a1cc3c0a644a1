/*
 * Declares a card widget that paints its own background, in a shade derived from the theme until a
 * caller sets a colour.
 */
#ifndef QTMATERIALPAPER_H
#define QTMATERIALPAPER_H

#include <QScopedPointer>
#include <QWidget>

class QtMaterialPaperPrivate;

// A rounded card a shade off the theme surface colour.
class QtMaterialPaper : public QWidget
{
    Q_OBJECT

public:
    explicit QtMaterialPaper(QWidget *parent = nullptr);
    ~QtMaterialPaper() override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // Also turns theme colours off; an invalid colour makes backgroundColor() fall back to the
    // theme shade.
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialPaperPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialPaper)
    Q_DECLARE_PRIVATE(QtMaterialPaper)
};

#endif // QTMATERIALPAPER_H
