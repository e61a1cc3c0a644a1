#include "store/SqliteFunctions.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Aggregate state: a header and a bitmap of the numbers first .. first + rows, in one
// zeroed block that SQLite owns (no allocation per row).
struct FirstFreeState {
    long long first;
    long long bits;
    unsigned long long words[1];
};

// The integer reading of a column value: integers as they are, reals truncated,
// texts only when they are a whole number, everything else 0.
long long integerOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
        return static_cast<long long>(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        if (!text || !*text)
            return 0;
        char* end = nullptr;
        const long long n = std::strtoll(text, &end, 10);
        while (end && (*end == ' ' || *end == '\t'))
            ++end;
        return end && *end == '\0' ? n : 0;
    }
    default:
        return 0;
    }
}

void firstFreeStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    // With at most `rows` values the answer lies in first .. first + rows.
    const long long rows = std::max<long long>(0, sqlite3_value_int64(argv[2]));
    const long long bits = rows + 1;
    const long long words = (bits + 63) / 64;
    const long long bytes = static_cast<long long>(offsetof(FirstFreeState, words)) + words * 8;
    if (bytes > std::numeric_limits<int>::max()) {
        sqlite3_result_error_toobig(context);
        return;
    }
    auto* state = static_cast<FirstFreeState*>(sqlite3_aggregate_context(context, static_cast<int>(bytes)));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (state->bits == 0) {
        state->first = sqlite3_value_int64(argv[1]);
        state->bits = bits;
    }
    const long long offset = integerOf(argv[0]) - state->first;
    if (offset >= 0 && offset < state->bits)
        state->words[offset / 64] |= 1ULL << (offset % 64);
}

void firstFreeFinal(sqlite3_context* context)
{
    auto* state = static_cast<FirstFreeState*>(sqlite3_aggregate_context(context, 0));
    if (!state || state->bits == 0) {
        // No rows: the caller's first number is the answer.
        sqlite3_result_null(context);
        return;
    }
    long long i = 0;
    while (i < state->bits && (state->words[i / 64] >> (i % 64)) & 1ULL)
        ++i;
    sqlite3_result_int64(context, state->first + i);
}

} // namespace

bool registerSqliteFunctions(QSqlDatabase& db)
{
    // Only when the driver runs on the SQLite library linked here (Debian's Qt does).
    {
        QSqlQuery query(db);
        if (!query.exec("select sqlite_version()") || !query.next()
            || query.value(0).toString() != QLatin1String(sqlite3_libversion()))
            return false;
    }
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        return false;
    return sqlite3_create_function_v2(connection, "first_free_id", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      nullptr, firstFreeStep, firstFreeFinal, nullptr)
        == SQLITE_OK;
}
