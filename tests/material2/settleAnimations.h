#ifndef SETTLEANIMATIONS_H
#define SETTLEANIMATIONS_H

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QObject>

// Lets pending state-machine events run, then jumps every running finite
// animation under root to its end, so tests never wait for real time.
inline void settleAnimations(QObject *root)
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        const QList<QAbstractAnimation *> animations = root->findChildren<QAbstractAnimation *>();
        for (QAbstractAnimation *animation : animations) {
            if (!animation->group() && animation->state() == QAbstractAnimation::Running
                && animation->totalDuration() > 0) {
                animation->setCurrentTime(animation->totalDuration());
            }
        }
    }
    QCoreApplication::processEvents();
}

#endif // SETTLEANIMATIONS_H
