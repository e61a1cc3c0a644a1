#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A filled 40 x 40 circle showing a colour, optionally with a short centred text.
class ColorLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ColorLabel(QWidget* parent = nullptr);

    void setBackgroundColor(QColor color);
    void setTextColor(QColor color);
    void setText(QString text);

    QColor backgroundColor() const { return m_background; }
    QColor textColor() const { return m_textColor; }
    QString text() const { return m_text; }
    // The text as painted: elided at the right to the label's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background = Qt::black;
    QColor m_textColor = Qt::white;
    QString m_text;
};
