#pragma once

#include "shell/MyDialog.h"

#include <QImage>
#include <QList>

class IconStyleItem;
class QtMaterialIconButton;

// Asks where a picture comes from: 0 "Select Image" (built-in) or 1 "Add From Gallery".
class IconStyleDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit IconStyleDlg(QWidget* parent = nullptr);
    ~IconStyleDlg() override;

    int exec() override;

    enum class Source { None, Gallery, BuiltIn };
    // Asks where the new picture comes from. From the gallery: asks for an image file and keeps
    // it as the user picture pictureName (a failure is told as a notice). Otherwise: a picker of
    // the built-in family iconType. chosen is the new picture's name unless None is given.
    static Source choosePicture(QWidget* parent, const QString& pictureName, int iconType, QString& chosen);
    // The same question, but a gallery picture is only read into picked, scaled as it will be
    // stored, to be stored later under pictureName (an unreadable file is told as a notice).
    static Source choosePicture(QWidget* parent, const QString& pictureName, int iconType, QString& chosen,
                                QImage& picked);

    // Test seam: the next dialog run with exec() presses the choice of this style (0 or 1) as
    // soon as it is shown; any other value presses the close icon. Answers queue up.
    static void answerNext(int style);
    static void clearAnswers();

    IconStyleItem* choice(int style) const { return style == 1 ? itemGallery : itemImage; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

    int iconStyle = 0;  // the chosen source, set by a press on a choice

public slots:
    void slotsIconStyleChanged(int type);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void press(int style);

    QtMaterialIconButton* pushButtonClose;
    IconStyleItem* itemImage;
    IconStyleItem* itemGallery;

    static QList<int> answers;
};
