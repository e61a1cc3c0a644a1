#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// Helpers that run one statement on gl_sqlite3db and read its first row or all
// its rows. The forms with a QVariantList bind the values to the "?" placeholders.

bool isRecordExist(const QString& sql);
bool isRecordExist(const QString& sql, const QVariantList& values);

bool getTextFromDb(const QString& sql, const QString& column, QString& text);
bool getTextFromDb(const QString& sql, const QVariantList& values, const QString& column, QString& text);

int getValueFromDb(const QString& sql, const QString& column);
int getValueFromDb(const QString& sql, const QVariantList& values, const QString& column);

double getDoubleFromDb(const QString& sql, const QString& column);
double getDoubleFromDb(const QString& sql, const QVariantList& values, const QString& column);

int getTextsFromDb(const QString& sql, const QString& column, QStringList& list);
int getTextsFromDb(const QString& sql, const QVariantList& values, const QString& column, QStringList& list);

int getValuesFromDb(const QString& sql, const QString& column, QStringList& list);
int getValuesFromDb(const QString& sql, const QVariantList& values, const QString& column, QStringList& list);
