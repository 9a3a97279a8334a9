/*
 * Opens an SQLite file through SQLCipher, runs prepared statements on it and turns column values
 * into C++ types, reporting failures as exceptions that carry an error code. TDuebelDB looks a
 * statement up by its SQL text in TQueryList, preparing it on first use; TLiteQuery::Execute then
 * binds the stored parameters and steps to the first row, and TLiteField reads from whichever row
 * is current. The queries share the connection's one handle, so Connect must come before any query
 * is built. TQueryLease and TLiteTransaction end a walk or a transaction from their destructors.
 * Execute and ExecuteValue are where exceptions become log entries and a false result.
 */
#include "catalogue_db/duebel_db.h"

// Must stand before the include: the SQLCipher header declares its key functions under this macro.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "catalogue_db/catalogue_cipher.h"
#include "catalogue_db/catalogue_key.h"
#include "foundation/ascii_text.h"

namespace catalogue {
namespace {

using foundation::SameTextAscii;
using foundation::TErrorCode;

// Strips spaces and tabs at both ends, nothing else: " 12\t" becomes "12", while a line break
// stays and makes a later number conversion fail.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// Writes the shortest text that reads back as the same double, whatever the locale: 0.1 gives
// "0.1" and 2.0 gives "2". std::to_chars adds no terminating zero, so the length comes from
// result.ptr.
std::string NumberText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// SQLite answers a wrong key, a file of another encryption format and a file that is no database
// alike; all three mean the catalogue cannot be opened with this key.
TErrorCode SqliteErrorCode(int aResult) {
  // An extended result code keeps its primary code in the low byte, so the mask lets plain and
  // extended codes compare alike.
  return (aResult & 0xFF) == SQLITE_NOTADB ? TErrorCode::ecDatabaseWrongKey : TErrorCode::ecDatabaseStatement;
}

// Reads the error state of the latest call on the handle, so call it before anything else uses
// that handle. A null handle means sqlite3_open_v2 could not allocate one, and there is no message
// to fetch.
[[noreturn]] void ThrowSqlite(sqlite3* db) {
  if (db == nullptr) throw EDuebelDBError("out of memory");
  throw EDuebelDBError(sqlite3_errmsg(db), SqliteErrorCode(sqlite3_extended_errcode(db)));
}

// The tables of the database; the first read, which checks key and format. A journal left beside the
// file by an interrupted change (a "hot" journal) stops a read-only connection: said in those words.
long long CountTables(sqlite3* aHandle, const std::filesystem::path& aDatabase) {
  long long count = 0;
  // Captures nothing, so it converts to the plain function pointer sqlite3_exec expects; the
  // counter travels through the void pointer instead.
  const auto take = [](void* aCount, int, char** aValues, char**) {
    *static_cast<long long*>(aCount) = aValues[0] != nullptr ? std::atoll(aValues[0]) : 0;
    // Any other return value would make sqlite3_exec stop with SQLITE_ABORT.
    return 0;
  };
  if (sqlite3_exec(aHandle, "SELECT count(*) FROM sqlite_master;", take, &count, nullptr) == SQLITE_OK)
    return count;
  // With an error_code the existence check does not throw, so a failing check cannot hide the
  // SQLite error being reported.
  std::error_code error;
  const std::filesystem::path journal = aDatabase.string() + "-journal";
  // The extended code names the case directly. The second test catches a more general read-only
  // error when the journal file is there: SQLITE_READONLY_ROLLBACK is 776, and 776 & 0xFF is 8,
  // which is SQLITE_READONLY.
  if (sqlite3_extended_errcode(aHandle) == SQLITE_READONLY_ROLLBACK ||
      (std::filesystem::exists(journal, error) && (sqlite3_errcode(aHandle) & 0xFF) == SQLITE_READONLY))
    throw EDuebelDBError("The catalogue database " + aDatabase.string() + " cannot be read: the journal " +
                             journal.string() +
                             " beside it was left by a change that was interrupted, and a program that only "
                             "reads the catalogue may not complete it. Install the catalogue again.",
                         TErrorCode::ecDatabaseStatement);
  ThrowSqlite(aHandle);
}

// Being noreturn, it can end a conversion method on its failure path without a return value.
[[noreturn]] void ThrowDamagedRow(const std::string& aMessage) {
  throw EDuebelDBError(aMessage, TErrorCode::ecDatabaseDamagedRow);
}

// Closes the handle on each exception path in Connect. SQLite wants a handle closed even when
// opening it failed.
struct TConnectionCloser {
  void operator()(sqlite3* aHandle) const { sqlite3_close_v2(aHandle); }
};
using TConnectionHandle = std::unique_ptr<sqlite3, TConnectionCloser>;

void RunOrThrow(sqlite3* aHandle, const std::string& aSql) {
  if (sqlite3_exec(aHandle, aSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) ThrowSqlite(aHandle);
}

}  // namespace

std::string QuoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

// Text comes back without quotes, so the string "NULL" and a real NULL look the same here. That
// suits a log or a display, not the building of SQL.
std::string VariantToText(const TVariant& value) {
  if (std::holds_alternative<std::monostate>(value)) return "NULL";
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) return NumberText(*d);
  return std::get<std::string>(value);
}

// ---- TLiteConnection ----

TLiteConnection::~TLiteConnection() {
  Disconnect();
}

void TLiteConnection::Connect() {
  // A second call does nothing, so changed settings take effect only after Disconnect.
  if (FHandle != nullptr) return;
  sqlite3* opened = nullptr;
  // Neither choice includes SQLITE_OPEN_CREATE, so a missing file fails here instead of appearing
  // as an empty database.
  const int flags = ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  const int rc = sqlite3_open_v2(Database.c_str(), &opened, flags, nullptr);
  // Takes ownership before rc is looked at, because a failed open can still hand back a handle
  // that must be closed.
  TConnectionHandle handle(opened);
  if (rc != SQLITE_OK) {
    std::error_code error;
    // Reports a missing file only when the check itself worked and said no; otherwise SQLite's own
    // error is raised.
    if (!std::filesystem::exists(Database, error) && !error)
      throw EDuebelDBError("DB File " + Database.string() + " not found.", TErrorCode::ecDatabaseMissingFile);
    ThrowSqlite(handle.get());
  }
  // An empty key skips this block even when leAES256 is set, and the file is then read as a plain
  // one. The order matters: SQLCipher needs the key first, then the cipher settings, and both
  // before the first page is read.
  if (EncryptionAlgorithm != TLiteEncryptionAlgorithm::leNone && !FEncryptionKey.empty()) {
    RunOrThrow(handle.get(), "PRAGMA key = \"" + CatalogueRawKey(FEncryptionKey) + "\";");
    try {
      ApplyCatalogueCipherSettings(handle.get());
    } catch (const ECatalogueError& error) {
      // Rethrown as this layer's type with message and code kept, so callers need to catch just
      // EDuebelDBError.
      throw EDuebelDBError(error.what(), error.Code());
    }
  }
  // The key and the format are only checked when the first page is read.
  const long long tables = CountTables(handle.get(), Database);
  // An empty file opens as a database without tables; to a reader it is no catalogue.
  if (ReadOnly && tables == 0)
    throw EDuebelDBError("The catalogue database " + Database.string() +
                             " is empty: it holds no tables (a file left by a failed copy or installation)",
                         TErrorCode::ecDatabaseStatement);
  // Comes last, so a Connect that throws leaves the object disconnected and it can be tried again.
  FHandle = handle.release();
}

void TLiteConnection::Disconnect() noexcept {
  if (FHandle == nullptr) return;
  // The result is ignored on purpose: this runs from the destructor and must not fail.
  if (FInTransaction) sqlite3_exec(FHandle, "ROLLBACK;", nullptr, nullptr, nullptr);
  FInTransaction = false;
  // With statements still unfinalized, sqlite3_close_v2 puts off the real closing until the last
  // of them is finalized, where sqlite3_close would refuse.
  sqlite3_close_v2(FHandle);
  FHandle = nullptr;
}

void TLiteConnection::ExecSQL(const std::string& sql) {
  if (FHandle == nullptr) throw EDuebelDBError("Connection is not open");
  char* message = nullptr;
  const int rc = sqlite3_exec(FHandle, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    // The message is copied before it is freed on the next line; sqlite3_free accepts a null
    // pointer.
    std::string text = message != nullptr ? message : sqlite3_errmsg(FHandle);
    sqlite3_free(message);
    throw EDuebelDBError(text, SqliteErrorCode(rc));
  }
}

void TLiteConnection::StartTransaction() {
  ExecSQL("BEGIN;");
  // Set only after BEGIN has worked. A second BEGIN inside a transaction throws and leaves the
  // flag true for the outer one.
  FInTransaction = true;
}

void TLiteConnection::Commit() {
  ExecSQL("COMMIT;");
  // If COMMIT throws, the flag stays set, so a later Disconnect still sends a ROLLBACK.
  FInTransaction = false;
}

void TLiteConnection::Rollback() {
  // Cleared first, unlike in Commit: after a failed ROLLBACK, Disconnect does not send another,
  // and closing the handle ends what is still open.
  FInTransaction = false;
  ExecSQL("ROLLBACK;");
}

// ---- TLiteTransaction ----

TLiteTransaction::~TLiteTransaction() {
  // The transaction may have been ended directly on the connection; a ROLLBACK without one would
  // be an error.
  if (FConnection == nullptr || !FConnection->InTransaction()) return;
  try {
    FConnection->Rollback();
  } catch (...) {
    // A failed rollback leaves the connection's own clean-up (Disconnect) to end the transaction.
  }
}

void TLiteTransaction::Commit() {
  // Emptying FConnection first makes a second Commit or Rollback, and the destructor, do nothing.
  TLiteConnection* connection = std::exchange(FConnection, nullptr);
  if (connection != nullptr) connection->Commit();
}

void TLiteTransaction::Rollback() {
  TLiteConnection* connection = std::exchange(FConnection, nullptr);
  if (connection != nullptr) connection->Rollback();
}

// ---- TLiteQuery ----

TLiteQuery::TLiteQuery(TLiteConnection& connection, std::string sql)
    : FConnection(connection), FSQL(std::move(sql)) {
  if (!connection.Connected()) throw EDuebelDBError("Connection is not open");
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(connection.Handle(), FSQL.c_str(), static_cast<int>(FSQL.size()), &FStatement,
                         &tail) != SQLITE_OK) {
    // The destructor does not run for a constructor that throws, so the statement is finalized
    // here.
    sqlite3_finalize(FStatement);
    FStatement = nullptr;
    ThrowSqlite(connection.Handle());
  }
  // SQL made up of blanks or comments prepares without an error but yields no statement.
  if (FStatement == nullptr) throw EDuebelDBError("Empty statement");
  const int count = sqlite3_column_count(FStatement);
  for (int i = 0; i < count; ++i) {
    const char* raw = sqlite3_column_name(FStatement, i);
    const std::string base = raw != nullptr ? raw : "";
    std::string name = base;
    // Tries suffixes until the name is free among the earlier columns. Columns id, id, ID become
    // id, id_1, ID_2: the third finds both ID and ID_1 taken, as letter case is ignored.
    for (int suffix = 1; FieldIndex(name) >= 0; ++suffix) name = base + "_" + std::to_string(suffix);
    FFieldNames.push_back(std::move(name));
  }
}

TLiteQuery::~TLiteQuery() {
  sqlite3_finalize(FStatement);
}

int TLiteQuery::ParamCount() const {
  return sqlite3_bind_parameter_count(FStatement);
}

void TLiteQuery::SetParams(TVariants params) {
  // Only stored here; the values reach the statement at the next Execute, so a walk in progress
  // keeps the old ones.
  FParams = std::move(params);
}

void TLiteQuery::Execute() {
  // SQLite refuses to bind on a statement that is in mid-walk. The return value would merely
  // repeat the error of the previous step, so it is not checked.
  sqlite3_reset(FStatement);
  // A reset keeps old bindings. Clearing them makes parameters that get no value NULL instead of
  // left over from the last run.
  sqlite3_clear_bindings(FStatement);
  FHasRow = false;
  FRecNo = 0;
  const int count = ParamCount();
  // Too many values are an error, too few are not: two values for three placeholders leave the
  // third NULL.
  if (static_cast<int>(FParams.size()) > count)
    throw EDuebelDBError("Too many parameters (" + std::to_string(FParams.size()) + " for " +
                         std::to_string(count) + ")");
  for (int i = 0; i < static_cast<int>(FParams.size()); ++i) {
    const TVariant& value = FParams[static_cast<std::size_t>(i)];
    // SQLite counts parameters from 1, hence i + 1 below. SQLITE_TRANSIENT makes SQLite copy the
    // text, so FParams may be replaced while the rows are being read.
    int rc = SQLITE_OK;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
      rc = sqlite3_bind_int64(FStatement, i + 1, *integer);
    else if (const auto* number = std::get_if<double>(&value))
      rc = sqlite3_bind_double(FStatement, i + 1, *number);
    else if (const auto* text = std::get_if<std::string>(&value))
      rc = sqlite3_bind_text(FStatement, i + 1, text->data(), static_cast<int>(text->size()),
                             SQLITE_TRANSIENT);
    else
      rc = sqlite3_bind_null(FStatement, i + 1);
    if (rc != SQLITE_OK) ThrowSqlite(FConnection.Handle());
  }
  // Stepping at once means Eof is meaningful straight after Execute.
  Step();
}

void TLiteQuery::Next() {
  // The guard matters: stepping a finished statement again would restart it at the first row.
  if (FHasRow) Step();
}

void TLiteQuery::Close() noexcept {
  sqlite3_reset(FStatement);
  FHasRow = false;
}

void TLiteQuery::Step() {
  const int rc = sqlite3_step(FStatement);
  if (rc == SQLITE_ROW) {
    FHasRow = true;
    // Counts rows, not steps: after a walk over three rows RecNo stays 3.
    ++FRecNo;
  } else if (rc == SQLITE_DONE) {
    FHasRow = false;
  } else {
    FHasRow = false;
    // Copied before the reset, so that the later call cannot replace the message.
    const std::string message = sqlite3_errmsg(FConnection.Handle());
    sqlite3_reset(FStatement);
    throw EDuebelDBError(message, SqliteErrorCode(rc));
  }
}

// Returns the first match or -1. The constructor also uses it on the partly filled list to find
// repeated names.
int TLiteQuery::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < FFieldNames.size(); ++i)
    if (SameTextAscii(FFieldNames[i], name)) return static_cast<int>(i);
  return -1;
}

TLiteField TLiteQuery::FieldByName(std::string_view name) const {
  const int index = FieldIndex(name);
  if (index < 0) throw EDuebelDBError("Field '" + std::string(name) + "' not found");
  // The field holds just the query's address and a column number, so one taken before a loop reads
  // the new row after each Next. It must not outlive the query.
  return TLiteField(*this, index);
}

std::optional<TLiteField> TLiteQuery::FindField(std::string_view name) const {
  const int index = FieldIndex(name);
  if (index < 0) return std::nullopt;
  return TLiteField(*this, index);
}

TLiteField TLiteQuery::Fields(int index) const {
  if (index < 0 || index >= FieldCount())
    throw EDuebelDBError("Field index out of range (" + std::to_string(index) + ")");
  return TLiteField(*this, index);
}

void TLiteQuery::RequireRow(int index) const {
  // Column reads without a current row are undefined in SQLite, so the field readers come through
  // here first. The index must already be valid, as the message looks the name up unchecked.
  if (!FHasRow)
    throw EDuebelDBError("Field '" + FFieldNames[static_cast<std::size_t>(index)] + "': no current record");
}

// ---- TLiteField ----

const std::string& TLiteField::FieldName() const {
  return FQuery->FFieldNames[static_cast<std::size_t>(FIndex)];
}

bool TLiteField::IsNull() const {
  FQuery->RequireRow(FIndex);
  return sqlite3_column_type(FQuery->FStatement, FIndex) == SQLITE_NULL;
}

TVariant TLiteField::Value() const {
  FQuery->RequireRow(FIndex);
  sqlite3_stmt* statement = FQuery->FStatement;
  // Decides by the type stored in this row, not by the declared column type, so one column can
  // yield different alternatives from row to row.
  switch (sqlite3_column_type(statement, FIndex)) {
    case SQLITE_NULL:
      return std::monostate{};
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, FIndex));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, FIndex);
    // Text and blobs both arrive as bytes in a std::string, zero bytes included.
    default:
      return AsBytes();
  }
}

std::int64_t TLiteField::AsLargeInt() const {
  const TVariant value = Value();
  if (std::holds_alternative<std::monostate>(value)) return 0;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  // The limit lies just under 2^63, about 9.223e18, beyond which the cast would be undefined. So
  // 3.0 gives 3, while 3.5 and infinity throw.
  if (const auto* number = std::get_if<double>(&value)) {
    // Guarded: only whole numbers that fit are integers.
    if (std::isfinite(*number) && std::trunc(*number) == *number && std::fabs(*number) < 9.2e18)
      return static_cast<std::int64_t>(*number);
    ThrowDamagedRow("Field '" + FieldName() + "': '" + NumberText(*number) +
                    "' is not a valid integer value");
  }
  const std::string text = Trimmed(std::get<std::string>(value));
  std::int64_t result = 0;
  // std::from_chars skips no blanks and stops at the first character that does not fit, so the end
  // pointer is compared too: " 42 " gives 42 after trimming, "12a" and "+5" throw, and a number
  // beyond 64 bits sets ec.
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), result);
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
    ThrowDamagedRow("Field '" + FieldName() + "': '" + text + "' is not a valid integer value");
  return result;
}

std::int32_t TLiteField::AsInteger() const {
  const std::int64_t value = AsLargeInt();
  // Both limits are allowed: 2147483647 passes and 2147483648 throws rather than wrapping.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    ThrowDamagedRow("Field '" + FieldName() + "': " + std::to_string(value) + " is out of the integer range");
  return static_cast<std::int32_t>(value);
}

double TLiteField::AsFloat() const {
  const TVariant value = Value();
  if (std::holds_alternative<std::monostate>(value)) return 0.0;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  if (const auto* number = std::get_if<double>(&value)) return *number;
  const std::string text = Trimmed(std::get<std::string>(value));
  double result = 0.0;
  // The decimal sign is a point in any locale: "1.5" gives 1.5, while "1,5" stops at the comma and
  // throws.
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), result);
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
    ThrowDamagedRow("Field '" + FieldName() + "': '" + text + "' is not a valid floating point value");
  return result;
}

std::string TLiteField::AsString() const {
  const TVariant value = Value();
  // Needed before VariantToText, which would turn NULL into the word "NULL".
  if (std::holds_alternative<std::monostate>(value)) return {};
  return VariantToText(value);
}

bool TLiteField::AsBoolean() const {
  const TVariant value = Value();
  if (std::holds_alternative<std::monostate>(value)) return false;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer != 0;
  if (const auto* number = std::get_if<double>(&value)) return *number != 0.0;
  // Text follows stricter rules than numbers: the integer 2 is true, but the text "2" throws, and
  // so does empty text.
  const std::string text = Trimmed(std::get<std::string>(value));
  for (const char* yes : {"true", "t", "1", "yes", "y"})
    if (SameTextAscii(text, yes)) return true;
  for (const char* no : {"false", "f", "0", "no", "n"})
    if (SameTextAscii(text, no)) return false;
  ThrowDamagedRow("Field '" + FieldName() + "': '" + text + "' is not a valid boolean value");
}

std::string TLiteField::AsBytes() const {
  FQuery->RequireRow(FIndex);
  sqlite3_stmt* statement = FQuery->FStatement;
  if (sqlite3_column_type(statement, FIndex) == SQLITE_NULL) return {};
  // Ask for the pointer before the size: the blob call may convert the value, and the byte count
  // must describe the result.
  const void* data = sqlite3_column_blob(statement, FIndex);
  const int size = sqlite3_column_bytes(statement, FIndex);
  // SQLite returns a null pointer for a blob of length zero.
  if (data == nullptr || size <= 0) return {};
  // Copied, because the pointer is valid only until the statement is stepped, reset or finalized.
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// ---- TQueryList ----

TLiteQuery* TQueryList::Find(const std::string& sql) const {
  // The key is the exact text, so statements that differ by one space are cached apart.
  const auto found = FQueries.find(sql);
  return found == FQueries.end() ? nullptr : found->second.get();
}

TLiteQuery& TQueryList::addQuery(std::unique_ptr<TLiteQuery> query) {
  // Taken before the move; it stays valid because moving the unique_ptr does not move the query.
  TLiteQuery& stored = *query;
  FQueries[query->SQL()] = std::move(query);
  return stored;
}

void TQueryList::ReleaseQuery(const TLiteQuery* query) {
  if (query == nullptr) return;
  // Reads the text from the query itself, so the pointer must still be alive. The address
  // comparison below spares another query cached under the same text.
  const auto found = FQueries.find(query->SQL());
  if (found != FQueries.end() && found->second.get() == query) FQueries.erase(found);
}

// ---- TQueryLease ----

TQueryLease& TQueryLease::operator=(TQueryLease&& aOther) noexcept {
  // Without this check a self-move would release the query it is meant to keep.
  if (this != &aOther) {
    Release();
    FDB = std::exchange(aOther.FDB, nullptr);
    FQuery = std::exchange(aOther.FQuery, nullptr);
  }
  return *this;
}

void TQueryLease::Release() noexcept {
  // Emptied first, so a second Release, or the destructor after it, does nothing.
  TLiteQuery* query = std::exchange(FQuery, nullptr);
  if (query == nullptr || FDB == nullptr) return;
  query->Close();
  FDB->ReleaseQuery(query);
}

// ---- TDuebelDB ----

TDuebelDB::TDuebelDB(TLiteConnection& aConnection) : FConnection(&aConnection) {
  Open();
}

// FOwnedConnection is declared before FConnection in the class and so is set first; swapping them
// would make get() read an unbuilt pointer. The settings come before Open, since Connect reads
// them.
TDuebelDB::TDuebelDB(const std::filesystem::path& aDatabase, const std::string& aKey)
    : FOwnedConnection(std::make_unique<TLiteConnection>()), FConnection(FOwnedConnection.get()) {
  FConnection->Direct = true;
  FConnection->Database = aDatabase;
  FConnection->SetEncryptionKey(aKey);
  Open();
}

TDuebelDB::~TDuebelDB() {
  // Finalizes the statements while their connection is still open. A borrowed connection is left
  // connected for its owner.
  FQueryList.Clear();
  if (FOwnedConnection) FOwnedConnection->Disconnect();
}

void TDuebelDB::Open() {
  const std::filesystem::path& database = FConnection->Database;
  std::error_code error;
  // A folder, or a path that cannot be examined, is reported as missing too.
  if (database.empty() || !std::filesystem::is_regular_file(database, error))
    throw EDuebelDBError("DB File " + database.string() + " not found.", TErrorCode::ecDatabaseMissingFile);
  FConnection->Connect();
  if (!FConnection->Connected()) throw EDuebelDBError("Connection Error (DB: " + database.string() + ")");
}

void TDuebelDB::StartTransaction() {
  FConnection->StartTransaction();
}
void TDuebelDB::Commit() {
  FConnection->Commit();
}
void TDuebelDB::Rollback() {
  FConnection->Rollback();
}

TLiteQuery& TDuebelDB::GetQuery(const std::string& queryString) {
  // The empty list also replaces parameters left by an earlier call with the same text.
  return GetQuery(queryString, {});
}

// The same text gives the same object, so asking again during a walk changes that query's
// parameters, and executing it restarts the walk. Nested walks need different SQL texts.
TLiteQuery& TDuebelDB::GetQuery(const std::string& queryString, TVariants params) {
  TLiteQuery* query = FQueryList.Find(queryString);
  // The constructor runs before addQuery, so a statement that fails to prepare is not cached.
  if (query == nullptr) query = &FQueryList.addQuery(std::make_unique<TLiteQuery>(*FConnection, queryString));
  query->SetParams(std::move(params));
  return *query;
}

void TDuebelDB::LogFailure(const std::exception& aError) {
  FErrorLog.emplace_back(aError.what());
  // An exception without a code, or with ecNone, is recorded as ecDatabaseStatement, so a logged
  // failure cannot look like no failure.
  const auto* coded = dynamic_cast<const foundation::EDovettaError*>(&aError);
  FLastErrorCode = coded != nullptr && coded->Code() != TErrorCode::ecNone ? coded->Code()
                                                                           : TErrorCode::ecDatabaseStatement;
}

bool TDuebelDB::Execute(const std::string& aQuery, TVariants params) {
  try {
    // The parameters are copied, not moved, because the handler below still writes them to the
    // log.
    GetQuery(aQuery, params).Execute();
    return true;
  } catch (const std::exception& error) {
    LogFailure(error);
    FErrorLog.push_back("\tExecute-Query: " + aQuery);
    std::string values;
    for (const TVariant& value : params) {
      if (!values.empty()) values += ", ";
      values += VariantToText(value);
    }
    FErrorLog.push_back("\tParameter: " + values);
    return false;
  }
}

bool TDuebelDB::ExecuteValue(const std::string& aQuery, TVariants params) {
  try {
    TLiteQuery& query = GetQuery(aQuery, std::move(params));
    // Remembered for GetValue, GetValueAsString and DeleteTables. The cache owns the query, so the
    // pointer is good only until that query is released or the cache is cleared.
    FLiteQueryValue = &query;
    query.Execute();
    return true;
  } catch (const std::exception& error) {
    // Prevents a caller from reading the rows of an earlier query after a failure.
    FLiteQueryValue = nullptr;
    LogFailure(error);
    FErrorLog.push_back("\tExecuteValue-Query: " + aQuery);
    return false;
  }
}

std::int32_t TDuebelDB::GetValue(const std::string& aQuery) {
  return GetValue(aQuery, {});
}

std::int32_t TDuebelDB::GetValue(const std::string& aQuery, TVariants params) {
  // A result of 0 can thus mean failure, no row or a real 0; LastErrorCode helps tell them apart
  // if the log was cleared beforehand.
  if (!ExecuteValue(aQuery, std::move(params)) || FLiteQueryValue == nullptr) return 0;
  TLiteQuery& query = *FLiteQueryValue;
  if (query.Eof() || query.FieldCount() == 0) return 0;
  const TLiteField field = query.Fields(0);
  // Thrown outside ExecuteValue, so this error and a failed conversion reach the caller and are
  // not logged.
  if (field.IsNull()) ThrowDamagedRow("Could not convert variant of type (Null) into type (Integer)");
  return field.AsInteger();
}

std::string TDuebelDB::GetValueAsString(const std::string& aQuery) {
  if (!ExecuteValue(aQuery) || FLiteQueryValue == nullptr) return {};
  TLiteQuery& query = *FLiteQueryValue;
  if (query.Eof() || query.FieldCount() == 0) return {};
  return query.Fields(0).AsString();
}

const std::shared_ptr<TLoadGeneration>& TDuebelDB::Generation() {
  // Returns a reference to the member, which BeginGeneration replaces; copy the shared_ptr to hold
  // on to a generation.
  if (!FGeneration) FGeneration = std::make_shared<TLoadGeneration>();
  return FGeneration;
}

const std::shared_ptr<TLoadGeneration>& TDuebelDB::BeginGeneration() {
  FGeneration = std::make_shared<TLoadGeneration>();
  return FGeneration;
}

void TDuebelDB::DeleteTables() {
  // Table names are quoted as identifiers, so no name can break the statement.
  std::vector<std::string> statements;
  if (ExecuteValue("SELECT name FROM sqlite_master WHERE type = 'table';") && FLiteQueryValue != nullptr) {
    // Collects all the names first, so the walk over the schema has ended before any table is
    // changed.
    for (TLiteQuery& query = *FLiteQueryValue; !query.Eof(); query.Next())
      statements.push_back("DELETE FROM " + QuoteIdentifier(query.Fields(0).AsString()) + ";");
  }
  // Each DELETE runs by itself: one that fails is logged and the rest still run. To empty all
  // tables or none, the caller must open a transaction and check the log before committing.
  for (const std::string& statement : statements) Execute(statement);
}

}  // namespace catalogue
