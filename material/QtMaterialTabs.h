#ifndef QTMATERIALTABS_H
#define QTMATERIALTABS_H

#include <QIcon>
#include <QScopedPointer>
#include <QWidget>

#include "material/QtMaterialStyle.h"

class QtMaterialTabsPrivate;

// The 100-pixel tab strip: one picture-and-text tab per entry on a horizontal canvas.
// It only reports the chosen index; its owner shows the matching content.
class QtMaterialTabs : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(int currentIndex WRITE setCurrentIndex READ currentIndex)
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(QSize iconSize WRITE setIconSize READ iconSize)
    Q_PROPERTY(QColor inkColor WRITE setInkColor READ inkColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)

public:
    explicit QtMaterialTabs(QWidget *parent = nullptr);
    ~QtMaterialTabs() override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setHaloVisible(bool value);
    bool isHaloVisible() const;

    void setRippleStyle(Material::RippleStyle style);
    Material::RippleStyle rippleStyle() const;

    void setInkColor(const QColor &color);
    QColor inkColor() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;

    // Appends a tab showing the picture at iconPath above the text; no signal.
    void addTab(const QString &iconPath, const QString &text);
    void addTab(const QString &text);
    void addTab(const QIcon &icon, const QString &text, QString iconPath);

    // Removes every tab (deleted later); the current index stays as it was.
    void clear();

    void setCurrentIndex(int index);
    int currentIndex() const;

    void setTabActive(int index, bool active = true);

    int count() const;

    QString tabText(int index) const;
    void setTabText(int index, const QString &text);

    QIcon tabIcon(int index) const;
    void setTabIcon(int index, const QIcon &icon);

    void setIconSize(const QSize &size);
    void setIconSize(int w, int h);
    QSize iconSize() const;

signals:
    void currentChanged(int index);

protected:
    void updateTabs();

    const QScopedPointer<QtMaterialTabsPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialTabs)
    Q_DECLARE_PRIVATE(QtMaterialTabs)

    friend class QtMaterialTabsInkBar;
};

#endif // QTMATERIALTABS_H
