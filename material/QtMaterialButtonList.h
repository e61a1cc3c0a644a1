/*
 * Declares a widget whose rows are buttons addressed by a zero-based index, with its state kept
 * behind d_ptr.
 */
#ifndef QTMATERIALBUTTONLIST_H
#define QTMATERIALBUTTONLIST_H

#include <QIcon>
#include <QScopedPointer>
#include <QWidget>

class QtMaterialButtonListPrivate;

// A vertical list of full-width flat buttons, 50 px each.
class QtMaterialButtonList : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor foregroundColor WRITE setForegroundColor READ foregroundColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    explicit QtMaterialButtonList(QWidget *parent = nullptr);
    // Defined in the source file, where the private class is complete, as QScopedPointer needs in
    // order to delete it.
    ~QtMaterialButtonList() override;

    // Turning this on keeps the stored colours; they come back when it is turned off.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // Also turns useThemeColors off.
    void setForegroundColor(const QColor &color);
    QColor foregroundColor() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    void addButton(const QString &text);
    void addButton(const QIcon &icon, const QString &text);
    // Takes 0 to count(), where count() appends.
    void insertButton(int index, const QString &text);
    void insertButton(int index, const QIcon &icon, const QString &text);

    // An index outside the list reads an empty text or icon and changes nothing.
    QString buttonText(int index) const;
    void setButtonText(int index, const QString &text);

    QIcon buttonIcon(int index) const;
    void setButtonIcon(int index, const QIcon &icon);

    int count() const;

    // Grows by 50 px in height with each button and must be read again after one is added.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

    const QScopedPointer<QtMaterialButtonListPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialButtonList)
    Q_DECLARE_PRIVATE(QtMaterialButtonList)
};

#endif // QTMATERIALBUTTONLIST_H
