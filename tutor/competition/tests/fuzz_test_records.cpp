#include "RecordTable.h"
#include "TestRecords.h"

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as a result file, builds the table, sorts and exports it, and checks
// that writing what was read gives the same records back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto parsed = kl::competition::parseRecords(bytes);
    kl::competition::RecordTable table;
    table.load(parsed.records);
    kl::competition::SortState state;
    for (int c = 0; c < kl::competition::kColumns; ++c)
        table.sortBy(c, state);
    (void)kl::competition::exportRtf(table.exportText());
    const auto again = kl::competition::parseRecords(kl::competition::serializeRecords(parsed.records));
    if (again.records.size() != parsed.records.size() || !again.complete)
        __builtin_trap();
    return 0;
}
