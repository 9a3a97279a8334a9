// The connection to the encrypted anchor database and the small dataset layer the mappers read
// through: TLiteConnection (an SQLCipher connection), TLiteQuery (a prepared statement walked row
// by row, fields found by name or position), TDuebelDB (the catalogue's connection wrapper with its
// statement cache and error log), and the owners of paired calls: TQueryLease (a cached query used
// for one walk and then released) and TLiteTransaction (rolled back unless committed). Every SQLite
// error becomes EDuebelDBError at this layer, with a code that tells a wrong key, a missing file and
// a damaged row apart without reading the message.
// Ownership: TDuebelDB owns its cached queries; a query it hands out stays valid until it is
// released, the cache is cleared or the TDuebelDB is destroyed. Single-threaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "catalogue/catalogue_error.h"
#include "catalogue/load_generation.h"

struct sqlite3;
struct sqlite3_stmt;

namespace catalogue {

// Errors of the database layer: SQLite errors (with SQLite's message), missing fields, values that
// do not convert. Messages never contain the catalogue key. Code: ecDatabaseMissingFile (no database
// file), ecDatabaseWrongKey (the file does not open with the key or the pinned format, or is no
// database), ecDatabaseDamagedRow (a value that does not convert, a repeated key),
// ecDatabaseStatement (any other failure).
class EDuebelDBError : public ECatalogueError {
 public:
  explicit EDuebelDBError(const std::string& message,
                          foundation::TErrorCode aCode = foundation::TErrorCode::ecDatabaseStatement)
      : ECatalogueError(message, aCode) {}
};

// A statement parameter or a field value: NULL, integer, double or text.
using TVariant = std::variant<std::monostate, std::int64_t, double, std::string>;
using TVariants = std::vector<TVariant>;

enum class TLiteEncryptionAlgorithm : std::uint8_t { leNone, leAES256 };

// An SQLCipher connection. Configure Database and the key, then Connect. Connect opens the existing
// file (it never creates one), read-only when ReadOnly is set, gives an encrypted file the pinned
// catalogue format (catalogue_cipher.h) and proves the key by reading the schema; a wrong key or
// another format raises EDuebelDBError "file is encrypted or is not a database" (ecDatabaseWrongKey),
// a missing file ecDatabaseMissingFile.
class TLiteConnection {
 public:
  TLiteConnection() = default;
  TLiteConnection(const TLiteConnection&) = delete;
  TLiteConnection& operator=(const TLiteConnection&) = delete;
  ~TLiteConnection();

  // Settings kept for the form's sake: the engine is always linked in and text is always UTF-8.
  bool Direct = true;
  bool UseUnicode = true;
  bool LoginPrompt = false;
  TLiteEncryptionAlgorithm EncryptionAlgorithm = TLiteEncryptionAlgorithm::leAES256;
  std::filesystem::path Database;
  // The program only reads its catalogue; tests that change a database on the spot leave this off.
  bool ReadOnly = false;

  // The 64-character catalogue key; empty for an unencrypted file (leNone).
  void SetEncryptionKey(std::string key) { FEncryptionKey = std::move(key); }

  void Connect();
  // Rolls back an open transaction and closes; never fails.
  void Disconnect() noexcept;
  bool Connected() const { return FHandle != nullptr; }
  sqlite3* Handle() const { return FHandle; }

  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return FInTransaction; }

  // Runs statements without results (test set-up, transactions). Throws EDuebelDBError.
  void ExecSQL(const std::string& sql);

 private:
  std::string FEncryptionKey;
  sqlite3* FHandle = nullptr;
  bool FInTransaction = false;
};

// A transaction on a connection from construction on: rolled back when the owner goes without
// Commit (also while an exception unwinds), so no path leaves it open. Commit and Rollback throw
// EDuebelDBError; the rollback of the destructor swallows a failure, as nothing can be done then.
class TLiteTransaction {
 public:
  explicit TLiteTransaction(TLiteConnection& aConnection) : FConnection(&aConnection) {
    aConnection.StartTransaction();
  }
  ~TLiteTransaction();
  TLiteTransaction(const TLiteTransaction&) = delete;
  TLiteTransaction& operator=(const TLiteTransaction&) = delete;

  void Commit();
  void Rollback();

 private:
  TLiteConnection* FConnection;  // nullptr once committed or rolled back
};

class TLiteQuery;

// One field of the current row. Conversions follow the dataset layer: NULL reads as 0, 0.0, "" or
// false; a value that does not convert (text that is no number, an integer outside 32 bits, a
// fractional number read as integer) raises EDuebelDBError naming the field (ecDatabaseDamagedRow).
class TLiteField {
 public:
  TLiteField(const TLiteQuery& query, int index) : FQuery(&query), FIndex(index) {}

  const std::string& FieldName() const;
  int Index() const { return FIndex; }
  bool IsNull() const;
  std::int32_t AsInteger() const;
  std::int64_t AsLargeInt() const;
  double AsFloat() const;
  std::string AsString() const;
  bool AsBoolean() const;
  // The raw bytes of a blob (or of a text); empty for NULL.
  std::string AsBytes() const;
  TVariant Value() const;

 private:
  const TLiteQuery* FQuery;
  int FIndex;
};

// A prepared statement. Execute binds the parameters, restarts the statement and moves to the
// first row; Eof tells when the rows are exhausted; Next moves on. Field names are those of the
// result; a name that repeats an earlier one gets the suffix "_1", "_2", … (compared without regard
// to ASCII letter case, as is every look-up by name).
class TLiteQuery {
 public:
  // Prepares sql on the connection; throws EDuebelDBError on a preparation error.
  TLiteQuery(TLiteConnection& connection, std::string sql);
  TLiteQuery(const TLiteQuery&) = delete;
  TLiteQuery& operator=(const TLiteQuery&) = delete;
  ~TLiteQuery();

  const std::string& SQL() const { return FSQL; }
  void SetParams(TVariants params);
  const TVariants& Params() const { return FParams; }
  int ParamCount() const;

  void Execute();
  bool Eof() const { return !FHasRow; }
  void Next();
  // Ends the walk: the statement lets go of what it reads (locks, the read transaction) and the
  // query reads as exhausted until the next Execute.
  void Close() noexcept;
  // Rows stepped over since Execute (the current one included).
  std::int64_t RecNo() const { return FRecNo; }

  int FieldCount() const { return static_cast<int>(FFieldNames.size()); }
  const std::vector<std::string>& FieldNames() const { return FFieldNames; }
  // Throws EDuebelDBError "Field '<name>' not found" for an unknown name.
  TLiteField FieldByName(std::string_view name) const;
  std::optional<TLiteField> FindField(std::string_view name) const;
  bool HasField(std::string_view name) const { return FieldIndex(name) >= 0; }
  TLiteField Fields(int index) const;

 private:
  friend class TLiteField;
  int FieldIndex(std::string_view name) const;
  void RequireRow(int index) const;
  void Step();

  TLiteConnection& FConnection;
  std::string FSQL;
  sqlite3_stmt* FStatement = nullptr;
  TVariants FParams;
  std::vector<std::string> FFieldNames;
  bool FHasRow = false;
  std::int64_t FRecNo = 0;
};

// The statement cache: SQL text -> owned query.
class TQueryList {
 public:
  TLiteQuery* Find(const std::string& sql) const;
  // Stores the query under its SQL text, replacing (and freeing) one stored under the same text.
  TLiteQuery& addQuery(std::unique_ptr<TLiteQuery> query);
  // Removes and frees the query when it is one of the cached ones; otherwise does nothing.
  void ReleaseQuery(const TLiteQuery* query);
  void Clear() { FQueries.clear(); }
  std::size_t Count() const { return FQueries.size(); }

 private:
  std::map<std::string, std::unique_ptr<TLiteQuery>> FQueries;
};

// The catalogue's connection wrapper. The readers derive from it, so every mapper reaches the
// database through one instance.
class TDuebelDB {
 public:
  // Keeps aConnection without owning it (configured by its creator: file, key). Throws
  // EDuebelDBError "DB File <path> not found." (ecDatabaseMissingFile) when the file does not exist,
  // "Connection Error (DB: <path>)" when the connection did not come up; errors of the connection
  // itself (a wrong key: ecDatabaseWrongKey) propagate unchanged.
  explicit TDuebelDB(TLiteConnection& aConnection);
  // Creates and owns its connection to aDatabase with the catalogue key aKey.
  TDuebelDB(const std::filesystem::path& aDatabase, const std::string& aKey);
  TDuebelDB(const TDuebelDB&) = delete;
  TDuebelDB& operator=(const TDuebelDB&) = delete;
  virtual ~TDuebelDB();

  TLiteConnection& Connection() const { return *FConnection; }
  // Messages of failed statements, one entry per line.
  const std::vector<std::string>& ErrorLog() const { return FErrorLog; }
  // The code of the latest statement that failed and was logged (GetValue, GetValueAsString and
  // the statement runners return 0, "" or false then); ecNone when none failed since the log was
  // last cleared.
  foundation::TErrorCode LastErrorCode() const { return FLastErrorCode; }
  void ClearErrorLog() {
    FErrorLog.clear();
    FLastErrorCode = foundation::TErrorCode::ecNone;
  }
  TQueryList& QueryList() { return FQueryList; }

  void StartTransaction();
  void Commit();
  void Rollback();

  // The cached query for queryString (prepared on first use), with params assigned by position.
  // Unexecuted; the cache keeps ownership. Preparation errors propagate (EDuebelDBError). A query
  // walked once and then released is best held by a TQueryLease.
  TLiteQuery& GetQuery(const std::string& queryString);
  TLiteQuery& GetQuery(const std::string& queryString, TVariants params);
  void ReleaseQuery(const TLiteQuery* query) { FQueryList.ReleaseQuery(query); }

  // First column of the first row as an integer; 0 when the statement failed (logged) or returned
  // no row. A NULL value raises EDuebelDBError (ecDatabaseDamagedRow).
  std::int32_t GetValue(const std::string& aQuery);
  std::int32_t GetValue(const std::string& aQuery, TVariants params);
  // The same as text; empty for no row, a NULL value or a failed (logged) statement.
  std::string GetValueAsString(const std::string& aQuery);

  // Empties every table of the database (the only writing operation of the catalogue; it fails,
  // logged, on a ReadOnly connection).
  void DeleteTables();

  // The generation the objects of the running load are created in (made on first use).
  const std::shared_ptr<TLoadGeneration>& Generation();
  // Starts a new generation for the next load; the previous one lives on while anything keeps it.
  const std::shared_ptr<TLoadGeneration>& BeginGeneration();

 protected:
  // Run a statement; on failure log it (message, then the statement and its parameters) and
  // return false.
  bool Execute(const std::string& aQuery, TVariants params = {});
  bool ExecuteValue(const std::string& aQuery, TVariants params = {});

 private:
  void Open();
  void LogFailure(const std::exception& aError);

  std::unique_ptr<TLiteConnection> FOwnedConnection;  // set when the wrapper created the connection
  TLiteConnection* FConnection;
  TLiteQuery* FLiteQueryValue = nullptr;  // the query of the latest value query, owned by the cache
  std::vector<std::string> FErrorLog;
  foundation::TErrorCode FLastErrorCode = foundation::TErrorCode::ecNone;
  TQueryList FQueryList;
  std::shared_ptr<TLoadGeneration> FGeneration;
};

// A cached query taken for one walk over its rows. When the lease ends, however it ends (also by an
// exception thrown from a row), the walk is closed and the query released from the cache, so no
// statement is left half-walked, holding its table. Holds nothing for a null query. Move-only; the
// TDuebelDB must outlive it.
class TQueryLease {
 public:
  TQueryLease() = default;
  TQueryLease(TDuebelDB& aDB, TLiteQuery* aQuery) : FDB(&aDB), FQuery(aQuery) {}
  ~TQueryLease() { Release(); }
  TQueryLease(TQueryLease&& aOther) noexcept
      : FDB(std::exchange(aOther.FDB, nullptr)), FQuery(std::exchange(aOther.FQuery, nullptr)) {}
  TQueryLease& operator=(TQueryLease&& aOther) noexcept;
  TQueryLease(const TQueryLease&) = delete;
  TQueryLease& operator=(const TQueryLease&) = delete;

  TLiteQuery* Get() const { return FQuery; }
  TLiteQuery* operator->() const { return FQuery; }
  TLiteQuery& operator*() const { return *FQuery; }
  explicit operator bool() const { return FQuery != nullptr; }

  // Closes the walk and releases the query now.
  void Release() noexcept;

 private:
  TDuebelDB* FDB = nullptr;
  TLiteQuery* FQuery = nullptr;
};

// A name in double quotes, inner double quotes doubled: safe to put into a statement.
std::string QuoteIdentifier(std::string_view name);
// The text of a variant as the error log writes parameters ("NULL" for NULL).
std::string VariantToText(const TVariant& value);

}  // namespace catalogue
