#ifndef QTMATERIALTAB_H
#define QTMATERIALTAB_H

#include "material/QtMaterialFlatButton.h"

class QtMaterialTabs;

// One tab of a strip: picture above text, an accent line and #ABD265 text when active,
// veiled by its background colour when not.
class QtMaterialTab : public QtMaterialFlatButton
{
    Q_OBJECT

public:
    explicit QtMaterialTab(QtMaterialTabs *parent);
    ~QtMaterialTab() override;

    void setActive(bool state);
    bool isActive() const { return m_active; }

    void setIconPath(const QString &path);
    QString iconPath() const { return m_iconPath; }
    bool hasIconPath() const { return m_hasIconPath; }

    QSize sizeHint() const override;

protected:
    void paintForeground(QPainter *painter) override;

private:
    QtMaterialTabs *const m_tabs;
    bool m_active;
    QString m_iconPath;
    bool m_hasIconPath;
};

#endif // QTMATERIALTAB_H
