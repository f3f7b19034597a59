#include "settings/salvage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace settings::detail {

namespace fs = std::filesystem;

namespace {

// Files larger than this are not copied for the page pass; a settings file is a few pages.
constexpr std::uintmax_t kLargestCopy = 64u << 20;

std::uint32_t ReadBigEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

std::uint32_t ReadLittleEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[0]};
}

void WriteBigEndian32(unsigned char* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

std::string ReadWholeFile(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error || size > kLargestCopy) return {};
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Collector {
 public:
  // Takes a row unless its key was seen already.
  void Take(sqlite3_stmt* row) {
    std::string key(ColumnText(row, 0));
    if (result_.values.count(key) || unreadable_.count(key)) return;
    StoredValue value;
    if (ReadRowValue(row, value)) {
      result_.values.emplace(std::move(key), std::move(value));
    } else {
      unreadable_.insert(std::move(key));
    }
  }
  void MarkDamaged() { result_.damaged = true; }

  SalvagedRows Finish() {
    result_.unreadable = static_cast<int>(unreadable_.size());
    return std::move(result_);
  }

 private:
  SalvagedRows result_;
  std::set<std::string> unreadable_;
};

StatementPtr PrepareQuery(sqlite3* db, const std::string& sql, int* code = nullptr) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  if (code) *code = rc;
  StatementPtr statement(raw);
  if (rc != SQLITE_OK) statement.reset();
  return statement;
}

// Steps a query of (key, kind, value) rows until its end or the first error; false on error.
// Counts the rows it reads into `rows`.
bool ReadRows(sqlite3_stmt* statement, Collector& out, int& rows) {
  for (;;) {
    const int step = sqlite3_step(statement);
    if (step == SQLITE_DONE) return true;
    if (step != SQLITE_ROW) return false;
    out.Take(statement);
    ++rows;
  }
}

enum class Scan {
  Complete,  // read to its end
  Damaged,   // met damage after reading some rows
  Unusable,  // met damage before any row: no table of ours, or one beyond reach
  NotOurs,   // a readable schema without such a table
};

// Reads `table` upward from its first row and, if that meets damage, downward from its last.
Scan ScanBothWays(sqlite3* db, const std::string& table, Collector& out) {
  const std::string select = "SELECT key, kind, value FROM " + table + " ORDER BY key";
  int code = SQLITE_OK;
  StatementPtr forward = PrepareQuery(db, select, &code);
  // A plain error means a readable schema without such a table or columns.
  if (!forward) return (code & 0xff) == SQLITE_ERROR ? Scan::NotOurs : Scan::Unusable;
  int rows = 0;
  if (ReadRows(forward.get(), out, rows)) return Scan::Complete;
  if (StatementPtr backward = PrepareQuery(db, select + " DESC"))
    ReadRows(backward.get(), out, rows);
  return rows > 0 ? Scan::Damaged : Scan::Unusable;
}

// Turns an inner page of an index tree (the shape of the settings table) into a leaf holding
// the same rows, so that reading it as a table gives the rows it holds itself without going
// down into its children, which may be damaged. An inner page's header has four more bytes
// (the right child) and each of its cells starts with four (the left child); dropping them
// leaves the cells of a leaf.
void TurnInnerPageIntoLeaf(unsigned char* page, std::uint32_t usable) {
  if (page[0] != 0x02) return;
  const std::uint32_t cells = std::uint32_t{page[3]} << 8 | page[4];
  if (12 + 2 * cells > usable) return;
  page[0] = 0x0a;
  std::memmove(page + 8, page + 12, 2 * cells);
  page[8 + 2 * cells] = page[9 + 2 * cells] = 0;
  for (std::uint32_t i = 0; i < cells; ++i) {
    unsigned char* pointer = page + 8 + 2 * i;
    const std::uint32_t offset = (std::uint32_t{pointer[0]} << 8 | pointer[1]) + 4;
    if (offset >= usable) continue;
    pointer[0] = static_cast<unsigned char>(offset >> 8);
    pointer[1] = static_cast<unsigned char>(offset & 0xff);
  }
}

void ChecksumWords(const unsigned char* bytes, std::size_t size, bool big_endian, std::uint32_t& s0,
                   std::uint32_t& s1) {
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint32_t a = big_endian ? ReadBigEndian32(bytes + i) : ReadLittleEndian32(bytes + i);
    const std::uint32_t b =
        big_endian ? ReadBigEndian32(bytes + i + 4) : ReadLittleEndian32(bytes + i + 4);
    s0 += a + s1;
    s1 += b + s0;
  }
}

// Brings `image` (the bytes of `file`) to the state SQLite reads: the pages of every
// transaction committed to the write-ahead log next to it, up to the first frame that fails
// its checksum, replace their older copies, and the last commit sets the size.
void ApplyLog(const fs::path& file, std::uint32_t page_size, std::string& image) {
  fs::path log_file = file;
  log_file += "-wal";
  const std::string log = ReadWholeFile(log_file);
  if (log.size() < 32) return;
  const auto* data = reinterpret_cast<const unsigned char*>(log.data());
  const std::uint32_t magic = ReadBigEndian32(data);
  if ((magic & 0xfffffffe) != 0x377f0682 || ReadBigEndian32(data + 8) != page_size) return;
  const bool big_endian = (magic & 1) != 0;
  std::uint32_t s0 = 0, s1 = 0;
  ChecksumWords(data, 24, big_endian, s0, s1);
  if (s0 != ReadBigEndian32(data + 24) || s1 != ReadBigEndian32(data + 28)) return;
  const std::uint32_t salt1 = ReadBigEndian32(data + 16);
  const std::uint32_t salt2 = ReadBigEndian32(data + 20);
  std::vector<std::pair<std::uint32_t, std::size_t>> pending;  // page, offset of its copy
  for (std::size_t at = 32; at + 24 + page_size <= log.size(); at += 24 + page_size) {
    const unsigned char* frame = data + at;
    if (ReadBigEndian32(frame + 8) != salt1 || ReadBigEndian32(frame + 12) != salt2) break;
    ChecksumWords(frame, 8, big_endian, s0, s1);
    ChecksumWords(frame + 24, page_size, big_endian, s0, s1);
    if (s0 != ReadBigEndian32(frame + 16) || s1 != ReadBigEndian32(frame + 20)) break;
    pending.emplace_back(ReadBigEndian32(frame), at + 24);
    const std::uint32_t commit_size = ReadBigEndian32(frame + 4);
    if (commit_size == 0) continue;
    if (std::uintmax_t{commit_size} * page_size > kLargestCopy) return;
    image.resize(std::size_t{commit_size} * page_size);
    for (const auto& [page, offset] : pending)
      if (page >= 1 && page <= commit_size)
        std::memcpy(image.data() + std::size_t{page - 1} * page_size, data + offset, page_size);
    pending.clear();
  }
}

// Writes a new first page over `page`: a valid header and an empty schema, so that the rest
// of the copy can be read whatever the damaged first page held. Only the settings that
// shape the other pages are kept from the old header.
void WriteFreshFirstPage(unsigned char* page, std::uint32_t page_size, unsigned char reserved,
                         std::uint32_t page_count) {
  std::memset(page, 0, page_size);
  std::memcpy(page, "SQLite format 3", 16);
  page[16] = static_cast<unsigned char>(page_size >> 8 & 0xff);  // 65536 is written as 1
  page[17] = static_cast<unsigned char>(page_size == 65536 ? 1 : page_size & 0xff);
  page[18] = 1;  // rollback journal: the copy lives in memory
  page[19] = 1;
  page[20] = reserved;
  page[21] = 64;  // payload fractions, fixed by the file format
  page[22] = 32;
  page[23] = 32;
  WriteBigEndian32(page + 24, 1);           // change counter
  WriteBigEndian32(page + 28, page_count);  // size in pages
  WriteBigEndian32(page + 40, 1);           // schema cookie
  WriteBigEndian32(page + 44, 4);           // schema format
  WriteBigEndian32(page + 56, 1);           // UTF-8
  WriteBigEndian32(page + 92, 1);           // the size above is valid for change 1
  WriteBigEndian32(page + 96, SQLITE_VERSION_NUMBER);
  // An empty table leaf: its cell content starts at the end of the usable space.
  const std::uint32_t usable = page_size - reserved;
  page[100] = 0x0d;
  page[105] = static_cast<unsigned char>(usable >> 8 & 0xff);
  page[106] = static_cast<unsigned char>(usable & 0xff);
}

// Reads every page of a private copy of `file` (with its log applied, inner pages turned into
// leaves) as a table of the store's shape.
void ScanPages(const fs::path& file, Collector& out) {
  std::string image = ReadWholeFile(file);
  const auto* header = reinterpret_cast<const unsigned char*>(image.data());
  std::uint32_t page_size = 4096;  // the usual size, when the header cannot tell
  unsigned char reserved = 0;
  if (image.size() >= 100 && std::memcmp(header, "SQLite format 3", 16) == 0) {
    const std::uint32_t stored = std::uint32_t{header[16]} << 8 | header[17];
    const std::uint32_t size = stored == 1 ? 65536 : stored;
    if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) page_size = size;
    if (header[20] < page_size - 480) reserved = header[20];
  }
  ApplyLog(file, page_size, image);
  const std::size_t page_count = image.size() / page_size;
  if (page_count < 2) return;

  const std::size_t size = page_count * page_size;
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(size));
  if (!copy) return;
  std::memcpy(copy, image.data(), size);
  image.clear();
  WriteFreshFirstPage(copy, page_size, reserved, static_cast<std::uint32_t>(page_count));
  for (std::size_t page = 2; page <= page_count; ++page)
    TurnInnerPageIntoLeaf(copy + (page - 1) * page_size, page_size - reserved);
  sqlite3* raw = nullptr;
  sqlite3_open(":memory:", &raw);
  DatabasePtr db(raw);
  if (!raw) {
    sqlite3_free(copy);
    return;
  }
  // The connection owns the copy from here on, even when this fails.
  if (sqlite3_deserialize(
          raw, "main", copy, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
    return;

  // One table per page in the fresh schema; its rows go to new pages past the old ones.
  std::vector<std::string> tables;
  if (sqlite3_exec(raw, "PRAGMA writable_schema=ON; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return;
  for (std::size_t page = 2; page <= page_count; ++page) {
    const std::string name = "page_" + std::to_string(page);
    const std::string sql = "INSERT INTO sqlite_schema VALUES('table', '" + name + "', '" + name +
                            "', " + std::to_string(page) + ", 'CREATE TABLE " + name +
                            "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                            "WITHOUT ROWID')";
    if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) break;
    tables.push_back(name);
  }
  // A new schema version makes the connection read the schema again.
  if (sqlite3_exec(raw, "COMMIT; PRAGMA schema_version=2", nullptr, nullptr, nullptr) != SQLITE_OK)
    return;
  for (const std::string& table : tables) ScanBothWays(raw, table, out);
}

}  // namespace

SalvagedRows SalvageRows(sqlite3* db, const fs::path& file) {
  Collector out;
  Scan scan = Scan::Damaged;
  if (db) {
    // Lets the schema be read from a file shorter than its header says.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    scan = ScanBothWays(db, "settings", out);
  }
  if (scan == Scan::Damaged || scan == Scan::Unusable) {
    out.MarkDamaged();
    ScanPages(file, out);
  }
  return out.Finish();
}

}  // namespace settings::detail
